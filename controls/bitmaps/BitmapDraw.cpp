/*
 * Both drawing functions go through WithBitmapSelected, which measures the bitmap, selects it into
 * a temporary memory context and passes that context and the size to a lambda that does the
 * copying. TRUE means that the copy was attempted, as the result of the blit itself is not looked
 * at.
 */
#include "controls/bitmaps/BitmapDraw.h"

#include "platform/ui/afxwin.h"

namespace {

// Selects the bitmap into a memory context compatible with pDC and hands it to draw.
template <typename Draw>
BOOL WithBitmapSelected(CBitmap* pBitmap, CDC* pDC, Draw draw)
{
    const CSize size = GetBitmapSize(pBitmap);
    // A null or empty bitmap measures 0 x 0, so this test also keeps it away from SelectObject.
    if (!pDC || size.cx <= 0 || size.cy <= 0) return FALSE;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC)) return FALSE;
    CBitmap* old = memDC.SelectObject(pBitmap);
    draw(memDC, size);
    // A bitmap can be selected into only one context at a time, so it is released for the next
    // drawing.
    memDC.SelectObject(old);
    return TRUE;
}

}  // namespace

CSize GetBitmapSize(CBitmap* pBitmap)
{
    BITMAP info{};
    if (!pBitmap || !pBitmap->GetSafeHandle() || !pBitmap->GetBitmap(&info)) return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

BOOL StretchDrawBitmap(CBitmap* pBitmap, CDC* pDC, const RECT& rect)
{
    return WithBitmapSelected(pBitmap, pDC, [&](CDC& memDC, CSize size) {
        pDC->SetStretchBltMode(COLORONCOLOR);
        pDC->StretchBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, &memDC, 0, 0,
                        size.cx, size.cy, SRCCOPY);
    });
}

BOOL DrawBitmapAt(CBitmap* pBitmap, CDC* pDC, int x, int y)
{
    return WithBitmapSelected(pBitmap, pDC, [&](CDC& memDC, CSize size) {
        pDC->BitBlt(x, y, size.cx, size.cy, &memDC, 0, 0, SRCCOPY);
    });
}
