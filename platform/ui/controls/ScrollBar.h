// "ScrollBar" windows (SBS_HORZ, SBS_VERT) and CScrollBar, the object type WM_HSCROLL and
// WM_VSCROLL name. The bar is a QScrollBar that does not move by itself: its actions go to the
// parent as WM_HSCROLL/WM_VSCROLL (lParam the bar), and the parent sets the new position.
#pragma once

#include "platform/ui/defs/ControlDefs.h"
#include "platform/ui/window/Wnd.h"

class CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE)
    {
        return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
    }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
    {
        SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
    }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    {
        SendMessage(bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
    }
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        return SendMessage(SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(lpScrollInfo)) != 0 ? TRUE
                                                                                                    : FALSE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollLimit();
};

// The scroll code a key gives a scroll bar: Up/Left a line up, Down/Right a line down, Page Up
// and Page Down a page, Home the top and End the bottom; SB_ENDSCROLL for any other key.
UINT ScrollCodeOfKey(UINT vk);
