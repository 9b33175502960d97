/*
 * Sums the net minutes and wage cents of one year by month for an employee group and shows them as
 * bars with a yearly total. Group, year and mode are globals, so the choice outlasts the dialog.
 * Handlers change a global first and then rebuild the display from it. Recalculate has to run
 * before UpdateTotals, which prints the totals it leaves in the members, while UpdateTitle needs
 * only the globals.
 */
#include "reports/views/StatistikDlg.h"

#include "controls/ddx/ValueExchange.h"
#include "controls/widgets/MyTabCtrl.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/store/RecordWalk.h"
#include "core/text/Money.h"
#include "core/values/Period.h"
#include "reports/views/ReportViews.h"
#include "reports/yearchoice/YearChoice.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

int g_nStatisticsGroup = kAllGroups;
// While this is 0, the constructor fills in the current year; a dialog opened later finds the year
// last chosen and keeps it.
int g_nStatisticsYear = 0;
int g_nStatisticsMode = 0;

namespace {

constexpr UINT IDD_STATISTIK = 203;
constexpr UINT IDR_STATISTIK_MENU = 199;
constexpr UINT IDR_STATISTIK_TOOLBAR = 188;
constexpr UINT IDB_STATISTIK_TOOLBAR = 201;
constexpr int IDC_TABS = 1014;
constexpr int IDC_CHART = 1083;
constexpr int IDC_NOTE = 1005;
constexpr int IDC_TOTAL = 1022;
constexpr UINT IDS_HOURS_NAME = 184;
constexpr UINT IDS_WAGES_NAME = 185;
constexpr UINT IDS_TOTAL_HOURS = 186;
constexpr UINT IDS_NOTE_HOURS = 187;
constexpr UINT IDS_TOTAL_MONEY = 188;
constexpr UINT IDS_NOTE_MONEY = 189;
constexpr UINT IDS_TITLE_HOURS = 190;
constexpr UINT IDS_TITLE_MONEY = 191;
constexpr UINT IDS_PRINT_HOURS = 192;
constexpr UINT IDS_PRINT_MONEY = 193;
constexpr UINT IDS_HOURS_UNIT = 194;
constexpr COLORREF kSeriesColor = 0x00B400;
constexpr COLORREF kSelectedTab = 0xD1B499;

// Narrows a sum for the chart's int and for %ld, which reads a LONG: 3,000,000,000 becomes
// 2,147,483,647 instead of wrapping to a negative number.
LONG ClampLong(LONGLONG v)
{
    return static_cast<LONG>(std::clamp<LONGLONG>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Gathers the sums of every employee met in the walk and picks out the group's members only
// afterwards, so the order of the records does not matter.
YearStatistics ComputeYearStatistics(int year, int group)
{
    YearStatistics sums;
    CPeriod wholeYear;
    wholeYear.m_start = CDate(1, 1, year);
    wholeYear.SetEnd(CDate(31, 12, year));
    // One walk of the file; an entry may lie before its employee, so the sums are kept by
    // employee id until the members are known.
    std::unordered_map<DWORD, YearStatistics> byEmployee;
    std::vector<DWORD> members;
    CMitarbeiter employee;
    CZeitItem entry;
    CZeitPeriodFilter inYear(wholeYear);
    CRecordWalk walk;
    walk.Add(employee);
    walk.Add(entry, &inYear);
    // Remembers the last employee's sums to spare a lookup while entries of one employee follow
    // each other. The pointer stays valid when the map grows, since unordered_map does not move
    // its elements. The null test covers a first entry whose employee id is 0.
    DWORD lastId = 0;
    YearStatistics* last = nullptr;
    while (CVarData* record = walk.Next()) {
        // Both record objects are reused during the walk, so the address tells which kind was
        // read, and what is needed later is copied out at once.
        if (record == &employee) {
            if (IsInViewGroup(employee, group)) members.push_back(employee.GetRecordId());
            continue;
        }
        // The start date alone decides, whatever the filter lets through: an entry from 31
        // December into 1 January counts in full in the old year's December.
        if (entry.m_dateFrom.GetYear() != year) continue;
        if (!last || entry.m_nEmployeeId != lastId) {
            lastId = entry.m_nEmployeeId;
            last = &byEmployee[lastId];
        }
        // Month 1-12 to the index 0-11; a month out of range counts in January or December.
        const int month = std::clamp(entry.m_dateFrom.Month(), 1, 12) - 1;
        const int minutes = entry.GetNetMinutes();
        last->minutes[month] += minutes;
        // Widened before multiplying so that the product cannot overflow an int. The division
        // drops fractions of a cent per entry: 50 minutes at 1250 cents an hour give 62500 / 60 =
        // 1041. Entries without m_bWage add minutes but no cents.
        if (entry.m_bWage) last->cents[month] += static_cast<LONGLONG>(minutes) * entry.m_nWage / 60;
    }
    // Entries whose employee is not in the group, or has no record, drop out here; members without
    // entries are skipped.
    for (const DWORD id : members) {
        const auto it = byEmployee.find(id);
        if (it == byEmployee.end()) continue;
        for (int m = 0; m < 12; ++m) {
            sums.minutes[m] += it->second.minutes[m];
            sums.cents[m] += it->second.cents[m];
        }
    }
    return sums;
}

// Adding 29 makes the integer division round up from 31 minutes: 90 gives 119 / 60 = 1, 91 gives
// 120 / 60 = 2.
LONGLONG StatisticsHours(LONGLONG minutes)
{
    return (minutes + 29) / 60;
}

IMPLEMENT_DYNAMIC(CStatistikDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CStatistikDlg, CMainChildDlg)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_TABS, &CStatistikDlg::OnTab)
    ON_CBN_SELCHANGE(IDC_VIEW_GROUP, &CStatistikDlg::OnGroupChanged)
    ON_BN_CLICKED(IDC_VIEW_LINK, &CStatistikDlg::OnLink)
    ON_NOTIFY(UDN_DELTAPOS, IDC_VIEW_SPIN, &CStatistikDlg::OnSpin)
    ON_COMMAND(ID_VIEW_PERIOD, &CStatistikDlg::OnChooseYear)
    ON_COMMAND(ID_VIEW_PRINT, &CStatistikDlg::OnPrint)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PERIOD, &CStatistikDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PRINT, &CStatistikDlg::OnUpdateAlways)
END_MESSAGE_MAP()

CStatistikDlg::CStatistikDlg()
{
    m_nTemplateId = IDD_STATISTIK;
    m_nMenuId = IDR_STATISTIK_MENU;
    m_nToolbarId = IDR_STATISTIK_TOOLBAR;
    m_nToolbarBitmapId = IDB_STATISTIK_TOOLBAR;
    m_nNavigationMenuId = IDR_VIEW_NAVIGATION;
    // Done before a window exists, because OnInitDialog already uses the year for the title and
    // the sums.
    StartViewYear(g_nStatisticsYear);
}

CStatistikDlg::~CStatistikDlg() = default;

// Returns null while there is no window or the control is not attached to a CMyTabCtrl, so callers
// have to test the result.
CMyTabCtrl* CStatistikDlg::Tabs()
{
    CWnd* item = m_hWnd ? GetDlgItem(IDC_TABS) : nullptr;
    return item ? dynamic_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(item->m_hWnd)) : nullptr;
}

