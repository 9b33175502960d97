// Text forms of CDate: formats by the date-format setting and the readers of typed dates.
#include "core/values/Date.h"

#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/values/ReadInt.h"
#include "platform/base/Time.h"
#include "platform/base/ZeroPadded.h"

#include <string_view>
#include <vector>

namespace {

struct Today
{
    int day, month, year;
};

Today GetToday()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return {st.wDay, st.wMonth, st.wYear};
}

// Fields between every separator, empty fields kept.
std::vector<std::string_view> SplitKeep(std::string_view s, char separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t pos; (pos = s.find(separator, start)) != std::string_view::npos; start = pos + 1)
        fields.push_back(s.substr(start, pos - start));
    // The rest after the last separator is added even when empty, so there is at least one field
    // and callers may read fields[0] untested. "24/12/" gives three fields, the last one empty.
    fields.push_back(s.substr(start));
    return fields;
}

// Tokens between runs of any of the separators, empty tokens skipped.
std::vector<std::string_view> SplitTokens(std::string_view s, std::string_view separators)
{
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t start = s.find_first_not_of(separators, pos);
        // Only separators are left, so no empty token is added; text made of nothing else gives an
        // empty list.
        if (start == std::string_view::npos) break;
        size_t end = s.find_first_of(separators, start);
        if (end == std::string_view::npos) end = s.size();
        tokens.push_back(s.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

// The range a typed date must pass before it is set: a full year 1800-2100 or a two-digit one.
bool InTypedRange(int day, int month, int year)
{
    // The day is not held against its month here, since SetDate clips it later: 31.4. passes and
    // becomes 30 April. Years 100 to 1799 are refused.
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 &&
           ((year >= 1800 && year <= 2100) || (year >= 0 && year <= 99));
}

std::string_view View(LPCTSTR text)
{
    // Null text reads as empty, so the readers need no null test of their own.
    return text ? std::string_view(text) : std::string_view();
}

}  // namespace

CString CDate::Format() const
{
    std::string s;
    AppendText(s);
    return CString(std::move(s));
}

void CDate::AppendText(std::string& out) const
{
    if (IsEmpty()) return;
    const int d = Day(), m = m_nMonth, y = m_nYear;
    char text[3 * ansi_format::kZeroPaddedRoom + 16];
    // Day, month and year in the order of the setting, with their separator.
    const auto put = [&](int a, int wa, int b, int wb, int c, int wc, char separator) {
        // Each write returns the position after its last character, so p - text at the end is the
        // length and no terminator is needed.
        char* p = ansi_format::WriteZeroPadded(text, a, wa);
        *p++ = separator;
        p = ansi_format::WriteZeroPadded(p, b, wb);
        *p++ = separator;
        p = ansi_format::WriteZeroPadded(p, c, wc);
        out.append(text, static_cast<size_t>(p - text));
    };
    switch (GetDateFormatIndex()) {
        case 1:
            put(d, 2, m, 2, y, 4, '-');
            break;
        case 2:
            put(d, 2, m, 2, y, 4, '/');
            break;
        case 3:
            put(m, 2, d, 2, y, 4, '/');
            break;
        case 4:
            put(m, 2, d, 2, y, 4, '-');
            break;
        case 5:
            put(y, 4, m, 2, d, 2, '-');
            break;
        // Also takes any setting outside 1-5; Parse makes the same split when it chooses its
        // reader.
        default:
            put(d, 2, m, 2, y, 4, '.');
            break;
    }
}

CString CDate::FormatDayMonth() const
{
    CString s;
    if (IsEmpty()) return s;
    const int d = Day(), m = m_nMonth;
    switch (GetDateFormatIndex()) {
        case 1:
            s.Format("%02d-%02d", d, m);
            break;
        case 2:
            s.Format("%02d/%02d", d, m);
            break;
        case 3:
            s.Format("%02d/%02d", m, d);
            break;
        // Settings 4 and 5 differ only in where the year stands, so without it they share one
        // form.
        case 4:
        case 5:
            s.Format("%02d-%02d", m, d);
            break;
        default:
            s.Format("%02d.%02d", d, m);
            break;
    }
    return s;
}

// Ignores the date-format setting and has no empty text: a default date gives "00.00.0000".
CString CDate::FormatGerman() const
{
    CString s;
    s.Format("%02d.%02d.%04d", Day(), m_nMonth, m_nYear);
    return s;
}

CString CDate::FormatIso() const
{
    CString s;
    // A fixed text, so that month and year values still stored in an empty date do not show.
    if (IsEmpty()) return CString("0000-00-00");
    s.Format("%04d-%02d-%02d", m_nYear, m_nMonth, Day());
    return s;
}

CString CDate::FormatLong() const
{
    CString s;
    if (IsEmpty()) return s;
    const CString weekday = GetWeekdayName(GetDayOfWeek());
    // Stored months count from 1, the names from 0.
    const CString month = GetMonthName(m_nMonth - 1);
    const int index = GetDateFormatIndex();
    if (index == 3 || index == 4)
        s.Format("%s, %s %d, %04d", weekday, month, Day(), m_nYear);
    else
        s.Format("%s, %d. %s %04d", weekday, Day(), month, m_nYear);
    return s;
}

// Settings 1-5 go to ParseByFormat. Otherwise the text is tried as a range, then as plain digits,
// then as parts cut at dots and commas; a range that does not fit falls through to the later
// readings.
BOOL CDate::Parse(LPCTSTR text)
{
    const int index = GetDateFormatIndex();
    if (index >= 1 && index <= 5) return ParseByFormat(text);

    const std::string_view t = View(text).substr(0, 78);
    const Today today = GetToday();

    // A range "from - to": the start date, its year taken from the end when it has none.
    if (t.find('-') != std::string_view::npos) {
        const auto parts = SplitKeep(t, '-');
        if (parts.size() == 2) {
            const auto from = SplitKeep(parts[0], '.');
            const auto to = SplitKeep(parts[1], '.');
            // Day 0 and year -1 fail InTypedRange, so a range whose parts match neither branch
            // below sets nothing.
            int day = 0, month = 0, year = -1;
            if (from.size() >= 3) {
                day = ReadLeadingInt(from[0]);
                month = ReadLeadingInt(from[1]);
                year = ReadLeadingInt(from[2]);
            } else if (from.size() == 2 && to.size() >= 3) {
                day = ReadLeadingInt(from[0]);
                month = ReadLeadingInt(from[1]);
                // "24.12-6.1.13" reads year 13; December comes after January, so the start lies in
                // 2013 - 1 = 2012. The year is expanded before the subtraction because 00 less 1
                // would be -1 and refused, while 2000 less 1 is 1999.
                year = ReadLeadingInt(to[2]);
                // A start later in the year than the end (24.12 - 6.1.2013) lies in the year
                // before the end's (full) year.
                if (StartsYearBefore(day, month, ReadLeadingInt(to[0]), ReadLeadingInt(to[1])))
                    year = ExpandYear(year) - 1;
            }
            if (InTypedRange(day, month, year)) return SetDate(day, month, year);
        }
    }

    // Digits only: d, dd, ddmm, ddmmyy, ddmmyyyy.
    if (t.find_first_of(".,") == std::string_view::npos) {
        int day = 0, month = today.month, year = today.year;
        // The length alone decides the cut: "3112" is 31 December of this year, "010224" is 1
        // February 2024. Other lengths, such as 3 or 5, have no clear cut and are refused.
        switch (t.size()) {
            case 0:
            case 1:
            case 2:
                day = ReadLeadingInt(t);
                break;
            case 4:
                day = ReadLeadingInt(t.substr(0, 2));
                month = ReadLeadingInt(t.substr(2, 2));
                break;
            case 6:
            case 8:
                day = ReadLeadingInt(t.substr(0, 2));
                month = ReadLeadingInt(t.substr(2, 2));
                year = ReadLeadingInt(t.substr(4));
                break;
            default:
                return FALSE;
        }
        if (!InTypedRange(day, month, year)) return FALSE;
        // A two-digit year is still short here; SetDate expands it.
        return SetDate(day, month, year);
    }

    // Day, month and year cut at "." and ",".
    const auto tokens = SplitTokens(t, ".,");
    // Text of separators only, such as "..", has no day to read.
    if (tokens.empty()) return FALSE;
    const int day = ReadLeadingInt(tokens[0]);
    const int month = tokens.size() >= 2 ? ReadLeadingInt(tokens[1]) : today.month;
    int year = today.year;
    if (tokens.size() >= 3) {
        // Two-digit years are expanded first, so the lower limit below does not catch them.
        year = ExpandYear(ReadLeadingInt(tokens[2]));
        // Three-digit years in this range are moved to a full year: 198 becomes 1998 and 205
        // becomes 2005.
        if (year >= 190 && year <= 299) year += 1800;
        if (year < 1000) return FALSE;
    }
    // InTypedRange is not asked here, so years from 1000 on are accepted; SetDate still refuses a
    // bad day or month and years after 2100.
    return SetDate(day, month, year);
}

// The setting decides only the order of the fields. The separator is whichever one the text holds,
// looked for as slash, hyphen, comma, then dot, so under setting 3 both "12/24/2013" and
// "12-24-2013" are 24 December.
BOOL CDate::ParseByFormat(LPCTSTR text)
{
    const std::string_view t = View(text);
    if (t.empty()) return FALSE;
    char separator = '.';
    if (t.find('/') != std::string_view::npos)
        separator = '/';
    else if (t.find('-') != std::string_view::npos)
        separator = '-';
    else if (t.find(',') != std::string_view::npos)
        separator = ',';
    const auto fields = SplitKeep(t, separator);

    // Positions for day, month, year order; the settings below move them. A lone number fills
    // position 0, so it is read as a day under settings 1 and 2, a month under 3 and 4, and a year
    // under 5.
    int dayAt = 0, monthAt = 1, yearAt = 2;
    const int index = GetDateFormatIndex();
    if (index == 3 || index == 4) {
        monthAt = 0;
        dayAt = 1;
    } else if (index == 5) {
        yearAt = 0;
        dayAt = 2;
    }
    const Today today = GetToday();
    // An empty field counts as missing: "24/12/" is 24 December of this year, not of 2000.
    auto field = [&](int at, int missing) {
        return at < static_cast<int>(fields.size()) && !fields[at].empty() ? ReadLeadingInt(fields[at]) : missing;
    };
    const int day = field(dayAt, today.day);
    const int month = field(monthAt, today.month);
    int year = field(yearAt, today.year);
    // Under setting 5 a year of 0 means this year; under the others it stays 0 and SetDate expands
    // it to 2000.
    if (index == 5 && year == 0) year = today.year;
    if (!InTypedRange(day, month, year)) return FALSE;
    return SetDate(day, month, year);
}

// Reads day, month, year cut at dots whatever the setting. Missing or empty later fields come from
// today, so "24." is the 24th of this month.
BOOL CDate::ParseDayMonthYear(LPCTSTR text)
{
    const auto fields = SplitKeep(View(text), '.');
    const Today today = GetToday();
    const int day = ReadLeadingInt(fields[0]);
    const int month = fields.size() >= 2 && !fields[1].empty() ? ReadLeadingInt(fields[1]) : today.month;
    const int year = fields.size() >= 3 && !fields[2].empty() ? ReadLeadingInt(fields[2]) : today.year;
    if (!InTypedRange(day, month, year)) return FALSE;
    return SetDate(day, month, year);
}

BOOL CDate::ParseIso(LPCTSTR text)
{
    const auto fields = SplitKeep(View(text), '-');
    // The fields come year first but SetDate takes the day first. It also clips, so "2023-02-30"
    // becomes 28 February.
    if (fields.size() == 3 && ReadLeadingInt(fields[0]) > 0)
        return SetDate(ReadLeadingInt(fields[2]), ReadLeadingInt(fields[1]), ReadLeadingInt(fields[0]));
    *this = CDate();
    return FALSE;
}

CString GetMonthName(int month)
{
    CLangString name;
    // The names have consecutive text numbers, January at 29016 and December at 29027.
    name.LoadString(29016 + (month >= 0 && month <= 11 ? month : 0));
    return name;
}

CString GetWeekdayName(int weekday)
{
    CLangString name;
    // The -1 that GetDayOfWeek gives for an empty date also falls back to Monday, at 29031.
    name.LoadString(29031 + (weekday >= 0 && weekday <= 6 ? weekday : 0));
    return name;
}
