// The year planner on a real record file with five employees and a fixed clock (15 June 2012):
// rows and bars of the year and the group, the grid driven by the mouse, absences stored and
// deleted from the view, the year steps, the printout of chosen months, and one offscreen render
// kept as a picture.
#include "app/absence/UrlaubEditDlg.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainViews.h"
#include "app/shell/QuendalApp.h"
#include "controls/frame/MainChildFrame.h"
#include "controls/markup/HtmlTextCtrl.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "reports/preview/DruckenDlg.h"
#include "core/records/BetriebsferienItem.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/WorkingDays.h"
#include "core/ui/UiServices.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/planner/PlanungDlg.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/controls/MarkupTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>
#include <vector>

namespace {

class PlannerView : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        g_nPlannerYear = 0;
        g_nPlannerGroup = 100;
        // Five employees; Kraus and Weber are in group 1.
        m_schmidt = AddEmployee("2", "Eva Schmidt", -1);
        m_mueller = AddEmployee("1", "Hans Müller", -1);
        m_weber = AddEmployee("5", "Paul Weber", 1);
        m_kraus = AddEmployee("3", "Anna Kraus", 1);
        m_bauer = AddEmployee("4", "Jan Bauer", -1);
        AddAbsence(m_mueller, CDate(4, 6, 2012), CDate(8, 6, 2012), CUrlaubItem::KIND_VACATION, "Urlaub");
        AddAbsence(m_schmidt, CDate(20, 12, 2011), CDate(5, 1, 2012), CUrlaubItem::KIND_VACATION, "Ski");
        m_sick = AddAbsence(m_kraus, CDate(12, 6, 2012), CDate(14, 6, 2012), CUrlaubItem::KIND_OTHER, "krank");
        AddAbsence(m_weber, CDate(1, 9, 2011), CDate(31, 3, 2013), CUrlaubItem::KIND_OTHER, "Elternzeit");
        AddAbsence(m_bauer, CDate(2, 1, 2013), CDate(4, 1, 2013), CUrlaubItem::KIND_VACATION, "");
        AddAbsence(m_bauer, CDate(20, 6, 2012), CDate(), CUrlaubItem::KIND_VACATION, "offen");
    }
    void TearDown() override
    {
        EndOpenDialogs();
        ExpectNoStepWaiting();
        if (m_frame) m_frame->DestroyWindow();
        ResetPageDocuments(FALSE);
        g_bPreviewShowLandscape = 0;
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        DataFolderTest::TearDown();
    }

    static DWORD AddEmployee(LPCTSTR number, LPCTSTR name, int group)
    {
        CMitarbeiter m;
        m.m_strFields[MA_NUMBER] = number;
        m.m_strFields[MA_NAME] = name;
        if (group >= 0) m.m_bGroups[group] = TRUE;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    static DWORD AddAbsence(DWORD employee, CDate from, CDate to, int kind, LPCTSTR note)
    {
        CUrlaubItem a;
        a.m_nEmployeeId = employee;
        a.m_dateFrom = from;
        a.m_dateTo = to;
        a.m_nKind = kind;
        a.m_strNote = note;
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }

    CPlanungDlg& Open(int width = 1000, int height = 420)
    {
        m_frame = new CFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Rahmen"));
        m_frame->MoveWindow(0, 0, width, height);
        m_view = new CPlanungDlg;
        EXPECT_TRUE(m_view->Create(m_view->m_nTemplateId, m_view->m_nMenuId, m_frame));
        m_view->MoveWindow(0, 0, width, height);
        m_view->ShowWindow(SW_SHOW);
        m_frame->ShowWindow(SW_SHOW);
        PumpPending();
        Render(m_frame->m_hWnd);  // the first paint lays the grid out
        return *m_view;
    }
    CPlanCtrl& Grid() { return m_view->m_grid; }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < Grid().m_rows.GetCount(); ++i) rows.emplace_back(Grid().m_rows.GetText(i).GetString());
        return rows;
    }
    int BarOf(DWORD absence)
    {
        for (size_t i = 0; i < Grid().m_bars.size(); ++i)
            if (Grid().m_bars[i]->m_nAbsenceId == absence) return static_cast<int>(i);
        return -1;
    }
    // A click of the left button at a point of the grid's client area.
    void Click(CPoint p, UINT message = WM_LBUTTONDOWN)
    {
        Grid().SendMessage(message, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    DWORD AbsenceOf(DWORD employee)
    {
        for (const CPlanItem* bar : Grid().m_bars)
            if (bar->m_nEmployeeId == employee) return bar->m_nAbsenceId;
        return 0;
    }
    CPoint BarCentre(int bar)
    {
        const CRect r = Grid().m_bars[static_cast<size_t>(bar)]->m_rcDrawn;
        return CPoint(r.CenterPoint().x - Grid().m_nHPos + Grid().m_metrics.nameWidth, r.CenterPoint().y);
    }

    DWORD m_mueller = 0, m_schmidt = 0, m_kraus = 0, m_weber = 0, m_bauer = 0, m_sick = 0;
    CFrameWnd* m_frame = nullptr;
    CPlanungDlg* m_view = nullptr;
    CUiServices* m_oldServices = nullptr;
};

TEST_F(PlannerView, RowsAndBarsOfTheYearAndTheGroup)
{
    CPlanungDlg& view = Open();
    EXPECT_EQ(2012, g_nPlannerYear);
    EXPECT_EQ((std::vector<std::string>{"Bauer, Jan (4)", "Kraus, Anna (3)", "Müller, Hans (1)", "Schmidt, Eva (2)",
                                        "Weber, Paul (5)"}),
              Rows());
    // Every absence touching 2012, also the one spanning it; none of 2013, none without an end.
    EXPECT_EQ(4u, Grid().m_bars.size());
    CString title;
    view.GetDlgItemText(IDC_PLANUNG_TITLE, title);
    EXPECT_EQ(CString("<big><b>Urlaub & Fehltage</big>  <link>2012</link></b>"), title);
    // Opened on the current month.
    EXPECT_EQ(Grid().m_metrics.MonthLeft(6) + 1, Grid().m_nHPos);

    g_nPlannerGroup = 1;
    view.LoadPlan();
    EXPECT_EQ((std::vector<std::string>{"Kraus, Anna (3)", "Weber, Paul (5)"}), Rows());
    g_nPlannerGroup = 7;  // a group without members
    view.LoadPlan();
    EXPECT_TRUE(Rows().empty());

    g_nPlannerGroup = 100;
    view.StepYear(-1);
    EXPECT_EQ(2013, g_nPlannerYear);
    EXPECT_EQ(2u, Grid().m_bars.size());  // the span and Bauer's January
    view.GetDlgItemText(IDC_PLANUNG_TITLE, title);
    EXPECT_NE(-1, title.Find("2013"));
    g_nPlannerYear = 2099;
    view.StepYear(-1);
    EXPECT_EQ(2099, g_nPlannerYear);
    g_nPlannerYear = 1;
    view.StepYear(1);
    EXPECT_EQ(1, g_nPlannerYear);
}

TEST_F(PlannerView, MouseSelectsScrollsAndPans)
{
    Open();
    const int sick = BarOf(m_sick);
    ASSERT_GE(sick, 0);
    ASSERT_FALSE(Grid().m_bars[static_cast<size_t>(sick)]->m_rcDrawn.IsRectEmpty());

    Click(BarCentre(sick));
    EXPECT_EQ(kPlanHitBar, Grid().m_nHitKind);
    EXPECT_EQ(sick, Grid().m_nSelectedBar);
    const PlanMetrics& m = Grid().m_metrics;
    Click(CPoint(m.nameWidth / 2, m.rowHeight * 2 + m.rowHeight / 2));
    EXPECT_EQ(kPlanHitName, Grid().m_nHitKind);
    EXPECT_EQ(0, Grid().m_nSelectedRow);
    EXPECT_EQ(-1, Grid().m_nSelectedBar);
    // A day cell in the fourth row: 1 June lies at the left edge.
    Click(CPoint(m.nameWidth + 3 * m.dayWidth, m.rowHeight * 5 + 2));
    EXPECT_EQ(kPlanHitDay, Grid().m_nHitKind);
    EXPECT_EQ(CDate(4, 6, 2012), Grid().m_hitDate);
    EXPECT_EQ(3, Grid().m_nHitRow);

    // Panning to the left by 40 pixels moves the view 40 pixels on; beyond the start it stops at 0.
    const int start = Grid().m_nHPos;
    Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 100));
    Grid().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(460, 100));
    EXPECT_EQ(start + 40, Grid().m_nHPos);
    Grid().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30000, 100));
    EXPECT_EQ(0, Grid().m_nHPos);
    Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30000, 100));
    Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 100));
    EXPECT_EQ(0, Grid().m_nHPos);

    // All five rows fit: the wheel does nothing.
    EXPECT_EQ(0, Grid().m_ranges.maxV);
    Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(0, Grid().m_nVPos);
}

