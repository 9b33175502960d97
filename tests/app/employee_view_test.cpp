// The employee view on a real record file with a fixed clock and stand-in dialogs: which employee
// it opens on and shows after a delete, previous and next, the header card and its clicks, the
// time list with its sums, the absence list with the vacation account, and a drive as a user
// would do it (new employee through the sheet, a time entry and an absence, print and CSV).
#include "app/employees/EmployeeIds.h"
#include "app/employees/MitarbeiterDlg.h"
#include "app/shell/QuendalApp.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "app/employeesheet/VacationRows.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/StartRecords.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/store/VarBase.h"
#include "core/text/Money.h"
#include "core/text/StringValueList.h"
#include "core/ui/UiServices.h"
#include "core/values/AbsencePeriod.h"
#include "platform/base/GlobalMem.h"
#include "platform/base/MailLaunch.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/window/PaintNotice.h"
#include "reports/pagedoc/PageDocument.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/core/records/HeldStartRead.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <string>
#include <vector>

namespace {

// What the stand-in dialogs do: the sheet names a new employee, the time-entry and absence
// dialogs fill the record they are given; each answers OK.
struct Fakes
{
    CString newName = "Neu, Nina";
    int newSalutation = MA_FRAU;
    int sheetPage = -1;
    int sheetRuns = 0;
    CDate timeFrom = CDate(12, 6, 2012);
    int absenceFromDay = 4;
    int absenceKind = CUrlaubItem::KIND_VACATION;
    int output = 0;
    bool oversized = false;  // the dialogs fill in a text too long for a record
    DWORD moveTo = 0;        // the time-entry dialog gives the entry to this employee
    std::function<void()> whileOpen;  // what happens elsewhere while a time or absence dialog is open
} g_fakes;

const CString& OversizedText()
{
    static const CString text(static_cast<char>('x'), 70000);
    return text;
}

BOOL FakeNew(CMitarbeiter& employee, CWnd*)
{
    employee.PrepareNew();
    if (employee.m_strFields[MA_NAME].IsEmpty()) {
        employee.m_strFields[MA_NAME] = g_fakes.newName;
        employee.m_nSalutation = g_fakes.newSalutation;
    }
    if (g_fakes.oversized) employee.m_strFields[MA_MEMO] = OversizedText();
    return TRUE;
}

BOOL FakeSheet(CWnd*, CMitarbeiter& employee, int page)
{
    ++g_fakes.sheetRuns;
    if (g_fakes.whileOpen) {
        g_fakes.whileOpen();
        return FALSE;  // as the sheet answers when the employee went meanwhile
    }
    g_fakes.sheetPage = page;
    employee.m_strFields[MA_PHONE] = "0815";
    if (g_fakes.oversized) employee.m_strFields[MA_MEMO] = OversizedText();
    return TRUE;
}

BOOL FakeTime(CZeitItem& entry, CWnd*)
{
    if (entry.m_dateFrom.IsEmpty()) {
        entry.m_dateFrom = entry.m_dateTo = g_fakes.timeFrom;
        entry.m_timeFrom = CTimeOfDay(8, 0);
        entry.m_timeTo = CTimeOfDay(16, 30);
        entry.m_nBreak = 30;
    } else {
        entry.m_timeTo = CTimeOfDay(17, 0);
        // A pasted copy is moved to the next day, as the dialog refuses it over its original.
        if (entry.GetRecordId() == 0) {
            entry.m_dateFrom.AddDays(1);
            entry.m_dateTo.AddDays(1);
        }
    }
    if (g_fakes.oversized) entry.SetNote(OversizedText());
    if (g_fakes.moveTo) entry.m_nEmployeeId = g_fakes.moveTo;
    if (g_fakes.whileOpen) g_fakes.whileOpen();
    return TRUE;
}

BOOL FakeAbsence(CUrlaubItem& absence, CWnd*)
{
    absence.m_dateFrom = CDate(g_fakes.absenceFromDay, 6, 2012);
    absence.m_dateTo = CDate(g_fakes.absenceFromDay + 1, 6, 2012);
    absence.m_nKind = g_fakes.absenceKind;
    for (int d = 0; d < 5; ++d) absence.m_bWeekdays[d] = TRUE;
    absence.m_strNote = g_fakes.oversized ? OversizedText() : CString("Sommer");
    if (g_fakes.whileOpen) g_fakes.whileOpen();
    return TRUE;
}

int FakeOutput(BOOL, CWnd*)
{
    return g_fakes.output;
}

int CellTenths(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return std::atoi(text.c_str());
}

DWORD AddEmployee(LPCTSTR name, int salutation, LPCTSTR number = "")
{
    CMitarbeiter m;
    m.m_strFields[MA_NAME] = name;
    m.m_strFields[MA_NUMBER] = number;
    m.m_nSalutation = salutation;
    m.m_nFirstYear = 2012;
    m.m_aEntitlement.RemoveAll();
    m.m_aEntitlement.Add(25);
    EXPECT_TRUE(m.Insert());
    return m.GetRecordId();
}

DWORD AddTime(DWORD employee, CDate date, CTimeOfDay from, CTimeOfDay to, int breakMinutes = 0, int wage = 0,
              LPCTSTR note = "Arbeit")
{
    CZeitItem z;
    z.m_nEmployeeId = employee;
    z.m_dateFrom = z.m_dateTo = date;
    z.m_timeFrom = from;
    z.m_timeTo = to;
    z.m_nBreak = breakMinutes;
    z.m_bWage = wage > 0;
    z.m_nWage = wage;
    z.SetNote(note);
    EXPECT_TRUE(z.Insert());
    return z.GetRecordId();
}

DWORD AddAbsence(DWORD employee, CDate from, CDate to, int kind, LPCTSTR note = "")
{
    CUrlaubItem u;
    u.m_nEmployeeId = employee;
    u.m_dateFrom = from;
    u.m_dateTo = to;
    u.m_nKind = kind;
    for (int d = 0; d < 5; ++d) u.m_bWeekdays[d] = TRUE;
    u.m_strNote = note;
    EXPECT_TRUE(u.Insert());
    return u.GetRecordId();
}

class EmployeeView : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldSeparator = DecimalSeparator();
        DecimalSeparator(",");
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        g_fakes = Fakes();
        EmployeeViewDialogs dialogs;
        dialogs.editNew = FakeNew;
        dialogs.editEmployee = FakeSheet;
        dialogs.editTime = FakeTime;
        dialogs.editAbsence = FakeAbsence;
        dialogs.chooseOutput = FakeOutput;
        SetEmployeeViewDialogs(dialogs);
        g_nCurrentMitarbeiter = 0;
        g_nCopiedZeitItem = 0;
        InitAbsencePeriod();  // the run's first view keeps the year set here
        SetAbsenceYear(2012);
        GetViewPeriod().SetStart(1, 6, 2012);
        GetViewPeriod().SetEnd(CDate(30, 6, 2012));
    }
    void TearDown() override
    {
        if (m_frame) m_frame->DestroyWindow();
        SetEmployeeViewDialogs(EmployeeViewDialogs());
        SetMailLauncher(nullptr);
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        g_nCurrentMitarbeiter = 0;
        g_nCopiedZeitItem = 0;
        const char separator[2] = {m_oldSeparator, 0};
        DecimalSeparator(separator);
        DataFolderTest::TearDown();
    }

    void Close()
    {
        if (m_frame) m_frame->DestroyWindow();
        m_frame = nullptr;
        m_view = nullptr;
    }
    CMitarbeiterDlg& Open()
    {
        Close();
        m_frame = new CFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Rahmen"));
        m_frame->MoveWindow(0, 0, 900, 560);
        m_view = new CMitarbeiterDlg;
        EXPECT_TRUE(m_view->Create(m_view->m_nTemplateId, m_view->m_nMenuId, m_frame));
        m_view->MoveWindow(0, 0, 900, 560);
        m_view->ShowWindow(SW_SHOW);
        m_frame->ShowWindow(SW_SHOW);
        return *m_view;
    }
    void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id); }
    void ClickSpin(int id, bool left)
    {
        QWidget* w = WidgetOf(m_view->GetDlgItem(id)->m_hWnd);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(left ? 3 : w->width() - 3, w->height() / 2));
    }
    std::string Headline()
    {
        CString text;
        m_view->GetDlgItem(IDC_EMP_HEADLINE)->GetWindowText(text);
        return std::string(text);
    }
    std::string TimeCell(int row, int column) { return std::string(m_view->m_listZeit.GetCellText(row, column)); }
    std::string AbsenceCell(int row, int column)
    {
        return std::string(m_view->m_listUrlaub.GetCellText(row, column));
    }
    std::string TimeFooter(int column) { return std::string(m_view->m_footerZeit.GetColumnText(column)); }
    std::string AbsenceFooter(int column) { return std::string(m_view->m_footerUrlaub.GetColumnText(column)); }
    // The headline, the cells of both lists and their sums.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> rows{Headline()};
        for (int r = 0; r < m_view->m_listZeit.GetItemCount(); ++r)
            for (int c = 0; c < 3; ++c) rows.push_back(TimeCell(r, c));
        for (int r = 0; r < m_view->m_listUrlaub.GetItemCount(); ++r)
            for (int c = 0; c < 4; ++c) rows.push_back(AbsenceCell(r, c));
        rows.push_back(TimeFooter(2));
        rows.push_back(AbsenceFooter(3));
        return rows;
    }

    CFrameWnd* m_frame = nullptr;
    CMitarbeiterDlg* m_view = nullptr;
    CUiServices* m_oldServices = nullptr;
    char m_oldSeparator = ',';
};

