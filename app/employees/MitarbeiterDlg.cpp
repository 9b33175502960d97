/*
 * Runs the employee view: it shows one current employee with a card, a list of time entries for
 * the view period and a list of absences for the absence year. The current employee is a global
 * id; commands load a fresh record by it, pass it to a dialog from a replaceable table, store it,
 * and then show the result or read the store again. The sums are added up from the text in the
 * list cells, so UpdateSums has to follow a change of rows. While the start-up read is running the
 * view stays empty, and ShowFirstEmployee ends that wait.
 */
#include "app/employees/MitarbeiterDlg.h"

#include "app/employees/EmployeeDialogs.h"
#include "app/employees/EmployeeIds.h"
#include "app/shell/FirstPaintExit.h"
#include "app/shell/QuendalApp.h"
#include "controls/lists/ListDateSort.h"
#include "controls/look/ListColumnColors.h"
#include "core/files/Shell.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/StartRecords.h"
#include "core/records/UrlaubItem.h"
#include "core/records/VacationAccount.h"
#include "core/records/WorkingDays.h"
#include "core/records/ZeitItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/store/RecordWalk.h"
#include "core/text/Money.h"
#include "core/text/Tenths.h"
#include "core/text/Tokenizer.h"
#include "core/ui/UiServices.h"
#include "core/values/AbsencePeriod.h"
#include "platform/base/AnsiNumber.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "reports/views/ReportViews.h"
#include "reports/exchange/ImportDlg.h"
#include "reports/exchange/TimeExchange.h"
#include "reports/pagedoc/PageDocument.h"
#include "platform/ui/controls/SpinButtonCtrl.h"

#include <vector>

namespace {

// The second button, Cancel, is the default, so pressing Enter by habit deletes nothing.
constexpr UINT kQuestion = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr COLORREF kTitleBack = RGB(237, 233, 217);

// This and the next four functions wrap a member call as a plain function that fits an entry of
// the dialog table.
BOOL RealEditNew(CMitarbeiter& employee, CWnd* parent)
{
    return employee.EditNew(parent);
}
BOOL RealEditTime(CZeitItem& entry, CWnd* parent)
{
    return entry.Edit(parent);
}
BOOL RealEditAbsence(CUrlaubItem& absence, CWnd* parent)
{
    return absence.Edit(parent);
}
BOOL RealEditPeriod(CPeriod& period, CWnd* parent)
{
    return period.Edit(parent);
}
INT_PTR RealRunImport(CImportDlg& dialog)
{
    return dialog.DoModal();
}

// Fills the entries left unset with the real dialogs, so callers can use an entry without testing
// it. It works on a copy; the caller's table is not changed.
EmployeeViewDialogs Complete(EmployeeViewDialogs d)
{
    if (!d.editNew) d.editNew = RealEditNew;
    if (!d.editEmployee) d.editEmployee = EditMitarbeiter;
    if (!d.editTime) d.editTime = RealEditTime;
    if (!d.editAbsence) d.editAbsence = RealEditAbsence;
    if (!d.editColumns) d.editColumns = EditTimeListColumns;
    if (!d.editPeriod) d.editPeriod = RealEditPeriod;
    if (!d.editFields) d.editFields = RunFieldsDialog;
    if (!d.chooseOutput) d.chooseOutput = RunOutputChoice;
    if (!d.runImport) d.runImport = RealRunImport;
    return d;
}

// Built on first use and then shared, so the defaults are in place even if SetEmployeeViewDialogs
// was not called.
EmployeeViewDialogs& Dialogs()
{
    static EmployeeViewDialogs dialogs = Complete(EmployeeViewDialogs());
    return dialogs;
}

int Ask(UINT textId)
{
    return ShowBoxId(textId, kQuestion);
}

void Report(UINT textId)
{
    ShowBoxId(textId, MB_OK | MB_ICONWARNING);
}

// A refusal of the store, unless it was a file error: the store has shown that one itself.
bool IsUntoldRefusal(const CVarData& record)
{
    return record.GetLastStatus() != VAR_FILE_ERROR;
}

// Tells a store's refusal that the store has not told itself, so that what was entered is not
// lost unseen; TRUE when it was stored.
BOOL Stored(const CVarData& record, EntryStoreResult result)
{
    // A cancelled dialog also gives FALSE, but without a message, as nothing was refused.
    if (result == ENTRY_FAILED && IsUntoldRefusal(record)) Report(IDS_UPDATE_FAILED);
    return result == ENTRY_STORED;
}

// Stores a new or changed absence while its employee is still stored.
BOOL StoreEntry(CVarData& record, DWORD employeeId)
{
    return Stored(record, StoreEntryOfEmployee(record, employeeId));
}

// The time-entry dialog on the entry, and the store of what it confirms; a clash that only the
// store found (another station stored that time meanwhile) brings the dialog back.
EntryStoreResult EditAndStoreTime(CZeitItem& entry, CWnd* parent)
{
    return EditAndStoreZeitItem(entry, [parent](CZeitItem& e) { return Dialogs().editTime(e, parent); });
}

// A cell's number with "," and "." removed.
int CellNumber(CString text)
{
    // The digits are read as one whole number in the smallest unit: "1.234,50" becomes 123450
    // cents. This holds as long as the amounts are shown with a fixed number of decimals.
    text.Remove(',');
    text.Remove('.');
    return AnsiToInt(text);
}

// The whole month around a date. The view period is set to it when an imported or stored entry
// lies elsewhere and should be seen.
CPeriod MonthOf(const CDate& date)
{
    CPeriod period;
    period.SetStart(1, date.Month(), date.GetYear());
    CDate end(1, date.Month(), date.GetYear());
    end.SetDayMax31(31);
    period.SetEnd(end);
    return period;
}

void PostToMain(UINT command)
{
    // Without a main window the command is dropped.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, command);
}

}  // namespace

int ShowBoxId(UINT textId, UINT type)
{
    CLangString text;
    text.LoadString(textId);
    return GetUiServices().ShowMessageBox(text, type);
}

void SetEmployeeViewDialogs(const EmployeeViewDialogs& dialogs)
{
    // The table is replaced as a whole: an entry left empty goes back to the real dialog, not to
    // the one set before. An empty table therefore restores all defaults.
    Dialogs() = Complete(dialogs);
}

const EmployeeViewDialogs& GetEmployeeViewDialogs()
{
    return Dialogs();
}

// ---- the lists -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CEmployeeListCtrl, CNewListCtrl4)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CEmployeeListCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CNewListCtrl4::OnSetFocus(pOldWnd);
    // Clearing the other list's selection keeps the selection in one list at a time, so it is
    // plain which rows a command means. The other list may not have its window yet, hence the
    // test.
    if (!m_pOther || !m_pOther->m_hWnd) return;
    for (int row = 0; row < m_pOther->GetItemCount(); ++row)
        if (m_pOther->IsItemSelected(row)) m_pOther->SetItemSelected(row, FALSE);
}