TEST_F(PlannerView, ScrolledOutRowsLoseTheirBars)
{
    // Room for three rows: two of the five are below.
    Open();
    Grid().MoveWindow(0, 0, 1000, Grid().m_metrics.rowHeight * 5 + 2);
    Render(Grid().m_hWnd);
    const int maxV = Grid().m_ranges.maxV;
    ASSERT_GE(maxV, 2);
    const int urlaub = BarOf(AbsenceOf(m_mueller));  // Müller's, the third row
    ASSERT_GE(urlaub, 0);
    const CPoint krausAt = BarCentre(BarOf(m_sick));  // the second row
    ASSERT_FALSE(Grid().m_bars[static_cast<size_t>(urlaub)]->m_rcDrawn.IsRectEmpty());

    for (int notch = 0; notch < maxV + 2; ++notch)
        Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(maxV, Grid().m_nVPos);  // not beyond the range
    Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    while (Grid().m_nVPos > 2) Grid().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ASSERT_EQ(2, Grid().m_nVPos);
    Render(Grid().m_hWnd);
    // Müller's row is now the first; Kraus's (above) is out of view and its bar is not drawn.
    EXPECT_TRUE(Grid().m_bars[static_cast<size_t>(BarOf(m_sick))]->m_rcDrawn.IsRectEmpty());
    Click(krausAt);  // now Schmidt's row, without a bar in June
    EXPECT_EQ(kPlanHitDay, Grid().m_nHitKind);
    EXPECT_EQ(3, Grid().m_nHitRow);
    Click(BarCentre(urlaub));
    EXPECT_EQ(kPlanHitBar, Grid().m_nHitKind);
    EXPECT_EQ(urlaub, Grid().m_nSelectedBar);
}

