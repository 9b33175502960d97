/*
 * Manages an employee's vacation days per year, shown as a table with days, taken, rest and a sum
 * in the footer. The entitlement list holds bare day counts, and a row's year is m_nFirstYear plus
 * its index, so each edit must keep list and first year in step. The buttons change these two
 * members and then call FillYearList, which recomputes the rows, and UpdateButtons, which depends
 * on the row count set there. Nothing is stored here; the members are the result of the page.
 */
#include "app/employeesheet/UrlaubPage.h"

#include "app/employeesheet/SheetSupport.h"
#include "app/employeesheet/VacationRows.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/ddx/ValueExchange.h"
#include "controls/lists/NewListCtrl3.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/settings/Settings.h"
#include "core/text/Tenths.h"

#include <algorithm>

namespace {

constexpr UINT kPageTemplate = 205;
constexpr UINT kDaysTemplate = 206;
constexpr int kList = 1015, kFooter = 1022, kFirstYear = 1095, kUpdate = 1096;
constexpr int kAdd = 1013, kChange = 1026, kDelete = 49174, kPrint = 49175;
// Control ids of the days dialog. kYearLabel has the same value as kAdd, which is no conflict
// because they are on different dialogs.
constexpr int kYearLabel = 1013, kDays = 1097;

constexpr UINT kDaysText = 142;        // "%d Tag(e)"
constexpr UINT kTooEarly = 195;
constexpr UINT kAfterThisYear = 196;
constexpr UINT kDropEarlierYears = 197;
constexpr UINT kYearLabelText = 198;   // "Urlaubstage für das Jahr  <b>%04d</b>  festlegen"
constexpr UINT kDaysUnit = 199;        // "Tag(e)"
constexpr UINT kAskDelete = 200;
constexpr UINT kPrintTitle = 201;      // "Urlaubstage  %s (%s)"
constexpr UINT kSumLabel = 202;        // "<b>Summe:"
constexpr UINT kColumnTitles = 1256;   // "Jahr", "Urlaubstage", "Verwendet", "Rest"

constexpr int kEarliestYear = 2000;
// Cancel is the default button, so pressing Enter by reflex does not drop any years.
constexpr UINT kAskFlags = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;

int CurrentYear()
{
    CDate today;
    today.SetToday();
    return today.GetYear();
}

// A rest in tenths, always with its decimal, red when negative.
CString RestText(int tenths)
{
    const CString text = FormatTenths(tenths, TRUE);
    return tenths < 0 ? FormatRed(text) : text;
}

}  // namespace

// ---- CUrlaubstageEditDlg ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUrlaubstageEditDlg, CNewDialog)
    ON_EN_KILLFOCUS(kDays, &CUrlaubstageEditDlg::OnKillFocusDays)
END_MESSAGE_MAP()

CUrlaubstageEditDlg::CUrlaubstageEditDlg(CWnd* pParent) : CNewDialog(kDaysTemplate, pParent) {}

void CUrlaubstageEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    CLangString unit;
    unit.LoadString(kDaysUnit);
    // The field is unsigned and the member is not: a negative count is exchanged as 0, and one
    // above INT_MAX is cut to INT_MAX on the way back.
    UINT days = static_cast<UINT>(std::max(m_nDays, 0));
    DDX_UIntUnit(pDX, kDays, days, unit);
    m_nDays = static_cast<int>(std::min<UINT>(days, INT_MAX));
}

BOOL CUrlaubstageEditDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CLangString label;
    label.Format(kYearLabelText, m_nYear);
    SetDlgItemText(kYearLabel, label);
    UpdateData(FALSE);
    return TRUE;
}

void CUrlaubstageEditDlg::OnKillFocusDays()
{
    RereadFields(this);
}

void CUrlaubstageEditDlg::OnOK()
{
    // The dialog stays open when the field cannot be read, so after IDOK m_nDays holds the value
    // entered.
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

// ---- CUrlaubPage ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CUrlaubPage, CBgPropertyPage)
    ON_BN_CLICKED(kUpdate, &CUrlaubPage::OnUpdateStartYear)
    ON_BN_CLICKED(kAdd, &CUrlaubPage::OnAdd)
    ON_BN_CLICKED(kChange, &CUrlaubPage::OnChange)
    ON_NOTIFY(NM_DBLCLK, kList, &CUrlaubPage::OnDblClkList)
    ON_MESSAGE(WM_LIST_SELCHANGED, &CUrlaubPage::OnSelChange)
    ON_BN_CLICKED(kDelete, &CUrlaubPage::OnDelete)
    ON_BN_CLICKED(kPrint, &CUrlaubPage::OnPrint)
END_MESSAGE_MAP()

CUrlaubPage::CUrlaubPage() : CBgPropertyPage(kPageTemplate), m_nFirstYear(std::max(kEarliestYear, CurrentYear())) {}

CNewListCtrl3* CUrlaubPage::List()
{
    return DlgItemObject<CNewListCtrl3>(this, kList);
}

void CUrlaubPage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    // The field has a member of its own, because a typed year counts only once OnUpdateStartYear
    // has accepted it. A year typed without pressing that button does not reach m_nFirstYear.
    DDX_Text(pDX, kFirstYear, m_nFirstYearField);
}

