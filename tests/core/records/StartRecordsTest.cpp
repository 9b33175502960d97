#include "core/records/StartRecords.h"

#include "core/records/BetriebsferienItem.h"
#include "core/store/RecordWalk.h"

#include "tests/core/records/DataFolderFixture.h"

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
