// The manual time entry: the checks of OK (an overlap with another entry of the employee or with
// its open stay among them), the worked time and wage while typing (64-bit wage
// products), the break proposal, and what CZeitItem::Edit hands back to be stored.
#include "app/timeentry/ZeitEditDlg.h"

#include "controls/combos/BitmapCombo.h"
#include "controls/messagebox/MessageBox.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "core/groups/Pausenregeln.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/TimeClash.h"
#include "core/records/ZeitItem.h"
#include "core/text/Money.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

constexpr int kDateFrom = 1016, kTimeFrom = 1017, kDateTo = 1018, kTimeTo = 1019;
constexpr int kNote = 1021, kBreak = 1022, kEmployee = 1023, kWage = 1030, kWorked = 1044, kMoney = 1045;

class TimeEntry : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldSeparator = DecimalSeparator();
        DecimalSeparator(",");
        // Above 6 hours 30 minutes of break, nothing else.
        CPausenregeln& rules = *GetPausenregeln();
        rules.Load();  // no file here: the defaults
        for (int i = 0; i < PAUSEN_RULE_COUNT; ++i) rules.m_nFrom[i] = rules.m_nTo[i] = -1;
        rules.m_nFrom[0] = 360;
        rules.m_nBreak[0] = 30;
        EXPECT_TRUE(rules.Save());  // the rules the dialog reads
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd) m_dlg.DestroyWindow();
        GetPausenregeln()->SetDefaults();
        char separator[2] = {m_oldSeparator, 0};
        DecimalSeparator(separator);
        DataFolderTest::TearDown();
    }
    DWORD AddEmployee(LPCTSTR name, BOOL autoBreak)
    {
        CMitarbeiter m;
        m.m_strFields[2] = name;
        m.m_bAutoBreak = autoBreak;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    // The dialog shown modelessly with the members as set.
    HWND Open()
    {
        EXPECT_TRUE(m_dlg.Create(139));
        return m_dlg.m_hWnd;
    }
    // Types into a field and leaves it.
    void Leave(int id, LPCTSTR text)
    {
        HWND edit = ::GetDlgItem(m_dlg.m_hWnd, id);
        ::SetWindowText(edit, text);
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    }
    // Leaves the four fields of the span in the order they are typed.
    void Span(LPCTSTR dateFrom, LPCTSTR timeFrom, LPCTSTR dateTo, LPCTSTR timeTo)
    {
        Leave(kDateFrom, dateFrom);
        Leave(kTimeFrom, timeFrom);
        Leave(kDateTo, dateTo);
        Leave(kTimeTo, timeTo);
    }
    CString Text(int id) { return ItemText(m_dlg.m_hWnd, id); }

    CZeitEditDlg m_dlg;
    char m_oldSeparator = '.';
};

TEST_F(TimeEntry, OkChecksDatesThenTimesThenTheirOrder)
{
    const CDate d10(10, 3, 2012), d11(11, 3, 2012), none;
    const CTimeOfDay t6(6, 0), t22(22, 0), empty;
    struct Case
    {
        CDate from, to;
        CTimeOfDay timeFrom, timeTo;
        UINT text;
        int focus;
    } cases[] = {
        {none, d10, t6, t22, 229, kDateFrom},  {d10, none, t6, t22, 229, kDateTo},
        {d10, d10, empty, t22, 230, kTimeFrom}, {d10, d10, t6, empty, 230, kTimeTo},
        {none, none, empty, empty, 229, kDateFrom},
        {d10, d10, t22, t6, 231, 0},            // same day, end earlier
        {d11, d10, t6, t22, 231, 0},            // end date earlier
        {d10, d11, t22, t6, 0, 0},              // across midnight
        {d10, d10, t6, t6, 0, 0},               // start equals end
    };
    for (const Case& c : cases) {
        int focus = -1;
        EXPECT_EQ(CZeitEditDlg::CheckEntry(c.from, c.to, c.timeFrom, c.timeTo, &focus), c.text)
            << c.from.Format() << " " << c.to.Format() << " " << c.timeFrom.Format() << " " << c.timeTo.Format();
        EXPECT_EQ(focus, c.focus);
    }
}

