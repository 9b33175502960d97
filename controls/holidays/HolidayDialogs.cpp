/*
 * Lets the user pick one holiday, or edit a calendar's region and its list of holidays. The
 * calendar dialog works directly on the caller's CHolidayCalendar: its buttons change the calendar
 * first and then bring the list and the remove button into line. The holiday number ties the parts
 * together, being the choice's item data, the calendar's entry and the row's item data, so the
 * order of the rows carries no meaning. EditDialog saves the calendar's state before the dialog
 * runs and puts it back unless it ends with OK.
 */
#include "controls/holidays/HolidayDialogs.h"

#include "controls/ddx/ValueExchange.h"
#include "controls/holidays/HolidayIds.h"
#include "controls/messagebox/MessageBox.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/lang/LangString.h"

namespace {
// Fills a combo box with the translated names of count string ids from first, item data n.
void FillNames(CComboBox* pCombo, UINT first, int count)
{
    if (!pCombo) return;
    pCombo->ResetContent();
    for (int n = 0; n < count; ++n) {
        CLangString name;
        name.LoadString(first + static_cast<UINT>(n));
        const int index = pCombo->AddString(name);
        // A sorted combo box may place the name at an index other than n, so the number travels as
        // item data. A negative index means that the name was not added.
        if (index >= 0) pCombo->SetItemData(index, static_cast<DWORD_PTR>(n));
    }
}
}  // namespace

// ---- the choice of one holiday --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMyFeierAuswahlDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CMyFeierAuswahlDlg, CNewDialog)
END_MESSAGE_MAP()

CMyFeierAuswahlDlg::CMyFeierAuswahlDlg(CWnd* pParent) : CNewDialog(IDD_HOLIDAY_CHOICE, pParent) {}

CMyFeierAuswahlDlg::~CMyFeierAuswahlDlg() = default;

void CMyFeierAuswahlDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_CBItemDataUInt(pDX, IDC_HOLIDAY_COMBO, m_nHoliday);
}

BOOL CMyFeierAuswahlDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The names must be in the box before UpdateData(FALSE), which selects the one whose item data
    // equals m_nHoliday.
    FillNames(static_cast<CComboBox*>(GetDlgItem(IDC_HOLIDAY_COMBO)), IDS_HOLIDAY_NAME_FIRST, kHolidayCount);
    UpdateData(FALSE);
    return TRUE;
}

// ---- the calendar dialog --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMyFeiertageDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CMyFeiertageDlg, CNewDialog)
ON_BN_CLICKED(IDC_APPLY_REGION, &CMyFeiertageDlg::OnApplyRegion)
ON_BN_CLICKED(IDC_REMOVE_HOLIDAY, &CMyFeiertageDlg::OnRemoveHoliday)
ON_BN_CLICKED(IDC_ADD_HOLIDAY, &CMyFeiertageDlg::OnAddHoliday)
ON_MESSAGE(WM_LIST_SELCHANGED, &CMyFeiertageDlg::OnListSelChanged)
END_MESSAGE_MAP()

CMyFeiertageDlg::CMyFeiertageDlg(CHolidayCalendar* pCalendar, CWnd* pParent)
    : CNewDialog(IDD_HOLIDAYS, pParent), m_pCalendar(pCalendar)
{
}

CMyFeiertageDlg::~CMyFeiertageDlg() = default;

void CMyFeiertageDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    // The exchange needs a UINT while the calendar keeps an int, hence the local. It is written
    // back only when saving, so filling the controls cannot alter the calendar.
    UINT region = static_cast<UINT>(m_pCalendar->m_nRegion);
    DDX_CBItemDataUInt(pDX, IDC_REGION_COMBO, region);
    if (pDX->m_bSaveAndValidate) m_pCalendar->m_nRegion = static_cast<int>(region);
}

BOOL CMyFeiertageDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    FillNames(static_cast<CComboBox*>(GetDlgItem(IDC_REGION_COMBO)), IDS_REGION_NAME_FIRST, kHolidayRegionCount);

    // Only a control that already has a C++ object is in the permanent map. If that object is a
    // CNewListCtrl3 it is used as it is; otherwise m_ownList subclasses the control. If both fail
    // m_pList stays null, which the other methods check for.
    m_pList = dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_HOLIDAY_LIST)));
    if (!m_pList && m_ownList.SubclassDlgItem(IDC_HOLIDAY_LIST, this)) m_pList = &m_ownList;
    if (m_pList) {
        m_pList->ModifyStyle(WS_BORDER, 0);
        m_pList->SetColumnCount(2);
        m_pList->SetColumnTitles(IDS_HOLIDAY_COLUMN_FIRST);
        m_pList->SetColumnType(0, kColDate);
        const LPCTSTR templates[] = {"00.00.00000", "a"};
        m_pList->SetColumnWidthTemplates(1, templates);
    }
    FillList();
    UpdateData(FALSE);
    UpdateRemoveButton();
    return TRUE;
}

