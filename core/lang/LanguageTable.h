// The translation table: one row per translated text, the German text in column 0 and its
// Dutch, English, French, Spanish, Italian and Polish translations in columns 1-6.
//
// The language file ("lang_quendal.ini"): lines "item=German#nl#en#fr#es#it#pl" (in UTF-8 mode,
// switched on by a line "utf8=1", the fields are separated by TAB, entities "&#N;" are decoded and
// the text is converted to cp1252); see docs/settings-language-text.md.
#pragma once

#include "core/lang/Language.h"
#include "platform/base/afx.h"

#include <vector>

class CLanguageTable
{
public:
    CLanguageTable();

    // Empties the table and reads the file from the first of its places (Places) that can be
    // read. A file found in none shows the file-error box and answers FALSE.
    BOOL Load(LPCTSTR fileName);
    BOOL Load(LPCTSTR fileName, LPCTSTR programFolder);
    // The same without the box and without setting the loaded flag: what the file holds, for a
    // look at its languages. FALSE when it is found nowhere.
    BOOL Probe(LPCTSTR fileName, LPCTSTR programFolder);
    // Where the file is looked for, in order: a path from the root just there; any other name
    // beside the program, then as it stands (from the current folder), then in the base folder.
    static std::vector<CString> Places(LPCTSTR fileName, LPCTSTR programFolder);
    // Empties all columns; the loaded flag stays.
    void Clear();
    // The translation of a German text, or the text itself (no row, empty entry, language 0).
    CString Translate(LPCTSTR text, int language) const;
    BOOL IsLoaded() const { return m_loaded; }
    // FALSE (and no change) outside 0-6.
    BOOL IsAvailable(int language) const { return Valid(language) && m_available[language]; }
    void SetAvailable(int language, BOOL available)
    {
        if (Valid(language)) m_available[language] = available;
    }
    int GetRowCount() const { return static_cast<int>(m_columns[0].GetSize()); }
    // TRUE when the column of the language holds a text (German: when there is a row).
    BOOL HasTexts(int language) const;

    // Reads the file's text (tests feed it directly). Returns the rows added.
    int ReadText(const CString& text);

private:
    static bool Valid(int language) { return language >= 0 && language < kLanguageCount; }
    void AddLine(CString line, bool& utf8);

    BOOL m_loaded = FALSE;
    CStringArray m_columns[kLanguageCount];
    BOOL m_available[kLanguageCount];
};

// The process's table, built on first use.
CLanguageTable& GetLanguageTable();
// A German text in the current language, through the process's table.
CString TranslateText(LPCTSTR german);
// Marks a German text that is translated where it is shown (in a table of texts, say), so that
// the catalog of the program's texts finds it: the text itself.
constexpr const char* LangText(const char* german)
{
    return german;
}

// "&#N;" entities to the UTF-8 bytes of N (N below 128 disappears), in place.
void DecodeEntitiesToUtf8(CString& text);
// The inverse: every UTF-8 sequence of two to four bytes becomes "&#N;"; stray bytes 128-193 and
// 245-255 are dropped, bytes below 128 kept.
void EncodeUtf8AsEntities(CString& text);
