#include "core/records/StartRecords.h"

#include "core/lang/LangString.h"
#include "core/records/BetriebsferienItem.h"
#include "core/store/RecordWalk.h"
#include "core/ui/UiServices.h"

#include "tests/core/records/DataFolderFixture.h"
#include "tests/core/records/HeldStartRead.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class StartRecords : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldPeriod = GetViewPeriod();
        GetViewPeriod().SetStart(1, 6, 2012);
        GetViewPeriod().SetEnd(CDate(30, 6, 2012));
    }
    void TearDown() override
    {
        DropStartRecords();
        GetViewPeriod() = m_oldPeriod;
        DataFolderTest::TearDown();
    }
    CPeriod m_oldPeriod;
};

DWORD AddEntry(DWORD employee, const CDate& day, const char* note = "Arbeit")
{
    CZeitItem e;
    e.m_nEmployeeId = employee;
    e.m_dateFrom = e.m_dateTo = day;
    e.m_timeFrom = CTimeOfDay(8, 0);
    e.m_timeTo = CTimeOfDay(12, 0);
    e.SetNote(note);
    EXPECT_TRUE(e.Insert());
    return e.GetRecordId();
}

template <class Record>
std::vector<DWORD> IdsOf(const std::vector<std::unique_ptr<Record>>& records)
{
    std::vector<DWORD> ids;
    for (const auto& r : records) ids.push_back(r->GetRecordId());
    return ids;
}

}  // namespace

// One read keeps what the walks of the employee view's set-up return, in block order, fills the
// company days off and leaves the owner map valid; the records are handed over once.
TEST_F(StartRecords, OneReadKeepsWhatTheWalksReturnAndLeavesTheMapValid)
{
    std::vector<DWORD> employees, inJune, absences;
    for (const char* name : {"Berg", "Alt"}) {
        CMitarbeiter m;
        m.m_strFields[MA_NAME] = name;
        ASSERT_TRUE(m.Insert());
        employees.push_back(m.GetRecordId());
    }
    CBetriebsferienItem dayOff;
    dayOff.m_date = CDate(24, 12, 2012);
    dayOff.m_bRepeat = TRUE;
    ASSERT_TRUE(dayOff.Insert());
    inJune.push_back(AddEntry(employees[1], CDate(1, 6, 2012)));
    AddEntry(employees[0], CDate(31, 5, 2012));
    inJune.push_back(AddEntry(employees[0], CDate(30, 6, 2012), std::string(400, 'n').c_str()));
    AddEntry(employees[1], CDate(1, 7, 2012));
    for (int i = 0; i < 2; ++i) {
        CUrlaubItem u;
        u.m_nEmployeeId = employees[static_cast<size_t>(i)];
        u.m_dateFrom = u.m_dateTo = CDate(3 + i, 9, 2011 + i);
        ASSERT_TRUE(u.Insert());
        absences.push_back(u.GetRecordId());
    }
    inJune.push_back(AddEntry(employees[1], CDate(15, 6, 2012)));

    // A station that knows nothing of the file yet.
    const std::string bytes = ReadData("quendal.vdt");
    ASSERT_TRUE(g_VarBase.DeleteFile());
    WriteData("quendal.vdt", bytes);
    ASSERT_FALSE(g_VarBase.IsMapValid());

    ReadStartRecords(TRUE);
    EXPECT_TRUE(g_VarBase.IsMapValid());
    EXPECT_EQ(0, g_VarBase.GetOpenCount());
    ASSERT_EQ(1, GetBetriebsferienList()->GetSize());
    EXPECT_EQ(std::string(CString(CDate(24, 12, 2012).Format() + ",1")), std::string(GetBetriebsferienList()->GetAt(0)));
    std::unique_ptr<CStartRecords> kept = TakeStartRecords();
    ASSERT_TRUE(kept);
    EXPECT_EQ(nullptr, TakeStartRecords());
    EXPECT_TRUE(kept->IsFor(GetViewPeriod()));
    CPeriod july;
    july.SetStart(1, 7, 2012);
    july.SetEnd(CDate(31, 7, 2012));
    EXPECT_FALSE(kept->IsFor(july));
    EXPECT_EQ(employees, IdsOf(kept->employees));
    EXPECT_EQ(inJune, IdsOf(kept->entries));
    EXPECT_EQ(absences, IdsOf(kept->absences));
    // Each kept record as a load by id shows it.
    CZeitItem long_;
    ASSERT_TRUE(long_.LoadById(inJune[1]));
    EXPECT_TRUE(long_.IsEqual(*kept->entries[1]));
    EXPECT_EQ(long_.GetFirstBlock(), kept->entries[1]->GetFirstBlock());
    CMitarbeiter alt;
    ASSERT_TRUE(alt.LoadById(employees[1]));
    EXPECT_EQ(std::string(alt.m_strFields[MA_NAME]), std::string(kept->employees[1]->m_strFields[MA_NAME]));
    EXPECT_EQ(CDate(4, 9, 2012), kept->absences[1]->m_dateFrom);

    // Records read from another file are not handed over.
    ReadStartRecords(TRUE);
    const CString path = g_VarBase.m_strPath;
    g_VarBase.m_strPath = CString(DataPath("other.vdt").c_str());
    EXPECT_EQ(nullptr, TakeStartRecords());
    g_VarBase.m_strPath = path;

    // Without the view's lists only the days off are read, and nothing is kept.
    ReadStartRecords(FALSE);
    EXPECT_EQ(nullptr, TakeStartRecords());
    EXPECT_EQ(1, GetBetriebsferienList()->GetSize());
}

