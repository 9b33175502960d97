#include "core/lang/LanguageTable.h"

#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "core/lang/LangString.h"
#include "core/text/Convert.h"
#include "core/text/Tokenizer.h"

CLanguageTable::CLanguageTable()
{
    for (int i = 0; i < kLanguageCount; ++i) m_available[i] = i <= 2;  // German, Dutch, English
}

CLanguageTable& GetLanguageTable()
{
    static CLanguageTable table;
    return table;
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
        text = CString(std::move(bytes));
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL CLanguageTable::Load(LPCTSTR fileName)
{
    Clear();
    CString text;
    if (!ReadWholeFile(fileName, text)) {
        CString other = GetBaseFolder();
        if (!other.IsEmpty() && other[other.GetLength() - 1] != '/' && other[other.GetLength() - 1] != '\\')
            other += '/';
        other += fileName;
        if (!ReadWholeFile(other, text)) {
            ShowLastFileError(other);
            return FALSE;
        }
    }
    ReadText(text);
    m_loaded = TRUE;
    return TRUE;
}

void CLanguageTable::Clear()
{
    for (CStringArray& column : m_columns) column.RemoveAll();
}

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
    bool utf8 = false;
    int pos = 0;
    while (pos < text.GetLength()) {
        int nl = text.Find('\n', pos);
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
    CString value = line.Mid(eq + 1);
    if (key.CompareNoCase("utf8") == 0) {
        if (AnsiToInt(value) > 0) utf8 = true;
        return;
    }
    if (key.CompareNoCase("item") != 0) return;
    value.Remove('\r');
    CTokenizer fields(value, utf8 ? "\t" : "#");
    if (fields.GetAt(0).IsEmpty()) return;
    CString row[kLanguageCount];
    for (int i = 0; i < kLanguageCount; ++i) {
        CString& field = row[i];
        field = fields.GetAt(i);
        field.Replace("\\n", "\n");
        field.Replace("\\t", "\t");
        if (utf8) {
            DecodeEntitiesToUtf8(field);
            field = Utf8ToAnsi(field);
        }
        // A translation that would read other arguments than the German text is refused, so no
        // format call can take it: the German text shows instead.
        if (i > 0 && !SameConversionList(field, row[0])) field.Empty();
        m_columns[i].Add(field);
    }
}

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
        i = end < 0 ? n : end;
        // The leading number; digits beyond what 32 bits hold make it out of range.
        unsigned long long v = 0;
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
        int extra = c >= 194 && c <= 223 ? 1 : c >= 224 && c <= 239 ? 2 : c >= 240 && c <= 244 ? 3 : 0;
        bool ok = extra > 0;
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