TEST_F(PlannerView, StoredEditsMoveTheirBarsAndFailedWritesAreReported)
{
    CPlanungDlg& view = Open();
    const int sick = BarOf(m_sick);
    CUrlaubItem absence;
    ASSERT_TRUE(absence.LoadById(m_sick));

    // Into another month: the bar follows at once.
    absence.m_dateFrom = CDate(2, 10, 2012);
    absence.m_dateTo = CDate(3, 10, 2012);
    ASSERT_TRUE(view.SaveAbsence(absence, sick));
    EXPECT_EQ(CDate(2, 10, 2012), Grid().m_bars[static_cast<size_t>(sick)]->m_dateFrom);
    // Into another year: the bar leaves the plan.
    absence.m_dateFrom = CDate(2, 10, 2013);
    absence.m_dateTo = CDate(3, 10, 2013);
    ASSERT_TRUE(view.SaveAbsence(absence, sick));
    EXPECT_EQ(-1, BarOf(m_sick));
    EXPECT_EQ(3u, Grid().m_bars.size());

    // A new absence gets its bar; a write that fails (a note beyond what a record holds) is
    // reported and leaves the bar as it was.
    CUrlaubItem fresh;
    fresh.m_nEmployeeId = m_bauer;
    fresh.m_dateFrom = fresh.m_dateTo = CDate(24, 12, 2012);
    ASSERT_TRUE(view.AddAbsence(fresh));
    const int bar = BarOf(fresh.GetRecordId());
    ASSERT_GE(bar, 0);
    GetRecordingUiServices().Reset();
    fresh.m_dateTo = CDate(28, 12, 2012);
    fresh.m_strNote = CString('x', 70000);
    EXPECT_FALSE(view.SaveAbsence(fresh, bar));
    EXPECT_EQ(CDate(24, 12, 2012), Grid().m_bars[static_cast<size_t>(bar)]->m_dateTo);
    EXPECT_EQ(1u, GetRecordingUiServices().GetCalls().size());
    CUrlaubItem tooLong;
    tooLong.m_nEmployeeId = m_bauer;
    tooLong.m_dateFrom = tooLong.m_dateTo = CDate(27, 12, 2012);
    tooLong.m_strNote = fresh.m_strNote;
    const size_t bars = Grid().m_bars.size();
    EXPECT_FALSE(view.AddAbsence(tooLong));
    EXPECT_EQ(bars, Grid().m_bars.size());
    EXPECT_EQ(2u, GetRecordingUiServices().GetCalls().size());
}