// ---- the view --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMitarbeiterDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CMitarbeiterDlg, CMainChildDlg)
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_START_READ_ENDED, &CMitarbeiterDlg::OnStartReadEnded)
    ON_COMMAND(ID_EMP_NEW, &CMitarbeiterDlg::OnNewEmployee)
    ON_COMMAND(ID_EMP_EDIT, &CMitarbeiterDlg::OnEditEmployee)
    ON_COMMAND(ID_EMP_DELETE, &CMitarbeiterDlg::OnDeleteEmployee)
    ON_COMMAND(ID_EMP_NEXT, &CMitarbeiterDlg::OnNext)
    ON_COMMAND(ID_EMP_PREVIOUS, &CMitarbeiterDlg::OnPrevious)
    ON_COMMAND(ID_EMP_PRINT, &CMitarbeiterDlg::OnPrint)
    ON_COMMAND(ID_EMP_CSV, &CMitarbeiterDlg::OnCsv)
    ON_COMMAND(ID_EMP_OUTPUT, &CMitarbeiterDlg::OnOutput)
    ON_COMMAND(ID_TIME_EXPORT, &CMitarbeiterDlg::OnExport)
    ON_COMMAND(ID_TIME_MAIL, &CMitarbeiterDlg::OnMailExport)
    ON_COMMAND(ID_TIME_IMPORT, &CMitarbeiterDlg::OnImport)
    ON_COMMAND(ID_EMP_PERIOD, &CMitarbeiterDlg::OnPeriod)
    ON_COMMAND(ID_EMP_COLUMNS, &CMitarbeiterDlg::OnColumns)
    ON_COMMAND(ID_EMP_FIELDS, &CMitarbeiterDlg::OnFields)
    ON_COMMAND(ID_EMP_COPY_ADDRESS, &CMitarbeiterDlg::OnCopyAddress)
    ON_COMMAND(ID_EMP_PASTE_ADDRESS, &CMitarbeiterDlg::OnPasteAddress)
    ON_COMMAND(ID_TIME_NEW, &CMitarbeiterDlg::OnNewTime)
    ON_COMMAND(ID_TIME_EDIT, &CMitarbeiterDlg::OnEditTime)
    ON_COMMAND(ID_TIME_DELETE, &CMitarbeiterDlg::OnDeleteTimes)
    ON_COMMAND(ID_TIME_COPY, &CMitarbeiterDlg::OnCopyTime)
    ON_COMMAND(ID_TIME_PASTE, &CMitarbeiterDlg::OnPasteTime)
    ON_COMMAND(ID_ABSENCE_NEW, &CMitarbeiterDlg::OnNewAbsence)
    ON_COMMAND(ID_ABSENCE_EDIT, &CMitarbeiterDlg::OnEditAbsence)
    ON_COMMAND(ID_ABSENCE_DELETE, &CMitarbeiterDlg::OnDeleteAbsences)
    ON_BN_CLICKED(IDC_EMP_CARD, &CMitarbeiterDlg::OnCardClicked)
    ON_BN_CLICKED(IDC_EMP_PERIOD_TITLE, &CMitarbeiterDlg::OnPeriodTitleClicked)
    ON_NOTIFY(UDN_DELTAPOS, IDC_EMP_SPIN, &CMitarbeiterDlg::OnDeltaEmployee)
    ON_NOTIFY(UDN_DELTAPOS, IDC_EMP_PERIOD_SPIN, &CMitarbeiterDlg::OnDeltaPeriod)
    ON_NOTIFY(UDN_DELTAPOS, IDC_EMP_YEAR_SPIN, &CMitarbeiterDlg::OnDeltaYear)
    ON_NOTIFY(NM_DBLCLK, IDC_EMP_TIME_LIST, &CMitarbeiterDlg::OnDblClkTimes)
    ON_NOTIFY(NM_DBLCLK, IDC_EMP_ABSENCE_LIST, &CMitarbeiterDlg::OnDblClkAbsences)
    ON_UPDATE_COMMAND_UI(ID_EMP_OUTPUT, &CMitarbeiterDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_TIME_NEW, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_EMP_EDIT, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_EMP_DELETE, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_ABSENCE_NEW, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_EMP_CSV, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_EMP_COPY_ADDRESS, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_TIME_EXPORT, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_TIME_MAIL, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_TIME_IMPORT, &CMitarbeiterDlg::OnUpdateEmployee)
    ON_UPDATE_COMMAND_UI(ID_TIME_EDIT, &CMitarbeiterDlg::OnUpdateTimeSelected)
    ON_UPDATE_COMMAND_UI(ID_TIME_DELETE, &CMitarbeiterDlg::OnUpdateTimeSelected)
    ON_UPDATE_COMMAND_UI(ID_TIME_COPY, &CMitarbeiterDlg::OnUpdateTimeCopy)
    ON_UPDATE_COMMAND_UI(ID_TIME_PASTE, &CMitarbeiterDlg::OnUpdateTimePaste)
    ON_UPDATE_COMMAND_UI(ID_ABSENCE_EDIT, &CMitarbeiterDlg::OnUpdateAbsenceSelected)
    ON_UPDATE_COMMAND_UI(ID_ABSENCE_DELETE, &CMitarbeiterDlg::OnUpdateAbsenceSelected)
    ON_UPDATE_COMMAND_UI(ID_EMP_PASTE_ADDRESS, &CMitarbeiterDlg::OnUpdatePasteAddress)
END_MESSAGE_MAP()

CMitarbeiterDlg::CMitarbeiterDlg()
{
    m_nTemplateId = IDD_EMPLOYEES;
    m_nMenuId = IDR_EMPLOYEES_MENU;
    m_nToolbarId = IDR_EMPLOYEES_TOOLBAR;
    m_nToolbarBitmapId = IDB_EMPLOYEES_TOOLBAR;
    m_nNavigationMenuId = IDR_EMPLOYEES_NAVIGATION;
    InitAbsencePeriod();
    // Both lists are members of this object, so the pointers stay valid as long as the lists do.
    m_listZeit.m_pOther = &m_listUrlaub;
    m_listUrlaub.m_pOther = &m_listZeit;
}

CMitarbeiterDlg::~CMitarbeiterDlg() = default;

CString CMitarbeiterDlg::DisplayText(const CMitarbeiter& employee)
{
    // This text serves as the headline and as the entry in the previous/next list. Without a
    // salutation the first name leads; with one the last name does.
    return employee.m_nSalutation == MA_NONE ? employee.GetNameFirstLast() : employee.GetNameLastFirst();
}

// Gives both lists the same look and ties each to its own footer, where UpdateSums writes the
// totals.
void CMitarbeiterDlg::SetupList(CEmployeeListCtrl& list, CColumnWnd& footer, UINT contextMenu)
{
    list.SetSmallImages(IDB_EMP_LIST_PICTURES, 24);
    list.ModifyStyle(WS_BORDER, 0);
    list.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    list.EnableGridLines();
    list.SetContextMenu(contextMenu, this);
    list.m_bOwnerDrawnContextMenu = TRUE;
    list.SetFooter(&footer);
    footer.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
    footer.SetFooterStyle();
    footer.SetSeparators(FALSE);
}

