/*
 * Paints one page of a document into a button and scrolls it when it is zoomed. DrawItem leads to
 * Paint, which works out the page rectangle, adjusts the scroll range when the page's size has
 * changed and then draws. Scroll bar and wheel requests end in ScrollTo, which stores the position
 * and repaints. m_rcPageArea holds the rectangle of the last paint, and the scroll limit is
 * derived from it.
 */
#include "reports/preview/NewDCPreview.h"

#include "controls/look/LookTables.h"
#include "reports/pagedoc/PageDocument.h"

#include <algorithm>

namespace {

constexpr double kPortraitRatio = 99.0 / 70;
constexpr double kLandscapeRatio = 70.0 / 99;
constexpr int kPageStep = 10;
// A wheel notch of 120 moves the page by 24 pixels.
constexpr int kWheelDivisor = 5;

}  // namespace

BEGIN_MESSAGE_MAP(CNewDCPreview, CButton)
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CNewDCPreview::CNewDCPreview() : m_backColor(GetThemeColor(0)), m_rcPageArea(0, 0, 0, 0) {}

BOOL CNewDCPreview::AttachToItem(UINT nID, CWnd* pParent, BOOL bLandscape)
{
    // On failure the orientation and the style stay untouched.
    if (!pParent || !SubclassDlgItem(nID, pParent)) return FALSE;
    m_bLandscape = bLandscape;
    ModifyStyle(0, WS_VSCROLL);
    return TRUE;
}

void CNewDCPreview::SetPage(int nPage)
{
    m_nPage = nPage;
    // Before the control is attached the page is just remembered for the first paint.
    if (!GetSafeHwnd()) return;
    Invalidate(TRUE);
    UpdateWindow();
}

CRect CNewDCPreview::PageAreaFor(const CRect& client, BOOL bZoom, BOOL bLandscape, int nScrollPos)
{
    if (!bZoom) return client;
    // The fraction is cut off: a client 800 wide gives a height of 1131 in portrait and 565 in
    // landscape.
    const int h = static_cast<int>(client.Width() * (bLandscape ? kLandscapeRatio : kPortraitRatio));
    const int top = client.top - nScrollPos;
    return CRect(client.left, top, client.right, top + h);
}

int CNewDCPreview::ScrollTarget(UINT nSBCode, UINT nThumb, int nPos, int nMax)
{
    switch (nSBCode) {
        case SB_LINEUP:
            // At an end of the range the answer is -1, so the caller does not repaint. Near an end
            // a page step is shortened: from 95 with a maximum of 100 it goes to 100, not 105.
            return nPos > 0 ? nPos - 1 : -1;
        case SB_LINEDOWN:
            return nPos < nMax ? nPos + 1 : -1;
        case SB_PAGEUP:
            return nPos > 0 ? std::max(0, nPos - kPageStep) : -1;
        case SB_PAGEDOWN:
            return nPos < nMax ? std::min(nMax, nPos + kPageStep) : -1;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return std::clamp(static_cast<int>(nThumb), 0, std::max(0, nMax));
        default:
            return -1;
    }
}

int CNewDCPreview::ScrollMaximum() const
{
    CRect client;
    GetClientRect(&client);
    // A page 1131 high in a client 500 high scrolls from 0 to 631; a page that fits gives 0.
    return std::max(0, m_rcPageArea.Height() - client.Height());
}

void CNewDCPreview::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CRect client;
    GetClientRect(&client);
    Paint(CDC::FromHandle(lpDrawItemStruct->hDC), client);
}

void CNewDCPreview::Paint(CDC* pDC, const CRect& client)
{
    if (client.IsRectEmpty()) return;
    const int saved = pDC->SaveDC();
    CDC memDC;
    CBitmap bitmap;
    if (!memDC.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height())) {
        pDC->RestoreDC(saved);
        return;
    }
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(&client, m_backColor);

    const CRect area = PageAreaFor(client, m_bZoom, m_bLandscape, m_nScrollPos);
    // Scrolling moves the top but keeps the size, so it does not touch the range again. The area
    // is stored first because UpdateScrollRange reads its height.
    if (area.Width() != m_rcPageArea.Width() || area.Height() != m_rcPageArea.Height()) {
        m_rcPageArea = area;
        if (GetSafeHwnd()) UpdateScrollRange();
    }
    // The scroll position may have been lowered to the new maximum.
    const CRect page = PageAreaFor(client, m_bZoom, m_bLandscape, m_nScrollPos);
    m_rcPageArea = page;
    memDC.FillSolidRect(&page, m_backColor);
    if (m_pDocument) m_pDocument->DrawPage(&memDC, page, m_nPage);

    pDC->BitBlt(0, 0, client.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // before both objects are destroyed.
    memDC.SelectObject(oldBitmap);
    pDC->RestoreDC(saved);
}

void CNewDCPreview::UpdateScrollRange()
{
    const int maximum = ScrollMaximum();
    int lo = 0, hi = 0;
    GetScrollRange(SB_VERT, &lo, &hi);
    // Leaving here when nothing changed spares the frame change below, which would cause further
    // layout and painting.
    if (hi == maximum && m_nScrollPos <= maximum) return;
    m_nScrollPos = std::min(m_nScrollPos, maximum);
    // A range of 0 to 0 hides the bar.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, maximum, 0, m_nScrollPos, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
    // The bar may have come or gone, which changes the client width.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(&client);
    m_rcPageArea = PageAreaFor(client, m_bZoom, m_bLandscape, m_nScrollPos);
}

void CNewDCPreview::ScrollTo(int nPos)
{
    m_nScrollPos = nPos;
    SetScrollPos(SB_VERT, nPos, TRUE);
    Invalidate(FALSE);
    UpdateWindow();
}

void CNewDCPreview::ScrollBy(int nDelta)
{
    // Clamped at both ends, so a large wheel step stops at the edge of the page.
    ScrollTo(std::max(0, std::min(m_nScrollPos + nDelta, ScrollMaximum())));
}

BOOL CNewDCPreview::OnEraseBkgnd(CDC*)
{
    // TRUE reports the background as done; Paint covers the whole client itself, and erasing first
    // would flicker.
    return TRUE;
}

void CNewDCPreview::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int target = ScrollTarget(nSBCode, nPos, m_nScrollPos, ScrollMaximum());
    if (target >= 0 && target != m_nScrollPos) ScrollTo(target);
    CButton::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CNewDCPreview::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_bZoom && !m_bLandscape) {
        ScrollBy(-zDelta / kWheelDivisor);
        return TRUE;
    }
    return CButton::OnMouseWheel(nFlags, zDelta, pt);
}
