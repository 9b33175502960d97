// Several stations on one record file: two stores in one process (their locks conflict like
// those of two computers) and processes that open the file themselves after fork.
#include "tests/core/store/StoreFixture.h"

#include "core/store/RecordWalk.h"
#include "core/ui/UiServices.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

class Stations : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_other.m_strPath = m_base.m_strPath;
    }
    // A one-block record "old" with a record behind it, so that growing it moves it.
    static void InsertMovable(TestRecord& x, TestRecord& filler)
    {
        x.m_strText = "old";
        ASSERT_TRUE(x.Insert());
        ASSERT_TRUE(filler.Insert());
    }
    CVarBase m_other;
};

// Fake lock timing: every wait advances a fake clock, so a time-out costs no real time.
struct FakeLockClock
{
    DWORD now = 0;
    int sleeps = 0;
    CVarBase::LockTiming Timing()
    {
        CVarBase::LockTiming t;
        t.tick = [this] { return now; };
        t.sleep = [this](DWORD ms) {
            ++sleeps;
            now += ms;
        };
        return t;
    }
};

TEST_F(Stations, AStationFindsARecordThatAnotherMoved)
{
    TestRecord a(m_base), filler(m_base);
    a.m_strText = "before";
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(filler.Insert());

    TestRecord atOther(m_other);
    ASSERT_TRUE(atOther.LoadById(a.GetRecordId()));
    atOther.SetSize(400, 'm');
    ASSERT_TRUE(atOther.Update());  // moved to the end
    EXPECT_EQ(3u, atOther.GetFirstBlock());

    TestRecord loaded(m_base);  // m_base's map still points at block 1
    ASSERT_TRUE(loaded.LoadById(a.GetRecordId()));
    EXPECT_EQ(3u, loaded.GetFirstBlock());
    EXPECT_EQ(atOther.m_strText, loaded.m_strText);
}

// One station moves a record and reuses its old block; the other still holds the record at its
// old place and must neither write over the reused block nor lose its change.
TEST_F(Stations, AStalePositionIsNeverWrittenOver)
{
    TestRecord x(m_base), filler(m_base);
    x.m_strText = "x";
    ASSERT_TRUE(x.Insert());
    ASSERT_TRUE(filler.Insert());
    TestRecord filler2(m_base);
    ASSERT_TRUE(filler2.Insert());

    TestRecord xOther(m_other);
    ASSERT_TRUE(xOther.LoadById(x.GetRecordId()));
    xOther.SetSize(300, 'o');
    ASSERT_TRUE(xOther.Update());
    TestRecord y(m_other);
    y.m_strText = "y";
    ASSERT_TRUE(y.Insert());
    ASSERT_EQ(1u, y.GetFirstBlock());  // x's old block

    x.m_strText = "changed";
    ASSERT_TRUE(x.Update());  // found by id at its new place; it shrinks there
    EXPECT_NE(1u, x.GetFirstBlock());

    TestRecord check(m_other);
    ASSERT_TRUE(check.LoadById(y.GetRecordId()));
    EXPECT_EQ(CString("y"), check.m_strText);
    ASSERT_TRUE(check.LoadById(x.GetRecordId()));
    EXPECT_EQ(CString("changed"), check.m_strText);

    // Deleting through the stale object removes the record where it is, and nothing else.
    TestRecord stale(m_base);
    ASSERT_TRUE(stale.LoadById(x.GetRecordId()));
    TestRecord mover(m_other);
    ASSERT_TRUE(mover.LoadById(x.GetRecordId()));
    mover.SetSize(700, 'w');
    ASSERT_TRUE(mover.Update());
    ASSERT_TRUE(stale.Delete());
    EXPECT_FALSE(check.LoadById(x.GetRecordId()));
    ASSERT_TRUE(check.LoadById(y.GetRecordId()));
    EXPECT_EQ(CString("y"), check.m_strText);
}

TEST_F(Stations, AnUpdateOfARecordDeletedElsewhereWritesNothing)
{
    TestRecord x(m_base), filler(m_base);
    ASSERT_TRUE(x.Insert());
    ASSERT_TRUE(filler.Insert());
    TestRecord gone(m_other);
    ASSERT_TRUE(gone.LoadById(x.GetRecordId()));
    ASSERT_TRUE(gone.Delete());
    TestRecord z(m_other);
    z.m_strText = "z";
    ASSERT_TRUE(z.Insert());
    ASSERT_EQ(x.GetFirstBlock(), z.GetFirstBlock());
    const auto before = Bytes();

    x.m_strText = "resurrected";
    EXPECT_FALSE(x.Update());
    EXPECT_EQ(VAR_NOT_FOUND, x.GetLastStatus());
    x.SetSize(900);
    EXPECT_FALSE(x.Update());  // growing needs the old place too
    EXPECT_FALSE(x.Delete());
    EXPECT_EQ(before, Bytes());
}

