/*
 * Cuts a bitmap resource into square images and appends them, so several strips can fill one list.
 */
#include "controls/widgets/ImageStrip.h"

#include "platform/ui/afxwin.h"

#include <algorithm>

BOOL AddImageStrip(CImageList& list, UINT bitmapId, int size, COLORREF maskColor)
{
    CBitmap strip;
    if (bitmapId == 0 || !strip.LoadBitmap(bitmapId)) return FALSE;
    BITMAP info{};
    strip.GetBitmap(&info);
    // Guards the division below; a strip 160 wide with size 16 asks for 10 images.
    size = std::max(1, size);
    if (!list.GetSafeHandle()) {
        const UINT depth = info.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
        if (!list.Create(size, size, depth | ILC_MASK, info.bmWidth / size, 4)) return FALSE;
    }
    return list.Add(&strip, maskColor) >= 0;
}