BOOL CStatistikDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    // The combo needs its entries before UpdateData(FALSE) can select the stored group among them.
    FillViewGroupCombo(this, IDC_VIEW_GROUP);
    if (CMyTabCtrl* tabs = Tabs()) {
        tabs->SetCurSel(g_nStatisticsMode);
        tabs->m_backColor = m_backColor;
        tabs->m_tabFill = m_boxColor;
        tabs->m_outlineColor = m_frameColor;
        tabs->m_selectedFill = kSelectedTab;
    }
    // The chart must be attached before Recalculate, which repaints it.
    m_chart.AttachDlgItem(IDC_CHART, this);
    m_chart.m_backColor = m_boxColor;
    UpdateData(FALSE);
    UpdateTitle();
    Recalculate();
    UpdateTotals();
    return TRUE;
}

void CStatistikDlg::DoDataExchange(CDataExchange* pDX)
{
    CMainChildDlg::DoDataExchange(pDX);
    // Runs both ways: UpdateData(FALSE) shows the global's group, UpdateData(TRUE) stores the
    // user's choice in it.
    DDX_BitmapCombo(pDX, IDC_VIEW_GROUP, g_nStatisticsGroup);
}

// Computes the totals of both modes but gives the chart only the current mode's series, replacing
// the previous one.
void CStatistikDlg::Recalculate()
{
    m_sums = ComputeYearStatistics(g_nStatisticsYear, g_nStatisticsGroup);
    m_chart.RemoveAllSeries();
    CStatSeries series;
    series.m_color = kSeriesColor;
    series.m_nType = kStatBars;
    series.SetMonthLabels(CDate(1, 1, g_nStatisticsYear));
    m_nTotalHours = 0;
    m_nTotalMoney = 0;
    for (int i = 0; i < 12; ++i) {
        // The totals add the rounded month values, so they match the bars: two months of 90
        // minutes show 1 + 1 = 2 hours, not 3. Money likewise drops the cents of each month.
        const LONGLONG hours = StatisticsHours(m_sums.minutes[i]);
        const LONGLONG money = m_sums.cents[i] / 100;
        series.SetValue(i, static_cast<int>(ClampLong(g_nStatisticsMode == 1 ? money : hours)));
        m_nTotalHours += hours;
        m_nTotalMoney += money;
    }
    CLangString label, unit;
    label.LoadString(g_nStatisticsMode == 1 ? IDS_WAGES_NAME : IDS_HOURS_NAME);
    if (g_nStatisticsMode == 1)
        unit = CurrencySymbol();
    else
        unit.LoadString(IDS_HOURS_UNIT);
    CString name;
    name.Format("%s %04d: %ld %s", label.GetString(), g_nStatisticsYear,
                ClampLong(g_nStatisticsMode == 1 ? m_nTotalMoney : m_nTotalHours), unit.GetString());
    series.m_strName = name;
    m_chart.AddSeries(series);
    // Invalidate only marks the chart as stale; UpdateWindow paints it before the handler goes on.
    m_chart.Invalidate();
    m_chart.UpdateWindow();
}