TEST_F(Stations, InterleavedInsertsNeverShareBlocks)
{
    std::mt19937 rng(7);
    std::vector<std::unique_ptr<TestRecord>> records;
    for (int i = 0; i < 200; ++i) {
        CVarBase& base = (i % 2) ? m_other : m_base;
        auto r = std::make_unique<TestRecord>(base);
        r->m_nValue = i;
        r->SetSize(5 + static_cast<int>(rng() % 700));
        ASSERT_TRUE(r->Insert());
        if (i % 7 == 3) {
            TestRecord& victim = *records[rng() % records.size()];
            if (victim.IsUsed()) {
                ASSERT_TRUE(victim.Delete());
            }
        }
        records.push_back(std::move(r));
    }
    std::set<DWORD> ids;
    std::vector<DWORD> owner(m_base.GetBlockCount(), 0);
    for (const auto& r : records) {
        if (!r->IsUsed()) continue;
        EXPECT_TRUE(ids.insert(r->GetRecordId()).second);
        for (int b = 0; b < r->GetBlockCount(); ++b) {
            DWORD& o = owner.at(r->GetFirstBlock() + b);
            EXPECT_EQ(0u, o) << "block " << r->GetFirstBlock() + b;
            o = r->GetRecordId();
        }
        TestRecord check(m_base);
        ASSERT_TRUE(check.LoadById(r->GetRecordId()));
        EXPECT_EQ(r->m_nValue, check.m_nValue);
        EXPECT_EQ(r->m_strText, check.m_strText);
    }
}

TEST_F(Stations, ALockThatCannotBeHadTimesOutAfterTenTries)
{
    TestRecord r(m_base);
    ASSERT_TRUE(r.Insert());
    CFile holder;
    ASSERT_TRUE(holder.Open(m_base.m_strPath, CFile::modeReadWrite | CFile::shareDenyNone));
    holder.LockRange(256, 256);

    FakeLockClock clock;
    CVarBase::SetLockTiming(clock.Timing());
    GetRecordingUiServices().ClearCalls();
    BYTE block[256];
    EXPECT_FALSE(m_other.ReadBlocks(1, 1, block));
    EXPECT_EQ(10, clock.sleeps);
    EXPECT_EQ(VAR_LOCK_TIMEOUT, m_other.GetLastStatus());
    EXPECT_TRUE(GetRecordingUiServices().GetCalls().empty());

    // A walk that meets the lock fails, and says so.
    TestRecord walker(m_other);
    EXPECT_FALSE(walker.GetNext());
    EXPECT_EQ(VAR_LOCK_TIMEOUT, walker.GetLastStatus());
    EXPECT_TRUE(walker.WalkFailed());
    EXPECT_EQ(0, m_other.GetOpenCount());

    holder.UnlockRange(256, 256);
    EXPECT_TRUE(walker.GetNext());
    EXPECT_FALSE(walker.GetNext());
    EXPECT_FALSE(walker.WalkFailed());
}

// A walk of several types holds no lock between its records: another station updates, moves
// and deletes records meanwhile. The walk returns every id once, what it reads of each window as
// the file was then, and leaves the other station's writes as they are. A held lock fails it.
TEST_F(Stations, AWalkOfSeveralTypesSeesAnotherStationsWritesAndKeepsThem)
{
    // 3,000 one-block records, odd blocks entries and even ones employees, id = block; blocks
    // 2,800 and 2,801 free, so a record grown to two blocks moves there.
    std::vector<unsigned char> file = HeaderOnly(3001);
    for (UINT b = 1; b <= 3000; ++b)
        if (b != 2800 && b != 2801) PutBlock(file, b, 1, 0, 1, b % 2 ? VAR_TYPE_ZEIT : VAR_TYPE_MITARBEITER, b);
    WriteAll(m_path, file);
    FakeLockClock clock;
    CVarBase::SetLockTiming(clock.Timing());

    TestRecord entry(m_base, VAR_TYPE_ZEIT), employee(m_base, VAR_TYPE_MITARBEITER);
    CRecordWalk walk;
    walk.Add(entry);
    walk.Add(employee);
    std::map<DWORD, int> values;  // id -> value, for every id returned
    int returned = 0;
    auto next = [&] {
        CVarData* r = walk.Next();
        if (r) {
            ++returned;
            values[r->GetRecordId()] = static_cast<TestRecord*>(r)->m_nValue;
        }
        return r;
    };
    for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, next());

    auto change = [&](DWORD id, int type, int value, int size) {
        TestRecord r(m_other, type);
        ASSERT_TRUE(r.LoadById(id));
        r.m_nValue = value;
        if (size) r.SetSize(size);
        ASSERT_TRUE(r.Update()) << id;
    };
    change(3, VAR_TYPE_ZEIT, 333, 300);          // returned, now moved behind the walk's window
    change(5, VAR_TYPE_ZEIT, 555, 0);            // in the window already read
    change(2701, VAR_TYPE_ZEIT, 2777, 0);        // in a window not yet read
    TestRecord gone(m_other, VAR_TYPE_MITARBEITER);
    ASSERT_TRUE(gone.LoadById(2600));
    ASSERT_TRUE(gone.Delete());
    EXPECT_EQ(0, clock.sleeps);  // no lock of the walk was in the way

    while (next()) {
    }
    EXPECT_FALSE(walk.WalkFailed());
    EXPECT_FALSE(walk.WalkMetDamage());
    EXPECT_EQ(returned, static_cast<int>(values.size()));  // every id once
    EXPECT_EQ(2997, returned);
    EXPECT_EQ(0, values.at(3));
    EXPECT_EQ(0, values.at(5));
    EXPECT_EQ(2777, values.at(2701));
    EXPECT_EQ(0u, values.count(2600));

    // The moved record is not taken for a left-over copy: the other station's writes stand.
    TestRecord moved(m_other, VAR_TYPE_ZEIT);
    ASSERT_TRUE(moved.LoadById(3));
    EXPECT_EQ(2800u, moved.GetFirstBlock());
    EXPECT_EQ(333, moved.m_nValue);
    TestRecord changed(m_base, VAR_TYPE_ZEIT);
    ASSERT_TRUE(changed.LoadById(5));
    EXPECT_EQ(555, changed.m_nValue);

    // A window another station holds locked fails the walk, which says so and gives the file back.
    CFile holder;
    ASSERT_TRUE(holder.Open(m_base.m_strPath, CFile::modeReadWrite | CFile::shareDenyNone));
    holder.LockRange(256, 256);
    EXPECT_EQ(nullptr, walk.Next());
    EXPECT_EQ(VAR_LOCK_TIMEOUT, walk.GetLastStatus());
    EXPECT_TRUE(walk.WalkFailed());
    EXPECT_EQ(0, m_base.GetOpenCount());
    holder.UnlockRange(256, 256);
    EXPECT_NE(nullptr, walk.Next());
}