TEST_F(TimeEntry, WageProductsOfMinutesAndCentsDoNotWrap)
{
    struct Case
    {
        int minutes, centsPerHour;
        LONGLONG cents;
        const char* shown;
    } cases[] = {
        {480, 1250, 10000, "100,00 EUR"},
        {0, 1250, 0, "0,00 EUR"},
        {59, 1, 0, "0,00 EUR"},
        {90, -1000, -1500, "-15,00 EUR"},
        {43200, 500000, 360000000, "3600000,00 EUR"},  // a month at 5000 EUR: the product needs 35 bits
        {1104480000, INT_MAX, 39530878973976000LL, "395308789739760,00 EUR"},  // beyond an int as well
    };
    for (const Case& c : cases) {
        const LONGLONG cents = CZeitEditDlg::WageCents(c.minutes, c.centsPerHour);
        EXPECT_EQ(cents, c.cents) << c.minutes << " x " << c.centsPerHour;
        EXPECT_EQ(CZeitEditDlg::FormatMoney64(cents), c.shown);
        if (cents >= INT_MIN && cents <= INT_MAX) {
            EXPECT_EQ(CZeitEditDlg::FormatMoney64(cents), FormatMoney(static_cast<int>(cents)));
        }
    }
}

// Leaving the fields in the order a user types them: the end date follows the start date, the
// panels follow every field, and leaving the end time proposes the break when it is armed.
// Every employee in block order, with its record id and the picture of its salutation.
TEST_F(TimeEntry, EmployeeListHoldsEveryEmployeeWithThePictureOfItsSalutation)
{
    const struct
    {
        int salutation;
        int picture;
    } cases[] = {{0, 0}, {1, 1}, {2, 6}, {-1, 6}};
    std::vector<DWORD> ids;
    for (const auto& c : cases) {
        CMitarbeiter m;
        m.m_strFields[2] = "Name";
        m.m_nSalutation = c.salutation;
        ASSERT_TRUE(m.Insert());
        ids.push_back(m.GetRecordId());
    }
    m_dlg.m_nMitarbeiter = static_cast<int>(ids[1]);
    const HWND h = Open();
    auto* combo = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(h, kEmployee)));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < combo->GetCount(); ++i) {
        SCOPED_TRACE(cases[i].salutation);
        EXPECT_EQ(combo->GetItemValue(i), static_cast<int>(ids[static_cast<size_t>(i)]));
        EXPECT_EQ(combo->GetItemImageIndex(i), cases[i].picture);
    }
    EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST_F(TimeEntry, TypingShowsWorkedTimeAndProposesTheBreakOnlyWhenArmed)
{
    const DWORD auto_ = AddEmployee("Anna Berger", TRUE);
    const DWORD manual = AddEmployee("Bernd Kurz", FALSE);
    struct Case
    {
        DWORD employee;
        int armed;
        const char* breakShown;
        const char* worked;
    } cases[] = {
        {auto_, 1, "30 Minute(n)", "8 Stunde(n) 0 Minute(n)"},
        {manual, 1, "10 Minute(n)", "8 Stunde(n) 20 Minute(n)"},  // no automatic breaks: left alone
        {auto_, 0, "10 Minute(n)", "8 Stunde(n) 20 Minute(n)"},   // an existing entry
        {9999, 1, "30 Minute(n)", "8 Stunde(n) 0 Minute(n)"},     // no such employee: stays armed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employee);
        m_dlg.m_dateVon = m_dlg.m_dateBis = CDate();
        m_dlg.m_timeVon = m_dlg.m_timeBis = CTimeOfDay();
        m_dlg.m_nMitarbeiter = static_cast<int>(c.employee);
        m_dlg.m_bPauseVorschlag = c.armed;
        m_dlg.m_nPause = 0;
        Open();
        EXPECT_EQ(Text(kWorked), "");
        Leave(kDateFrom, "15.06.2012");
        EXPECT_EQ(Text(kDateTo), "15.06.2012");
        Leave(kTimeFrom, "8");
        EXPECT_EQ(Text(kTimeFrom), "08:00 Uhr");
        Leave(kBreak, "10");
        EXPECT_EQ(Text(kBreak), "10 Minute(n)");
        Leave(kTimeTo, "1630");
        EXPECT_EQ(Text(kBreak), c.breakShown);
        EXPECT_EQ(Text(kWorked), c.worked);
        m_dlg.DestroyWindow();
    }
}

