// The absence entry: the day count while the user edits (working days, holidays, half days), the
// weekdays of the chosen employee, the calendar buttons, the checks of OK in their order, and
// what CUrlaubItem::Edit hands back.
#include "app/absence/UrlaubEditDlg.h"
#include "controls/calendar/CalendarIds.h"

#include "controls/combos/BitmapCombo.h"
#include "controls/look/LookTables.h"
#include "controls/panels/TextWnd.h"
#include "controls/widgets/NewCheckBox.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/WorkingDays.h"
#include "core/text/Money.h"
#include "core/ui/UiServices.h"
#include "tests/controls/ExpectedBoxes.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kNote = 1021, kEmployee = 1023, kVacation = 1039, kAbsence = 1040;
constexpr int kDateFrom = 1041, kDateTo = 1042, kDayCount = 1043, kHalfDay = 1141;
constexpr int kWeekdays[7] = {1077, 1078, 1079, 1044, 1045, 1046, 1047};
constexpr int kMaifeiertag = 1;

class AbsenceDialog : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The program's list pictures, as start-up sets them (the person pictures of the lists).
        m_oldListStrip = GetThemeBitmapId(3);
        SetThemeBitmapId(3, 141);
        m_oldServices = SetUiServices(&m_boxes);
        GetRecordingUiServices().Reset();
        m_oldSeparator = DecimalSeparator();
        DecimalSeparator(",");
        CHolidayCalendar* calendar = GetHolidayCalendar();
        m_oldRegion = calendar->m_nRegion;
        m_oldSelection.Copy(calendar->m_aSelection);
        calendar->m_nRegion = 9;
        calendar->m_aSelection.RemoveAll();
        calendar->Add(kMaifeiertag);
        CountWorkingDays(CDate(), CDate(), nullptr, TRUE);
    }
    void TearDown() override
    {
        if (m_dlg.m_hWnd) m_dlg.DestroyWindow();
        SetThemeBitmapId(3, m_oldListStrip);
        ExpectNoStepWaiting();
        EndOpenDialogs();
        CHolidayCalendar* calendar = GetHolidayCalendar();
        calendar->m_nRegion = m_oldRegion;
        calendar->m_aSelection.Copy(m_oldSelection);
        std::filesystem::remove(DataPath("data.ini"));
        CountWorkingDays(CDate(), CDate(), nullptr, TRUE);
        char separator[2] = {m_oldSeparator, 0};
        DecimalSeparator(separator);
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        DataFolderTest::TearDown();
    }
    static DWORD AddEmployee(LPCTSTR name, int salutation, std::initializer_list<int> ownWeek = {})
    {
        CMitarbeiter m;
        m.m_strFields[MA_NAME] = name;
        m.m_nSalutation = salutation;
        for (int day : ownWeek) m.m_bWeek[day] = TRUE;
        m.m_bOwnWeek = ownWeek.size() > 0;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    static void Leave(HWND dlg, int id, LPCTSTR text)
    {
        HWND edit = ::GetDlgItem(dlg, id);
        ::SetWindowText(edit, text);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    }
    static CString Panel(HWND dlg)
    {
        auto* panel = dynamic_cast<CTextWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, kDayCount)));
        return panel ? panel->GetText() : CString("<no panel>");
    }
    // The state a converted check box shows; -1 for a box left unconverted.
    static int Checked(HWND dlg, int id)
    {
        auto* box = dynamic_cast<CNewCheckBox*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, id)));
        return box ? box->m_nState : -1;
    }
    static std::vector<UiCall> Messages()
    {
        std::vector<UiCall> out;
        for (const UiCall& c : GetRecordingUiServices().TakeCalls())
            if (c.kind == UiCallKind::ShowMessageBox) out.push_back(c);
        return out;
    }
    // The dialog shown modelessly with the members as set.
    HWND Open()
    {
        EXPECT_TRUE(m_dlg.Create(161));
        return m_dlg.m_hWnd;
    }

    CUrlaubEditDlg m_dlg;
    ExpectedBoxes m_boxes;
    CUiServices* m_oldServices = nullptr;
    UINT m_oldListStrip = 0;
    char m_oldSeparator = '.';
    int m_oldRegion = 0;
    CDWordArray m_oldSelection;
};