// When the old blocks of a grown record cannot be cleared, the new copy goes and the old stays.
TEST_F(Stations, AGrowthWhoseOldBlocksCannotBeClearedIsUndone)
{
    TestRecord x(m_base), filler(m_base);
    InsertMovable(x, filler);

    CFile holder;
    ASSERT_TRUE(holder.Open(m_base.m_strPath, CFile::modeReadWrite | CFile::shareDenyNone));
    FakeLockClock clock;
    CVarBase::LockTiming timing = clock.Timing();
    int locksOfOldRun = 0;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG) {
        // The first lock of the old run confirms it; the second would clear it.
        if (offset == 256 && ++locksOfOldRun == 2) holder.LockRange(256, 256);
    };
    CVarBase::SetLockTiming(timing);

    x.SetSize(600, 'n');
    EXPECT_FALSE(x.Update());
    EXPECT_EQ(VAR_LOCK_TIMEOUT, x.GetLastStatus());
    holder.UnlockRange(256, 256);
    CVarBase::SetLockTiming(CVarBase::LockTiming());

    EXPECT_EQ(1u, x.GetFirstBlock());
    EXPECT_EQ(1, x.GetBlockCount());
    TestRecord check(m_other);
    ASSERT_TRUE(check.LoadById(x.GetRecordId()));
    EXPECT_EQ(CString("old"), check.m_strText);
    EXPECT_EQ(1u, check.GetFirstBlock());
    int copies = 0;
    TestRecord walker(m_other);
    while (walker.GetNext()) copies += walker.GetRecordId() == x.GetRecordId();
    EXPECT_EQ(1, copies);
}

// Lock retries of a forked station: every millisecond, for up to 20 s.
static void UseQuickLockRetries()
{
    CVarBase::LockTiming timing;
    timing.nIntervalMs = 1;
    timing.nTotalMs = 20000;
    CVarBase::SetLockTiming(timing);
}