TEST_F(EmployeeView, OpensOnTheCurrentEmployeeElseLastIdElseTheFirstByDisplayText)
{
    const DWORD schmidt = AddEmployee("Eva Schmidt", MA_FRAU);
    const DWORD kraus = AddEmployee("Kraus GmbH", MA_NONE);
    const DWORD mueller = AddEmployee("Hans Müller", MA_HERR);
    struct Case
    {
        const char* what;
        int current;
        int lastId;
        DWORD shown;
        const char* headline;
    } cases[] = {
        {"current", static_cast<int>(schmidt), static_cast<int>(mueller), schmidt, " Schmidt, Eva"},
        {"none current, LastID", 0, static_cast<int>(mueller), mueller, " Müller, Hans"},
        {"LastID deleted", 0, 999, kraus, " Kraus GmbH"},
        {"current deleted", 998, static_cast<int>(schmidt), schmidt, " Schmidt, Eva"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        g_nCurrentMitarbeiter = c.current;
        CGlobalDaten().SetInt("LastID", c.lastId);
        Open();
        EXPECT_EQ(static_cast<int>(c.shown), g_nCurrentMitarbeiter);
        EXPECT_EQ(c.headline, Headline());
    }
    // The view remembers the employee on display when it closes.
    Close();
    EXPECT_EQ(static_cast<int>(schmidt), CGlobalDaten().GetInt("LastID", 0));
}

TEST_F(EmployeeView, AnEmptyFolderShowsNoEmployeeAndOnlyTheAccountRow)
{
    CMitarbeiterDlg& view = Open();
    EXPECT_EQ(0, g_nCurrentMitarbeiter);
    EXPECT_EQ(0, view.m_listZeit.GetItemCount());
    ASSERT_EQ(1, view.m_listUrlaub.GetItemCount());
    EXPECT_EQ("<b>Jahresurlaub 2012", AbsenceCell(0, 1));
    EXPECT_EQ("", AbsenceFooter(3));
    // The commands that need an employee do nothing.
    Command(ID_TIME_NEW);
    Command(ID_ABSENCE_NEW);
    Command(ID_EMP_DELETE);
    EXPECT_EQ(0, view.m_listZeit.GetItemCount());
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());
}

TEST_F(EmployeeView, StepsThroughEmployeesAndStopsAtTheEnds)
{
    const DWORD a = AddEmployee("Anna Alt", MA_FRAU);
    const DWORD b = AddEmployee("Bert Berg", MA_HERR);
    const DWORD c = AddEmployee("Carl Cech", MA_HERR);
    g_nCurrentMitarbeiter = static_cast<int>(a);
    CMitarbeiterDlg& view = Open();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        DWORD shown;
    } steps[] = {
        {"previous on the first", [&] { Command(ID_EMP_PREVIOUS); }, a},
        {"spin back on the first", [&] { view.OnSpinEmployee(1); }, a},
        {"next", [&] { Command(ID_EMP_NEXT); }, b},
        {"spin forward", [&] { view.OnSpinEmployee(-1); }, c},
        {"next on the last", [&] { Command(ID_EMP_NEXT); }, c},
        {"spin forward on the last", [&] { view.OnSpinEmployee(-1); }, c},
        {"spin back", [&] { view.OnSpinEmployee(1); }, b},
        {"previous", [&] { Command(ID_EMP_PREVIOUS); }, a},
        {"the spin's right arrow clicked", [&] { ClickSpin(IDC_EMP_SPIN, false); }, b},
        {"the spin's left arrow clicked", [&] { ClickSpin(IDC_EMP_SPIN, true); }, a},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(static_cast<int>(s.shown), g_nCurrentMitarbeiter);
    }
}

TEST_F(EmployeeView, DeleteShowsTheEmployeeBeforeItOrTheNewFirstOrNone)
{
    const DWORD a = AddEmployee("Anna Alt", MA_FRAU);
    const DWORD b = AddEmployee("Bert Berg", MA_HERR);
    const DWORD c = AddEmployee("Carl Cech", MA_HERR);
    AddTime(b, CDate(12, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(9, 0));
    struct Case
    {
        const char* what;
        DWORD deleted;
        DWORD shown;
    } cases[] = {{"middle", b, a}, {"first", a, c}, {"only", c, 0}};
    g_nCurrentMitarbeiter = static_cast<int>(b);
    Open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        g_nCurrentMitarbeiter = static_cast<int>(k.deleted);
        GetRecordingUiServices().QueueAnswer(IDOK);
        Command(ID_EMP_DELETE);
        EXPECT_EQ(static_cast<int>(k.shown), g_nCurrentMitarbeiter);
        CMitarbeiter gone;
        EXPECT_FALSE(gone.LoadById(k.deleted));
    }
    // Cancel keeps the employee.
    const DWORD d = AddEmployee("Dora Dorn", MA_FRAU);
    Open();
    ASSERT_EQ(static_cast<int>(d), g_nCurrentMitarbeiter);
    GetRecordingUiServices().QueueAnswer(IDCANCEL);
    Command(ID_EMP_DELETE);
    CMitarbeiter kept;
    EXPECT_TRUE(kept.LoadById(d));
    EXPECT_EQ(static_cast<int>(d), g_nCurrentMitarbeiter);
}

