// The employee's name forms, icon, text search, card numbers, new-employee defaults and the
// deletion with its entries.
#include "core/records/BetriebsferienItem.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/ui/UiServices.h"

#include "tests/core/records/DataFolderFixture.h"

#include <set>

namespace {

using Employee = DataFolderTest;

TEST_F(Employee, NameForms)
{
    // With salutation 0 or 1 the name is taken apart: at a comma if there is one, otherwise at the
    // last blank, so "Hans Peter Müller" gives "Müller, Hans Peter". A comma with nothing before
    // or after it splits nothing. With salutation 2 the name stays in one piece, and only the
    // first-last form loses its outer blanks.
    struct Case
    {
        int salutation;
        const char* name;
        const char* lastFirst;
        const char* firstLast;
    } cases[] = {
        {0, "Hans Peter Müller", "Müller, Hans Peter", "Hans Peter Müller"},
        {1, " Müller , Hans ", "Müller, Hans", "Hans Müller"},
        {0, "Müller,Hans", "Müller, Hans", "Hans Müller"},
        {2, " Meier GmbH ", " Meier GmbH ", "Meier GmbH"},
        {2, "Meier, Hans", "Meier, Hans", "Meier, Hans"},
        {0, "Hans", "Hans", "Hans"},
        {0, "Hans ", "Hans", "Hans"},
        {0, ",Hans", ",Hans", ",Hans"},
        {0, "Hans,", "Hans,", "Hans,"},
        {0, "", "", ""},
    };
    for (const Case& c : cases) {
        CMitarbeiter e;
        e.m_nSalutation = c.salutation;
        e.m_strFields[MA_NAME] = c.name;
        EXPECT_EQ(CString(c.lastFirst), e.GetNameLastFirst()) << "«" << c.name << "»";
        EXPECT_EQ(CString(c.firstLast), e.GetNameFirstLast()) << "«" << c.name << "»";
    }
}

TEST_F(Employee, IconBySalutation)
{
    // Values outside the usual range still need an icon: 5 shows the same one as 2, and -1 the
    // same one as 1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 6}, {5, 6}, {-1, 1}};
    for (auto [salutation, icon] : cases) {
        CMitarbeiter e;
        e.m_nSalutation = salutation;
        EXPECT_EQ(icon, e.GetIconIndex()) << salutation;
    }
}

TEST_F(Employee, ContainsText)
{
    CMitarbeiter e;
    e.m_strFields[MA_NAME] = "Hans Müller";
    e.m_strFields[MA_MEMO] = "Schlüssel Nr. 5";
    // The record's own text is lowered for the comparison, so "mül" finds "Müller". Name and memo
    // are both searched.
    EXPECT_TRUE(e.ContainsText("mül"));
    EXPECT_FALSE(e.ContainsText("MÜL"));  // the caller lowers the search text
    EXPECT_TRUE(e.ContainsText("schlüssel"));
    EXPECT_FALSE(e.ContainsText(nullptr));
    // No card number: a digit search finds nothing in it.
    EXPECT_FALSE(e.ContainsText("0"));
    // The card number is searched without its leading zeros: 004711 counts as 4711, which contains
    // 471 but not 00.
    e.m_strCardNumber = "004711";
    EXPECT_TRUE(e.ContainsText("471"));
    EXPECT_FALSE(e.ContainsText("00"));
}

TEST_F(Employee, CardNumbers)
{
    // Blanks, tabs, line ends and one plus sign in front are skipped, and the whole number must
    // agree: 4711 is not found by 471. 18446744073709551615 is the largest ULONGLONG. The number
    // after it would wrap to 0 in 64 bits, so its case makes sure that 0 does not match it.
    struct Case
    {
        const char* card;
        ULONGLONG number;
        bool matches;
    } cases[] = {
        {"4711", 4711, true},
        {"004711", 4711, true},
        {" 4711", 4711, true},
        {"\t\r\n4711", 4711, true},
        {" +4711", 4711, true},
        {"-4711", 4711, false},
        {"+-4711", 4711, false},
        {"4711", 471, false},
        // Beyond 32 bits: each long number matches only itself.
        {"2147483648", 2147483647ull, false},
        {"2147483648", 2147483648ull, true},
        {"4294967297", 1, false},
        {"4294967297", 4294967297ull, true},
        {"18446744073709551615", 18446744073709551615ull, true},
        {"18446744073709551616", 0, false},
        // An empty card number, or one without digits, matches nothing.
        {"", 0, false},
        {"abc", 0, false},
        {"0", 0, true},
    };
    for (const Case& c : cases) {
        CMitarbeiter e;
        e.m_strCardNumber = c.card;
        // The conversion to bool makes every nonzero result equal to true.
        EXPECT_EQ(c.matches, bool(e.HasCardNumber(c.number))) << "«" << c.card << "» " << c.number;
    }
    // Leading zeros are dropped and the digits end at the first other character, so the 9 behind
    // the x is lost.
    EXPECT_EQ(CString("4711"), CardNumberDigits("0004711x9"));
    EXPECT_EQ(CString(), CardNumberDigits(nullptr));
}

TEST_F(Employee, NewEmployeeEntitlement)
{
    // A year other than the fixture's 2012 and the 2001 set below, so that the first year can only
    // come from the clock.
    SetTestClock(2013, 2, 1, 9, 0, 0);
    CMitarbeiter e;
    e.m_nFirstYear = 2001;
    e.m_strFields[MA_NAME] = "kept";
    e.PrepareNew();
    EXPECT_EQ(2013, e.m_nFirstYear);
    ASSERT_EQ(1, e.m_aEntitlement.GetSize());
    // The fixture's data.ini has no Jahresurlaub line, which makes 20 the value used without a
    // setting.
    EXPECT_EQ(20u, e.m_aEntitlement[0]);
    EXPECT_EQ(CString("kept"), e.GetField(MA_NAME));

    WriteData("data.ini", "[GLOBAL]\r\nJahresurlaub=27\r\n");
    e.PrepareNew();
    // Still one element after the second call: the list is replaced, not extended.
    ASSERT_EQ(1, e.m_aEntitlement.GetSize());
    EXPECT_EQ(27u, e.m_aEntitlement[0]);
}

// Employees with time entries and absences in the temporary record file, under a lock clock that
// runs without real waiting. The helpers store records and return their ids, and Owners shows
// afterwards whose entries are left.
class DeleteWithEntries : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        CVarBase::LockTiming timing;
        // Each look at the clock moves it on by 100 and sleeping does nothing, so a lock that
        // stays held runs into its time limit at once.
        timing.tick = [this] { return m_nTick += 100; };
        timing.sleep = [](DWORD) {};
        CVarBase::SetLockTiming(timing);
    }
    void TearDown() override
    {
        // The lock timing is shared by all CVarBase objects, and its tick refers to this fixture.
        // It has to be replaced before the fixture is destroyed.
        CVarBase::SetLockTiming(CVarBase::LockTiming());
        DataFolderTest::TearDown();
    }
    // EXPECT and not ASSERT in the helpers that return a value, because ASSERT can only be used in
    // a function returning void.
    DWORD AddEmployee(const char* name)
    {
        CMitarbeiter e;
        e.m_strFields[MA_NAME] = name;
        EXPECT_TRUE(e.Insert());
        return e.GetRecordId();
    }
    DWORD AddEntry(DWORD employee)
    {
        CZeitItem t;
        t.m_nEmployeeId = employee;
        t.m_dateFrom = t.m_dateTo = CDate(14, 6, 2012);
        EXPECT_TRUE(t.Insert());
        return t.GetRecordId();
    }
    DWORD AddAbsence(DWORD employee)
    {
        CUrlaubItem a;
        a.m_nEmployeeId = employee;
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }
    // The block number times 256 is the byte offset of the entry in the record file. The tests use
    // it to lock or damage exactly that entry.
    static UINT EntryBlock(DWORD id)
    {
        CZeitItem t;
        EXPECT_TRUE(t.LoadById(id));
        return t.GetFirstBlock();
    }
    template <class Item>
    static std::multiset<DWORD> Owners()
    {
        // A multiset keeps equal ids, so a comparison checks how many entries each employee has
        // and not only who has some.
        std::multiset<DWORD> owners;
        Item item;
        while (item.GetNext()) owners.insert(item.m_nEmployeeId);
        return owners;
    }

    DWORD m_nTick = 0;
};