// Runs the body in count forked processes, each with its own store on the file and quick lock
// retries, and expects every one to succeed.
static void RunProcesses(int count, const std::string& path, const std::function<bool(int, CVarBase&)>& body)
{
    std::vector<pid_t> children;
    for (int p = 0; p < count; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            UseQuickLockRetries();
            CVarBase base;
            base.m_strPath = CString(path.c_str());
            _exit(body(p, base) ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// Every used block belongs to exactly one complete run, every id stands once, and a walk sees
// exactly the expected records: id -> (value, text length).
static void ExpectFileHolds(const std::string& path, CVarBase& base,
                            const std::map<DWORD, std::pair<int, int>>& expected)
{
    // Every used block belongs to exactly one complete run; every id stands once.
    const auto file = ReadAll(path);
    const size_t blocks = (file.size() + 255) / 256;
    std::map<DWORD, int> runs;
    for (size_t b = 1; b < blocks;) {
        const unsigned char* block = file.data() + b * 256;
        if (block[0] == 0) {
            ++b;
            continue;
        }
        const DWORD id = Le32(file, b * 256 + 4);
        const unsigned count = block[2];
        ASSERT_EQ(0, block[1]) << "block " << b << " is not the start of a run";
        ASSERT_GE(count, 1u);
        for (unsigned k = 0; k < count; ++k) {
            ASSERT_LT(b + k, blocks);
            const unsigned char* part = file.data() + (b + k) * 256;
            ASSERT_EQ(k, part[1]) << "block " << b + k;
            ASSERT_EQ(count, part[2]) << "block " << b + k;
            ASSERT_EQ(id, Le32(file, (b + k) * 256 + 4)) << "block " << b + k;
        }
        ++runs[id];
        b += count;
    }
    for (const auto& [id, n] : runs) EXPECT_EQ(1, n) << "id " << id;
    EXPECT_EQ(expected.size(), runs.size());

    TestRecord walker(base);
    size_t seen = 0;
    while (walker.GetNext()) {
        ++seen;
        auto it = expected.find(walker.GetRecordId());
        ASSERT_NE(expected.end(), it) << walker.GetRecordId();
        EXPECT_EQ(it->second.first, walker.m_nValue);
        EXPECT_EQ(it->second.second, walker.m_strText.GetLength());
    }
    EXPECT_EQ(expected.size(), seen);
}

// Complete runs of the id in the file, as a station that reads it block by block sees them.
static int CompleteRunsOf(const std::vector<unsigned char>& file, DWORD id)
{
    int runs = 0;
    const size_t blocks = file.size() / 256;
    for (size_t b = 1; b < blocks; ++b) {
        const unsigned char* block = file.data() + b * 256;
        if (block[0] == 0 || block[1] != 0 || Le32(file, b * 256 + 4) != id) continue;
        bool whole = block[2] > 0 && b + block[2] <= blocks;
        for (unsigned k = 1; whole && k < block[2]; ++k) {
            const unsigned char* part = block + k * 256;
            whole = part[0] == block[0] && part[1] == k && part[2] == block[2] && part[3] == block[3] &&
                    Le32(file, (b + k) * 256 + 4) == id;
        }
        runs += whole;
    }
    return runs;
}

// A station killed at any lock of a growing update leaves the record once for every other
// station: loads and walks agree on one copy, and an update or delete leaves no other behind.
// The grown copy lands after the old one, or in a hole before it.
TEST_F(Stations, AStationKilledDuringAGrowingUpdateLeavesTheRecordOnce)
{
    for (const bool holeBefore : {false, true}) {
        bool sawTwoCopies = false;
        int lastLock = 0;
        for (int kill = 1; kill < 20; ++kill) {
            SCOPED_TRACE(testing::Message() << "hole before " << holeBefore << ", killed at lock " << kill);
            WriteAll(m_path, {});
            CVarBase setup;
            setup.m_strPath = m_base.m_strPath;
            TestRecord h1(setup), h2(setup), x(setup), filler(setup);
            if (holeBefore) {
                ASSERT_TRUE(h1.Insert());
                ASSERT_TRUE(h2.Insert());
            }
            x.m_nValue = 1;
            x.m_strText = "old";
            ASSERT_TRUE(x.Insert());
            ASSERT_TRUE(filler.Insert());
            if (holeBefore) {
                ASSERT_TRUE(h1.Delete());
                ASSERT_TRUE(h2.Delete());
            }
            const DWORD id = x.GetRecordId();

            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                CVarBase base;
                base.m_strPath = m_base.m_strPath;
                TestRecord r(base);
                if (!r.LoadById(id)) _exit(2);
                int locks = 0;
                CVarBase::LockTiming timing;
                timing.onLock = [&](ULONGLONG, ULONGLONG) {
                    if (++locks == kill) ::kill(getpid(), SIGKILL);
                };
                CVarBase::SetLockTiming(timing);
                r.m_nValue = 2;
                r.SetSize(400, 'n');
                _exit(r.Update() ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(pid, waitpid(pid, &status, 0));
            if (!WIFSIGNALED(status)) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                lastLock = kill - 1;
                break;
            }
            const auto left = Bytes();
            const int runs = CompleteRunsOf(left, id);
            ASSERT_GE(runs, 1);
            sawTwoCopies |= runs == 2;

            // A station that walks first, and one that loads first, see the same single copy.
            CVarBase walking, loading;
            walking.m_strPath = loading.m_strPath = m_base.m_strPath;
            TestRecord walker(walking);
            int seen = 0, value = 0;
            while (walker.GetNext()) {
                if (walker.GetRecordId() != id) continue;
                ++seen;
                value = walker.m_nValue;
            }
            EXPECT_EQ(1, seen);
            EXPECT_EQ(1, CompleteRunsOf(Bytes(), id));  // the walk cleared the copy it does not show
            WriteAll(m_path, left);
            TestRecord loaded(loading);
            ASSERT_TRUE(loaded.LoadById(id));
            EXPECT_EQ(value, loaded.m_nValue);
            EXPECT_EQ(1, CompleteRunsOf(Bytes(), id));  // so did the rebuild of the loading station
            int walkedAtLoader = 0;
            TestRecord again(loading);
            while (again.GetNext()) walkedAtLoader += again.GetRecordId() == id;
            EXPECT_EQ(1, walkedAtLoader);

            // An update in place keeps one copy with the new content; a delete keeps none.
            loaded.m_nValue = 3;
            ASSERT_TRUE(loaded.Update());
            EXPECT_EQ(1, CompleteRunsOf(Bytes(), id));
            TestRecord check(walking);
            ASSERT_TRUE(check.LoadById(id));
            EXPECT_EQ(3, check.m_nValue);

            WriteAll(m_path, left);
            CVarBase deleting;
            deleting.m_strPath = m_base.m_strPath;
            TestRecord gone(deleting);
            ASSERT_TRUE(gone.GetNext());  // a walk that deletes what it meets
            do {
                if (gone.GetRecordId() == id) {
                    ASSERT_TRUE(gone.Delete());
                }
            } while (gone.GetNext());
            EXPECT_EQ(0, CompleteRunsOf(Bytes(), id));
            CVarBase fresh;
            fresh.m_strPath = m_base.m_strPath;
            TestRecord after(fresh);
            EXPECT_FALSE(after.LoadById(id));
            while (after.GetNext()) EXPECT_NE(id, after.GetRecordId());
        }
        EXPECT_TRUE(sawTwoCopies);
        EXPECT_GE(lastLock, 5);  // the old run, allocation, header, new run, clearing the old run
    }
}

// Every used block of the file read as documented (block 0 the header, runs of blocks with
// index, count, type and id) belongs to one complete run; returns the runs per id.
static std::map<DWORD, int> RunsById(const std::vector<unsigned char>& file)
{
    std::map<DWORD, int> runs;
    const size_t blocks = (file.size() + 255) / 256;
    for (size_t b = 1; b < blocks;) {
        const unsigned char* block = file.data() + b * 256;
        if (block[0] == 0) {
            ++b;
            continue;
        }
        const unsigned count = block[2];
        EXPECT_EQ(0, block[1]) << "block " << b;
        EXPECT_TRUE(count >= 1 && b + count <= blocks) << "block " << b;
        if (block[1] != 0 || count == 0 || b + count > blocks) return runs;
        ++runs[Le32(file, b * 256 + 4)];
        b += count;
    }
    return runs;
}

// Rounds of eight writing processes; in each round one of them is killed in a growing update
// after its new copy reached the disk and before the old one was cleared. The stations of the
// next round (and at the end one walk) meet the two copies and leave one of them.
TEST_F(Stations, CopiesLeftByKilledStationsAreClearedByTheNextStationThatMeetsThem)
{
    const std::string path = m_path;
    std::set<DWORD> killedIds;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int victim = round * 3 % 8;
        // The victim dies when the others are done, so that none of them meets its copies yet.
        int idPipe[2], goPipe[2];
        ASSERT_EQ(0, pipe(idPipe));
        ASSERT_EQ(0, pipe(goPipe));
        std::vector<pid_t> children;
        for (int p = 0; p < 8; ++p) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(idPipe[0]);
                close(goPipe[1]);
                UseQuickLockRetries();
                CVarBase base;
                base.m_strPath = CString(path.c_str());
                std::mt19937 rng(round * 100 + p);
                std::vector<std::unique_ptr<TestRecord>> mine;
                for (int op = 0; op < 60; ++op) {
                    if (mine.empty() || rng() % 3 == 0) {
                        mine.push_back(std::make_unique<TestRecord>(base));
                        mine.back()->SetSize(5 + static_cast<int>(rng() % 300));
                        if (!mine.back()->Insert()) _exit(1);
                        continue;
                    }
                    TestRecord& r = *mine[rng() % mine.size()];
                    r.m_nValue = op;
                    r.SetSize(5 + static_cast<int>(rng() % 700));
                    if (!r.Update()) _exit(1);
                }
                if (p == victim) {
                    TestRecord& r = *mine.front();
                    const DWORD id = r.GetRecordId();
                    if (write(idPipe[1], &id, sizeof id) != sizeof id) _exit(1);
                    char c;
                    while (read(goPipe[0], &c, 1) > 0) {
                    }
                    CVarBase::SetIoHook([](VarIo io, ULONGLONG, UINT) {
                        if (io == VAR_IO_SYNC) ::kill(getpid(), SIGKILL);
                        return TRUE;
                    });
                    r.SetSize(r.m_strText.GetLength() + 5 + 600);
                    r.Update();
                    _exit(3);  // not reached: the sync of the growth kills the station
                }
                _exit(0);
            }
            children.push_back(pid);
        }
        close(idPipe[1]);
        close(goPipe[0]);
        DWORD killed = 0;
        EXPECT_EQ(ssize_t(sizeof killed), read(idPipe[0], &killed, sizeof killed));
        close(idPipe[0]);
        killedIds.insert(killed);
        for (int p = 0; p < 8; ++p) {
            if (p == victim) continue;
            int status = 0;
            ASSERT_EQ(children[p], waitpid(children[p], &status, 0));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << p;
        }
        close(goPipe[1]);
        {
            int status = 0;
            ASSERT_EQ(children[victim], waitpid(children[victim], &status, 0));
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        EXPECT_EQ(2, RunsById(ReadAll(path))[killed]);  // the killed station left two copies
    }

    // One walk of a station that has not seen the file before.
    TestRecord walker(m_base);
    std::map<DWORD, int> walked;
    while (walker.GetNext()) ++walked[walker.GetRecordId()];
    const auto runs = RunsById(ReadAll(path));
    EXPECT_EQ(walked.size(), runs.size());
    for (const auto& [id, n] : runs) {
        EXPECT_EQ(1, n) << "id " << id << (killedIds.count(id) ? " (killed in a growth)" : "");
        EXPECT_EQ(1, walked[id]) << "id " << id;
    }
    for (const DWORD id : killedIds) EXPECT_EQ(1u, runs.count(id)) << "id " << id;
}

// Another station rebuilds its map while a growing update here has both copies on disk: it
// leaves them to the growing station, which ends with the one grown copy.
TEST_F(Stations, ARebuildDuringAGrowthLeavesBothCopiesToTheGrowingStation)
{
    TestRecord x(m_base), filler(m_base);
    InsertMovable(x, filler);
    FakeLockClock clock;
    CVarBase::SetLockTiming(clock.Timing());
    int copiesMet = 0;
    CVarBase::SetIoHook([&](VarIo io, ULONGLONG, UINT) {
        if (io == VAR_IO_SYNC) {
            copiesMet = CompleteRunsOf(Bytes(), x.GetRecordId());
            EXPECT_TRUE(m_other.BuildOwnerMap());
        }
        return TRUE;
    });
    x.SetSize(600, 'n');
    EXPECT_TRUE(x.Update());
    CVarBase::SetIoHook(nullptr);
    EXPECT_EQ(2, copiesMet);
    EXPECT_EQ(1, CompleteRunsOf(Bytes(), x.GetRecordId()));
    TestRecord check(m_other);
    ASSERT_TRUE(check.LoadById(x.GetRecordId()));
    EXPECT_EQ(600 - 5, check.m_strText.GetLength());
}

// Another station waits for the copy lock to clear a later copy it met in a rebuild; meanwhile
// the kept run stops being whole (the growing station finished and cleared it, or a block of it
// was damaged). The later copy, now the only whole one, stays and loads.
TEST_F(Stations, ALaterCopyIsClearedOnlyWhileTheKeptRunIsWhole)
{
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "kept run cleared" : "kept run damaged");
        WriteAll(m_path, {});
        CVarBase writer;
        writer.m_strPath = m_base.m_strPath;
        TestRecord x(writer), filler(writer);
        x.m_strText = CString('o', 300);  // two blocks
        ASSERT_TRUE(x.Insert());
        ASSERT_TRUE(filler.Insert());
        const DWORD id = x.GetRecordId();
        const std::vector<unsigned char> before = Bytes();
        x.SetSize(600, 'n');
        ASSERT_TRUE(x.Update());  // moved behind the filler
        ASSERT_GT(x.GetFirstBlock(), 3u);
        // The file as a growing station leaves it before clearing its old run, and that station
        // still at work: it holds the copy lock.
        std::vector<unsigned char> both = Bytes();
        std::copy(before.begin() + 256, before.begin() + 3 * 256, both.begin() + 256);
        WriteAll(m_path, both);
        ASSERT_EQ(2, CompleteRunsOf(Bytes(), id));
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.LockRange(VAR_COPY_LOCK_OFFSET, 1));

        FakeLockClock clock;
        CVarBase::LockTiming timing = clock.Timing();
        bool changed = false;
        timing.sleep = [&](DWORD ms) {
            clock.now += ms;
            if (changed) return;
            changed = true;
            std::vector<unsigned char> now = Bytes();
            std::fill(now.begin() + (finished ? 256 : 512), now.begin() + 3 * 256, 0);
            WriteAll(m_path, now);
            writer.UnlockRange(VAR_COPY_LOCK_OFFSET, 1);
        };
        CVarBase::SetLockTiming(timing);
        CVarBase rebuilding;
        rebuilding.m_strPath = m_base.m_strPath;
        EXPECT_TRUE(rebuilding.BuildOwnerMap());
        CVarBase::SetLockTiming(CVarBase::LockTiming());
        writer.Close();
        EXPECT_TRUE(changed);

        EXPECT_EQ(1, CompleteRunsOf(Bytes(), id));
        CVarBase fresh;
        fresh.m_strPath = m_base.m_strPath;
        TestRecord check(fresh);
        ASSERT_TRUE(check.LoadById(id));
        EXPECT_EQ(600 - 5, check.m_strText.GetLength());
    }
}

