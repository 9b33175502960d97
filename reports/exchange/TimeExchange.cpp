#include "reports/exchange/TimeExchange.h"

#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "core/files/Shell.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/store/VarBase.h"
#include "core/text/Money.h"
#include "core/ui/UiServices.h"
#include "core/values/Period.h"
#include "platform/base/AnsiCase.h"
#include "platform/base/MailLaunch.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"
#include "reports/exchange/MapiMail.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

constexpr UINT IDS_EXPORT_SUBJECT = 250;
constexpr UINT IDS_NO_MAIL_PROGRAM = 30422;
constexpr int kReportedLines = 5;
constexpr UINT kUtf8ScanChunk = 65536;

void ReportFileException(CFileException* e, LPCTSTR path)
{
    SetLastError(e->m_lOsError >= 0 ? static_cast<DWORD>(e->m_lOsError) : ERROR_WRITE_FAULT);
    e->Delete();
    ShowLastFileError(path);
}

// Writes the text as it stands (CR LF already in it); FALSE with the file-error box.
BOOL WriteWholeFile(LPCTSTR path, const CString& text)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) {
        SetLastError(error.m_lOsError >= 0 ? static_cast<DWORD>(error.m_lOsError) : ERROR_ACCESS_DENIED);
        ShowLastFileError(path);
        return FALSE;
    }
    try {
        file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e, path);
        return FALSE;
    }
    return TRUE;
}

// Opens a text file to read; FALSE with the file-error box.
BOOL OpenForReading(CStdioFile& file, LPCTSTR path)
{
    CFileException error;
    if (file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText, &error)) return TRUE;
    SetLastError(error.m_lOsError >= 0 ? static_cast<DWORD>(error.m_lOsError) : ERROR_FILE_NOT_FOUND);
    ShowLastFileError(path);
    return FALSE;
}

const char kUtf8Mark[] = "\xEF\xBB\xBF";

enum class ImportEncoding { Cp1252, Utf8, Utf16Le, Utf16Be };

// How an import file is written: UTF-16 after its byte-order mark; UTF-8 after its mark, or when
// it holds characters beyond ASCII and all of them are well-formed UTF-8 (cp1252 text with
// umlauts, as the export writes it, never is); else cp1252. Cp1252 also when the file cannot be
// read; the reading proper then says why.
ImportEncoding DetectImportEncoding(LPCTSTR path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return ImportEncoding::Cp1252;
    std::unique_ptr<BYTE[]> buffer(new BYTE[kUtf8ScanChunk]);
    int pending = 0;  // continuation bytes still expected
    bool beyondAscii = false, first = true;
    try {
        for (;;) {
            const UINT n = file.Read(buffer.get(), kUtf8ScanChunk);
            if (n == 0) break;
            if (first) {
                if (n >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFE) return ImportEncoding::Utf16Le;
                if (n >= 2 && buffer[0] == 0xFE && buffer[1] == 0xFF) return ImportEncoding::Utf16Be;
                if (n >= 3 && std::memcmp(buffer.get(), kUtf8Mark, 3) == 0) return ImportEncoding::Utf8;
            }
            first = false;
            for (UINT i = 0; i < n; ++i) {
                const BYTE c = buffer[i];
                if (pending > 0) {
                    if ((c & 0xC0) != 0x80) return ImportEncoding::Cp1252;
                    --pending;
                } else if (c >= 0x80) {
                    if (c >= 0xC2 && c <= 0xDF)
                        pending = 1;
                    else if (c >= 0xE0 && c <= 0xEF)
                        pending = 2;
                    else if (c >= 0xF0 && c <= 0xF4)
                        pending = 3;
                    else
                        return ImportEncoding::Cp1252;
                    beyondAscii = true;
                }
            }
        }
    } catch (CFileException* e) {
        e->Delete();
        return ImportEncoding::Cp1252;
    }
    return beyondAscii && pending == 0 ? ImportEncoding::Utf8 : ImportEncoding::Cp1252;
}

// A UTF-16 file whole as cp1252 text (characters outside cp1252 become "?"), without its mark.
// Throws the file's CFileException when it cannot be read.
std::string ReadUtf16AsCp1252(LPCTSTR path, bool bigEndian)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    std::string bytes;
    std::unique_ptr<BYTE[]> buffer(new BYTE[kUtf8ScanChunk]);
    for (UINT n; (n = file.Read(buffer.get(), kUtf8ScanChunk)) > 0;)
        bytes.append(reinterpret_cast<const char*>(buffer.get()), n);
    std::string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t unit = bigEndian ? char32_t(b0 << 8 | b1) : char32_t(b1 << 8 | b0);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) i += 2;  // a pair: beyond cp1252
        text += unit >= 0xD800 && unit <= 0xDFFF ? '?' : codepage::UnicodeToCp1252(unit);
    }
    return text;
}

