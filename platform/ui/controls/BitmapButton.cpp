#include "platform/ui/controls/BitmapButton.h"

#include "platform/ui/afxwin.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {

void LoadOne(CBitmap& bitmap, UINT id)
{
    bitmap.DeleteObject();
    if (id != 0) bitmap.LoadBitmap(id);
}

}  // namespace

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel,
                                UINT nIDBitmapResourceFocus, UINT nIDBitmapResourceDisabled)
{
    LoadOne(m_bitmap, nIDBitmapResource);
    LoadOne(m_bitmapSel, nIDBitmapResourceSel);
    LoadOne(m_bitmapFocus, nIDBitmapResourceFocus);
    LoadOne(m_bitmapDisabled, nIDBitmapResourceDisabled);
    return m_bitmap.GetSafeHandle() != nullptr;
}

void CBitmapButton::SizeToContent()
{
    BITMAP info{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetBitmap(&info)) return;
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CBitmap* bitmap = &m_bitmap;
    const UINT state = lpDrawItemStruct->itemState;
    if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        bitmap = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        bitmap = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        bitmap = &m_bitmapDisabled;
    if (!bitmap->GetSafeHandle()) return;

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC)) return;
    BITMAP info{};
    bitmap->GetBitmap(&info);
    CBitmap* old = memDC.SelectObject(bitmap);
    const RECT& r = lpDrawItemStruct->rcItem;
    pDC->BitBlt(r.left, r.top, info.bmWidth, info.bmHeight, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(old);
}