namespace {

// What a start-up read leaves: the kept records, the days off, the owner map and the kept ids.
struct ReadResult
{
    std::vector<DWORD> employees, entries, absences;
    std::vector<std::string> daysOff;
    std::vector<DWORD> map, keptIds;
    DWORD counter = 0;
    BOOL valid = FALSE;
    bool operator==(const ReadResult&) const = default;
};

ReadResult TakeResult()
{
    ReadResult r;
    if (std::unique_ptr<CStartRecords> kept = TakeStartRecords()) {
        r.employees = IdsOf(kept->employees);
        r.entries = IdsOf(kept->entries);
        r.absences = IdsOf(kept->absences);
    }
    for (int i = 0; i < GetBetriebsferienList()->GetSize(); ++i)
        r.daysOff.emplace_back(GetBetriebsferienList()->GetAt(i));
    r.valid = g_VarBase.IsMapValid();
    r.map.assign(g_VarBase.GetOwnerMap().begin(), g_VarBase.GetOwnerMap().end());
    g_VarBase.GetKeptIds(VAR_TYPE_MITARBEITER, r.keptIds, r.counter);
    return r;
}

class StartRead : public StartRecords
{
protected:
    void SetUp() override
    {
        StartRecords::SetUp();
        CMitarbeiter m;
        m.m_strFields[MA_NAME] = "Berg";
        m.m_strCardNumber = "4711";
        ASSERT_TRUE(m.Insert());
        m_employee = m.GetRecordId();
        CBetriebsferienItem dayOff;
        dayOff.m_date = CDate(24, 12, 2012);
        dayOff.m_bRepeat = TRUE;
        ASSERT_TRUE(dayOff.Insert());
        AddEntry(m_employee, CDate(4, 6, 2012));
        AddEntry(m_employee, CDate(4, 7, 2012));
        CUrlaubItem u;
        u.m_nEmployeeId = m_employee;
        u.m_dateFrom = u.m_dateTo = CDate(3, 9, 2012);
        ASSERT_TRUE(u.Insert());
        m_bytes = ReadData("quendal.vdt");
        Unknown();
    }
    void TearDown() override
    {
        SetStartReadHook(nullptr);
        EndStartRead();
        StartRecords::TearDown();
    }
    // The file as a station sees it that knows nothing of it yet, and no days off.
    void Unknown(const std::string& extra = std::string())
    {
        ASSERT_TRUE(g_VarBase.DeleteFile());
        WriteData("quendal.vdt", m_bytes + extra);
        GetBetriebsferienList()->RemoveAll();
    }
    DWORD m_employee = 0;
    std::string m_bytes;
};

}  // namespace

// The read on its own thread leaves the records, the days off, the owner map and the kept ids
// that the read on the calling thread leaves; until it has been taken over nothing of it shows.
TEST_F(StartRead, OnItsThreadItLeavesWhatTheReadOnTheCallingThreadLeaves)
{
    ReadStartRecords(TRUE);
    const ReadResult direct = TakeResult();
    ASSERT_TRUE(direct.valid);
    ASSERT_EQ(1u, direct.employees.size());
    ASSERT_EQ(1u, direct.entries.size());
    ASSERT_EQ(1u, direct.daysOff.size());

    Unknown();
    {
        HeldStartRead read(TRUE);
        EXPECT_TRUE(IsStartReadPending());
        EXPECT_FALSE(g_VarBase.IsMapValid());
        read.Release();
        EndStartRead();
        EXPECT_TRUE(read.Ended());
    }
    EXPECT_FALSE(IsStartReadPending());
    EXPECT_EQ(direct, TakeResult());
}

