// Small helpers the settings dialogs share.
#pragma once

#include "controls/widgets/NewCheckBox.h"
#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"
#include "platform/ui/afxwin.h"

// A check box as the converter left it: its own state when it became a CNewCheckBox.
inline void ExchangeCheck(CDataExchange* pDX, int id, int& value)
{
    DDX_Check(pDX, id, value);
    DDX_NewCheckBox(pDX, id, value);
}

// A translated text of the string table.
inline CString LoadText(UINT id)
{
    CLangString text;
    text.LoadString(id);
    return text;
}

// Saves a dialog's fields and, when that worked, shows them again (a number with its unit),
// leaving the focus where it went.
inline void ReformatFields(CWnd* dialog)
{
    CWnd* focus = CWnd::GetFocus();
    if (dialog->UpdateData(TRUE)) dialog->UpdateData(FALSE);
    if (focus && ::IsWindow(focus->m_hWnd)) focus->SetFocus();
}

// The program's message box through the UI services (tests read what it showed).
inline int ShowOptionMessage(const CString& text, UINT type)
{
    return GetUiServices().ShowMessageBox(text, type);
}
inline int ShowOptionMessageId(UINT id, UINT type)
{
    return ShowOptionMessage(LoadText(id), type);
}

// The message of a number outside low-high, and the focus on its field.
void ShowRangeError(CWnd* dialog, int id, int low, int high);
