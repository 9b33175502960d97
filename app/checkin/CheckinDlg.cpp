/*
 * Shows the employees as list rows and books them in and out from there.
 * CMitarbeiter::FillCheckinRow turns a record into a row: number, name, the time since and the
 * duration in columns 0 to 3, and the record id as item data. Commands go the other way: they take
 * the id from the selected row and, before editing or booking, load the record afresh, since
 * another station may have changed it. Column 2 doubles as the view's state: empty means absent,
 * and both the enabling of commands and the duration are derived from its text. Commands are
 * posted as WM_COMMAND when they follow from a double click or a question.
 */
#include "app/checkin/CheckinDlg.h"

#include "app/booking/BookingIds.h"
#include "app/booking/CardRouter.h"
#include "app/cardreader/CardReader.h"
#include "app/checkin/CheckinIds.h"
#include "app/options/CheckinOptionDlg.h"
#include "app/password/KennwortDlg.h"
#include "app/shell/QuendalApp.h"
#include "core/files/Shell.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/ui/UiServices.h"
#include "reports/pagedoc/PageDocument.h"

#include <vector>

namespace {

// Adapter: the function pointer in CheckinViewDialogs takes the employee first and has no page,
// while EditMitarbeiter takes the parent first and the page last.
BOOL EditOnFirstPage(CMitarbeiter& employee, CWnd* parent)
{
    return EditMitarbeiter(parent, employee, 0);
}

// The employee sheet on its first page and the check-in/out options.
CheckinViewDialogs DefaultDialogs()
{
    CheckinViewDialogs dialogs;
    dialogs.editEmployee = EditOnFirstPage;
    dialogs.editOptions = EditCheckinOptions;
    return dialogs;
}

// One table for the whole program, read at the moment of a command, so a replacement works from
// the next command on, also for a view that is already open.
CheckinViewDialogs g_dialogs = DefaultDialogs();

constexpr const char* kDblClkKey = "CheckinDblClk";
// MB_DEFBUTTON2 preselects Cancel, so that Enter alone neither books nor checks everybody out.
constexpr UINT kQuestion = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;

// 1, showing the employee, is the fallback value. The view keeps the result in m_nDblClk and reads
// it again only after the options dialog ends with OK.
int ReadDblClk()
{
    return CGlobalDaten().GetInt(kDblClkKey, 1);
}

// Returns the button's id. Callers go on for IDOK only, so closing the box counts as no.
int Ask(UINT textId)
{
    CLangString text;
    text.LoadString(textId);
    return GetUiServices().ShowMessageBox(text, kQuestion);
}

// Writes on a difference only: RefreshRows passes over the whole list at each tick, and a tick
// that finds nothing new thus writes no cell.
void SetCell(CBigListCtrl& list, int row, int column, const CString& text)
{
    if (list.GetCellText(row, column) != text) list.SetCellText(row, column, text);
}

}  // namespace

void SetCheckinViewDialogs(const CheckinViewDialogs& dialogs)
{
    g_dialogs = dialogs;
    // Without an options dialog the standard one steps in; a null editEmployee stays null, and
    // OnBearbeiten then does nothing.
    if (!g_dialogs.editOptions) g_dialogs.editOptions = EditCheckinOptions;
}

