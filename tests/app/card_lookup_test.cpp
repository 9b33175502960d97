// The station's card-number lookup against a second station writing the same record file: the
// answer is always the first employee in record order holding the number, and a lookup walks the
// file only when what the store or a last walk noted does not check out.
#include "app/booking/Booking.h"
#include "app/booking/CardLookup.h"
#include "app/booking/CardRouter.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/StartRecords.h"
#include "core/records/ZeitItem.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/core/records/HeldStartRead.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An employee written through a store of its own: another station on the same file.
class OtherStationEmployee : public CMitarbeiter
{
public:
    explicit OtherStationEmployee(CVarBase& base) : m_base(base) {}
    CVarBase* GetBase() override { return &m_base; }

private:
    CVarBase& m_base;
};

class CardLookup : public DataFolderTest
{
public:  // the cases' steps use the fixture
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_other.m_strPath = g_VarBase.m_strPath;
        ASSERT_TRUE(g_VarBase.DeleteFile());  // the station knows nothing of an earlier file
    }

    DWORD Add(LPCTSTR card)
    {
        CMitarbeiter m;
        m.m_strCardNumber = card;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    void AddEntry(DWORD employee)
    {
        CZeitItem entry;
        entry.m_nEmployeeId = employee;
        EXPECT_TRUE(entry.Insert());
    }
    // Another station changes one employee.
    void Change(DWORD id, const std::function<void(CMitarbeiter&)>& change)
    {
        OtherStationEmployee m(m_other);
        ASSERT_TRUE(m.LoadById(id));
        change(m);
        ASSERT_TRUE(m.Update());
    }
    void DeleteElsewhere(DWORD id)
    {
        OtherStationEmployee m(m_other);
        ASSERT_TRUE(m.LoadById(id));
        ASSERT_TRUE(m.Delete());
    }
    DWORD AddElsewhere(LPCTSTR card)
    {
        OtherStationEmployee m(m_other);
        m.m_strCardNumber = card;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    static UINT BlockOf(DWORD id)
    {
        CMitarbeiter m;
        EXPECT_TRUE(m.LoadById(id));
        return m.GetFirstBlock();
    }
    // The lookup's answer, 0 for none.
    DWORD Find(ULONGLONG card)
    {
        DWORD id = 0;
        return m_lookup.Find(card, id) ? id : 0;
    }

    CVarBase m_other;
    CCardLookup m_lookup;
};

}  // namespace

TEST_F(CardLookup, TheFileIsWalkedOnlyWhenTheKnownEmployeesDoNotCheckOut)
{
    const DWORD a = Add("100");
    const DWORD b = Add(" 0200x");
    for (int i = 0; i < 20; ++i) AddEntry(i % 2 ? a : b);
    // The employees come from the store's rebuild of its owner map, made by the first inserts.
    EXPECT_EQ(Find(100), a);
    EXPECT_FALSE(m_lookup.LastLookupWalked());
    // Own time entries stored since are passed over by their ids alone.
    AddEntry(a);
    AddEntry(b);
    EXPECT_EQ(Find(200), b);
    EXPECT_FALSE(m_lookup.LastLookupWalked());
    EXPECT_EQ(Find(100), a);
    EXPECT_FALSE(m_lookup.LastLookupWalked());
    // A card nobody holds is the error path: it walks every time.
    EXPECT_EQ(Find(300), 0u);
    EXPECT_TRUE(m_lookup.LastLookupWalked());
    EXPECT_EQ(Find(300), 0u);
    EXPECT_TRUE(m_lookup.LastLookupWalked());
}