BOOL CMitarbeiterDlg::OnInitDialog()
{
    // Taken over before the base initialisation, so that the converter leaves them alone.
    m_listZeit.AttachDlgItem(IDC_EMP_TIME_LIST, this);
    m_listUrlaub.AttachDlgItem(IDC_EMP_ABSENCE_LIST, this);
    m_footerZeit.SubclassDlgItem(IDC_EMP_TIME_FOOTER, this);
    m_footerUrlaub.SubclassDlgItem(IDC_EMP_ABSENCE_FOOTER, this);
    m_wndFieldCard.SubclassDlgItem(IDC_EMP_CARD, this);
    m_wndPeriodTitle.SubclassDlgItem(IDC_EMP_PERIOD_TITLE, this);
    m_wndYearTitle.SubclassDlgItem(IDC_EMP_YEAR_TITLE, this);
    CMainChildDlg::OnInitDialog();
    AddToolbarMenu(ID_EMP_OUTPUT, IDR_EMPLOYEES_OUTPUT_MENU);

    SetupList(m_listZeit, m_footerZeit, IDR_TIME_CONTEXT_MENU);
    SetupList(m_listUrlaub, m_footerUrlaub, IDR_ABSENCE_CONTEXT_MENU);
    // Must come before the lists are filled: SetZeitRow relies on the column flags that are set
    // here.
    SetupColumns();

    m_wndPeriodTitle.SetBackColor(kTitleBack);
    m_wndYearTitle.SetBackColor(kTitleBack);
    m_wndPeriodTitle.m_bBold = TRUE;
    m_wndYearTitle.m_bBold = TRUE;

    m_wndFieldCard.m_bShowTitle = FALSE;
    m_wndFieldCard.m_backColor = ListColumnColor(1);
    m_wndFieldCard.m_frameColor = RGB(230, 230, 230);
    m_wndFieldCard.m_labelColor = RGB(60, 60, 128);
    m_wndFieldCard.m_valueLineColor = RGB(224, 224, 224);
    m_wndFieldCard.m_bValueUnderline = TRUE;
    m_wndFieldCard.m_titleBandColor = RGB(237, 233, 217);
    m_wndFieldCard.m_titleTextColor = RGB(0, 0, 0);
    // Reads which field each row shows; FillCardValues below needs that.
    SetupFieldCard();

    UpdatePeriodTitles();
    // The start-up read still runs: the view shows no employee until it has been taken over.
    if (IsStartReadRunning()) {
        // Asks for the records being read to be kept. They are taken over in ShowFirstEmployee,
        // once the end of the read is reported or a command comes in earlier.
        KeepStartRecordsForView();
        m_bAwaitingStart = TRUE;
        SetDlgItemText(IDC_EMP_HEADLINE, " ");
        // A blank employee leaves the value rows empty while the view waits.
        FillCardValues(CMitarbeiter());
        return TRUE;
    }
    ShowFirstEmployee();
    return TRUE;
}

// Builds the previous/next list, picks the employee to start with and shows that employee. The
// waiting flag is cleared first, so a report of the ended read that arrives later does not run
// this again.
void CMitarbeiterDlg::ShowFirstEmployee()
{
    m_bAwaitingStart = FALSE;
    // The records read at start-up, when this is the first view: the file is not read again.
    const std::unique_ptr<CStartRecords> start = TakeStartRecords();
    CMitarbeiter employee;
    m_listNavigation.RemoveAll();
    if (start) {
        for (const auto& kept : start->employees) m_listNavigation.Add(DisplayText(*kept), kept->GetRecordId());
    } else {
        while (employee.GetNext()) m_listNavigation.Add(DisplayText(employee), employee.GetRecordId());
    }
    // Sorted before the choice below, which may fall back on the first entry of that order.
    m_listNavigation.Sort();

    // An id that is already set wins if it is still in the list. Next comes the one saved under
    // "LastID", then the first entry, and 0 when there are no employees.
    if (g_nCurrentMitarbeiter <= 0 || m_listNavigation.FindValue(static_cast<DWORD>(g_nCurrentMitarbeiter)) < 0) {
        const int last = CGlobalDaten().GetInt("LastID", 0);
        if (last > 0 && m_listNavigation.FindValue(static_cast<DWORD>(last)) >= 0)
            g_nCurrentMitarbeiter = last;
        else
            g_nCurrentMitarbeiter =
                m_listNavigation.GetCount() > 0 ? static_cast<int>(m_listNavigation.GetValue(0)) : 0;
    }
    // The same record was used to walk through the store above, so what it read last has to go
    // before it is loaded or shown blank.
    employee.Clear();
    // An employee that is in the list but can no longer be loaded leaves the view without a
    // current employee.
    if (g_nCurrentMitarbeiter > 0 && !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) {
        g_nCurrentMitarbeiter = 0;
        employee.Clear();
    }
    ShowMitarbeiter(employee, start.get());
    NoteFirstViewFilled(m_hWnd);
}

LRESULT CMitarbeiterDlg::OnStartReadEnded(WPARAM, LPARAM)
{
    // A command may already have ended the wait, in which case there is nothing left to do.
    if (m_bAwaitingStart) ShowFirstEmployee();
    return 0;
}

// The test for CN_COMMAND matters: requests to update menu items and buttons pass through here
// too, with another code, and must not end the wait.
BOOL CMitarbeiterDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A command acts on the employee the start-up read finds: the view waits for it first.
    if (m_bAwaitingStart && nCode == CN_COMMAND) ShowFirstEmployee();
    return CMainChildDlg::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMitarbeiterDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // While waiting, the cursor is an arrow with the busy sign, since the view can be used
    // already. TRUE stops further handling, which would set the normal cursor again.
    if (!m_bAwaitingStart) return CMainChildDlg::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(::LoadCursor(nullptr, IDC_APPSTARTING));
    return TRUE;
}

// Saves the id that ShowFirstEmployee falls back on the next time.
void CMitarbeiterDlg::OnDestroy()
{
    // Closed before the start-up read was taken over, it showed no employee.
    if (!m_bAwaitingStart) CGlobalDaten().SetInt("LastID", g_nCurrentMitarbeiter);
    CMainChildDlg::OnDestroy();
}

// Refreshes headline, card, both lists and the sums. The lists are filled by g_nCurrentMitarbeiter
// and not by the record passed in, so callers must set the id first. The start-up records may be
// null; the lists then come from the store. The sums come last because they read the filled cells.
void CMitarbeiterDlg::ShowMitarbeiter(CMitarbeiter& employee, const CStartRecords* start)
{
    CString headline;
    headline.Format(" %s", DisplayText(employee).GetString());
    SetDlgItemText(IDC_EMP_HEADLINE, headline);
    FillCardValues(employee);
    FillZeitAndUrlaubLists(employee, start);
    UpdateSums();
}

void CMitarbeiterDlg::ReloadCurrent()
{
    CMitarbeiter employee;
    // If the record cannot be loaded it is cleared, so no half-read values reach the card.
    if (g_nCurrentMitarbeiter > 0 && !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) employee.Clear();
    ShowMitarbeiter(employee);
}

// Writes both titles from the current periods. The titles do not follow by themselves, so code
// that changes a period calls this afterwards.
void CMitarbeiterDlg::UpdatePeriodTitles()
{
    CString period;
    period.Format(" %s", GetViewPeriod().Format().GetString());
    m_wndPeriodTitle.SetText(period);
    CLangString year;
    year.Format(IDS_YEAR_TITLE, g_AbsencePeriod.Format().GetString());
    m_wndYearTitle.SetText(year);
}

// ---- previous and next -----------------------------------------------------------------------

void CMitarbeiterDlg::ShowNavigationEntry(int index)
{
    if (index < 0 || index >= m_listNavigation.GetCount()) return;
    // The id must change before ReloadCurrent, which loads by it.
    g_nCurrentMitarbeiter = static_cast<int>(m_listNavigation.GetValue(index));
    ReloadCurrent();
}

void CMitarbeiterDlg::OnNext()
{
    const int i = m_listNavigation.FindValue(static_cast<DWORD>(g_nCurrentMitarbeiter));
    if (i + 1 < m_listNavigation.GetCount()) ShowNavigationEntry(i + 1);
}

void CMitarbeiterDlg::OnPrevious()
{
    const int i = m_listNavigation.FindValue(static_cast<DWORD>(g_nCurrentMitarbeiter));
    // At the first entry, or when the id is not in the list, nothing happens; the order does not
    // wrap around.
    if (i > 0) ShowNavigationEntry(i - 1);
}

