// CColumnWnd: a one-line strip of up to 20 cells that line up with the columns of a list (the sum
// row under a report list). The list keeps its column count, widths, alignments and horizontal
// offset in step; a cell text may begin with "<b>", then "<red>" or "<green>".
#pragma once

#include "controls/markup/MarkupLayout.h"
#include "controls/widgets/WidgetSupport.h"

inline constexpr int kMaxColumnCells = 20;

// Moves and sizes a child window to rect (left, top, right, bottom in its parent's client area).
void MoveWindowToRect(CWnd* pWnd, const RECT& rect, BOOL bRepaint);

class CColumnWnd : public CSelfDeleting<CButton>
{
public:
    CColumnWnd();
    ~CColumnWnd() override;

    void SetColors(COLORREF background, COLORREF text);
    // The setters of the list's layout store and do not repaint; counts are kept within 0-20,
    // and columns outside 0-19 are ignored.
    void SetColumnCount(int count);
    void SetColumnWidth(int column, int width);
    void SetColumnAlign(int column, UINT align);
    void SetColumnText(int column, LPCTSTR text, BOOL bRepaint);
    void SetColumnTextId(int column, UINT stringId, BOOL bRepaint);
    // The stored text, mark-up included; empty for a column outside 0-19.
    CString GetColumnText(int column) const;
    void SetSeparators(BOOL on) { m_bSeparators = on; }
    void SetFrameStyle(int style) { m_nFrameStyle = style; }
    // The look of a sum row: a line along the top, no frame, separators on.
    void SetFooterStyle();
    // Frame style 1, moved (with repaint) directly under pWnd, as wide as it, keeping its height.
    BOOL AttachBelow(CWnd* pWnd);
    // Offset 0 and the widths of the list view's columns (at most 20); the column count.
    int CopyListWidths(CWnd* pList);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_backColor;
    COLORREF m_textColor;
    COLORREF m_lineColor;
    int m_nOffset = 0;  // pixels the cells are shifted left: the list's horizontal scroll position
    int m_widths[kMaxColumnCells] = {};
    UINT m_aligns[kMaxColumnCells] = {};
    CString m_texts[kMaxColumnCells];
    int m_highlight[kMaxColumnCells] = {};
    COLORREF m_highlightText[kMaxColumnCells];
    COLORREF m_highlightBack[kMaxColumnCells];
    int m_nColumnCount = 0;
    int m_bSeparators = 0;
    int m_nFrameStyle = 2;  // 2 full rectangle, 1 left, bottom and right edges, 0 none
    int m_bFooterStyle = 0;

    // When set, every paint fills it with the cell texts as drawn (not owned).
    CMarkupLayout* m_pLayout = nullptr;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
