/*
 * Edits a table of groups held in numbered slots, where an empty name marks a free slot.
 * EditGroupList loads the table, lets CGruppenDlg change it in memory, then saves it and removes
 * the deleted groups from the employee records. CGruppenDlg leaves the editing of one group to
 * CGruppen::Edit, which reaches CArbeitsgruppeDlg through the runner set by InstallGroupDialog;
 * that dialog in turn opens CSymbolWaehlenDlg for the picture. Slot numbers tie the parts
 * together: the list rows carry them as item data and the employee flags are indexed by them.
 */
#include "app/options/GroupDlgs.h"

#include "app/options/OptionDialogs.h"
#include "app/options/OptionSupport.h"
#include "controls/look/LookTables.h"
#include "controls/widgets/ImagelistButton.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"

#include <algorithm>

namespace {

constexpr UINT kListTemplate = 151;
constexpr UINT kGroupTemplate = 152;
constexpr UINT kSymbolTemplate = 153;
constexpr int kList = 1015;
constexpr int kNewButton = 1013;
constexpr int kChangeButton = 1026;
constexpr int kDeleteButton = 49174;
// The numbers 1013 and 1014 serve several controls, which works because a control id has to be
// unique only within its own dialog.
constexpr int kSymbolButton = 1013;
constexpr int kChooseSymbol = 1014;
constexpr int kNoSymbol = 1014;
constexpr int kNameEdit = 1004;
constexpr int kNoteEdit = 1005;
constexpr int kNoteLabel = 1050;
constexpr int kNameLimit = 100;
constexpr int kSymbolImageSize = 16;

constexpr UINT kIdsFull = 136;
constexpr UINT kIdsChooseSymbol = 137;
constexpr UINT kIdsStandardGroup = 138;
constexpr UINT kIdsDeleteGroup = 139;
constexpr UINT kIdsSymbolItem = 252;
constexpr UINT kIdsColumn = 29923;
constexpr UINT kIdsNotSaved = 29924;
constexpr UINT kIdsMembersKept = 29925;

// The symbols of the groups: the 16-pixel list pictures that the combo boxes and lists show.
UINT SymbolStrip()
{
    return GetThemeBitmapId(3);
}

// Copies the data into the dialog and back again after OK, so a cancel leaves the caller's data
// untouched. The note flag goes in but does not come back, as the dialog does not change it.
BOOL RunGroupDialog(CWnd* parent, CGroupDialogData& data)
{
    CArbeitsgruppeDlg dlg(parent);
    dlg.m_nSymbol = data.nSymbol;
    dlg.m_bShowNote = data.bShowNote;
    dlg.m_strName = data.strName;
    dlg.m_strNote = data.strNote;
    if (dlg.DoModal() != IDOK) return FALSE;
    data.nSymbol = dlg.m_nSymbol;
    data.strName = dlg.m_strName;
    data.strNote = dlg.m_strNote;
    return TRUE;
}

// Takes the deleted groups out of every employee record; FALSE when a record could not be
// read or written.
BOOL ClearMemberships(const std::vector<int>& deleted)
{
    if (deleted.empty()) return TRUE;
    // Works in two passes: the walk collects the ids of the affected employees, and the records
    // are changed after the walking object is gone, so no record is rewritten during the walk.
    std::vector<DWORD> members;
    {
        CMitarbeiter employee;
        while (employee.GetNext())
            for (int slot : deleted)
                if (employee.m_bGroups[slot]) {
                    members.push_back(employee.GetRecordId());
                    // One hit is enough, so an employee in several deleted groups is listed once.
                    // With slots 3 and 7 deleted, a member of both gives one id, and the second
                    // pass clears both flags with one Update.
                    break;
                }
        // A broken walk ends here before the first write, because the list of members would be
        // incomplete.
        if (employee.WalkFailed()) return FALSE;
    }
    BOOL ok = TRUE;
    for (DWORD id : members) {
        CMitarbeiter employee;
        if (!employee.LoadById(id)) {
            // A failure is remembered but the remaining employees are still cleaned up.
            ok = FALSE;
            continue;
        }
        for (int slot : deleted) employee.m_bGroups[slot] = FALSE;
        if (!employee.Update()) ok = FALSE;
    }
    return ok;
}

}  // namespace

