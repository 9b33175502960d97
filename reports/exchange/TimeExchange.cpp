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
#include "core/values/ReadInt.h"
#include "platform/base/AnsiCase.h"
#include "platform/base/MailLaunch.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"
#include "reports/exchange/MapiMail.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

constexpr UINT IDS_EXPORT_SUBJECT = 250;
constexpr UINT IDS_NO_MAIL_PROGRAM = 30422;
constexpr UINT IDS_MAIL_ADDRESS_DROPPED = 30460;
constexpr UINT kReadChunk = 65536;

void ReportFileException(CFileException* e, LPCTSTR path)
{
    SetLastError(e->m_lOsError >= 0 ? static_cast<DWORD>(e->m_lOsError) : ERROR_WRITE_FAULT);
    e->Delete();
    ShowLastFileError(path);
}

// Opens the file, does the work on it and closes it; FALSE with the file-error box when the file
// cannot be opened (fallback: the error when the system gave none), read or written.
template <class Work>
BOOL UseFile(LPCTSTR path, UINT flags, DWORD fallback, Work work)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, flags | CFile::typeBinary, &error)) {
        SetLastError(error.m_lOsError >= 0 ? static_cast<DWORD>(error.m_lOsError) : fallback);
        ShowLastFileError(path);
        return FALSE;
    }
    try {
        work(file);
        file.Close();
    } catch (CFileException* e) {
        file.Abort();
        ReportFileException(e, path);
        return FALSE;
    }
    return TRUE;
}

// Writes the text as it stands (CR LF already in it); FALSE with the file-error box.
BOOL WriteWholeFile(LPCTSTR path, const CString& text)
{
    return UseFile(path, CFile::modeCreate | CFile::modeWrite, ERROR_ACCESS_DENIED, [&](CFile& file) {
        file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
    });
}

// The whole file as it is on disk; FALSE with the file-error box.
BOOL ReadWholeFile(LPCTSTR path, std::string& bytes)
{
    bytes.clear();
    return UseFile(path, CFile::modeRead | CFile::shareDenyNone, ERROR_FILE_NOT_FOUND, [&](CFile& file) {
        std::unique_ptr<BYTE[]> buffer(new BYTE[kReadChunk]);
        for (UINT n; (n = file.Read(buffer.get(), kReadChunk)) > 0;)
            bytes.append(reinterpret_cast<const char*>(buffer.get()), n);
    });
}

const char kUtf8Mark[] = "\xEF\xBB\xBF";

// TRUE when the bytes hold characters beyond ASCII and all of them are well-formed UTF-8 (the
// shortest form, no surrogates) of characters the program can hold: cp1252's letters and signs,
// no C1 control. Cp1252 text with umlauts, as the export writes it, never is; cp1252 bytes that
// happen to form UTF-8 mostly form characters beyond cp1252 and are then not taken for UTF-8.
bool IsUtf8OfCp1252Text(std::string_view bytes)
{
    bool beyondAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t cp = 0, least = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2, cp = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3, cp = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0xA0) return false;
        bool fits = false;
        codepage::UnicodeToCp1252(cp, &fits);
        if (!fits) return false;
        beyondAscii = true;
        i += length;
    }
    return beyondAscii;
}

