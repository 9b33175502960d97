// Booking with a fixed clock: the stamp, its rounding, the time entry of a check-out, the
// confirmation asked for, and the card routing with its one guard for all bookings.
#include "app/booking/Booking.h"
#include "app/booking/BookingIds.h"
#include "app/booking/CardRouter.h"
#include "app/cardreader/CardReader.h"
#include "core/groups/Pausenregeln.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/files/Folders.h"
#include "core/settings/GlobalDaten.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"
#include "tests/app/StepInBox.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

namespace {

// The confirmation window as the tests answer it: every prompt is noted, the answers come from
// a queue (IDOK when it is empty), and a step may run inside the window, as posted messages do
// in its modal loop.
struct Confirmations
{
    std::vector<BookingPrompt> prompts;
    std::deque<INT_PTR> answers;
    CString note;
    std::function<void()> inside;
};
Confirmations* g_confirmations = nullptr;

INT_PTR FakeConfirm(CWnd*, const BookingPrompt& prompt, CString& note)
{
    Confirmations& c = *g_confirmations;
    c.prompts.push_back(prompt);
    if (c.inside) {
        auto step = std::move(c.inside);
        c.inside = nullptr;
        step();
    }
    note = c.note;
    if (c.answers.empty()) return IDOK;
    const INT_PTR answer = c.answers.front();
    c.answers.pop_front();
    return answer;
}

class Booking : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        g_confirmations = &m_confirm;
        m_oldConfirm = SetBookingConfirm(FakeConfirm);
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        GetPausenregeln()->SetDefaults();
    }
    void TearDown() override
    {
        GetCardRouter() = CCardRouter();
        GetPausenregeln()->SetDefaults();
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        SetBookingConfirm(m_oldConfirm);
        g_confirmations = nullptr;
        DataFolderTest::TearDown();
    }

    static void Set(LPCTSTR key, int value) { CGlobalDaten().SetInt(key, value); }

    DWORD AddEmployee(LPCTSTR last, LPCTSTR card, BOOL autoBreak = FALSE)
    {
        CMitarbeiter m;
        m.m_strFields[1] = last;
        m.m_strCardNumber = card;
        m.m_bAutoBreak = autoBreak;
        m.m_strDefaultNote = "Lager";
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    // Stores the employee as checked in on 15.06.2012 at 8:00.
    static void CheckInAtEight(DWORD id)
    {
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(id));
        m.m_dateCheckIn.SetDate(15, 6, 2012);
        m.m_timeCheckIn.SetTime(8, 0);
        ASSERT_TRUE(m.Update());
    }
    // The stored check-in date of the employee.
    static CDate CheckinOf(DWORD id)
    {
        CMitarbeiter m;
        EXPECT_TRUE(m.LoadById(id));
        return m.GetCheckinDate();
    }
    struct Entry
    {
        int netMinutes;
        DWORD employeeId;
        CString note;
        int breakMinutes;
        int endMinutes;
    };
    static std::vector<Entry> Entries()
    {
        std::vector<Entry> out;
        CZeitItem item;
        while (item.GetNext())
            out.push_back({item.GetNetMinutes(), item.m_nEmployeeId, item.GetNote(), item.m_nBreak,
                           item.m_timeTo.GetTotalMinutes()});
        return out;
    }
    static std::vector<UiCall> Messages()
    {
        std::vector<UiCall> out;
        for (const UiCall& c : GetRecordingUiServices().TakeCalls())
            if (c.kind == UiCallKind::ShowMessageBox || c.kind == UiCallKind::MessageBox) out.push_back(c);
        return out;
    }

    Confirmations m_confirm;
    BookingConfirm m_oldConfirm = nullptr;
    CUiServices* m_oldServices = nullptr;
};

}  // namespace

TEST(RoundTime, ToTheStepUpDownAndNearest)
{
    struct Case
    {
        int hour, minute, step, type, wantHour, wantMinute;
    };
    const Case cases[] = {
        {8, 5, 10, 2, 8, 10},  {8, 2, 5, 2, 8, 0},   {8, 3, 5, 2, 8, 5},     {8, 7, 15, 2, 8, 0},
        {8, 8, 15, 2, 8, 15},  {8, 1, 15, 0, 8, 15}, {8, 14, 15, 1, 8, 0},   {8, 15, 15, 0, 8, 15},
        {23, 58, 5, 0, 23, 59}, {23, 58, 5, 2, 23, 59}, {0, 1, 5, 1, 0, 0},  {8, 7, 5, 3, 8, 7},
        {8, 7, 0, 0, 8, 7},    {8, 7, -5, 2, 8, 7},
    };
    for (const Case& c : cases) {
        CTimeOfDay t(c.hour, c.minute);
        RoundTimeToStep(t, c.step, c.type);
        EXPECT_EQ(t.GetHour(), c.wantHour) << c.hour << ":" << c.minute << " step " << c.step << " type " << c.type;
        EXPECT_EQ(t.GetMinute(), c.wantMinute) << c.hour << ":" << c.minute << " step " << c.step << " type " << c.type;
    }
}

