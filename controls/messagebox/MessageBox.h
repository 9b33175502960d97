// The program's message boxes: every question, warning and error of the program is shown in
// CMyMessageBoxDlg, never in the system's box.
#pragma once

#include "platform/base/afx.h"

#include <vector>

// Runs the message box without a parent over a mark-up text and MB_ type flags; answers IDOK,
// IDCANCEL, IDYES or IDNO.
int ShowMessageBox(LPCTSTR lpszText, UINT nType);
// The box with one to three buttons of the given captions (empty ones hidden, the first never);
// answers the number of the button pressed (1-3), 0 when closed without one (Escape).
int ShowChoiceBox(LPCTSTR lpszText, UINT nType, const std::vector<CString>& buttons);
// The same with the translated text of a string id (empty when the id has none).
int ShowMessageBoxId(UINT nID, UINT nType);
