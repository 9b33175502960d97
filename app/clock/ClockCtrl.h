// CClockCtrl: the digital clock of the check-in/out view, an owner-drawn button that shows the
// local time as hours and minutes in large digit pictures (bitmap 176) and the seconds in small
// ones (bitmap 177), redrawn by timer 1 every second. The time comes from the one clock
// (GetLocalTime), so a fixed test clock shows a fixed time.
#pragma once

#include "platform/ui/afxwin.h"

class CClockCtrl : public CButton
{
public:
    CClockCtrl() = default;

    // Loads both digit strips, subclasses control nID of the parent, sizes it to 140 x 36 in
    // place and starts the timer. FALSE, the clock left blank, when a strip cannot be loaded or
    // the control cannot be subclassed.
    BOOL Setup(UINT nID, CWnd* pParent);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The pictures drawn for a time: five large ones (hours, colon 10, minutes), then two small.
    static void PicturesOf(int hour, int minute, int second, int large[5], int small[2]);

    COLORREF m_crBack = 0xFFFFFF;
    COLORREF m_crFrame = 0xFFFFFF;
    int m_nMode = 0;  // 2 once set up
    CImageList m_ilDigits;
    CImageList m_ilSmallDigits;

    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerMs = 1000;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