// A store use, the days off or the kept records asked for while the read still runs wait for it
// and take it over: they find it whole, never a half or empty result.
TEST_F(StartRead, WhatNeedsItWhileItRunsWaitsForItAndFindsItWhole)
{
    const DWORD employee = m_employee;
    struct Use
    {
        const char* what;
        std::function<bool()> use;
    } const uses[] = {
        {"the days off", [] { return GetBetriebsferienList()->GetSize() == 1; }},
        {"a load by id", [employee] { CMitarbeiter m; return m.LoadById(employee) && m.m_strFields[MA_NAME] == "Berg"; }},
        {"a walk", [] { CUrlaubItem u; return u.GetNext() == TRUE; }},
        {"the kept records", [] { auto kept = TakeStartRecords(); return kept && kept->employees.size() == 1; }},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.what);
        Unknown();
        HeldStartRead read(TRUE);
        read.ReleaseElsewhere();
        EXPECT_TRUE(u.use());
        EXPECT_FALSE(IsStartReadPending());
        EXPECT_TRUE(g_VarBase.IsMapValid());
        EXPECT_EQ(1, GetBetriebsferienList()->GetSize());
    }
}

// A read that meets a file error or damage tells the user as the read on the calling thread does:
// the error once, when it is taken over (not from its thread), the damage once per record file.
TEST_F(StartRead, AFileErrorOrDamageIsToldAsByTheReadOnTheCallingThread)
{
    CLangString damaged;
    damaged.LoadString(IDS_STORE_DAMAGED);
    auto told = [] {
        std::vector<std::string> texts;
        ShowPendingStoreDamage();
        for (const UiCall& call : GetRecordingUiServices().TakeCalls()) texts.emplace_back(call.text);
        return texts;
    };
    TakeStoreDamageReport();  // one that the tests before left
    GetRecordingUiServices().ClearCalls();

    // The record file's path names a folder: it cannot be opened.
    const CString path = g_VarBase.m_strPath;
    g_VarBase.m_strPath = CString(DataPath("").c_str());
    ReadStartRecords(TRUE);
    const std::vector<std::string> direct = told();
    ASSERT_EQ(1u, direct.size());
    {
        HeldStartRead read(TRUE);
        read.Release();
        while (!read.Ended()) std::this_thread::yield();
        EXPECT_TRUE(told().empty()) << "shown from the read's thread";
        EndStartRead();
        EXPECT_EQ(direct, told());
        EXPECT_EQ(nullptr, TakeStartRecords());
    }
    g_VarBase.m_strPath = path;

    // A second block without its head.
    std::string lone(256, '\0');
    lone[0] = 1, lone[1] = 1, lone[2] = 2, lone[3] = VAR_TYPE_ZEIT, lone[4] = 77;
    Unknown(lone);
    {
        HeldStartRead read(TRUE);
        read.Release();
    }
    EXPECT_EQ(std::vector<std::string>{std::string(damaged)}, told());
    EXPECT_TRUE(g_VarBase.IsMapValid());
    ReadStartRecords(TRUE);
    EXPECT_TRUE(told().empty()) << "told once for the file";
}

// The days off the read took over serve the first working-day count without another walk of the
// file; once another station stored a day off (the mark moved), the count reads them again.
TEST_F(StartRead, TheFirstWorkingDayCountTakesTheDaysOffItRead)
{
    const ULONGLONG file = m_bytes.size() - 256;
    int walks = 0;
    CVarBase::LockTiming timing;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG length) { walks += offset == 256 && length == file; };
    const CDate christmasEve(24, 12, 2012), newYearsEve(31, 12, 2012);  // Mondays
    {
        HeldStartRead read(TRUE);
        read.Release();
    }
    CVarBase::SetLockTiming(timing);
    EXPECT_EQ(0, CountWorkingDays(christmasEve, christmasEve));
    EXPECT_EQ(1, CountWorkingDays(newYearsEve, newYearsEve));
    CVarBase::SetLockTiming(CVarBase::LockTiming());
    EXPECT_EQ(0, walks);

    CBetriebsferienItem dayOff;
    dayOff.m_date = newYearsEve;
    ASSERT_TRUE(dayOff.Insert());
    NoteBetriebsferienChanged();
    EXPECT_EQ(0, CountWorkingDays(newYearsEve, newYearsEve));
}