// A growing update whose own map rebuild meets a left-over copy of another record clears it
// under the copy lock it holds already; that clearing must not give the lock away while both
// copies of the grown record are on disk, or another station clears the new one.
TEST_F(Stations, AGrowthKeepsItsCopyLockThroughAClearingInsideIt)
{
    TestRecord y(m_base), x(m_base), filler(m_base);
    ASSERT_TRUE(y.Insert());
    InsertMovable(x, filler);
    // A left-over copy of y behind the records.
    std::vector<unsigned char> file = Bytes();
    const size_t end = file.size();
    file.resize(end + 256);
    std::copy(file.begin() + 256, file.begin() + 512, file.begin() + end);
    WriteAll(m_path, file);
    ASSERT_EQ(2, CompleteRunsOf(Bytes(), y.GetRecordId()));

    // The other station holds the filler's run (in the middle of a write) while this station
    // rebuilds its map, so the map is not valid when the growth starts; it lets go once the
    // growth has its copy lock.
    FakeLockClock clock;
    CVarBase::LockTiming timing = clock.Timing();
    ASSERT_TRUE(m_other.Open());
    const ULONGLONG fillerRun = ULONGLONG(filler.GetFirstBlock()) * 256;
    ASSERT_TRUE(m_other.LockRange(fillerRun, 256));
    bool held = true;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG) {
        if (held && offset == VAR_COPY_LOCK_OFFSET) {
            held = false;
            m_other.UnlockRange(fillerRun, 256);
        }
    };
    CVarBase::SetLockTiming(timing);
    EXPECT_FALSE(m_base.BuildOwnerMap());

    CVarBase::SetIoHook([&](VarIo io, ULONGLONG, UINT) {
        if (io == VAR_IO_SYNC) EXPECT_TRUE(m_other.BuildOwnerMap());
        return TRUE;
    });
    x.SetSize(600, 'n');
    EXPECT_TRUE(x.Update());
    CVarBase::SetIoHook(nullptr);
    CVarBase::SetLockTiming(CVarBase::LockTiming());
    m_other.Close();
    EXPECT_FALSE(held);

    EXPECT_EQ(1, CompleteRunsOf(Bytes(), x.GetRecordId()));
    EXPECT_EQ(1, CompleteRunsOf(Bytes(), y.GetRecordId()));
    CVarBase fresh;
    fresh.m_strPath = m_base.m_strPath;
    TestRecord check(fresh);
    ASSERT_TRUE(check.LoadById(x.GetRecordId()));
    EXPECT_EQ(600 - 5, check.m_strText.GetLength());
}

