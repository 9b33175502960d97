// Two stations on one fixed-record file: two stores in one process (their locks conflict like
// those of two computers) and processes that append after fork.
#include "tests/core/fixedstore/FixedStoreFixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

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

// A station holds a record read by index while another station packs, deletes or appends: its
// write lands on that record where it is now, or fails when the record is gone, and never on
// another record.
TEST_F(FixedStations, AWriteThroughAStaleIndexReachesItsOwnRecordOrFails)
{
    enum Change { PACK, DELETE, DELETE_AND_APPEND };
    struct Case
    {
        Change change;
        bool written;
    };
    for (const Case c : {Case{PACK, true}, Case{DELETE, false}, Case{DELETE_AND_APPEND, false}}) {
        SCOPED_TRACE(testing::Message() << "change " << c.change);
        WriteData("kunden.dat", "");
        TestStore a, b;
        WriteAll(b, {Make(b, 1, 1, "eins"), Make(b, 2, 2, "frei", 0), Make(b, 3, 3, "drei"), Make(b, 4, 4, "vier")});
        StoreSet held(a);
        ASSERT_TRUE(a.ReadRecord(3, held));
        StoreSet other(b);
        if (c.change == PACK) {
            ASSERT_TRUE(other.Pack());  // record 4 moves to index 1
        } else {
            ASSERT_TRUE(other.Delete(4));
            if (c.change == DELETE_AND_APPEND) {
                StoreSet added = Make(b, 0, 0, "neu");
                ASSERT_TRUE(added.Append());
                ASSERT_EQ(1u, added.Dnr);
                ASSERT_EQ(5, added.Nummer);
            }
        }
        held.SetName("vier neu");
        EXPECT_EQ(c.written, held.Write() != FALSE);

        // What each number holds, read back as the file stands.
        std::map<int, std::string> names;
        StoreSet r(b);
        while (r.ScanNext(nullptr, FALSE)) EXPECT_TRUE(names.emplace(r.Nummer, r.GetName().GetString()).second);
        EXPECT_EQ("eins", names[1]);
        EXPECT_EQ("drei", names[3]);
        EXPECT_EQ(c.written ? 1u : 0u, names.count(4));
        if (c.written) EXPECT_EQ("vier neu", names[4]);
        if (c.change == DELETE_AND_APPEND) EXPECT_EQ("neu", names[5]);
        EXPECT_EQ(c.change == PACK ? 3u : 4u, b.GetRecordCount());  // nothing written past the end
    }
}

// A station's delete of a record that a pack has moved frees that record, not the one now at
// its old index.
TEST_F(FixedStations, ADeleteThroughAStaleIndexFreesItsOwnRecord)
{
    TestStore a, b;
    WriteAll(b, {Make(b, 1, 1), Make(b, 2, 2, "", 0), Make(b, 3, 3), Make(b, 4, 4)});
    StoreSet held(a), moved(a);
    ASSERT_TRUE(a.ReadRecord(2, held));  // Nummer 3, stays at index 2
    ASSERT_TRUE(a.ReadRecord(3, moved));  // Nummer 4, goes to index 1
    StoreSet other(b);
    ASSERT_TRUE(other.Pack());
    ASSERT_TRUE(moved.Delete(-1));
    EXPECT_EQ("UU-", UsedPattern(b));
    StoreSet r(b);
    EXPECT_TRUE(r.FindByNummer(3));
    EXPECT_FALSE(r.FindByNummer(4));
}

// An index of the right length that calls a used data record free (a station stopped between
// its data and its index write) does not make an append overwrite that record or repeat its
// number.
TEST_F(FixedStations, AnAppendChecksTheSlotThatTheIndexCallsFree)
{
    TestStore store;
    store.SetHasIndex(TRUE);
    for (const char* name : {"eins", "zwei", "drei"}) {
        StoreSet r = Make(store, 0, 0, name);
        ASSERT_TRUE(r.Append());
    }
    StoreSet two(store);
    ASSERT_TRUE(two.FindByNummer(2));
    ASSERT_TRUE(two.Delete(-1));
    // Another station appended at index 1 and stopped before its index write.
    std::string data = ReadData("kunden.dat");
    data[53] = 1;
    data[54] = 9;  // Nummer 9
    WriteData("kunden.dat", data);

    StoreSet added = Make(store, 0, 0, "neu");
    ASSERT_TRUE(added.Append());
    EXPECT_EQ(3u, added.Dnr);
    EXPECT_EQ(10, added.Nummer);
    StoreSet r(store);
    ASSERT_TRUE(store.ReadRecord(1, r));
    EXPECT_EQ(9, r.Nummer);
    EXPECT_TRUE(r.IsUsed());
}