TEST_F(PlannerView, DeleteAsksFirstAndRemovesTheBar)
{
    CPlanungDlg& view = Open();
    Click(BarCentre(BarOf(m_sick)));
    ASSERT_EQ(kPlanHitBar, Grid().m_nHitKind);

    GetRecordingUiServices().QueueAnswer(IDCANCEL);
    view.SendMessage(WM_COMMAND, ID_PLANUNG_DELETE);
    EXPECT_GE(BarOf(m_sick), 0);
    CUrlaubItem check;
    EXPECT_TRUE(check.LoadById(m_sick));

    GetRecordingUiServices().QueueAnswer(IDOK);
    view.SendMessage(WM_COMMAND, ID_PLANUNG_DELETE);
    EXPECT_EQ(-1, BarOf(m_sick));
    EXPECT_EQ(kPlanHitNone, Grid().m_nHitKind);
    EXPECT_FALSE(check.LoadById(m_sick));

    // A double click on a name row shows that employee.
    const PlanMetrics& m = Grid().m_metrics;
    Click(CPoint(m.nameWidth / 2, m.rowHeight * 3 + 3));
    Grid().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(m.nameWidth / 2, m.rowHeight * 3 + 3));
    PumpPending();
    EXPECT_EQ(static_cast<int>(m_kraus), g_nCurrentMitarbeiter);
}

TEST_F(PlannerView, DoubleClickOnADayEntersAnAbsenceThere)
{
    Open();
    const PlanMetrics& m = Grid().m_metrics;
    // 20 June in Bauer's row (the first).
    const CPoint day(m.nameWidth + m.MonthLeft(6) + 19 * m.dayWidth + m.dayWidth / 2 - Grid().m_nHPos, m.rowHeight * 2 + 5);
    Click(day);
    ASSERT_EQ(kPlanHitDay, Grid().m_nHitKind);
    const size_t bars = Grid().m_bars.size();
    CDate from, to;
    int employee = 0;
    LaterOn<CUrlaubEditDlg>("the absence dialog", [&](CUrlaubEditDlg& dlg) {
        from = dlg.m_dateVon;
        to = dlg.m_dateBis;
        employee = dlg.m_nMitarbeiter;
        ClickItem(dlg.m_hWnd, IDOK);
    });
    Grid().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(day.x, day.y));
    PumpPending();
    EXPECT_EQ(CDate(20, 6, 2012), from);
    EXPECT_EQ(CDate(20, 6, 2012), to);
    EXPECT_EQ(static_cast<int>(m_bauer), employee);
    ASSERT_EQ(bars + 1, Grid().m_bars.size());
    const CPlanItem* added = Grid().m_bars.back();
    EXPECT_EQ(m_bauer, added->m_nEmployeeId);
    CUrlaubItem stored;
    EXPECT_TRUE(stored.LoadById(added->m_nAbsenceId));
    EXPECT_EQ(CDate(20, 6, 2012), stored.m_dateFrom);
}

