/*
 * Reads the language file into parallel string columns, one per language, and translates by
 * searching the German column. Load goes through Probe, which tries each of the Places and hands
 * the first readable file to ReadText, and that passes it on line by line to AddLine. The row
 * index is the only link between a German text and its translations, so all columns must stay
 * equally long. The entity functions at the end convert between numeric entities and UTF-8; the
 * reader uses only the decoding one.
 */
#include "core/lang/LanguageTable.h"

#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "core/lang/LangString.h"
#include "core/text/Convert.h"
#include "core/text/Tokenizer.h"
#include "platform/base/System.h"

CLanguageTable::CLanguageTable()
{
    for (int i = 0; i < kLanguageCount; ++i) m_available[i] = i <= 2;  // German, Dutch, English
}

CLanguageTable& GetLanguageTable()
{
    static CLanguageTable table;
    return table;
}

CString TranslateText(LPCTSTR german)
{
    return GetLanguageTable().Translate(german, CurrentLanguage());
}

namespace {

// The whole file, or FALSE with the last error set.
BOOL ReadWholeFile(LPCTSTR name, CString& text)
{
    CFile file;
    if (!file.Open(name, CFile::modeRead | CFile::typeBinary)) return FALSE;
    try {
        std::string bytes;
        char buffer[16384];
        while (UINT n = file.Read(buffer, sizeof buffer)) bytes.append(buffer, n);
        // Assigned only after the last read, so a read that throws leaves the caller's text as it
        // was.
        text = CString(std::move(bytes));
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// "folder" + "/" + name; empty when the folder is.
CString InFolder(const CString& folder, LPCTSTR name)
{
    if (folder.IsEmpty()) return CString();
    CString path = folder;
    const char last = path[path.GetLength() - 1];
    if (last != '/' && last != '\\') path += '/';
    return path + name;
}

}  // namespace

// The result holds at least one entry, even for a null or empty file name, and Load relies on that
// when it takes back(). Unknown folders drop out because InFolder returns an empty path for them.
std::vector<CString> CLanguageTable::Places(LPCTSTR fileName, LPCTSTR programFolder)
{
    const CString name(fileName ? fileName : "");
    if (name.IsEmpty() || name[0] == '/') return {name};
    std::vector<CString> places;
    for (const CString& path : {InFolder(programFolder ? programFolder : "", name), name,
                                InFolder(GetBaseFolder(), name)})
        if (!path.IsEmpty()) places.push_back(path);
    return places;
}

BOOL CLanguageTable::Load(LPCTSTR fileName)
{
    return Load(fileName, platform::GetProgramFolder().c_str());
}

BOOL CLanguageTable::Load(LPCTSTR fileName, LPCTSTR programFolder)
{
    if (Probe(fileName, programFolder)) {
        m_loaded = TRUE;
        return TRUE;
    }
    // The box names the last place, with the reason its read gave.
    ShowLastFileError(Places(fileName, programFolder).back());
    return FALSE;
}

BOOL CLanguageTable::Probe(LPCTSTR fileName, LPCTSTR programFolder)
{
    // ReadText appends, so without this the rows of an earlier file would stay and, being found
    // first, win over the new ones. After a failed search the table is therefore empty.
    Clear();
    CString text;
    for (const CString& path : Places(fileName, programFolder)) {
        if (!ReadWholeFile(path, text)) continue;
        ReadText(text);
        return TRUE;
    }
    return FALSE;
}

BOOL CLanguageTable::HasTexts(int language) const
{
    if (!Valid(language)) return FALSE;
    for (INT_PTR r = 0; r < m_columns[language].GetSize(); ++r)
        if (!m_columns[language].GetAt(r).IsEmpty()) return TRUE;
    return FALSE;
}

void CLanguageTable::Clear()
{
    for (CStringArray& column : m_columns) column.RemoveAll();
}

// A linear search that ignores case and stops at the first matching row. If that row's entry is
// empty the German text comes back, even when a later duplicate row has a translation.
CString CLanguageTable::Translate(LPCTSTR text, int language) const
{
    if (m_columns[0].GetSize() == 0 || language < 1 || language >= kLanguageCount) return CString(text);
    const CStringArray& german = m_columns[0];
    for (INT_PTR r = 0; r < german.GetSize(); ++r) {
        if (german.GetAt(r).CompareNoCase(text) != 0) continue;
        const CString& entry = m_columns[language].GetAt(r);
        return entry.IsEmpty() ? CString(text) : entry;
    }
    return CString(text);
}

int CLanguageTable::ReadText(const CString& text)
{
    int before = GetRowCount();
    // UTF-8 mode starts off for each text and affects only the lines after the one that switches
    // it on.
    bool utf8 = false;
    int pos = 0;
    while (pos < text.GetLength()) {
        int nl = text.Find('\n', pos);
        // The last line may lack its line feed; it then runs to the end of the text.
        if (nl < 0) nl = text.GetLength();
        AddLine(text.Mid(pos, nl - pos), utf8);
        pos = nl + 1;
    }
    return GetRowCount() - before;
}

void CLanguageTable::AddLine(CString line, bool& utf8)
{
    int eq = line.Find('=');
    if (eq < 0) return;
    CString key = line.Left(eq);
    // Only the first '=' separates key and value, so a text may itself contain '='.
    CString value = line.Mid(eq + 1);
    if (key.CompareNoCase("utf8") == 0) {
        if (AnsiToInt(value) > 0) utf8 = true;
        return;
    }
    if (key.CompareNoCase("item") != 0) return;
    value.Remove('\r');
    CTokenizer fields(value, utf8 ? "\t" : "#");
    // Refused before any column is touched, so a line without a German text adds no partial row.
    if (fields.GetAt(0).IsEmpty()) return;
    CString row[kLanguageCount];
    for (int i = 0; i < kLanguageCount; ++i) {
        CString& field = row[i];
        field = fields.GetAt(i);
        // Escapes are replaced after the split, so a written \t puts a tab into the text without
        // ending a field in UTF-8 mode.
        field.Replace("\\n", "\n");
        field.Replace("\\t", "\t");
        if (utf8) {
            // Entities become UTF-8 first, so that the one conversion below handles them together
            // with characters the file holds as plain UTF-8.
            DecodeEntitiesToUtf8(field);
            field = Utf8ToAnsi(field);
        }
        // A translation that would read other arguments than the German text is refused, so no
        // format call can take it: the German text shows instead.
        if (i > 0 && !SameConversionList(field, row[0])) field.Empty();
        // Empty fields are added too; skipping one would shift every later row of that column
        // against the German one.
        m_columns[i].Add(field);
    }
}

// Copies the text and replaces each entity by its bytes. For "&#228;" v is 228, which gives 192 +
// 3 = 195 and 128 + 36 = 164.
void DecodeEntitiesToUtf8(CString& text)
{
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        if (text[i] != '&' || i + 1 >= n || text[i + 1] != '#') {
            out += text[i];
            continue;
        }
        int end = text.Find(';', i + 2);
        CString digits = end < 0 ? text.Mid(i + 2) : text.Mid(i + 2, end - i - 2);
        // Moves to the ';', which the loop's own step then passes. Without a ';' the rest of the
        // text belongs to the entity and is consumed.
        i = end < 0 ? n : end;
        // The leading number; digits beyond what 32 bits hold make it out of range.
        unsigned long long v = 0;
        // The bound on v ends the loop soon after the last code point is passed, so a long run of
        // digits cannot overflow.
        for (int k = 0; k < digits.GetLength() && digits[k] >= '0' && digits[k] <= '9' && v <= 0x10FFFF; ++k)
            v = v * 10 + static_cast<unsigned>(digits[k] - '0');
        if (v < 128) continue;
        if (v < 2048) {
            out += static_cast<char>(192 + v / 64);
            out += static_cast<char>(128 + v % 64);
        } else if (v < 65536) {
            out += static_cast<char>(224 + v / 4096);
            out += static_cast<char>(128 + (v / 64) % 64);
            out += static_cast<char>(128 + v % 64);
        } else if (v <= 0x10FFFF) {
            out += static_cast<char>(240 + v / 262144);
            out += static_cast<char>(128 + (v / 4096) % 64);
            out += static_cast<char>(128 + (v / 64) % 64);
            out += static_cast<char>(128 + v % 64);
        }
        // Beyond the last code point the entity gives nothing.
    }
    text = out;
}

void EncodeUtf8AsEntities(CString& text)
{
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 128) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow; 0 marks a byte that cannot start
        // a sequence.
        int extra = c >= 194 && c <= 223 ? 1 : c >= 224 && c <= 239 ? 2 : c >= 240 && c <= 244 ? 3 : 0;
        bool ok = extra > 0;
        // Keeps the payload bits of the lead byte, to which each continuation byte adds six. For
        // the bytes 195 and 164 this is 3, then 3 * 64 + 36 = 228.
        unsigned long cp = c & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= n) {
                ok = false;
                break;
            }
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            ++i;  // a byte that starts no sequence is dropped
            continue;
        }
        CString entity;
        entity.Format("&#%lu;", cp);
        out += entity;
        i += extra + 1;
    }
    text = out;
}