// The proposal follows the break rules as stored when the end time is left, also when another
// station replaced them while the dialog was open.
TEST_F(TimeEntry, TheBreakProposalReadsRulesAnotherStationReplaced)
{
    m_dlg.m_nMitarbeiter = static_cast<int>(AddEmployee("Anna Berger", TRUE));
    m_dlg.m_bPauseVorschlag = 1;
    Open();
    Span("15.06.2012", "8", "15.06.2012", "1630");
    EXPECT_EQ(Text(kBreak), "30 Minute(n)");
    WriteData("pausen.txt", "0,1440,15,0\r\n");  // another station's rules: 15 minutes always
    Leave(kTimeTo, "1700");
    EXPECT_EQ(Text(kBreak), "15 Minute(n)");
    EXPECT_EQ(Text(kWorked), "8 Stunde(n) 45 Minute(n)");
}

TEST_F(TimeEntry, AcrossMidnightWithWageAndTheWageFlagOff)
{
    m_dlg.m_bLohn = 1;
    m_dlg.m_nLohn = 1250;
    Open();
    Span("10.03.2012", "22:00", "11.03.2012", "06:00");
    EXPECT_EQ(Text(kWorked), "8 Stunde(n) 0 Minute(n)");
    EXPECT_EQ(Text(kMoney), "100,00 EUR");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_dlg.m_hWnd, kWage)));

    // A month at 5000 EUR an hour: the product of minutes and cents outgrows 32 bits.
    Leave(kWage, "5000");
    Span("01.01.2012", "0", "31.01.2012", "0");
    EXPECT_EQ(Text(kWorked), "720 Stunde(n) 0 Minute(n)");
    EXPECT_EQ(Text(kMoney), "3600000,00 EUR");

    // A negative break never adds time.
    Leave(kBreak, "-30");
    EXPECT_EQ(Text(kBreak), "0 Minute(n)");

    ClickItem(m_dlg.m_hWnd, 1029);  // wage flag off
    PumpPending();
    EXPECT_EQ(m_dlg.m_bLohn, 0);
    EXPECT_EQ(Text(kMoney), "");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_dlg.m_hWnd, kWage)));
    const QImage image = Render(::GetDlgItem(m_dlg.m_hWnd, kMoney));
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF, 0xF0F0F0u);
}