// The lines of an import file in cp1252, whatever its encoding (see DetectImportEncoding); the
// byte-order mark is dropped.
class ImportLines
{
public:
    ImportLines(CStdioFile& file, LPCTSTR path) : m_file(file), m_encoding(DetectImportEncoding(path))
    {
        if (m_encoding == ImportEncoding::Utf16Le || m_encoding == ImportEncoding::Utf16Be)
            m_text = ReadUtf16AsCp1252(path, m_encoding == ImportEncoding::Utf16Be);
    }
    BOOL Next(CString& line)
    {
        if (m_encoding == ImportEncoding::Utf16Le || m_encoding == ImportEncoding::Utf16Be) {
            if (m_position >= m_text.size()) return FALSE;
            size_t end = m_text.find('\n', m_position);
            if (end == std::string::npos) end = m_text.size();
            std::string_view text(m_text.data() + m_position, end - m_position);
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            line = text;
            m_position = end + 1;
            return TRUE;
        }
        if (!m_file.ReadString(line)) return FALSE;
        if (m_first) {
            m_first = false;
            if (m_encoding == ImportEncoding::Utf8 && line.Left(3) == CString(kUtf8Mark)) line = line.Mid(3);
        }
        if (m_encoding == ImportEncoding::Utf8)
            line = codepage::Utf8ToCp1252(std::string_view(line.GetString(), line.GetLength())).c_str();
        return TRUE;
    }

private:
    CStdioFile& m_file;
    ImportEncoding m_encoding;
    bool m_first = true;
    std::string m_text;  // a UTF-16 file, read whole
    size_t m_position = 0;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A date field by the date-format setting; a date written with "." is day.month.year, the only
// form that writes dots, also where this user's setting puts the month first.
BOOL ParseImportDate(const CString& text, CDate& date)
{
    if (text.Find('.') >= 0 && GetDateFormatIndex() != 0) return date.ParseDayMonthYear(text);
    return date.Parse(text);
}

CString Field(const CTokenizer& fields, int column)
{
    return column < 0 ? CString() : fields.GetAt(column);
}

// A break as whole minutes (at most 9 digits), or as hours and minutes "h:mm" the way time sheets
// keep it; FALSE for anything else.
BOOL ParseMinutes(CString text, int& minutes)
{
    text.Trim();
    if (text.IsEmpty()) {
        minutes = 0;
        return TRUE;
    }
    const int colon = text.Find(':');
    if (colon >= 0) {
        int hours = 0, rest = 0;
        const CString after = text.Mid(colon + 1);
        if (colon == 0 || colon > 2 || after.GetLength() != 2 || !ParseMinutes(text.Left(colon), hours) ||
            !ParseMinutes(after, rest) || rest > 59)
            return FALSE;
        minutes = hours * 60 + rest;
        return TRUE;
    }
    if (text.GetLength() > 9) return FALSE;
    int value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9') return FALSE;
        value = value * 10 + (text[i] - '0');
    }
    minutes = value;
    return TRUE;
}

// The fields of one import line; the employee is the import's.
struct LineFields
{
    CDate m_dateFrom, m_dateTo;
    CTimeOfDay m_timeFrom, m_timeTo;
    CString m_strNote;
    BOOL m_bWage = FALSE;
    int m_nWage = 0;
    int m_nBreak = 0;
};

LineFields FieldsOf(const CZeitItem& e)
{
    LineFields f;
    f.m_dateFrom = e.m_dateFrom;
    f.m_dateTo = e.m_dateTo;
    f.m_timeFrom = e.m_timeFrom;
    f.m_timeTo = e.m_timeTo;
    f.m_strNote = e.GetNote();
    f.m_bWage = e.m_bWage;
    f.m_nWage = e.m_nWage;
    f.m_nBreak = e.m_nBreak;
    return f;
}

std::string EntryKey(const LineFields& e)
{
    CString note = e.m_strNote;
    note.MakeLower();
    std::string key;
    key.reserve(32 + static_cast<size_t>(note.GetLength()));
    key += std::to_string(e.m_dateFrom.Pack()) + '|' + std::to_string(e.m_dateTo.Pack()) + '|' +
           std::to_string(e.m_timeFrom.Pack()) + '|' + std::to_string(e.m_timeTo.Pack()) + '|' +
           std::to_string(e.m_bWage ? 1 : 0) + '|' + std::to_string(e.m_nWage) + '|' + std::to_string(e.m_nBreak) +
           '|';
    key.append(note.GetString(), static_cast<size_t>(note.GetLength()));
    return key;
}

