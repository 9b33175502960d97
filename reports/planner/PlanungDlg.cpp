/*
 * Runs the year planner view and the month choice for its printout. LoadPlan reads the record
 * store once and fills the grid with the employees of g_nPlannerGroup as rows and the absences
 * that touch g_nPlannerYear as bars, so a change of year or group sets the global first and then
 * loads again. The commands act on what the grid holds as its last hit: kind, row, bar and date.
 * Changes to a single absence or employee are written to the store first, and the grid follows
 * only when that succeeded. For printing, PrintMonths records the chosen months into two global
 * page documents, upright and landscape, and the main window is then asked to open the preview.
 */
#include "reports/planner/PlanungDlg.h"

#include "controls/look/LookTables.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/store/RecordWalk.h"
#include "core/ui/UiServices.h"
#include "core/ui/ShellDialogs.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/views/ReportViews.h"
#include "reports/yearchoice/YearChoice.h"

#include <new>

// Kept outside the dialog, so that the chosen group outlives a closed planner view.
int g_nPlannerYear = 0;
int g_nPlannerGroup = 100;

namespace {

// A write that failed for another reason than the file (whose error box the store shows).
void ReportWriteFailure(const CVarData& record, UINT textId)
{
    if (record.GetLastStatus() != VAR_FILE_ERROR) ReportStoreFailure(textId);
}

}  // namespace

// CPlanungDruckenDlg -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPlanungDruckenDlg, CNewDialog)
    ON_BN_CLICKED(IDC_PLANUNG_ALL, &CPlanungDruckenDlg::OnAll)
    ON_BN_CLICKED(IDC_PLANUNG_NONE, &CPlanungDruckenDlg::OnNone)
END_MESSAGE_MAP()

CPlanungDruckenDlg::CPlanungDruckenDlg(CWnd* pParent) : CNewDialog(IDD_PLANUNG_DRUCKEN, pParent)
{
    m_bConvertLists = FALSE;
}

BOOL CPlanungDruckenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_list.AttachDlgItem(IDC_PLANUNG_MONTHS, this);
    m_list.ModifyStyle(WS_BORDER, 0);
    m_list.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    // The boxes exist only once this style is set, so it comes before the SetCheck calls; the
    // styles already there are kept.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    m_list.SetColumnCount(1);
    m_list.SetColumn(0, TranslateText("Monate wählen..."), LVCFMT_LEFT, 0);
    for (int month = 0; month < 12; ++month) {
        // Rows are added in month order and not sorted, so the row number is the month from 0 to
        // 11; OnOK relies on that.
        const int row = m_list.AddItem(GetMonthName(month), -1);
        if (row >= 0) m_list.SetCheck(row, TRUE);
    }
    CRect client;
    m_list.GetClientRect(&client);
    m_list.SetColumnWidth(0, client.Width());
    return TRUE;
}

void CPlanungDruckenDlg::CheckAll(BOOL bCheck)
{
    for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetCheck(row, bCheck);
}

void CPlanungDruckenDlg::OnAll()
{
    CheckAll(TRUE);
}

void CPlanungDruckenDlg::OnNone()
{
    CheckAll(FALSE);
}

void CPlanungDruckenDlg::OnOK()
{
    // Copied while the list window still exists, since the caller reads m_bMonths after DoModal
    // has returned. A month without a row counts as not chosen.
    for (int month = 0; month < 12; ++month) m_bMonths[month] = month < m_list.GetItemCount() && m_list.GetCheck(month);
    EndDialog(IDOK);
}

