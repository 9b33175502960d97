/*
 * Two drawing aids work here independently of each other. The gradient is built row by row in a
 * memory bitmap and then copied to the target in one blit. The menu functions switch an existing
 * item to owner-drawn and pack its icon index into the item data.
 */
#include "controls/look/DrawHelpers.h"

#include "controls/look/LookTables.h"
#include "core/lang/LangString.h"
#include "platform/ui/afxwin.h"

#include <algorithm>

namespace {

constexpr int kMenuTextLimit = 199;

// Interpolates one colour channel in floating point, so falling channels work too: from 200 to 100
// at step 5 of 20 gives 175.
BYTE Blend(BYTE from, BYTE to, int step, int steps)
{
    const double value = from + step * (static_cast<double>(to) - from) / steps;
    return static_cast<BYTE>(static_cast<int>(value) & 0xFF);
}

}  // namespace

void DrawGradientRect(CDC* pDC, const RECT& rect, COLORREF startColor, COLORREF endColor, int bandHeight)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!pDC || width <= 0 || height <= 0) return;

    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC)) return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(pDC, width, height)) return;
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);

    int band = bandHeight;
    // A low rectangle shrinks the band so that two rows remain for the gradient: height 20 with
    // band 19 gives band 18 and steps 2. At height 1 the band turns negative, which the max calls
    // below absorb.
    if (height < band + 2) band = height - 2;
    const int steps = std::max(height - band, 1);
    if (band > 0) memDC.FillSolidRect(0, 0, width, band, startColor);
    for (int y = std::max(band, 0); y < height; ++y) {
        // The last row takes endColor directly, because its step would be steps - 1 and the blend
        // would stop just short.
        COLORREF color = endColor;
        if (y < height - 1) {
            const int step = y - band;
            color = RGB(Blend(GetRValue(startColor), GetRValue(endColor), step, steps),
                        Blend(GetGValue(startColor), GetGValue(endColor), step, steps),
                        Blend(GetBValue(startColor), GetBValue(endColor), step, steps));
        }
        memDC.FillSolidRect(0, y, width, 1, color);
    }

    pDC->BitBlt(rect.left, rect.top, width, height, &memDC, 0, 0, SRCCOPY);
    // The bitmap must be deselected before its destructor runs, as GDI does not delete a bitmap
    // that is selected into a DC.
    memDC.SelectObject(oldBitmap);
}

BOOL SetMenuItemOwnerDrawn(CMenu* pMenu, UINT commandId, LPCTSTR text)
{
    if (!pMenu || !pMenu->GetSafeHmenu() || commandId == 0 || !text || !*text) return FALSE;
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // The present type is read first so that the OR below adds the owner-draw flag and keeps the
    // item's other type flags.
    if (!pMenu->GetMenuItemInfo(commandId, &info, FALSE)) return FALSE;
    CString shown = CString(text).Left(kMenuTextLimit);
    const int icon = GetMenuIcon(commandId);
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA;
    info.fType |= MFT_OWNERDRAW;
    info.dwTypeData = shown.GetBuffer();
    info.cch = static_cast<UINT>(shown.GetLength());
    // Icon 5 is stored as 0x00050000; a command without an icon (-1) gives 0xFFFF0000.
    info.dwItemData = (static_cast<DWORD>(icon) & 0xFFFF) << 16;
    const BOOL ok = pMenu->SetMenuItemInfo(commandId, &info, FALSE);
    shown.ReleaseBuffer();
    return ok;
}

BOOL SetMenuItemOwnerDrawnById(CMenu* pMenu, UINT commandId, UINT stringId)
{
    CLangString text;
    text.LoadString(stringId);
    return SetMenuItemOwnerDrawn(pMenu, commandId, text);
}
