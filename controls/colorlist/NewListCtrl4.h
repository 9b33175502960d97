// CNewListCtrl4: the report list of the evaluation views. Every column has a background and a
// text colour of its own, painted as bands from the header down to the bottom of the control, also
// below the last row. Cell prefixes: "<tab>", "<b>", "<gray>" or "<red>", then "<proz>N".
#pragma once

#include "controls/lists/NewListCtrl3.h"

class CNewListCtrl4 : public CNewListCtrl3
{
    DECLARE_DYNAMIC(CNewListCtrl4)

public:
    // Columns beyond these have no colours of their own (white and black).
    static constexpr int kColoredColumns = 20;

    CNewListCtrl4();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_columnBackColors[kColoredColumns];
    COLORREF m_columnTextColors[kColoredColumns];

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
