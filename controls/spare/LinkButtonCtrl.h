// CLinkButtonCtrl: a row of up to 20 framed link-style entries on one owner-drawn button, taken
// from the window text separated by "|". The entries share the width; one marked "<center>"
// takes what the others leave. A click records the entry and reaches the parent as BN_CLICKED.
#pragma once

#include "controls/widgets/WidgetSupport.h"

inline constexpr int kMaxLinkEntries = 20;

class CLinkButtonCtrl : public CSelfDeleting<CButton>
{
public:
    CLinkButtonCtrl();
    ~CLinkButtonCtrl() override;

    // The entry at a client point, -1 none (lays the control out first when needed).
    int HitTest(CPoint point);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CString m_texts[kMaxLinkEntries];
    CRect m_rects[kMaxLinkEntries];
    int m_nCount = 0;
    BOOL m_bLayoutValid = FALSE;
    int m_nHover = -1;
    int m_nClicked = -1;
    int m_nFixed = -1;
    int m_nStretched = -1;
    COLORREF m_frameColor;
    COLORREF m_fillColor;
    COLORREF m_textColor;
    COLORREF m_hoverFillColor;
    COLORREF m_hoverTextColor;
    HCURSOR m_hHandCursor;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void Layout(CDC* pDC, const CRect& client);
    void EnsureLayout();
    void RedrawEntry(int nEntry);
};
