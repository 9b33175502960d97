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

int ShowMessageBoxId(UINT nID, UINT nType)
{
    CLangString text;
    text.LoadString(nID);
    return ShowMessageBox(text, nType);
}