// A time of one employee is worked once: OK refuses a span sharing time with another entry of
// the employee and names that one by its times, and by its note only where a user typed one (the
// employee's default note names nothing); a span over the stay of an employee checked in, from
// the check-in on, is refused too. Touching ends, the entry itself and another employee's entries
// do not clash, and the employee checked is the one the dialog holds.
TEST_F(TimeEntry, OkRefusesATimeOverlappingAnotherEntryOfTheEmployeeAndNamesIt)
{
    const DWORD anna = AddEmployee("Anna Berger", FALSE);
    const DWORD otto = AddEmployee("Otto Kern", FALSE);
    const DWORD eva = AddEmployee("Eva Lang", FALSE);
    {
        CMitarbeiter present;
        ASSERT_TRUE(present.LoadById(eva));
        present.m_dateCheckIn = CDate(12, 3, 2012);
        present.m_timeCheckIn = CTimeOfDay(8, 10);
        ASSERT_TRUE(present.Update());
    }
    const CDate d11(11, 3, 2012), d12(12, 3, 2012), d13(13, 3, 2012);
    auto span = [](CZeitItem& z, DWORD employee, CDate from, CTimeOfDay start, CDate to, CTimeOfDay end) {
        z.m_nEmployeeId = employee;
        z.m_dateFrom = from;
        z.m_timeFrom = start;
        z.m_dateTo = to;
        z.m_timeTo = end;
    };
    auto store = [&span](DWORD employee, CDate from, CTimeOfDay start, CDate to, CTimeOfDay end, LPCTSTR note) {
        CZeitItem z;
        span(z, employee, from, start, to, end);
        z.SetNote(note);
        EXPECT_TRUE(z.Insert());
        return z.GetRecordId();
    };
    const DWORD morning = store(anna, d12, CTimeOfDay(8, 0), d12, CTimeOfDay(12, 0), "Inventur");
    store(anna, d12, CTimeOfDay(22, 0), d13, CTimeOfDay(6, 0), "Arbeitszeit");  // the default note
    store(anna, d12, CTimeOfDay(15, 0), d12, CTimeOfDay(15, 0), "Marke");  // counts no minute
    store(otto, d12, CTimeOfDay(13, 0), d12, CTimeOfDay(17, 0), "Otto");
    store(eva, d11, CTimeOfDay(8, 0), d11, CTimeOfDay(12, 0), "");
    struct Case
    {
        const char* what;
        DWORD edited;  // a stored entry edited, 0 a new one
        DWORD employee;
        CDate from;
        CTimeOfDay start;
        CDate to;
        CTimeOfDay end;
        std::vector<const char*> named;  // empty: OK ends the dialog
        const char* notNamed = nullptr;  // what the refusal must not show
    } cases[] = {
        {"inside the morning", 0, anna, d12, CTimeOfDay(10, 0), d12, CTimeOfDay(14, 0),
         {"(\x84Inventur\x93)", "vom 12.03.2012 08:00 Uhr bis 12.03.2012 12:00 Uhr"}},
        {"into the night shift of the day before", 0, anna, d13, CTimeOfDay(5, 0), d13, CTimeOfDay(9, 0),
         {"ist vom 12.03.2012 22:00 Uhr bis 13.03.2012 06:00 Uhr bereits eine Arbeitszeit eingetragen."},
         "\x84"},  // no note named
        {"from the evening before into the morning", 0, anna, d11, CTimeOfDay(22, 0), d12, CTimeOfDay(9, 0),
         {"Inventur", "12.03.2012 08:00 Uhr"}},
        {"around the whole morning", 0, anna, d12, CTimeOfDay(7, 0), d12, CTimeOfDay(12, 30), {"Inventur"}},
        {"the morning given to Otto", morning, otto, d12, CTimeOfDay(8, 0), d12, CTimeOfDay(14, 0), {"Otto"}},
        {"over Eva's open stay", 0, eva, d12, CTimeOfDay(9, 0), d12, CTimeOfDay(10, 0),
         {"seit 12.03.2012 08:10 Uhr angemeldet"}},
        {"from the day before into Eva's stay", 0, eva, d11, CTimeOfDay(20, 0), d12, CTimeOfDay(8, 11),
         {"seit 12.03.2012 08:10 Uhr angemeldet"}},
        {"touching ends", 0, anna, d12, CTimeOfDay(12, 0), d12, CTimeOfDay(22, 0), {}},
        {"the morning itself, longer", morning, anna, d12, CTimeOfDay(7, 0), d12, CTimeOfDay(12, 30), {}},
        {"Otto's afternoon", 0, anna, d12, CTimeOfDay(13, 0), d12, CTimeOfDay(17, 0), {}},
        {"an empty span in the morning", 0, anna, d12, CTimeOfDay(9, 0), d12, CTimeOfDay(9, 0), {}},
        {"Eva's early hour, ending at her check-in", 0, eva, d12, CTimeOfDay(7, 0), d12, CTimeOfDay(8, 10), {}},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZeitItem entry;
        if (c.edited) {
            ASSERT_TRUE(entry.LoadById(c.edited));
        }
        span(entry, c.employee, c.from, c.start, c.to, c.end);
        CString shown;
        bool focusOnFrom = false;
        LaterOn<CZeitEditDlg>("the time entry", [&](CZeitEditDlg& dlg) {
            if (c.named.empty()) {
                EndIfLeftOpen(dlg.m_hWnd, "the time entry");
                ClickItem(dlg.m_hWnd, IDOK);
                return;
            }
            LaterOn<CMyMessageBoxDlg>("the refusal", [&](CMyMessageBoxDlg& box) {
                shown = box.m_strText;
                if (!pictured) {
                    EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(QStringLiteral("time_entry_overlap.png"))));
                    pictured = true;
                }
                PressKey(Qt::Key_Return);
            });
            ClickItem(dlg.m_hWnd, IDOK);
            focusOnFrom = ::GetFocus() == ::GetDlgItem(dlg.m_hWnd, kDateFrom);
            dlg.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(entry.Edit(nullptr) != FALSE, c.named.empty());
        ExpectNoStepWaiting();
        if (c.named.empty()) continue;
        EXPECT_TRUE(focusOnFrom);
        EXPECT_NE(shown.Find("Zeiten \xFC" "berschneiden sich"), -1) << shown;
        for (const char* name : c.named) EXPECT_NE(shown.Find(name), -1) << shown << " | " << name;
        if (c.notNamed) {
            EXPECT_EQ(shown.Find(c.notNamed), -1) << shown;
        }
    }
}