// A positive step goes to the previous employee and a negative one to the next. Its size does not
// matter: a step of 3 still moves by one. If the current id is not in the list, the first entry is
// shown.
void CMitarbeiterDlg::OnSpinEmployee(int delta)
{
    if (m_listNavigation.GetCount() == 0) return;
    const int i = m_listNavigation.FindValue(static_cast<DWORD>(g_nCurrentMitarbeiter));
    if (i < 0)
        ShowNavigationEntry(0);
    else if (delta > 0 && i > 0)
        ShowNavigationEntry(i - 1);
    else if (delta < 0 && i + 1 < m_listNavigation.GetCount())
        ShowNavigationEntry(i + 1);
}

// ---- employees -------------------------------------------------------------------------------

void CMitarbeiterDlg::AddAndShow(CMitarbeiter& employee)
{
    // The record must have been stored before this, because its id goes into the list and becomes
    // the current one.
    m_listNavigation.Add(DisplayText(employee), employee.GetRecordId());
    m_listNavigation.Sort();
    g_nCurrentMitarbeiter = static_cast<int>(employee.GetRecordId());
    ShowMitarbeiter(employee);
}

void CMitarbeiterDlg::OnNewEmployee()
{
    CMitarbeiter employee;
    // A cancelled dialog skips the store, and a refused store skips the display, so the view keeps
    // the employee it had.
    if (Dialogs().editNew(employee, this) && StoreMitarbeiter(employee)) AddAndShow(employee);
}

void CMitarbeiterDlg::OnEditEmployee()
{
    const int page = m_nSheetPage;
    // The page is used once and set back at once, before the early returns, so that a later edit
    // from the menu opens the first page again.
    m_nSheetPage = 0;
    CMitarbeiter employee;
    if (g_nCurrentMitarbeiter == 0 || !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) return;
    if (!Dialogs().editEmployee(this, employee, page)) {
        // Deleted at another station while the sheet was open: the view moves on as after a delete.
        CMitarbeiter still;
        // A sheet that was merely cancelled finds the record again and changes nothing. The
        // removal is assumed just for VAR_NOT_FOUND; with another error the employee may still
        // exist and stays in the list.
        if (!still.LoadById(employee.GetRecordId()) && still.GetLastStatus() == VAR_NOT_FOUND)
            ShowAfterRemoval(employee.GetRecordId());
        return;
    }
    if (!StoreMitarbeiter(employee)) {
        // Shown as the store holds it, not as edited.
        ReloadCurrent();
        return;
    }
    ShowMitarbeiter(employee);
}

void CMitarbeiterDlg::OnDeleteEmployee()
{
    if (g_nCurrentMitarbeiter == 0) return;
    if (Ask(IDS_ASK_DELETE_EMPLOYEE) != IDOK) return;
    CMitarbeiter employee;
    // Loaded after the question, so an employee who is gone by then ends the command quietly.
    if (!employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) return;
    if (!employee.DeleteWithEntries()) {
        // Kept (with what could not be deleted): show what the store holds.
        Report(IDS_EMP_DELETE_FAILED);
        ReloadCurrent();
        return;
    }
    ShowAfterRemoval(employee.GetRecordId());
}

// The employee before the removed one in the previous/next order, else the new first, else none.
void CMitarbeiterDlg::ShowAfterRemoval(DWORD id)
{
    int i = m_listNavigation.FindValue(id);
    if (i >= 0) m_listNavigation.RemoveAt(i);
    // With A, B, C in the list, removing B (index 1) gives 0 and shows A. Removing A gives -1,
    // raised to 0, which is now B. An id that was not found also leads to the first entry.
    i = std::max(0, i - 1);
    CMitarbeiter employee;
    if (i < m_listNavigation.GetCount()) {
        g_nCurrentMitarbeiter = static_cast<int>(m_listNavigation.GetValue(i));
        if (!employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) {
            g_nCurrentMitarbeiter = 0;
            employee.Clear();
        }
    } else {
        // The list is empty: with id 0 the lists stay without entries, and the commands that need
        // an employee are disabled.
        g_nCurrentMitarbeiter = 0;
    }
    ShowMitarbeiter(employee);
}

// ---- output ----------------------------------------------------------------------------------

void CMitarbeiterDlg::OnPrint()
{
    CMitarbeiter employee;
    // The title names the employee, so without a record there is nothing to print.
    if (g_nCurrentMitarbeiter == 0 || !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) return;
    const int choice = Dialogs().chooseOutput(FALSE, this);
    // A negative choice is a cancel, 0 means the time list and another value the absences. OnCsv
    // uses the same numbers.
    if (choice < 0) return;
    CGlobalDaten settings;
    int left = 0, top = 0, right = 0, bottom = 0;
    GetDruckenRand(settings, left, top, right, bottom);
    // The page documents are shared globals, so earlier contents are removed before the list is
    // written into them.
    ResetPageDocuments(TRUE);
    CLangString title;
    CNewListCtrl3* list = nullptr;
    if (choice == 0) {
        title.Format(IDS_PRINT_TIMES_TITLE, GetViewPeriod().Format().GetString(),
                     employee.GetNameFirstLast().GetString(), employee.GetField(MA_NUMBER).GetString());
        list = &m_listZeit;
    } else {
        title.Format(IDS_PRINT_ABSENCES_TITLE, g_AbsencePeriod.Format().GetString(),
                     employee.GetNameFirstLast().GetString(), employee.GetField(MA_NUMBER).GetString());
        list = &m_listUrlaub;
    }
    // Set before the two calls below, so that both documents are laid out with it.
    g_nMinPrintFontSize = settings.GetInt("MinFontsize", 6);
    // The list is written twice, upright here and landscape in the next line, so both layouts
    // exist when the preview opens. The last argument has to match the document.
    list->PrintToDocument(&g_PageDocument, title, left, top, right, bottom, TRUE, TRUE, -1, FALSE);
    list->PrintToDocument(&g_LandscapeDocument, title, left, top, right, bottom, TRUE, TRUE, -1, TRUE);
    PostToMain(ID_EMP_PRINT_PREVIEW);
}

void CMitarbeiterDlg::OnCsv()
{
    CMitarbeiter employee;
    if (g_nCurrentMitarbeiter == 0 || !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) return;
    const int choice = Dialogs().chooseOutput(TRUE, this);
    if (choice < 0) return;
    CString name = "liste.csv", path;
    if (!ShowSaveFileDialog("CSV-Datei (*.csv)|*.csv||", nullptr, nullptr, name, path)) return;
    // A file that cannot be written is reported by the list.
    if (choice == 0)
        m_listZeit.ExportCsv(path);
    else
        m_listUrlaub.ExportCsv(path);
}

// The drop-down button's own click opens its menu through the toolbar.
void CMitarbeiterDlg::OnOutput() {}

void CMitarbeiterDlg::OnExport()
{
    // Sends the employee id, or 0 when there is no current employee. OnMailExport does the same
    // with the mail flag set.
    ExportZeitItems(GetViewPeriod(), FALSE, g_nCurrentMitarbeiter > 0 ? g_nCurrentMitarbeiter : 0);
}

void CMitarbeiterDlg::OnMailExport()
{
    ExportZeitItems(GetViewPeriod(), TRUE, g_nCurrentMitarbeiter > 0 ? g_nCurrentMitarbeiter : 0);
}

