// Two stations on one fixed-record file: two stores in one process (their locks conflict like
// those of two computers) and processes that append after fork.
#include "tests/core/fixedstore/FixedStoreFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

using FixedStations = FixedStoreTest;

TEST_F(FixedStations, ALockedRecordIsRetriedForFiveSecondsThenGivenUp)
{
    TestStore a, b;
    WriteAll(a, {Make(a, 1, 1), Make(a, 2, 2)});
    ASSERT_TRUE(b.Open());
    ASSERT_TRUE(b.LockRange(53, 53));
    StoreSet r(a);
    const ULONGLONG start = m_clock.GetTickCount64();
    EXPECT_FALSE(a.ReadRecord(1, r));
    EXPECT_EQ(5000u, m_clock.GetTickCount64() - start);
    EXPECT_EQ(10u, m_clock.GetSleepCount());
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(GetRecordingUiServices().GetCalls().empty());  // no message
    EXPECT_TRUE(a.ReadRecord(0, r));                           // the other record is free
    StoreSet locked = Make(a, 2, 2);
    locked.Dnr = 1;
    EXPECT_FALSE(locked.Delete(-1));  // a delete that could not write says so

    // A lock released during the retries is taken.
    struct Releasing : CTestWaitClock
    {
        CBase* holder = nullptr;
        void Sleep(DWORD ms) override
        {
            CTestWaitClock::Sleep(ms);
            if (GetSleepCount() == 3) holder->UnlockRange(53, 53);
        }
    } clock;
    clock.holder = &b;
    CBase::SetWaitClock(&clock);
    ASSERT_TRUE(a.ReadRecord(1, r));
    EXPECT_EQ(2, r.Nummer);
    EXPECT_EQ(3u, clock.GetSleepCount());
    CBase::SetWaitClock(&m_clock);
    b.Close();
}

TEST_F(FixedStations, AppendPackAndDeleteAllWaitForTheAllocationLock)
{
    TestStore a, b;
    WriteAll(a, {Make(a, 1, 1), Make(a, 2, 2, "", 0), Make(a, 3, 3)});
    const std::string before = ReadData("kunden.dat");
    ASSERT_TRUE(b.Open());
    ASSERT_TRUE(b.LockRange(CBase::kAllocLockOffset, 1));

    StoreSet r = Make(a, 0, 0);
    EXPECT_FALSE(r.Append());
    EXPECT_FALSE(r.Pack());
    EXPECT_FALSE(r.DeleteAll());
    EXPECT_EQ(before, ReadData("kunden.dat"));
    EXPECT_FALSE(a.IsOpen());

    b.Close();
    EXPECT_TRUE(r.Append());
    EXPECT_EQ(1u, r.Dnr);
}

TEST_F(FixedStations, AScanThatCannotReadEveryWindowNeitherCutsNorNumbers)
{
    TestStore a, b;
    WriteAll(a, {Make(a, 1, 1), Make(a, 2, 2, "", 0), Make(a, 3, 3), Make(a, 4, 4, "", 0)});
    const std::string before = ReadData("kunden.dat");
    ASSERT_TRUE(b.Open());
    ASSERT_TRUE(b.LockRange(3 * 53, 53));  // another station is writing record 3

    StoreSet r(a);
    EXPECT_FALSE(r.Pack());
    EXPECT_TRUE(a.ScanFailed());
    EXPECT_EQ(before, ReadData("kunden.dat"));
    StoreSet n = Make(a, 0, 0);
    EXPECT_FALSE(n.Append());  // its numbers could repeat one the scan did not see
    EXPECT_EQ(before, ReadData("kunden.dat"));
    EXPECT_FALSE(a.IsOpen());

    b.Close();
    EXPECT_TRUE(r.Pack());
    EXPECT_EQ("UU", UsedPattern(a));
}

namespace {

// Real short waits on a clock of its own, so a busy lock is retried often within five
// "seconds".
struct ShortWaits : CWaitClock
{
    ULONGLONG now = 0;
    ULONGLONG GetTickCount64() override { return now; }
    void Sleep(DWORD) override
    {
        now += 1;
        ::usleep(200);
    }
};

}  // namespace

TEST_F(FixedStations, TwoStationsAppendingAtOnceNeverShareASlotOrANumber)
{
    constexpr int kEach = 400;
    {
        TestStore setup;
        ASSERT_TRUE(setup.Open());
        setup.Close();
    }
    // Both children start when the parent closes the pipe.
    int start[2];
    ASSERT_EQ(0, pipe(start));
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            close(start[1]);
            char c;
            while (read(start[0], &c, 1) > 0) {
            }
            ShortWaits clock;
            CBase::SetWaitClock(&clock);
            TestStore store;
            int failed = 0;
            for (int i = 0; i < kEach; ++i) {
                StoreSet r = Make(store, 0, 0, k ? "zwei" : "eins");
                if (!r.Append()) ++failed;
            }
            _exit(failed ? 1 : 0);
        }
    }
    close(start[0]);
    close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TestStore store;
    ASSERT_EQ(2u * kEach, store.GetRecordCount());
    std::set<int> numbers, externs;
    int ones = 0;
    StoreSet r(store);
    while (r.ScanNext(nullptr, TRUE)) {
        EXPECT_TRUE(r.IsUsed()) << r.Dnr;
        numbers.insert(r.Nummer);
        externs.insert(r.Extern);
        ones += r.GetName() == "eins";
    }
    EXPECT_EQ(2u * kEach, numbers.size());
    EXPECT_EQ(2u * kEach, externs.size());
    EXPECT_EQ(kEach, ones);
    EXPECT_EQ(1, *numbers.begin());
    EXPECT_EQ(2 * kEach, *numbers.rbegin());
}

TEST_F(FixedStations, AStationStoppedBetweenDataAndIndexWriteLeavesItsRecordFindable)
{
    TestStore store;
    store.SetHasIndex(TRUE);
    for (int i = 0; i < 3; ++i) {
        StoreSet r = Make(store, 0, 0, "alt");
        ASSERT_TRUE(r.Append());
    }
    // The last append reached the data file but not the index.
    const std::string index = ReadData("kunden.idx");
    WriteData("kunden.idx", index.substr(0, 2 * 53));

    StoreSet r(store);
    ASSERT_TRUE(r.FindByNummer(3));
    EXPECT_EQ(2u, r.Dnr);
    StoreSet next = Make(store, 0, 0, "neu");
    ASSERT_TRUE(next.Append());
    EXPECT_EQ(3u, next.Dnr);
    EXPECT_EQ(4, next.Nummer);
    EXPECT_EQ(4u * 53, ReadData("kunden.idx").size());
    ASSERT_TRUE(r.FindByNummer(3));  // the index took the record it had missed
    EXPECT_EQ(2u, r.Dnr);
    EXPECT_EQ(ReadData("kunden.dat"), ReadData("kunden.idx"));
    ASSERT_TRUE(r.Pack());  // rebuilds the index whole
    EXPECT_EQ(ReadData("kunden.dat").size(), ReadData("kunden.idx").size());
    ASSERT_TRUE(r.FindByNummer(4));
    EXPECT_EQ(CString("neu"), r.GetName());
}