TEST_F(Booking, CheckInStampsTodayRoundedAfterTheWindow)
{
    const DWORD id = AddEmployee("Berger", "17");
    Set("AnmeldenRunden", 1);
    Set("AnmeldenRundenTyp", 0);
    Set("AnmeldenRundenMinuten", 5);
    SetTestClock(2012, 6, 15, 23, 58, 41);
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
    ASSERT_TRUE(m.CheckIn(nullptr));
    EXPECT_EQ(m.GetCheckinDate().FormatGerman(), CDate(15, 6, 2012).FormatGerman());
    EXPECT_EQ(m.m_timeCheckIn.GetTotalMinutes(), 23 * 60 + 59);
    ASSERT_EQ(m_confirm.prompts.size(), 1u);
    EXPECT_TRUE(m_confirm.prompts[0].checkIn);
    EXPECT_EQ(m_confirm.prompts[0].seconds, 5);
    EXPECT_EQ(m_confirm.prompts[0].time.GetTotalMinutes(), 23 * 60 + 59);

    CMitarbeiter other;
    ASSERT_TRUE(other.LoadById(id));
    m_confirm.answers.push_back(IDCANCEL);
    EXPECT_FALSE(other.CheckIn(nullptr));
    EXPECT_TRUE(other.GetCheckinDate().IsEmpty());
}

// Shared settings damaged under a running station: it books by the firm's rules it last read
// from the sound file, not by the defaults (unrounded, a 5 s window, 20 vacation days), and
// says so once, naming the file.
TEST_F(Booking, SettingsDamagedUnderTheStationBookByTheRulesLastReadSound)
{
    const std::string sound = "[GLOBAL]\r\nOption=\r\nAnmeldenRunden=1\r\nAnmeldenRundenTyp=0\r\n"
                              "AnmeldenRundenMinuten=15\r\nCheckinSekunden=1\r\nJahresurlaub=27\r\n";
    const std::string path = m_tmp.Path("daten/data.ini");
    const std::pair<const char*, std::string> damaged[] = {
        {"the section line misspelt", "[GLOBALE]" + sound.substr(8)},
        {"a key line cut", sound.substr(0, sound.find("=15"))},
        {"the file gone", ""},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        m_tmp.WriteFile("daten/data.ini", sound);
        const DWORD id = AddEmployee("Berger", "17");
        ASSERT_EQ(27, CGlobalDaten().GetInt("Jahresurlaub", 20));  // read while sound
        if (bytes.empty())
            std::filesystem::remove(path);
        else
            m_tmp.WriteFile("daten/data.ini", bytes);
        GetRecordingUiServices().ClearCalls();

        SetTestClock(2012, 6, 15, 7, 46, 0);
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(id));
        ASSERT_TRUE(m.CheckIn(nullptr));
        EXPECT_EQ(8 * 60, m.m_timeCheckIn.GetTotalMinutes());
        ASSERT_FALSE(m_confirm.prompts.empty());
        EXPECT_EQ(1, m_confirm.prompts.back().seconds);
        CMitarbeiter added;
        added.PrepareNew();
        ASSERT_EQ(1, static_cast<int>(added.m_aEntitlement.GetSize()));
        EXPECT_EQ(27u, static_cast<unsigned>(added.m_aEntitlement[0]));

        ShowPendingSettingsRefusal();
        ShowPendingSettingsRefusal();
        const std::vector<UiCall> told = Messages();
        ASSERT_EQ(1u, told.size());
        EXPECT_GE(told[0].text.Find(path.c_str()), 0) << told[0].text.GetString();
        EXPECT_GE(told[0].text.Find("zuletzt aus der Datei gelesen"), 0) << told[0].text.GetString();
        EXPECT_EQ(bytes, std::filesystem::exists(path) ? m_tmp.ReadFile("daten/data.ini") : std::string());
    }
}

TEST_F(Booking, NoWindowWhenItIsOffOrHasNoSeconds)
{
    const DWORD id = AddEmployee("Berger", "17");
    for (auto [show, seconds] : {std::pair{1, 0}, std::pair{0, 5}}) {
        Set("CheckinMelden", show);
        Set("CheckinSekunden", seconds);
        CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
        EXPECT_TRUE(m.CheckIn(nullptr));
        EXPECT_TRUE(m.CheckOut(nullptr, FALSE));
    }
    EXPECT_TRUE(m_confirm.prompts.empty());
}

