// A clock time in whole minutes: empty state, packed form, text, comparison and arithmetic.
#pragma once

#include "platform/base/types.h"
#include "platform/base/CString.h"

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
    // TRUE for an empty time or a valid hour and minute.
    BOOL IsValid() const;
    // (-1, 0) empties the time; a valid pair is stored; an invalid pair gives FALSE and no change.
    BOOL SetTime(int hour, int minute);
    void SetNow();

    int GetHour() const { return m_nHour; }
    int GetMinute() const { return m_nMinute; }
    // hour * 60 + minute; -1 for an empty time.
    int GetTotalMinutes() const;
    BOOL SetTotalMinutes(int minutes);
    // Within the day, wrapping at midnight; nothing on an empty time.
    void AddMinutes(int minutes);
    void SubtractMinutes(int minutes);
    // This time minus the other in minutes; 0 when either is empty.
    int MinutesSince(const CTimeOfDay& other) const;

    // By (hour, minute) as stored: the empty time sorts before every other time.
    bool operator==(const CTimeOfDay& other) const;
    bool operator!=(const CTimeOfDay& other) const { return !(*this == other); }
    bool operator<(const CTimeOfDay& other) const;
    bool operator>(const CTimeOfDay& other) const { return other < *this; }
    bool operator<=(const CTimeOfDay& other) const { return !(other < *this); }
    bool operator>=(const CTimeOfDay& other) const { return !(*this < other); }

    // Hour in the low byte, minute in the high byte; the empty time packs as 0x00FF.
    WORD Pack() const;
    // The low byte is read as a signed hour, so 0x00FF gives the empty time.
    BOOL Unpack(WORD value)
    {
        if (!IsPlainPacked(value))
            return SetTime(static_cast<signed char>(value & 0xFF), (value >> 8) & 0xFF);
        SetPlainPacked(value);
        return TRUE;
    }
    // The packed form of a valid time (hour 0-23, minute 0-59), which Unpack takes as it is.
    static bool IsPlainPacked(WORD value) { return ((value & 0xFF) <= 23) & ((value >> 8) <= 59); }
    // Unpack of a value that IsPlainPacked accepts.
    void SetPlainPacked(WORD value)
    {
        m_nHour = value & 0xFF;
        m_nMinute = value >> 8;
    }

    // The translated time format ("%02d:%02d Uhr"); empty text for an empty time.
    CString Format() const;
    // "7", "730", "1745", "7:05"; an empty text empties the time. FALSE leaves it unchanged.
    BOOL Parse(LPCTSTR text);
};
