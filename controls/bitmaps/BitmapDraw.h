// Measuring and drawing a bitmap object.
#pragma once

#include "platform/base/types.h"
#include "platform/ui/defs/Geometry.h"

class CBitmap;
class CDC;

// Width and height of the bitmap; 0 x 0 when the object holds no bitmap.
CSize GetBitmapSize(CBitmap* pBitmap);
// Stretches the whole bitmap into the rectangle (SRCCOPY) with the COLORONCOLOR stretch mode; the
// line-drawing mode of the context is left alone. FALSE without a bitmap.
BOOL StretchDrawBitmap(CBitmap* pBitmap, CDC* pDC, const RECT& rect);
// Copies the bitmap at its own size to (x, y). FALSE without a bitmap.
BOOL DrawBitmapAt(CBitmap* pBitmap, CDC* pDC, int x, int y);