TEST_F(Booking, CheckOutAcrossMidnightWritesOneEntry)
{
    const DWORD id = AddEmployee("Berger", "17");
    SetTestClock(2012, 6, 14, 22, 0, 0);
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
    ASSERT_TRUE(m.CheckIn(nullptr));
    SetTestClock(2012, 6, 15, 6, 0, 30);
    m_confirm.note = "Inventur";
    ASSERT_TRUE(m.CheckOut(nullptr, FALSE));
    EXPECT_TRUE(m.GetCheckinDate().IsEmpty());
    EXPECT_TRUE(m.m_timeCheckIn.IsEmpty());
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].netMinutes, 480);
    EXPECT_EQ(entries[0].employeeId, id);
    EXPECT_EQ(entries[0].note, "Lager");  // the note field is off: the default note
    EXPECT_FALSE(m_confirm.prompts.back().checkIn);
    EXPECT_FALSE(m_confirm.prompts.back().withNote);
}

TEST_F(Booking, TheTypedNoteWhenTheWindowHasANoteField)
{
    const DWORD id = AddEmployee("Berger", "17");
    Set("CheckoutNotiz", 1);
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
    ASSERT_TRUE(m.CheckIn(nullptr));
    SetTestClock(2012, 6, 15, 12, 0, 0);
    m_confirm.note = "Inventur";
    ASSERT_TRUE(m.CheckOut(nullptr, FALSE));
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].note, "Inventur");
    EXPECT_TRUE(m_confirm.prompts.back().withNote);
}

// A stamp up to now (or ahead by no more than the check-in rounding can move it) is cleared
// without an entry; one further ahead was made before the clock was put back: it stays, and the
// user is told.
TEST_F(Booking, AStampNotBeforeNowGivesNoEntryAndOneAheadOfTheClockStays)
{
    const DWORD id = AddEmployee("Berger", "17");
    struct Case
    {
        int inDay, inHour, inMinute;  // the stamp; now is 15 June 10:00
        int roundInUp;                // the check-in rounding step, 0 none
        bool kept;
    };
    for (const Case c : {Case{15, 10, 0, 0, false}, Case{15, 10, 4, 5, false}, Case{15, 10, 1, 0, true},
                         Case{15, 10, 5, 5, true}, Case{16, 8, 0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.inDay << " " << c.inHour << ":" << c.inMinute << " step " << c.roundInUp);
        Set("AnmeldenRunden", c.roundInUp > 0);
        Set("AnmeldenRundenTyp", 0);
        Set("AnmeldenRundenMinuten", c.roundInUp);
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(id));
        m.m_dateCheckIn.SetDate(c.inDay, 6, 2012);
        m.m_timeCheckIn.SetTime(c.inHour, c.inMinute);
        EXPECT_EQ(m.CheckOut(nullptr, FALSE), !c.kept);
        EXPECT_EQ(m.GetCheckinDate().IsEmpty(), !c.kept);
        const auto shown = Messages();
        EXPECT_EQ(shown.size(), c.kept ? 1u : 0u);
        if (c.kept && !shown.empty()) {
            EXPECT_GE(shown[0].text.Find("nach der aktuellen Uhrzeit"), 0) << shown[0].text.GetString();
            EXPECT_EQ(m.m_timeCheckIn.GetTotalMinutes(), c.inHour * 60 + c.inMinute);
        }
        EXPECT_EQ(m_confirm.prompts.size(), c.kept ? 0u : 1u) << "nothing to confirm for a stamp ahead";
        m_confirm.prompts.clear();
    }
    EXPECT_TRUE(Entries().empty());
    CMitarbeiter absent;
    ASSERT_TRUE(absent.LoadById(id));
    EXPECT_FALSE(absent.CheckOut(nullptr, FALSE));
    absent.m_dateCheckIn.SetDate(15, 6, 2012);  // a date without a time is no stamp
    EXPECT_FALSE(absent.CheckOut(nullptr, FALSE));
}

// The break comes from the rules as stored when the stay is booked, also when another station
// changed them since this one read them; it never exceeds the stay.
TEST_F(Booking, TheAutomaticBreakNeverExceedsTheStay)
{
    CPausenregeln* rules = GetPausenregeln();
    ASSERT_TRUE(rules->Load());  // no file here: the defaults
    for (int i = 0; i < PAUSEN_RULE_COUNT; ++i) rules->m_nFrom[i] = rules->m_nTo[i] = -1;
    rules->m_nFrom[0] = 0;
    rules->m_nTo[0] = 1440;
    rules->m_nBreak[0] = 30;
    ASSERT_TRUE(rules->Save());
    const DWORD id = AddEmployee("Berger", "17", TRUE);
    for (const auto& [rule, wantBreak] : {std::pair{"", 20}, std::pair{"0,1440,15,0\r\n", 15}}) {
        if (*rule) WriteData("pausen.txt", rule);  // another station's rules
        SetTestClock(2012, 6, 15, 9, 40, 0);
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(id));
        ASSERT_TRUE(m.CheckIn(nullptr));
        SetTestClock(2012, 6, 15, 10, 0, 0);
        ASSERT_TRUE(m.CheckOut(nullptr, TRUE));
        ASSERT_FALSE(Entries().empty());
        EXPECT_EQ(Entries().back().breakMinutes, wantBreak);
    }
}

