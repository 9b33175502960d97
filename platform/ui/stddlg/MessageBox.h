// The system's standard message box (MB_ buttons, icons, default button, modality; ID answers).
#pragma once

#include "platform/base/WinUser.h"
#include "platform/ui/defs/WinDef.h"

inline constexpr DWORD ERROR_INVALID_MSGBOX_STYLE = 1438;

// Shows the box and waits for the answer in a nested loop, in which posted messages, timers and
// messages sent from other threads are still handled. The top-level window of hWnd is disabled
// while it runs (with hWnd null and MB_TASKMODAL: every top-level window); the windows disabled
// here are enabled again and the window active before gets the activation back. A null caption
// stands for "Fehler" ("Error" in another language than German). Esc and the close button give
// the cancel answer where the box has one (IDOK for MB_OK); a box of MB_YESNO or
// MB_ABORTRETRYIGNORE cannot be closed so. 0 when the type is unknown
// (ERROR_INVALID_MSGBOX_STYLE), hWnd is no window, or the box ended unanswered: WM_QUIT arrived
// (it stays pending for the loops outside) or its owner was destroyed.
// Any thread may call it: off the user-interface thread the box runs there and the caller waits.
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);

// The application's message box (the window side of AfxMessageBox): owned by the top-level
// window of the active window, else by the main window; an empty or null caption stands for the
// application's name.
int AfxStandardMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
