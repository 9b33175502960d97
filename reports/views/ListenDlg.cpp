/*
 * Shows employees as rows of a report list, one column for each chosen field, with creation,
 * editing and deletion, and hands the list control over for printing and CSV export. The settings
 * decide which fields are visible; SetupColumns turns them into columns, and FillList then walks
 * the employee records and writes a row for those in the current group. Field numbers are fixed,
 * while column positions depend on which fields are shown, so the code keeps converting between
 * the two. A row carries its record id as item data, and the commands on a selection load the
 * employee afresh through it.
 */
#include "reports/views/ListenDlg.h"

#include "controls/ddx/ValueExchange.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/text/Money.h"
#include "core/ui/ShellDialogs.h"
#include "reports/columns/ColumnDialogs.h"
#include "reports/views/ReportViews.h"

// Lives outside the dialog, so the chosen group outlasts a closed view until the process ends.
// DoDataExchange writes it and FillList filters by it.
int g_nListGroup = kAllGroups;

namespace {

// Windows keeps resource ids apart by resource type, so the dialog and the toolbar bitmap can both
// be 196.
constexpr UINT IDD_LISTE = 196;
constexpr UINT IDR_LISTE_MENU = 194;
constexpr UINT IDR_LISTE_TOOLBAR = 183;
constexpr UINT IDB_LISTE_TOOLBAR = 196;
constexpr UINT IDR_LISTE_CONTEXT = 195;
constexpr UINT IDS_LISTE_PRINT = 179;
constexpr UINT IDS_DELETE_EMPLOYEE = 141;
constexpr UINT ID_NEW_EMPLOYEE = 32773;
constexpr UINT ID_DELETE_EMPLOYEE = 32787;
// Holds a field number, not a column position, because positions shift when other columns are
// shown or hidden.
constexpr const char* kSortKey = "MitarbeiterListenSort";

// Wage and card number are numbers: they sort by value, not as texts.
constexpr EmployeeListField kFields[kListFields] = {
    {1176, LVCFMT_LEFT, kColNumber}, {1177, LVCFMT_LEFT, kColText},   {1178, LVCFMT_LEFT, kColText},
    {1179, LVCFMT_LEFT, kColText},   {1180, LVCFMT_LEFT, kColText},   {1181, LVCFMT_LEFT, kColText},
    {1182, LVCFMT_LEFT, kColText},   {1183, LVCFMT_LEFT, kColText},   {1184, LVCFMT_LEFT, kColText},
    {1185, LVCFMT_LEFT, kColDate},   {0, LVCFMT_LEFT, kColText},      {0, LVCFMT_LEFT, kColText},
    {0, LVCFMT_LEFT, kColText},      {1189, LVCFMT_RIGHT, kColNumber}, {1190, LVCFMT_RIGHT, kColNumber},
};

// The employee's text field behind fields 0 and 3-12 (-1 for the others).
constexpr int kTextField[kListFields] = {MA_NUMBER, -1, -1, MA_STREET, MA_CITY, MA_PHONE, MA_MOBILE, MA_EMAIL,
                                         MA_WEB, -1, MA_EXTRA1, MA_EXTRA2, MA_EXTRA3, -1, -1};

}  // namespace

// The field is not range-checked: callers must pass 0 to kListFields - 1. The reference points
// into the constant table and stays valid.
const EmployeeListField& GetEmployeeListField(int field)
{
    return kFields[field];
}

// Fields 1, 2, 9, 13 and 14 are built in the switch; the others go through kTextField, so field 4
// yields the MA_CITY text. The default branch indexes that table unchecked, so the field must lie
// below kListFields.
CString EmployeeListCell(const CMitarbeiter& employee, int field)
{
    switch (field) {
        case 1:
            return employee.GetNameLastFirst();
        case 2:
            return employee.GetNameFirstLast();
        case 9:
            return employee.GetBirthday().IsEmpty() ? CString() : employee.GetBirthday().Format();
        case 13:
            // Without the wage flag the cell stays empty, which keeps "no wage" distinct from a
            // wage of zero.
            return employee.m_bWage ? FormatMoney(employee.m_nWage) : CString();
        case 14:
            return employee.GetCardNumber();
        default:
            return kTextField[field] >= 0 ? employee.GetField(kTextField[field]) : CString();
    }
}

IMPLEMENT_DYNAMIC(CListenDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CListenDlg, CMainChildDlg)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_VIEW_GROUP, &CListenDlg::OnGroupChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_VIEW_LIST, &CListenDlg::OnDblClkList)
    ON_COMMAND(ID_NEW_EMPLOYEE, &CListenDlg::OnNewEmployee)
    ON_COMMAND(ID_VIEW_EDIT_EMPLOYEE, &CListenDlg::OnEditEmployee)
    ON_COMMAND(ID_DELETE_EMPLOYEE, &CListenDlg::OnDeleteEmployee)
    ON_COMMAND(ID_VIEW_SHOW_EMPLOYEE, &CListenDlg::OnShowEmployee)
    ON_COMMAND(ID_VIEW_COLUMNS, &CListenDlg::OnFields)
    ON_COMMAND(ID_VIEW_PRINT, &CListenDlg::OnPrint)
    ON_COMMAND(ID_VIEW_CSV, &CListenDlg::OnCsv)
    ON_COMMAND(ID_VIEW_OUTPUT, &CListenDlg::OnOutput)
    ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_EMPLOYEE, &CListenDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_DELETE_EMPLOYEE, &CListenDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOW_EMPLOYEE, &CListenDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_NEW_EMPLOYEE, &CListenDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_COLUMNS, &CListenDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PRINT, &CListenDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CSV, &CListenDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, &CListenDlg::OnUpdateAlways)