TEST_F(Booking, QuietCheckOutShowsNoWindowAndStillRounds)
{
    const DWORD id = AddEmployee("Berger", "17");
    Set("AbmeldenRunden", 1);
    Set("AbmeldenRundenTyp", 1);
    Set("AbmeldenRundenMinuten", 15);
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
    m.m_dateCheckIn.SetDate(15, 6, 2012);
    m.m_timeCheckIn.SetTime(8, 0);
    SetTestClock(2012, 6, 15, 16, 44, 0);
    ASSERT_TRUE(m.CheckOut(nullptr, TRUE));
    EXPECT_TRUE(m_confirm.prompts.empty());
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].endMinutes, 16 * 60 + 30);
    EXPECT_EQ(Entries()[0].note, "Lager");
}

TEST_F(Booking, ACancelledCheckOutKeepsTheStamp)
{
    const DWORD id = AddEmployee("Berger", "17");
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
    m.m_dateCheckIn.SetDate(15, 6, 2012);
    m.m_timeCheckIn.SetTime(8, 0);
    m_confirm.answers.push_back(IDCANCEL);
    EXPECT_FALSE(m.CheckOut(nullptr, FALSE));
    EXPECT_EQ(m.m_timeCheckIn.GetTotalMinutes(), 8 * 60);
    EXPECT_TRUE(Entries().empty());
}

// The entry cannot be stored: the stamp stays so that the check-out can be repeated.
TEST_F(Booking, AFailedStoreKeepsTheStampAndAnswersFalse)
{
    const DWORD id = AddEmployee("Berger", "17");
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
    m.m_dateCheckIn.SetDate(15, 6, 2012);
    m.m_timeCheckIn.SetTime(8, 0);
    const CString path = g_VarBase.m_strPath;
    g_VarBase.m_strPath = GetDataFilePath("fehlt/quendal.vdt");
    EXPECT_FALSE(m.CheckOut(nullptr, TRUE));
    g_VarBase.m_strPath = path;
    EXPECT_EQ(m.m_timeCheckIn.GetTotalMinutes(), 8 * 60);
    EXPECT_FALSE(m.GetCheckinDate().IsEmpty());
    EXPECT_FALSE(Messages().empty());  // the store's file-error box told the user
    EXPECT_TRUE(Entries().empty());
}

// ---- routing ---------------------------------------------------------------------------------

TEST_F(Booking, ACardChecksInThenOutAndTheRecordFileHoldsBoth)
{
    const DWORD id = AddEmployee("Berger", "0017");
    std::vector<DWORD> booked;
    GetCardRouter().m_onBooked = [&](DWORD e) { booked.push_back(e); };
    GetCardRouter().OnCardNumber(nullptr, 1, 17);
    EXPECT_FALSE(CheckinOf(id).IsEmpty());
    SetTestClock(2012, 6, 15, 12, 0, 0);
    GetCardRouter().OnCardNumber(nullptr, 1, 17);
    EXPECT_TRUE(CheckinOf(id).IsEmpty());
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].netMinutes, 120);
    EXPECT_EQ(booked, (std::vector<DWORD>{id, id}));
}