TEST_F(AbsenceDialog, TheDayCountFollowsDatesWeekdaysAndHalfDay)
{
    struct Case
    {
        const char* from;
        const char* to;
        BOOL half;
        const char* shown;
    } cases[] = {
        {"01.05.2017", "05.05.2017", FALSE, "4 Arbeitstag(e)"},  // 1 May is a holiday
        {"02.05.2017", "02.05.2017", TRUE, "0,5 Arbeitstag(e)"},
        {"06.05.2017", "06.05.2017", TRUE, ""},  // a Saturday is not worked
        {"05.05.2017", "01.05.2017", FALSE, ""}, // to before from
        {"", "05.05.2017", FALSE, ""},
        {"29.04.2017", "14.05.2017", FALSE, "9 Arbeitstag(e)"},
    };
    for (const Case& c : cases) {
        for (int& day : m_dlg.m_bTage) day = 0;
        for (int day = 0; day < 5; ++day) m_dlg.m_bTage[day] = 1;
        m_dlg.m_bHalberTag = c.half;
        HWND h = Open();
        Leave(h, kDateFrom, c.from);
        Leave(h, kDateTo, c.to);
        EXPECT_EQ(Panel(h), c.shown) << c.from << " - " << c.to;
        // "Halber Tag" only for one day.
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, kHalfDay)) != 0, c.from == CString(c.to) && *c.from)
            << c.from << " - " << c.to;
        m_dlg.DestroyWindow();
    }
}

// Each weekday box shows the initial of its own day in every language, though German has "M" for
// Monday and Wednesday, "D" for Tuesday and Thursday and "S" for Saturday and Sunday.
TEST_F(AbsenceDialog, EveryLanguageShowsTheInitialOfEachWeekday)
{
    const ProgramLanguageScope scope;
    ASSERT_TRUE(scope.loaded);
    struct Case
    {
        int language;
        const char* initials;  // Monday first
    } cases[] = {{0, "MDMDFSS"}, {2, "MTWTFSS"}, {3, "LMMJVSD"}, {4, "LMXJVSD"}};
    for (const Case& c : cases) {
        CurrentLanguage(c.language);
        HWND h = Open();
        for (int day = 0; day < 7; ++day)
            EXPECT_EQ(ItemText(h, kWeekdays[day]), CString(c.initials[day], 1)) << c.language << " day " << day;
        m_dlg.DestroyWindow();
    }
}

// A new absence takes the chosen employee's week (the own week, else the company's); choosing
// another employee replaces the ticks. Without an employee no weekday counts.
TEST_F(AbsenceDialog, TheWeekdaysComeFromTheChosenEmployee)
{
    const DWORD own = AddEmployee("Anna Berger", MA_FRAU, {0, 1});  // Monday and Tuesday
    const DWORD firm = AddEmployee("Meier GmbH", MA_NONE);
    m_dlg.m_bNew = 1;
    m_dlg.m_dateVon = CDate(1, 5, 2017);
    m_dlg.m_dateBis = CDate(7, 5, 2017);
    HWND h = Open();
    EXPECT_EQ(Panel(h), "");
    for (int id : kWeekdays) EXPECT_EQ(Checked(h, id), 0);
    EXPECT_EQ(Checked(h, kVacation), 1);

    auto* combo = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(h, kEmployee)));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2);
    const auto choose = [&](DWORD id) {
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemValue(i) == static_cast<int>(id)) combo->SetCurSel(i);
        ::SendMessage(h, WM_COMMAND, MAKEWPARAM(kEmployee, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
    };
    choose(own);
    EXPECT_EQ(m_dlg.m_bTage[0] + m_dlg.m_bTage[1], 2);
    EXPECT_EQ(Panel(h), "1 Arbeitstag(e)");  // Tuesday 2 May; Monday is the holiday
    choose(firm);
    for (int day = 0; day < 7; ++day) EXPECT_EQ(m_dlg.m_bTage[day], day < 5 ? 1 : 0) << day;
    EXPECT_EQ(Panel(h), "4 Arbeitstag(e)");
    // The pictures of the list, sorted by name: a woman, the neutral one.
    EXPECT_EQ(combo->GetItemImageIndex(0), 1);
    EXPECT_EQ(combo->GetItemImageIndex(1), 6);
}