// Another station rewrites a record between the confirmation of its old run and the clearing of
// it by a growing update here: that write is kept, and the growth is taken back and fails.
TEST_F(Stations, AGrowthDoesNotClearWhatAnotherStationWroteMeanwhile)
{
    TestRecord x(m_base), filler(m_base);
    InsertMovable(x, filler);
    TestRecord there(m_other);
    ASSERT_TRUE(there.LoadById(x.GetRecordId()));

    int locksOfOldRun = 0;
    bool inHook = false;
    CVarBase::LockTiming timing;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG) {
        if (inHook || offset != 256 || ++locksOfOldRun != 2) return;
        inHook = true;  // the second lock of the old run would clear it
        there.m_strText = "written there";
        EXPECT_TRUE(there.Update());
        inHook = false;
    };
    CVarBase::SetLockTiming(timing);
    x.SetSize(600, 'n');
    EXPECT_FALSE(x.Update());
    CVarBase::SetLockTiming(CVarBase::LockTiming());

    EXPECT_EQ(1, CompleteRunsOf(Bytes(), x.GetRecordId()));
    CVarBase fresh;
    fresh.m_strPath = m_base.m_strPath;
    TestRecord check(fresh);
    ASSERT_TRUE(check.LoadById(x.GetRecordId()));
    EXPECT_EQ(CString("written there"), check.m_strText);
}