IMPLEMENT_DYNAMIC(CCheckinDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CCheckinDlg, CMainChildDlg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
    ON_NOTIFY(NM_DBLCLK, IDC_CHECKIN_LIST, &CCheckinDlg::OnDblClkList)
    ON_COMMAND(ID_CHECKIN_SHOW, &CCheckinDlg::OnAnzeigen)
    ON_COMMAND(ID_CHECKIN_EDIT, &CCheckinDlg::OnBearbeiten)
    ON_COMMAND(ID_CHECKIN_KOMMEN, &CCheckinDlg::OnKommen)
    ON_COMMAND(ID_CHECKIN_GEHEN, &CCheckinDlg::OnGehen)
    ON_COMMAND(ID_CHECKIN_ALL_OUT, &CCheckinDlg::OnAlleAbmelden)
    ON_COMMAND(ID_CHECKIN_OPTIONS, &CCheckinDlg::OnOptionen)
    ON_COMMAND(ID_CHECKIN_PRINT, &CCheckinDlg::OnDrucken)
    ON_COMMAND(ID_CHECKIN_CSV, &CCheckinDlg::OnCsvDatei)
    ON_COMMAND(ID_CHECKIN_OUTPUT, &CCheckinDlg::OnOutput)
    ON_UPDATE_COMMAND_UI(ID_CHECKIN_SHOW, &CCheckinDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_CHECKIN_EDIT, &CCheckinDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_CHECKIN_KOMMEN, &CCheckinDlg::OnUpdateKommen)
    ON_UPDATE_COMMAND_UI(ID_CHECKIN_GEHEN, &CCheckinDlg::OnUpdateGehen)
    ON_UPDATE_COMMAND_UI(ID_CHECKIN_ALL_OUT, &CCheckinDlg::OnUpdateAlleAbmelden)
    ON_UPDATE_COMMAND_UI(ID_CHECKIN_OUTPUT, &CCheckinDlg::OnUpdateAlways)
END_MESSAGE_MAP()

CCheckinDlg::CCheckinDlg()
{
    // Only ids and the stored setting are taken here. There is no window yet, so whatever touches
    // a control waits for OnInitDialog.
    m_nTemplateId = IDD_CHECKIN;
    m_nMenuId = IDR_CHECKIN_MENU;
    m_nToolbarId = IDR_CHECKIN_TOOLBAR;
    m_nToolbarBitmapId = IDB_CHECKIN_TOOLBAR;
    m_nNavigationMenuId = IDR_CHECKIN_NAVIGATION;
    m_nDblClk = ReadDblClk();
}

CCheckinDlg::~CCheckinDlg() = default;

BOOL CCheckinDlg::OnInitDialog()
{
    // Attached before the base initialisation, so that the converter leaves the list alone.
    m_list.AttachDlgItem(IDC_CHECKIN_LIST, this);
    CMainChildDlg::OnInitDialog();
    m_clock.Setup(IDC_CHECKIN_CLOCK, this);
    AddToolbarMenu(ID_CHECKIN_OUTPUT, IDR_CHECKIN_OUTPUT_MENU);

    m_list.m_nIconBitmapId = IDB_CHECKIN_PRESENCE;
    m_list.SetContextMenu(IDR_CHECKIN_CONTEXT_MENU, this);
    m_list.m_bOwnerDrawnContextMenu = TRUE;
    // The columns must stand before FillList writes cells into them.
    m_list.SetColumnCount(4);
    m_list.SetColumnTitles(IDS_CHECKIN_COLUMNS);
    m_list.SetColumnFormat(2, LVCFMT_CENTER);
    m_list.SetColumnFormat(3, LVCFMT_CENTER);
    m_list.SetColumnType(0, 1);
    m_list.EnableGridLines();
    m_list.ModifyStyle(WS_BORDER, 0);
    m_list.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    // One entry for each of the four columns; the name column has nullptr in place of a sample
    // text.
    static const LPCTSTR kTemplates[] = {"XXXXXXXXXXX", nullptr, "XXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXX"};
    m_list.SetColumnWidthTemplates(1, kTemplates);
    FillList();
    SetTimer(kCheckinTimer, kCheckinTimerMs);
    // Kept before ShowReaderState first overwrites the control. That method starts from this copy,
    // so the reader text is never appended twice.
    GetDlgItemText(IDC_CHECKIN_HEAD, m_strHeadline);
    ShowReaderState();
    return TRUE;
}

// Builds the text anew on each call, so the same call that adds the notice also takes it away once
// IsLost answers FALSE.
void CCheckinDlg::ShowReaderState()
{
    const CMagnetLeser& reader = GetCardReader();
    CString text = m_strHeadline;
    if (reader.IsLost()) {
        CLangString away;
        away.Format(IDS_READER_AWAY, reader.GetWantedPort());
        text += "    " + CString(away);
    }
    // Compared with what the control shows, so that a call without a change does not set the text
    // again.
    CString shown;
    GetDlgItemText(IDC_CHECKIN_HEAD, shown);
    if (shown != text) SetDlgItemText(IDC_CHECKIN_HEAD, text);
}

// Appends one row for each matching employee (row -1 means add) and does not clear the list, so it
// expects an empty one. A group that is neither 100 nor within 0 to MA_GROUP_COUNT - 1 matches
// nobody; the range is tested before m_bGroups is indexed.
void CCheckinDlg::FillList()
{
    CMitarbeiter employee;
    while (employee.GetNext())
        if (m_nGruppe == 100 || (m_nGruppe >= 0 && m_nGruppe < MA_GROUP_COUNT && employee.m_bGroups[m_nGruppe]))
            employee.FillCheckinRow(this, -1);
}

void CCheckinDlg::RefreshRows()
{
    // Each listed employee is loaded by its id: the same rows as a walk of all employees gives,
    // without reading every block of a large record file at each tick.
    const int rows = m_list.GetItemCount();
    // FillCheckinRow with a row of 0 or more rewrites in place, so the count read above holds for
    // the whole loop. The record object is new for each row, so nothing is carried over from the
    // one before.
    for (int row = 0; row < rows; ++row) {
        CMitarbeiter employee;
        if (employee.LoadById(static_cast<DWORD>(m_list.GetItemData(row)))) employee.FillCheckinRow(this, row);
    }
}

// Reads back the text that FillCheckinRow put into column 2, so that column must be written first.
// A check-in today at 08:15 gives 150 minutes at 10:45. With column 2 empty it returns without
// touching column 3, which FillCheckinRow clears itself.
void CCheckinDlg::UpdateDurationCell(int row)
{
    CString shown = m_list.GetCellText(row, 2);
    // The markup goes first, since the parsers are to see only the date and the time.
    shown.Replace("<big>", "");
    shown.Replace("<b>", "");
    if (shown.IsEmpty()) return;
    CDate date;
    CTimeOfDay time;
    const int split = shown.Find('\n');
    if (split >= 0) {
        // Exactly one line break separates date and time; with a second one neither is parsed and
        // both keep their initial values.
        if (shown.Find('\n', split + 1) < 0) {
            date.Parse(shown.Left(split));
            time.Parse(shown.Mid(split + 1));
        }
    } else {
        // No date in the cell means today. This holds past midnight because FillCheckinRow renews
        // column 2, then with the date, before it calls here.
        date.SetToday();
        time.Parse(shown);
    }
    CDate today;
    today.SetToday();
    CTimeOfDay now;
    now.SetNow();
    const int minutes = MinutesBetween(date, time, today, now);
    CString cell;
    // Zero or less leaves the cell empty: a booking within the current minute, or a check-in time
    // ahead of this station's clock.
    if (minutes > 0) cell.Format("<big>%s", FormatMinutes(minutes).GetString());
    SetCell(m_list, row, 3, cell);
}

// A negative row appends, another one is rewritten in place. Returns the row used, or the negative
// answer of AddItem when no row could be added.
int CMitarbeiter::FillCheckinRow(CCheckinDlg* view, int row) const
{
    CBigListCtrl& list = view->m_list;
    const BOOL present = IsCheckedIn();
    // Pictures 0 to 2 are for those present, 3 to 5 the same for those absent: MA_FRAU gives 2
    // when present and 2 + 3 = 5 when absent.
    const int base = m_nSalutation == MA_HERR ? 1 : m_nSalutation == MA_FRAU ? 2 : 0;
    const int icon = present ? base : base + 3;
    const CString prefix = present ? "" : "<gray>";
    CString number, name;
    number.Format("%s%s", prefix.GetString(), m_strFields[MA_NUMBER].GetString());
    name.Format("%s<big>%s", prefix.GetString(), GetNameLastFirst().GetString());
    if (row < 0) {
        row = list.AddItem(number, icon);
        if (row < 0) return row;
    } else {
        SetCell(list, row, 0, number);
        if (list.GetCellImage(row, 0) != icon) list.SetItemImage(row, icon);
    }
    SetCell(list, row, 1, name);
    CString since;
    if (present) {
        CDate today;
        today.SetToday();
        // Time alone for today, otherwise date and time on two lines. UpdateDurationCell parses
        // exactly these two forms, so a change here needs one there.
        if (m_dateCheckIn == today)
            since.Format("<big>%s", m_timeCheckIn.Format().GetString());
        else
            since.Format("%s\n%s", m_dateCheckIn.Format().GetString(), m_timeCheckIn.Format().GetString());
    }
    SetCell(list, row, 2, since);
    if (present)
        view->UpdateDurationCell(row);
    else
        SetCell(list, row, 3, "");
    // The id ties the row to its record: RefreshRows, LoadSelected, OnAnzeigen and
    // RefreshCheckinRow all find the employee through it.
    list.SetItemData(row, GetRecordId());
    return row;
}

void RefreshCheckinRow(CCheckinDlg* view, DWORD employeeId)
{
    // Without a view, or before its list has a window, there is nothing to refresh.
    if (!view || !view->m_list.m_hWnd) return;
    CMitarbeiter employee;
    if (!employee.LoadById(employeeId)) return;
    // A negative result of the search is passed on as the row and makes FillCheckinRow append.
    employee.FillCheckinRow(view, view->m_list.FindItemData(employeeId));
}

void CCheckinDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kCheckinTimer) {
        // Every tick re-reads the listed employees, so that other stations' bookings show within
        // the tick; the durations follow from the rows.
        RefreshRows();
    }
    CMainChildDlg::OnTimer(nIDEvent);
}

