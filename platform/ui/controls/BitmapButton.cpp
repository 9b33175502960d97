/*
 * Loads up to four bitmaps and, when the button has to be drawn, copies the one matching the item
 * state onto the given device context. DrawItem falls back to the normal bitmap, so LoadBitmaps
 * reports failure for that one alone.
 */
#include "platform/ui/controls/BitmapButton.h"

#include "platform/ui/afxwin.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel,
                                UINT nIDBitmapResourceFocus, UINT nIDBitmapResourceDisabled)
{
    CBitmap* const bitmaps[] = {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled};
    const UINT ids[] = {nIDBitmapResource, nIDBitmapResourceSel, nIDBitmapResourceFocus,
                        nIDBitmapResourceDisabled};
    BOOL ok = TRUE;
    for (int i = 0; i < 4; ++i) {
        // Old bitmaps go first, so an id of 0 leaves that state empty even after an earlier load.
        bitmaps[i]->DeleteObject();
        if (ids[i] && !bitmaps[i]->LoadBitmap(ids[i]) && i == 0) ok = FALSE;
    }
    return ok;
}

void CBitmapButton::SizeToContent()
{
    BITMAP bm{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetBitmap(&bm)) return;
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CBitmap* bitmap = &m_bitmap;
    // The order decides when states combine: a pressed button that also has the focus shows the
    // pressed bitmap.
    if ((lpDIS->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        bitmap = &m_bitmapSel;
    else if ((lpDIS->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        bitmap = &m_bitmapFocus;
    else if ((lpDIS->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        bitmap = &m_bitmapDisabled;
    if (!bitmap->GetSafeHandle()) return;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    CBitmap* old = memory.SelectObject(bitmap);
    const RECT& rc = lpDIS->rcItem;
    dc->BitBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, &memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory context before that context is destroyed at the end of the
    // scope.
    memory.SelectObject(old);
}
