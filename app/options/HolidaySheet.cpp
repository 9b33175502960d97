/*
 * Shows a property sheet with two pages, the public holidays and the company days off, which keep
 * their changes in different ways. The holiday page works directly on the calendar object from
 * GetHolidayCalendar; EditFeiertage stores its text form after OK and otherwise puts the earlier
 * state back. The days-off page writes each new, changed or deleted day to its record at once, so
 * cancelling the sheet does not undo it. When the sheet has closed, EditFeiertage computes the
 * holiday dates again and has the working-day counts reloaded.
 */
#include "app/options/HolidaySheet.h"

#include "app/options/OptionDialogs.h"
#include "app/options/OptionSupport.h"
#include "controls/ddx/ValueExchange.h"
#include "controls/holidays/HolidayDialogs.h"
#include "controls/launchers/Launchers.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/records/BetriebsferienItem.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"

#include <vector>

namespace {

constexpr UINT kIdsSheet = 241;
constexpr UINT kHolidayTemplate = 220;
constexpr UINT kDaysOffTemplate = 221;
constexpr UINT kDayOffTemplate = 222;

constexpr int kRegionCombo = 1134;
constexpr int kApplyButton = 1014;
constexpr int kList = 1015;
constexpr int kAddButton = 1013;
constexpr int kRemoveButton = 49174;
constexpr int kNewButton = 1013;
constexpr int kEditButton = 1026;
constexpr int kDeleteButton = 49174;
constexpr int kDateEdit = 1138;
constexpr int kCalendarButton = 1013;
constexpr int kRepeatCheck = 1136;
constexpr int kDayOffImage = 5;  // the calendar of the list pictures

constexpr UINT kIdsRegionFirst = 29532;
constexpr UINT kIdsRegionNote = 242;
constexpr UINT kIdsDateMissing = 244;
constexpr UINT kIdsNo = 246;  // + the repeat flag: 247 "Ja"
constexpr UINT kIdsDeleteDaysOff = 248;
constexpr UINT kIdsHolidayColumns = 261;
constexpr UINT kIdsDayOffColumns = 1288;

// Returns the list object already attached to the page's list control, or attaches the page's own
// one. The result is nullptr when both fail, which is why the pages test m_pList before using it.
CNewListCtrl3* TakeList(CWnd* page, CNewListCtrl3& own)
{
    auto* list = dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, kList)));
    if (!list && own.SubclassDlgItem(kList, page)) list = &own;
    return list;
}

// A missing list counts as nothing selected, so the buttons are disabled then.
void EnableIfSelected(CWnd* page, CNewListCtrl3* list, std::initializer_list<int> ids)
{
    const BOOL selected = list && list->GetNextItem(-1, LVNI_SELECTED) >= 0;
    for (int id : ids)
        if (CWnd* w = page->GetDlgItem(id)) w->EnableWindow(selected);
}

}  // namespace

// ---- the public holidays ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFeiertagePage, CBgPropertyPage)
ON_BN_CLICKED(kApplyButton, &CFeiertagePage::OnUebernehmen)
ON_BN_CLICKED(kAddButton, &CFeiertagePage::OnHinzufuegen)
ON_BN_CLICKED(kRemoveButton, &CFeiertagePage::OnEntfernen)
ON_MESSAGE(WM_LIST_SELCHANGED, &CFeiertagePage::OnListSelChanged)
END_MESSAGE_MAP()

CFeiertagePage::CFeiertagePage(CHolidayCalendar* pCalendar) : CBgPropertyPage(kHolidayTemplate), m_pCalendar(pCalendar)
{
}

// The region is exchanged through a local copy and reaches the calendar only if it is in range: a
// combo box without a selection gives -1, and the calendar then keeps its region.
void CFeiertagePage::DoDataExchange(CDataExchange* pDX)
{
    CBgPropertyPage::DoDataExchange(pDX);
    int region = m_pCalendar->m_nRegion;
    DDX_CBIndex(pDX, kRegionCombo, region);
    if (pDX->m_bSaveAndValidate && region >= 0 && region < kHolidayRegionCount) m_pCalendar->m_nRegion = region;
}

