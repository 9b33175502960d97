// CLineCtrl: a separator, a 1-pixel line across the full width at half the height on its
// background. Clicks on it are swallowed.
#pragma once

#include "controls/widgets/WidgetSupport.h"

class CLineCtrl : public CSelfDeleting<CButton>
{
public:
    CLineCtrl();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_backColor;
    COLORREF m_lineColor;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