// A search finds a record by its number, and then another station packs before it is read
// again: the record has moved and the file is cut behind it, so it is searched afresh.
TEST_F(FixedStations, ASearchFindsARecordThatAPackMovedAndCutFromBehindIt)
{
    TestStore a, b;
    WriteAll(a, {Make(a, 1, 1), Make(a, 2, 2), Make(a, 3, 3, "", 0), Make(a, 4, 4), Make(a, 5, 5, "fuenf")});
    // The search's scan ends (its progress bar goes) before it reads the found record again.
    struct PackingAtScanEnd : CRecordingUiServices
    {
        CBase* other = nullptr;
        int packs = 0;
        void EndProgress() override
        {
            CRecordingUiServices::EndProgress();
            if (packs++ > 0) return;
            StoreSet r(*other);
            EXPECT_TRUE(r.Pack());
        }
    } ui;
    ui.SetProgressAvailable(TRUE);
    ui.other = &b;
    CUiServices* old = SetUiServices(&ui);
    StoreSet r(a);
    const BOOL bFound = r.FindByNummer(5);
    SetUiServices(old);
    ASSERT_TRUE(bFound);
    EXPECT_EQ(3u, r.Dnr);  // 4 went to the free slot 2, 5 to 3
    EXPECT_EQ("fuenf", std::string(r.GetName().GetString()));
    EXPECT_EQ("UUUU", UsedPattern(a));
}

namespace {

// Progress of the scans, with one action of another station: after the scan read the record at
// atStep, or (atStep -1) when the scan has ended.
struct ScanHook : CRecordingUiServices
{
    int atStep = -1;
    std::function<void()> action;
    void StepProgress(int step) override
    {
        CRecordingUiServices::StepProgress(step);
        if (step == atStep) Fire();
    }
    void EndProgress() override
    {
        CRecordingUiServices::EndProgress();
        if (atStep < 0) Fire();
    }
    void Fire()
    {
        auto a = std::move(action);
        action = nullptr;
        if (a) a();
    }
};

}  // namespace

// A search reads the record its scan found again; when another station changed that slot in
// between, it is searched afresh: found where a pack put it, not found once it is deleted, and
// never the record that now lies in its slot.
TEST_F(FixedStations, ASearchNeverReturnsWhatTheSlotHoldsSinceItsScan)
{
    enum Change { PACK, DELETE, DELETE_AND_APPEND };
    for (const Change change : {PACK, DELETE, DELETE_AND_APPEND}) {
        SCOPED_TRACE(testing::Message() << "change " << change);
        WriteData("kunden.dat", "");
        TestStore a, b;
        WriteAll(a, {Make(a, 1, 1, "eins"), Make(a, 2, 2, "", 0), Make(a, 3, 3, "drei"), Make(a, 4, 4, "vier"),
                     Make(a, 5, 5, "fuenf")});
        ScanHook ui;
        ui.SetProgressAvailable(TRUE);
        ui.action = [&] {
            StoreSet r(b);
            if (change == PACK) {
                EXPECT_TRUE(r.Pack());  // 3, 4 and 5 move up by one
                return;
            }
            EXPECT_TRUE(r.Delete(4));
            if (change == DELETE_AND_APPEND) {
                for (const char* name : {"neu", "neuer"}) {  // the second takes the slot of 4
                    StoreSet added = Make(b, 0, 0, name);
                    EXPECT_TRUE(added.Append());
                }
            }
        };
        CUiServices* old = SetUiServices(&ui);
        StoreSet r(a);
        const BOOL bFound = r.FindByNummer(4);
        SetUiServices(old);
        EXPECT_FALSE(ui.action);  // the other station did change the file
        EXPECT_EQ(change == PACK, bFound != FALSE);
        if (change == PACK) {
            EXPECT_EQ(2u, r.Dnr);
            EXPECT_EQ(4, r.Nummer);
            EXPECT_EQ("vier", std::string(r.GetName().GetString()));
        }
    }
}

// A record that another station frees after the pack's scan read it is not moved: its slot is
// taken as free, and the packed file holds no hole.
TEST_F(FixedStations, APackSkipsARecordFreedSinceItsScan)
{
    TestStore a, b;
    WriteAll(a, {Make(a, 1, 1, "eins"), Make(a, 2, 2, "", 0), Make(a, 3, 3, "drei"), Make(a, 4, 4, "vier")});
    ScanHook ui;
    ui.SetProgressAvailable(TRUE);
    ui.atStep = 2;
    ui.action = [&] {
        StoreSet r(b);
        EXPECT_TRUE(r.Delete(3));
    };
    CUiServices* old = SetUiServices(&ui);
    StoreSet packing(a);
    EXPECT_TRUE(packing.Pack());
    SetUiServices(old);
    EXPECT_FALSE(ui.action);

    EXPECT_EQ("UU", UsedPattern(b));
    std::vector<std::string> names;
    StoreSet r(b);
    while (r.ScanNext(nullptr, FALSE)) names.push_back(r.GetName().GetString());
    EXPECT_EQ((std::vector<std::string>{"eins", "vier"}), names);
}

