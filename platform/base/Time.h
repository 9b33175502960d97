// Ticks, sleeps and the one clock for "now" and "today".
//
// Every reading of the local date and time (GetLocalTime, CTime::GetCurrentTime) goes through
// one clock. Tests fix it with SetTestClock: the clock then stands still at that local time until
// it is set again or cleared. Ticks (GetTickCount) are not affected: they measure elapsed time.
#pragma once

#include "platform/base/types.h"

#include <ctime>

// Milliseconds since an arbitrary start, monotonic; the 32-bit form wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Sleep(0) yields the rest of the time slice.
void Sleep(DWORD milliseconds);

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;      // 1-12
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar (month 1-12).
inline long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The current local date and time of the clock.
void GetLocalTime(SYSTEMTIME* st);

// Fixes the clock at a local time (month 1-12); it does not advance.
void SetTestClock(int year, int month, int day, int hour, int minute, int second);
// Back to the system clock.
void ClearTestClock();
BOOL IsTestClockSet();

// A point in time with second resolution, read in local time.
class CTime
{
public:
    CTime() = default;
    CTime(std::time_t t) : m_time(t) {}
    // Local time; nDST < 0 lets the C library decide whether daylight saving applies.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);

    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;  // 1-12
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday
    // Fills *ptm with the local time and returns ptm.
    std::tm* GetLocalTm(std::tm* ptm) const;
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    auto operator<=>(const CTime&) const = default;

private:
    std::time_t m_time = 0;
};

// A source of ticks and sleeps that a waiting loop can be given, so that tests can run the
// loop on a clock of their own.
class CWaitClock
{
public:
    virtual ~CWaitClock() = default;
    virtual ULONGLONG GetTickCount64() { return ::GetTickCount64(); }
    virtual void Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }
    // The real ticks and sleeps.
    static CWaitClock& System();
};

// A wait clock for tests: its ticks advance only by the sleeps asked of it, which return at once.
class CTestWaitClock : public CWaitClock
{
public:
    explicit CTestWaitClock(ULONGLONG start = 1000) : m_now(start) {}
    ULONGLONG GetTickCount64() override { return m_now; }
    void Sleep(DWORD milliseconds) override
    {
        m_now += milliseconds;
        m_sleeps++;
        m_slept += milliseconds;
    }
    void Advance(ULONGLONG milliseconds) { m_now += milliseconds; }
    UINT GetSleepCount() const { return m_sleeps; }
    ULONGLONG GetSleptTime() const { return m_slept; }

private:
    ULONGLONG m_now;
    UINT m_sleeps = 0;
    ULONGLONG m_slept = 0;
};