void InstallGroupDialog()
{
    SetGroupDialogRunner(&RunGroupDialog);
}

// ---- the group list -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGruppenDlg, CNewDialog)
ON_BN_CLICKED(kNewButton, &CGruppenDlg::OnNeueGruppe)
ON_BN_CLICKED(kChangeButton, &CGruppenDlg::OnAendern)
ON_BN_CLICKED(kDeleteButton, &CGruppenDlg::OnLoeschen)
ON_NOTIFY(NM_DBLCLK, kList, &CGruppenDlg::OnDblClkList)
ON_MESSAGE(WM_LIST_SELCHANGED, &CGruppenDlg::OnListSelChanged)
END_MESSAGE_MAP()

CGruppenDlg::CGruppenDlg(CWnd* pParent) : CNewDialog(kListTemplate, pParent)
{
    // Registering the runner here makes sure that CGruppen::Edit has its dialog before a button of
    // this list can call it.
    InstallGroupDialog();
}

BOOL CGruppenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The control may already have a list object attached, which FromHandlePermanent finds.
    // m_ownList takes the control over if there is none, and then needs its pictures set here.
    m_pList = dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kList)));
    if (!m_pList && m_ownList.SubclassDlgItem(kList, this)) {
        m_pList = &m_ownList;
        m_pList->SetSmallImages(SymbolStrip(), 24);
    }
    if (!m_pGruppen) {
        ShowOptionMessage("Error:\n CGruppenDlg::OnInitDialog()\n\nm_pGruppen == NULL", 0);
        return TRUE;
    }
    if (m_pList) {
        m_pList->ModifyStyle(WS_BORDER, 0);
        m_pList->SetColumnCount(1);
        m_pList->SetColumnById(0, kIdsColumn, LVCFMT_LEFT, kColText);
        m_pList->AutoFitColumns(0);
        for (int slot = 0; slot < GRUPPEN_SLOT_COUNT; ++slot) {
            if (m_pGruppen->m_strName[slot].IsEmpty()) continue;
            const int row = m_pList->AddItem(m_pGruppen->m_strName[slot], m_pGruppen->m_nSymbol[slot]);
            // The row has to carry its slot because free slots are skipped and the list is sorted:
            // if slots 0 and 2 are in use, slot 2 may stand in row 0 or 1.
            m_pList->SetItemData(row, static_cast<DWORD_PTR>(slot));
        }
        m_pList->SortByColumn(0);
    }
    UpdateButtons();
    return TRUE;
}

// Gives the slot of the first selected row, or -1 without a list, without a selection or with item
// data outside the table. If there is a list, pRow receives the row even when the result is -1.
int CGruppenDlg::SelectedSlot(int* pRow) const
{
    if (!m_pList) return -1;
    const int row = m_pList->GetNextItem(-1, LVNI_SELECTED);
    if (pRow) *pRow = row;
    if (row < 0) return -1;
    const int slot = static_cast<int>(m_pList->GetItemData(row));
    return slot >= 0 && slot < GRUPPEN_SLOT_COUNT ? slot : -1;
}

void CGruppenDlg::UpdateButtons()
{
    const BOOL selected = SelectedSlot() >= 0;
    for (int id : {kChangeButton, kDeleteButton})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(selected);
}

LRESULT CGruppenDlg::OnListSelChanged(WPARAM, LPARAM)
{
    UpdateButtons();
    return 0;
}

void CGruppenDlg::OnNeueGruppe()
{
    if (!m_pGruppen || !m_pList) return;
    const int slot = m_pGruppen->FindFreeSlot();
    if (slot < 0) {
        ShowOptionMessageId(kIdsFull, 0);
        return;
    }
    // The edit works on the free slot itself; the list gets its row after the dialog was confirmed
    // with a name.
    if (!m_pGruppen->Edit(slot, this)) return;
    // A group without a name would be a free slot again.
    if (m_pGruppen->m_strName[slot].IsEmpty()) return;
    m_bChanged = TRUE;
    const int row = m_pList->AddItem(m_pGruppen->m_strName[slot], m_pGruppen->m_nSymbol[slot]);
    m_pList->SetItemData(row, static_cast<DWORD_PTR>(slot));
    m_pList->EnsureItemVisible(row, TRUE);
    UpdateButtons();
}

