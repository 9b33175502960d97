// The window layer's way to the protected virtual functions of CWnd (internal).
#pragma once

#include "platform/ui/defs/WinDef.h"

class CWnd;
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace platform::ui {

struct WndAccess
{
    static LRESULT WindowProc(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static void PostNcDestroy(CWnd* wnd);
    static void PreSubclassWindow(CWnd* wnd);
};

}  // namespace platform::ui