// Processes update and delete their own records through objects read by index long before,
// append new ones, while another packs again and again and one writer is killed in the middle.
// A reader of the documented file format then finds every number once, with the name its owner
// wrote last.
TEST_F(FixedStations, ProcessesWritingThroughStaleIndexesDuringPacksKeepEveryRecordOnce)
{
    constexpr int kWriters = 4;
    {
        TestStore setup;
        for (int i = 0; i < 40; ++i) {
            StoreSet r = Make(setup, 0, 0, "start");
            ASSERT_TRUE(r.Append());
        }
    }
    // Writer 0 tells through the pipe when it is well into its work.
    int working[2];
    ASSERT_EQ(0, ::pipe(working));
    std::vector<pid_t> children;
    for (int p = 0; p <= kWriters; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid != 0) {
            children.push_back(pid);
            continue;
        }
        ::close(working[0]);
        ShortWaits clock;
        CBase::SetWaitClock(&clock);
        TestStore store;
        if (p == kWriters) {  // the packing station
            for (int i = 0; i < 40; ++i) {
                StoreSet r(store);
                if (!r.Pack()) _exit(1);
                ::usleep(2000);
            }
            _exit(0);
        }
        // Writer p owns the numbers n with n % kWriters == p; each held object was read once.
        std::map<int, std::unique_ptr<StoreSet>> held;
        for (int n = 1 + p; n <= 40; n += kWriters) {
            held[n] = std::make_unique<StoreSet>(store);
            if (!held[n]->FindByNummer(n)) _exit(2);
        }
        std::string expect;
        for (int step = 0; step < 120; ++step) {
            if (p == 0 && step == 10 && ::write(working[1], "w", 1) != 1) _exit(5);
            auto it = held.begin();
            std::advance(it, step * 7 % held.size());
            StoreSet& r = *it->second;
            if (step % 17 == 16) {
                if (!r.Delete(-1)) _exit(3);
                expect += std::to_string(it->first) + " -\n";
                held.erase(it);
                if (held.empty()) break;
                continue;
            }
            CString name;
            name.Format("p%d s%d", p, step);
            r.SetName(name);
            if (!r.Write()) _exit(4);
        }
        for (const auto& [n, r] : held) expect += std::to_string(n) + " " + r->GetName().GetString() + "\n";
        m_tmp.WriteFile("daten/expect" + std::to_string(p), expect);
        _exit(0);
    }
    // Writer 0 is killed in the middle of its work.
    ::close(working[1]);
    pollfd told{working[0], POLLIN, 0};
    char byte = 0;
    const bool inTheMiddle = ::poll(&told, 1, 60000) == 1 && ::read(working[0], &byte, 1) == 1;
    ::kill(children[0], SIGKILL);
    ::close(working[0]);
    EXPECT_TRUE(inTheMiddle) << "writer 0 never got to its tenth step";
    for (size_t k = 0; k < children.size(); ++k) {
        int status = 0;
        ASSERT_EQ(children[k], waitpid(children[k], &status, 0));
        if (k > 0) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << k << " status " << status;
    }

    // The data file as documented: 53-byte records, used flag, Nummer, Extern, name.
    const std::string data = ReadData("kunden.dat");
    std::map<int, std::string> names;
    for (size_t at = 0; at + 53 <= data.size(); at += 53) {
        if (data[at] == 0) continue;
        int nummer = 0;
        std::memcpy(&nummer, data.data() + at + 1, 4);
        EXPECT_TRUE(names.emplace(nummer, std::string(data.c_str() + at + 9)).second) << "Nummer " << nummer;
    }
    for (int p = 1; p < kWriters; ++p) {
        std::istringstream in(m_tmp.ReadFile("daten/expect" + std::to_string(p)));
        std::string line;
        size_t kept = 0;
        while (std::getline(in, line)) {
            const size_t space = line.find(' ');
            const int n = std::stoi(line.substr(0, space));
            const std::string name = line.substr(space + 1);
            if (name == "-") {
                EXPECT_EQ(0u, names.count(n)) << "deleted Nummer " << n;
                continue;
            }
            EXPECT_EQ(name, names[n]) << "Nummer " << n;
            ++kept;
        }
        EXPECT_GT(kept, 0u);
    }
}