// The refusal in every language: the other entry by its times in the language's words and its
// typed note; a default note ("Arbeitszeit", German in every language) is never named; the open
// stay by its check-in.
TEST_F(TimeEntry, TheRefusalNamesTheOtherEntryInEveryLanguage)
{
    const ProgramLanguageScope scope;
    ASSERT_TRUE(scope.loaded);
    CMitarbeiter anna;
    anna.m_strFields[2] = "Anna Berger";
    ASSERT_TRUE(anna.Insert());
    TimeClash typed;
    typed.kind = TimeClash::ENTRY;
    typed.span = {CDate(12, 3, 2012), CTimeOfDay(8, 0), CDate(12, 3, 2012), CTimeOfDay(12, 0)};
    typed.note = "Inventur";
    CZeitItem carded;
    carded.m_nEmployeeId = anna.GetRecordId();
    carded.m_dateFrom = carded.m_dateTo = CDate(12, 3, 2012);
    carded.m_timeFrom = CTimeOfDay(13, 0);
    carded.m_timeTo = CTimeOfDay(17, 0);
    carded.SetNote(anna.GetDefaultNote());
    const TimeClash byDefault = ClashWithEntry(carded, anna);
    EXPECT_TRUE(byDefault.note.IsEmpty());
    struct Case
    {
        int language;
        const char* from;  // the words around the times
        const char* note;
    } cases[] = {{0, "vom 12.03.2012 08:00", "(\x84Inventur\x93)"},
                 {2, "from 12.03.2012 08:00", "(\x93Inventur\x94)"},
                 {3, "du 12.03.2012 08:00", "(\xAB Inventur \xBB)"},
                 {4, "del 12.03.2012 08:00", "(\xABInventur\xBB)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CurrentLanguage(c.language);
        const CString withNote = TimeClashText(typed);
        EXPECT_NE(withNote.Find(c.from), -1) << withNote;
        EXPECT_NE(withNote.Find(c.note), -1) << withNote;
        const CString plain = TimeClashText(byDefault);
        EXPECT_NE(plain.Find("12.03.2012 13:00"), -1) << plain;
        EXPECT_EQ(plain.Find("Inventur"), -1) << plain;
        if (c.language != 0) {
            EXPECT_EQ(plain.Find("Arbeitszeit"), -1) << plain;
        }
        TimeClash stay;
        stay.kind = TimeClash::OPEN_STAY;
        stay.span.dateFrom = CDate(12, 3, 2012);
        stay.span.timeFrom = CTimeOfDay(8, 10);
        const CString overStay = TimeClashText(stay);
        EXPECT_NE(overStay.Find("12.03.2012 08:10"), -1) << overStay;
        const auto picture = [](const CString& text, const QString& name) {
            LaterOn<CMyMessageBoxDlg>("the refusal", [name](CMyMessageBoxDlg& box) {
                EXPECT_TRUE(Render(box.m_hWnd).save(QDir::current().filePath(name)));
                PressKey(Qt::Key_Return);
            });
            ShowMessageBox(text, 0);
            ExpectNoStepWaiting();
        };
        if (c.language == 2) picture(withNote, QStringLiteral("time_entry_overlap_en.png"));
        if (c.language == 0) picture(overStay, QStringLiteral("time_entry_open_stay.png"));
        if (c.language == 2) picture(overStay, QStringLiteral("time_entry_open_stay_en.png"));
    }
}

// Every step below ends its dialog or fails within a second, naming what is in front: a box
// refusing OK (the entry taken for a clash with itself, say) is never left waiting.
TEST_F(TimeEntry, EditHandsBackWhatOkConfirmsAndTheRecordFileKeepsIt)
{
    const DWORD employee = AddEmployee("Anna Berger", TRUE);
    CZeitItem entry;
    entry.m_nEmployeeId = employee;
    entry.SetNote("Inventur");
    // What holds the dialog open: the box in front, with its text.
    const auto inFront = [] {
        CString text = TextOf(ActiveDialog());
        if (auto* box = dynamic_cast<CMyMessageBoxDlg*>(CWnd::FromHandlePermanent(ActiveDialog())))
            text += ": " + box->m_strText;
        return std::string(" (in front: \"") + text.GetString() + "\")";
    };
    const auto leave = [](HWND h, int id, LPCTSTR text) {
        HWND edit = ::GetDlgItem(h, id);
        ::SetWindowText(edit, text);
        ::SendMessage(h, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    };
    LaterOn<CZeitEditDlg>("the new time entry", [&](CZeitEditDlg& dlg) {
        leave(dlg.m_hWnd, kDateFrom, "15.06.2012");
        leave(dlg.m_hWnd, kTimeFrom, "08:00");
        leave(dlg.m_hWnd, kTimeTo, "16:30");
        Render(dlg.m_hWnd).save(QDir::current().filePath(QStringLiteral("time_entry.png")));
        EndIfLeftOpen(dlg.m_hWnd, "the new time entry after OK", inFront);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    ASSERT_TRUE(entry.Edit(nullptr));
    ExpectNoStepWaiting();
    EXPECT_EQ(entry.m_dateFrom, CDate(15, 6, 2012));
    EXPECT_EQ(entry.m_dateTo, CDate(15, 6, 2012));
    EXPECT_EQ(entry.m_nBreak, 30);  // a new entry: the proposal was armed
    ASSERT_TRUE(entry.Insert());

    CZeitItem stored;
    ASSERT_TRUE(stored.LoadById(entry.GetRecordId()));
    EXPECT_TRUE(stored.IsEqual(entry));
    EXPECT_EQ(stored.m_nEmployeeId, employee);
    EXPECT_EQ(stored.GetNote(), "Inventur");
    EXPECT_EQ(stored.GetNetMinutes(), 480);

    // Cancel after typing changes nothing, and a stored entry is never given a break proposal.
    LaterOn<CZeitEditDlg>("the stored entry to cancel", [&](CZeitEditDlg& dlg) {
        ::SetWindowText(::GetDlgItem(dlg.m_hWnd, kNote), "anders");
        ::SetWindowText(::GetDlgItem(dlg.m_hWnd, kTimeTo), "18:00");
        EndIfLeftOpen(dlg.m_hWnd, "the stored entry after Escape", inFront);
        PressKey(Qt::Key_Escape);
    });
    EXPECT_FALSE(stored.Edit(nullptr));
    ExpectNoStepWaiting();
    EXPECT_TRUE(stored.IsEqual(entry));
    // The entry edited is no clash with itself: OK ends the dialog.
    LaterOn<CZeitEditDlg>("the stored entry to lengthen", [&](CZeitEditDlg& dlg) {
        leave(dlg.m_hWnd, kTimeTo, "18:00");
        EndIfLeftOpen(dlg.m_hWnd, "the stored entry after OK", inFront);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    ASSERT_TRUE(stored.Edit(nullptr));
    ExpectNoStepWaiting();
    EXPECT_EQ(stored.m_nBreak, 30);
    EXPECT_EQ(stored.GetNetMinutes(), 570);
    ASSERT_TRUE(stored.Update());

    int count = 0;
    CZeitItem walk;
    while (walk.GetNext()) ++count;
    EXPECT_EQ(count, 1);
}

}  // namespace
