/*
 * Runs the modal message box from a text or a string id and turns the dialog's end code into the
 * caller's answer.
 */
#include "controls/messagebox/MessageBox.h"

#include "controls/messagebox/MyMessageBoxDlg.h"
#include "core/lang/LangString.h"

int ShowMessageBox(LPCTSTR lpszText, UINT nType)
{
    CMyMessageBoxDlg dlg(nullptr);
    dlg.m_strText = lpszText ? lpszText : "";
    dlg.m_nType = nType;
    return static_cast<int>(dlg.DoModal());
}

int ShowChoiceBox(LPCTSTR lpszText, UINT nType, const std::vector<CString>& buttons)
{
    CMyMessageBoxDlg dlg(nullptr);
    dlg.m_strText = lpszText ? lpszText : "";
    dlg.m_nType = nType;
    for (size_t i = 0; i < buttons.size() && i < 3; ++i) dlg.m_strButtons[i] = buttons[i];
    const INT_PTR result = dlg.DoModal();
    // The second button ends the dialog with 102 and answers 2; Escape's IDCANCEL lies outside 101
    // to 103 and answers 0.
    return result >= CMyMessageBoxDlg::kChoiceResult + 1 && result <= CMyMessageBoxDlg::kChoiceResult + 3
               ? static_cast<int>(result - CMyMessageBoxDlg::kChoiceResult)
               : 0;
}

int ShowMessageBoxId(UINT nID, UINT nType)
{
    CLangString text;
    text.LoadString(nID);
    return ShowMessageBox(text, nType);
}
