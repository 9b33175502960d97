/*
 * Completes the edit text from the list whenever it has grown, and sets up the edit field the
 * first time it asks for its colours.
 */
#include "controls/combos/AutoComboBox.h"

IMPLEMENT_DYNAMIC(CAutoComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CAutoComboBox, CComboBox)
ON_CONTROL_REFLECT(CBN_EDITUPDATE, &CAutoComboBox::OnEditUpdate)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void CAutoComboBox::OnEditUpdate()
{
    CString text;
    GetWindowText(text);
    const int length = text.GetLength();
    const bool grew = length > m_nLastLength || m_nLastLength == -1;
    m_nLastLength = length;
    if (!grew || length == 0) return;
    const int found = FindString(-1, text);
    if (found < 0) return;
    CString item;
    GetLBText(found, item);
    if (item.GetLength() < length) return;
    // FindString ignores case, so the item's spelling replaces the typed one: "be" becomes
    // "Berlin", with "rlin" selected from position 2.
    SetWindowText(item);
    SetEditSel(length, -1);
}

HBRUSH CAutoComboBox::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CComboBox::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_EDIT && !m_bEditSetUp && pWnd && pWnd->m_hWnd) {
        m_bEditSetUp = TRUE;
        pWnd->ModifyStyle(0, ES_AUTOHSCROLL);
        pWnd->SendMessage(EM_LIMITTEXT, kTextLimit);
    }
    return brush;
}
