// Time of one employee is stored once: the store refuses a time entry over another entry or over
// the open stay, as one step with the store under the employee's lock (its box shown after it),
// so that two stations storing the same time at once store it once; a refusal the dialog could
// not see brings it back.
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/TimeClash.h"
#include "core/records/ZeitItem.h"
#include "core/ui/UiServices.h"
#include "tests/core/records/DataFolderFixture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

class TimeClashStore : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        GetRecordingUiServices().Reset();
        CMitarbeiter anna;
        anna.m_strFields[MA_NAME] = "Anna Berger";
        ASSERT_TRUE(anna.Insert());
        m_anna = anna.GetRecordId();
    }
    void TearDown() override
    {
        GetRecordingUiServices().Reset();
        DataFolderTest::TearDown();
    }
    static void Span(CZeitItem& z, DWORD employee, int day, CTimeOfDay from, CTimeOfDay to, LPCTSTR note = "")
    {
        z.m_nEmployeeId = employee;
        z.m_dateFrom = z.m_dateTo = CDate(day, 3, 2012);
        z.m_timeFrom = from;
        z.m_timeTo = to;
        z.SetNote(note);
    }
    // The texts of the boxes shown since the last call.
    static std::vector<CString> Boxes()
    {
        std::vector<CString> boxes;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls())
            if (call.kind == UiCallKind::ShowMessageBox) boxes.push_back(call.text);
        return boxes;
    }
    static int EntriesOn(int day)
    {
        int n = 0;
        CZeitItem z;
        while (z.GetNext()) n += z.m_dateFrom == CDate(day, 3, 2012);
        return n;
    }
    DWORD m_anna = 0;
};

