// CNewButtonCtrl2: the library's flat push button, with hot tracking (hand cursor and hover rings
// while the pointer is over it, which holds the mouse capture), an optional 16-pixel icon of the
// shared image list, the caption prefixes "<left>", "<big>" and "<b>", and three looks: framed,
// link and frameless.
#pragma once

#include "controls/widgets/NewBitmap.h"
#include "controls/widgets/WidgetSupport.h"

class CNewButtonCtrl2 : public CSelfDeleting<CButton>
{
public:
    CNewButtonCtrl2();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Hot tracking at a client point: entering makes the button hot and captures the mouse,
    // leaving releases it; both repaint at once.
    void TrackHover(int x, int y);

    COLORREF m_frameColor;
    COLORREF m_fillColor;
    COLORREF m_textColor;
    COLORREF m_disabledFrameColor;
    COLORREF m_disabledFillColor;
    COLORREF m_disabledTextColor;
    COLORREF m_hoverColor;
    COLORREF m_hoverTextColor;
    BOOL m_bHot = FALSE;
    int m_nIconIndex = -1;  // of the shared 16 x 16 image list; -1 none
    CNewBitmap m_greyIcon;  // made on the first disabled paint and kept
    BOOL m_bLinkLook = FALSE;
    BOOL m_bFrameless = FALSE;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void MakeGreyIcon(CDC* pDC);
};
