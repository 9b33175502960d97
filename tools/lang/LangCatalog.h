// The program's German texts and their translations: every text the resource tables can show
// (string table, dialog captions and control texts, menus), the translation source that holds
// one record per text, and the language file made from it.
#pragma once

#include "core/lang/Language.h"
#include "platform/base/CString.h"

#include <string>
#include <vector>

namespace lang {

struct ProgramText
{
    CString german;  // cp1252, as the resources hold it
    CString origin;  // where it was first found: "string 29000", "dialog 139", "menu 138"
};

// Every distinct text of the registered resources, in the order string table, dialogs, menus
// (by id), without the texts that need no translation.
std::vector<ProgramText> CollectProgramTexts();

// The texts the program's own sources (app, controls, core, reports under the root) show through
// the language table: the literals given to a translating call (Translate, TranslateText,
// LangText, TranslateFileFilter, TranslateFileName), the descriptions of the file dialogs'
// filters ("CSV-Datei|*.csv||") and the names the file dialogs propose (the name argument of
// ShowSaveFileDialog, ShowOpenFileDialog, SavePdf and ExportListCsv, given there or put into the
// variable given there). origin: "file:line".
//
// faults: the literals shown without the table: one with letters given straight to a call that
// shows it as it is (a message box, a window or item text, a list column, a menu item, the raw
// file dialog of the UI services, drawn text), and one with a German letter (umlaut, sharp s) or
// a message's title ("<strong>") given to no translating call. The folders of code the program
// never runs are left out.
struct SourceScan
{
    std::vector<ProgramText> texts;
    std::vector<std::string> faults;
};
SourceScan ScanSources(const std::string& root);
// The root of the program's sources to which a translation source belongs (its file lies in
// res/lang under it); empty when there are no sources there.
std::string SourceRootOf(const std::string& translationSource);

// FALSE for a text that reads the same in every language by rule: nothing is left of it but
// mark-up tags, printf conversions, "&" mnemonics, digits, blanks and punctuation ("<cal>",
// "#209", "%02d:%02d", "+"). Every other text needs a record in the source, even when its
// translations are the German text itself ("OK", the program's name).
bool NeedsTranslation(const CString& german);

// The source's columns, in the languages' order (0 German ... 6 Polish).
inline constexpr const char* kColumnTags[kLanguageCount] = {"de", "nl", "en", "fr", "es", "it", "pl"};
// The languages every text must have: English, French and Spanish.
inline constexpr int kRequiredLanguages[] = {2, 3, 4};

struct Record
{
    CString text[kLanguageCount];  // cp1252
    int line = 0;                  // of its "de" line in the source
};

struct Source
{
    std::vector<Record> records;
    // The record of a German text, or null. Letter case is ignored as the language table ignores
    // it: "LOS" shows the translation of "Los".
    const Record* Find(const CString& german) const;
};

// Reads the translation source (UTF-8; see docs/language-file.md). FALSE with a message naming
// the line when it is malformed.
bool ReadSource(const std::string& path, Source& out, std::string& error);
// Appends one record per text with empty translations (the texts still to translate).
bool AppendStubs(const std::string& path, const std::vector<ProgramText>& texts, std::string& error);

// Faults of the source that make a translation unusable: a missing translation of a required
// language, conversions that differ from the German text's, a text the file format cannot
// carry, a German text given twice (also in other letter case, which the table cannot tell apart).
std::vector<std::string> CheckSource(const Source& source);

// The language file: "utf8=1", then one "item" row per record, TAB-separated, characters
// beyond ASCII as "&#N;" entities, lines ending in CR LF.
std::string MakeLanguageFile(const Source& source);

}  // namespace lang