TEST_F(EmployeeView, TheCardShowsTheDefaultFieldsAndItsClicksActSafely)
{
    CMitarbeiter m;
    m.m_strFields[MA_NAME] = "Hans Müller";
    m.m_strFields[MA_NUMBER] = "17";
    m.m_strFields[MA_STREET] = "Hauptstr. 1";
    m.m_strFields[MA_CITY] = "Bonn";
    m.m_strFields[MA_PHONE] = "0228 1";
    m.m_strFields[MA_EMAIL] = "hans@example.de";
    m.m_dateBirthday = CDate(3, 4, 1970);
    m.m_dateCheckIn = CDate(15, 6, 2012);
    m.m_timeCheckIn = CTimeOfDay(8, 15);
    ASSERT_TRUE(m.Insert());
    g_nCurrentMitarbeiter = static_cast<int>(m.GetRecordId());
    CMitarbeiterDlg& view = Open();
    CFieldCtrl& card = view.m_wndFieldCard;
    const char* labels[11] = {"Nummer:", "Name:", "Strasse:", "Stadt:", "Geb.Dat.:", "", "Telefon:", "Handy:",
                              "E-Mail:", "Gruppen:", "Anwesend:"};
    const std::string values[11] = {"17", "Hans Müller", "Hauptstr. 1", "Bonn", std::string(CDate(3, 4, 1970).Format()),
                                    "", "0228 1", "", "hans@example.de", "", "seit 08:15 Uhr"};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i], std::string(card.m_strLabels[i]));
        EXPECT_EQ(values[i], std::string(card.m_strValues[i]));
    }
    EXPECT_TRUE(card.m_bBold[1]);
    EXPECT_EQ(1, card.m_nLink[8]);

    view.m_nFieldKind[7] = 9;  // the mobile row shows the web address for the clicks below
    std::vector<std::vector<std::string>> launched;
    SetMailLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return TRUE;
    });
    struct Click
    {
        const char* what;
        int row;
        CString value;  // written into the row before the click
        std::vector<std::string> mail;  // the mail program's last argument, when one starts
        const char* opened;             // the shell's target, when one opens
        bool refused;                   // a message instead
        int sheetPage;                  // -1 no sheet
    } clicks[] = {
        {"mail", 8, "hans@example.de", {"mailto:hans@example.de?subject=Neue%20Nachricht"}, nullptr, false, -1},
        {"mail with a line break", 8, "a@b.de\r\nBcc: x@y.de", {}, nullptr, true, -1},
        {"mail that looks like an option", 8, "--attach=/etc/passwd@x", {"mailto:--attach%3D%2Fetc%2Fpasswd@x?subject=Neue%20Nachricht"}, nullptr, false, -1},
        {"mail without at sign", 8, "hans", {}, nullptr, false, -1},
        {"web without scheme", 7, "www.example.de", {}, "http://www.example.de", false, -1},
        {"https", 7, "https://example.de/x", {}, "https://example.de/x", false, -1},
        {"another scheme", 7, "javascript:alert(1)", {}, nullptr, true, -1},
        {"file", 7, "file:///etc/passwd", {}, nullptr, true, -1},
        {"blank inside", 7, "www.a.de -x", {}, nullptr, true, -1},
        {"empty web", 7, "", {}, nullptr, false, -1},
        {"present row", 10, "seit 08:15 Uhr", {}, nullptr, false, -1},
        {"empty row", 5, "", {}, nullptr, false, -1},
        {"street opens the address page", 2, "Hauptstr. 1", {}, nullptr, false, 0},
        {"groups open the groups page", 9, "", {}, nullptr, false, 1},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        launched.clear();
        g_fakes.sheetRuns = 0;
        GetRecordingUiServices().ClearCalls();
        card.m_strValues[c.row] = c.value;
        card.m_nClickedRow = c.row;
        view.OnFieldCardClick();
        PumpPending();
        if (c.mail.empty()) {
            EXPECT_TRUE(launched.empty());
        } else {
            ASSERT_EQ(1u, launched.size());
            EXPECT_EQ("xdg-email", launched[0].front());
            EXPECT_EQ(c.mail[0], launched[0].back());
            EXPECT_EQ(3u, launched[0].size());  // program, --utf8, the URI: nothing else
        }
        int shellOpens = 0, boxes = 0;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls()) {
            if (call.kind == UiCallKind::ShellOpen) {
                ++shellOpens;
                EXPECT_EQ(c.opened ? c.opened : "", std::string(call.text));
            }
            if (call.kind == UiCallKind::ShowMessageBox) ++boxes;
        }
        EXPECT_EQ(c.opened ? 1 : 0, shellOpens);
        EXPECT_EQ(c.refused ? 1 : 0, boxes);
        if (c.sheetPage >= 0) {
            EXPECT_EQ(1, g_fakes.sheetRuns);
            EXPECT_EQ(c.sheetPage, g_fakes.sheetPage);
        } else {
            EXPECT_EQ(0, g_fakes.sheetRuns);
        }
    }
    // The sheet's change is stored and shown.
    CMitarbeiter stored;
    ASSERT_TRUE(stored.LoadById(m.GetRecordId()));
    EXPECT_EQ(CString("0815"), stored.GetField(MA_PHONE));
    EXPECT_EQ("0815", std::string(card.m_strValues[6]));
}