// CPlanungDlg ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPlanungDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CPlanungDlg, CMainChildDlg)
    ON_COMMAND(ID_PLANUNG_NEW, &CPlanungDlg::OnNewAbsence)
    ON_CONTROL(BN_DOUBLECLICKED, IDC_PLANUNG_GRID, &CPlanungDlg::OnGridDoubleClick)
    ON_COMMAND(ID_PLANUNG_SHOW_EMPLOYEE, &CPlanungDlg::OnShowEmployee)
    ON_UPDATE_COMMAND_UI(ID_PLANUNG_SHOW_EMPLOYEE, &CPlanungDlg::OnUpdateEmployeeCommand)
    ON_UPDATE_COMMAND_UI(ID_PLANUNG_EDIT_EMPLOYEE, &CPlanungDlg::OnUpdateEmployeeCommand)
    ON_COMMAND(ID_PLANUNG_EDIT_EMPLOYEE, &CPlanungDlg::OnEditEmployee)
    ON_COMMAND(ID_PLANUNG_EDIT, &CPlanungDlg::OnEditAbsence)
    ON_COMMAND(ID_PLANUNG_DELETE, &CPlanungDlg::OnDeleteAbsence)
    ON_UPDATE_COMMAND_UI(ID_PLANUNG_EDIT, &CPlanungDlg::OnUpdateAbsenceCommand)
    ON_UPDATE_COMMAND_UI(ID_PLANUNG_DELETE, &CPlanungDlg::OnUpdateAbsenceCommand)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PLANUNG_SPIN, &CPlanungDlg::OnYearSpin)
    ON_CBN_SELCHANGE(IDC_PLANUNG_GROUP, &CPlanungDlg::OnSelChangeGroup)
    ON_COMMAND(ID_PLANUNG_PRINT, &CPlanungDlg::OnPrint)
    ON_COMMAND(ID_PLANUNG_CHOOSE_YEAR, &CPlanungDlg::OnChooseYear)
    ON_BN_CLICKED(IDC_PLANUNG_TITLE, &CPlanungDlg::OnTitleLink)
END_MESSAGE_MAP()

CPlanungDlg::CPlanungDlg()
{
    m_nTemplateId = IDD_PLANUNG;
    m_nMenuId = IDR_PLANUNG_MENU;
    m_nToolbarId = IDR_PLANUNG_TOOLBAR;
    m_nToolbarBitmapId = IDB_PLANUNG_TOOLBAR;
    m_nNavigationMenuId = IDR_PLANUNG_NAVIGATION;
    // Gives the planner its year before the window exists; OnInitDialog, UpdateTitle and LoadPlan
    // read it from the global.
    StartViewYear(g_nPlannerYear);
}

CPlanungDlg::~CPlanungDlg() = default;

BOOL CPlanungDlg::OnInitDialog()
{
    // Subclassed before the base initialisation, so that the converter leaves them alone.
    m_groups.SubclassDlgItem(IDC_PLANUNG_GROUP, this);
    m_grid.AttachDlgItem(IDC_PLANUNG_GRID, this);
    CMainChildDlg::OnInitDialog();
    m_groups.LoadImages(GetThemeBitmapId(3), 24);
    FillViewGroupCombo(this, IDC_PLANUNG_GROUP);
    m_grid.m_nContextMenu = IDR_PLANUNG_CONTEXT;
    CDate today;
    today.SetToday();
    // Only the current year has a month of today to ask for; other years open without a request.
    if (g_nPlannerYear == today.GetYear()) m_grid.m_nMonthRequest = today.Month();
    UpdateTitle();
    LoadPlan();
    // Selecting from code sends no CBN_SELCHANGE, so the plan just loaded is not loaded a second
    // time.
    SelectGroup();
    return TRUE;
}

void CPlanungDlg::SelectGroup()
{
    // Entries are matched by their value, the same one that OnSelChangeGroup stores, and not by
    // position. A group that is not in the list falls back to the first entry.
    for (int i = 0; i < m_groups.GetCount(); ++i)
        if (m_groups.GetItemValue(i) == g_nPlannerGroup) {
            m_groups.SetCurSel(i);
            return;
        }
    m_groups.SetCurSel(0);
}

void CPlanungDlg::UpdateTitle()
{
    CLangString text;
    text.Format(IDS_PLANUNG_TITLE, g_nPlannerYear);
    SetDlgItemText(IDC_PLANUNG_TITLE, text);
}

// The text of a name row, used both when the plan is loaded and after an employee was edited.
// LoadPlan sorts by it, so it also decides the order of the rows.
CString CPlanungDlg::RowText(const CMitarbeiter& employee) const
{
    CString text;
    text.Format("%s (%s)", employee.GetNameLastFirst().GetString(), employee.m_strFields[MA_NUMBER].GetString());
    return text;
}

DWORD CPlanungDlg::RowEmployee(int row) const
{
    // Callers pass the grid's hit or selected row unchecked; OnEditEmployee takes the 0 as nobody.
    return row >= 0 && row < m_grid.m_rows.GetCount() ? m_grid.m_rows.GetValue(row) : 0;
}