// A station that rebuilds its map after the file changed under it knows exactly what a station
// that never saw the file before knows: nothing of the earlier file is left in its map or table.
TEST_F(Stations, ARebuildKnowsOnlyTheFileAsItIsNow)
{
    // Longer than two rebuild windows, one-block records, a run across the first window's end.
    std::vector<unsigned char> before = HeaderOnly(5000);
    for (UINT b = 1; b <= 4500; ++b) PutBlock(before, b, 1, 0, 1, VAR_TYPE_ZEIT, b);
    for (BYTE i = 0; i < 3; ++i) PutBlock(before, 2047 + i, 1, i, 3, VAR_TYPE_MITARBEITER, 2047);
    // Shorter, every third block free, a damaged run, another run across the window's end with an
    // id beyond the header's counter, and a second complete run of one id.
    std::vector<unsigned char> after = HeaderOnly(9500);
    for (UINT b = 1; b <= 3000; ++b) PutBlock(after, b, b % 3 ? 1 : 0, 0, 1, VAR_TYPE_ZEIT, b + 10);
    PutBlock(after, 100, 1, 0, 2, VAR_TYPE_ZEIT, 110);
    for (BYTE i = 0; i < 3; ++i) PutBlock(after, 2046 + i, 1, i, 3, VAR_TYPE_URLAUB, 9000);
    PutBlock(after, 2999, 1, 0, 1, VAR_TYPE_ZEIT, 20);

    const std::vector<unsigned char>* orders[][2] = {{&before, &after}, {&after, &before}};
    for (const auto& order : orders) {
        WriteAll(m_path, *order[0]);
        ASSERT_TRUE(m_base.BuildOwnerMap());
        WriteAll(m_path, *order[1]);
        ASSERT_TRUE(m_base.BuildOwnerMap());
        CVarBase fresh;
        fresh.m_strPath = m_base.m_strPath;
        ASSERT_TRUE(fresh.BuildOwnerMap());
        EXPECT_EQ(fresh.GetOwnerMap(), m_base.GetOwnerMap());
        for (DWORD id = 1; id <= 9500; ++id)
            ASSERT_EQ(fresh.GetTableFirstBlock(id), m_base.GetTableFirstBlock(id)) << "id " << id;
    }
    // The file is now the longer one again: its run is known, the shorter file's are not.
    EXPECT_EQ(2047u, m_base.GetTableFirstBlock(2047));
    EXPECT_EQ(0u, m_base.GetTableFirstBlock(9000));
    ASSERT_EQ(4501u, m_base.GetOwnerMap().size());
    EXPECT_EQ(4500u, m_base.GetOwnerMap()[4500]);

    WriteAll(m_path, after);
    ASSERT_TRUE(m_base.BuildOwnerMap());
    EXPECT_EQ(0u, m_base.GetOwnerMap()[3]);
    EXPECT_EQ(2046u, m_base.GetTableFirstBlock(9000));
    EXPECT_EQ(10u, m_base.GetTableFirstBlock(20));  // not its later copy at block 2999
}

// Several processes, each with its own open file, insert, update (also growing) and delete their
// own records at the same time; afterwards every record is there once with its last content.
TEST_F(Stations, ConcurrentProcessesKeepTheFileConsistent)
{
    constexpr int kProcesses = 4;
    const std::string path = m_path;
    RunProcesses(kProcesses, path, [&](int p, CVarBase& base) {
        std::mt19937 rng(1000 + p);
        std::map<DWORD, std::unique_ptr<TestRecord>> mine;
        int version = 0, failures = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until && failures == 0) {
            const unsigned op = rng() % 10;
            ++version;
            if (op < 4 || mine.empty()) {
                auto r = std::make_unique<TestRecord>(base);
                r->m_nValue = p * 1000000 + version;
                r->SetSize(5 + static_cast<int>(rng() % 600), static_cast<char>('a' + p));
                if (!r->Insert())
                    ++failures;
                else
                    mine[r->GetRecordId()] = std::move(r);
            } else {
                auto it = mine.begin();
                std::advance(it, rng() % mine.size());
                if (op < 8) {
                    it->second->m_nValue = p * 1000000 + version;
                    it->second->SetSize(5 + static_cast<int>(rng() % 900), static_cast<char>('a' + p));
                    if (!it->second->Update()) ++failures;
                } else {
                    if (!it->second->Delete()) ++failures;
                    mine.erase(it);
                }
            }
        }
        // The expected end state: id, value and text length of every record kept.
        std::string out;
        for (const auto& [id, r] : mine)
            out += std::to_string(id) + " " + std::to_string(r->m_nValue) + " " +
                   std::to_string(r->m_strText.GetLength()) + "\n";
        WriteAll(path + ".expect" + std::to_string(p), std::vector<unsigned char>(out.begin(), out.end()));
        return failures == 0;
    });

    std::map<DWORD, std::pair<int, int>> expected;
    for (int p = 0; p < kProcesses; ++p) {
        const auto bytes = ReadAll(path + ".expect" + std::to_string(p));
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        DWORD id;
        int value, length;
        while (in >> id >> value >> length)
            EXPECT_TRUE(expected.emplace(id, std::make_pair(value, length)).second);
    }
    ASSERT_FALSE(expected.empty());

    ExpectFileHolds(path, m_base, expected);
}

