// The exchange of time entries as separated text: the export file (header "DATUM_VON;DATUM_BIS;
// ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ", one line per entry, CR LF, cp1252; a fixed layout that
// other programs read) and the import of such a file or any text with a header line and ";", ","
// or TAB between its fields (cp1252, or UTF-8 with or without a byte-order mark, or UTF-16 with
// one; lines end in CR LF, LF or CR).
#pragma once

#include "core/records/TimeClash.h"
#include "core/text/Tokenizer.h"
#include "core/values/Date.h"
#include "platform/base/CString.h"

#include <vector>

class CPeriod;
class CTimeOfDay;
class CZeitItem;

inline constexpr const char* kExportHeader = "DATUM_VON;DATUM_BIS;ZEIT_VON;ZEIT_BIS;STUNDENLOHN;NOTIZ";
// The header name of a break column (a time sheet's own), read by the import wherever it stands.
inline constexpr const char* kBreakFieldName = "PAUSE";
// Limits of an import line: longer lines, longer notes and numbers outside these are not read.
inline constexpr int kMaxImportLineLength = 4096;
inline constexpr int kMaxImportNoteLength = 1000;
inline constexpr int kMaxImportWageCents = 10000000;
inline constexpr int kMaxImportBreakMinutes = 24 * 60;

// One export line without its end: dates and times as the settings write them, the wage only with
// the wage flag, the note without ";", CR and LF. The break is not written.
CString FormatExportLine(const CZeitItem& entry);
// Writes the export of the employee's entries (0: every employee's) whose date from lies in the
// period, in record-file order; count receives the number of lines. FALSE with the file-error box
// when the file cannot be written, or when the record file could not be read whole (no file is
// written then).
BOOL WriteTimeExport(LPCTSTR path, DWORD employeeId, const CPeriod& period, int* count = nullptr);
// The export commands of the employee view for the employee on display (0: every employee): the
// save dialog (bMail FALSE) or "export.txt" in the data folder handed to the mail program with the
// employee's address (bMail TRUE). FALSE when cancelled or not written. Without a mail program
// the user is told where the file is.
BOOL ExportZeitItems(CPeriod& period, BOOL bMail, DWORD employeeId);

// ---- import ----------------------------------------------------------------------------------

// Separator and quoting from the first line: quote-;-quote, quote-,-quote, TAB, ";", ","; an empty
// separator when none is found (quoted then stays as it was).
void DetectImportFormat(const CString& line, CString& separator, BOOL& quoted);
// The fields of a line by the detected format; none with an empty separator.
int SplitImportLine(const CString& line, const CString& separator, BOOL quoted, CTokenizer& fields);
// A wage text as cents: "12,50 EUR" 1250, "12.5" 1250, "12" 1200, "1.250,00" 125000, empty 0.
// FALSE for a text without a number, a negative one or one above the limit.
BOOL ParseImportWage(CString text, int& cents);
// A time field: "h:mm" (also "h.mm"; seconds ":ss" dropped) with an optional word after it as
// the export writes (" Uhr"), 3 or 4 bare digits with the last two as minutes, or hours alone;
// empty clears the time. FALSE for a 12-hour time ("8:00 PM") and any other text, which would
// otherwise be read as another time.
BOOL ParseImportTime(CString text, CTimeOfDay& time);
// A date field: day, month and year all present and real (the day within its month, the year
// with 4 digits from 1800 to 2100 or with 2). Day.month.year with dots; with "/" or "-" by the
// date-format setting, year first when the first field has 4 digits. FALSE for anything else,
// which is never moved to another day nor completed from today.
BOOL ParseImportDate(CString text, CDate& date);

enum class ImportEncoding { Cp1252, Utf8, Utf16Le, Utf16Be };

inline constexpr int kImportColumns = 7;  // date from, date to, time from, time to, wage, note, card

struct ImportSettings
{
    DWORD employeeId = 0;
    int columns[kImportColumns] = {-1, -1, -1, -1, -1, -1, -1};
    CString defaultNote;
    CString separator;
    BOOL quoted = FALSE;
};

// A line not stored because it shares time with what the employee has: a stored entry or the
// open stay (clash), or an earlier line of the file (otherLine above 0).
struct ImportClash
{
    int line = 0;
    int otherLine = 0;
    TimeClash clash;
};

struct ImportResult
{
    BOOL opened = FALSE;      // the file could be read
    int lines = 0;            // lines after the header
    int read = 0;             // lines read into entries
    int stored = 0;           // entries stored
    int duplicates = 0;       // lines equal to a stored entry
    int unreadable = 0;       // lines that could not be read
    std::vector<ImportClash> clashes;  // lines refused for a clash, in file order
    std::vector<int> unreadableLines;  // their line numbers in the file (the header is line 1), all
    BOOL insertFailed = FALSE;         // the store refused an entry; the import stopped there
    BOOL lockTimeout = FALSE;          // another station's import held the import lock; nothing stored
    CDate earliest;                    // earliest date from of the stored entries
    ImportEncoding encoding = ImportEncoding::Cp1252;  // how the file was read
};

// Reads the file after its header line, leaves out every line equal to a stored entry (each stored
// entry cancels one line; the note is compared as the export writes it, the break only when the
// file has a break column) and stores the rest for the employee in file order, except a line that
// shares time with a stored entry of the employee, its open stay or an earlier line stored from the
// file (ImportResult::clashes; lines that only touch are stored). The check and the inserts run
// under the import lock and then the employee's lock, so two stations importing at once store a
// line once and no station stores that employee's time between them. A line
// that cannot be read (fewer than 3 fields, a missing, partial or impossible date, a missing or
// unreadable time, a bad wage or break, a zero byte, a line or note over its limit) is counted;
// blank lines are passed over. FALSE when the file cannot be read (the file-error box was shown).
BOOL RunTimeImport(LPCTSTR path, const ImportSettings& settings, ImportResult& result);
// Line numbers as the user reads them: ascending runs joined, "2-18, 25, 31-40".
CString FormatLineNumbers(const std::vector<int>& lines);

// The field names of the first line; FALSE when the file cannot be opened (file-error box).
// separator empty or fewer than 3 names: the format is not known.
BOOL ReadImportHeader(LPCTSTR path, std::vector<CString>& names, CString& separator, BOOL& quoted);
