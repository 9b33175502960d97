#include "core/values/TimeOfDay.h"

CTimeOfDay::CTimeOfDay(int hour, int minute)
{
    SetTime(hour, minute);
}

CTimeOfDay::CTimeOfDay(const CTimeOfDay& other)
{
    SetTime(other.m_nHour, other.m_nMinute);
}

CTimeOfDay& CTimeOfDay::operator=(const CTimeOfDay& other)
{
    SetTime(other.m_nHour, other.m_nMinute);
    return *this;
}

void CTimeOfDay::Clear()
{
    m_nHour = -1;
    m_nMinute = 0;
}

BOOL CTimeOfDay::IsValidTime(int hour, int minute)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

BOOL CTimeOfDay::SetTime(int hour, int minute)
{
    if (hour == -1 && minute == 0)
    {
        Clear();
        return TRUE;
    }
    if (!IsValidTime(hour, minute)) return FALSE;
    m_nHour = hour;
    m_nMinute = minute;
    return TRUE;
}

WORD CTimeOfDay::Pack() const
{
    return static_cast<WORD>((static_cast<unsigned>(m_nHour) & 0xFF) |
                             ((static_cast<unsigned>(m_nMinute) & 0xFF) << 8));
}

BOOL CTimeOfDay::Unpack(WORD value)
{
    const int hour = static_cast<signed char>(value & 0xFF);
    const int minute = (value >> 8) & 0xFF;
    return SetTime(hour, minute);
}