// Shared state of the records that several processes change: one slot of three ints (state,
// value, text length) per id, each changed only under an OFD lock on its bytes.
class SlotFile
{
public:
    enum { ABSENT = 0, PRESENT = 1, DELETED = 2 };
    explicit SlotFile(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_CREAT, 0600)) {}
    ~SlotFile() { close(m_fd); }
    DWORD Count() const
    {
        struct stat st;
        return fstat(m_fd, &st) == 0 ? static_cast<DWORD>(st.st_size / kSlot) : 0;
    }
    void Lock(DWORD id, short type) const
    {
        struct flock fl = {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(id) * kSlot;
        fl.l_len = kSlot;
        while (fcntl(m_fd, F_OFD_SETLKW, &fl) != 0 && errno == EINTR) {
        }
    }
    std::array<int, 3> Read(DWORD id) const
    {
        std::array<int, 3> slot = {};
        if (pread(m_fd, slot.data(), kSlot, static_cast<off_t>(id) * kSlot) != kSlot) slot = {};
        return slot;
    }
    bool Write(DWORD id, int state, const TestRecord& r) const
    {
        const std::array<int, 3> slot = {state, r.m_nValue, r.m_strText.GetLength()};
        return pwrite(m_fd, slot.data(), kSlot, static_cast<off_t>(id) * kSlot) == kSlot;
    }

private:
    static constexpr int kSlot = 3 * sizeof(int);
    int m_fd;
};

// Processes update, grow, shrink and delete each other's records, through objects loaded long
// before (stale positions) as well as freshly; changes of one record are taken in turn. At the
// end every record is there once with the content of its last write.
TEST_F(Stations, ProcessesChangingEachOthersRecordsKeepTheFileConsistent)
{
    const std::string path = m_path, slots = m_path + ".slots";
    {
        SlotFile shared(slots);
        for (int i = 0; i < 60; ++i) {
            TestRecord r(m_base);
            r.m_nValue = i;
            r.SetSize(5 + (i * 37) % 700);
            ASSERT_TRUE(r.Insert());
            ASSERT_TRUE(shared.Write(r.GetRecordId(), SlotFile::PRESENT, r));
        }
    }
    RunProcesses(4, path, [&](int p, CVarBase& base) {
        SlotFile shared(slots);
        std::mt19937 rng(2000 + p);
        std::map<DWORD, std::unique_ptr<TestRecord>> held;  // loaded earlier, maybe stale by now
        int version = 0;
        auto fill = [&](TestRecord& r) {
            r.m_nValue = (p + 1) * 1000000 + ++version;
            r.SetSize(5 + static_cast<int>(rng() % 900), static_cast<char>('a' + p));
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until) {
            const unsigned op = rng() % 10;
            if (op == 0) {
                TestRecord r(base);
                fill(r);
                if (!r.Insert()) return false;
                shared.Lock(r.GetRecordId(), F_WRLCK);
                const bool written = shared.Write(r.GetRecordId(), SlotFile::PRESENT, r);
                shared.Lock(r.GetRecordId(), F_UNLCK);
                if (!written) return false;
                continue;
            }
            const DWORD count = shared.Count();
            if (count < 2) return false;
            const DWORD id = 1 + rng() % (count - 1);
            shared.Lock(id, F_WRLCK);
            bool ok = true;
            if (shared.Read(id)[0] == SlotFile::PRESENT) {
                auto& r = held[id];
                if (!r || rng() % 2) {
                    r = std::make_unique<TestRecord>(base);
                    ok = r->LoadById(id);
                }
                if (ok && op < 8) {
                    fill(*r);
                    ok = r->Update() && shared.Write(id, SlotFile::PRESENT, *r);
                } else if (ok) {
                    ok = r->Delete() && shared.Write(id, SlotFile::DELETED, *r);
                    held.erase(id);
                }
                if (!ok)
                    fprintf(stderr, "process %d: id %u failed (op %u, status %d)\n", p, id, op,
                            int(r ? r->GetLastStatus() : 0));
            }
            shared.Lock(id, F_UNLCK);
            if (!ok) return false;
        }
        return true;
    });

    SlotFile shared(slots);
    std::map<DWORD, std::pair<int, int>> expected;
    int deleted = 0;
    for (DWORD id = 1; id < shared.Count(); ++id) {
        const auto slot = shared.Read(id);
        if (slot[0] == SlotFile::PRESENT) expected[id] = {slot[1], slot[2]};
        if (slot[0] == SlotFile::DELETED) {
            ++deleted;
            EXPECT_FALSE(TestRecord(m_base).LoadById(id)) << id;
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_GT(deleted, 0);
    ExpectFileHolds(path, m_base, expected);
    for (const auto& [id, content] : expected) {
        TestRecord r(m_base);
        ASSERT_TRUE(r.LoadById(id)) << id;
        EXPECT_EQ(content.first, r.m_nValue) << id;
        EXPECT_EQ(content.second, r.m_strText.GetLength()) << id;
    }
}
