// CBitmapButton: an owner-drawn button (BS_OWNERDRAW) that shows one of four bitmaps by its
// state: pressed, focused, disabled, else the normal one (a state without a bitmap of its own
// shows the normal one).
#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/gdi/GdiObjects.h"

class CBitmapButton : public CButton
{
    DECLARE_DYNAMIC(CBitmapButton)

public:
    CBitmapButton() = default;

    // Loads the bitmap resources (0: none for that state); FALSE when the normal one is missing.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // Sizes the button to its normal bitmap (the place stays).
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