TEST_F(DeleteWithEntries, RemovesExactlyItsOwnEntries)
{
    const DWORD anna = AddEmployee("Anna"), bert = AddEmployee("Bert");
    // The entries of both employees alternate in the order they are stored, so the deletion has to
    // pass over Bert's between Anna's.
    for (int i = 0; i < 3; ++i) {
        AddEntry(anna);
        AddEntry(bert);
    }
    AddAbsence(bert);
    AddAbsence(anna);
    // A record of a third kind without an employee, which the deletion must leave alone.
    CBetriebsferienItem off;
    off.m_date = CDate(24, 12, 2012);
    ASSERT_TRUE(off.Insert());

    CMitarbeiter e;
    ASSERT_TRUE(e.LoadById(anna));
    EXPECT_TRUE(e.DeleteWithEntries());

    EXPECT_FALSE(CMitarbeiter().LoadById(anna));
    EXPECT_TRUE(CMitarbeiter().LoadById(bert));
    EXPECT_EQ((std::multiset<DWORD>{bert, bert, bert}), Owners<CZeitItem>());
    EXPECT_EQ((std::multiset<DWORD>{bert}), Owners<CUrlaubItem>());
    CBetriebsferienItem still;
    EXPECT_TRUE(still.LoadById(off.GetRecordId()));
    // Every opening of the record file during the walks and deletions has been closed again.
    EXPECT_EQ(0, g_VarBase.GetOpenCount());
}

TEST_F(DeleteWithEntries, NewObjectTouchesNothing)
{
    // The entry's owner is 0, so a deletion that ran with an id of 0 for the unsaved employee
    // would remove it.
    AddEntry(0);
    CMitarbeiter fresh;
    EXPECT_FALSE(fresh.DeleteWithEntries());
    EXPECT_EQ((std::multiset<DWORD>{0}), Owners<CZeitItem>());
}