TEST_F(PlannerView, PrintsTheChosenMonthsThroughTheMonthChoice)
{
    CPlanungDlg& view = Open();
    // "Alle nicht", then January and March.
    LaterOn<CPlanungDruckenDlg>("the month choice", [](CPlanungDruckenDlg& dlg) {
        EXPECT_EQ(12, dlg.m_list.GetItemCount());
        EXPECT_TRUE(dlg.m_list.GetCheck(5));
        ClickItem(dlg.m_hWnd, IDC_PLANUNG_NONE);
        EXPECT_FALSE(dlg.m_list.GetCheck(5));
        dlg.m_list.SetCheck(0, TRUE);
        dlg.m_list.SetCheck(2, TRUE);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    view.SendMessage(WM_COMMAND, ID_PLANUNG_PRINT);
    EXPECT_EQ(2, g_PageDocument.GetPageCount());
    EXPECT_EQ(2, g_LandscapeDocument.GetPageCount());
    EXPECT_EQ(2970, g_LandscapeDocument.m_rcPage.right);
    EXPECT_EQ(1, g_bPreviewShowLandscape);
    std::vector<std::string> titles;
    for (int i = 0; i < g_PageDocument.GetItemCount(); ++i)
        if (g_PageDocument.GetItem(i).m_nSize == 14 && g_PageDocument.GetItem(i).m_nFormat == DT_RIGHT)
            titles.emplace_back(g_PageDocument.GetItem(i).m_strText.GetString());
    EXPECT_EQ((std::vector<std::string>{"Januar 2012", "März 2012"}), titles);

    // No month chosen: nothing recorded, no preview.
    g_bPreviewShowLandscape = 0;
    const int items = g_PageDocument.GetItemCount();
    LaterOn<CPlanungDruckenDlg>("the month choice", [](CPlanungDruckenDlg& dlg) {
        ClickItem(dlg.m_hWnd, IDC_PLANUNG_NONE);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    view.SendMessage(WM_COMMAND, ID_PLANUNG_PRINT);
    EXPECT_EQ(items, g_PageDocument.GetItemCount());
    EXPECT_EQ(0, g_bPreviewShowLandscape);
}

TEST_F(PlannerView, RenderShowsTheSelectedBarAndTheDaysOff)
{
    // A company day off on 11 June, Monday.
    CBetriebsferienItem dayOff;
    dayOff.m_date = CDate(11, 6, 2012);
    ASSERT_TRUE(dayOff.Insert());
    LoadBetriebsferien(GetBetriebsferienList());
    Open(1100, 360);
    Click(BarCentre(BarOf(m_sick)));

    const QImage image = Render(Grid().m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("planner_view.png"))));
    const QImage whole = Render(m_frame->m_hWnd);
    EXPECT_TRUE(whole.save(QDir::current().filePath(QStringLiteral("planner_window.png"))));

    const PlanMetrics& m = Grid().m_metrics;
    const CRect bar = Grid().m_bars[static_cast<size_t>(BarOf(m_sick))]->m_rcDrawn;
    EXPECT_EQ(QColor(236, 110, 0), image.pixelColor(bar.left + 2 - Grid().m_nHPos + m.nameWidth, bar.top + 2));
    const int dayOffX = m.nameWidth + m.MonthLeft(6) + 10 * m.dayWidth + m.dayWidth / 2 - Grid().m_nHPos;
    EXPECT_EQ(QColor(255, 247, 247), image.pixelColor(dayOffX, m.rowHeight * 7 + m.rowHeight / 2));
    const int sundayX = m.nameWidth + m.MonthLeft(6) + 9 * m.dayWidth + m.dayWidth / 2 - Grid().m_nHPos;
    EXPECT_EQ(QColor(247, 247, 247), image.pixelColor(sundayX, m.rowHeight * 7 + m.rowHeight / 2));
}

// A note too long for its bar ends in "..." (a one-day "krank"), and a bar whose start is
// scrolled out of view shows its whole note in the part in view: the pixels of each bar's note
// are those of the note drawn alone into that part, cut at its end as a row name is.
TEST_F(PlannerView, BarNotesEndInDotsAndStayInView)
{
    const DWORD oneDay = AddAbsence(m_bauer, CDate(26, 6, 2012), CDate(26, 6, 2012), CUrlaubItem::KIND_OTHER, "krank");
    Open(1100, 360);
    const PlanMetrics& m = Grid().m_metrics;
    // The view starts at June; the vacation of 4-8 June is pushed half out at the left.
    Grid().m_nHPos = m.MonthLeft(6) + 5 * m.dayWidth;
    const QImage image = Render(Grid().m_hWnd);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("planner_bar_notes.png"))));
    const auto expectNote = [&](DWORD absence, const char* note) {
        SCOPED_TRACE(note);
        const CPlanItem& bar = *Grid().m_bars[static_cast<size_t>(BarOf(absence))];
        ASSERT_FALSE(bar.m_rcDrawn.IsRectEmpty());
        const int shift = m.nameWidth - Grid().m_nHPos;
        const CRect inner(std::max<int>(bar.m_rcDrawn.left, Grid().m_nHPos) + 4 + shift, bar.m_rcDrawn.top + 1,
                          bar.m_rcDrawn.right - 4 + shift, bar.m_rcDrawn.bottom - 1);
        ASSERT_GT(inner.Width(), 0);
        // The note alone, drawn as the grid draws its row names.
        CClientDC screen(&Grid());
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, inner.Width(), inner.Height()));
        CBitmap* oldBitmap = dc.SelectObject(&bitmap);
        CFont* oldFont = dc.SelectObject(&Grid().m_font);
        dc.FillSolidRect(0, 0, inner.Width(), inner.Height(), bar.m_fillColor);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(bar.m_textColor);
        CRect r(0, 0, inner.Width(), inner.Height());
        dc.DrawText(CString(note), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        int differing = 0, ink = 0;
        for (int y = 0; y < inner.Height(); ++y)
            for (int x = 0; x < inner.Width(); ++x) {
                const COLORREF want = dc.GetPixel(x, y);
                const QColor got = image.pixelColor(inner.left + x, inner.top + y);
                ink += want != bar.m_fillColor;
                differing += QColor(GetRValue(want), GetGValue(want), GetBValue(want)) != got;
            }
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
        EXPECT_GT(ink, 0);
        EXPECT_EQ(0, differing);
    };
    expectNote(oneDay, "krank");
    expectNote(AbsenceOf(m_mueller), "Urlaub");
}