TEST_F(AbsenceDialog, OkChecksInTheirOrderAndPutsTheFocusOnTheField)
{
    const DWORD anna = AddEmployee("Anna Berger", MA_FRAU);
    struct Case
    {
        const char* what;
        CDate from, to;
        int employee;
        BOOL half;
        std::vector<const char*> texts;
        int focus;  // 0: the dialog ended with OK
    } cases[] = {
        {"no dates", CDate(), CDate(), static_cast<int>(anna), FALSE, {"Datumsangabe fehlt"}, kDateFrom},
        {"no to date", CDate(2, 5, 2017), CDate(), 0, TRUE, {"Datumsangabe fehlt"}, kDateFrom},
        {"half day over two days, reversed", CDate(5, 5, 2017), CDate(2, 5, 2017), static_cast<int>(anna), TRUE,
         {"Halber Urlaubstag", "Zeitraum ung\xFCltig"}, kDateFrom},
        {"no employee", CDate(2, 5, 2017), CDate(3, 5, 2017), 0, FALSE, {"Mitarbeiter w\xE4hlen"}, kEmployee},
        {"half day over two days", CDate(2, 5, 2017), CDate(3, 5, 2017), static_cast<int>(anna), TRUE,
         {"Halber Urlaubstag"}, 0},
        {"all given", CDate(2, 5, 2017), CDate(2, 5, 2017), static_cast<int>(anna), TRUE, {}, 0},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        for (const char* text : c.texts) m_boxes.Expect(text);
        CUrlaubItem absence;
        absence.m_dateFrom = c.from;
        absence.m_dateTo = c.to;
        absence.m_nEmployeeId = static_cast<DWORD>(c.employee);
        absence.m_bHalfDay = c.half;
        HWND focus = nullptr;
        LaterOn<CUrlaubEditDlg>("the absence dialog", [&](CUrlaubEditDlg& dlg) {
            ClickItem(dlg.m_hWnd, IDOK);
            if (!c.focus) return;  // OK ends the dialog
            focus = ::GetFocus() == ::GetDlgItem(dlg.m_hWnd, c.focus) ? ::GetFocus() : nullptr;
            dlg.EndDialog(IDCANCEL);
        });
        const BOOL ok = absence.Edit(nullptr);
        EXPECT_EQ(ok != FALSE, c.focus == 0) << c.what;
        if (c.focus) EXPECT_NE(focus, nullptr) << c.what;
        const std::vector<UiCall> shown = Messages();
        ASSERT_EQ(shown.size(), c.texts.size()) << c.what;
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NE(shown[i].text.Find(c.texts[i]), -1) << c.what;
        if (ok) EXPECT_EQ(absence.m_bHalfDay, c.from == c.to) << c.what;
    }
}

