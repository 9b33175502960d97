/*
 * Works out one row of figures per employee of a group and shows the rows in a list with a footer
 * of sums. ComputeMonthList gathers the figures, FillList keeps them in m_rows and writes the
 * cells, and UpdateFooter adds up those same m_rows, so it has to follow FillList. SetupColumns
 * loads the visibility flags by which both place their cells and therefore comes before them. A
 * change of period, group or columns reruns the steps that depend on it. The period and
 * g_nMonthGroup are kept outside the dialog object.
 */
#include "reports/views/MonatDlg.h"

#include "controls/columnstrip/ColumnWnd.h"
#include "controls/ddx/ValueExchange.h"
#include "core/lang/Language.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/WorkingDays.h"
#include "core/records/ZeitItem.h"
#include "core/store/RecordWalk.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/text/Money.h"
#include "core/text/Tenths.h"
#include "core/values/Period.h"
#include "core/ui/ShellDialogs.h"
#include "reports/columns/ColumnDialogs.h"
#include "reports/views/ReportViews.h"

#include <algorithm>
#include <unordered_map>

int g_nMonthGroup = kAllGroups;

namespace {

constexpr UINT IDD_MONAT = 173;
constexpr UINT IDR_MONAT_MENU = 169;
constexpr UINT IDR_MONAT_TOOLBAR = 174;
constexpr UINT IDB_MONAT_TOOLBAR = 175;
constexpr UINT IDR_MONAT_CONTEXT = 196;
constexpr UINT IDS_MONAT_TITLES = 1080;
constexpr UINT IDS_MONAT_LINK = 160;
constexpr UINT IDS_MONAT_PRINT = 161;
constexpr UINT IDS_MONAT_COUNT = 162;
// Least widths in characters, indexed by field number and not by list position; SetupColumns
// copies those of the shown fields together.
constexpr int kWidths[kMonthColumns] = {6, 22, 8, 8, 8, 8, 13, 14};
// The field numbers also serve as offsets into the title strings, the settings and kWidths, so
// reordering them means reordering all of these.
enum { kMNumber, kMName, kMDays, kMVacation, kMAbsence, kMHours, kMWage, kMTotal };

}  // namespace

std::vector<MonthListRow> ComputeMonthList(const CPeriod& period, int group)
{
    std::vector<MonthListRow> rows;
    // Before the walk: what another station changed of the holidays and days off counts now.
    RefreshCompanyCalendar();
    CGlobalDaten settings;
    int companyWeek[7] = {};
    GetArbeitstage(settings, companyWeek);
    // One walk of the file; entries and absences may lie before their employee, so their sums
    // are kept by employee id until the members are known.
    struct Sums
    {
        LONGLONG minutes = 0;
        LONGLONG cents = 0;
        int vacation = 0;
        int absence = 0;
    };
    // Sums are kept for employees outside the group too, because the walk may meet an entry before
    // it is known whether its employee belongs to the group.
    std::unordered_map<DWORD, Sums> sums;
    CMitarbeiter employee;
    CZeitItem entry;
    CUrlaubItem absence;
    CZeitPeriodFilter inPeriod(period);
    CRecordWalk walk;
    // The walk hands back the address of one of these three objects, refilled for each record. The
    // loop tells the kinds apart by that address and must copy what it needs before the next call.
    walk.Add(employee);
    walk.Add(entry, &inPeriod);
    walk.Add(absence);
    while (CVarData* record = walk.Next()) {
        if (record == &entry) {
            Sums& sum = sums[entry.m_nEmployeeId];
            const int minutes = entry.GetNetMinutes();
            sum.minutes += minutes;
            // Whole cents per entry, the fraction dropped: 50 minutes at 1250 cents an hour give
            // 62500 / 60 = 1041. The cast makes the product 64 bits wide before the division.
            // Entries without a wage still count in the minutes.
            if (entry.m_bWage && entry.m_nWage > 0) sum.cents += static_cast<LONGLONG>(minutes) * entry.m_nWage / 60;
        } else if (record == &absence) {
            // The absences were added to the walk without a filter, so those lying wholly outside
            // the period are dropped here. One that only touches the first or last day of the
            // period stays in.
            if (absence.m_dateFrom > period.GetEnd() || absence.m_dateTo < period.GetStart()) continue;
            // The part inside the period, counted by the absence's own rule.
            CUrlaubItem part;
            part.m_dateFrom = absence.m_dateFrom;
            part.m_dateTo = absence.m_dateTo;
            part.m_bHalfDay = absence.m_bHalfDay;
            std::copy(std::begin(absence.m_bWeekdays), std::end(absence.m_bWeekdays), std::begin(part.m_bWeekdays));
            // Both ends are cut to the period: for a period of 1 to 30 April, an absence from 28
            // March to 4 April is counted as 1 to 4 April. The cut is made on a separate item, so
            // the loaded record keeps its own dates.
            if (part.m_dateFrom < period.GetStart()) part.m_dateFrom = period.GetStart();
            if (part.m_dateTo > period.GetEnd()) part.m_dateTo = period.GetEnd();
            const int tenths = part.GetDayTenths();
            Sums& sum = sums[absence.m_nEmployeeId];
            if (absence.m_nKind == CUrlaubItem::KIND_VACATION)
                sum.vacation += tenths;
            else
                sum.absence += tenths;
        } else if (IsInViewGroup(employee, group)) {
            MonthListRow row;
            row.id = employee.GetRecordId();
            row.name = employee.GetNameLastFirst();
            row.number = employee.GetField(MA_NUMBER);
            row.image = employee.GetIconIndex();
            // An employee's own working week replaces the company's entirely; the two are not
            // merged.
            const int* week = employee.m_bOwnWeek ? employee.m_bWeek : companyWeek;
            // Whole days become tenths here to match GetDayTenths, so 21 working days are stored
            // as 210 and half days can be subtracted later without fractions.
            row.target = CountWorkingDays(period.GetStart(), period.GetEnd(), week, FALSE) * 10;
            rows.push_back(row);
        }
    }
    // Joins the sums to the rows by employee id. Employees without entries or absences keep the
    // zeros of a new row, and sums whose id has no row are dropped.
    for (MonthListRow& row : rows) {
        const auto it = sums.find(row.id);
        if (it == sums.end()) continue;
        row.minutes = it->second.minutes;
        row.cents = it->second.cents;
        row.vacation = it->second.vacation;
        row.absence = it->second.absence;
    }
    return rows;
}

