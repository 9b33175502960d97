// A calendar date as day, month and year: empty state, packed form, text by the date-format
// setting, comparison, day and month arithmetic, weekday, week number and Easter Sunday.
#pragma once

#include "platform/base/types.h"
#include "platform/base/CString.h"

#include <string>

// Gregorian leap years: every fourth year, but not the full centuries other than every fourth.
BOOL IsLeapYear(int year);
// Length of a month (1-12) in the given year; 31 for a month outside 1-12.
int DaysInMonth(int month, int year);
// 365, or 366 in a leap year.
int DaysInYear(int year);

// Whole years, months (0-11) and remaining days between two dates (CDate::MonthsUntil).
struct CDateSplit
{
    int years = 0;
    int months = 0;
    int days = 0;
};

class CDate
{
public:
    // A day of 0 or below means the date is empty. The stored day may lie beyond the month's
    // length (month arithmetic keeps it); every read of the day clips it.
    int m_nDay = 0;
    int m_nMonth = 0;
    int m_nYear = 0;

    CDate() = default;
    // Empty, then SetDate; invalid input leaves the date empty.
    CDate(int day, int month, int year);

    BOOL IsEmpty() const { return m_nDay <= 0; }
    // Day 1-31, month 1-12, year 0-2100; the day is not held against the month's length.
    static BOOL IsValidDate(int day, int month, int year);
    // TRUE for an empty date, else IsValidDate of the clipped day.
    BOOL IsValid() const;

    // Stores a valid date as given (a two-digit year is expanded); FALSE and no change otherwise.
    BOOL SetDateExact(int day, int month, int year);
    // As SetDateExact, but a day beyond the month's length becomes the month's last day.
    BOOL SetDate(int day, int month, int year);
    void SetToday();
    // Nothing on an empty date; the day is kept within 1 and the month's length.
    void SetDay(int day);
    // As SetDay, but kept within 1-31.
    void SetDayMax31(int day);
    void SetFirstOfNextMonth();

    // The clipped day: a stored day beyond the month's length reads as the month's length.
    BYTE GetDay() const { return static_cast<BYTE>(Day()); }
    int Day() const;
    BYTE GetMonth() const { return static_cast<BYTE>(m_nMonth); }
    int Month() const { return m_nMonth; }
    int GetYear() const { return m_nYear; }
    // Length of the date's month; 30 for an empty date.
    int GetDaysInMonth() const;
    // 0 = Monday ... 6 = Sunday; -1 for an empty date, 0 before 1900.
    int GetDayOfWeek() const;
    // Weeks run Monday to Sunday; week 1 holds at least four January days; late-December days
    // stay in their own year's last week.
    int GetWeekOfYear() const;

    // day | month << 8 | year << 16 with the stored day; 0 for an empty date.
    DWORD Pack() const;
    // 0 gives the empty date; any other value goes through SetDateExact.
    BOOL Unpack(DWORD value)
    {
        // A valid date with a four-digit year is stored as it is; the rest goes the full way.
        if (!IsPlainPacked(value)) return UnpackChecked(value);
        SetPlainPacked(value);
        return TRUE;
    }
    // The packed form of a valid date with a four-digit year (day 1-31, month 1-12, year
    // 100-2100), which Unpack takes as it is; its year and month order as the date does.
    static bool IsPlainPacked(DWORD value)
    {
        const DWORD day = value & 0xFF, month = (value >> 8) & 0xFF, year = value >> 16;
        return (day - 1 < 31) & (month - 1 < 12) & (year - 100 <= 2000);
    }
    // Unpack of a value that IsPlainPacked accepts.
    void SetPlainPacked(DWORD value)
    {
        m_nDay = static_cast<int>(value & 0xFF);
        m_nMonth = static_cast<int>((value >> 8) & 0xFF);
        m_nYear = static_cast<int>(value >> 16);
    }

    // Comparison by (year, month, clipped day); an empty date counts as 0.0.0, and an empty
    // date is never earlier or later than another.
    bool operator==(const CDate& other) const;
    bool operator!=(const CDate& other) const { return !(*this == other); }
    bool operator<(const CDate& other) const;
    bool operator>(const CDate& other) const;
    bool operator>=(const CDate& other) const { return !(*this < other); }
    bool operator<=(const CDate& other) const { return !(*this > other); }

    void AddDays(int days);
    void SubtractDays(int days);
    CDate operator+(int days) const;
    CDate operator-(int days) const;
    // Adds years, then months (carried into the year); the stored day stays.
    void AddMonths(int months, int years);
    // Subtracts years and months; then, when days > 0, the days, clipping the day to its month.
    void Subtract(int days, int months, int years);
    // AddMonths, then the days.
    void AddYearsMonthsDays(int days, int months, int years);
    // Days from the other, not later, date to this one.
    int DaysSince(const CDate& other) const;
    // Whole months between the two dates in either order; split receives years, months, days.
    int MonthsUntil(const CDate& other, CDateSplit* split = nullptr) const;

    // The date becomes the n-th given weekday (0 = Monday) of its month, or the month's last day
    // when the month has no n-th one.
    void SetNthWeekday(int weekday, int n);
    // An empty date first becomes today; then Easter Sunday of its year.
    void SetEasterSunday();

    // Text by the date-format setting; empty text for an empty date.
    CString Format() const;
    // The same text appended to out.
    void AppendText(std::string& out) const;
    CString FormatDayMonth() const;
    CString FormatGerman() const;
    CString FormatIso() const;
    CString FormatLong() const;
    // Reads user text by the date-format setting; FALSE leaves the date unchanged.
    BOOL Parse(LPCTSTR text);
    // The reading of the settings 1-5 (fields split at one separator).
    BOOL ParseByFormat(LPCTSTR text);
    BOOL ParseDayMonthYear(LPCTSTR text);
    // "yyyy-mm-dd"; anything else empties the date.
    BOOL ParseIso(LPCTSTR text);

    // The full year of a year typed with two digits (0-99): 2000 + yy, or 1900 + yy when that
    // would lie more than 20 years after the current year. Other years stay.
    static int ExpandYear(int year);

    // A range's start of day and month given without its year lies in the year before the end's
    // when it comes later in the year than the end's day and month.
    static bool StartsYearBefore(int day, int month, int endDay, int endMonth)
    {
        return month > endMonth || (month == endMonth && day > endDay);
    }

private:
    BOOL UnpackChecked(DWORD value);
};

// Translated names: month 0-11 (else January), weekday 0 = Monday ... 6 (else Monday).
CString GetMonthName(int month);
CString GetWeekdayName(int weekday);
CDate GetEasterSunday(int year);