void CMitarbeiterDlg::OnImport()
{
    CMitarbeiter employee;
    if (g_nCurrentMitarbeiter == 0 || !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) return;
    CImportDlg dialog(this);
    dialog.m_nMitarbeiterId = employee.GetRecordId();
    dialog.m_strMitarbeiter.Format("%s (%s)", employee.GetNameFirstLast().GetString(),
                                   employee.GetField(MA_NUMBER).GetString());
    dialog.m_strDefaultNote = employee.GetDefaultNote();
    CGlobalDaten settings;
    dialog.m_strFile = settings.GetString("ImportFile", "");
    // Without a remembered file the column assignment is not read from the settings, and the
    // dialog keeps what it was built with.
    if (!dialog.m_strFile.IsEmpty()) GetImportFields(settings, dialog.m_nColumns);
    if (Dialogs().runImport(dialog) != IDOK) return;
    // File and columns are remembered after an OK; a cancelled import leaves the settings as they
    // were.
    settings.SetString("ImportFile", dialog.m_strFile);
    SetImportFields(settings, dialog.m_nColumns);
    // Moves the view to the month of the earliest imported entry, so that the import can be seen.
    // If the dialog reports no such date, the period stays.
    if (!dialog.m_dateEarliest.IsEmpty()) GetViewPeriod() = MonthOf(dialog.m_dateEarliest);
    UpdatePeriodTitles();
    FillZeitList();
    UpdateSums();
}

void CMitarbeiterDlg::OnPeriod()
{
    // The dialog works on the view period itself, so after an OK nothing has to be copied back,
    // just shown.
    if (!Dialogs().editPeriod(GetViewPeriod(), this)) return;
    FillZeitList();
    UpdateSums();
    UpdatePeriodTitles();
}

void CMitarbeiterDlg::OnPeriodTitleClicked()
{
    // Posted, so the dialog opens after the click has been handled.
    PostMessage(WM_COMMAND, ID_EMP_PERIOD);
}

void CMitarbeiterDlg::OnColumns()
{
    if (!Dialogs().editColumns(this)) return;
    // Both lists' columns are made anew, so both are filled again.
    SetupColumns();
    ReloadCurrent();
}

// ---- command states --------------------------------------------------------------------------

int CMitarbeiterDlg::FirstSelected(CNewListCtrl2& list)
{
    int row = -1;
    // A search from -1 begins at the first row. A list without a window counts as having no
    // selection, so the update handlers can ask at any time.
    return list.m_hWnd ? list.GetNextSelectedItem(&row) : -1;
}

void CMitarbeiterDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMitarbeiterDlg::OnUpdateEmployee(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(g_nCurrentMitarbeiter > 0);
}

void CMitarbeiterDlg::OnUpdateTimeSelected(CCmdUI* pCmdUI)
{
    // The selection alone is not enough: without a current employee the command stays off.
    pCmdUI->Enable(g_nCurrentMitarbeiter > 0 && FirstSelected(m_listZeit) >= 0);
}

void CMitarbeiterDlg::OnUpdateTimeCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FirstSelected(m_listZeit) >= 0);
}

void CMitarbeiterDlg::OnUpdateTimePaste(CCmdUI* pCmdUI)
{
    // Needs an employee to receive the entry and an id remembered by OnCopyTime.
    pCmdUI->Enable(g_nCurrentMitarbeiter > 0 && g_nCopiedZeitItem != 0);
}

void CMitarbeiterDlg::OnUpdateAbsenceSelected(CCmdUI* pCmdUI)
{
    // The account row counts as a selection too; OnEditAbsence opens the employee sheet for it and
    // OnDeleteAbsences passes over it.
    pCmdUI->Enable(FirstSelected(m_listUrlaub) >= 0);
}

void CMitarbeiterDlg::OnUpdatePasteAddress(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsClipboardFormatAvailable(CF_TEXT));
}