BOOL CFeiertagePage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    m_pList = TakeList(this, m_ownList);
    if (m_pList) {
        m_pList->ModifyStyle(WS_BORDER, 0);
        m_pList->SetColumnCount(2);
        m_pList->SetColumnTitles(kIdsHolidayColumns);
        m_pList->SetColumnType(1, kColDate);
        const LPCTSTR templates[] = {"a", "00.00.0000000"};
        m_pList->SetColumnWidthTemplates(0, templates);
    }
    // The index in the box is the region number, and the text ids follow the same order: region 3
    // has the text 29535. The box has to be filled before UpdateData(FALSE) can select the region.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kRegionCombo))) {
        combo->ResetContent();
        for (int region = 0; region < kHolidayRegionCount; ++region)
            combo->InsertString(region, LoadText(kIdsRegionFirst + static_cast<UINT>(region)));
    }
    FillList();
    UpdateData(FALSE);
    UpdateButtons();
    return TRUE;
}

void CFeiertagePage::FillList()
{
    if (m_pList) {
        FillHolidayRows(*m_pList, *m_pCalendar, 1);
    } else {
        // Without a list there are no rows to fill, but the calendar still gets its dates for the
        // current year.
        CDate today;
        today.SetToday();
        m_pCalendar->ComputeDates(today.GetYear());
    }
    UpdateButtons();
}

void CFeiertagePage::UpdateButtons()
{
    EnableIfSelected(this, m_pList, {kRemoveButton});
}

LRESULT CFeiertagePage::OnListSelChanged(WPARAM, LPARAM)
{
    UpdateButtons();
    return 0;
}

void CFeiertagePage::OnUebernehmen()
{
    // Brings the chosen region into the calendar first, because SetRegionDefaults takes no
    // argument and has to find it there.
    if (!UpdateData(TRUE)) return;
    m_pCalendar->SetRegionDefaults();
    FillList();
    ShowOptionMessageId(kIdsRegionNote, 0);
}

void CFeiertagePage::OnHinzufuegen()
{
    // The list is built again only when a holiday was really added.
    if (AddChosenHoliday(*m_pCalendar, this)) FillList();
}

void CFeiertagePage::OnEntfernen()
{
    if (m_pList) RemoveSelectedHoliday(*m_pCalendar, *m_pList);
    UpdateButtons();
}

// ---- the company days off ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBetriebsferienPage, CBgPropertyPage)
ON_BN_CLICKED(kNewButton, &CBetriebsferienPage::OnNeu)
ON_BN_CLICKED(kEditButton, &CBetriebsferienPage::OnBearbeiten)
ON_BN_CLICKED(kDeleteButton, &CBetriebsferienPage::OnLoeschen)
ON_NOTIFY(NM_DBLCLK, kList, &CBetriebsferienPage::OnDblClkList)
ON_MESSAGE(WM_LIST_SELCHANGED, &CBetriebsferienPage::OnListSelChanged)
END_MESSAGE_MAP()

CBetriebsferienPage::CBetriebsferienPage() : CBgPropertyPage(kDaysOffTemplate) {}

BOOL CBetriebsferienPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    m_pList = TakeList(this, m_ownList);
    if (m_pList) {
        m_pList->ModifyStyle(WS_BORDER, 0);
        m_pList->EnableMultiSelect(TRUE);
        m_pList->SetColumnCount(2);
        m_pList->SetColumnTitles(kIdsDayOffColumns);
        m_pList->SetColumnType(0, kColDate);
        const LPCTSTR templates[] = {"a", "XXXXXXXX"};
        m_pList->SetColumnWidthTemplates(0, templates);
    }
    FillList();
    UpdateButtons();
    return TRUE;
}