void CPlanungDlg::LoadPlan()
{
    // While this is set, SetBar neither repaints nor adjusts the scroll ranges, which would
    // otherwise happen for each bar; both are done once at the end.
    m_bLoading = TRUE;
    m_grid.Clear();
    // Must be set before the walk, because SetBar checks the dates against the grid's year.
    m_grid.m_nYear = g_nPlannerYear;
    CStringValueList rows;
    {
        // One walk of the file for the rows and the bars: a bar needs no row to be kept.
        CMitarbeiter employee;
        CUrlaubItem absence;
        CRecordWalk walk;
        walk.Add(employee);
        walk.Add(absence);
        while (CVarData* record = walk.Next()) {
            // The walk reads into the two objects registered above, and the returned pointer tells
            // which of them was just filled. Their contents change with the next record, so what
            // is needed is copied out at once.
            if (record == &employee) {
                if (IsInViewGroup(employee, g_nPlannerGroup)) rows.Add(RowText(employee), employee.GetRecordId());
            } else if (PlanRangeTouchesYear(absence.m_dateFrom, absence.m_dateTo, g_nPlannerYear)) {
                // Every absence that touches the year, also one that spans it from before to after.
                SetBar(absence, -1);
            }
        }
    }
    // Rows are collected apart and sorted by text with their ids attached, as the walk delivers
    // them in its own order.
    rows.Sort();
    for (int i = 0; i < rows.GetCount(); ++i) m_grid.m_rows.Add(rows.GetText(i), rows.GetValue(i));
    m_grid.m_bRebuild = TRUE;
    m_grid.m_bUpdateScroll = TRUE;
    m_bLoading = FALSE;
    m_grid.UpdateScrollRanges();
    m_grid.Repaint();
}

// With index -1 a new bar is made, otherwise the bar at that index is overwritten. Outside of
// loading, the grid is marked for a rebuild and repainted.
int CPlanungDlg::SetBar(const CUrlaubItem& absence, int index)
{
    CPlanItem* bar = nullptr;
    if (index < 0) {
        if (!PlanRangeTouchesYear(absence.m_dateFrom, absence.m_dateTo, m_grid.m_nYear)) return -1;
        bar = new (std::nothrow) CPlanItem;
        if (!bar) return -1;
    } else {
        if (index >= static_cast<int>(m_grid.m_bars.size())) return -1;
        // An absence moved out of the year leaves the grid at once.
        if (!PlanRangeTouchesYear(absence.m_dateFrom, absence.m_dateTo, m_grid.m_nYear)) {
            m_grid.RemoveBar(index);
            return -1;
        }
        bar = m_grid.m_bars[static_cast<size_t>(index)];
    }
    bar->m_dateFrom = absence.m_dateFrom;
    bar->m_dateTo = absence.m_dateTo;
    bar->m_nEmployeeId = absence.m_nEmployeeId;
    // The bar keeps the id, with which OnEditAbsence and OnDeleteAbsence load the absence again
    // from the store.
    bar->m_nAbsenceId = absence.GetRecordId();
    // Vacation has its own colour; all other kinds of absence share one.
    bar->m_fillColor = absence.m_nKind == CUrlaubItem::KIND_VACATION ? kPlanVacationColor : kPlanOtherAbsenceColor;
    bar->m_textColor = RGB(0, 0, 0);
    bar->m_strText = absence.GetNote();
    if (index < 0) {
        try {
            m_grid.m_bars.push_back(bar);
        } catch (const std::bad_alloc&) {
            // Until push_back succeeds only this function holds the bar, so it must free it here.
            delete bar;
            return -1;
        }
        index = static_cast<int>(m_grid.m_bars.size()) - 1;
        if (!m_bLoading) m_grid.UpdateScrollRanges();
    }
    if (!m_bLoading) {
        m_grid.m_bRebuild = TRUE;
        m_grid.Repaint();
    }
    return index;
}

void CPlanungDlg::OnNewAbsence()
{
    CUrlaubItem absence;
    // The dialog starts with what the hit tells: a day gives the employee and that day as both
    // first and last day, a name only the employee. With another hit the absence starts unfilled.
    if (m_grid.m_nHitKind == kPlanHitDay) {
        absence.m_dateFrom = m_grid.m_hitDate;
        absence.m_dateTo = m_grid.m_hitDate;
        absence.m_nEmployeeId = RowEmployee(m_grid.m_nHitRow);
    } else if (m_grid.m_nHitKind == kPlanHitName) {
        absence.m_nEmployeeId = RowEmployee(m_grid.m_nSelectedRow);
    }
    if (ShellEditAbsence(this, absence)) AddAbsence(absence);
}