END_MESSAGE_MAP()

CListenDlg::CListenDlg()
{
    m_nTemplateId = IDD_LISTE;
    m_nMenuId = IDR_LISTE_MENU;
    m_nToolbarId = IDR_LISTE_TOOLBAR;
    m_nToolbarBitmapId = IDB_LISTE_TOOLBAR;
    m_nNavigationMenuId = IDR_VIEW_NAVIGATION;
}

CListenDlg::~CListenDlg() = default;

BOOL CListenDlg::OnInitDialog()
{
    // Attached before the base initialisation, so that the converter leaves the list alone.
    m_list.AttachDlgItem(IDC_VIEW_LIST, this);
    CMainChildDlg::OnInitDialog();
    AddToolbarMenu(ID_VIEW_OUTPUT, IDR_OUTPUT_MENU);
    // The combo needs its entries before UpdateData can select the current group, and FillList
    // needs the visibility flags that SetupColumns sets.
    FillViewGroupCombo(this, IDC_VIEW_GROUP);
    SetupReportList(m_list, this, IDR_LISTE_CONTEXT);
    UpdateData(FALSE);
    SetupColumns();
    FillList();
    return TRUE;
}

void CListenDlg::DoDataExchange(CDataExchange* pDX)
{
    CMainChildDlg::DoDataExchange(pDX);
    DDX_BitmapCombo(pDX, IDC_VIEW_GROUP, g_nListGroup);
}

// Reads the visible fields, makes sure at least one name column is among them, and translates the
// stored sort field into a column. With fields 0, 1 and 3 shown and sort field 3, the sort column
// is 2. A hidden sort field falls back to column 0.
void CListenDlg::SetupColumns()
{
    CGlobalDaten settings;
    const int sortField = settings.GetInt(kSortKey, 1);
    int sortColumn = 0;
    int shown = 0;
    for (int i = 0; i < kListFields; ++i) {
        m_bVisible[i] = GetMitarbeiterListenFeld(settings, i);
        if (m_bVisible[i] && i == sortField) sortColumn = shown;
        if (m_bVisible[i]) ++shown;
    }
    // Forcing field 1 on moves the columns behind it, so positions are counted again. With only
    // fields 0 and 3 visible and sort field 3, the first pass gives column 1 of 2, the second
    // column 2 of 3. The forced field is not written to the settings.
    if (!m_bVisible[1] && !m_bVisible[2]) {
        m_bVisible[1] = TRUE;
        shown = 0;
        for (int i = 0; i < kListFields; ++i) {
            if (m_bVisible[i] && i == sortField) sortColumn = shown;
            if (m_bVisible[i]) ++shown;
        }
    }
    m_list.SetColumnCount(shown);
    for (int i = 0, k = 0; i < kListFields; ++i) {
        if (!m_bVisible[i]) continue;
        const EmployeeListField& f = kFields[i];
        CString title;
        if (f.titleId == 0) {
            // The fields without a title id are 10 to 12, whose titles come from the settings
            // under index 0 to 2.
            title = GetZusatz(settings, i - 10);
        } else {
            CLangString text;
            text.LoadString(f.titleId);
            title = text;
        }
        m_list.SetColumn(k++, title, f.format, f.sortType);
    }
    m_list.SortByColumn(sortColumn, nullptr);
}

// Rebuilds all rows from the records. Redrawing is off during the walk, so the window has to be
// invalidated afterwards to show the result; sorting waits until the rows are in.
void CListenDlg::FillList()
{
    SetRedraw(FALSE);
    m_list.DeleteAllRows();
    CMitarbeiter employee;
    while (employee.GetNext())
        if (IsInViewGroup(employee, g_nListGroup)) SetMitarbeiterRow(employee, -1);
    m_list.AutoFitColumns(-1);
    m_list.SortByColumn(-1, nullptr);
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
}

// Writes an employee into the given row, or appends one when row is negative, and returns the row
// index, negative if adding failed. The first visible field creates the row and carries the icon,
// so this relies on SetupColumns leaving at least one field visible.
int CListenDlg::SetMitarbeiterRow(const CMitarbeiter& employee, int row)
{
    int k = 0;
    for (int i = 0; i < kListFields; ++i) {
        if (!m_bVisible[i]) continue;
        const CString text = EmployeeListCell(employee, i);
        if (k == 0) {
            if (row < 0) {
                row = m_list.AddItem(text, employee.GetIconIndex());
                if (row < 0) return row;
            } else {
                m_list.SetCell(row, 0, text, employee.GetIconIndex());
            }
        } else {
            m_list.SetCellText(row, k, text);
        }
        ++k;
    }
    // Edit, delete and show find the employee through this id, so it must be set on new and
    // rewritten rows alike.
    m_list.SetItemData(row, employee.GetRecordId());
    return row;
}