BOOL CUrlaubPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    m_nFirstYearField = m_nFirstYear;
    if (CNewListCtrl3* list = List()) {
        list->ModifyStyle(WS_BORDER, 0);
        list->SetColumnCount(4);
        list->SetColumnTitles(kColumnTitles);
        list->EnableGridLines();
        for (int column = 1; column < 4; ++column) list->SetColumnFormat(column, LVCFMT_RIGHT);
    }
    if (auto* footer = DlgItemObject<CColumnWnd>(this, kFooter)) {
        footer->SetColors(0xFFFFFF, 0x000000);
        footer->SetFooterStyle();
    }
    m_listTaken.RemoveAll();
    // Collected once when the page opens; every later FillYearList works with this list.
    CollectVacationTaken(m_nEmployeeId, m_listTaken);
    UpdateData(FALSE);
    FillYearList();
    if (CNewListCtrl3* list = List()) list->AutoFitColumns(-1);
    // Has to follow FillYearList, which sets m_nRows.
    UpdateButtons();
    return TRUE;
}

void CUrlaubPage::FillYearList()
{
    CNewListCtrl3* list = List();
    // The current year is passed along with the stored entries, and there can be more rows than
    // entries; code that uses a row as an index into m_aEntitlement must check its size.
    const std::vector<VacationYear> rows =
        VacationAccountYears(m_nFirstYear, m_aEntitlement, m_listTaken, CurrentYear());
    // Set even when the list control is missing, since OnAdd derives the next year from it.
    m_nRows = static_cast<int>(rows.size());
    if (!list) return;
    list->DeleteAllRows();
    int total = 0;
    for (const VacationYear& r : rows) {
        CString year;
        year.Format("%04d", r.year);
        const int row = list->AddItem(year, -1);
        CLangString days;
        days.Format(kDaysText, r.days);
        list->SetCellText(row, 1, days);
        list->SetCellText(row, 2, FormatTenths(r.taken, TRUE));
        list->SetCellText(row, 3, RestText(r.rest));
        list->SetItemData(row, static_cast<DWORD_PTR>(r.year));
        // Counted in tenths: rests of 125 and -30 add up to 95, which is nine and a half days.
        total += r.rest;
    }
    if (CColumnWnd* footer = DlgItemObject<CColumnWnd>(this, kFooter)) {
        CLangString sum;
        sum.LoadString(kSumLabel);
        footer->SetColumnText(2, sum, FALSE);
        footer->SetColumnText(3, "<b>" + RestText(total), TRUE);
    }
}

int CUrlaubPage::SelectedRow()
{
    CNewListCtrl3* list = List();
    if (!list) return -1;
    int row = -1;
    return list->GetNextSelectedItem(&row);
}

void CUrlaubPage::UpdateButtons()
{
    const int row = SelectedRow();
    const int current = CurrentYear();
    // Only the two ends can be deleted: the last row if it lies after the current year, the first
    // if it lies before it. With 2022 as first year, 2024 as current year and four rows, these are
    // 2025 and 2022. Removing a row in between would move the days of all later years.
    const BOOL lastAhead = row >= 0 && row == m_nRows - 1 && m_nFirstYear + row > current;
    const BOOL firstPast = row == 0 && m_nFirstYear < current;
    if (CWnd* change = GetDlgItem(kChange)) change->EnableWindow(row >= 0);
    if (CWnd* remove = GetDlgItem(kDelete)) remove->EnableWindow(lastAhead || firstPast);
}

LRESULT CUrlaubPage::OnSelChange(WPARAM, LPARAM)
{
    UpdateButtons();
    return 0;
}

void CUrlaubPage::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    // Posted, so the dialog opens after the list has finished with the double click. A bare
    // control id as WPARAM reads as BN_CLICKED and leads to OnChange, which checks the selection
    // itself.
    PostMessage(WM_COMMAND, kChange);
    if (pResult) *pResult = 0;
}

// Puts the accepted year back into member and field and returns the focus to the field. A textId
// of 0 shows no message, as when the user has just declined the question.
void CUrlaubPage::RestoreFirstYear(int oldFirstYear, UINT textId)
{
    if (textId) ShowTextId(textId, MB_ICONINFORMATION);
    m_nFirstYear = oldFirstYear;
    m_nFirstYearField = oldFirstYear;
    UpdateData(FALSE);
    if (CWnd* field = GetDlgItem(kFirstYear)) GotoDlgCtrl(field);
}