void CBetriebsferienPage::FillList()
{
    if (!m_pList) return;
    m_pList->DeleteAllRows();
    // One item object walks through all the records, and SetRow with -1 appends a row for each.
    CBetriebsferienItem item;
    while (item.GetNext()) SetRow(-1, item);
    UpdateButtons();
}

// Appends a row when row is negative, otherwise rewrites that row. The repeat flag picks the text,
// 246 without and 247 with repetition. The record id goes into the item data, from which editing
// and deleting load the record again.
void CBetriebsferienPage::SetRow(int row, const CBetriebsferienItem& item)
{
    if (!m_pList) return;
    if (row < 0)
        row = m_pList->AddItem(item.m_date.Format(), kDayOffImage);
    else
        m_pList->SetCellText(row, 0, item.m_date.Format());
    m_pList->SetCellText(row, 1, LoadText(kIdsNo + (item.m_bRepeat ? 1 : 0)));
    m_pList->SetItemData(row, static_cast<DWORD_PTR>(item.GetRecordId()));
}

void CBetriebsferienPage::UpdateButtons()
{
    EnableIfSelected(this, m_pList, {kEditButton, kDeleteButton});
}

LRESULT CBetriebsferienPage::OnListSelChanged(WPARAM, LPARAM)
{
    UpdateButtons();
    return 0;
}

void CBetriebsferienPage::OnNeu()
{
    CBetriebsferienItem item;
    if (!item.Edit(this)) return;
    // Inserted before the row is made, so that SetRow stores the id the item has as a saved
    // record. If the insert fails, neither the list nor the working-day counts hear of it.
    if (!item.Insert()) return;
    NoteBetriebsferienChanged();
    // The count before the append is the index of the new row: with 3 rows present the new one is
    // row 3.
    const int row = m_pList ? m_pList->GetItemCount() : -1;
    SetRow(-1, item);
    if (m_pList && row >= 0) m_pList->EnsureItemVisible(row, TRUE);
    UpdateButtons();
}

// Edits the first selected row even if several are selected. The record is loaded fresh by its id,
// and the row is rewritten only after the update has succeeded.
void CBetriebsferienPage::OnBearbeiten()
{
    if (!m_pList) return;
    const int row = m_pList->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    CBetriebsferienItem item;
    if (!item.LoadById(static_cast<DWORD>(m_pList->GetItemData(row)))) return;
    if (!item.Edit(this)) return;
    if (!item.Update()) return;
    NoteBetriebsferienChanged();
    SetRow(row, item);
}

void CBetriebsferienPage::OnLoeschen()
{
    if (!m_pList || m_pList->GetNextItem(-1, LVNI_SELECTED) < 0) return;
    if (ShowOptionMessageId(kIdsDeleteDaysOff, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK) return;
    int row = -1;
    BOOL deleted = FALSE;
    // GetNextItem searches behind the given row. With rows 2 and 3 selected, deleting row 2 moves
    // the other one up to 2; row becomes 1 and the search finds it.
    while ((row = m_pList->GetNextItem(row, LVNI_SELECTED)) >= 0) {
        CBetriebsferienItem item;
        // A record that cannot be loaded or deleted keeps its row. As row is not lowered here, the
        // search goes on behind it and the loop comes to an end.
        if (!item.LoadById(static_cast<DWORD>(m_pList->GetItemData(row))) || !item.Delete()) continue;
        deleted = TRUE;
        m_pList->DeleteItem(row);
        --row;  // the next row has moved up into this place
    }
    // The change is reported once for the whole selection, and not at all if no record was
    // deleted.
    if (deleted) NoteBetriebsferienChanged();
    UpdateButtons();
}

// Posts the edit button's command, so the list has finished its notification before the dialog
// opens.
void CBetriebsferienPage::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    PostMessage(WM_COMMAND, MAKEWPARAM(kEditButton, BN_CLICKED), 0);
    *pResult = 0;
}

// ---- one day off -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBetriebsferienDlg, CNewDialog)
ON_BN_CLICKED(kCalendarButton, &CBetriebsferienDlg::OnKalender)
ON_EN_KILLFOCUS(kDateEdit, &CBetriebsferienDlg::OnKillfocusDate)
END_MESSAGE_MAP()

