#include "core/values/Date.h"

BOOL IsLeapYear(int year)
{
    return (year - 1992) % 4 == 0;
}

int DaysInMonth(int month, int year)
{
    static const int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kLength[month - 1];
}

CDate::CDate(int day, int month, int year)
{
    SetDate(day, month, year);
}

BOOL CDate::IsValidDate(int day, int month, int year)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0 && year <= 2100;
}

int CDate::ExpandYear(int year)
{
    if (year >= 21 && year <= 99) return 1900 + year;
    if (year >= 0 && year <= 20) return 2000 + year;
    return year;
}

BOOL CDate::SetDateExact(int day, int month, int year)
{
    if (!IsValidDate(day, month, year)) return FALSE;
    m_nDay = day;
    m_nMonth = month;
    m_nYear = ExpandYear(year);
    return TRUE;
}

BOOL CDate::SetDate(int day, int month, int year)
{
    if (month >= 1 && month <= 12)
    {
        const int length = DaysInMonth(month, ExpandYear(year));
        if (day > length) day = length;
    }
    return SetDateExact(day, month, year);
}

int CDate::Day() const
{
    if (m_nDay < 29) return m_nDay;
    const int length = DaysInMonth(m_nMonth, m_nYear);
    return m_nDay > length ? length : m_nDay;
}

DWORD CDate::Pack() const
{
    if (IsEmpty()) return 0;
    return (static_cast<DWORD>(m_nDay) & 0xFF) | ((static_cast<DWORD>(m_nMonth) & 0xFF) << 8) |
           (static_cast<DWORD>(m_nYear) << 16);
}

BOOL CDate::Unpack(DWORD value)
{
    if (value == 0)
    {
        *this = CDate();
        return TRUE;
    }
    return SetDateExact(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                        static_cast<int>(value >> 16));
}
