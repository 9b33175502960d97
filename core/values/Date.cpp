/*
 * Does calendar arithmetic directly on day, month and year, walking month by month instead of
 * using a serial day number. Month arithmetic may leave a stored day beyond the month's length, so
 * calculations and comparisons read it through Day(), which clips it. The setters check their
 * input and expand two-digit years, while MakeDate and the arithmetic write the fields unchecked.
 * Week numbers, month differences and Easter are built on these same steps.
 */
#include "core/values/Date.h"

#include "platform/base/Time.h"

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

// Sort key of a date: year, month, clipped day; 0 for an empty date.
long long Key(const CDate& d)
{
    if (d.IsEmpty()) return 0;
    // A day fits below 64 and a month below 16, so the parts cannot overlap: 5 March 2024 gives
    // (2024 * 16 + 3) * 64 + 5 = 2072773.
    return (static_cast<long long>(d.m_nYear) * 16 + d.m_nMonth) * 64 + d.Day();
}

// A date from fields as they are (no two-digit expansion, no check).
CDate MakeDate(int day, int month, int year)
{
    CDate d;
    d.m_nDay = day;
    d.m_nMonth = month;
    d.m_nYear = year;
    return d;
}

}  // namespace

BOOL IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kLength[month - 1];
}

int DaysInYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}

CDate::CDate(int day, int month, int year)
{
    SetDate(day, month, year);
}

BOOL CDate::IsValidDate(int day, int month, int year)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0 && year <= 2100;
}

BOOL CDate::IsValid() const
{
    return IsEmpty() || IsValidDate(Day(), m_nMonth, m_nYear);
}

int CDate::ExpandYear(int year)
{
    if (year < 0 || year > 99) return year;
    const int full = 2000 + year;
    // With 2025 as the current year, 45 becomes 2045, but 46 would be 2046, past the limit of
    // 2045, and becomes 1946.
    return full > GetToday().year + 20 ? full - 100 : full;
}

BOOL CDate::SetDateExact(int day, int month, int year)
{
    if (!IsValidDate(day, month, year)) return FALSE;
    m_nDay = day;
    m_nMonth = month;
    m_nYear = ExpandYear(year);
    return TRUE;
}

// Only a day that is too large is mended: 31 April becomes 30 April, while day 0 or month 13 goes
// on to SetDateExact, which refuses it.
BOOL CDate::SetDate(int day, int month, int year)
{
    if (month >= 1 && month <= 12) {
        const int length = DaysInMonth(month, ExpandYear(year));
        if (day > length) day = length;
    }
    return SetDateExact(day, month, year);
}

void CDate::SetToday()
{
    const Today t = GetToday();
    SetDate(t.day, t.month, t.year);
}

void CDate::SetDay(int day)
{
    if (IsEmpty()) return;
    const int length = GetDaysInMonth();
    m_nDay = day < 1 ? 1 : (day > length ? length : day);
}

// Day 31 set in February is stored as 31 and reads as 28 or 29 until the month changes.
void CDate::SetDayMax31(int day)
{
    if (IsEmpty()) return;
    m_nDay = day < 1 ? 1 : (day > 31 ? 31 : day);
}

void CDate::SetFirstOfNextMonth()
{
    AddMonths(1, 0);
    m_nDay = 1;
}

int CDate::Day() const
{
    // No month is shorter than 28 days, so smaller days need no lookup.
    if (m_nDay < 29) return m_nDay;
    const int length = DaysInMonth(m_nMonth, m_nYear);
    return m_nDay > length ? length : m_nDay;
}

int CDate::GetDaysInMonth() const
{
    return IsEmpty() ? 30 : DaysInMonth(m_nMonth, m_nYear);
}