// The time list with the focus marks its current row, and nothing else of it changes.
TEST_F(EmployeeView, TheTimeListWithTheFocusMarksItsCurrentRow)
{
    const DWORD e = AddEmployee("Hans Müller", MA_HERR);
    AddTime(e, CDate(2, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(9, 45));
    AddTime(e, CDate(3, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(12, 0));
    AddTime(e, CDate(4, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(16, 30), 30);
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    CListCtrl& list = view.m_listZeit;
    ASSERT_EQ(3, list.GetItemCount());
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    ::SetFocus(nullptr);
    PumpPending();
    const QImage off = Render(list.m_hWnd);
    list.SetFocus();
    PumpPending();
    const QImage on = Render(list.m_hWnd);
    on.save(QDir::current().filePath(QStringLiteral("employee_time_list_focus.png")));
    const QRect changed = Differing(off, on);
    EXPECT_FALSE(changed.isEmpty()) << "no focus mark";
    const QRect place = RowPlaceInPicture(list.m_hWnd, 1);
    EXPECT_TRUE(place.contains(changed));
    // The mark's lower edge shows above the grid line that ends the row.
    EXPECT_GT(DifferingOnLine(off, on, place.bottom() - 1, place.left(), place.right()), place.width() / 4);
}

TEST_F(EmployeeView, TimeRowsAndSumsFollowTheShownColumns)
{
    const DWORD e = AddEmployee("Hans Müller", MA_HERR);
    AddTime(e, CDate(12, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(16, 30), 30, 1250, "Büro");
    AddTime(e, CDate(2, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(9, 45));
    AddTime(e, CDate(3, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(9, 10), 30);  // break longer than the span
    AddTime(e, CDate(1, 7, 2012), CTimeOfDay(9, 0), CTimeOfDay(10, 0));     // outside the period
    {
        CGlobalDaten settings;
        SetListenFeld(settings, 3, 1);
        SetListenFeld(settings, 4, 1);
        SetListenColor(settings, 4, 9);  // an index outside the colours is white
    }
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    ASSERT_EQ(3, view.m_listZeit.GetItemCount());
    EXPECT_EQ(std::string(CDate(2, 6, 2012).Format()), TimeCell(0, 0));
    EXPECT_EQ("09:00 - 09:45", TimeCell(0, 1));
    EXPECT_EQ("0:45", TimeCell(0, 2));
    EXPECT_EQ("", TimeCell(0, 3));
    EXPECT_EQ("0:00", TimeCell(1, 2));
    EXPECT_EQ("8:00", TimeCell(2, 2));
    EXPECT_EQ("12,50", TimeCell(2, 3));
    EXPECT_EQ("100,00", TimeCell(2, 4));
    EXPECT_EQ("Büro", TimeCell(2, 5));
    EXPECT_EQ(RGB(255, 255, 255), view.m_listZeit.m_columnBackColors[4]);
    EXPECT_EQ("<b>Gesamt:", TimeFooter(0));
    EXPECT_EQ("<b>8:45", TimeFooter(2));
    EXPECT_EQ("<b>100,00", TimeFooter(4));

    // The sums read the cells, whichever separator they hold.
    struct Cells
    {
        const char* hours;
        const char* wage;
        const char* hourSum;
        const char* wageSum;
    } cells[] = {{"7:30", "12,34", "<b>7:30", "<b>12,34"}, {"0:05", "12.34", "<b>0:05", "<b>12,34"}};
    for (const Cells& c : cells) {
        SCOPED_TRACE(c.hours);
        for (int row = 0; row < 3; ++row) {
            view.m_listZeit.SetCellText(row, 2, row == 0 ? c.hours : "");
            view.m_listZeit.SetCellText(row, 4, row == 0 ? c.wage : "");
        }
        view.UpdateSums();
        EXPECT_EQ(c.hourSum, TimeFooter(2));
        EXPECT_EQ(c.wageSum, TimeFooter(4));
    }

    // Hours hidden: the wage is the only sum, in the list column of the wage.
    {
        CGlobalDaten settings;
        SetListenFeld(settings, 2, 0);
        SetListenFeld(settings, 3, 0);
    }
    view.SetupColumns();
    view.FillZeitList();
    view.UpdateSums();
    EXPECT_EQ(2, view.m_nWageColumn);
    EXPECT_EQ("100,00", TimeCell(2, 2));
    EXPECT_EQ("<b>100,00", TimeFooter(2));
}

TEST_F(EmployeeView, PeriodSpinStepsMonthsOrYears)
{
    const DWORD e = AddEmployee("Hans Müller", MA_HERR);
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    struct Step
    {
        CDate start, end;
        int delta;
        CDate newStart, newEnd;
    } steps[] = {
        {CDate(1, 6, 2012), CDate(30, 6, 2012), 1, CDate(1, 5, 2012), CDate(31, 5, 2012)},
        {CDate(1, 1, 2012), CDate(31, 1, 2012), 1, CDate(1, 12, 2011), CDate(31, 12, 2011)},
        {CDate(1, 12, 2012), CDate(31, 12, 2012), -1, CDate(1, 1, 2013), CDate(31, 1, 2013)},
        {CDate(1, 2, 2012), CDate(29, 2, 2012), 0, CDate(1, 2, 2012), CDate(29, 2, 2012)},
        {CDate(15, 1, 2012), CDate(10, 12, 2012), 1, CDate(1, 1, 2011), CDate(31, 12, 2011)},
        {CDate(1, 1, 2012), CDate(31, 12, 2012), -1, CDate(1, 1, 2013), CDate(31, 12, 2013)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.start.Format()) + " " + std::to_string(s.delta));
        GetViewPeriod().m_start = s.start;
        GetViewPeriod().m_end = s.end;
        view.OnSpinPeriod(s.delta);
        EXPECT_EQ(s.newStart, GetViewPeriod().m_start);
        EXPECT_EQ(s.newEnd, GetViewPeriod().m_end);
    }
    EXPECT_EQ(" 2013", std::string(view.m_wndPeriodTitle.GetText()));
}

TEST_F(EmployeeView, AbsencesOfTheYearWithTheAccountAndTheYearsShareOfAnAbsenceAcrossNewYear)
{
    const DWORD e = AddEmployee("Hans Müller", MA_HERR);  // 25 days a year from 2012
    // 27., 28. and 31.12.2012, then 2.-4.1.2013 (New Year's Day is a holiday).
    const DWORD winter = AddAbsence(e, CDate(27, 12, 2012), CDate(4, 1, 2013), CUrlaubItem::KIND_VACATION, "Winter");
    const DWORD ill = AddAbsence(e, CDate(4, 6, 2012), CDate(5, 6, 2012), CUrlaubItem::KIND_OTHER, "krank");
    const DWORD along = AddAbsence(e, CDate(1, 12, 2011), CDate(31, 1, 2014), CUrlaubItem::KIND_OTHER, "lang");
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    auto row = [&](DWORD id) { return view.m_listUrlaub.FindItemData(id); };
    ASSERT_EQ(4, view.m_listUrlaub.GetItemCount());
    EXPECT_EQ(0, view.m_listUrlaub.GetItemData(0));
    EXPECT_EQ("<b>Jahresurlaub 2012", AbsenceCell(0, 1));
    EXPECT_EQ("<b>25,0", AbsenceCell(0, 3));
    EXPECT_EQ("27.12 - 31.12.2012", AbsenceCell(row(winter), 0));
    EXPECT_EQ("3,0", AbsenceCell(row(winter), 3));
    EXPECT_EQ("", AbsenceCell(row(winter), 2));
    EXPECT_EQ("2,0", AbsenceCell(row(ill), 2));
    EXPECT_EQ(kAbsencePicture, view.m_listUrlaub.GetItemImage(row(ill)));
    EXPECT_EQ(kVacationPicture, view.m_listUrlaub.GetItemImage(row(winter)));
    EXPECT_EQ("<b>22,0", AbsenceFooter(3));  // 25 less 3 days in 2012

    view.OnSpinYear(-1);  // 2013
    ASSERT_EQ(3, view.m_listUrlaub.GetItemCount());
    EXPECT_EQ(" Urlaub & Fehltage 2013", std::string(view.m_wndYearTitle.GetText()));
    EXPECT_EQ("<b>47,0", AbsenceCell(0, 3));  // 25 + 25 less the 3 taken in 2012
    EXPECT_EQ("01.01 - 04.01.2013", AbsenceCell(row(winter), 0));
    EXPECT_EQ("3,0", AbsenceCell(row(winter), 3));
    // Neither end in 2013: listed all the same, with the days of 2013 only.
    ASSERT_GE(row(along), 1);
    EXPECT_EQ("01.01 - 31.12.2013", AbsenceCell(row(along), 0));
    CUrlaubItem whole;
    ASSERT_TRUE(whole.LoadById(along));
    EXPECT_LT(CellTenths(AbsenceCell(row(along), 2)), whole.GetDayTenths());
    EXPECT_GT(CellTenths(AbsenceCell(row(along), 2)), 2000);
    EXPECT_EQ("<b>44,0", AbsenceFooter(3));

    // More vacation than available: the rest is bold and red. 2.7.-3.8.2012: 25 days.
    view.OnSpinYear(1);
    AddAbsence(e, CDate(2, 7, 2012), CDate(3, 8, 2012), CUrlaubItem::KIND_VACATION);
    view.ReloadCurrent();
    EXPECT_EQ("<b><red>-3,0", AbsenceFooter(3));
    view.OnSpinYear(-1);
    EXPECT_EQ("<b>22,0", AbsenceCell(0, 3));  // 50 less the 28 taken in 2012
}

// A year before the entitlement's first year has no account: vacation taken then is charged to
// the first year, and its own footer shows no rest, never a debt the account does not hold.
TEST_F(EmployeeView, AYearBeforeTheEntitlementsFirstYearShowsNoRest)
{
    const DWORD e = AddEmployee("Hans M\xFCller", MA_HERR);
    CMitarbeiter employee;
    ASSERT_TRUE(employee.LoadById(e));
    employee.m_nFirstYear = 2027;
    ASSERT_TRUE(employee.Update());
    AddAbsence(e, CDate(21, 12, 2026), CDate(23, 12, 2026), CUrlaubItem::KIND_VACATION, "Winter");
    AddAbsence(e, CDate(2, 11, 2026), CDate(3, 11, 2026), CUrlaubItem::KIND_OTHER, "krank");
    g_nCurrentMitarbeiter = static_cast<int>(e);
    SetAbsenceYear(2026);
    CMitarbeiterDlg& view = Open();
    ASSERT_EQ(3, view.m_listUrlaub.GetItemCount());
    EXPECT_EQ("<b>Jahresurlaub 2026", AbsenceCell(0, 1));
    EXPECT_EQ("<b>0,0", AbsenceCell(0, 3));
    EXPECT_EQ("", AbsenceFooter(3));
    EXPECT_EQ("<b>2,0", AbsenceFooter(2));
    EXPECT_TRUE(Render(view.m_hWnd).save(QDir::current().filePath(QStringLiteral("employee_view_before_account.png"))));
    view.OnSpinYear(-1);  // 2027: the first year's account holds the three days
    EXPECT_EQ("<b>22,0", AbsenceCell(0, 3));
    EXPECT_EQ("", AbsenceFooter(3));
    AddAbsence(e, CDate(4, 1, 2027), CDate(4, 1, 2027), CUrlaubItem::KIND_VACATION);
    view.ReloadCurrent();
    EXPECT_EQ("<b>21,0", AbsenceFooter(3));
    view.OnSpinYear(1);  // back in 2026
    EXPECT_EQ("", AbsenceFooter(3));
}

// The card's check-in row and the year headline are texts of the language file like the labels,
// and a longer translated column title widens its column.
TEST_F(EmployeeView, TheCardsCheckInTheYearHeadlineAndTheColumnTitlesSpeakTheChosenLanguageWhole)
{
    CMitarbeiter m;
    m.m_strFields[MA_NAME] = "Hans Mueller";
    m.m_dateCheckIn = CDate(15, 6, 2012);  // today
    m.m_timeCheckIn = CTimeOfDay(8, 15);
    ASSERT_TRUE(m.Insert());
    g_nCurrentMitarbeiter = static_cast<int>(m.GetRecordId());
    const int oldLanguage = CurrentLanguage();
    ASSERT_TRUE(GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    struct Case
    {
        int language;
        const char* since;  // before the time as the language writes it
        const char* headline;
    } cases[] = {
        {0, "seit ", " Urlaub & Fehltage 2012"},
        {2, "since ", " Vacation & absence days 2012"},
        {3, "depuis ", " Cong\xE9s & absences 2012"},
        {4, "desde ", " Vacaciones & ausencias 2012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CurrentLanguage(c.language);
        CMitarbeiterDlg& view = Open();
        EXPECT_EQ(c.since + std::string(CTimeOfDay(8, 15).Format()),
                  std::string(view.m_wndFieldCard.m_strValues[10]));
        EXPECT_EQ(c.headline, std::string(view.m_wndYearTitle.GetText()));
        // Every column title is shown whole (the last column of each list takes the rest).
        for (CNewListCtrl2* list :
             {static_cast<CNewListCtrl2*>(&view.m_listZeit), static_cast<CNewListCtrl2*>(&view.m_listUrlaub)})
            for (int column = 0; column < list->GetColumnCount(); ++column) {
                const CString title = list->GetColumnTitle(column);
                EXPECT_GE(list->GetColumnWidth(column), list->GetStringWidth(title) + 12)
                    << title.GetString();
            }
    }
    Close();
    CurrentLanguage(oldLanguage);
    GetLanguageTable().Clear();
}

// A click on a column title sorts the absences by that column, which can move the account row
// from the top; the footer still takes the available days from the account row.
TEST_F(EmployeeView, TheAbsenceFooterFollowsTheAccountRowWhereverASortPutsIt)
{
    const DWORD e = AddEmployee("Hans Müller", MA_HERR);                                           // 25 days
    AddAbsence(e, CDate(4, 6, 2012), CDate(8, 6, 2012), CUrlaubItem::KIND_VACATION, "Pfingsten");  // 4 days
    AddAbsence(e, CDate(20, 3, 2012), CDate(20, 3, 2012), CUrlaubItem::KIND_VACATION, "Arzt");     // 1 day
    const DWORD third =
        AddAbsence(e, CDate(2, 7, 2012), CDate(3, 7, 2012), CUrlaubItem::KIND_OTHER, "Zahnarzt");
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    EXPECT_EQ("<b>20,0", AbsenceFooter(3));
    for (int column : {1, 3}) {  // "Notiz", "Urlaub"
        SCOPED_TRACE(column);
        NMLISTVIEW click{};
        click.hdr.hwndFrom = view.m_listUrlaub.m_hWnd;
        click.hdr.idFrom = IDC_EMP_ABSENCE_LIST;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        view.SendMessage(WM_NOTIFY, IDC_EMP_ABSENCE_LIST, reinterpret_cast<LPARAM>(&click));
        ASSERT_NE(0, view.m_listUrlaub.GetItemData(0));  // the account row moved
        view.UpdateSums();
        EXPECT_EQ("<b>20,0", AbsenceFooter(3));
        EXPECT_EQ("<b>2,0", AbsenceFooter(2));
    }
    // Deleting a row after such a sort sums what is left.
    view.m_listUrlaub.SelectItem(view.m_listUrlaub.FindItemData(third));
    GetRecordingUiServices().QueueAnswer(IDOK);
    Command(ID_ABSENCE_DELETE);
    EXPECT_EQ("", AbsenceFooter(2));
    EXPECT_EQ("<b>20,0", AbsenceFooter(3));
}

// The column dialog's choice rebuilds the time list's columns and recolours the absence list; both
// lists keep showing the employee's rows and sums.
TEST_F(EmployeeView, TheColumnChoiceRebuildsTheTimeColumnsAndKeepsBothListsFilled)
{
    const DWORD e = AddEmployee("Hans Müller", MA_HERR);
    AddTime(e, CDate(12, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(16, 30), 30, 1250, "Büro");
    AddAbsence(e, CDate(4, 6, 2012), CDate(8, 6, 2012), CUrlaubItem::KIND_VACATION, "Pfingsten");
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    EmployeeViewDialogs dialogs = GetEmployeeViewDialogs();
    dialogs.editColumns = [](CWnd*) {
        CGlobalDaten settings;
        SetListenFeld(settings, 4, 1);    // the wage shown
        SetListenFeld(settings, 5, 0);    // the note hidden
        SetListen2Color(settings, 3, 4);  // vacation red
        return TRUE;
    };
    SetEmployeeViewDialogs(dialogs);
    Command(ID_EMP_COLUMNS);
    ASSERT_EQ(4, view.m_listZeit.GetColumnCount());
    ASSERT_EQ(1, view.m_listZeit.GetItemCount());
    EXPECT_EQ("100,00", TimeCell(0, 3));
    EXPECT_EQ("<b>8:00", TimeFooter(2));
    EXPECT_EQ("<b>100,00", TimeFooter(3));
    EXPECT_EQ(RGB(255, 234, 234), view.m_listUrlaub.m_columnBackColors[3]);
    ASSERT_EQ(2, view.m_listUrlaub.GetItemCount());
    EXPECT_EQ("<b>25,0", AbsenceCell(0, 3));
    EXPECT_EQ("<b>21,0", AbsenceFooter(3));
}

// A user's round: a new employee through the sheet, a time entry and an absence, an edit, a
// copy and paste, deleting both, printing into the preview and a CSV file.
TEST_F(EmployeeView, CreateBookEditDeletePrintAndWriteCsv)
{
    AddEmployee("Eva Schmidt", MA_FRAU, "2");
    AddEmployee("Kraus GmbH", MA_NONE, "3");
    CMitarbeiterDlg& view = Open();
    Command(ID_EMP_NEW);
    EXPECT_EQ(" Neu, Nina", Headline());
    const int nina = g_nCurrentMitarbeiter;
    CMitarbeiter stored;
    ASSERT_TRUE(stored.LoadById(static_cast<DWORD>(nina)));
    ASSERT_EQ(1, stored.m_aEntitlement.GetSize());  // the yearly vacation of the settings

    Command(ID_TIME_NEW);
    ASSERT_EQ(1, view.m_listZeit.GetItemCount());
    EXPECT_TRUE(view.m_listZeit.IsItemSelected(0));
    EXPECT_EQ("8:00", TimeCell(0, 2));
    EXPECT_EQ("<b>8:00", TimeFooter(2));
    Command(ID_TIME_EDIT);
    EXPECT_EQ("08:00 - 17:00", TimeCell(0, 1));
    EXPECT_EQ("8:30", TimeCell(0, 2));
    Command(ID_TIME_COPY);
    EXPECT_NE(0, g_nCopiedZeitItem);
    Command(ID_TIME_PASTE);  // the break is not copied
    ASSERT_EQ(2, view.m_listZeit.GetItemCount());
    EXPECT_EQ("<b>17:30", TimeFooter(2));

    // A new entry outside the view period moves the period to its month and selects it.
    g_fakes.timeFrom = CDate(3, 8, 2012);
    Command(ID_TIME_NEW);
    EXPECT_EQ(CDate(1, 8, 2012), GetViewPeriod().m_start);
    ASSERT_EQ(1, view.m_listZeit.GetItemCount());
    EXPECT_TRUE(view.m_listZeit.IsItemSelected(0));
    GetRecordingUiServices().QueueAnswer(IDOK);
    Command(ID_TIME_DELETE);
    EXPECT_EQ(0, view.m_listZeit.GetItemCount());

    Command(ID_ABSENCE_NEW);
    ASSERT_EQ(2, view.m_listUrlaub.GetItemCount());
    EXPECT_TRUE(view.m_listUrlaub.IsItemSelected(1));
    EXPECT_EQ("2,0", AbsenceCell(1, 3));
    EXPECT_EQ("<b>18,0", AbsenceFooter(3));
    // The account row opens the sheet on its vacation page.
    view.m_listUrlaub.SelectItem(0);
    Command(ID_ABSENCE_EDIT);
    PumpPending();
    EXPECT_EQ(3, g_fakes.sheetPage);

    // Print: the time list into both page documents, then the preview is asked for.
    GetViewPeriod().SetStart(1, 6, 2012);
    GetViewPeriod().SetEnd(CDate(30, 6, 2012));
    view.FillZeitList();
    g_fakes.output = 0;
    Command(ID_EMP_PRINT);
    EXPECT_GT(g_PageDocument.GetPageCount(), 0);
    EXPECT_GT(g_LandscapeDocument.GetPageCount(), 0);
    // CSV of the absence list.
    g_fakes.output = 1;
    const std::string path = DataPath("liste.csv");
    GetRecordingUiServices().QueueAnswer(TRUE, path.c_str());
    Command(ID_EMP_CSV);
    const std::string csv = ReadData("liste.csv");
    EXPECT_NE(std::string::npos, csv.find("\"Jahresurlaub 2012\"")) << csv;
    EXPECT_NE(std::string::npos, csv.find("Sommer")) << csv;

    // Delete the absence (the account row in the selection is passed over).
    view.m_listUrlaub.SetItemSelected(0, TRUE);
    view.m_listUrlaub.SetItemSelected(1, TRUE);
    GetRecordingUiServices().QueueAnswer(IDOK);
    Command(ID_ABSENCE_DELETE);
    EXPECT_EQ(1, view.m_listUrlaub.GetItemCount());
    EXPECT_EQ("", AbsenceFooter(3));
}

// A store that refuses a record: every command that stores tells it once (a file error by the
// store's own box, any other refusal by the view's or the sheet's), keeps showing what the store
// holds and stores nothing.
TEST_F(EmployeeView, ARefusedStoreIsToldOnceAndTheViewShowsWhatTheStoreHolds)
{
    const DWORD e = AddEmployee("Hans Müller", MA_HERR);
    const DWORD copied = AddTime(e, CDate(12, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(16, 0));
    g_fakes.timeFrom = CDate(13, 6, 2012);  // a new entry beside the stored one, not over it
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    const UINT commands[] = {ID_EMP_NEW,   ID_EMP_EDIT,   ID_TIME_NEW,
                             ID_TIME_EDIT, ID_TIME_PASTE, ID_ABSENCE_NEW};
    for (const bool fileError : {true, false}) {
        for (const UINT command : commands) {
            SCOPED_TRACE(std::to_string(command) + (fileError ? " file error" : " record too long"));
            g_nCopiedZeitItem = static_cast<int>(copied);
            g_fakes.oversized = !fileError;
            view.m_listZeit.SelectItem(0);
            GetRecordingUiServices().ClearCalls();
            if (fileError) CVarBase::SetIoHook([](VarIo, ULONGLONG, UINT) { return FALSE; });
            Command(command);
            CVarBase::SetIoHook(nullptr);
            std::vector<CString> boxes;
            for (const UiCall& call : GetRecordingUiServices().TakeCalls())
                if (call.kind == UiCallKind::ShowMessageBox || call.kind == UiCallKind::MessageBox)
                    boxes.push_back(call.text);
            ASSERT_EQ(1u, boxes.size());
            if (!fileError) {
                EXPECT_GE(boxes[0].Find("nicht gespeichert"), 0) << boxes[0].GetString();
            }
            EXPECT_EQ(static_cast<int>(e), g_nCurrentMitarbeiter);
            EXPECT_EQ(" M\xFCller, Hans", Headline());
            EXPECT_EQ("", std::string(view.m_wndFieldCard.m_strValues[6]));  // the sheet's phone not shown
            ASSERT_EQ(1, view.m_listZeit.GetItemCount());
            EXPECT_EQ("08:00 - 16:00", TimeCell(0, 1));
            EXPECT_EQ(1, view.m_listUrlaub.GetItemCount());
        }
    }
    int employees = 0;
    for (CMitarbeiter m; m.GetNext();) ++employees;
    EXPECT_EQ(1, employees);
}

// An entry given to another employee in the dialog leaves the list shown and its sum at once,
// edited or new; it is listed with the employee it was given to.
TEST_F(EmployeeView, AnEntryGivenToAnotherEmployeeLeavesTheListAndTheSum)
{
    const DWORD hans = AddEmployee("Hans M\xFCller", MA_HERR);
    const DWORD eva = AddEmployee("Eva Schmidt", MA_FRAU);
    const DWORD moved = AddTime(hans, CDate(11, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(12, 0));
    AddTime(hans, CDate(13, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(10, 0));
    g_nCurrentMitarbeiter = static_cast<int>(hans);
    CMitarbeiterDlg& view = Open();
    ASSERT_EQ(2, view.m_listZeit.GetItemCount());
    EXPECT_EQ("<b>6:00", TimeFooter(2));

    g_fakes.moveTo = eva;
    view.m_listZeit.SelectItem(view.m_listZeit.FindItemData(moved));
    Command(ID_TIME_EDIT);
    ASSERT_EQ(1, view.m_listZeit.GetItemCount());
    EXPECT_EQ(-1, view.m_listZeit.FindItemData(moved));
    EXPECT_EQ("<b>2:00", TimeFooter(2));
    Command(ID_TIME_NEW);
    EXPECT_EQ(1, view.m_listZeit.GetItemCount());
    EXPECT_EQ("<b>2:00", TimeFooter(2));

    g_nCurrentMitarbeiter = static_cast<int>(eva);
    view.ReloadCurrent();
    ASSERT_EQ(2, view.m_listZeit.GetItemCount());
    EXPECT_GE(view.m_listZeit.FindItemData(moved), 0);
}

// Two stored vacations over the same days (stored before they were refused, or by two stations
// at once) take each day once off the account: 2.-6.7. and 4.-11.7.2012 are 8 working days, not
// 5 + 6; so does the next year's remainder and the vacation page of the sheet.
TEST_F(EmployeeView, OverlappingVacationsTakeADayOnceOffTheAccount)
{
    const DWORD e = AddEmployee("Hans M\xFCller", MA_HERR);  // 25 days a year from 2012
    AddAbsence(e, CDate(2, 7, 2012), CDate(6, 7, 2012), CUrlaubItem::KIND_VACATION, "Sommer");
    AddAbsence(e, CDate(4, 7, 2012), CDate(11, 7, 2012), CUrlaubItem::KIND_VACATION, "Reise");
    g_nCurrentMitarbeiter = static_cast<int>(e);
    CMitarbeiterDlg& view = Open();
    ASSERT_EQ(3, view.m_listUrlaub.GetItemCount());
    EXPECT_EQ("<b>17,0", AbsenceFooter(3));  // 25 less 8
    view.OnSpinYear(-1);
    EXPECT_EQ("<b>42,0", AbsenceCell(0, 3));  // 25 + 25 less 8
    view.OnSpinYear(1);

    CStringValueList taken;
    CollectVacationTaken(e, taken);
    ASSERT_EQ(1, taken.GetCount());
    EXPECT_EQ(80u, taken.GetValue(0));

    // Deleting one of them gives back only the days it alone covered.
    view.m_listUrlaub.SelectItem(view.m_listUrlaub.FindItemData(AddAbsence(e, CDate(9, 7, 2012), CDate(9, 7, 2012),
                                                                           CUrlaubItem::KIND_VACATION)));
    view.ReloadCurrent();
    EXPECT_EQ("<b>17,0", AbsenceFooter(3));
    for (int row = 0; row < view.m_listUrlaub.GetItemCount(); ++row)
        view.m_listUrlaub.SetItemSelected(row, AbsenceCell(row, 1) == "Reise");
    GetRecordingUiServices().QueueAnswer(IDOK);
    Command(ID_ABSENCE_DELETE);
    EXPECT_EQ("<b>19,0", AbsenceFooter(3));  // 2.-6.7. and 9.7. are left
}

// Another station deletes the employee while a time-entry or absence dialog is open: OK says so
// and stores nothing, for a new entry and for one given to that employee.
TEST_F(EmployeeView, AnEntryForAnEmployeeDeletedAtAnotherStationIsNotStored)
{
    const DWORD hans = AddEmployee("Hans M\xFCller", MA_HERR);
    CMitarbeiterDlg& view = Open();
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    for (const UINT command : {ID_TIME_NEW, ID_ABSENCE_NEW, ID_TIME_EDIT}) {
        SCOPED_TRACE(std::to_string(command));
        const DWORD gone = AddEmployee("Eva Schmidt", MA_FRAU);
        g_nCurrentMitarbeiter = static_cast<int>(command == ID_TIME_EDIT ? hans : gone);
        view.ReloadCurrent();
        if (command == ID_TIME_EDIT) {
            AddTime(hans, CDate(11, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(12, 0));
            view.ReloadCurrent();
            view.m_listZeit.SelectItem(0);
            g_fakes.moveTo = gone;
        }
        g_fakes.whileOpen = [&] {
            AtStation<CMitarbeiter> atOther(other);
            ASSERT_TRUE(atOther.LoadById(gone));
            ASSERT_TRUE(atOther.DeleteWithEntries());
        };
        GetRecordingUiServices().ClearCalls();
        Command(command);
        g_fakes.whileOpen = nullptr;
        g_fakes.moveTo = 0;
        std::vector<CString> boxes;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls())
            if (call.kind == UiCallKind::ShowMessageBox) boxes.push_back(call.text);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_GE(boxes[0].Find("Mitarbeiter gel\xF6scht"), 0) << boxes[0].GetString();
        for (CZeitItem z; z.GetNext();) EXPECT_NE(gone, z.m_nEmployeeId);
        for (CUrlaubItem u; u.GetNext();) EXPECT_NE(gone, u.m_nEmployeeId);
    }
    // The edited entry stays with its employee.
    CZeitItem kept;
    ASSERT_TRUE(kept.GetNext());
    EXPECT_EQ(hans, kept.m_nEmployeeId);
    other.Close();
}

// The sheet answers FALSE for an employee deleted at another station while it was open: the view
// moves on to the one before it, as after its own delete.
TEST_F(EmployeeView, AnEmployeeDeletedElsewhereWhileItsSheetWasOpenLeavesTheView)
{
    AddEmployee("Eva Schmidt", MA_FRAU);
    const DWORD hans = AddEmployee("Hans M\xFCller", MA_HERR);
    g_nCurrentMitarbeiter = static_cast<int>(hans);
    Open();
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    g_fakes.whileOpen = [&] {
        AtStation<CMitarbeiter> atOther(other);
        ASSERT_TRUE(atOther.LoadById(hans));
        ASSERT_TRUE(atOther.DeleteWithEntries());
    };
    Command(ID_EMP_EDIT);
    g_fakes.whileOpen = nullptr;
    EXPECT_EQ(" Schmidt, Eva", Headline());
    Command(ID_EMP_NEXT);  // he is gone from the order too
    EXPECT_EQ(" Schmidt, Eva", Headline());
    other.Close();
}

// The employee's lock between stations: while one station stores an entry of the employee, the
// other cannot delete that employee, and while one deletes it, the other stores no entry of it.
TEST_F(EmployeeView, StoringAnEntryAndDeletingItsEmployeeExcludeEachOther)
{
    const DWORD hans = AddEmployee("Hans M\xFCller", MA_HERR);
    CVarBase other;
    other.m_strPath = g_VarBase.m_strPath;
    // A lock held elsewhere fails after the retries of a fake clock, at no real wait.
    DWORD now = 0;
    CVarBase::LockTiming fast;
    fast.tick = [&now] { return now; };
    fast.sleep = [&now](DWORD ms) { now += ms; };
    const CVarBase::LockTiming old = CVarBase::GetLockTiming();
    CVarBase::SetLockTiming(fast);
    {
        CEmployeeLock deleting(other, hans);
        ASSERT_TRUE(deleting);
        CZeitItem entry;
        entry.m_nEmployeeId = hans;
        entry.m_dateFrom = entry.m_dateTo = CDate(11, 6, 2012);
        EXPECT_EQ(ENTRY_FAILED, StoreEntryOfEmployee(entry, hans));
        EXPECT_FALSE(entry.IsUsed());
    }
    {
        CEmployeeLock storing(g_VarBase, hans);
        ASSERT_TRUE(storing);
        AtStation<CMitarbeiter> atOther(other);
        ASSERT_TRUE(atOther.LoadById(hans));
        EXPECT_FALSE(atOther.DeleteWithEntries());
    }
    CVarBase::SetLockTiming(old);
    CMitarbeiter still;
    EXPECT_TRUE(still.LoadById(hans));
    other.Close();
}

TEST_F(EmployeeView, RendersThreeEmployees)
{
    const DWORD mueller = AddEmployee("Hans Müller", MA_HERR, "1");
    AddEmployee("Eva Schmidt", MA_FRAU, "2");
    AddEmployee("Kraus GmbH", MA_NONE, "3");
    AddTime(mueller, CDate(11, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(16, 30), 30, 1250, "Büro");
    AddTime(mueller, CDate(12, 6, 2012), CTimeOfDay(7, 45), CTimeOfDay(15, 15), 30, 1250, "Lager");
    AddTime(mueller, CDate(13, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(12, 0), 0, 0, "Schulung");
    AddAbsence(mueller, CDate(4, 6, 2012), CDate(8, 6, 2012), CUrlaubItem::KIND_VACATION, "Pfingsten");
    AddAbsence(mueller, CDate(20, 3, 2012), CDate(20, 3, 2012), CUrlaubItem::KIND_OTHER, "Arzt");
    g_nCurrentMitarbeiter = static_cast<int>(mueller);
    CMitarbeiterDlg& view = Open();
    view.m_listZeit.SelectItem(1);
    PumpPending();
    const QImage image = Render(view.m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("employee_view.png"))));
}

}  // namespace

// Set up as the first view behind the start-up read, the view shows what its own walks show,
// without reading the record file again; a later set-up walks the file itself.
TEST_F(EmployeeView, TheFirstSetUpBehindTheStartReadShowsWhatItsWalksShowWithoutReadingTheFile)
{
    const DWORD berg = AddEmployee("Bert Berg", MA_HERR);
    const DWORD alt = AddEmployee("Anna Alt", MA_FRAU);
    AddTime(alt, CDate(4, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(12, 0));
    AddTime(berg, CDate(5, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(17, 0), 30);
    AddTime(alt, CDate(31, 5, 2012), CTimeOfDay(8, 0), CTimeOfDay(9, 0));
    AddTime(alt, CDate(29, 6, 2012), CTimeOfDay(13, 0), CTimeOfDay(15, 30));
    AddAbsence(alt, CDate(11, 6, 2012), CDate(12, 6, 2012), CUrlaubItem::KIND_VACATION, "Urlaub");
    AddAbsence(berg, CDate(2, 7, 2012), CDate(2, 7, 2012), CUrlaubItem::KIND_OTHER);
    AddAbsence(alt, CDate(1, 12, 2011), CDate(2, 12, 2011), CUrlaubItem::KIND_VACATION);
    Open();
    const std::vector<std::string> walked = Shown();
    ASSERT_EQ(" Alt, Anna", walked[0]);
    Close();

    g_nCurrentMitarbeiter = 0;
    ReadStartRecords(TRUE);
    // A walk reads the whole small file as one window from block 1.
    const ULONGLONG window = ReadData("quendal.vdt").size() - 256;
    std::vector<ULONGLONG> windows;
    CVarBase::LockTiming timing;
    timing.onLock = [&](ULONGLONG offset, ULONGLONG length) {
        if (offset == 256 && length == window) windows.push_back(length);
    };
    CVarBase::SetLockTiming(timing);
    Open();
    CVarBase::SetLockTiming(CVarBase::LockTiming());
    EXPECT_TRUE(windows.empty());
    EXPECT_EQ(walked, Shown());
    EXPECT_EQ(nullptr, TakeStartRecords());
    // The records were handed over once: stepping on walks the file again.
    Close();
    windows.clear();
    CVarBase::SetLockTiming(timing);
    Open();
    CVarBase::SetLockTiming(CVarBase::LockTiming());
    EXPECT_FALSE(windows.empty());
    EXPECT_EQ(walked, Shown());
}

namespace {

// The user-interface thread's part once the start-up read has ended, as the program's message
// loop does it: the read is taken over and the windows are told.
void TellStartReadEnded(CWnd& window)
{
    EndStartRead();
    window.SendMessageToDescendants(WM_START_READ_ENDED);
    window.SendMessage(WM_START_READ_ENDED);
}

}  // namespace

// Set up while the start-up read still runs (a large file), the view is shown and painted with
// no employee, a busy cursor over it, and what it shows once the read has ended is what a set-up
// behind the ended read shows; closed before that, it keeps the remembered employee.
TEST_F(EmployeeView, SetUpWhileTheStartReadRunsItShowsNoEmployeeAndFillsWhenTheReadEnds)
{
    const DWORD berg = AddEmployee("Bert Berg", MA_HERR);
    const DWORD alt = AddEmployee("Anna Alt", MA_FRAU);
    AddTime(alt, CDate(4, 6, 2012), CTimeOfDay(8, 0), CTimeOfDay(12, 0));
    AddTime(berg, CDate(5, 6, 2012), CTimeOfDay(9, 0), CTimeOfDay(17, 0), 30);
    AddAbsence(alt, CDate(11, 6, 2012), CDate(12, 6, 2012), CUrlaubItem::KIND_VACATION, "Urlaub");
    CGlobalDaten().SetInt("LastID", static_cast<int>(berg));
    ReadStartRecords(TRUE);
    Open();
    const std::vector<std::string> behindTheRead = Shown();
    ASSERT_EQ(" Berg, Bert", behindTheRead[0]);
    Close();
    g_nCurrentMitarbeiter = 0;

    {
        HeldStartRead read(TRUE);
        CMitarbeiterDlg& view = Open();
        PumpPending();
        EXPECT_TRUE(view.IsAwaitingStartRead());
        EXPECT_EQ(" ", Headline());
        EXPECT_EQ(0, view.m_listZeit.GetItemCount());
        EXPECT_EQ(0, view.m_listUrlaub.GetItemCount());
        EXPECT_EQ("", TimeFooter(2));
        EXPECT_EQ("", AbsenceFooter(3));
        view.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::LoadCursor(nullptr, IDC_APPSTARTING), ::GetCursor());
        EXPECT_TRUE(Render(m_frame->m_hWnd).save(QDir::current().filePath(QStringLiteral("employee_view_awaiting.png"))));
        Close();
        EXPECT_EQ(static_cast<int>(berg), CGlobalDaten().GetInt("LastID", 0)) << "closed before it showed one";

        CMitarbeiterDlg& again = Open();
        read.Release();
        ASSERT_TRUE(PumpUntil([&] { return read.Ended(); }));
        bool repainted = false;
        AfxCallAfterNextPaint(again.m_hWnd, [&] { repainted = true; });
        TellStartReadEnded(*m_frame);
        EXPECT_FALSE(again.IsAwaitingStartRead());
        EXPECT_EQ(behindTheRead, Shown());
        EXPECT_TRUE(PumpUntil([&] { return repainted; })) << "the filled view is painted";
        EXPECT_TRUE(Render(m_frame->m_hWnd).save(QDir::current().filePath(QStringLiteral("employee_view_filled.png"))));
    }
    // Set up once the read has ended on its thread, the view takes it over at once.
    Close();
    HeldStartRead read(TRUE);
    read.Release();
    ASSERT_TRUE(PumpUntil([&] { return read.Ended(); }));
    Open();
    EXPECT_FALSE(m_view->IsAwaitingStartRead());
    EXPECT_EQ(behindTheRead, Shown());
}

// A command to the view while the read runs waits for it and acts on the whole list of
// employees; so does a card swipe's lookup.
TEST_F(EmployeeView, ACommandWhileTheStartReadRunsWaitsForItAndActsOnTheWholeData)
{
    const DWORD berg = AddEmployee("Bert Berg", MA_HERR);
    const DWORD alt = AddEmployee("Anna Alt", MA_FRAU);
    HeldStartRead read(TRUE);
    CMitarbeiterDlg& view = Open();
    ASSERT_TRUE(view.IsAwaitingStartRead());
    read.ReleaseElsewhere();
    Command(ID_EMP_NEXT);
    EXPECT_FALSE(IsStartReadPending());
    EXPECT_FALSE(view.IsAwaitingStartRead());
    // It opened on the first by display text and stepped to the next.
    EXPECT_EQ(static_cast<int>(berg), g_nCurrentMitarbeiter);
    EXPECT_EQ(" Berg, Bert", Headline());
    Command(ID_EMP_PREVIOUS);
    EXPECT_EQ(static_cast<int>(alt), g_nCurrentMitarbeiter);
}