// Time typed for the day before the employee came: the check-out stores the stay whole, as
// booked, and its confirmation names the typed entry so that the times can be put right; without
// a window (switched off, or "Alle abmelden") a box names it once the booking is stored.
TEST_F(Booking, ACheckOutOverATypedEntryIsStoredWholeAndTheConfirmationNamesTheEntry)
{
    struct Case
    {
        const char* what;
        int window;  // "CheckinMelden"
        bool card;   // by card, else "Alle abmelden" (quiet)
        bool prompted;
    } cases[] = {
        {"by card with the window", 1, true, true},
        {"by card, the window off", 0, true, false},
        {"all out", 1, false, false},
    };
    int day = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++day;
        Set("CheckinMelden", c.window);
        const int card = day;  // a card of each employee's own
        const DWORD id = AddEmployee("Berger", std::to_string(card).c_str());
        CZeitItem typed;
        typed.m_nEmployeeId = id;
        typed.m_dateFrom = typed.m_dateTo = CDate(day, 6, 2012);
        typed.m_timeFrom = CTimeOfDay(9, 0);
        typed.m_timeTo = CTimeOfDay(10, 0);
        typed.SetNote("Kundentermin");
        ASSERT_TRUE(typed.Insert());
        SetTestClock(2012, 6, day, 8, 10, 0);
        GetCardRouter().OnCardNumber(nullptr, 1, card);
        ASSERT_FALSE(CheckinOf(id).IsEmpty());
        SetTestClock(2012, 6, day, 17, 30, 0);
        m_confirm.prompts.clear();
        Messages();
        CLockFreeAtBoxes probe(g_VarBase.m_strPath, id);
        CUiServices* const before = SetUiServices(&probe);
        if (c.card) {
            GetCardRouter().OnCardNumber(nullptr, 1, card);
        } else {
            CMitarbeiter m;
            ASSERT_TRUE(m.LoadById(id));
            EXPECT_TRUE(GetCardRouter().BookEmployee(m, nullptr, TRUE));
        }
        SetUiServices(before == &GetRecordingUiServices() ? nullptr : before);
        EXPECT_EQ(0, probe.m_nHeldAtBoxes) << "a box shown under the employee's lock";
        EXPECT_TRUE(CheckinOf(id).IsEmpty());
        // The stay as booked, beside the typed hour.
        int stay = 0, entries = 0;
        CZeitItem z;
        while (z.GetNext())
            if (z.m_nEmployeeId == id) {
                ++entries;
                if (z.GetRecordId() != typed.GetRecordId()) stay = z.GetNetMinutes();
            }
        EXPECT_EQ(2, entries);
        EXPECT_EQ(9 * 60 + 20, stay);
        const CString named = "vom " + CDate(day, 6, 2012).Format() + " 09:00 Uhr bis " + CDate(day, 6, 2012).Format() +
                              " 10:00 Uhr (\x84Kundentermin\x93)";
        const auto shown = Messages();
        if (c.prompted) {
            ASSERT_EQ(1u, m_confirm.prompts.size());
            EXPECT_NE(-1, m_confirm.prompts[0].overlap.Find(named)) << m_confirm.prompts[0].overlap;
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_TRUE(m_confirm.prompts.empty());
            ASSERT_EQ(1u, shown.size());
            EXPECT_NE(-1, shown[0].text.Find(" ist abgemeldet. F\xFC" "r die gebuchte Zeit")) << shown[0].text;
            EXPECT_NE(-1, shown[0].text.Find(named)) << shown[0].text;
        }
    }
}

// The number is the reader's 64 bits, unsigned: 0 is no card; the numbers from 2^63 up are cards
// like any other, found and named with all their digits.
TEST_F(Booking, ZeroIsNoCardAndNumbersFromTwoToThe63UpAreFoundAndNamed)
{
    const DWORD big = AddEmployee("Berger", "9223372036854775808");
    const DWORD biggest = AddEmployee("Lange", "18446744073709551615");
    GetCardRouter().OnCardNumber(nullptr, 1, 0);
    EXPECT_TRUE(Messages().empty());
    GetCardRouter().OnCardNumber(nullptr, 1, static_cast<LPARAM>(9223372036854775808ULL));
    GetCardRouter().OnCardNumber(nullptr, 1, static_cast<LPARAM>(18446744073709551615ULL));
    EXPECT_FALSE(CheckinOf(big).IsEmpty());
    EXPECT_FALSE(CheckinOf(biggest).IsEmpty());
    EXPECT_TRUE(Messages().empty());

    for (const auto& [number, digits] : {std::pair{LPARAM{4711}, "4711"},
                                         std::pair{static_cast<LPARAM>(9223372036854775809ULL), "9223372036854775809"}}) {
        GetCardRouter().OnCardNumber(nullptr, 1, number);
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        CString want;
        want.Format("Der Ausweis mit der Nummer %s wurde nicht gefunden.", digits);
        EXPECT_GE(shown[0].text.Find(want), 0) << shown[0].text.GetString();
        EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_ICONINFORMATION));
    }
    EXPECT_EQ(m_confirm.prompts.size(), 2u);
}

TEST_F(Booking, OfTwoEmployeesWithOneCardTheFirstStoredIsBooked)
{
    const DWORD first = AddEmployee("Berger", "17");
    const DWORD second = AddEmployee("Lange", "17");
    GetCardRouter().OnCardNumber(nullptr, 1, 17);
    EXPECT_FALSE(CheckinOf(first).IsEmpty());
    EXPECT_TRUE(CheckinOf(second).IsEmpty());
}