// An entry that cannot be deleted (another station holds its blocks): the employee stays and
// the call fails; once the lock is gone, a second call removes the rest.
TEST_F(DeleteWithEntries, FailsCleanlyWhenAnEntryCannotBeDeleted)
{
    const DWORD anna = AddEmployee("Anna"), bert = AddEmployee("Bert");
    AddEntry(anna);
    AddEntry(bert);
    const DWORD held = AddEntry(anna);
    AddEntry(anna);
    AddAbsence(anna);
    CZeitItem heldEntry;
    ASSERT_TRUE(heldEntry.LoadById(held));
    // Widened before the multiplication, so that the offset is computed in 64 bits.
    const ULONGLONG heldOffset = ULONGLONG(heldEntry.GetFirstBlock()) * 256;

    CFile other;
    ASSERT_TRUE(other.Open(g_VarBase.m_strPath, CFile::modeReadWrite | CFile::shareDenyNone));
    // Starts from the timing set in SetUp, so the clock without waiting stays in force and only
    // the lock notice is added.
    CVarBase::LockTiming timing = CVarBase::GetLockTiming();
    bool locked = false;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG length) {
        // Taken by the other station just before this one writes the entry.
        if (!locked && offset == heldOffset && length == 256) {
            other.LockRange(heldOffset, 256);
            locked = true;
        }
    };
    CVarBase::SetLockTiming(timing);

    CMitarbeiter e;
    ASSERT_TRUE(e.LoadById(anna));
    EXPECT_FALSE(e.DeleteWithEntries());
    // Shows that the lock was really taken during the call. Otherwise the failure above could have
    // had another cause.
    EXPECT_TRUE(locked);
    // Released before the checks below, which read the same file and could meet the lock
    // themselves.
    other.UnlockRange(heldOffset, 256);
    other.Close();
    EXPECT_TRUE(CMitarbeiter().LoadById(anna));
    EXPECT_TRUE(CZeitItem().LoadById(held));
    EXPECT_EQ(1u, Owners<CUrlaubItem>().count(anna));
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());

    ASSERT_TRUE(e.LoadById(anna));
    EXPECT_TRUE(e.DeleteWithEntries());
    EXPECT_FALSE(CMitarbeiter().LoadById(anna));
    EXPECT_EQ((std::multiset<DWORD>{bert}), Owners<CZeitItem>());
    EXPECT_TRUE(Owners<CUrlaubItem>().empty());
}

// One damaged count byte in front of the employee's other entries: nothing behind it is
// hidden, the call fails and the employee stays.
TEST_F(DeleteWithEntries, FailsWhenAWalkMetDamage)
{
    const DWORD anna = AddEmployee("Anna");
    const UINT damaged = EntryBlock(AddEntry(anna));
    AddEntry(anna);
    AddEntry(anna);
    std::vector<unsigned char> file = StoreBytes();
    // Byte 2 of the entry's first block is changed in a copy of the whole file, which is then
    // written back. at() throws if the block lies outside the file.
    file.at(damaged * 256 + 2) = 200;
    WriteData("quendal.vdt", std::string(file.begin(), file.end()));

    CMitarbeiter e;
    ASSERT_TRUE(e.LoadById(anna));
    EXPECT_FALSE(e.DeleteWithEntries());
    EXPECT_TRUE(CMitarbeiter().LoadById(anna));
    // The damaged byte is left as it was found: the deletion neither repairs nor overwrites it.
    EXPECT_EQ(200, StoreBytes().at(damaged * 256 + 2));
    EXPECT_TRUE(Owners<CZeitItem>().empty());  // the entries behind the damage were seen
}

// A walk that fails on a lock (another station holds a block in its window): nothing is
// deleted and the employee stays.
TEST_F(DeleteWithEntries, FailsWhenAWalkTimesOut)
{
    const DWORD anna = AddEmployee("Anna");
    const ULONGLONG held = ULONGLONG(EntryBlock(AddEntry(anna))) * 256;
    AddEntry(anna);
    AddAbsence(anna);
    CFile other;
    ASSERT_TRUE(other.Open(g_VarBase.m_strPath, CFile::modeReadWrite | CFile::shareDenyNone));
    // Taken before the call, not during it as in the test with the lock notice, so the search for
    // the entries already meets it.
    other.LockRange(held, 256);

    CMitarbeiter e;
    ASSERT_TRUE(e.LoadById(anna));
    EXPECT_FALSE(e.DeleteWithEntries());
    other.UnlockRange(held, 256);
    other.Close();
    EXPECT_TRUE(CMitarbeiter().LoadById(anna));
    // Both entries are left, including the one that was not locked: the search has to succeed
    // before the first entry is deleted.
    EXPECT_EQ((std::multiset<DWORD>{anna, anna}), Owners<CZeitItem>());
    EXPECT_EQ((std::multiset<DWORD>{anna}), Owners<CUrlaubItem>());
}

}  // namespace