// A day of one employee is absent once: OK refuses an absence with a day of another absence of
// the same employee and names that one; the absence itself, two half days of one date and
// another employee's absence do not clash.
TEST_F(AbsenceDialog, OkRefusesAnAbsenceOverlappingAnotherOfTheEmployeeAndNamesIt)
{
    const DWORD anna = AddEmployee("Anna Berger", MA_FRAU);
    const DWORD otto = AddEmployee("Otto Kern", MA_HERR);
    auto store = [](DWORD employee, CDate from, CDate to, int kind, BOOL half, LPCTSTR note) {
        CUrlaubItem u;
        u.m_nEmployeeId = employee;
        u.m_dateFrom = from;
        u.m_dateTo = to;
        u.m_nKind = kind;
        u.m_bHalfDay = half;
        u.m_strNote = note;
        for (int d = 0; d < 5; ++d) u.m_bWeekdays[d] = TRUE;
        EXPECT_TRUE(u.Insert());
        return u.GetRecordId();
    };
    const DWORD whitsun = store(anna, CDate(4, 6, 2012), CDate(8, 6, 2012), CUrlaubItem::KIND_VACATION, FALSE, "Pfingsten");
    store(anna, CDate(11, 6, 2012), CDate(11, 6, 2012), CUrlaubItem::KIND_OTHER, TRUE, "");
    store(otto, CDate(13, 6, 2012), CDate(15, 6, 2012), CUrlaubItem::KIND_VACATION, FALSE, "Otto");
    store(anna, CDate(18, 6, 2012), CDate(), CUrlaubItem::KIND_VACATION, FALSE, "offen");  // counts no day
    struct Case
    {
        const char* what;
        DWORD edited;  // a stored absence edited, 0 a new one
        CDate from, to;
        BOOL half;
        std::vector<const char*> named;  // empty: OK ends the dialog
    } cases[] = {
        {"inside", 0, CDate(6, 6, 2012), CDate(12, 6, 2012), FALSE, {"Pfingsten", "04.06.2012", "08.06.2012"}},
        {"its last day", 0, CDate(1, 6, 2012), CDate(4, 6, 2012), FALSE, {"Pfingsten"}},
        {"a whole day on a half one", 0, CDate(11, 6, 2012), CDate(11, 6, 2012), FALSE, {"Fehltage", "11.06.2012"}},
        {"the absence itself", whitsun, CDate(4, 6, 2012), CDate(9, 6, 2012), FALSE, {}},
        {"two half days", 0, CDate(11, 6, 2012), CDate(11, 6, 2012), TRUE, {}},
        {"another employee's days", 0, CDate(13, 6, 2012), CDate(15, 6, 2012), FALSE, {}},
        {"a stored one without a to date", 0, CDate(18, 6, 2012), CDate(18, 6, 2012), FALSE, {}},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        if (!c.named.empty()) m_boxes.Expect("berschneidet sich");
        CUrlaubItem absence;
        if (c.edited) {
            ASSERT_TRUE(absence.LoadById(c.edited));
        }
        absence.m_nEmployeeId = anna;
        absence.m_dateFrom = c.from;
        absence.m_dateTo = c.to;
        absence.m_bHalfDay = c.half;
        bool focusOnFrom = false;
        LaterOn<CUrlaubEditDlg>("the absence dialog", [&](CUrlaubEditDlg& dlg) {
            ClickItem(dlg.m_hWnd, IDOK);
            if (c.named.empty()) return;
            focusOnFrom = ::GetFocus() == ::GetDlgItem(dlg.m_hWnd, kDateFrom);
            dlg.EndDialog(IDCANCEL);
        });
        const BOOL ok = absence.Edit(nullptr);
        EXPECT_EQ(ok != FALSE, c.named.empty()) << c.what;
        const std::vector<UiCall> shown = Messages();
        ASSERT_EQ(shown.size(), c.named.empty() ? 0u : 1u) << c.what;
        if (c.named.empty()) continue;
        EXPECT_TRUE(focusOnFrom) << c.what;
        EXPECT_NE(shown[0].text.Find("Zeitraum \xFC" "berschneidet sich"), -1) << c.what;
        for (const char* name : c.named) EXPECT_NE(shown[0].text.Find(name), -1) << c.what << ": " << name;
    }
}