// The lines of an import file in cp1252. The encoding is decided once for the whole file: UTF-16
// or UTF-8 by a byte-order mark (dropped), else UTF-8 when the bytes as a whole are UTF-8 of text
// the program can hold (IsUtf8OfCp1252Text), else cp1252. A line ends at CR LF, LF or CR alone.
class ImportText
{
public:
    explicit ImportText(std::string bytes)
    {
        const std::string_view view(bytes);
        if (view.substr(0, 2) == std::string_view("\xFF\xFE") || view.substr(0, 2) == std::string_view("\xFE\xFF")) {
            m_encoding = view[0] == '\xFE' ? ImportEncoding::Utf16Be : ImportEncoding::Utf16Le;
            m_text = codepage::Utf16BytesToCp1252(view.substr(2), m_encoding == ImportEncoding::Utf16Be);
        } else if (view.substr(0, 3) == std::string_view(kUtf8Mark)) {
            m_encoding = ImportEncoding::Utf8;
            m_text = codepage::Utf8ToCp1252(view.substr(3));
        } else if (IsUtf8OfCp1252Text(view)) {
            m_encoding = ImportEncoding::Utf8;
            m_text = codepage::Utf8ToCp1252(view);
        } else {
            m_text = std::move(bytes);
        }
    }
    ImportEncoding Encoding() const { return m_encoding; }
    // The next line without its end; FALSE at the end of the file.
    BOOL Next(std::string_view& line)
    {
        if (m_position >= m_text.size()) return FALSE;
        size_t end = m_text.find_first_of("\r\n", m_position);
        if (end == std::string::npos) end = m_text.size();
        line = std::string_view(m_text).substr(m_position, end - m_position);
        m_position = end + (m_text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        return TRUE;
    }

private:
    ImportEncoding m_encoding = ImportEncoding::Cp1252;
    std::string m_text;
    size_t m_position = 0;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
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

// The note as the export writes it: without ";", CR and LF.
CString ExportedNote(CString note)
{
    note.Remove(';');
    note.Remove('\r');
    note.Remove('\n');
    return note;
}

// What an import line and a stored entry are compared by: the fields the file can carry, so the
// note as the export writes it (without regard to case), the wage as it is written (none without
// the wage flag; a wage of 0 reads back without the flag), and the break only from a file that
// has a break column.
std::string EntryKey(const LineFields& e, bool withBreak)
{
    CString note = ExportedNote(e.m_strNote);
    note.MakeLower();
    std::string key;
    key.reserve(32 + static_cast<size_t>(note.GetLength()));
    key += std::to_string(e.m_dateFrom.Pack()) + '|' + std::to_string(e.m_dateTo.Pack()) + '|' +
           std::to_string(e.m_timeFrom.Pack()) + '|' + std::to_string(e.m_timeTo.Pack()) + '|' +
           std::to_string(e.m_bWage ? e.m_nWage : 0) + '|' + std::to_string(withBreak ? e.m_nBreak : 0) + '|';
    key.append(note.GetString(), static_cast<size_t>(note.GetLength()));
    return key;
}

// A station whose import waits for another's keeps trying for up to two minutes (an import of
// thousands of lines takes a while on a share).
constexpr int kImportLockTries = 24;  // of the store's lock wait each (5 s)

// The spans that count time, found by the time they share with another span. A span is held as
// its minutes on the wall clock from a fixed day; spans held may overlap each other (stored
// entries of before), so the search looks back from a start as far as the longest span held.
class CSpanIndex
{
public:
    // what: a stored entry's record id or a line's number.
    void Add(const TimeSpan& span, int what)
    {
        if (!span.CountsTime()) return;
        const Minutes m = MinutesOf(span);
        m_longest = std::max(m_longest, m.second - m.first);
        m_spans.emplace(m.first, std::make_pair(m.second, what));
    }
    // The first span held (by start) that shares time with span: TRUE with its what.
    BOOL Find(const TimeSpan& span, int& what) const
    {
        if (!span.CountsTime() || m_spans.empty()) return FALSE;
        const Minutes m = MinutesOf(span);
        for (auto it = m_spans.lower_bound(m.first - m_longest); it != m_spans.end() && it->first < m.second; ++it)
            if (it->second.first > m.first) {
                what = it->second.second;
                return TRUE;
            }
        return FALSE;
    }

private:
    using Minutes = std::pair<long long, long long>;
    static long long MinutesAt(const CDate& date, const CTimeOfDay& time)
    {
        static const CDate origin(1, 1, 1800);
        return static_cast<long long>(date.DaysSince(origin)) * 1440 + time.GetTotalMinutes();
    }
    static Minutes MinutesOf(const TimeSpan& span)
    {
        return {MinutesAt(span.dateFrom, span.timeFrom), MinutesAt(span.dateTo, span.timeTo)};
    }
    std::multimap<long long, std::pair<long long, int>> m_spans;
    long long m_longest = 0;
};

enum class LineRead { Read, Unreadable, Blank };

LineRead ReadImportLine(std::string_view text, const ImportSettings& s, int breakColumn, LineFields& entry)
{
    if (text.find_first_not_of(" \t") == std::string_view::npos) return LineRead::Blank;
    // A zero byte is no text: the line is damaged, not cut there.
    if (text.size() > kMaxImportLineLength || text.find('\0') != std::string_view::npos) return LineRead::Unreadable;
    const CString line(text);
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
    const CString note = ExportedNote(entry.GetNote());
    const CString wage = entry.m_bWage ? FormatMoney(entry.m_nWage) : CString();
    const CString dateTo = entry.m_dateTo.IsEmpty() ? CString() : entry.m_dateTo.Format();
    const CString timeFrom = entry.m_timeFrom.IsEmpty() ? CString() : entry.m_timeFrom.Format();
    const CString timeTo = entry.m_timeTo.IsEmpty() ? CString() : entry.m_timeTo.Format();
    CString line;
    line.Format("%s;%s;%s;%s;%s;%s", entry.m_dateFrom.Format().GetString(), dateTo.GetString(),
                timeFrom.GetString(), timeTo.GetString(), wage.GetString(), note.GetString());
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
        // Only one plain address goes with the mail (another form could add recipients or an
        // attachment in the mail program); else the user fills in the recipient, and is told.
        if (BuildMailtoUri(address, "", "").IsEmpty()) {
            address.Empty();
            CLangString text;
            text.LoadString(IDS_MAIL_ADDRESS_DROPPED);
            GetUiServices().ShowMessageBox(text, MB_OK | MB_ICONINFORMATION);
        }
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

BOOL ParseImportDate(CString text, CDate& date)
{
    text.Trim();
    const std::string_view t(text.GetString(), static_cast<size_t>(text.GetLength()));
    const size_t at = t.find_first_not_of("0123456789");
    if (at == std::string_view::npos || (t[at] != '.' && t[at] != '/' && t[at] != '-')) return FALSE;
    const char separator = t[at];
    std::string_view fields[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? t.find(separator, start) : t.size();
        if (end == std::string_view::npos) return FALSE;
        fields[i] = t.substr(start, end - start);
        if (fields[i].empty() || fields[i].find_first_not_of("0123456789") != std::string_view::npos) return FALSE;
        start = end + 1;
    }
    // Positions of day, month and year: dots are always day.month.year, a leading four-digit
    // field is the year, the rest follows the date-format setting.
    int dayAt = 0, monthAt = 1, yearAt = 2;
    const int index = GetDateFormatIndex();
    if (separator != '.' && (fields[0].size() == 4 || index == 5)) {
        yearAt = 0, dayAt = 2;
    } else if (separator != '.' && (index == 3 || index == 4)) {
        dayAt = 1, monthAt = 0;
    }
    const std::string_view dayText = fields[dayAt], monthText = fields[monthAt], yearText = fields[yearAt];
    if (dayText.size() > 2 || monthText.size() > 2 || (yearText.size() != 2 && yearText.size() != 4)) return FALSE;
    const int day = ReadLeadingInt(dayText), month = ReadLeadingInt(monthText);
    int year = ReadLeadingInt(yearText);
    if (yearText.size() == 2) year = CDate::ExpandYear(year);
    if (year < 1800 || year > 2100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return FALSE;
    return date.SetDateExact(day, month, year);
}

BOOL ReadImportHeader(LPCTSTR path, std::vector<CString>& names, CString& separator, BOOL& quoted)
{
    names.clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return FALSE;
    ImportText text(std::move(bytes));
    std::string_view first;
    separator.Empty();
    if (!text.Next(first)) return TRUE;
    const CString line(first);
    DetectImportFormat(line, separator, quoted);
    CTokenizer fields;
    const int n = SplitImportLine(line, separator, quoted, fields);
    for (int i = 0; i < n; ++i) names.push_back(fields.GetAt(i));
    return TRUE;
}

BOOL RunTimeImport(LPCTSTR path, const ImportSettings& settings, ImportResult& result)
{
    result = ImportResult();
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return FALSE;
    result.opened = TRUE;
    ImportText text(std::move(bytes));
    result.encoding = text.Encoding();
    std::vector<LineFields> entries;
    std::vector<int> lineNumbers;  // of the entries
    CDate first, last, lastTo;
    std::string_view line;
    if (!text.Next(line)) return TRUE;
    CTokenizer header;
    int breakColumn = -1;
    if (SplitImportLine(CString(line), settings.separator, settings.quoted, header) >= 3) {
        CString name;
        for (int i = 0; i < header.m_nCount; ++i) {
            name = header.GetAt(i);
            name.Trim();
            if (name.CompareNoCase(kBreakFieldName) == 0) breakColumn = i;
        }
    }
    int number = 1;
    LineFields entry;
    while (text.Next(line)) {
        ++number;
        switch (ReadImportLine(line, settings, breakColumn, entry)) {
        case LineRead::Blank:
            continue;
        case LineRead::Unreadable:
            ++result.lines;
            ++result.unreadable;
            result.unreadableLines.push_back(number);
            continue;
        case LineRead::Read:
            ++result.lines;
            if (first.IsEmpty() || entry.m_dateFrom < first) first = entry.m_dateFrom;
            if (last.IsEmpty() || entry.m_dateFrom > last) last = entry.m_dateFrom;
            if (lastTo.IsEmpty() || entry.m_dateTo > lastTo) lastTo = entry.m_dateTo;
            entries.push_back(entry);
            lineNumbers.push_back(number);
            break;
        }
    }
    result.read = static_cast<int>(entries.size());
    if (entries.empty()) return TRUE;

    // The check and the inserts hold together against another station's import of the same
    // lines: that one waits, then finds what this one stored.
    const CStoreLock lock(ThreadStore(), VAR_IMPORT_LOCK_OFFSET, kImportLockTries);
    if (!lock) {
        (lock.Opened() ? result.lockTimeout : result.insertFailed) = TRUE;
        return TRUE;
    }
    // Under the employee's lock as well: the clashes found hold until the last insert.
    const CRecordLock employeeLock(ThreadStore(), settings.employeeId, kImportLockTries);
    if (!employeeLock) {
        (employeeLock.Opened() ? result.lockTimeout : result.insertFailed) = TRUE;
        return TRUE;
    }
    CMitarbeiter employee;
    const bool stayKnown = employee.LoadById(settings.employeeId) != FALSE;
    const bool withBreak = breakColumn >= 0;
    // Every stored entry of the employee in the dates of the file cancels one equal line; every
    // one up to the last end of the file may share time with a line.
    std::unordered_map<std::string, int> stored;
    CSpanIndex storedSpans, fileSpans;
    {
        CPeriod span;
        span.m_start = CDate();
        span.m_end = lastTo;
        CZeitItem item;
        while (item.GetNextOf(settings.employeeId, span)) {
            if (!(item.m_dateFrom < first) && !(item.m_dateFrom > last)) ++stored[EntryKey(FieldsOf(item), withBreak)];
            storedSpans.Add(TimeSpan::Of(item), static_cast<int>(item.GetRecordId()));
        }
        if (item.WalkFailed()) {
            result.insertFailed = TRUE;
            return TRUE;
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const LineFields& entry = entries[i];
        auto it = stored.find(EntryKey(entry, withBreak));
        if (it != stored.end() && it->second > 0) {
            --it->second;
            ++result.duplicates;
            continue;
        }
        const TimeSpan span{entry.m_dateFrom, entry.m_timeFrom, entry.m_dateTo, entry.m_timeTo};
        ImportClash clash;
        clash.line = lineNumbers[i];
        int other = 0;
        CZeitItem found;
        if (storedSpans.Find(span, other) && found.LoadById(static_cast<DWORD>(other))) {
            clash.clash = ClashWithEntry(found, employee);
        } else if (fileSpans.Find(span, other)) {
            clash.otherLine = other;
        } else if (stayKnown) {
            FindStayClash(employee, span, clash.clash);
        }
        if (clash.otherLine > 0 || clash.clash.kind != TimeClash::NONE) {
            result.clashes.push_back(clash);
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
        fileSpans.Add(span, clash.line);
        ++result.stored;
        if (result.earliest.IsEmpty() || entry.m_dateFrom < result.earliest) result.earliest = entry.m_dateFrom;
    }
    return TRUE;
}

CString FormatLineNumbers(const std::vector<int>& lines)
{
    CString text, part;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        if (j == i)
            part.Format("%d", lines[i]);
        else
            part.Format("%d-%d", lines[i], lines[j]);
        if (!text.IsEmpty()) text += ", ";
        text += part;
        i = j + 1;
    }
    return text;
}