IMPLEMENT_DYNAMIC(CMonatDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CMonatDlg, CMainChildDlg)
    ON_CBN_SELCHANGE(IDC_VIEW_GROUP, &CMonatDlg::OnGroupChanged)
    ON_BN_CLICKED(IDC_VIEW_LINK, &CMonatDlg::OnLink)
    ON_NOTIFY(UDN_DELTAPOS, IDC_VIEW_SPIN, &CMonatDlg::OnSpin)
    ON_NOTIFY(NM_DBLCLK, IDC_VIEW_LIST, &CMonatDlg::OnDblClkList)
    ON_COMMAND(ID_VIEW_SHOW_EMPLOYEE, &CMonatDlg::OnShowEmployee)
    ON_COMMAND(ID_VIEW_EDIT_EMPLOYEE, &CMonatDlg::OnEditEmployee)
    ON_COMMAND(ID_VIEW_COLUMNS, &CMonatDlg::OnColumns)
    ON_COMMAND(ID_VIEW_PERIOD, &CMonatDlg::OnPeriod)
    ON_COMMAND(ID_VIEW_PRINT, &CMonatDlg::OnPrint)
    ON_COMMAND(ID_VIEW_CSV, &CMonatDlg::OnCsv)
    ON_COMMAND(ID_VIEW_OUTPUT, &CMonatDlg::OnOutput)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOW_EMPLOYEE, &CMonatDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_EMPLOYEE, &CMonatDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_VIEW_COLUMNS, &CMonatDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PERIOD, &CMonatDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PRINT, &CMonatDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CSV, &CMonatDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, &CMonatDlg::OnUpdateAlways)
END_MESSAGE_MAP()

CMonatDlg::CMonatDlg()
{
    m_nTemplateId = IDD_MONAT;
    m_nMenuId = IDR_MONAT_MENU;
    m_nToolbarId = IDR_MONAT_TOOLBAR;
    m_nToolbarBitmapId = IDB_MONAT_TOOLBAR;
    m_nNavigationMenuId = IDR_VIEW_NAVIGATION;
}

CMonatDlg::~CMonatDlg() = default;

BOOL CMonatDlg::OnInitDialog()
{
    // Attached before the base initialisation, so that the converter leaves the list alone.
    m_list.AttachDlgItem(IDC_VIEW_LIST, this);
    CMainChildDlg::OnInitDialog();
    AddToolbarMenu(ID_VIEW_OUTPUT, IDR_OUTPUT_MENU);
    // The combo is filled before UpdateData(FALSE) selects the current group in it, and the footer
    // pointer is set before SetupColumns and UpdateFooter, which skip the footer while it is null.
    FillViewGroupCombo(this, IDC_VIEW_GROUP);
    SetupReportList(m_list, this, IDR_MONAT_CONTEXT);
    m_list.EnableMultiSelect(TRUE);
    m_pFooter = AttachViewFooter(this, m_list);
    UpdateData(FALSE);
    SetupColumns();
    FillList();
    UpdateTitle();
    UpdateFooter();
    return TRUE;
}