void CGruppenDlg::OnAendern()
{
    int row = -1;
    const int slot = SelectedSlot(&row);
    if (!m_pGruppen || slot < 0) return;
    // Kept from before the edit, because Edit writes the new name straight into the table.
    const CString before = m_pGruppen->m_strName[slot];
    if (!m_pGruppen->Edit(slot, this)) return;
    // An emptied name would free the slot unseen: the group keeps its name.
    if (m_pGruppen->m_strName[slot].IsEmpty()) m_pGruppen->m_strName[slot] = before;
    m_bChanged = TRUE;
    m_pList->SetCellText(row, 0, m_pGruppen->m_strName[slot]);
    m_pList->SetItemImage(row, m_pGruppen->m_nSymbol[slot]);
}

// Frees the slot in memory and notes its number; the table is saved and the employees are changed
// by EditGroupList once the dialog has closed. Standard groups are refused before the question is
// asked.
void CGruppenDlg::OnLoeschen()
{
    int row = -1;
    const int slot = SelectedSlot(&row);
    if (!m_pGruppen || slot < 0) return;
    if (m_pGruppen->m_nStandard[slot]) {
        ShowOptionMessageId(kIdsStandardGroup, MB_ICONINFORMATION);
        return;
    }
    if (ShowOptionMessageId(kIdsDeleteGroup, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK) return;
    m_pGruppen->m_nSymbol[slot] = -1;
    m_pGruppen->m_strName[slot].Empty();
    m_pGruppen->m_nReserved[slot] = 0;
    m_pGruppen->m_nStandard[slot] = 0;
    // A slot can be deleted, given to a new group and deleted again in one run of the dialog, so
    // it is looked up first to stay listed once.
    if (std::find(m_deletedSlots.begin(), m_deletedSlots.end(), slot) == m_deletedSlots.end())
        m_deletedSlots.push_back(slot);
    m_pList->DeleteItem(row);
    UpdateButtons();
}

// Acts like a click on the change button. The command is posted, so this notification has returned
// to the list before the modal dialog opens; without a selection OnAendern does nothing.
void CGruppenDlg::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    PostMessage(WM_COMMAND, MAKEWPARAM(kChangeButton, BN_CLICKED), 0);
    *pResult = 0;
}

BOOL EditGroupList(CGruppen& groups, CWnd* parent)
{
    groups.Load();
    CGruppenDlg dlg(parent);
    dlg.m_pGruppen = &groups;
    // The result is not looked at: the changes are saved however the dialog was closed.
    dlg.DoModal();
    // The table is saved before any employee is touched. If that fails, the stored groups are
    // loaded again and the memberships stay as they are, so the two still match.
    if (!groups.Save()) {
        ShowOptionMessageId(kIdsNotSaved, MB_ICONEXCLAMATION);
        groups.Load();
        return FALSE;
    }
    // Only employees carry group flags; a new group in a freed slot starts without members.
    if (dynamic_cast<CMitarbeitergruppen*>(&groups) && !ClearMemberships(dlg.m_deletedSlots))
        ShowOptionMessageId(kIdsMembersKept, MB_ICONEXCLAMATION);
    return TRUE;
}

// ---- one group ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CArbeitsgruppeDlg, CNewDialog)
ON_BN_CLICKED(kChooseSymbol, &CArbeitsgruppeDlg::OnSymbolWaehlen)
END_MESSAGE_MAP()

CArbeitsgruppeDlg::CArbeitsgruppeDlg(CWnd* pParent) : CNewDialog(kGroupTemplate, pParent) {}

