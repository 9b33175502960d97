// A calendar date as day, month and year, with its empty state and its packed form.
#pragma once

#include "platform/base/types.h"

// Leap years repeat every four years counted from 1992, with no century exception.
BOOL IsLeapYear(int year);
// Length of a month (1-12) in the given year; 31 for a month outside 1-12.
int DaysInMonth(int month, int year);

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

    // Stores a valid date as given (a two-digit year is expanded); FALSE and no change otherwise.
    BOOL SetDateExact(int day, int month, int year);
    // As SetDateExact, but a day beyond the month's length becomes the month's last day.
    BOOL SetDate(int day, int month, int year);

    // The clipped day: a stored day beyond the month's length reads as the month's length.
    BYTE GetDay() const { return static_cast<BYTE>(Day()); }
    int Day() const;
    BYTE GetMonth() const { return static_cast<BYTE>(m_nMonth); }
    int Month() const { return m_nMonth; }
    int GetYear() const { return m_nYear; }

    // day | month << 8 | year << 16 with the stored day; 0 for an empty date.
    DWORD Pack() const;
    // 0 gives the empty date; any other value goes through SetDateExact.
    BOOL Unpack(DWORD value);

    // The full year of a year typed with two digits (0-99); other years stay.
    static int ExpandYear(int year);
};