// The month choice's headline in every language stays on one line, and neither it nor its rule
// crosses the frame of the panel around it.
TEST_F(PlannerView, TheMonthChoicesHeadlineFitsInEveryLanguage)
{
    const int oldLanguage = CurrentLanguage();
    ASSERT_TRUE(GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    CPlanungDlg& view = Open();
    for (const int language : {0, 2, 3, 4}) {
        SCOPED_TRACE(language);
        CurrentLanguage(language);
        LaterOn<CPlanungDruckenDlg>("the month choice", [&](CPlanungDruckenDlg& dlg) {
            auto* headline = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, 1012)));
            ASSERT_NE(nullptr, headline);
            CMarkupLayout layout;
            const QImage image = RenderLaidOut(dlg.m_hWnd, *headline, layout);
            EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("planner_month_choice_%1.png").arg(language))));
            CRect panel, own;
            ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, 1000), &panel);
            headline->GetWindowRect(&own);
            EXPECT_LT(own.right, panel.right);
            headline->ScreenToClient(&panel);
            int words = 0, top = -1;
            for (const CMarkupPiece& piece : layout) {
                if (piece.kind == MarkupPieceKind::Rule) EXPECT_LT(piece.rect.right, panel.right);
                if (piece.kind != MarkupPieceKind::Word) continue;
                ++words;
                if (top < 0) top = piece.rect.top;
                EXPECT_EQ(top, piece.rect.top) << piece.text.GetString();
            }
            EXPECT_GT(words, 2);
            ClickItem(dlg.m_hWnd, IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, ID_PLANUNG_PRINT);
    }
    CurrentLanguage(oldLanguage);
}

