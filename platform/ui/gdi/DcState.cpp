// The context's attributes: saved states, colours, modes, the brush origin.
#include "platform/ui/gdi/DC.h"

#include "platform/ui/gdi/internal/DcInternal.h"

using namespace platform::ui;
using namespace platform::ui::dcimpl;

// Pushes a copy of just the DcAttributes part of the context and returns the new depth, so the
// first save yields 1 and 0 can only mean failure.
int CDC::SaveDC()
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return 0;
    dc->saved.push_back(static_cast<const DcAttributes&>(*dc));
    return static_cast<int>(dc->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    // A negative argument counts back from the newest save: with three levels stored, -1 becomes 3
    // + 1 - 1 = 3 and -3 becomes 1. Zero, or anything outside 1..size, is refused below before the
    // context is touched.
    int n = nSavedDC < 0 ? static_cast<int>(dc->saved.size()) + 1 + nSavedDC : nSavedDC;
    if (n <= 0 || n > static_cast<int>(dc->saved.size())) return FALSE;
    // Keeps the outgoing bitmap alive across the assignment, which may drop the context's own
    // reference to it, so it can still be compared and unmarked.
    std::shared_ptr<GdiObject> oldBitmap = dc->bitmapObj;
    static_cast<DcAttributes&>(*dc) = std::move(dc->saved[static_cast<size_t>(n - 1)]);
    // The restored level goes together with all levels above it: restoring 1 out of 3 leaves the
    // stack empty.
    dc->saved.resize(static_cast<size_t>(n - 1));
    if (dc->bitmapObj != oldBitmap) {
        // The mark is cleared only if it still names this context.
        if (oldBitmap && oldBitmap->selectedIn == dc) oldBitmap->selectedIn = nullptr;
        // An active QPainter stays tied to the device it was begun on, so it has to end before the
        // memory context is bound to another bitmap.
        if (dc->painter && dc->painter->isActive() && dc->kind == DeviceContext::Kind::Memory)
            dc->painter->end();
        BindSurface(*dc);
    }
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->textColor;
    // Only the low 24 bits are kept; whatever the caller has in the top byte is dropped.
    dc->textColor = color & 0x00FFFFFF;
    dc->textColorSet = true;
    return old;
}

COLORREF CDC::GetTextColor() const
{
    QUENDAL_DC_GET(textColor, CLR_INVALID);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0x00FFFFFF;
    return old;
}

COLORREF CDC::GetBkColor() const
{
    QUENDAL_DC_GET(bkColor, CLR_INVALID);
}

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    QUENDAL_DC_SET(bkMode, mode);
}

int CDC::GetBkMode() const
{
    QUENDAL_DC_GET(bkMode, 0);
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    // Zero is a real alignment (left and top), so failure needs a value of its own.
    if (!dc) return 0xFFFFFFFF;
    UINT old = dc->textAlign;
    dc->textAlign = nFlags;
    return old;
}

UINT CDC::GetTextAlign() const
{
    QUENDAL_DC_GET(textAlign, 0xFFFFFFFF);
}

int CDC::SetROP2(int nDrawMode)
{
    if (nDrawMode < R2_BLACK || nDrawMode > R2_WHITE) return 0;
    QUENDAL_DC_SET(rop2, nDrawMode);
}

int CDC::GetROP2() const
{
    QUENDAL_DC_GET(rop2, 0);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    if (nStretchMode < BLACKONWHITE || nStretchMode > HALFTONE) return 0;
    QUENDAL_DC_SET(stretchMode, nStretchMode);
}

int CDC::GetStretchBltMode() const
{
    QUENDAL_DC_GET(stretchMode, 0);
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    if (nPolyFillMode != ALTERNATE && nPolyFillMode != WINDING) return 0;
    QUENDAL_DC_SET(polyFillMode, nPolyFillMode);
}

int CDC::GetPolyFillMode() const
{
    QUENDAL_DC_GET(polyFillMode, 0);
}

int CDC::SetTextCharacterExtra(int nCharExtra)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    // Zero and small negative spacings are legitimate previous values, so the smallest int signals
    // failure.
    if (!dc) return static_cast<int>(0x80000000);
    int old = dc->charExtra;
    dc->charExtra = nCharExtra;
    return old;
}

int CDC::GetTextCharacterExtra() const
{
    QUENDAL_DC_GET(charExtra, static_cast<int>(0x80000000));
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CPoint();
    CPoint old(dc->brushOrg);
    dc->brushOrg = POINT{x, y};
    return old;
}

CPoint CDC::GetBrushOrg() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? CPoint(dc->brushOrg) : CPoint();
}