void CCheckinDlg::OnDestroy()
{
    // Stopped while the window still exists, so no further tick reaches the list during the
    // teardown.
    KillTimer(kCheckinTimer);
    CMainChildDlg::OnDestroy();
}

void CCheckinDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (nIDCtl == IDC_CHECKIN_LIST) {
        // One height in pixels for all rows, whether the cell in column 2 has one line or two.
        lpMeasureItemStruct->itemHeight = kCheckinRowHeight;
        return;
    }
    CMainChildDlg::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

// Answers -1 also while the list has no window, so the update handlers may ask at any time.
int CCheckinDlg::SelectedRow()
{
    int row = -1;
    return m_list.m_hWnd ? m_list.GetNextSelectedItem(&row) : -1;
}

// Goes by the row, not the record, and can lag behind another station until the next tick;
// BookSelected therefore checks the record itself.
BOOL CCheckinDlg::IsRowPresent(int row)
{
    return !m_list.GetCellText(row, 2).IsEmpty();
}

BOOL CCheckinDlg::LoadSelected(CMitarbeiter& employee, int& row)
{
    row = SelectedRow();
    return row >= 0 && employee.LoadById(static_cast<DWORD>(m_list.GetItemData(row)));
}

void CCheckinDlg::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posted, not called, so the command runs after the notification has returned. Values other
    // than 0 and 1 leave the double click without effect.
    if (m_nDblClk == 0) {
        const int row = SelectedRow();
        if (row >= 0) PostMessage(WM_COMMAND, IsRowPresent(row) ? ID_CHECKIN_GEHEN : ID_CHECKIN_KOMMEN);
    } else if (m_nDblClk == 1) {
        PostMessage(WM_COMMAND, ID_CHECKIN_SHOW);
    }
}

