// Small helpers of the employee sheet's pages and the absence dialog.
#pragma once

#include "platform/ui/afxwin.h"

// The program's object on a dialog's control (a converted list, panel, combo or strip); null
// when the control is missing or another class took it.
template <class T>
T* DlgItemObject(CWnd* dialog, int id)
{
    CWnd* item = dialog->GetDlgItem(id);
    return item ? dynamic_cast<T*>(CWnd::FromHandlePermanent(item->m_hWnd)) : nullptr;
}

// The shared field handler: the fields are read and, when that works, shown again (a value comes
// back in its format). The control that has the focus now gets it again through the dialog's
// next-control message, so an edit that received it has its text selected.
void RereadFields(CWnd* dialog);
// Hands the focus to the window (when it still is one) through the next-control message.
void RefocusControl(CWnd* dialog, HWND focus);

// The translated text of a string id in the program's message box (through the UI services);
// the button the user chose.
int ShowTextId(UINT textId, UINT type);