// Every day number of the month header fits its day with a pixel to spare, at the widths the
// view's sizes give: the numbers 10-31 stand apart, none is clipped by its neighbour's line.
TEST_F(PlannerView, DayNumbersFitTheirDays)
{
    Open(1100, 360);
    const PlanMetrics& m = Grid().m_metrics;
    ASSERT_GT(m.dayWidth, 4);
    CClientDC dc(&Grid());
    CFont* old = dc.SelectObject(&Grid().m_smallFont);
    for (int d = 1; d <= 31; ++d) {
        CString number;
        number.Format("%d", d);
        EXPECT_LE(dc.GetTextExtent(number).cx, m.dayWidth - 2) << d;
    }
    dc.SelectObject(old);
    // The numbers are still drawn: the lower half of the day header of 25 June holds their grey.
    const QImage image = Render(Grid().m_hWnd);
    const int left = m.nameWidth + m.MonthLeft(6) + 24 * m.dayWidth + 1 - Grid().m_nHPos;
    int ink = 0;
    for (int x = left; x < left + m.dayWidth - 1; ++x)
        for (int y = m.rowHeight * 3 / 2; y < 2 * m.rowHeight; ++y) ink += image.pixelColor(x, y).red() < 200;
    EXPECT_GT(ink, 3);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("planner_day_numbers.png"))));
}

// In the running main window: the planner from its command, a printout of June in the preview.
TEST_F(PlannerView, PrintsIntoThePreviewOfTheMainWindow)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 1200, 560);
    frame->SendMessage(WM_COMMAND, 32823);
    PumpPending();
    ASSERT_EQ(kPlannerView, frame->m_nCurrentView);
    auto* planner = dynamic_cast<CPlanungDlg*>(frame->m_pChildFrame->m_pView);
    ASSERT_NE(nullptr, planner);
    EXPECT_EQ(5, planner->m_grid.m_rows.GetCount());
    EXPECT_TRUE(Render(frame->m_hWnd).save(QDir::current().filePath(QStringLiteral("planner_main.png"))));

    LaterOn<CPlanungDruckenDlg>("the month choice", [](CPlanungDruckenDlg& dlg) {
        ClickItem(dlg.m_hWnd, IDC_PLANUNG_NONE);
        dlg.m_list.SetCheck(5, TRUE);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    planner->SendMessage(WM_COMMAND, ID_PLANUNG_PRINT);
    PumpPending();
    ASSERT_EQ(kPreviewView, frame->m_nCurrentView);
    auto* preview = dynamic_cast<CDruckenDlg*>(frame->m_pChildFrame->m_pView);
    ASSERT_NE(nullptr, preview);
    EXPECT_TRUE(preview->m_bShowLandscape);
    EXPECT_TRUE(Render(frame->m_hWnd).save(QDir::current().filePath(QStringLiteral("planner_preview.png"))));
    frame->DestroyWindow();
    theTestApp().Reset();
    PumpPending();
    platform::ui::ClearQuit();
}

}  // namespace
