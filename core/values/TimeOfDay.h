// A clock time in whole minutes, with its empty state and its packed form.
#pragma once

#include "platform/base/types.h"

class CTimeOfDay
{
public:
    // Hour 0-23, or exactly -1 for the empty time (minute 0 then).
    int m_nHour = -1;
    int m_nMinute = 0;

    CTimeOfDay() = default;
    CTimeOfDay(int hour, int minute);
    CTimeOfDay(const CTimeOfDay& other);
    CTimeOfDay& operator=(const CTimeOfDay& other);

    void Clear();
    BOOL IsEmpty() const { return m_nHour == -1; }
    static BOOL IsValidTime(int hour, int minute);
    // (-1, 0) empties the time; a valid pair is stored; an invalid pair gives FALSE and no change.
    BOOL SetTime(int hour, int minute);

    int GetHour() const { return m_nHour; }
    int GetMinute() const { return m_nMinute; }

    // Hour in the low byte, minute in the high byte; the empty time packs as 0x00FF.
    WORD Pack() const;
    // The low byte is read as a signed hour, so 0x00FF gives the empty time.
    BOOL Unpack(WORD value);
};