enum class LineRead { Read, Unreadable, Blank };

LineRead ReadImportLine(const CString& line, const ImportSettings& s, int breakColumn, LineFields& entry)
{
    CString blank = line;
    blank.Trim();
    if (blank.IsEmpty()) return LineRead::Blank;
    if (line.GetLength() > kMaxImportLineLength) return LineRead::Unreadable;
    CTokenizer fields;
    if (SplitImportLine(line, s.separator, s.quoted, fields) < 3) return LineRead::Unreadable;
    CDate from, to;
    CTimeOfDay start, end;
    if (!ParseImportDate(Field(fields, s.columns[0]), from) || !ParseImportDate(Field(fields, s.columns[1]), to))
        return LineRead::Unreadable;
    if (!ParseImportTime(Field(fields, s.columns[2]), start) || !ParseImportTime(Field(fields, s.columns[3]), end))
        return LineRead::Unreadable;
    if (from.IsEmpty() || to.IsEmpty() || start.IsEmpty() || end.IsEmpty() || s.employeeId == 0)
        return LineRead::Unreadable;
    entry = LineFields();
    entry.m_dateFrom = from;
    entry.m_dateTo = to;
    entry.m_timeFrom = start;
    entry.m_timeTo = end;
    if (s.columns[5] >= 0) {
        const CString note = Field(fields, s.columns[5]);
        if (note.GetLength() > kMaxImportNoteLength) return LineRead::Unreadable;
        entry.m_strNote = note;
    } else {
        entry.m_strNote = s.defaultNote;
    }
    if (s.columns[4] >= 0) {
        int cents = 0;
        if (!ParseImportWage(Field(fields, s.columns[4]), cents)) return LineRead::Unreadable;
        entry.m_nWage = cents;
        entry.m_bWage = cents != 0;
    }
    if (breakColumn >= 0) {
        int minutes = 0;
        if (!ParseMinutes(Field(fields, breakColumn), minutes) || minutes > kMaxImportBreakMinutes)
            return LineRead::Unreadable;
        entry.m_nBreak = minutes;
    }
    return LineRead::Read;
}

}  // namespace

CString FormatExportLine(const CZeitItem& entry)
{
    CString note = entry.GetNote();
    note.Remove(';');
    note.Remove('\r');
    note.Remove('\n');
    const CString wage = entry.m_bWage ? FormatMoney(entry.m_nWage) : CString();
    const CString dateTo = entry.m_dateTo.IsEmpty() ? CString() : entry.m_dateTo.Format();
    const CString timeFrom = entry.m_timeFrom.IsEmpty() ? CString() : entry.m_timeFrom.Format();
    const CString timeTo = entry.m_timeTo.IsEmpty() ? CString() : entry.m_timeTo.Format();
    CString line;
    line.Format("%s;%s;%s;%s;%s;%s;%d", entry.m_dateFrom.Format().GetString(), dateTo.GetString(),
                timeFrom.GetString(), timeTo.GetString(), wage.GetString(), note.GetString(), entry.m_nBreak);
    return line;
}

BOOL WriteTimeExport(LPCTSTR path, DWORD employeeId, const CPeriod& period, int* count)
{
    CString text = kExportHeader;
    text += "\r\n";
    int lines = 0;
    CZeitItem entry;
    if (employeeId != 0) {
        while (entry.GetNextOf(employeeId, period)) {
            text += FormatExportLine(entry) + "\r\n";
            ++lines;
        }
    } else {
        while (entry.GetNext())
            if (period.Contains(entry.GetDateFrom())) {
                text += FormatExportLine(entry) + "\r\n";
                ++lines;
            }
    }
    if (count) *count = lines;
    // A walk that failed may have left out entries: no file then passes for the whole export.
    // The store has shown its own file errors; the other failures are told here.
    if (entry.WalkFailed()) {
        const VarStatus status = entry.GetLastStatus();
        if (status != VAR_FILE_ERROR) {
            SetLastError(status == VAR_LOCK_TIMEOUT  ? ERROR_LOCK_VIOLATION
                         : status == VAR_NO_MEMORY ? ERROR_NOT_ENOUGH_MEMORY
                                                   : ERROR_READ_FAULT);
            ShowLastFileError(g_VarBase.GetPathName());
        }
        return FALSE;
    }
    return WriteWholeFile(path, text);
}