BOOL CPlanungDlg::AddAbsence(CUrlaubItem& absence)
{
    if (const EntryStoreResult result = StoreEntryOfEmployee(absence, absence.m_nEmployeeId); result != ENTRY_STORED) {
        // Only ENTRY_FAILED is reported here; other results than ENTRY_STORED end quietly with
        // FALSE.
        if (result == ENTRY_FAILED) ReportWriteFailure(absence, IDS_SAVE_FAILED);
        return FALSE;
    }
    // The returned index is not needed: an absence outside the planned year is stored without
    // getting a bar, and the result is still TRUE.
    SetBar(absence, -1);
    return TRUE;
}

BOOL CPlanungDlg::SaveAbsence(CUrlaubItem& absence, int index)
{
    // The bar shows what is stored: a failed write leaves it as it was.
    if (const EntryStoreResult result = StoreEntryOfEmployee(absence, absence.m_nEmployeeId); result != ENTRY_STORED) {
        if (result == ENTRY_FAILED) ReportWriteFailure(absence, IDS_SAVE_FAILED);
        return FALSE;
    }
    // New dates outside the planned year take the bar off the grid; TRUE only says that the
    // absence was stored.
    SetBar(absence, index);
    return TRUE;
}

void CPlanungDlg::OnEditAbsence()
{
    const int index = m_grid.m_nSelectedBar;
    // Checked here as well as in the menu update, because a double click posts this command and
    // the hit may have changed by the time it arrives.
    if (m_grid.m_nHitKind != kPlanHitBar || index < 0 || index >= static_cast<int>(m_grid.m_bars.size())) return;
    CUrlaubItem absence;
    // The dialog edits the stored record and not the bar's copy. If it cannot be loaded, the
    // command ends without a message.
    if (!absence.LoadById(m_grid.m_bars[static_cast<size_t>(index)]->m_nAbsenceId)) return;
    if (ShellEditAbsence(this, absence)) SaveAbsence(absence, index);
}

void CPlanungDlg::OnDeleteAbsence()
{
    const int index = m_grid.m_nSelectedBar;
    if (m_grid.m_nHitKind != kPlanHitBar || index < 0 || index >= static_cast<int>(m_grid.m_bars.size())) return;
    CUrlaubItem absence;
    if (!absence.LoadById(m_grid.m_bars[static_cast<size_t>(index)]->m_nAbsenceId)) return;
    if (!AskDeletion(IDS_PLANUNG_DELETE)) return;
    // Noted before the deletion, so the search below does not depend on what Delete leaves in the
    // object.
    const DWORD id = absence.GetRecordId();
    if (!absence.Delete()) {
        ReportWriteFailure(absence, IDS_DELETE_FAILED);
        return;
    }
    // The question's loop may have moved the selection; the bar of that absence goes.
    for (size_t i = 0; i < m_grid.m_bars.size(); ++i)
        if (m_grid.m_bars[i]->m_nAbsenceId == id) {
            m_grid.RemoveBar(static_cast<int>(i));
            // RemoveBar changes the vector being walked, so the loop ends with it.
            break;
        }
}

void CPlanungDlg::OnShowEmployee()
{
    if (m_grid.m_nHitKind != kPlanHitName) return;
    ShowEmployeeInMainView(static_cast<int>(RowEmployee(m_grid.m_nSelectedRow)));
}

void CPlanungDlg::OnEditEmployee()
{
    if (m_grid.m_nHitKind != kPlanHitName) return;
    const int row = m_grid.m_nSelectedRow;
    const DWORD id = RowEmployee(row);
    CMitarbeiter employee;
    if (id == 0 || !employee.LoadById(id)) return;
    if (!ShellEditEmployee(this, employee, 0)) return;
    // The row's text changes only after the write succeeded, so the grid does not show a name that
    // was not stored.
    if (!employee.Update()) {
        ReportWriteFailure(employee, IDS_SAVE_FAILED);
        return;
    }
    // The row number dates from before the dialog, whose message loop may have let the list
    // shrink.
    if (row >= m_grid.m_rows.GetCount()) return;
    // Changed in place: a new surname keeps its old position until LoadPlan sorts the rows again.
    m_grid.m_rows.SetText(row, RowText(employee));
    m_grid.m_rows.SetValue(row, employee.GetRecordId());
    m_grid.Repaint();
}

