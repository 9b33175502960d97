/*
 * Checks the clock, tick count, events and critical section. SetTestClock fixes the time that both
 * GetLocalTime and CTime::GetCurrentTime report until ClearTestClock returns them to the system's
 * time. The sync tests poll with a zero timeout to see a state without blocking, and use a second
 * thread where waking or ownership matters.
 */
#include "platform/base/Sync.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>
#include <thread>

namespace {
struct TestClockGuard
{
    // Runs on every way out of the scope, an exception included, so a fixed time cannot leak into
    // later tests. The test below also clears the clock itself, so clearing twice has to be
    // harmless.
    ~TestClockGuard() { ClearTestClock(); }
};
}  // namespace

TEST(Clock, TestClockFixesNowAndToday)
{
    TestClockGuard guard;
    SetTestClock(2024, 2, 29, 13, 45, 10);  // a Thursday
    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(2024, st.wYear);
    EXPECT_EQ(2, st.wMonth);
    EXPECT_EQ(29, st.wDay);
    EXPECT_EQ(4, st.wDayOfWeek);  // 0 = Sunday
    EXPECT_EQ(13, st.wHour);
    EXPECT_EQ(45, st.wMinute);
    EXPECT_EQ(10, st.wSecond);
    EXPECT_EQ(0, st.wMilliseconds);

    const CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(2024, now.GetYear());
    EXPECT_EQ(2, now.GetMonth());
    EXPECT_EQ(29, now.GetDay());
    EXPECT_EQ(13, now.GetHour());
    EXPECT_EQ(45, now.GetMinute());
    EXPECT_EQ(10, now.GetSecond());
    // The two types number the week differently: the same Thursday is 4 in SYSTEMTIME and 5 here.
    EXPECT_EQ(5, now.GetDayOfWeek());  // 1 = Sunday
    EXPECT_EQ(CTime(2024, 2, 29, 13, 45, 10), now);

    // It stands still, and a new setting (here normalised: 32 January) replaces it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(now, CTime::GetCurrentTime());
    SetTestClock(2025, 1, 32, 0, 0, 0);
    EXPECT_EQ(CTime(2025, 2, 1, 0, 0, 0), CTime::GetCurrentTime());
    EXPECT_TRUE(IsTestClockSet());

    ClearTestClock();
    EXPECT_FALSE(IsTestClockSet());
    // Two seconds of tolerance, as the second may change between the two readings.
    EXPECT_NEAR(static_cast<double>(std::time(nullptr)),
                static_cast<double>(CTime::GetCurrentTime().GetTime()), 2.0);
    GetLocalTime(&st);
    EXPECT_EQ(CTime::GetCurrentTime().GetYear(), st.wYear);
}

TEST(Clock, CTimeFromPartsAndSystemTime)
{
    const CTime t(1999, 12, 31, 23, 59, 58);
    SYSTEMTIME st{};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(1999, st.wYear);
    EXPECT_EQ(5, st.wDayOfWeek);  // a Friday
    EXPECT_EQ(t, CTime(st));
    // 23:59:58 plus two seconds is midnight, so the count has to carry through day, month and
    // year.
    EXPECT_EQ(t.GetTime() + 2, CTime(2000, 1, 1, 0, 0, 0).GetTime());
    EXPECT_LT(t, CTime(2000, 1, 1, 0, 0, 0));
}

TEST(Ticks, SleepAdvancesTheTicks)
{
    const ULONGLONG start = GetTickCount64();
    Sleep(30);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_GE(elapsed, 30u);
    const DWORD ticks32 = GetTickCount();
    const ULONGLONG ticks64 = GetTickCount64();
    // ticks32 is read first, so the difference counts forward. Unsigned subtraction keeps it right
    // across a wrap: 1 minus 0xFFFFFFFE gives 3.
    EXPECT_LT(static_cast<DWORD>(ticks64) - ticks32, 1000u);  // the low 32 bits of the same count
}

TEST(Sync, AutoAndManualResetEvents)
{
    CEvent autoEvent;
    EXPECT_FALSE(autoEvent.Lock(0));
    autoEvent.SetEvent();
    EXPECT_TRUE(autoEvent.Lock(0));
    EXPECT_FALSE(autoEvent.Lock(0));  // reset by the wait it let through

    // Starts set and with manual reset, so a wait does not use up the signal and the second one
    // passes as well.
    CEvent manual(TRUE, TRUE);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(manual, 0));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(manual, 0));
    manual.ResetEvent();
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(manual, 10));

    // A waiting thread wakes when the event is set.
    CEvent started, go;
    bool woke = false;
    std::thread waiter([&] {
        started.SetEvent();
        woke = go.Lock(INFINITE);
    });
    // Shows that the thread runs, not that it already waits on go. That is enough, because an
    // auto-reset event stays set until a wait takes it.
    ASSERT_TRUE(started.Lock(5000));
    go.SetEvent();
    waiter.join();
    // A plain bool will do, since join orders the thread's write before this read.
    EXPECT_TRUE(woke);
}

TEST(Sync, CriticalSectionIsRecursiveAndExclusive)
{
    CCriticalSection cs;
    {
        CSingleLock outer(&cs, TRUE);
        EXPECT_TRUE(outer.IsLocked());
        CSingleLock inner(&cs, TRUE);  // the same thread again
        EXPECT_TRUE(inner.IsLocked());
        BOOL other = TRUE;
        // Has to be another thread, as the owner's own Lock would succeed again. other starts
        // TRUE, so FALSE can come only from the refused call.
        std::thread([&] { other = cs.Lock(0); }).join();
        EXPECT_FALSE(other);
    }
    // Both locks have left their scope. Had either kept its hold, the new thread would be refused.
    BOOL after = FALSE;
    std::thread([&] {
        after = cs.Lock(0);
        if (after) cs.Unlock();
    }).join();
    EXPECT_TRUE(after);
}