// EM_LIMITTEXT limits typing but does not shorten a text the program sets. A loaded name of 120
// characters is therefore shown in full and cut to 100 when the fields are read.
void CArbeitsgruppeDlg::DoDataExchange(CDataExchange* pDX)
{
    CNewDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNameEdit, m_strName);
    if (!pDX->m_bSaveAndValidate) {
        if (CWnd* edit = GetDlgItem(kNameEdit)) edit->SendMessage(EM_LIMITTEXT, kNameLimit, 0);
    } else if (m_strName.GetLength() > kNameLimit) {
        m_strName = m_strName.Left(kNameLimit);
    }
    DDX_Text(pDX, kNoteEdit, m_strNote);
}

BOOL CArbeitsgruppeDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // A hidden note still takes part in the data exchange, so its text comes back unchanged.
    for (int id : {kNoteLabel, kNoteEdit})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(m_bShowNote ? SW_SHOW : SW_HIDE);
    ShowSymbol();
    UpdateData(FALSE);
    return TRUE;
}

// Shows the current symbol on the button, if the control has a CImagelistButton attached. When the
// button was set up for another strip, that image list is deleted before the new strip id is
// entered.
void CArbeitsgruppeDlg::ShowSymbol()
{
    if (auto* button = dynamic_cast<CImagelistButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kSymbolButton)))) {
        if (button->m_nStripId != SymbolStrip()) {
            if (button->m_imageList.GetSafeHandle()) button->m_imageList.DeleteImageList();
            button->m_nStripId = SymbolStrip();
        }
        button->SetImageSize(kSymbolImageSize);
        button->SetImage(m_nSymbol);
    }
}

void CArbeitsgruppeDlg::OnSymbolWaehlen()
{
    CSymbolWaehlenDlg dlg(this);
    dlg.m_nSymbol = m_nSymbol;
    if (dlg.DoModal() != IDOK) return;
    m_nSymbol = dlg.m_nSymbol;
    ShowSymbol();
}

// ---- the symbol choice ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSymbolWaehlenDlg, CNewDialog)
ON_BN_CLICKED(kNoSymbol, &CSymbolWaehlenDlg::OnKeinSymbol)
ON_NOTIFY(NM_DBLCLK, kList, &CSymbolWaehlenDlg::OnDblClkList)
END_MESSAGE_MAP()

CSymbolWaehlenDlg::CSymbolWaehlenDlg(CWnd* pParent) : CNewDialog(kSymbolTemplate, pParent)
{
    // The list control must still be free when OnInitDialog attaches m_list to it, since a window
    // can have only one permanent CWnd object.
    m_bConvertLists = FALSE;
}

BOOL CSymbolWaehlenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_list.AttachDlgItem(kList, this);
    m_list.SetSmallImages(SymbolStrip(), 24);
    m_list.ModifyStyle(WS_BORDER, 0);
    m_list.SetColumnCount(1);
    m_list.SetColumn(0, "", LVCFMT_LEFT, kColText);
    m_list.AutoFitColumns(0);
    // Row, picture and item data all count from 0 while the text counts from 1: row 0 is labelled
    // with 1 and row 63 with 64.
    for (int i = 0; i < kGroupSymbolCount; ++i) {
        CLangString text;
        text.Format(kIdsSymbolItem, i + 1);
        const int row = m_list.AddItem(text, i);
        m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    // The symbol number can serve as the row because the rows were added in symbol order and are
    // not sorted here. With -1, no symbol, nothing is brought into view.
    if (m_nSymbol >= 0 && m_nSymbol < kGroupSymbolCount) m_list.EnsureItemVisible(m_nSymbol, TRUE);
    return TRUE;
}

// Without a selection the dialog stays open after the message, and m_nSymbol keeps its value.
void CSymbolWaehlenDlg::OnOK()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        ShowOptionMessageId(kIdsChooseSymbol, 0);
        return;
    }
    m_nSymbol = static_cast<int>(m_list.GetItemData(row));
    EndDialog(IDOK);
}

// Ends with IDOK, as choosing no symbol is a choice too: the caller takes over -1, whereas a
// cancel would keep the old symbol.
void CSymbolWaehlenDlg::OnKeinSymbol()
{
    m_nSymbol = -1;
    EndDialog(IDOK);
}

void CSymbolWaehlenDlg::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    // Posts the OK command, so a double click passes through the same selection check as the
    // button.
    PostMessage(WM_COMMAND, IDOK, 0);
    *pResult = 0;
}