void CPlanungDlg::OnGridDoubleClick()
{
    switch (m_grid.m_nHitKind) {
        case kPlanHitBar:
            // Posted and not called, so the grid's click handling has returned before a dialog
            // opens. The double click thus takes the same way as the menu commands.
            PostMessage(WM_COMMAND, ID_PLANUNG_EDIT);
            break;
        case kPlanHitName:
            PostMessage(WM_COMMAND, ID_PLANUNG_SHOW_EMPLOYEE);
            break;
        case kPlanHitDay:
            PostMessage(WM_COMMAND, ID_PLANUNG_NEW);
            break;
        default:
            break;
    }
}

void CPlanungDlg::OnUpdateEmployeeCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.m_nHitKind == kPlanHitName);
}

void CPlanungDlg::OnUpdateAbsenceCommand(CCmdUI* pCmdUI)
{
    // The same condition that OnEditAbsence and OnDeleteAbsence test before they act.
    pCmdUI->Enable(m_grid.m_nHitKind == kPlanHitBar);
}

void CPlanungDlg::StepYear(int nDelta)
{
    // The year has to change first, since LoadPlan and UpdateTitle read the global.
    StepViewYear(g_nPlannerYear, nDelta);
    LoadPlan();
    UpdateTitle();
}

void CPlanungDlg::OnYearSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    // iDelta is the step the spin asks for, not a position; its sign is passed on as it is.
    StepYear(reinterpret_cast<LPNMUPDOWN>(pNMHDR)->iDelta);
    *pResult = 0;
}

// The dialog runs from the view's queue, after the link's click has returned.
void CPlanungDlg::OnTitleLink()
{
    PostMessage(WM_COMMAND, ID_PLANUNG_CHOOSE_YEAR);
}

void CPlanungDlg::OnChooseYear()
{
    if (!ChooseViewYear(g_nPlannerYear, this)) return;
    LoadPlan();
    UpdateTitle();
}

void CPlanungDlg::OnSelChangeGroup()
{
    const int sel = m_groups.GetCurSel();
    // -1 means that nothing is selected; the group and the plan then stay as they are.
    if (sel < 0) return;
    g_nPlannerGroup = m_groups.GetItemValue(sel);
    UpdateTitle();
    LoadPlan();
}

// Records each chosen month twice, upright and landscape, so that both documents hold the same
// months. The array counts from 0, PrintMonth from 1.
BOOL CPlanungDlg::PrintMonths(const int months[12])
{
    BOOL any = FALSE;
    for (int month = 0; month < 12; ++month) any = any || months[month];
    // Leaves before the documents are reset, so an empty choice keeps what they held.
    if (!any) return FALSE;
    g_PageDocument.Reset();
    g_LandscapeDocument.Reset();
    g_LandscapeDocument.m_rcPage.SetRect(0, 0, 2970, 2100);
    g_bLandscapeDocument = 1;
    const CString group = ViewGroupName(g_nPlannerGroup);
    CLangString title;
    title.Format(IDS_PLANUNG_PRINT_TITLE, group.GetString());
    int margins[4] = {};
    CGlobalDaten settings;
    GetDruckenRand(settings, margins[0], margins[1], margins[2], margins[3]);
    BOOL printed = FALSE;
    for (int month = 1; month <= 12; ++month) {
        if (!months[month - 1]) continue;
        // A break goes before each month but the first, while PrintMonth adds those between the
        // pages of one month. Two months of two pages each thus get 1 + 1 + 1 = 3 breaks for 4
        // pages.
        if (printed) {
            g_PageDocument.AddPageBreak();
            g_LandscapeDocument.AddPageBreak();
        }
        m_grid.PrintMonth(g_PageDocument, month, title, FALSE, margins);
        m_grid.PrintMonth(g_LandscapeDocument, month, title, TRUE, margins);
        printed = TRUE;
    }
    return printed;
}

void CPlanungDlg::OnPrint()
{
    CPlanungDruckenDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    if (!PrintMonths(dialog.m_bMonths)) return;
    // Set before the command is posted, so it is in place when the main window handles it.
    g_bPreviewShowLandscape = 1;
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_MAIN_PREVIEW);
}