void CStatistikDlg::UpdateTotals()
{
    CLangString total, note;
    if (g_nStatisticsMode == 1) {
        total.Format(IDS_TOTAL_MONEY, ClampLong(m_nTotalMoney), CurrencySymbol().GetString());
        note.Format(IDS_NOTE_MONEY, CurrencySymbol().GetString());
    } else {
        total.Format(IDS_TOTAL_HOURS, ClampLong(m_nTotalHours));
        note.LoadString(IDS_NOTE_HOURS);
    }
    SetDlgItemText(IDC_TOTAL, total);
    SetDlgItemText(IDC_NOTE, note);  // "<r>": the dialog's note-box painter aligns it right
}

// The title is the text of the link control, whose click opens the year choice.
void CStatistikDlg::UpdateTitle()
{
    CLangString title;
    if (g_nStatisticsMode == 1)
        title.Format(IDS_TITLE_MONEY, CurrencySymbol().GetString(), g_nStatisticsYear);
    else
        title.Format(IDS_TITLE_HOURS, g_nStatisticsYear);
    SetDlgItemText(IDC_VIEW_LINK, title);
}

void CStatistikDlg::Refresh()
{
    UpdateTitle();
    Recalculate();
    UpdateTotals();
}

void CStatistikDlg::SetMode(int mode)
{
    // Stored before the tab is moved: if SetCurSel reports a click, OnTab finds both values equal
    // and does not call back into here.
    g_nStatisticsMode = mode;
    if (CMyTabCtrl* tabs = Tabs(); tabs && tabs->m_nSelected != mode) tabs->SetCurSel(mode);
    Refresh();
}

// Places the tabs directly above the header box, after the base class has handled the new size.
// Sizes can arrive before the controls exist, hence the early return.
void CStatistikDlg::OnSize(UINT nType, int cx, int cy)
{
    CMainChildDlg::OnSize(nType, cx, cy);
    CMyTabCtrl* tabs = Tabs();
    CWnd* header = GetDlgItem(kHeaderPlaceholderId);
    if (!tabs || !header) return;
    CRect box, tab;
    header->GetWindowRect(&box);
    ScreenToClient(&box);
    tabs->GetWindowRect(&tab);
    ScreenToClient(&tab);
    // The tabs overlap the box by one pixel: with the box at 40 and tabs 24 high, they span 17 to
    // 41.
    tabs->MoveWindow(tab.left, box.top + 1 - tab.Height(), tab.Width(), tab.Height());
}

void CStatistikDlg::OnTab()
{
    CMyTabCtrl* tabs = Tabs();
    // A click on the tab already selected costs no new walk through the records.
    if (tabs && tabs->m_nSelected != g_nStatisticsMode) SetMode(tabs->m_nSelected);
}

void CStatistikDlg::OnGroupChanged()
{
    // Brings the chosen group into the global that Recalculate reads. The title names no group and
    // can stay.
    UpdateData(TRUE);
    Recalculate();
    UpdateTotals();
}

void CStatistikDlg::OnLink()
{
    // Posted, not sent, so the click is finished before the modal dialog opens; it then takes the
    // same path as the menu command.
    PostMessage(WM_COMMAND, ID_VIEW_PERIOD);
}

void CStatistikDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    StepViewYear(g_nStatisticsYear, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    Refresh();
    *pResult = 0;
}

void CStatistikDlg::OnChooseYear()
{
    if (!ChooseViewYear(g_nStatisticsYear, this)) return;
    Refresh();
}

// Prints the series the last Recalculate left in the chart. Only the heading is built anew, and
// unlike the title on screen it names the group.
void CStatistikDlg::OnPrint()
{
    CLangString title;
    const CString group = ViewGroupName(g_nStatisticsGroup);
    if (g_nStatisticsMode == 1)
        title.Format(IDS_PRINT_MONEY, CurrencySymbol().GetString(), group.GetString(), g_nStatisticsYear);
    else
        title.Format(IDS_PRINT_HOURS, group.GetString(), g_nStatisticsYear);
    m_chart.PrintChart(title, 0);
}

void CStatistikDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
