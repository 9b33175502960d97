// A pair of arrows on an owner-drawn button that steps a value: a click on the left arrow steps
// back (delta +1), on the right arrow forward (delta -1), as the view's spins count.
#pragma once

#include "platform/ui/afxwin.h"

#include <functional>

class CSpinArrows : public CButton
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Called with the delta of each click.
    std::function<void(int delta)> m_onDelta;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
