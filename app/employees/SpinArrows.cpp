/*
 * Paints two triangles on an owner-drawn button and turns a left press into a call of m_onDelta,
 * whose sign depends on the half that was hit.
 */
#include "app/employees/SpinArrows.h"

BEGIN_MESSAGE_MAP(CSpinArrows, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CSpinArrows::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect r(lpDrawItemStruct->rcItem);
    dc->FillSolidRect(&r, RGB(237, 233, 217));
    const int half = r.Width() / 2;
    const int cy = r.top + r.Height() / 2;
    // Sized from the smaller of half the width and the height: a 40 by 18 button gives min(20, 18)
    // / 3 = 6. The floor of 2 keeps the triangles visible on a tiny button.
    const int size = std::max(2, std::min(half, r.Height()) / 3);
    CBrush brush(RGB(80, 80, 80));
    CPen pen(PS_SOLID, 1, RGB(80, 80, 80));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    const int lx = r.left + half / 2, rx = r.left + half + half / 2;
    const POINT left[3] = {{lx - size / 2, cy}, {lx + size / 2, cy - size}, {lx + size / 2, cy + size}};
    const POINT right[3] = {{rx + size / 2, cy}, {rx - size / 2, cy - size}, {rx - size / 2, cy + size}};
    dc->Polygon(left, 3);
    dc->Polygon(right, 3);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CSpinArrows::OnLButtonDown(UINT, CPoint point)
{
    CRect r;
    GetClientRect(&r);
    if (m_onDelta) m_onDelta(point.x < r.Width() / 2 ? 1 : -1);
}

// Windows reports the second press of a fast pair as a double click, so it has to be counted as a
// step here.
void CSpinArrows::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnLButtonDown(nFlags, point);
}