int CDate::GetDayOfWeek() const
{
    // Counted from Sunday by the Gregorian calendar (January and February belong to the year
    // before), then turned to Monday first.
    static const int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (IsEmpty()) return -1;
    // Also keeps the month within the offset table.
    if (m_nYear < 1900 || m_nMonth < 1 || m_nMonth > 12) return 0;
    const int y = m_nMonth <= 2 ? m_nYear - 1 : m_nYear;
    // 1 January 2024 counts with y = 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, remainder 1 (Monday
    // from Sunday), which the next line turns into 0.
    const int sunday0 = (y + y / 4 - y / 100 + y / 400 + kMonthOffset[m_nMonth - 1] + Day()) % 7;
    return (sunday0 + 6) % 7;
}

// Compares Sundays: the first Sunday of the year is moved on week by week until it reaches the
// Sunday of this date's week. For 10 January 2024 it goes from 7 to 14 January, so week 1 becomes
// 2.
int CDate::GetWeekOfYear() const
{
    CDate first = MakeDate(1, 1, m_nYear);
    int week = first.GetDayOfWeek() <= 3 ? 1 : 0;
    first.AddDays(6 - first.GetDayOfWeek());
    CDate sunday = *this;
    sunday.AddDays(6 - sunday.GetDayOfWeek());
    while (first < sunday) {
        first.AddDays(7);
        ++week;
    }
    // Days before week 1 belong to the last week of the year before, which has 53 weeks when it
    // starts or ends on a Thursday: 1 January 2021 is in week 53.
    if (week == 0) {
        const CDate newYear = MakeDate(1, 1, m_nYear - 1), newYearsEve = MakeDate(31, 12, m_nYear - 1);
        week = (newYear.GetDayOfWeek() == 3 || newYearsEve.GetDayOfWeek() == 3) ? 53 : 52;
    }
    return week;
}

DWORD CDate::Pack() const
{
    if (IsEmpty()) return 0;
    // Packing the stored day lets a 31 kept in a shorter month survive a round trip.
    return (static_cast<DWORD>(m_nDay) & 0xFF) | ((static_cast<DWORD>(m_nMonth) & 0xFF) << 8) |
           (static_cast<DWORD>(m_nYear) << 16);
}

BOOL CDate::UnpackChecked(DWORD value)
{
    if (value == 0) {
        *this = CDate();
        return TRUE;
    }
    return SetDateExact(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                        static_cast<int>(value >> 16));
}

bool CDate::operator==(const CDate& other) const
{
    return Key(*this) == Key(other);
}

// Not the mirror of operator>: a filled date is later than an empty one, yet the empty one is not
// earlier than it.
bool CDate::operator<(const CDate& other) const
{
    return !IsEmpty() && Key(*this) < Key(other);
}

bool CDate::operator>(const CDate& other) const
{
    return !IsEmpty() && Key(*this) > Key(other);
}

void CDate::AddDays(int days)
{
    if (days < 0) {
        SubtractDays(-days);
        return;
    }
    // Starts from the clipped day. 30 January 2024 plus 31 gives 61, less 31 is 30 in February,
    // less 29 is 1 March.
    int d = Day() + days;
    for (int length; d > (length = DaysInMonth(m_nMonth, m_nYear));) {
        d -= length;
        if (++m_nMonth > 12) {
            m_nMonth = 1;
            ++m_nYear;
        }
    }
    m_nDay = d;
}

void CDate::SubtractDays(int days)
{
    if (days < 0) {
        AddDays(-days);
        return;
    }
    int d = Day() - days;
    while (d <= 0) {
        if (--m_nMonth < 1) {
            m_nMonth = 12;
            --m_nYear;
        }
        // The length added is that of the month just entered: 1 March 2024 less one day gives 0,
        // then 29 February.
        d += DaysInMonth(m_nMonth, m_nYear);
    }
    m_nDay = d;
}

CDate CDate::operator+(int days) const
{
    CDate d = *this;
    d.AddDays(days);
    return d;
}

CDate CDate::operator-(int days) const
{
    CDate d = *this;
    d.SubtractDays(days);
    return d;
}

