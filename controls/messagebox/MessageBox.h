// The program's message boxes: every question, warning and error of the program is shown in
// CMyMessageBoxDlg, never in the system's box.
#pragma once

#include "platform/base/afx.h"

// Runs the message box without a parent over a mark-up text and MB_ type flags; answers IDOK,
// IDCANCEL, IDYES or IDNO.
int ShowMessageBox(LPCTSTR lpszText, UINT nType);
// The same with the translated text of a string id (empty when the id has none).
int ShowMessageBoxId(UINT nID, UINT nType);
