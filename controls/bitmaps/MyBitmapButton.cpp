/*
 * Adds a focus frame, a plain button's dialog code and optional self-deletion to the bitmap
 * button.
 */
#include "controls/bitmaps/MyBitmapButton.h"

BEGIN_MESSAGE_MAP(CMyBitmapButton, CBitmapButton)
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CMyBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CBitmapButton::DrawItem(lpDrawItemStruct);
    // A focus picture of its own already shows the focus, so no frame is added then.
    if (!(lpDrawItemStruct->itemState & ODS_FOCUS) || m_bitmapFocus.GetSafeHandle()) return;
    CRect frame = lpDrawItemStruct->rcItem;
    frame.DeflateRect(2, 2);
    CDC::FromHandle(lpDrawItemStruct->hDC)->DrawFocusRect(&frame);
}

UINT CMyBitmapButton::OnGetDlgCode()
{
    // Without the push-button bits the dialog manager does not make this the default button.
    return DLGC_BUTTON;
}

void CMyBitmapButton::PostNcDestroy()
{
    CBitmapButton::PostNcDestroy();
    // Stays last, because no member may be touched after the deletion.
    if (m_bAutoDelete) delete this;
}
