// CFieldCtrl: an owner-drawn panel of label/value rows on a button. An optional title band, then
// up to 100 rows, each a label on the left and a value on the right, underlined or boxed, bold,
// as a link, in its own colours and with an icon; the font is fitted to the panel's height. The
// labels come from the window text (one line a row, the first line the title); the owner writes
// values and attributes straight into the per-row fields. A click on a value is remembered in
// m_nClickedRow and reaches the parent as BN_CLICKED.
#pragma once

#include "controls/widgets/WidgetSupport.h"

inline constexpr int kFieldRows = 100;
inline constexpr int kFieldAttached = 10;

class CFieldCtrl : public CSelfDeleting<CButton>
{
    DECLARE_DYNAMIC(CFieldCtrl)

public:
    CFieldCtrl();
    ~CFieldCtrl() override;

    // Title and labels from the window text split at "\n"; "no" as the title hides the band; a
    // "<b>" in a label line makes the row's value bold. Values and other attributes stay.
    void SetupFromText();
    // The first row whose label matches without regard to case and ":"; -1 none.
    int FindRow(LPCTSTR text) const;
    // The value of a row; empty outside 0-99.
    CString GetRowValue(int index) const;
    // The row whose value area holds the client point, -1 none (by the layout of the last paint).
    int HitTest(int x, int y) const;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BOOL m_bValueUnderline = TRUE;  // FALSE: a box around each value
    BOOL m_bRelayout = TRUE;
    int m_nIconSize = 16;
    CImageList m_iconList;
    COLORREF m_backColor = RGB(220, 230, 245);
    COLORREF m_frameColor = RGB(204, 204, 204);
    COLORREF m_labelColor = RGB(128, 128, 128);
    COLORREF m_linkColor = RGB(0, 64, 192);  // for the owner to copy into link rows
    COLORREF m_valueLineColor = RGB(164, 164, 164);
    COLORREF m_titleBandColor = RGB(200, 210, 232);
    COLORREF m_titleTextColor = RGB(0, 0, 0);
    int m_nFontSize = 0;  // tenths of a point, at most 100
    int m_nBaseFontSize = 110;
    int m_nRowHeight = 0;
    int m_nRowGap = 0;
    int m_nLabelWidth = 0;
    int m_nInset = 0;
    BOOL m_bShowTitle = TRUE;
    CWnd* m_pAttached[kFieldAttached] = {};
    BOOL m_bFrameAttached[kFieldAttached];
    HCURSOR m_hLinkCursor;
    int m_nClickedRow = -1;
    CString m_strTitle;
    CString m_strLabels[kFieldRows];
    CString m_strValues[kFieldRows];
    BOOL m_bBold[kFieldRows] = {};
    int m_nLink[kFieldRows] = {};
    int m_nIcon[kFieldRows];
    UINT m_nValueFormat[kFieldRows] = {};
    COLORREF m_valueBackColor[kFieldRows];
    COLORREF m_valueTextColor[kFieldRows];
    int m_nRowCount = 0;

    // Fits the font to the client height (run by the paint when m_bRelayout is set).
    void RecalcLayout(CDC* pDC, const CRect& client);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int Lines() const { return m_bShowTitle ? m_nRowCount + 1 : m_nRowCount; }
};
