// A notice once a window has been painted: for measuring how long a program takes to show its
// window. Not in afxwin.h.
#pragma once

#include "platform/ui/defs/WinDef.h"

#include <functional>

// Calls done once, after the next paint of the window or of one of its descendants, when the
// painting pass it belongs to has ended (all windows it painted are on the screen). Dropped when
// the window goes first. FALSE when hWnd is no window.
BOOL AfxCallAfterNextPaint(HWND hWnd, std::function<void()> done);
