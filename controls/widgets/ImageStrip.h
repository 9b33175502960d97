// Image lists cut from the program's bitmap strips.
#pragma once

#include "controls/look/LookTables.h"
#include "platform/base/types.h"

class CImageList;

// Appends the strip of bitmap bitmapId to the list, creating the list first when it has no
// handle: size x size images with a mask, 24-bit colour for a strip of 24 bits or more (else
// 4-bit), strip width / size initial images, 4 to grow by. FALSE when the bitmap does not load
// or the list cannot be made.
BOOL AddImageStrip(CImageList& list, UINT bitmapId, int size, COLORREF maskColor = kImageMaskColor);
