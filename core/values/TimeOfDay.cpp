/*
 * Stores a clock time as an hour and a minute and converts it to and from minutes of the day, a
 * packed word and text. Changes other than Clear go through SetTime, which refuses an invalid pair
 * and leaves the old value, so arithmetic and parsing need no rollback. The empty time is hour -1
 * with minute 0, and the conversions treat it apart.
 */
#include "core/values/TimeOfDay.h"

#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/values/ReadInt.h"
#include "platform/base/Resources.h"
#include "platform/base/Time.h"

#include <string_view>

CTimeOfDay::CTimeOfDay(int hour, int minute)
{
    // A refused pair leaves the members at their initial values, so the new object is the empty
    // time.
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

BOOL CTimeOfDay::IsValid() const
{
    return IsEmpty() || IsValidTime(m_nHour, m_nMinute);
}

BOOL CTimeOfDay::SetTime(int hour, int minute)
{
    if (hour == -1 && minute == 0) {
        Clear();
        return TRUE;
    }
    if (!IsValidTime(hour, minute)) return FALSE;
    m_nHour = hour;
    m_nMinute = minute;
    return TRUE;
}

void CTimeOfDay::SetNow()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    SetTime(st.wHour, st.wMinute);
}

int CTimeOfDay::GetTotalMinutes() const
{
    return IsEmpty() ? -1 : m_nHour * 60 + m_nMinute;
}

BOOL CTimeOfDay::SetTotalMinutes(int minutes)
{
    // Takes 0 to 1439. 1440 gives hour 24 and is refused; -1 gives hour 0 and minute -1 and is
    // refused too, so it does not empty the time.
    return SetTime(minutes / 60, minutes % 60);
}

void CTimeOfDay::AddMinutes(int minutes)
{
    if (IsEmpty()) return;
    // Added in 64 bits, since a large int on top of the day's minutes could overflow.
    long long total = static_cast<long long>(GetTotalMinutes()) + minutes;
    if (total >= 1440) total %= 1440;
    SetTotalMinutes(static_cast<int>(total));
}

void CTimeOfDay::SubtractMinutes(int minutes)
{
    if (IsEmpty()) return;
    long long total = static_cast<long long>(GetTotalMinutes()) - minutes;
    // The remainder of a negative number is negative or zero in C++, hence the added day: 00:10
    // less 30 is -20, then 1420, which is 23:40.
    if (total < 0) total = (total % 1440 + 1440) % 1440;
    SetTotalMinutes(static_cast<int>(total));
}

int CTimeOfDay::MinutesSince(const CTimeOfDay& other) const
{
    if (IsEmpty() || other.IsEmpty()) return 0;
    return GetTotalMinutes() - other.GetTotalMinutes();
}

bool CTimeOfDay::operator==(const CTimeOfDay& other) const
{
    return m_nHour == other.m_nHour && m_nMinute == other.m_nMinute;
}

bool CTimeOfDay::operator<(const CTimeOfDay& other) const
{
    return m_nHour != other.m_nHour ? m_nHour < other.m_nHour : m_nMinute < other.m_nMinute;
}

WORD CTimeOfDay::Pack() const
{
    // 17:45 packs as 0x2D11. The mask cuts hour -1 to 0xFF, so it cannot spill into the minute
    // byte.
    return static_cast<WORD>((static_cast<unsigned>(m_nHour) & 0xFF) |
                             ((static_cast<unsigned>(m_nMinute) & 0xFF) << 8));
}

CString CTimeOfDay::Format() const
{
    CLangString text;
    if (IsEmpty()) return text;
    text.Format(IDS_TIME_FORMAT, m_nHour, m_nMinute);
    // A translated format must read back as this time (the time lists sort by reading their
    // cells); otherwise the German format is used.
    if (CurrentLanguage() != 0) {
        CTimeOfDay back;
        LPCTSTR german = FindResourceString(IDS_TIME_FORMAT);
        // "17.45" would read back as 17:00, because five characters without a colon give only an
        // hour, so the German format replaces it.
        if ((!back.Parse(text) || back != *this) && german) text.CString::Format(german, m_nHour, m_nMinute);
    }
    return text;
}

BOOL CTimeOfDay::Parse(LPCTSTR text)
{
    const std::string_view t = text ? std::string_view(text) : std::string_view();
    if (t.empty()) {
        Clear();
        return TRUE;
    }
    // A colon after the first character separates hour and minute at the first colon; a closing
    // colon leaves the minute 0 ("12:" is 12:00).
    if (const size_t colon = t.find(':'); colon != std::string_view::npos && colon > 0) {
        return SetTime(ReadLeadingInt(t.substr(0, colon)), ReadLeadingInt(t.substr(colon + 1)));
    }

    int hour, minute = 0;
    // The last two digits are the minute: "730" is 7 and 30, "1745" is 17 and 45. Other lengths
    // give an hour only.
    if (t.size() == 3 || t.size() == 4) {
        hour = ReadLeadingInt(t.substr(0, t.size() - 2));
        minute = ReadLeadingInt(t.substr(t.size() - 2));
    } else {
        hour = ReadLeadingInt(t);
    }
    // Checked before SetTime, which would take the hour of "-1" with minute 0 as a request to
    // empty the time.
    if (!IsValidTime(hour, minute)) return FALSE;
    return SetTime(hour, minute);
}