void CCheckinDlg::OnAnzeigen()
{
    const int row = SelectedRow();
    // The selection is tested first, so UnlockTerminal is not called for a command that has no
    // employee.
    if (row < 0 || !UnlockTerminal(this)) return;
    const int id = static_cast<int>(m_list.GetItemData(row));
    if (id == 0) return;
    // Set before the message is posted, because the main window reads it when the message arrives.
    g_nCurrentMitarbeiter = id;
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_SHOW_EMPLOYEE);
}

void CCheckinDlg::OnBearbeiten()
{
    if (SelectedRow() < 0 || !UnlockTerminal(this)) return;
    CMitarbeiter employee;
    int row = -1;
    // Loaded after the unlocking, so that editing starts from the current record and not from what
    // the row shows.
    if (!LoadSelected(employee, row) || !g_dialogs.editEmployee) return;
    // The row changes only after OK and a successful store; otherwise it keeps its old content.
    if (g_dialogs.editEmployee(employee, this) && StoreMitarbeiter(employee)) employee.FillCheckinRow(this, row);
}

// "Kommen" (checkIn) or "Gehen": one already in that state (booked at another station since the
// row was filled) is asked whether to do the other; OK posts the other command. The row shows
// the record first, so that the other command is enabled for it when it arrives.
void CCheckinDlg::BookSelected(BOOL checkIn)
{
    CMitarbeiter employee;
    int row = -1;
    if (!LoadSelected(employee, row)) return;
    const BOOL present = employee.IsCheckedIn();
    // The direction is not passed to BookEmployee, so this test is what holds the command to it.
    // Both values are compared as integers, which relies on IsCheckedIn answering exactly TRUE or
    // FALSE.
    if (present == checkIn) {
        employee.FillCheckinRow(this, row);
        if (Ask(checkIn ? IDS_ALREADY_IN : IDS_ALREADY_OUT) == IDOK)
            PostMessage(WM_COMMAND, checkIn ? ID_CHECKIN_GEHEN : ID_CHECKIN_KOMMEN);
        return;
    }
    GetCardRouter().BookEmployee(employee, nullptr, FALSE);
    // From the record as it is now: booked, cancelled or refused alike.
    RefreshCheckinRow(this, employee.GetRecordId());
}