void CMonatDlg::DoDataExchange(CDataExchange* pDX)
{
    CMainChildDlg::DoDataExchange(pDX);
    DDX_BitmapCombo(pDX, IDC_VIEW_GROUP, g_nMonthGroup);
}

// Reads visibility and colour of each field from the settings and packs the shown fields into
// consecutive list positions. With the field kMDays hidden, for example, kMVacation moves from
// position 3 to position 2. FillList and UpdateFooter repeat this packing, so the three loops must
// skip fields in the same way.
void CMonatDlg::SetupColumns()
{
    CGlobalDaten settings;
    int shown = 0;
    for (int j = 0; j < kMonthColumns; ++j) {
        m_bVisible[j] = GetArbeitFeld(settings, j);
        m_nColor[j] = GetArbeitColor(settings, j);
        if (m_bVisible[j]) ++shown;
    }
    m_list.SetColumnCount(shown);
    int widths[kMonthColumns] = {};
    for (int j = 0, k = 0; j < kMonthColumns; ++j) {
        if (!m_bVisible[j]) continue;
        m_list.SetColumnById(k, IDS_MONAT_TITLES + j, j >= 2 ? LVCFMT_RIGHT : LVCFMT_LEFT,
                             j == kMName ? kColText : kColNumber);
        SetListColumnColor(m_list, k, m_nColor[j]);
        widths[k] = kWidths[j];
        ++k;
    }
    // Comes after the titles are set, because the widths are raised to fit them. The name column
    // takes the stretch, and its field number is used directly as its position.
    SetViewColumnWidths(m_list, kMName, widths);
    if (m_pFooter) m_pFooter->SetColumnTextId(0, IDS_FOOTER_TOTAL, FALSE);
}

void CMonatDlg::FillList()
{
    m_rows = ComputeMonthList(GetViewPeriod(), g_nMonthGroup);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllRows();
    // Number and name are written at the fixed positions 0 and 1, which relies on both fields
    // being shown; the optional fields are packed from position 2 on.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const MonthListRow& r = m_rows[i];
        const int row = m_list.AddItem(r.number, r.image, static_cast<int>(i));
        if (row < 0) continue;
        m_list.SetCellText(row, kMName, r.name);
        int k = 2;
        for (int j = 2; j < kMonthColumns; ++j) {
            if (!m_bVisible[j]) continue;
            CString text;
            switch (j) {
                case kMDays: {
                    // All three values are tenths of days: a target of 210 less 10 of absence and
                    // 50 of vacation leaves 150, which is 15 days. More days off than target days
                    // give 0, and the cell stays empty.
                    const int days = std::max(r.target - r.absence - r.vacation, 0);
                    if (days >= 1) text = FormatTenths(days, TRUE);
                    break;
                }
                case kMVacation:
                    if (r.vacation >= 1) text = FormatTenths(r.vacation, TRUE);
                    break;
                case kMAbsence:
                    if (r.absence >= 1) text = FormatTenths(r.absence, TRUE);
                    break;
                case kMHours:
                    // The total is 64 bits wide but the formatter is given an int, so a larger
                    // value is capped instead of wrapping round.
                    text = FormatMinutes(static_cast<int>(std::min<LONGLONG>(r.minutes, INT32_MAX)));
                    break;
                case kMWage: {
                    // Turns cents and minutes back into an hourly rate: 2250 cents in 90 minutes
                    // give 2250 * 60 / 90 = 1500. The divisor is at least 1, so an employee
                    // without worked time causes no division by zero.
                    const LONGLONG average = r.cents * 60 / std::max<LONGLONG>(r.minutes, 1);
                    if (average != 0) text = FormatMoney64(average);
                    break;
                }
                case kMTotal:
                    if (r.cents != 0) text = FormatMoney64(r.cents);
                    break;
            }
            m_list.SetCellText(row, k++, text);
        }
        // The employee id travels with the row. After the sort below, a row's position need not
        // match its index in m_rows, so the commands find the employee through this id.
        m_list.SetItemData(row, r.id);
    }
    m_list.SortByColumn(kMNumber, nullptr);
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

void CMonatDlg::UpdateFooter()
{
    if (!m_pFooter) return;
    CLangString count;
    count.Format(IDS_MONAT_COUNT, m_list.GetItemCount());
    int vacation = 0, absence = 0;
    LONGLONG minutes = 0, cents = 0;
    for (const MonthListRow& r : m_rows) {
        vacation += r.vacation;
        absence += r.absence;
        minutes += r.minutes;
        cents += r.cents;
    }
    // A shown field without a sum, such as the days or the average wage, still gets an empty text,
    // so that k keeps step with the list columns and no earlier text remains after the columns
    // change.
    for (int j = 2, k = 2; j < kMonthColumns; ++j) {
        if (!m_bVisible[j]) continue;
        CString text;
        if (j == kMVacation) text = FormatTenths(vacation, FALSE);
        if (j == kMAbsence) text = FormatTenths(absence, FALSE);
        if (j == kMHours) text = FormatMinutes(static_cast<int>(std::min<LONGLONG>(minutes, INT32_MAX)));
        if (j == kMTotal) text = FormatMoney64(cents);
        m_pFooter->SetColumnText(k++, text, FALSE);
    }
    m_pFooter->SetColumnText(kMName, count, TRUE);
}