// The calendar on the from date moves an empty or equal to date along, not a different one.
TEST_F(AbsenceDialog, PickingTheFromDateMovesAnEmptyOrEqualToDate)
{
    struct Case
    {
        CDate to;
        CDate expectedTo;
    } cases[] = {{CDate(), CDate(10, 5, 2017)}, {CDate(1, 5, 2017), CDate(10, 5, 2017)},
                 {CDate(20, 5, 2017), CDate(20, 5, 2017)}};
    for (const Case& c : cases) {
        m_dlg.m_dateVon = CDate(1, 5, 2017);
        m_dlg.m_dateBis = c.to;
        HWND h = Open();
        LaterOn<CDialog>("the calendar", [](CDialog& calendar) {
            // The calendar opens on the from date; move it on by nine days and take it with Enter.
            if (CWnd* month = calendar.GetDlgItem(kCalendarCtrlId)) month->SetFocus();
            for (int i = 0; i < 9; ++i) PressKey(Qt::Key_Right);
            PressKey(Qt::Key_Return);
        });
        ClickItem(h, 1013);
        EXPECT_EQ(m_dlg.m_dateBis, c.expectedTo) << c.to.Format();
        m_dlg.DestroyWindow();
    }
}

// Edit on a stored absence: its weekdays stay, the kind boxes act as a pair, the fields come back
// after OK; Cancel changes nothing.
TEST_F(AbsenceDialog, EditHandsBackWhatOkConfirmsAndCancelKeepsTheAbsence)
{
    const DWORD anna = AddEmployee("Anna Berger", MA_FRAU, {0, 1, 2, 3, 4});
    CUrlaubItem absence;
    absence.m_nEmployeeId = anna;
    absence.m_dateFrom = CDate(8, 5, 2017);
    absence.m_dateTo = CDate(12, 5, 2017);
    absence.m_bWeekdays[0] = absence.m_bWeekdays[2] = TRUE;  // stored: Monday and Wednesday only
    absence.m_strNote = "Kur";
    ASSERT_TRUE(absence.Insert());

    LaterOn<CUrlaubEditDlg>("the absence dialog", [](CUrlaubEditDlg& dlg) {
        HWND h = dlg.m_hWnd;
        EXPECT_EQ(Panel(h), "2 Arbeitstag(e)");
        EXPECT_EQ(ItemText(h, kWeekdays[0]), "M");
        EXPECT_EQ(ItemText(h, kWeekdays[4]), "F");
        ClickItem(h, kAbsence);
        ::SetWindowText(::GetDlgItem(h, kNote), "Krank");
        ClickItem(h, IDCANCEL);
    });
    EXPECT_FALSE(absence.Edit(nullptr));
    EXPECT_EQ(absence.m_nKind, CUrlaubItem::KIND_VACATION);
    EXPECT_EQ(absence.GetNote(), "Kur");

    LaterOn<CUrlaubEditDlg>("the absence dialog", [](CUrlaubEditDlg& dlg) {
        HWND h = dlg.m_hWnd;
        ClickItem(h, kAbsence);
        EXPECT_TRUE(PumpUntil([&] { return Checked(h, kAbsence) == 1 && Checked(h, kVacation) == 0; }));
        ClickItem(h, kAbsence);  // a second click keeps it: the pair acts as radio buttons
        EXPECT_TRUE(PumpUntil([&] { return dlg.m_nArt == 1 && Checked(h, kAbsence) == 1; }));
        ClickItem(h, kWeekdays[4]);  // Friday counts too
        EXPECT_TRUE(PumpUntil([&] { return Panel(h) == "3 Arbeitstag(e)"; }));
        ::SetWindowText(::GetDlgItem(h, kNote), "Krank");
        Render(h).save(QDir::current().filePath(QStringLiteral("absence_dialog.png")));
        ClickItem(h, IDOK);
    });
    ASSERT_TRUE(absence.Edit(nullptr));
    EXPECT_EQ(absence.m_nKind, CUrlaubItem::KIND_OTHER);
    EXPECT_EQ(absence.GetNote(), "Krank");
    EXPECT_TRUE(absence.m_bWeekdays[0] && absence.m_bWeekdays[2] && absence.m_bWeekdays[4]);
    EXPECT_FALSE(absence.m_bWeekdays[1]);
    EXPECT_EQ(absence.m_nEmployeeId, anna);
    EXPECT_EQ(absence.GetDayTenths(), 30);
}

}  // namespace