// Two employees arrive together: the second card, swiped while the first's window is open, is
// booked after it; the first card again is a repeat and dropped. The cards inside the window come
// as the main frame hands them on, setting the callback before and clearing it after each call;
// both bookings still report their rows.
TEST_F(Booking, ASecondCardDuringTheWindowIsBookedAfterItAtItsSwipeAndARepeatIsDropped)
{
    const DWORD berger = AddEmployee("Berger", "17");
    const DWORD lange = AddEmployee("Lange", "18");
    SetTestClock(2012, 6, 15, 8, 0, 0);
    std::vector<DWORD> booked;
    const auto frameCall = [&](LPARAM card) {
        GetCardRouter().m_onBooked = [&](DWORD e) { booked.push_back(e); };
        GetCardRouter().OnCardNumber(nullptr, 1, card);
        GetCardRouter().m_onBooked = nullptr;
    };
    m_confirm.inside = [&] {
        frameCall(18);
        frameCall(17);
        frameCall(18);
        EXPECT_EQ(GetCardRouter().GetWaitingCount(), 1u);
        SetTestClock(2012, 6, 15, 9, 30, 0);  // the window is confirmed much later
    };
    frameCall(17);
    EXPECT_FALSE(CheckinOf(berger).IsEmpty());
    EXPECT_FALSE(CheckinOf(lange).IsEmpty());
    CMitarbeiter waited;
    ASSERT_TRUE(waited.LoadById(lange));
    EXPECT_EQ(waited.m_timeCheckIn.GetTotalMinutes(), 8 * 60) << "booked at its swipe, not when its turn came";
    EXPECT_EQ(m_confirm.prompts[1].time.GetTotalMinutes(), 8 * 60);
    EXPECT_EQ(booked, (std::vector<DWORD>{berger, lange}));
    ASSERT_EQ(m_confirm.prompts.size(), 2u);
    EXPECT_FALSE(GetCardRouter().IsBusy());
    EXPECT_TRUE(Entries().empty());
}

// A card swiped during a button booking waits for it; a button booking during a card booking
// is refused, so a stay never gives two entries.
TEST_F(Booking, OneGuardForButtonAndCardBookings)
{
    const DWORD berger = AddEmployee("Berger", "17");
    const DWORD lange = AddEmployee("Lange", "18");
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(berger));
    m_confirm.inside = [&] {
        GetCardRouter().OnCardNumber(nullptr, 1, 18);
        CMitarbeiter again;
    ASSERT_TRUE(again.LoadById(berger));
        EXPECT_FALSE(GetCardRouter().BookEmployee(again, nullptr));
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u) << "the refused booking tells why";
        EXPECT_GE(shown[0].text.Find("Buchung läuft"), 0) << shown[0].text.GetString();
    };
    EXPECT_TRUE(GetCardRouter().BookEmployee(m, nullptr));
    EXPECT_FALSE(CheckinOf(berger).IsEmpty());
    EXPECT_FALSE(CheckinOf(lange).IsEmpty());
    EXPECT_EQ(m_confirm.prompts.size(), 2u);
}

// The employee's own card during his button booking is a repeat of it: after "Kommen" he stays
// present (and after "Gehen" absent), whatever card number he holds.
TEST_F(Booking, AnOwnCardDuringTheButtonBookingIsDropped)
{
    const DWORD berger = AddEmployee("Berger", "0017");
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "Gehen" : "Kommen");
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(berger));
        m_confirm.inside = [&] {
            GetCardRouter().OnCardNumber(nullptr, 1, 17);
            EXPECT_EQ(GetCardRouter().GetWaitingCount(), 0u);
        };
        SetTestClock(2012, 6, 15, present ? 16 : 8, 0, 0);
        EXPECT_TRUE(GetCardRouter().BookEmployee(m, nullptr));
        EXPECT_EQ(CheckinOf(berger).IsEmpty(), present);
        EXPECT_EQ(m_confirm.prompts.size(), 1u);
        m_confirm.prompts.clear();
    }
    EXPECT_EQ(Entries().size(), 1u);
}

// The confirmation window for an unknown card (a real box waits for the user) holds up no other
// card: one swiped while it is open is booked at once, at the moment of its swipe.
TEST_F(Booking, AnUnknownCardsMessageHoldsUpNoOtherCard)
{
    const DWORD berger = AddEmployee("Berger", "17");
    StepInBoxServices box;
    CUiServices* const before = SetUiServices(&box);
    SetTestClock(2012, 6, 15, 8, 0, 0);
    box.inside = [&] {
        GetCardRouter().OnCardNumber(nullptr, 1, 17);
        EXPECT_FALSE(CheckinOf(berger).IsEmpty()) << "booked while the message is open";
        SetTestClock(2012, 6, 15, 9, 30, 0);  // the message is clicked away much later
    };
    GetCardRouter().OnCardNumber(nullptr, 1, 999);
    SetUiServices(before);
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(berger));
    EXPECT_EQ(m.m_timeCheckIn.GetTotalMinutes(), 8 * 60);
    EXPECT_FALSE(GetCardRouter().IsBusy());
    EXPECT_EQ(box.TakeCalls().size(), 1u);
}

