// "Static" windows (texts, frames, pictures, owner-drawn statics) and CStatic. Drawn by the
// layer (texts through its DrawText); an owner-drawn static (SS_OWNERDRAW) sends WM_DRAWITEM to
// its parent. Without SS_NOTIFY a static lets the mouse through to what lies beneath, unless a
// CWnd of the program subclasses it.
#pragma once

#include "platform/ui/window/Wnd.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT IMAGE_ENHMETAFILE = 3;

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)

public:
    CStatic() = default;
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;

    // Owner drawing (SS_OWNERDRAW), reached through the parent's WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
