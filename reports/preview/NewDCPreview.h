// CNewDCPreview: an owner-drawn button that shows one page of a page document. Every paint
// replays the page into an off-screen bitmap of the control's size and copies it in one step,
// so paging and scrolling do not flicker. Zoomed, the page is as wide as the control and scrolls
// vertically; otherwise the whole page is fitted into the control.
#pragma once

#include "platform/ui/afxwin.h"

class CPageDocument;

class CNewDCPreview : public CButton
{
public:
    CNewDCPreview();

    // Subclasses the dialog control, stores the orientation and gives the control its scroll bar.
    BOOL AttachToItem(UINT nID, CWnd* pParent, BOOL bLandscape);
    // Stores the page and repaints at once.
    void SetPage(int nPage);
    int GetPage() const { return m_nPage; }
    void SetDocument(CPageDocument* pDocument) { m_pDocument = pDocument; }
    CPageDocument* GetDocument() const { return m_pDocument; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    void SetZoom(BOOL bZoom) { m_bZoom = bZoom; }
    BOOL GetZoom() const { return m_bZoom; }
    BOOL IsLandscape() const { return m_bLandscape; }
    int GetScrollPosition() const { return m_nScrollPos; }
    CRect GetPageArea() const { return m_rcPageArea; }

    // The rectangle the page is fitted into: the client without zoom; zoomed, the client's width
    // with its top moved up by the scroll position and a height of width x 99 / 70 (portrait)
    // or width x 70 / 99 (landscape).
    static CRect PageAreaFor(const CRect& client, BOOL bZoom, BOOL bLandscape, int nScrollPos);
    // The scroll position after a scroll request (SB_ codes); -1 for a request that changes
    // nothing.
    static int ScrollTarget(UINT nSBCode, UINT nThumb, int nPos, int nMax);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The paint itself: the page replayed into an off-screen bitmap of the client's size, copied
    // to pDC at 0, 0 in one step.
    void Paint(CDC* pDC, const CRect& client);
    void UpdateScrollRange();
    void ScrollBy(int nDelta);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    int ScrollMaximum() const;
    void ScrollTo(int nPos);

    CPageDocument* m_pDocument = nullptr;
    COLORREF m_backColor;
    int m_nPage = 0;
    BOOL m_bZoom = FALSE;
    BOOL m_bLandscape = FALSE;
    int m_nScrollPos = 0;
    CRect m_rcPageArea;
};