// Each case: employees stored in this order (a, b, c with their cards), a first lookup, then a change at the other station; the lookup must give what a walk gives now.
TEST_F(CardLookup, ChangesAtAnotherStationGiveTheAnswerOfAWalk)
{
    struct Case
    {
        const char* what;
        const char* cards[3];
        ULONGLONG before;                                        // looked up before the change
        std::function<DWORD(CardLookup&, const DWORD*)> change;  // answers the id now expected
        ULONGLONG card;
        int walks;  // 0 or 1; -1 when either is right
    };
    const Case cases[] = {
        {"number moved to another employee",
         {"100", "200", "300"},
         100,
         [](CardLookup& t, const DWORD* id) {
             t.Change(id[0], [](CMitarbeiter& m) { m.m_strCardNumber = "999"; });
             t.Change(id[1], [](CMitarbeiter& m) { m.m_strCardNumber = "100"; });
             return id[1];
         },
         100,
         0},
        {"number given to an employee stored before its holder",
         {"100", "200", "300"},
         300,
         [](CardLookup& t, const DWORD* id) {
             t.Change(id[0], [](CMitarbeiter& m) { m.m_strCardNumber = "300"; });
             return id[0];
         },
         300,
         0},
        {"holder deleted",
         {"100", "200", "300"},
         100,
         [](CardLookup& t, const DWORD* id) {
             t.DeleteElsewhere(id[0]);
             return DWORD(0);
         },
         100,
         1},
        {"another employee deleted",
         {"100", "200", "300"},
         100,
         [](CardLookup& t, const DWORD* id) {
             t.DeleteElsewhere(id[1]);
             return id[2];
         },
         300,
         -1},
        {"new employee with a new card",
         {"100", "200", "300"},
         100,
         [](CardLookup& t, const DWORD*) { return t.AddElsewhere("400"); },
         400,
         0},
        {"first of two holders grows and moves behind the second",
         {"100", "100", "300"},
         100,
         [](CardLookup& t, const DWORD* id) {
             t.Change(id[0], [](CMitarbeiter& m) { m.m_strFields[MA_MEMO] = CString('m', 600); });
             EXPECT_GT(BlockOf(id[0]), BlockOf(id[1]));
             return id[1];
         },
         100,
         0},
        {"second holder loses the number",
         {"100", "100", "300"},
         100,
         [](CardLookup& t, const DWORD* id) {
             t.Change(id[0], [](CMitarbeiter& m) { m.m_strCardNumber.Empty(); });
             return id[1];
         },
         100,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMitarbeiter clear;
        ASSERT_TRUE(clear.DeleteDataFile());
        m_lookup.Reset();
        DWORD id[3];
        for (int i = 0; i < 3; ++i) {
            id[i] = Add(c.cards[i]);
            AddEntry(id[i]);
        }
        Find(c.before);
        const DWORD want = c.change(*this, id);
        EXPECT_EQ(Find(c.card), want);
        if (c.walks >= 0) {
            EXPECT_EQ(m_lookup.LastLookupWalked(), c.walks == 1);
        }
        // What the lookup noted afterwards serves the next swipe without a walk.
        if (want != 0) {
            EXPECT_EQ(Find(c.card), want);
            EXPECT_FALSE(m_lookup.LastLookupWalked());
        }
    }
}

// Another station stores a new employee with a card already held, in blocks freed before the
// holder: that employee is now the first in record order.
TEST_F(CardLookup, ANewEmployeeStoredBeforeTheHolderWins)
{
    const DWORD a = Add("100");
    CZeitItem hole;
    ASSERT_TRUE(hole.Insert());
    const DWORD c = Add("300");
    ASSERT_TRUE(hole.Delete());
    EXPECT_EQ(Find(300), c);
    const DWORD e = AddElsewhere("300");
    ASSERT_LT(BlockOf(e), BlockOf(c));
    EXPECT_EQ(Find(300), e);
    EXPECT_FALSE(m_lookup.LastLookupWalked());
    EXPECT_EQ(Find(100), a);
}

// A station's first lookup after start-up's read of the file takes the employees that read met,
// without a walk, and still sees what another station changed or stored since.
TEST_F(CardLookup, TheFirstLookupAfterStartUpSeesAnotherStationsChanges)
{
    const DWORD a = AddElsewhere("100");
    const DWORD b = AddElsewhere("200");
    // A station that knows nothing of the file yet starts.
    const std::string bytes = ReadData("quendal.vdt");
    ASSERT_TRUE(g_VarBase.DeleteFile());
    WriteData("quendal.vdt", bytes);
    ReadStartRecords(FALSE);
    ASSERT_TRUE(g_VarBase.IsMapValid());
    Change(a, [](CMitarbeiter& m) { m.m_strCardNumber = "999"; });
    Change(b, [](CMitarbeiter& m) { m.m_strCardNumber = "100"; });
    const DWORD c = AddElsewhere("300");
    CCardLookup fresh;
    for (const auto& [card, want] : {std::pair<ULONGLONG, DWORD>{100, b}, {300, c}, {999, a}}) {
        DWORD id = 0;
        EXPECT_TRUE(fresh.Find(card, id));
        EXPECT_EQ(id, want) << card;
        EXPECT_FALSE(fresh.LastLookupWalked()) << card;
    }
}

// A swipe while start-up's read still runs waits for it, and then takes the employees it met
// without a walk of its own.
TEST_F(CardLookup, ASwipeWhileTheStartReadRunsWaitsForItAndTakesItsEmployees)
{
    const DWORD a = AddElsewhere("100");
    AddElsewhere("200");
    const std::string bytes = ReadData("quendal.vdt");
    ASSERT_TRUE(g_VarBase.DeleteFile());
    WriteData("quendal.vdt", bytes);
    HeldStartRead read(FALSE);
    CCardLookup fresh;
    read.ReleaseElsewhere();
    DWORD id = 0;
    EXPECT_TRUE(fresh.Find(100, id));
    EXPECT_EQ(a, id);
    EXPECT_FALSE(IsStartReadPending());
    EXPECT_FALSE(fresh.LastLookupWalked());
}
