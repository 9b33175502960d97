/*
 * Lists the employees matching the global search text while the dialog initialises, and hands the
 * choice back as a record id in m_nMitarbeiter. Each row keeps its record id as item data, so
 * OnInitDialog and OnOK take the result from the row, not from its text. Selection changes come in
 * as a list notification or as a private message, and both lead to EnableOk.
 */
#include "app/search/SuchenDlg.h"

#include "controls/look/LookTables.h"
#include "controls/messagebox/MessageBox.h"
#include "core/lang/LanguageTable.h"
#include "core/records/Mitarbeiter.h"

CString g_strSearchText;

namespace {

constexpr UINT kTemplate = 194;
constexpr int kList = 1015;
constexpr int kSearchText = 1074;
constexpr UINT kNothingFoundText = 177;
constexpr UINT kListSelChange = WM_USER + 102;

}  // namespace

BEGIN_MESSAGE_MAP(CSuchenDlg, CNewDialog)
    ON_MESSAGE(kListSelChange, &CSuchenDlg::OnListSelChange)
    ON_NOTIFY(LVN_ITEMCHANGED, kList, &CSuchenDlg::OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, kList, &CSuchenDlg::OnDblClkList)
END_MESSAGE_MAP()

CSuchenDlg::CSuchenDlg(CWnd* pParent) : CNewDialog(kTemplate, pParent) {}

// Prefers a list object already attached to the control. Otherwise m_list is subclassed on the
// first call and found through the permanent map on later ones, so its image list is set once.
// Null when the control is missing or cannot be subclassed.
CListCtrl* CSuchenDlg::List()
{
    CWnd* item = GetDlgItem(kList);
    if (!item) return nullptr;
    if (auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(item->m_hWnd))) return list;
    if (!m_list.m_hWnd && !m_list.SubclassDlgItem(kList, this)) return nullptr;
    m_list.SetImageList(&GetSharedImageList(), LVSIL_SMALL);
    return &m_list;
}

BOOL CSuchenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CString shown;
    shown.Format("<b>\"%s\"", g_strSearchText.GetString());
    SetDlgItemText(kSearchText, shown);

    CListCtrl* list = List();
    if (!list) return TRUE;
    list->InsertColumn(0, TranslateText("Mitarbeiter"), LVCFMT_LEFT);

    CString search = g_strSearchText;
    search.MakeLower();
    if (!search.IsEmpty()) {
        CMitarbeiter employee;
        while (employee.GetNext()) {
            if (!employee.ContainsText(search)) continue;
            CString text;
            text.Format("%s (%s)", employee.GetNameLastFirst().GetString(), employee.GetField(0).GetString());
            const int row = list->InsertItem(list->GetItemCount(), text, employee.GetIconIndex());
            if (row >= 0) list->SetItemData(row, employee.GetRecordId());
        }
    }
    list->SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);

    const int count = list->GetItemCount();
    if (count == 1) {
        m_nMitarbeiter = static_cast<int>(list->GetItemData(0));
        EndDialog(IDOK);
        return TRUE;
    }
    // An empty search text skips the loop above, so it is no failed search: the dialog stays open
    // with an empty list and OK disabled.
    if (count == 0 && !search.IsEmpty()) {
        ShowMessageBoxId(kNothingFoundText, 0);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (count > 0) {
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->EnsureVisible(0, FALSE);
    }
    UpdateData(FALSE);
    EnableOk();
    return TRUE;
}

void CSuchenDlg::EnableOk()
{
    CListCtrl* list = List();
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(list && list->GetNextItem(-1, LVNI_SELECTED) >= 0);
}

void CSuchenDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CListCtrl* list = List();
    const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0) return;
    m_nMitarbeiter = static_cast<int>(list->GetItemData(row));
    EndDialog(IDOK);
}

LRESULT CSuchenDlg::OnListSelChange(WPARAM, LPARAM)
{
    EnableOk();
    return 0;
}

void CSuchenDlg::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    EnableOk();
    *pResult = 0;
}

void CSuchenDlg::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    // Posted, so the list finishes its own double-click handling before the dialog ends. With no
    // row selected OnOK returns and the dialog stays.
    PostMessage(WM_COMMAND, IDOK);
    *pResult = 0;
}
