// CKalenderCtrl: an owner-drawn calendar button showing one month (mode 0) or the twelve months of
// a year (mode 1), with public holidays, week numbers, today and a chosen date. A click on the
// heading shows the year, on a day chooses it, on a month shows that month. The employee view
// holds one without a window.
#pragma once

#include "core/holidays/HolidayCalendar.h"
#include "core/values/Date.h"
#include "platform/ui/afxwin.h"

class CKalenderCtrl : public CButton
{
public:
    CKalenderCtrl();
    ~CKalenderCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Draws the calendar into the rectangle and records the cells for hit testing.
    void Paint(CDC* pDC, const CRect& rect);
    // The click at a client point, as the mouse gives it.
    void Click(CPoint point);

    int m_nMode = 0;  // 0 month, 1 year
    CDate m_dateShown;
    CDate m_dateChosen;
    CDate m_dateMark1;
    CDate m_dateMark2;
    COLORREF m_backColor = RGB(255, 255, 255);
    COLORREF m_frameColor = RGB(160, 160, 160);
    COLORREF m_dayColors[31];
    int m_nLastAction = 0;  // 2 a day chosen, 3 a month chosen
    int m_bMonthOpens = 1;
    HCURSOR m_hHandCursor = nullptr;
    CRect m_dayRects[31];
    CRect m_monthRects[12];
    CRect m_headingRect;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void PaintMonth(CDC* pDC, const CRect& rect);
    void PaintYear(CDC* pDC, const CRect& rect);
    void PaintToday(CDC* pDC, const CRect& rect);

    CHolidayCalendar m_holidays;
    int m_nHolidayYear = 0;
};