// The reverse of the mapping in SetupColumns: counts visible fields up to the sorted column. With
// fields 1, 4 and 6 shown, column 2 gives field 6. A column that matches none gives 0.
int CListenDlg::SortField() const
{
    const int column = m_list.GetSortColumn();
    for (int i = 0, k = 0; i < kListFields; ++i) {
        if (!m_bVisible[i]) continue;
        if (k == column) return i;
        ++k;
    }
    return 0;
}

void CListenDlg::OnDestroy()
{
    // WM_DESTROY arrives while the child windows still exist, so the list can still be asked for
    // its sort column.
    CGlobalDaten().SetInt(kSortKey, SortField());
    CMainChildDlg::OnDestroy();
}

void CListenDlg::OnGroupChanged()
{
    // Moves the combo's selection into g_nListGroup, which FillList reads.
    UpdateData(TRUE);
    FillList();
}

void CListenDlg::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posted rather than sent, so the command runs only after the list's notification handler has
    // returned.
    PostMessage(WM_COMMAND, ID_VIEW_SHOW_EMPLOYEE);
}

int CListenDlg::SelectedRow()
{
    return SelectedListRow(m_list);
}

void CListenDlg::OnNewEmployee()
{
    CMitarbeiter employee;
    // Cancelling skips the insert, and a failed insert adds no row.
    if (!ShellNewEmployee(this, employee) || !employee.Insert()) return;
    const int row = SetMitarbeiterRow(employee, -1);
    if (row >= 0) m_list.EnsureItemVisible(row, TRUE);
}

void CListenDlg::OnEditEmployee()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const DWORD id = static_cast<DWORD>(m_list.GetItemData(row));
    CMitarbeiter employee;
    if (!employee.LoadById(id)) return;
    if (!ShellEditEmployee(this, employee, 0)) {
        // Deleted at another station while the sheet was open (the sheet has said so): no row.
        CMitarbeiter still;
        // The status is checked too, so a load that failed for another reason keeps the row.
        if (!still.LoadById(id) && still.GetLastStatus() == VAR_NOT_FOUND) m_list.DeleteItem(row);
        return;
    }
    if (!employee.Update()) {
        // The row shows what the store holds: the employee as stored, or no row when it is gone.
        ReportStoreFailure(IDS_SAVE_FAILED);
        if (!employee.LoadById(id)) {
            m_list.DeleteItem(row);
            return;
        }
    }
    SetMitarbeiterRow(employee, row);
}

void CListenDlg::OnDeleteEmployee()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const DWORD id = static_cast<DWORD>(m_list.GetItemData(row));
    // An id of 0 ends the command before the user is asked.
    if (id == 0 || !AskDeletion(IDS_DELETE_EMPLOYEE)) return;
    CMitarbeiter employee;
    if (!employee.LoadById(id)) return;
    if (employee.DeleteWithEntries()) {
        m_list.DeleteItem(row);
        return;
    }
    ReportStoreFailure(IDS_DELETE_FAILED);
    // The employee may be gone while some entries could not be deleted: the row follows the store.
    CMitarbeiter stored;
    if (stored.LoadById(id))
        SetMitarbeiterRow(stored, row);
    else
        m_list.DeleteItem(row);
}

void CListenDlg::OnShowEmployee()
{
    const int row = SelectedRow();
    if (row < 0) return;
    ShowEmployeeInMainView(static_cast<int>(m_list.GetItemData(row)));
}

void CListenDlg::OnFields()
{
    CGlobalDaten settings;
    CListenSpaltenDlg dlg(this);
    // Filled from the settings rather than m_bVisible, which may contain the name column that
    // SetupColumns forced on.
    for (int i = 0; i < kListFields; ++i) dlg.m_bField[i] = GetMitarbeiterListenFeld(settings, i);
    if (dlg.DoModal() != IDOK) return;
    for (int i = 0; i < kListFields; ++i) SetMitarbeiterListenFeld(settings, i, dlg.m_bField[i]);
    TellUnsavedChange(settings);
    // Columns come first, since the rows are written by the new visibility flags.
    SetupColumns();
    FillList();
}

void CListenDlg::OnPrint()
{
    CLangString title;
    title.Format(IDS_LISTE_PRINT, ViewGroupName(g_nListGroup).GetString());
    PrintListToPreview(m_list, title);
}

void CListenDlg::OnCsv()
{
    ExportListCsv(m_list, "mitarbeiter.csv");
}

// The drop-down button's own click opens its menu through the toolbar; nothing else to do.
void CListenDlg::OnOutput() {}

void CListenDlg::OnUpdateSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedRow() >= 0);
}

void CListenDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
