// CNewBitmap: a bitmap that tells its size and draws itself at a point or stretched.
#pragma once

#include "controls/bitmaps/BitmapDraw.h"
#include "platform/ui/afxwin.h"

class CNewBitmap : public CBitmap
{
public:
    // (0, 0) without a bitmap.
    CSize GetSize() { return GetBitmapSize(this); }
    // Copies the bitmap to (x, y) at its own size; FALSE without a bitmap.
    BOOL Draw(CDC* pDC, int x, int y) { return DrawBitmapAt(this, pDC, x, y); }
    // Stretches the whole bitmap into the rectangle (COLORONCOLOR); FALSE without a bitmap.
    BOOL DrawStretched(CDC* pDC, const RECT& rect) { return StretchDrawBitmap(this, pDC, rect); }
};
