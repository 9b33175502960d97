// CBitmapButton: an owner-drawn push button that shows one of up to four bitmaps (normal,
// pressed, focused, disabled). The window must have BS_OWNERDRAW.
#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/gdi/GdiObjects.h"

class CBitmapButton : public CButton
{
    DECLARE_DYNAMIC(CBitmapButton)

public:
    CBitmapButton() = default;

    // Loads the bitmaps by resource id (0: none); FALSE when the normal one cannot be loaded.
    // Bitmaps loaded before are freed first.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // Sizes the window to the normal bitmap (nothing without one).
    void SizeToContent();

    // Pressed: the pressed bitmap; focused: the focus bitmap; disabled: the disabled bitmap; each
    // falls back to the normal one when missing. Drawn at the item's top-left corner.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