void CMitarbeiterDlg::OnDeltaEmployee(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    OnSpinEmployee(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
}

void CMitarbeiterDlg::OnDeltaPeriod(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    OnSpinPeriod(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
}

void CMitarbeiterDlg::OnDeltaYear(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    OnSpinYear(reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
}

void CMitarbeiterDlg::OnDblClkTimes(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A double click with no row selected starts a new entry instead of editing one.
    PostMessage(WM_COMMAND, FirstSelected(m_listZeit) < 0 ? ID_TIME_NEW : ID_TIME_EDIT);
}

void CMitarbeiterDlg::OnDblClkAbsences(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    PostMessage(WM_COMMAND, FirstSelected(m_listUrlaub) < 0 ? ID_ABSENCE_NEW : ID_ABSENCE_EDIT);
}

// ---- the time list ---------------------------------------------------------------------------

void CMitarbeiterDlg::SetupColumns()
{
    CGlobalDaten settings;
    int shown = 0;
    m_nWageColumn = 0;
    for (int c = 0; c < kTimeColumns; ++c) {
        m_bShowColumn[c] = GetListenFeld(settings, c) ? 1 : 0;
        m_nColumnColor[c] = GetListenColor(settings, c);
        if (m_bShowColumn[c]) {
            // Counts the shown columns among the first four, which is the position where column 4,
            // the amount, lands. With column 3 hidden it is 3, with all shown it is 4. SetZeitRow
            // fills that cell and UpdateSums reads it back by this number.
            if (c < 4) ++m_nWageColumn;
            ++shown;
        }
    }
    static const int kFormats[kTimeColumns] = {LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_RIGHT, LVCFMT_RIGHT, LVCFMT_LEFT};
    static const int kChars[kTimeColumns] = {14, 14, 7, 7, 8, 9};
    m_listZeit.DeleteAllRows();
    // Going through 0 drops the old columns, so no title, format or width of an earlier
    // arrangement is left.
    m_listZeit.SetColumnCount(0);
    m_listZeit.SetColumnCount(shown);
    int widths[kTimeColumns] = {};
    int column = 0;
    for (int c = 0; c < kTimeColumns; ++c) {
        // Here c is the fixed number of a column and column its place among those shown. Formats,
        // titles and colours go by c, list calls by the place.
        if (!m_bShowColumn[c]) continue;
        CLangString title;
        title.LoadString(IDS_TIME_COLUMNS + c);
        m_listZeit.SetColumn(column, title, kFormats[c], 0);
        // The list holds colours for a limited number of columns, so places beyond that are not
        // written.
        if (column < CNewListCtrl4::kColoredColumns) m_listZeit.m_columnBackColors[column] = ListColumnColor(m_nColumnColor[c]);
        widths[column] = std::max(kChars[c], title.GetLength());  // a longer translated title is not cut
        ++column;
    }
    m_listZeit.SetColumnWidthChars(shown - 1, widths);

    static const int kAbsenceFormats[kAbsenceColumns] = {LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_RIGHT};
    static const int kAbsenceChars[kAbsenceColumns] = {16, 8, 7, 7};
    int absenceWidths[kAbsenceColumns] = {};
    m_listUrlaub.DeleteAllRows();
    m_listUrlaub.SetColumnCount(0);
    m_listUrlaub.SetColumnCount(kAbsenceColumns);
    for (int c = 0; c < kAbsenceColumns; ++c) {
        CLangString title;
        title.LoadString(IDS_ABSENCE_COLUMNS + c);
        m_listUrlaub.SetColumn(c, title, kAbsenceFormats[c], c == 0 ? 1 : 0);
        absenceWidths[c] = std::max(kAbsenceChars[c], title.GetLength());
        m_listUrlaub.m_columnBackColors[c] = ListColumnColor(GetListen2Color(settings, c));
    }
    m_listUrlaub.SetColumnWidthChars(1, absenceWidths);
    m_footerZeit.SetColumnTextId(0, IDS_SUM_LABEL, TRUE);
    m_footerUrlaub.SetColumnTextId(0, IDS_SUM_LABEL, TRUE);
}

void CMitarbeiterDlg::FillZeitList()
{
    // Emptied even when there is no current employee, so that no rows of the previous one remain.
    m_listZeit.DeleteAllRows();
    if (g_nCurrentMitarbeiter > 0) {
        CZeitItem entry;
        while (entry.GetNextOf(static_cast<DWORD>(g_nCurrentMitarbeiter), GetViewPeriod())) SetZeitRow(entry, -1);
    }
    // Sorted once after the rows are in. Column 0 holds dates as text, so the sort needs a
    // comparison that understands dates.
    m_listZeit.SortByColumn(0, CompareListRowsByDate);
}

// Adds a row when the index is negative and otherwise overwrites that row, cell by cell. Returns
// the row, or a negative number if none could be added. Date and times go to the first two
// columns; the later cells move left when a column is hidden.
int CMitarbeiterDlg::SetZeitRow(const CZeitItem& entry, int row)
{
    CString date;
    // An end date that is empty or the same as the start shows one date. In a range the first date
    // leaves out the year, which the second one carries.
    if (!entry.m_dateTo.IsEmpty() && entry.m_dateTo > entry.m_dateFrom)
        date.Format("%s - %s", entry.m_dateFrom.FormatDayMonth().GetString(), entry.m_dateTo.Format().GetString());
    else
        date = entry.m_dateFrom.Format();
    if (row < 0) {
        row = m_listZeit.AddItem(date, kTimePicture);
        if (row < 0) return row;
    } else {
        m_listZeit.SetCellText(row, 0, date);
        m_listZeit.SetItemImage(row, kTimePicture);
    }
    CString times;
    times.Format("%02d:%02d - %02d:%02d", entry.m_timeFrom.GetHour(), entry.m_timeFrom.GetMinute(),
                 entry.m_timeTo.GetHour(), entry.m_timeTo.GetMinute());
    m_listZeit.SetCellText(row, 1, times);
    const int net = entry.GetNetMinutes();
    // Both conditions are needed for wage and amount; otherwise these cells are set empty, which
    // also clears the old text of a row being reused.
    const bool wage = entry.m_bWage && entry.m_nWage > 0;
    int column = 2;
    if (m_bShowColumn[2]) m_listZeit.SetCellText(row, column++, FormatMinutes(net));
    if (m_bShowColumn[3]) m_listZeit.SetCellText(row, column++, wage ? FormatCents(entry.m_nWage, nullptr) : CString());
    if (m_bShowColumn[4]) {
        // Minutes times cents per hour, divided by 60: 90 minutes at 1500 give 2250 cents. The
        // product is formed in long long because it can exceed an int, and fractions are cut off:
        // 50 minutes at 1250 give 1041.
        const long long cents = static_cast<long long>(net) * entry.m_nWage / 60;
        m_listZeit.SetCellText(row, column++, wage ? FormatCents(static_cast<int>(cents), nullptr) : CString());
    }
    if (m_bShowColumn[5]) m_listZeit.SetCellText(row, column++, entry.GetNote());
    // The record id ties the row to the store; edit, copy and delete get it from here.
    m_listZeit.SetItemData(row, entry.GetRecordId());
    return row;
}

// Brings a stored entry into the list and selects its row; -1 as row means a new one. Returns
// where the entry stands after sorting, or -1 when it belongs to another employee.
int CMitarbeiterDlg::ShowZeitItem(const CZeitItem& entry, int row)
{
    // An entry given to another employee is not this list's: its row goes, with its hours.
    if (entry.m_nEmployeeId != static_cast<DWORD>(g_nCurrentMitarbeiter)) {
        if (row >= 0 && row < m_listZeit.GetItemCount()) m_listZeit.DeleteItem(row);
        UpdateSums();
        return -1;
    }
    // The start date alone decides whether the entry is in the view period.
    if (GetViewPeriod().Contains(entry.m_dateFrom)) {
        SetZeitRow(entry, row);
        m_listZeit.SortByColumn(0, CompareListRowsByDate);
        UpdateSums();
    } else {
        // An entry outside the period moves the view to its month, because otherwise it would
        // vanish right after being stored. The list is then read again for that month, and the
        // title follows.
        GetViewPeriod() = MonthOf(entry.m_dateFrom);
        FillZeitList();
        UpdateSums();
        UpdatePeriodTitles();
    }
    // Sorting may have moved the row, so it is looked up by its record id and not by the old
    // index.
    const int found = m_listZeit.FindItemData(entry.GetRecordId());
    if (found >= 0) m_listZeit.EnsureItemVisible(found, TRUE);
    return found;
}

// The row as the store holds the entry now (gone from the store: the list is read again).
void CMitarbeiterDlg::ReloadZeitRow(DWORD id, int row)
{
    CZeitItem stored;
    if (stored.LoadById(id) && row >= 0) {
        SetZeitRow(stored, row);
        UpdateSums();
    } else {
        FillZeitList();
        UpdateSums();
    }
}

void CMitarbeiterDlg::OnNewTime()
{
    CMitarbeiter employee;
    if (g_nCurrentMitarbeiter == 0 || !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) return;
    CZeitItem entry;
    // The new entry starts with the employee's wage and default note; the dialog shows them and
    // can change them.
    entry.m_nEmployeeId = employee.GetRecordId();
    entry.m_bWage = employee.m_bWage;
    entry.m_nWage = employee.m_nWage;
    entry.SetNote(employee.GetDefaultNote());
    if (Stored(entry, EditAndStoreTime(entry, this))) ShowZeitItem(entry, -1);
}

void CMitarbeiterDlg::OnEditTime()
{
    const int row = FirstSelected(m_listZeit);
    if (row < 0) return;
    const DWORD id = static_cast<DWORD>(m_listZeit.GetItemData(row));
    CZeitItem entry;
    if (id == 0 || !entry.LoadById(id)) return;
    const EntryStoreResult result = EditAndStoreTime(entry, this);
    // Tested before Stored, which returns FALSE for a cancel as well; the row would then be read
    // again for no reason.
    if (result == ENTRY_CANCELLED) return;
    if (!Stored(entry, result)) {
        ReloadZeitRow(id, row);
        return;
    }
    ShowZeitItem(entry, row);
}

void CMitarbeiterDlg::OnDeleteTimes()
{
    std::vector<int> rows;
    // The selected rows are collected before the question and the deletion, both of which could
    // change the selection. The call moves row on to the next selected one until it returns a
    // negative number.
    for (int row = -1; m_listZeit.GetNextSelectedItem(&row) >= 0;) rows.push_back(row);
    const int n = static_cast<int>(rows.size());
    if (n == 0) return;
    if (Ask(IDS_ASK_DELETE_TIMES) != IDOK) return;
    BOOL failed = FALSE;
    // From the bottom, so that the rows still to come keep their indexes.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const DWORD id = static_cast<DWORD>(m_listZeit.GetItemData(*it));
        CZeitItem entry;
        if (id == 0 || !entry.LoadById(id)) continue;
        if (!entry.Delete()) {
            // File errors have been shown by the store already. Other refusals are remembered and
            // reported once at the end, not one message per entry.
            failed = failed || IsUntoldRefusal(entry);
            continue;
        }
        // A few rows are taken out one by one. From kRebuildFromRows on they stay until the loop
        // ends, and the list is then read anew in one go.
        if (n < kRebuildFromRows) m_listZeit.DeleteItem(*it);
    }
    if (n >= kRebuildFromRows) FillZeitList();
    UpdateSums();
    if (failed) Report(IDS_EMP_DELETE_FAILED);
}

void CMitarbeiterDlg::OnCopyTime()
{
    const int row = FirstSelected(m_listZeit);
    // Just the id is kept, so a later paste uses the entry as the store holds it at that time,
    // including changes made after copying.
    if (row >= 0) g_nCopiedZeitItem = static_cast<int>(m_listZeit.GetItemData(row));
}

void CMitarbeiterDlg::OnPasteTime()
{
    if (g_nCurrentMitarbeiter == 0 || g_nCopiedZeitItem == 0) return;
    CZeitItem copied;
    if (!copied.LoadById(static_cast<DWORD>(g_nCopiedZeitItem))) {
        // The copied entry no longer exists. Forgetting its id also disables the paste command.
        g_nCopiedZeitItem = 0;
        return;
    }
    // A new record is filled field by field instead of reusing the loaded one, so the copy gets
    // its own id and belongs to the current employee. It passes through the dialog before it is
    // stored.
    CZeitItem entry;
    entry.m_nEmployeeId = static_cast<DWORD>(g_nCurrentMitarbeiter);
    entry.m_dateFrom = copied.m_dateFrom;
    entry.m_dateTo = copied.m_dateTo;
    entry.m_timeFrom = copied.m_timeFrom;
    entry.m_timeTo = copied.m_timeTo;
    entry.m_bWage = copied.m_bWage;
    entry.m_nWage = copied.m_nWage;
    entry.SetNote(copied.GetNote());
    if (Stored(entry, EditAndStoreTime(entry, this))) ShowZeitItem(entry, -1);
}

// A month back or forth; a period from a January to a December steps whole years.
void CMitarbeiterDlg::OnSpinPeriod(int delta)
{
    StepViewPeriod(GetViewPeriod(), delta);
    FillZeitList();
    UpdateSums();
    UpdatePeriodTitles();
}

// ---- sums ------------------------------------------------------------------------------------

void CMitarbeiterDlg::UpdateSums()
{
    // Adds up what the cells show instead of reading the store again, so the lists must be
    // complete before this is called.
    int minutes = 0, cents = 0;
    const int rows = m_listZeit.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (m_bShowColumn[2]) {
            CTokenizer parts(m_listZeit.GetCellText(row, 2), ":");
            // "7:45" is split at the colon and gives 7 * 60 + 45 = 465 minutes. A cell without two
            // parts is left out.
            if (parts.m_nCount >= 2) minutes += AnsiToInt(parts.GetAt(0)) * 60 + AnsiToInt(parts.GetAt(1));
        }
        if (m_bShowColumn[4] && m_nWageColumn > 0) cents += CellNumber(m_listZeit.GetCellText(row, m_nWageColumn));
    }
    if (m_bShowColumn[2]) m_footerZeit.SetColumnText(2, MakeBold(FormatMinutes(minutes)), !m_bShowColumn[4]);
    if (m_bShowColumn[4]) m_footerZeit.SetColumnText(m_nWageColumn, MakeBold(FormatCents(cents, nullptr)), TRUE);

    // The account row is the one without a record id: a click on a column title may have sorted it
    // away from the top.
    int available = 0, absent = 0, vacation = 0;
    const int absenceRows = m_listUrlaub.GetItemCount();
    for (int row = 0; row < absenceRows; ++row) {
        if (m_listUrlaub.GetItemData(row) == 0) {
            // The account row carries the available days in the column where the other rows show
            // vacation, so it must not be added to them. The cell holds bold markup, hence the
            // plain text.
            available = CellNumber(m_listUrlaub.GetPlainText(row, 3));
            continue;
        }
        absent += CellNumber(m_listUrlaub.GetPlainText(row, 2));
        vacation += CellNumber(m_listUrlaub.GetPlainText(row, 3));
    }
    // Days covered by two vacations appear in both rows. If the rows add up to 80 tenths and 10
    // are shared, 70 were really taken.
    vacation = std::max(0, vacation - m_nSharedTenths);
    m_footerUrlaub.SetColumnText(2, absent > 0 ? MakeBold(FormatTenths(absent, TRUE)) : CString(), FALSE);
    CString rest;
    if (vacation > 0 && !m_bBeforeAccount) {
        // Available minus taken, in tenths of a day: 300 - 70 leaves 230. A negative rest is shown
        // in red. Without vacation, or in a year before the employee's account begins, the field
        // stays empty.
        rest = FormatTenths(available - vacation, TRUE);
        if (available - vacation < 0) rest = FormatRed(rest);
        rest = MakeBold(rest);
    }
    m_footerUrlaub.SetColumnText(3, rest, TRUE);
}

// ---- the absence list ------------------------------------------------------------------------

void CMitarbeiterDlg::FillUrlaubList(const CMitarbeiter& employee)
{
    // Begin, Take and End belong together in this order: the first resets the counters, the second
    // adds to them for each absence, the last turns them into the account row.
    BeginUrlaubList();
    if (g_nCurrentMitarbeiter > 0) {
        CUrlaubItem absence;
        while (absence.GetNext()) TakeUrlaub(absence);
    }
    EndUrlaubList(employee);
}

void CMitarbeiterDlg::FillZeitAndUrlaubLists(const CMitarbeiter& employee, const CStartRecords* start)
{
    // Fills both lists in one pass. The start-up records serve if they were read for the current
    // view period; otherwise the store is walked once for both kinds of record.
    m_listZeit.DeleteAllRows();
    BeginUrlaubList();
    if (g_nCurrentMitarbeiter > 0 && start && start->IsFor(GetViewPeriod())) {
        for (const auto& entry : start->entries)
            if (entry->m_nEmployeeId == static_cast<DWORD>(g_nCurrentMitarbeiter)) SetZeitRow(*entry, -1);
        for (const auto& absence : start->absences) TakeUrlaub(*absence);
    } else if (g_nCurrentMitarbeiter > 0) {
        CZeitItem entry;
        CUrlaubItem absence;
        // Time entries are filtered by employee and period. Absences come unfiltered, because
        // TakeUrlaub also needs those of other years for the account.
        CZeitPeriodFilter ofEmployee(static_cast<DWORD>(g_nCurrentMitarbeiter), GetViewPeriod());
        CRecordWalk walk;
        walk.Add(entry, &ofEmployee);
        walk.Add(absence);
        while (CVarData* record = walk.Next()) {
            // The walk reads into the two records given to it and returns the one it filled, so
            // comparing the address tells which kind was read.
            if (record == &entry)
                SetZeitRow(entry, -1);
            else
                TakeUrlaub(absence);
        }
    }
    m_listZeit.SortByColumn(0, CompareListRowsByDate);
    EndUrlaubList(employee);
}

void CMitarbeiterDlg::BeginUrlaubList()
{
    // Rows and counters are reset together; a value left over would be mixed into the next
    // employee's account.
    m_listUrlaub.DeleteAllRows();
    m_listTakenPerYear.RemoveAll();
    m_taken.Clear();
    m_nRowVacationTenths = 0;
    m_nSharedTenths = 0;
    m_bBeforeAccount = FALSE;
}

void CMitarbeiterDlg::TakeUrlaub(const CUrlaubItem& absence)
{
    if (absence.m_nEmployeeId != static_cast<DWORD>(g_nCurrentMitarbeiter)) return;
    // Counted before the test for the shown year, since vacation taken in other years also enters
    // the account. The rows below are just for absences that touch the shown year.
    m_taken.Add(absence);
    if (!AbsenceTouchesPeriod(absence, g_AbsencePeriod)) return;
    SetUrlaubRow(absence, -1);
    if (absence.m_nKind == CUrlaubItem::KIND_VACATION)
        m_nRowVacationTenths += AbsenceTenthsInYear(absence, g_AbsencePeriod.GetStart().GetYear());
}

void CMitarbeiterDlg::EndUrlaubList(const CMitarbeiter& employee)
{
    // The totals per year must be complete before the available days are worked out from them
    // further down.
    m_taken.AddPerYear(m_listTakenPerYear);
    m_listTakenPerYear.Sort();
    const int year = m_listTakenPerYear.FindNumber(static_cast<DWORD>(g_AbsencePeriod.GetStart().GetYear()));
    const int takenInYear = year >= 0 ? static_cast<int>(m_listTakenPerYear.GetValue(year)) : 0;
    // The rows count an overlapping day twice, the year's total once. Rows of 50 and 30 tenths
    // against a total of 70 give 10 shared tenths, which UpdateSums takes off again.
    m_nSharedTenths = std::max(0, m_nRowVacationTenths - takenInYear);
    // Sorted before the account row is added, so that row, which has no date, stands at the top.
    m_listUrlaub.SortByColumn(0, CompareListRowsByDate);
    const int available = AvailableVacationTenths(employee, m_listTakenPerYear, g_AbsencePeriod.GetStart().GetYear());
    m_bBeforeAccount = g_AbsencePeriod.GetStart().GetYear() < employee.m_nFirstYear;
    const int row = m_listUrlaub.AddItem("", -1, 0);
    if (row < 0) return;
    CLangString label;
    label.Format(IDS_ACCOUNT_ROW, g_AbsencePeriod.Format().GetString());
    m_listUrlaub.SetCellText(row, 1, label);
    m_listUrlaub.SetCellText(row, 3, "<b>" + FormatTenths(available, TRUE));
    // The id 0 marks the account row. UpdateSums, OnEditAbsence and OnDeleteAbsences recognise it
    // by that.
    m_listUrlaub.SetItemData(row, 0);
}

int CMitarbeiterDlg::SetUrlaubRow(const CUrlaubItem& absence, int row)
{
    // The dates shown are cut to the absence year. With a year that starts on 1 January, an
    // absence from 28 December to 3 January appears as 1 to 3 January.
    const CDate from = absence.m_dateFrom < g_AbsencePeriod.GetStart() ? g_AbsencePeriod.GetStart() : absence.m_dateFrom;
    // An absence without an end date lasts one day.
    const CDate end = absence.m_dateTo.IsEmpty() ? absence.m_dateFrom : absence.m_dateTo;
    const CDate to = end > g_AbsencePeriod.GetEnd() ? g_AbsencePeriod.GetEnd() : end;
    CString date;
    date.Format("%s - %s", from.FormatDayMonth().GetString(), to.Format().GetString());
    const int picture = absence.m_nKind == CUrlaubItem::KIND_VACATION ? kVacationPicture : kAbsencePicture;
    if (row < 0) {
        row = m_listUrlaub.AddItem(date, picture);
        if (row < 0) return row;
    } else {
        m_listUrlaub.SetCellText(row, 0, date);
        m_listUrlaub.SetItemImage(row, picture);
    }
    m_listUrlaub.SetCellText(row, 1, absence.GetNote());
    // Only the days inside the absence year count in that year.
    const CString days = FormatTenths(AbsenceTenthsInYear(absence, g_AbsencePeriod.GetStart().GetYear()), TRUE);
    // Vacation days and other days have separate columns. The one that does not apply is set
    // empty, so that a reused row keeps no old number.
    m_listUrlaub.SetCellText(row, 2, absence.m_nKind == CUrlaubItem::KIND_OTHER ? days : CString());
    m_listUrlaub.SetCellText(row, 3, absence.m_nKind == CUrlaubItem::KIND_VACATION ? days : CString());
    m_listUrlaub.SetItemData(row, absence.GetRecordId());
    return row;
}

// After an absence was stored: its year shown, the list read again, its row selected.
void CMitarbeiterDlg::ApplyAbsence(const CUrlaubItem& absence, int)
{
    // An absence that does not touch the shown year would not appear, so the view changes to the
    // year in which it starts.
    if (!AbsenceTouchesPeriod(absence, g_AbsencePeriod)) SetAbsenceYear(absence.m_dateFrom.GetYear());
    CMitarbeiter employee;
    if (!employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) employee.Clear();
    // The whole list is counted again, because one absence can change the account and the days
    // shared with other rows.
    FillUrlaubList(employee);
    UpdatePeriodTitles();
    const int found = m_listUrlaub.FindItemData(absence.GetRecordId());
    if (found >= 0) m_listUrlaub.EnsureItemVisible(found, TRUE);
    UpdateSums();
}

void CMitarbeiterDlg::OnNewAbsence()
{
    if (g_nCurrentMitarbeiter == 0) return;
    CUrlaubItem absence;
    absence.m_nEmployeeId = static_cast<DWORD>(g_nCurrentMitarbeiter);
    if (!Dialogs().editAbsence(absence, this) || !StoreEntry(absence, absence.m_nEmployeeId)) return;
    ApplyAbsence(absence, -1);
}

void CMitarbeiterDlg::OnEditAbsence()
{
    const int row = FirstSelected(m_listUrlaub);
    if (row < 0) return;
    const DWORD id = static_cast<DWORD>(m_listUrlaub.GetItemData(row));
    // The account row has no absence behind it. Its edit opens the employee sheet on page 3
    // through the posted command, which reads m_nSheetPage.
    if (id == 0) {
        m_nSheetPage = 3;
        PostMessage(WM_COMMAND, ID_EMP_EDIT);
        return;
    }
    CUrlaubItem absence;
    if (!absence.LoadById(id) || !Dialogs().editAbsence(absence, this)) return;
    if (!StoreEntry(absence, absence.m_nEmployeeId)) {
        CMitarbeiter employee;
        if (!employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) employee.Clear();
        // The refused changes exist just in the local record, so the list is read again and shows
        // what the store holds.
        FillUrlaubList(employee);
        UpdateSums();
        return;
    }
    ApplyAbsence(absence, row);
}

void CMitarbeiterDlg::OnDeleteAbsences()
{
    std::vector<int> rows;
    for (int row = -1; m_listUrlaub.GetNextSelectedItem(&row) >= 0;) rows.push_back(row);
    const int n = static_cast<int>(rows.size());
    if (n == 0) return;
    if (Ask(IDS_ASK_DELETE_ABSENCES) != IDOK) return;
    BOOL failed = FALSE;
    // From the last row up, as in OnDeleteTimes, because each removal shifts the rows below it.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const DWORD id = static_cast<DWORD>(m_listUrlaub.GetItemData(*it));
        CUrlaubItem absence;
        // Skips the account row, which can be part of the selection, and absences that are already
        // gone.
        if (id == 0 || !absence.LoadById(id)) continue;
        if (!absence.Delete()) {
            failed = failed || IsUntoldRefusal(absence);
            continue;
        }
        if (n < kRebuildFromRows) m_listUrlaub.DeleteItem(*it);
    }
    // Rows of overlapping vacations share days: the list is counted anew.
    if (n >= kRebuildFromRows || m_nSharedTenths > 0) {
        CMitarbeiter employee;
        if (!employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) employee.Clear();
        // Removing one of two overlapping vacations leaves their common day counted once, so the
        // old m_nSharedTenths would take off too much. Counting anew corrects it.
        FillUrlaubList(employee);
    }
    UpdateSums();
    if (failed) Report(IDS_EMP_DELETE_FAILED);
}

void CMitarbeiterDlg::OnSpinYear(int delta)
{
    if (delta == 0) return;
    // As with the employees, a positive step goes back, here by one year whatever its size.
    SetAbsenceYear(g_AbsencePeriod.GetStart().GetYear() + (delta > 0 ? -1 : 1));
    CMitarbeiter employee;
    // Without an employee a blank record is used. The list then shows the account row alone, and
    // the year can still be changed.
    if (g_nCurrentMitarbeiter <= 0 || !employee.LoadById(static_cast<DWORD>(g_nCurrentMitarbeiter))) employee.Clear();
    FillUrlaubList(employee);
    UpdateSums();
    UpdatePeriodTitles();
}