TEST_F(TimeClashStore, TheStoreRefusesTimeTheEmployeeHasAlreadyAndSaysWhich)
{
    CZeitItem typed;
    Span(typed, m_anna, 12, CTimeOfDay(8, 0), CTimeOfDay(12, 0), "Inventur");
    ASSERT_EQ(ENTRY_STORED, StoreEntryOfEmployee(typed, m_anna));
    {
        CMitarbeiter anna;
        ASSERT_TRUE(anna.LoadById(m_anna));
        anna.m_dateCheckIn = CDate(13, 3, 2012);
        anna.m_timeCheckIn = CTimeOfDay(8, 10);
        ASSERT_TRUE(anna.Update());
    }
    Boxes();
    struct Case
    {
        const char* what;
        int day;
        CTimeOfDay from, to;
        EntryStoreResult result;
        const char* told;
    } cases[] = {
        {"over the typed morning", 12, CTimeOfDay(11, 0), CTimeOfDay(13, 0), ENTRY_CLASH,
         "vom 12.03.2012 08:00 Uhr bis 12.03.2012 12:00 Uhr (\x84Inventur\x93)"},
        {"over the open stay", 13, CTimeOfDay(9, 0), CTimeOfDay(10, 0), ENTRY_CLASH, "seit 13.03.2012 08:10 Uhr"},
        {"touching the morning", 12, CTimeOfDay(12, 0), CTimeOfDay(13, 0), ENTRY_STORED, nullptr},
        {"ending at the check-in", 13, CTimeOfDay(7, 0), CTimeOfDay(8, 10), ENTRY_STORED, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZeitItem entry;
        Span(entry, m_anna, c.day, c.from, c.to);
        CLockFreeAtBoxes probe(g_VarBase.m_strPath, m_anna);
        CUiServices* const before = SetUiServices(&probe);
        EXPECT_EQ(c.result, StoreEntryOfEmployee(entry, m_anna));
        SetUiServices(before == &GetRecordingUiServices() ? nullptr : before);
        EXPECT_EQ(0, probe.m_nHeldAtBoxes) << "a box shown under the employee's lock";
        EXPECT_EQ(c.result == ENTRY_STORED, entry.GetRecordId() != 0);
        const std::vector<CString> boxes = Boxes();
        ASSERT_EQ(c.told ? 1u : 0u, boxes.size());
        if (c.told) {
            EXPECT_NE(-1, boxes[0].Find(c.told)) << boxes[0];
        }
    }
    // The entry moved over its own time is no clash with itself.
    typed.m_timeTo = CTimeOfDay(11, 30);
    EXPECT_EQ(ENTRY_STORED, StoreEntryOfEmployee(typed, m_anna));
    EXPECT_TRUE(Boxes().empty());
}

// Another station stores the time while the dialog is open: the store refuses what the dialog
// confirmed, names the other station's entry, and the dialog comes back with what was typed.
TEST_F(TimeClashStore, TimeStoredElsewhereWhileTheDialogWasOpenBringsTheDialogBack)
{
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    int runs = 0;
    CZeitItem entry;
    entry.m_nEmployeeId = m_anna;
    const EntryStoreResult result = EditAndStoreZeitItem(entry, [&](CZeitItem& e) {
        ++runs;
        if (runs == 1) {
            AtStation<CZeitItem> there(other);
            Span(there, m_anna, 12, CTimeOfDay(9, 0), CTimeOfDay(11, 0), "Kundentermin");
            EXPECT_TRUE(there.Insert());
            Span(e, m_anna, 12, CTimeOfDay(10, 0), CTimeOfDay(12, 0));
            return TRUE;
        }
        // Back with what was typed, which the user moves past the other entry.
        EXPECT_EQ(CTimeOfDay(10, 0), e.m_timeFrom);
        EXPECT_EQ(CTimeOfDay(12, 0), e.m_timeTo);
        e.m_timeFrom = CTimeOfDay(11, 0);
        return TRUE;
    });
    EXPECT_EQ(ENTRY_STORED, result);
    EXPECT_EQ(2, runs);
    const std::vector<CString> boxes = Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(-1, boxes[0].Find("vom 12.03.2012 09:00 Uhr bis 12.03.2012 11:00 Uhr (\x84Kundentermin\x93)"))
        << boxes[0];
    EXPECT_EQ(2, EntriesOn(12));
}

// Waits for a forked station at most limit; a station still running then is ended, and the test
// fails naming it.
void AwaitStation(pid_t pid, const char* what, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << what << " did not end within " << limit.count() << " s";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " ended with " << status;
}

// Reads exactly n bytes within the limit; false when the pipe ends or nothing comes.
bool ReadWithin(int fd, void* buffer, size_t n, int limitMs = 30000)
{
    auto* at = static_cast<char*>(buffer);
    while (n > 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, limitMs) <= 0) return false;
        const ssize_t got = read(fd, at, n);
        if (got <= 0) return false;
        at += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

// What a station reports of one day's store.
struct StationReport
{
    int station;
    int day;
    int result;
    char told[1024];
};

// Two stations (processes opening the record file themselves) store overlapping entries of one
// employee for the same day at the same instant, day after day: each day one entry is stored,
// and the other station is refused with the box naming the one stored.
TEST_F(TimeClashStore, TwoStationsStoringOverlappingTimeAtOnceStoreItOnce)
{
    constexpr int kDays = 25;
    ASSERT_FALSE(g_VarBase.IsOpen());  // each station opens the record file itself
    int ready[2], reports[2], go[2][2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(reports));
    for (auto& g : go) ASSERT_EQ(0, pipe(g));
    pid_t stations[2];
    for (int p = 0; p < 2; ++p) {
        stations[p] = fork();
        ASSERT_GE(stations[p], 0);
        if (stations[p] == 0) {
            CVarBase::LockTiming quick;
            quick.nIntervalMs = 1;
            quick.nTotalMs = 20000;
            CVarBase::SetLockTiming(quick);
            for (int day = 1; day <= kDays; ++day) {
                char start = 0;
                if (write(ready[1], "r", 1) != 1 || read(go[p][0], &start, 1) != 1) _exit(2);
                CZeitItem entry;
                // Station 1 the morning, station 2 from ten to two.
                Span(entry, m_anna, day, CTimeOfDay(p == 0 ? 8 : 10, 0), CTimeOfDay(p == 0 ? 12 : 14, 0),
                     p == 0 ? "Station eins" : "Station zwei");
                GetRecordingUiServices().ClearCalls();
                StationReport report{p, day, StoreEntryOfEmployee(entry, m_anna), {}};
                const std::vector<CString> boxes = Boxes();
                if (!boxes.empty())
                    std::strncpy(report.told, boxes[0].GetString(), sizeof report.told - 1);
                if (write(reports[1], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(3);
            }
            _exit(0);
        }
    }
    close(ready[1]);
    close(reports[1]);
    for (auto& g : go) close(g[0]);
    std::vector<StationReport> got;
    for (int day = 1; day <= kDays; ++day) {
        char r[2];
        if (!ReadWithin(ready[0], r, 2)) {
            ADD_FAILURE() << "the stations were not ready for day " << day;
            break;
        }
        // Both go at once.
        if (write(go[0][1], "g", 1) != 1 || write(go[1][1], "g", 1) != 1) break;
        for (int n = 0; n < 2; ++n) {
            StationReport report;
            if (!ReadWithin(reports[0], &report, sizeof report)) {
                ADD_FAILURE() << "no report of day " << day;
                break;
            }
            got.push_back(report);
        }
    }
    for (auto& g : go) close(g[1]);
    AwaitStation(stations[0], "station 1");
    AwaitStation(stations[1], "station 2");
    close(ready[0]);
    close(reports[0]);

    ASSERT_EQ(static_cast<size_t>(2 * kDays), got.size());
    for (int day = 1; day <= kDays; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(1, EntriesOn(day));
        const StationReport* stored = nullptr;
        const StationReport* refused = nullptr;
        for (const StationReport& r : got)
            if (r.day == day) (r.result == ENTRY_STORED ? stored : refused) = &r;
        ASSERT_TRUE(stored && refused);
        EXPECT_EQ(ENTRY_CLASH, refused->result);
        // The box names the entry of the station that stored it.
        const CString told(refused->told);
        EXPECT_NE(-1, told.Find(stored->station == 0 ? "08:00 Uhr bis" : "10:00 Uhr bis")) << told;
        EXPECT_NE(-1, told.Find(stored->station == 0 ? "Station eins" : "Station zwei")) << told;
    }
}

}  // namespace