BOOL ExportZeitItems(CPeriod& period, BOOL bMail, DWORD employeeId)
{
    CString path;
    if (bMail) {
        path = GetDataFilePath("export.txt");
    } else {
        CString name = "export.txt";
        if (!ShowSaveFileDialog("Text-Datei (*.txt)|*.txt||", nullptr, nullptr, name, path)) return FALSE;
    }
    if (!WriteTimeExport(path, employeeId, period)) return FALSE;
    if (!bMail) return TRUE;

    CLangString label;
    label.LoadString(IDS_EXPORT_SUBJECT);
    CString subject, address;
    CMitarbeiter employee;
    if (employeeId != 0 && employee.LoadById(employeeId)) {
        subject.Format("%s %s (%s)   %s", label.GetString(), employee.GetNameFirstLast().GetString(),
                       employee.GetField(MA_NUMBER).GetString(), period.Format().GetString());
        address = employee.GetField(MA_EMAIL);
        // An address that cannot be handed over leaves the recipient to the user; the file
        // still goes to the mail program.
        if (BuildMailtoUri(address, "", "").IsEmpty()) address.Empty();
    } else {
        subject.Format("%s %s", label.GetString(), period.Format().GetString());
    }
    if (!CMapiMail().SendFile(address, subject, "", path, TRUE)) {
        CLangString text;
        text.Format(IDS_NO_MAIL_PROGRAM, path.GetString());
        GetUiServices().ShowMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
    return TRUE;
}

void DetectImportFormat(const CString& line, CString& separator, BOOL& quoted)
{
    if (line.Find("\";\"") >= 0) {
        separator = ";";
        quoted = TRUE;
    } else if (line.Find("\",\"") >= 0) {
        separator = ",";
        quoted = TRUE;
    } else if (line.Find('\t') >= 0) {
        separator = "\t";
        quoted = FALSE;
    } else if (line.Find(';') >= 0) {
        separator = ";";
        quoted = FALSE;
    } else if (line.Find(',') >= 0) {
        separator = ",";
        quoted = FALSE;
    } else {
        separator.Empty();
    }
}

int SplitImportLine(const CString& line, const CString& separator, BOOL quoted, CTokenizer& fields)
{
    fields = CTokenizer();
    if (separator.IsEmpty()) return 0;
    if (quoted) return fields.SplitQuoted(line, separator[0]);
    return fields.Split(line, separator);
}

BOOL ParseImportWage(CString text, int& cents)
{
    text.Trim();
    cents = 0;
    if (text.IsEmpty()) return TRUE;
    int i = 0;
    if (text[0] == '+') ++i;
    CString number;
    while (i < text.GetLength() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ',' || text[i] == '.'))
        number += text[i++];
    int digits = 0;
    for (int k = 0; k < number.GetLength(); ++k)
        if (number[k] >= '0' && number[k] <= '9') ++digits;
    if (digits == 0) return FALSE;
    CString whole = number, fraction;
    const int last = std::max(number.ReverseFind(','), number.ReverseFind('.'));
    if (last >= 0) {
        const int after = number.GetLength() - last - 1;
        if (after >= 1 && after <= 2 && number.Mid(last + 1).FindOneOf(",.") < 0) {
            whole = number.Left(last);
            fraction = number.Mid(last + 1);
        }
    }
    whole.Remove(',');
    whole.Remove('.');
    whole.TrimLeft('0');
    if (whole.GetLength() > 7) return FALSE;
    long long value = 0;
    for (int k = 0; k < whole.GetLength(); ++k) value = value * 10 + (whole[k] - '0');
    value *= 100;
    if (fraction.GetLength() == 1) value += (fraction[0] - '0') * 10;
    if (fraction.GetLength() == 2) value += (fraction[0] - '0') * 10 + (fraction[1] - '0');
    if (value > kMaxImportWageCents) return FALSE;
    cents = static_cast<int>(value);
    return TRUE;
}