// Computes the dates for today's year before any row is built, because the rows take their text
// from GetDate. The rows are rebuilt from nothing, so an earlier selection is lost.
void FillHolidayRows(CNewListCtrl3& list, CHolidayCalendar& calendar, int dateColumn)
{
    CDate today;
    today.SetToday();
    calendar.ComputeDates(today.GetYear());
    list.DeleteAllRows();
    for (int i = 0; i < calendar.GetCount(); ++i) {
        const CString date = calendar.GetDate(i).Format(), name = calendar.GetName(i);
        // AddItem fills column 0 and SetCellText column 1: dateColumn 0 gives date then name,
        // dateColumn 1 gives name then date. The returned row number is used up before the sort
        // below, which may move the rows.
        const int row = list.AddItem(dateColumn == 0 ? date : name, -1);
        list.SetCellText(row, 1, dateColumn == 0 ? name : date);
        list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<DWORD>(calendar.GetNumber(i))));
    }
    list.SortByColumn(dateColumn);
}

// FALSE covers both a cancelled choice and a holiday that is already in the calendar, so a caller
// has to refill its list only on TRUE.
BOOL AddChosenHoliday(CHolidayCalendar& calendar, CWnd* parent)
{
    CMyFeierAuswahlDlg choice(parent);
    if (choice.DoModal() != IDOK) return FALSE;
    const int number = static_cast<int>(choice.m_nHoliday);
    for (int i = 0; i < calendar.GetCount(); ++i)
        if (calendar.GetNumber(i) == number) return FALSE;
    calendar.Add(number);
    return TRUE;
}

BOOL RemoveSelectedHoliday(CHolidayCalendar& calendar, CNewListCtrl3& list)
{
    // The search starts before row 0 and gives the first selected row, or -1 when none is
    // selected.
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return FALSE;
    // Reverses the casts made in FillHolidayRows: the int was stored as an unsigned 32-bit value
    // and comes back unchanged.
    const int number = static_cast<int>(static_cast<DWORD>(list.GetItemData(row)));
    // The calendar goes first: if it refuses the number the row stays, and list and calendar still
    // agree.
    if (!calendar.Remove(number)) return FALSE;
    list.DeleteItem(row);
    return TRUE;
}

void CMyFeiertageDlg::FillList()
{
    if (m_pList) {
        FillHolidayRows(*m_pList, *m_pCalendar, 0);
    } else {
        // Without a list the dates are still computed, so the calendar holds this year's dates
        // either way.
        CDate today;
        today.SetToday();
        m_pCalendar->ComputeDates(today.GetYear());
    }
    // The rows and their selection are new: the remove button follows.
    UpdateRemoveButton();
}

void CMyFeiertageDlg::UpdateRemoveButton()
{
    CWnd* pButton = GetDlgItem(IDC_REMOVE_HOLIDAY);
    if (!pButton) return;
    // With no list at all the button is disabled as well.
    const bool selected = m_pList && m_pList->GetNextItem(-1, LVNI_SELECTED) >= 0;
    pButton->EnableWindow(selected);
}

void CMyFeiertageDlg::OnApplyRegion()
{
    // The region chosen in the box must reach the calendar first, because SetRegionDefaults is
    // given no region of its own.
    if (!UpdateData(TRUE)) return;
    ShowMessageBoxId(IDS_REGION_NOTE, 0);
    m_pCalendar->SetRegionDefaults();
    FillList();
}

void CMyFeiertageDlg::OnRemoveHoliday()
{
    if (!m_pList) return;
    RemoveSelectedHoliday(*m_pCalendar, *m_pList);
    // Taking out the selected row leaves the button's state out of date, so it is worked out again
    // here.
    UpdateRemoveButton();
}

void CMyFeiertageDlg::OnAddHoliday()
{
    if (AddChosenHoliday(*m_pCalendar, this)) FillList();
}

LRESULT CMyFeiertageDlg::OnListSelChanged(WPARAM, LPARAM)
{
    UpdateRemoveButton();
    return 0;
}

// ---- the calendar's own entry ----------------------------------------------------------------

// Cancel restores region, selection and dates as they were: the text form alone would turn an
// empty selection into the region's defaults and leave the dialog's dates behind.
BOOL CHolidayCalendar::EditDialog(CWnd* parent)
{
    // The copies are taken before the dialog exists, since it edits this calendar in place and its
    // opening already recomputes the dates.
    const int region = m_nRegion;
    CDWordArray selection;
    selection.Copy(m_aSelection);
    CDWordArray dates;
    dates.Copy(m_aDates);
    CMyFeiertageDlg dlg(this, parent);
    // Every result other than IDOK leads to the restore below, including a dialog that could not
    // be opened.
    if (dlg.DoModal() == IDOK) return TRUE;
    m_nRegion = region;
    m_aSelection.Copy(selection);
    m_aDates.Copy(dates);
    return FALSE;
}