void CMonatDlg::UpdateTitle()
{
    CLangString title;
    title.Format(IDS_MONAT_LINK, GetViewPeriod().Format().GetString());
    SetDlgItemText(IDC_VIEW_LINK, title);
}

void CMonatDlg::Refresh()
{
    UpdateTitle();
    FillList();
    UpdateFooter();
}

void CMonatDlg::OnGroupChanged()
{
    // Takes the combo's choice into g_nMonthGroup, which FillList reads, so it has to come first.
    UpdateData(TRUE);
    FillList();
    UpdateFooter();
}

void CMonatDlg::OnLink()
{
    // Posted, so the period dialog opens only after the click notification has returned.
    PostMessage(WM_COMMAND, ID_VIEW_PERIOD);
}

void CMonatDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The step changes the view period itself, so the title, the rows and the footer all have to
    // be renewed afterwards.
    StepViewPeriod(GetViewPeriod(), reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    Refresh();
    *pResult = 0;
}

void CMonatDlg::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    PostMessage(WM_COMMAND, ID_VIEW_SHOW_EMPLOYEE);
}

int CMonatDlg::SelectedRow()
{
    return SelectedListRow(m_list);
}

void CMonatDlg::OnShowEmployee()
{
    const int row = SelectedRow();
    if (row < 0) return;
    ShowEmployeeInMainView(static_cast<int>(m_list.GetItemData(row)));
}

void CMonatDlg::OnEditEmployee()
{
    const int row = SelectedRow();
    if (row < 0) return;
    CMitarbeiter employee;
    // Loads the record afresh by its id, since the row holds only formatted texts. If it can no
    // longer be loaded, nothing is edited.
    if (!employee.LoadById(static_cast<DWORD>(m_list.GetItemData(row)))) return;
    if (!ShellEditEmployee(this, employee, 0)) return;
    if (!employee.Update()) {
        // The row shows the employee as stored; its figures follow at the next fill.
        ReportStoreFailure(IDS_SAVE_FAILED);
        if (!employee.LoadById(static_cast<DWORD>(m_list.GetItemData(row)))) return;
    }
    // Only number, picture and name are rewritten. The list is neither refilled nor sorted again,
    // so the row stays where it is.
    m_list.SetCell(row, kMNumber, employee.GetField(MA_NUMBER), employee.GetIconIndex());
    m_list.SetItemImage(row, employee.GetIconIndex());
    m_list.SetCellText(row, kMName, employee.GetNameLastFirst());
}

void CMonatDlg::OnColumns()
{
    CGlobalDaten settings;
    CSpaltenMonatDlg dlg(this);
    for (int j = 0; j < kMonthColumns; ++j) {
        dlg.m_bVisible[j] = GetArbeitFeld(settings, j);
        dlg.m_nColor[j] = GetArbeitColor(settings, j);
    }
    // The dialog works on its own copies, so leaving it without OK changes neither the settings
    // nor the view.
    if (dlg.DoModal() != IDOK) return;
    for (int j = 0; j < kMonthColumns; ++j) {
        SetArbeitFeld(settings, j, dlg.m_bVisible[j]);
        SetArbeitColor(settings, j, dlg.m_nColor[j]);
    }
    TellUnsavedChange(settings);
    // Hiding or showing a field shifts the positions after it, so the columns are rebuilt first
    // and then all cells and sums are written again.
    SetupColumns();
    FillList();
    UpdateFooter();
}

void CMonatDlg::OnPeriod()
{
    if (!GetViewPeriod().Edit(this)) return;
    FillList();
    UpdateTitle();
    UpdateFooter();
}

void CMonatDlg::OnPrint()
{
    CLangString title;
    title.Format(IDS_MONAT_PRINT, ViewGroupName(g_nMonthGroup).GetString(), GetViewPeriod().Format().GetString());
    PrintListToPreview(m_list, title);
}

void CMonatDlg::OnCsv()
{
    ExportListCsv(m_list, "arbeitszeiten.csv");
}

// The drop-down button's own click opens its menu through the toolbar; nothing else to do.
void CMonatDlg::OnOutput() {}

void CMonatDlg::OnUpdateSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedRow() >= 0);
}

void CMonatDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
