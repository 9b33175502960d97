/*
 * Supplies ticks, sleeps and local calendar time. GetLocalTime and CTime::GetCurrentTime ask
 * TestClock first and turn to the system clock only when no test time is set, while ticks and
 * sleeps bypass it. The test time is shared by all threads, so it is copied out under g_clockMutex
 * and used after the lock is released. CTime stores a time_t, and its getters convert it to local
 * time on each call.
 */
#include "platform/base/Time.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace {

std::mutex g_clockMutex;
std::optional<std::tm> g_testClock;  // guarded by g_clockMutex

// The local time of the test clock, normalised, when one is set.
std::optional<std::tm> TestClock()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_testClock;
}

std::time_t MakeLocal(int year, int month, int day, int hour, int minute, int second, int dst)
{
    // mktime carries fields that are out of range into the next unit, so 31 April becomes 1 May.
    // It returns -1 for a time it cannot represent.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    return std::mktime(&tm);
}

void FillSystemTime(const std::tm& tm, int milliseconds, SYSTEMTIME* st)
{
    // std::tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and
    // 1. The weekday starts at Sunday = 0 in both structures.
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(milliseconds);
}

std::tm LocalTm(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

ULONGLONG GetTickCount64()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole seconds and the nanosecond rest are scaled apart: 12 s and 345678901 ns give 12345.
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits. Unsigned subtraction of two readings still gives the elapsed time
    // across one wrap.
    return static_cast<DWORD>(GetTickCount64());
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    // The value of INFINITE means a sleep that never returns.
    if (milliseconds == 0xFFFFFFFF) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetLocalTime(SYSTEMTIME* st)
{
    if (auto test = TestClock()) {
        // The test clock has whole seconds, so milliseconds are 0.
        FillSystemTime(*test, 0, st);
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    FillSystemTime(LocalTm(ts.tv_sec), static_cast<int>(ts.tv_nsec / 1000000), st);
}

void SetTestClock(int year, int month, int day, int hour, int minute, int second)
{
    // Normalised through mktime so that the weekday is filled in.
    const std::tm tm = LocalTm(MakeLocal(year, month, day, hour, minute, second, -1));
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_testClock = tm;
}

void ClearTestClock()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_testClock.reset();
}

BOOL IsTestClockSet()
{
    return TestClock().has_value();
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(MakeLocal(nYear, nMonth, nDay, nHour, nMin, nSec, nDST))
{
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime CTime::GetCurrentTime()
{
    if (auto test = TestClock()) {
        // mktime may rewrite its argument, so it works on a copy. The daylight-saving flag stored
        // by SetTestClock goes with it and settles an hour that occurs twice.
        std::tm tm = *test;
        return CTime(std::mktime(&tm));
    }
    return CTime(std::time(nullptr));
}

int CTime::GetYear() const
{
    return LocalTm(m_time).tm_year + 1900;
}
int CTime::GetMonth() const
{
    return LocalTm(m_time).tm_mon + 1;
}
int CTime::GetDay() const
{
    return LocalTm(m_time).tm_mday;
}
int CTime::GetHour() const
{
    return LocalTm(m_time).tm_hour;
}
int CTime::GetMinute() const
{
    return LocalTm(m_time).tm_min;
}
int CTime::GetSecond() const
{
    return LocalTm(m_time).tm_sec;
}
int CTime::GetDayOfWeek() const
{
    // tm_wday starts at 0 for Sunday, this result at 1.
    return LocalTm(m_time).tm_wday + 1;
}

std::tm* CTime::GetLocalTm(std::tm* ptm) const
{
    if (ptm) *ptm = LocalTm(m_time);
    return ptm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    std::tm tm{};
    // Calls localtime_r directly because LocalTm does not report a failed conversion; st is then
    // left untouched.
    if (!localtime_r(&m_time, &tm)) return FALSE;
    FillSystemTime(tm, 0, &st);
    return TRUE;
}

CWaitClock& CWaitClock::System()
{
    // Created on first use and shared by all callers; the language makes that initialisation
    // thread-safe.
    static CWaitClock clock;
    return clock;
}