void CUrlaubPage::OnUpdateStartYear()
{
    const int oldFirstYear = m_nFirstYear;
    if (!UpdateData(TRUE)) return;
    const int year = m_nFirstYearField;
    const int current = CurrentYear();
    if (year < kEarliestYear) return RestoreFirstYear(oldFirstYear, kTooEarly);
    if (year > current) return RestoreFirstYear(oldFirstYear, kAfterThisYear);
    // Only a later start drops years and needs consent. With 2020 as the old start, 2022 asks
    // first and 2018 does not.
    if (year > oldFirstYear && ShowTextId(kDropEarlierYears, kAskFlags) != IDOK)
        return RestoreFirstYear(oldFirstYear, 0);
    // The list is moved from the old start to the new one and m_nFirstYear follows at once; one
    // without the other would assign the days to wrong years.
    MoveEntitlementStart(m_aEntitlement, oldFirstYear, year, current);
    m_nFirstYear = year;
    FillYearList();
    UpdateButtons();
}

// The days go in as the proposal and come back as the answer; after Cancel they are unchanged.
BOOL CUrlaubPage::AskDays(int year, int& days)
{
    CUrlaubstageEditDlg dlg(this);
    dlg.m_nYear = year;
    dlg.m_nDays = days;
    if (dlg.DoModal() != IDOK) return FALSE;
    days = dlg.m_nDays;
    return TRUE;
}

void CUrlaubPage::OnAdd()
{
    // The row after the last one shown; the rows shown after the stored entries are stored first
    // with the days they show, so the new days belong to the year the dialog names.
    const int rows = m_nRows;
    // The days shown for rows without a stored entry; they also serve as the proposal for the new
    // year.
    const DWORD shown = static_cast<DWORD>(TrailingVacationDays(m_aEntitlement));
    int days = static_cast<int>(shown);
    if (!AskDays(m_nFirstYear + rows, days)) return;
    while (m_aEntitlement.GetSize() < rows) m_aEntitlement.Add(shown);
    // With first year 2022, one entry of 30 and three rows, the loop fills the list to 30, 30, 30.
    // The new count becomes entry 3, which is 2025, the year the dialog asked for.
    m_aEntitlement.Add(static_cast<DWORD>(days));
    FillYearList();
    // Uses the row count FillYearList has just renewed, so it scrolls to the added year.
    if (CNewListCtrl3* list = List()) list->EnsureItemVisible(m_nRows - 1, TRUE);
    UpdateButtons();
}

void CUrlaubPage::OnChange()
{
    const int row = SelectedRow();
    if (row < 0 || row >= m_aEntitlement.GetSize()) return;
    int days = static_cast<int>(m_aEntitlement.GetAt(row));
    if (!AskDays(m_nFirstYear + row, days)) return;
    // Replaces the entry in place, so the other years keep their positions and days.
    m_aEntitlement.SetAt(row, static_cast<DWORD>(days));
    FillYearList();
    if (CNewListCtrl3* list = List()) list->EnsureItemVisible(row, TRUE);
    UpdateButtons();
}

void CUrlaubPage::OnDelete()
{
    const int row = SelectedRow();
    const int current = CurrentYear();
    if (row < 0) return;
    // The conditions are tested here as well as in UpdateButtons, with the added demand that a
    // stored entry exists to remove.
    if (row == m_nRows - 1 && m_nFirstYear + row > current && row < m_aEntitlement.GetSize()) {
        if (ShowTextId(kAskDelete, kAskFlags) != IDOK) return;
        m_aEntitlement.RemoveAt(row);
    } else if (row == 0 && m_nFirstYear < current && !m_aEntitlement.IsEmpty()) {
        if (ShowTextId(kAskDelete, kAskFlags) != IDOK) return;
        // The start moves up as the first entry goes, so the rest keep their years: 2022 with 30,
        // 28 becomes 2023 with 28.
        ++m_nFirstYear;
        m_nFirstYearField = m_nFirstYear;
        m_aEntitlement.RemoveAt(0);
        UpdateData(FALSE);
    } else {
        return;
    }
    FillYearList();
    UpdateButtons();
}

void CUrlaubPage::OnPrint()
{
    CNewListCtrl3* list = List();
    if (!list) return;
    CMitarbeiter employee;
    // Name and number for the title come from the stored record, so changes made on the address
    // page of the open sheet are not in the printout. For a new employee nothing is loaded.
    if (m_nEmployeeId) employee.LoadById(m_nEmployeeId);
    CLangString title;
    title.Format(kPrintTitle, employee.GetNameFirstLast(), employee.GetField(MA_NUMBER));
    CGlobalDaten settings;
    int left = 0, top = 0, right = 0, bottom = 0;
    GetDruckenRand(settings, left, top, right, bottom);
    list->PrintList(title, FALSE, left, top, right, bottom, TRUE, TRUE);
}