// Carries upward only; going back is the work of Subtract. 31 January plus one month reads as the
// end of February, and one more month reads as 31 March again.
void CDate::AddMonths(int months, int years)
{
    m_nYear += years;
    m_nMonth += months;
    while (m_nMonth > 12) {
        m_nMonth -= 12;
        ++m_nYear;
    }
}

void CDate::Subtract(int days, int months, int years)
{
    m_nYear -= years;
    m_nMonth -= months;
    while (m_nMonth < 1) {
        m_nMonth += 12;
        --m_nYear;
    }
    if (days <= 0) return;
    int d = Day() - days;
    while (d <= 0) {
        if (--m_nMonth < 1) {
            m_nMonth = 12;
            --m_nYear;
        }
        d += DaysInMonth(m_nMonth, m_nYear);
    }
    const int length = DaysInMonth(m_nMonth, m_nYear);
    m_nDay = d > length ? length : d;
}

// The order matters: 30 January 2023 plus one month and one day is 1 March, but adding the day
// first would end on 28 February.
void CDate::AddYearsMonthsDays(int days, int months, int years)
{
    AddMonths(months, years);
    if (days > 0) AddDays(days);
}

// Adds the full months from the other date's month up to this one, then corrects by the days: 28
// January to 2 March 2024 is 31 + 29 + 2 - 28 = 34.
int CDate::DaysSince(const CDate& other) const
{
    int sum = 0;
    int month = other.m_nMonth, year = other.m_nYear;
    while (month < m_nMonth || year < m_nYear) {
        sum += DaysInMonth(month, year);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // Both days clipped: a day kept beyond its month by month arithmetic counts as the month's last.
    return sum + Day() - other.Day();
}

int CDate::MonthsUntil(const CDate& other, CDateSplit* split) const
{
    const CDate& early = *this < other ? *this : other;
    const CDate& late = *this < other ? other : *this;
    int months = (late.m_nYear - early.m_nYear) * 12 + late.m_nMonth - early.m_nMonth;
    // Month ends count as matching days, so 31 January to 29 February 2024 is one whole month
    // although 29 is below 31.
    const bool bothLast = early.Day() == early.GetDaysInMonth() && late.Day() == late.GetDaysInMonth();
    if (late.Day() < early.Day() && !bothLast) --months;
    if (months < 0) months = 0;
    if (split) {
        split->years = months / 12;
        split->months = months % 12;
        // The rest is counted from the early date moved on by the whole months: 15 January to 10
        // March 2024 is one month, then 24 days from 15 February.
        CDate from = early;
        from.AddMonths(months, 0);
        split->days = late < from ? 0 : late.DaysSince(from);
    }
    return months;
}

void CDate::SetNthWeekday(int weekday, int n)
{
    const int length = GetDaysInMonth();
    int count = 0;
    for (int d = 1; d <= length; ++d) {
        // The date itself walks through the month because GetDayOfWeek reads it. February 2024 has
        // four Mondays, so asking for a fifth leaves the 29th.
        m_nDay = d;
        if (GetDayOfWeek() == weekday && ++count == n) return;
    }
}

void CDate::SetEasterSunday()
{
    if (IsEmpty()) SetToday();
    *this = GetEasterSunday(m_nYear);
}

// Gauss's Easter formula in its corrected form. og is the spring full moon as a day of March, sz a
// Sunday in March, and oe the 1 to 7 days on to the following Sunday. For 2024, og = 25, sz = 3
// and oe = 6, giving 31 March.
CDate GetEasterSunday(int year)
{
    const int k = year / 100;
    const int m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
    const int s = 2 - (3 * k + 3) / 4;
    const int a = year % 19;
    const int d = (19 * a + m) % 30;
    // Becomes 1 only for d = 29, or d = 28 with a of 11 or more, and pulls the full moon back one
    // day.
    const int r = (d + a / 11) / 29;
    const int og = 21 + d - r;
    const int sz = 7 - (year + year / 4 + s) % 7;
    const int oe = 7 - (og - sz) % 7;
    const int march = og + oe;
    return march > 31 ? MakeDate(march - 31, 4, year) : MakeDate(march, 3, year);
}