BOOL ParseImportTime(CString text, CTimeOfDay& time)
{
    text.Trim();
    if (text.IsEmpty()) {
        time.Clear();
        return TRUE;
    }
    int i = 0;
    while (i < text.GetLength() && IsDigit(text[i])) ++i;
    if (i == text.GetLength()) return i <= 4 && time.Parse(text);
    const int hourDigits = i;
    if (hourDigits < 1 || hourDigits > 2 || (text[i] != ':' && text[i] != '.')) return FALSE;
    const int minuteStart = ++i;
    while (i < text.GetLength() && IsDigit(text[i])) ++i;
    if (i - minuteStart < 1 || i - minuteStart > 2) return FALSE;
    const int hour = AnsiToInt(text.Left(hourDigits));
    const int minute = AnsiToInt(text.Mid(minuteStart, i - minuteStart));
    if (i + 2 < text.GetLength() && text[i] == ':' && IsDigit(text[i + 1]) && IsDigit(text[i + 2])) i += 3;
    CString word = text.Mid(i);
    word.Trim();
    for (int k = 0; k < word.GetLength(); ++k)
        if (!IsAnsiAlpha(static_cast<unsigned char>(word[k]))) return FALSE;
    if (word.CompareNoCase("am") == 0 || word.CompareNoCase("pm") == 0) return FALSE;
    return CTimeOfDay::IsValidTime(hour, minute) && time.SetTime(hour, minute);
}

BOOL ReadImportHeader(LPCTSTR path, std::vector<CString>& names, CString& separator, BOOL& quoted)
{
    names.clear();
    CStdioFile file;
    if (!OpenForReading(file, path)) return FALSE;
    CString line;
    BOOL got = FALSE;
    try {
        got = ImportLines(file, path).Next(line);
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e, path);
        return FALSE;
    }
    separator.Empty();
    if (!got) return TRUE;
    DetectImportFormat(line, separator, quoted);
    CTokenizer fields;
    const int n = SplitImportLine(line, separator, quoted, fields);
    for (int i = 0; i < n; ++i) names.push_back(fields.GetAt(i));
    return TRUE;
}

BOOL RunTimeImport(LPCTSTR path, const ImportSettings& settings, ImportResult& result)
{
    result = ImportResult();
    CStdioFile file;
    if (!OpenForReading(file, path)) return FALSE;
    std::vector<LineFields> entries;
    CDate first, last;
    try {
        ImportLines lines(file, path);
        CString line;
        if (!lines.Next(line)) {
            file.Close();
            result.opened = TRUE;
            return TRUE;
        }
        CTokenizer header;
        int breakColumn = -1;
        if (SplitImportLine(line, settings.separator, settings.quoted, header) >= 3) {
            CString name;
            for (int i = 0; i < header.m_nCount; ++i) {
                name = header.GetAt(i);
                name.Trim();
                if (name.CompareNoCase(kBreakFieldName) == 0) breakColumn = i;
            }
        }
        int number = 1;
        LineFields entry;
        while (lines.Next(line)) {
            ++number;
            switch (ReadImportLine(line, settings, breakColumn, entry)) {
            case LineRead::Blank:
                continue;
            case LineRead::Unreadable:
                ++result.lines;
                ++result.unreadable;
                if (static_cast<int>(result.firstUnreadable.size()) < kReportedLines)
                    result.firstUnreadable.push_back(number);
                continue;
            case LineRead::Read:
                ++result.lines;
                if (first.IsEmpty() || entry.m_dateFrom < first) first = entry.m_dateFrom;
                if (last.IsEmpty() || entry.m_dateFrom > last) last = entry.m_dateFrom;
                entries.push_back(entry);
                break;
            }
        }
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e, path);
        return FALSE;
    }
    result.opened = TRUE;
    result.read = static_cast<int>(entries.size());
    if (entries.empty()) return TRUE;

    // Every stored entry of the employee in the dates of the file cancels one equal line.
    std::unordered_map<std::string, int> stored;
    {
        CPeriod span;
        span.m_start = first;
        span.m_end = last;
        CZeitItem item;
        while (item.GetNextOf(settings.employeeId, span)) ++stored[EntryKey(FieldsOf(item))];
        if (item.WalkFailed()) {
            result.insertFailed = TRUE;
            return TRUE;
        }
    }
    for (const LineFields& entry : entries) {
        auto it = stored.find(EntryKey(entry));
        if (it != stored.end() && it->second > 0) {
            --it->second;
            ++result.duplicates;
            continue;
        }
        CZeitItem item;
        item.m_dateFrom = entry.m_dateFrom;
        item.m_dateTo = entry.m_dateTo;
        item.m_timeFrom = entry.m_timeFrom;
        item.m_timeTo = entry.m_timeTo;
        item.m_nEmployeeId = settings.employeeId;
        item.SetNote(entry.m_strNote);
        item.m_bWage = entry.m_bWage;
        item.m_nWage = entry.m_nWage;
        item.m_nBreak = entry.m_nBreak;
        if (!item.Insert()) {
            result.insertFailed = TRUE;
            break;
        }
        ++result.stored;
        if (result.earliest.IsEmpty() || entry.m_dateFrom < result.earliest) result.earliest = entry.m_dateFrom;
    }
    return TRUE;
}
