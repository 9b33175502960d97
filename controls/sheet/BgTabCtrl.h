// CBgTabCtrl: the tab control of the program's property sheets, owner-drawn so that the strip
// behind the tabs and every tab take the program's colours instead of the system's.
#pragma once

#include "platform/ui/afxwin.h"

inline constexpr int kBgTabColours = 30;

class CBgTabCtrl : public CTabCtrl
{
public:
    CBgTabCtrl();
    ~CBgTabCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Fill and text colour of a tab; tabs past the table take tab 0's.
    COLORREF TabFill(int nTab) const;
    COLORREF TabText(int nTab) const;

    COLORREF m_tabTextColors[kBgTabColours];
    COLORREF m_tabFillColors[kBgTabColours];
    COLORREF m_stripColor;   // behind the tabs; the sheet gives its background colour
    BOOL m_bFramedStrip = FALSE;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
