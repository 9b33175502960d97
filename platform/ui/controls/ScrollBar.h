// CScrollBar: the object type of a scroll-bar control as WM_HSCROLL and WM_VSCROLL name it. The
// "ScrollBar" window class itself comes with the controls that use one.
#pragma once

#include "platform/ui/window/Wnd.h"

class CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar() = default;
};