void CCheckinDlg::OnKommen()
{
    BookSelected(TRUE);
}

void CCheckinDlg::OnGehen()
{
    BookSelected(FALSE);
}

void CCheckinDlg::OnAlleAbmelden()
{
    if (!UnlockTerminal(this)) return;
    if (Ask(IDS_ALL_OUT) != IDOK) return;
    // The ids first: each booking writes the record file that a running walk reads.
    std::vector<DWORD> present;
    {
        CMitarbeiter employee;
        // The walk covers all employee records, whatever group the list shows.
        while (employee.GetNext())
            if (employee.IsCheckedIn()) present.push_back(employee.GetRecordId());
    }
    for (DWORD id : present) {
        CMitarbeiter employee;
        // Loaded again when its turn comes: someone who was checked out since the ids were
        // collected is passed over.
        if (!employee.LoadById(id) || !employee.IsCheckedIn()) continue;
        // Refused while another booking runs (the user was told once): the rest waits too.
        if (!GetCardRouter().BookEmployee(employee, nullptr, TRUE) && GetCardRouter().IsBusy()) break;
    }
    RefreshRows();
}

void CCheckinDlg::OnOptionen()
{
    if (!UnlockTerminal(this) || !g_dialogs.editOptions) return;
    // Only OK can have changed the setting, so only then is it read again.
    if (g_dialogs.editOptions(this)) m_nDblClk = ReadDblClk();
}

void CCheckinDlg::OnDrucken()
{
    if (!UnlockTerminal(this)) return;
    CDate today;
    today.SetToday();
    int left = 0, top = 0, right = 0, bottom = 0;
    CGlobalDaten settings;
    GetDruckenRand(settings, left, top, right, bottom);
    // The order matters: reset the page documents, print the list into the global one, and only
    // then post the preview.
    ResetPageDocuments(FALSE);
    // For all employees the title gets an empty group name; 100 is not a group that could be
    // looked up.
    const CString group = m_nGruppe == 100 ? CString() : GetMitarbeitergruppen()->GetName(m_nGruppe);
    CLangString title;
    title.Format(IDS_CHECKIN_PRINT_TITLE, group.GetString(), today.Format().GetString());
    m_list.PrintToGlobalDocument(title, left, top, right, bottom);
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_PRINT_PREVIEW);
}

void CCheckinDlg::OnCsvDatei()
{
    if (!UnlockTerminal(this)) return;
    CString name = "checkin.csv", path;
    // Leaving the file dialog without a choice ends the command before anything is written.
    if (!ShowSaveFileDialog("CSV-Datei|*.csv||", nullptr, nullptr, name, path)) return;
    m_list.WriteCsvFile(path);
}

// The drop-down button's own click opens its menu through the toolbar; nothing else to do.
void CCheckinDlg::OnOutput() {}

void CCheckinDlg::OnUpdateSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedRow() >= 0);
}

// Counterpart of OnUpdateGehen: for a selected row exactly one of the two commands is enabled,
// without a selection neither.
void CCheckinDlg::OnUpdateKommen(CCmdUI* pCmdUI)
{
    const int row = SelectedRow();
    pCmdUI->Enable(row >= 0 && !IsRowPresent(row));
}

void CCheckinDlg::OnUpdateGehen(CCmdUI* pCmdUI)
{
    const int row = SelectedRow();
    pCmdUI->Enable(row >= 0 && IsRowPresent(row));
}

void CCheckinDlg::OnUpdateAlleAbmelden(CCmdUI* pCmdUI)
{
    // Rows are enough, nobody need be present; with all absent the command books nothing.
    pCmdUI->Enable(m_list.m_hWnd && m_list.GetItemCount() > 0);
}

void CCheckinDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