CBetriebsferienDlg::CBetriebsferienDlg(CWnd* pParent) : CNewDialog(kDayOffTemplate, pParent) {}

BOOL CBetriebsferienDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CBetriebsferienDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    ExchangeCheck(pDX, kRepeatCheck, m_bWiederholen);
    DDX_Date(pDX, kDateEdit, m_date);
}

void CBetriebsferienDlg::OnKalender()
{
    // Takes over a typed date first, so that PickDate starts from it; the fields are rewritten
    // only if a date was picked.
    UpdateData(TRUE);
    if (PickDate(m_date)) UpdateData(FALSE);
}

void CBetriebsferienDlg::OnKillfocusDate()
{
    ReformatFields(this);
}

// A date whose day is 0 counts as missing: the message appears, the dialog stays open and the
// focus moves to the date field. WM_NEXTDLGCTL is used instead of SetFocus because it also keeps
// the default button right.
void CBetriebsferienDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (m_date.GetDay() > 0) {
        EndDialog(IDOK);
        return;
    }
    ShowOptionMessageId(kIdsDateMissing, MB_ICONINFORMATION);
    if (CWnd* edit = GetDlgItem(kDateEdit)) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit->m_hWnd), TRUE);
}

// Lets the user change the item through copies in the dialog, so a cancel leaves it as it was.
// Nothing is stored here; the caller follows with Insert or Update.
BOOL CBetriebsferienItem::Edit(CWnd* parent)
{
    CBetriebsferienDlg dlg(parent);
    dlg.m_date = m_date;
    dlg.m_bWiederholen = m_bRepeat ? 1 : 0;
    if (dlg.DoModal() != IDOK) return FALSE;
    m_date = dlg.m_date;
    m_bRepeat = dlg.m_bWiederholen ? TRUE : FALSE;
    return TRUE;
}

// ---- the sheet ---------------------------------------------------------------------------------

BOOL EditFeiertage(CWnd* parent)
{
    CGlobalDaten settings;
    CHolidayCalendar& calendar = *GetHolidayCalendar();
    calendar.Parse(settings.GetString(kHolidaysKey, ""));
    // Cancel puts region and selection back as they were: the text form alone would turn an
    // empty selection into the region's defaults.
    const int region = calendar.m_nRegion;
    CDWordArray selection;
    // Copied after Parse and before the sheet opens, because the holiday page changes the calendar
    // itself while the sheet is open.
    selection.Copy(calendar.m_aSelection);

    CBgPropertySheet sheet(kIdsSheet, parent);
    CFeiertagePage holidays(&calendar);
    CBetriebsferienPage daysOff;
    sheet.AddPage(&holidays);
    sheet.AddPage(&daysOff);
    const BOOL confirmed = sheet.DoModal() == IDOK;
    BOOL stored = confirmed;
    if (confirmed) {
        const CString text = calendar.Format();
        // The default for the reading back is a text that differs from an empty one, so a missing
        // entry does not pass for a stored empty selection.
        settings.SetString(kHolidaysKey, text);
        // The store reports nothing: what it holds now is read back.
        stored = TellUnsavedChange(settings, settings.GetString(kHolidaysKey, "\x01") == text);
    }
    // Covers a cancel as well as an OK whose text did not reach the store, so the calendar in
    // memory does not run ahead of the settings.
    if (!stored) {
        calendar.m_nRegion = region;
        calendar.m_aSelection.Copy(selection);
    }
    CDate today;
    today.SetToday();
    // Comes after the possible restore, so that the dates belong to the region and selection that
    // finally hold.
    calendar.ComputeDates(today.GetYear());
    // The days off were written one by one while the sheet was open, whichever way it ended:
    // the working-day counts reload them (and the work week).
    CountWorkingDays(CDate(), CDate(), nullptr, TRUE);
    return stored;
}
