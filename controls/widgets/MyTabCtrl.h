// CMyTabCtrl: a strip of up to 20 tabs drawn on an owner-drawn button, the captions taken from the
// window text separated by "|". A click on a tab selects it and reaches the parent as the
// button's BN_CLICKED; the parent reads m_nSelected.
#pragma once

#include "controls/widgets/WidgetSupport.h"

inline constexpr int kMaxTabs = 20;

class CMyTabCtrl : public CSelfDeleting<CButton>
{
public:
    CMyTabCtrl();
    ~CMyTabCtrl() override;

    // Selects without notifying; repaints when the selection changes.
    void SetCurSel(int index);
    // -1 while the layout is stale or there are no tabs, else the first tab holding the point.
    int HitTest(int x, int y);
    // An empty text is ignored; otherwise the window text, rebuilt at the next paint.
    void SetTabs(LPCTSTR tabs);
    void SetTabsById(UINT stringId);
    // The own fill of tab 0-19 (0: none); other indexes are ignored.
    void SetTabColor(int index, COLORREF color);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_selectedFill = 0;  // also the end colour of tab gradients; 0 none
    COLORREF m_tabFill;
    COLORREF m_tabTextColor;
    COLORREF m_backColor;
    COLORREF m_selectedTextColor;
    COLORREF m_separatorColor;
    COLORREF m_outlineColor;
    HCURSOR m_hHandCursor;
    BOOL m_bLayoutStale = TRUE;
    int m_nSelected = 0;
    CString m_captions[kMaxTabs];
    CRect m_tabRects[kMaxTabs];
    COLORREF m_tabColors[kMaxTabs] = {};
    int m_nTabCount = 0;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Layout(CDC* pDC, const CRect& client);
};