// A check-out whose employee record cannot be written (here another station deleted it while
// the window was open) takes its time entry back, so the stay is not booked twice, and says so.
TEST_F(Booking, ACheckOutWhoseRecordCannotBeWrittenTakesItsEntryBack)
{
    const DWORD berger = AddEmployee("Berger", "17");
    CheckInAtEight(berger);
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(berger));
    m_confirm.inside = [&] {
        CMitarbeiter other;
        ASSERT_TRUE(other.LoadById(berger));
        ASSERT_TRUE(other.Delete());
    };
    EXPECT_FALSE(GetCardRouter().BookEmployee(m, nullptr));
    EXPECT_TRUE(Entries().empty());
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GE(shown[0].text.Find("zurückgenommen"), 0) << shown[0].text.GetString();
}

TEST_F(Booking, AReceiverGetsTheNumberAndNothingIsBooked)
{
    const DWORD id = AddEmployee("Berger", "17");
    struct Receiver : CWnd
    {
        std::vector<std::pair<WPARAM, LPARAM>> got;
        LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
        {
            if (message == WM_CARDNUMBER) got.emplace_back(w, l);
            return CWnd::WindowProc(message, w, l);
        }
    } receiver;
    ASSERT_TRUE(receiver.CreateEx(0, nullptr, "receiver", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    GetCardRouter().m_pCardReceiver = &receiver;
    const LPARAM big = static_cast<LPARAM>(1ULL << 40);
    GetCardRouter().OnCardNumber(nullptr, 3, big);
    ASSERT_TRUE(PumpUntil([&] { return !receiver.got.empty(); }, 2000));
    EXPECT_EQ(receiver.got[0], (std::pair<WPARAM, LPARAM>{3, big}));
    EXPECT_TRUE(CheckinOf(id).IsEmpty());
    receiver.DestroyWindow();
    GetCardRouter().OnCardNumber(nullptr, 1, 17);  // the receiver is gone: the card books again
    EXPECT_FALSE(CheckinOf(id).IsEmpty());
}

// ---- two stations on one data folder --------------------------------------------------------

namespace {

constexpr const char* kSecondStationTask = "QUENDAL_SECOND_STATION";

INT_PTR ConfirmAtOnce(CWnd*, const BookingPrompt&, CString&)
{
    return IDOK;
}

// Runs this test program again as a second station on the data folder: it books the employee
// by button at 15:59, its window confirmed at once, and ends.
void BookAtSecondStation(const CString& baseFolder, DWORD employeeId)
{
    QProcess station;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSecondStationTask),
               QString::fromUtf8(baseFolder.GetString()) + QLatin1Char('|') + QString::number(employeeId));
    station.setProcessEnvironment(env);
    station.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SecondStation.BooksTheEmployeeItIsGiven")});
    ASSERT_TRUE(station.waitForFinished(120000));
    EXPECT_EQ(station.exitCode(), 0) << station.readAllStandardOutput().toStdString();
}

}  // namespace

// The second station of the two-station tests; skipped when run on its own.
TEST(SecondStation, BooksTheEmployeeItIsGiven)
{
    const char* task = std::getenv(kSecondStationTask);
    if (!task) GTEST_SKIP() << "runs only as the second station of a two-station test";
    const std::string text(task);
    const size_t bar = text.rfind('|');
    ASSERT_NE(bar, std::string::npos);
    SetBaseFolder(text.substr(0, bar).c_str());
    g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
    SetTestClock(2012, 6, 15, 15, 59, 0);
    SetBookingConfirm(ConfirmAtOnce);
    CMitarbeiter employee;
    ASSERT_TRUE(employee.LoadById(static_cast<DWORD>(std::stoul(text.substr(bar + 1)))));
    EXPECT_TRUE(GetCardRouter().BookEmployee(employee, nullptr));
}

// A card swiped at two stations within the window's seconds: the other station books the stay
// while this one's window is open. This one then finds the stamp it decided on gone (or, for a
// check-in, set) and drops the swipe as a repeat: one entry, the other station's stamp, and the
// row shows the record as stored.
TEST_F(Booking, AStayBookedMeanwhileAtAnotherStationIsARepeat)
{
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "Gehen" : "Kommen");
        const DWORD id = AddEmployee(present ? "Berger" : "Lange", present ? "17" : "18");
        if (present) {
            CMitarbeiter m;
            ASSERT_TRUE(m.LoadById(id));
            m.m_dateCheckIn.SetDate(15, 6, 2012);
            m.m_timeCheckIn.SetTime(8, 0);
            ASSERT_TRUE(m.Update());
        }
        SetTestClock(2012, 6, 15, 16, 0, 0);
        std::vector<DWORD> refreshed;
        GetCardRouter().m_onBooked = [&](DWORD e) { refreshed.push_back(e); };
        m_confirm.inside = [&] {
            BookAtSecondStation(GetBaseFolder(), id);
            EXPECT_EQ(CheckinOf(id).IsEmpty(), present) << "the other station booked";
        };
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(id));
        EXPECT_FALSE(GetCardRouter().BookEmployee(m, nullptr));
        GetCardRouter().m_onBooked = nullptr;
        std::vector<Entry> entries;
        for (const Entry& e : Entries())
            if (e.employeeId == id) entries.push_back(e);
        ASSERT_EQ(entries.size(), present ? 1u : 0u);
        if (present) EXPECT_EQ(entries[0].endMinutes, 15 * 60 + 59);
        CMitarbeiter stored;
        ASSERT_TRUE(stored.LoadById(id));
        EXPECT_EQ(stored.IsCheckedIn(), !present);
        if (!present) EXPECT_EQ(stored.m_timeCheckIn.GetTotalMinutes(), 15 * 60 + 59);
        EXPECT_EQ(m.IsCheckedIn(), stored.IsCheckedIn()) << "the object holds the stored record";
        EXPECT_EQ(refreshed, std::vector<DWORD>{id});
        EXPECT_TRUE(Messages().empty());
    }
}

// Within this station's window the other station checks the employee out and in again: the
// employee is present as before, but since another moment. The swipe here is a repeat, and
// the new stay stays open.
TEST_F(Booking, ACheckOutAndNewCheckInMeanwhileAtAnotherStationIsARepeat)
{
    const DWORD id = AddEmployee("Berger", "17");
    CheckInAtEight(id);
    SetTestClock(2012, 6, 15, 16, 0, 0);
    m_confirm.inside = [&] {
        BookAtSecondStation(GetBaseFolder(), id);  // out
        BookAtSecondStation(GetBaseFolder(), id);  // in again
        CMitarbeiter there;
        ASSERT_TRUE(there.LoadById(id));
        EXPECT_EQ(there.m_timeCheckIn.GetTotalMinutes(), 15 * 60 + 59) << "the other station booked twice";
    };
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(id));
    EXPECT_FALSE(GetCardRouter().BookEmployee(m, nullptr));
    std::vector<Entry> entries;
    for (const Entry& e : Entries())
        if (e.employeeId == id) entries.push_back(e);
    ASSERT_EQ(entries.size(), 1u) << "only the other station's stay";
    EXPECT_EQ(entries[0].endMinutes, 15 * 60 + 59);
    CMitarbeiter stored;
    ASSERT_TRUE(stored.LoadById(id));
    EXPECT_TRUE(stored.IsCheckedIn());
    EXPECT_EQ(stored.m_timeCheckIn.GetTotalMinutes(), 15 * 60 + 59);
    EXPECT_TRUE(Messages().empty());
}

// The booking is stored under the employee's record lock: while another station holds it (longer
// than the lock retries wait), nothing is booked and the user is told; another employee's lock
// holds nothing up.
TEST_F(Booking, ABookingWaitsForTheEmployeesRecordLock)
{
    const DWORD berger = AddEmployee("Berger", "17");
    const DWORD lange = AddEmployee("Lange", "18");
    struct KeepTiming
    {
        CVarBase::LockTiming before = CVarBase::GetLockTiming();
        ~KeepTiming() { CVarBase::SetLockTiming(before); }
    } keep;
    DWORD now = 0;
    CVarBase::LockTiming fake = keep.before;
    fake.tick = [&] { return now; };
    fake.sleep = [&](DWORD ms) { now += ms; };
    CVarBase::SetLockTiming(fake);
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    {
        CRecordLock held(other, lange);
        ASSERT_TRUE(held);
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(lange));
        EXPECT_FALSE(GetCardRouter().BookEmployee(m, nullptr));
        EXPECT_GE(now, fake.nTotalMs) << "waited for the lock";
        EXPECT_TRUE(CheckinOf(lange).IsEmpty());
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_GE(shown[0].text.Find("zurückgenommen"), 0) << shown[0].text.GetString();
        ASSERT_TRUE(m.LoadById(berger));
        EXPECT_TRUE(GetCardRouter().BookEmployee(m, nullptr));
        EXPECT_FALSE(CheckinOf(berger).IsEmpty());
    }
    CMitarbeiter m;
    ASSERT_TRUE(m.LoadById(lange));
    EXPECT_TRUE(GetCardRouter().BookEmployee(m, nullptr));
    EXPECT_FALSE(CheckinOf(lange).IsEmpty());
}
