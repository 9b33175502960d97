/*
 * Paints a month or a year into a device context and turns clicks into a chosen day, a chosen
 * month or a change of view. Painting records the rectangles of the heading and the cells, and
 * Click compares its point with them, so a click can hit just what was painted last. The result of
 * a click is left in the date members and m_nLastAction for the owner to read. Holidays are
 * computed once per shown year and kept until the year changes.
 */
#include "app/employees/KalenderCtrl.h"

#include "core/lang/LangString.h"

namespace {

constexpr UINT IDS_TODAY = 251;
constexpr UINT kHandCursor = 101;
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 15;
constexpr COLORREF kTodayColor = RGB(192, 0, 0);
constexpr COLORREF kChosenColor = RGB(0, 102, 204);
constexpr COLORREF kHolidayText = RGB(160, 0, 0);
constexpr COLORREF kGrey = RGB(160, 160, 160);
// Index 0 is Monday, the same numbering that PaintMonth uses for the column of the first day.
const char* const kWeekdays[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// Decides between black and white text by the sum of the three channels, which runs from 0 to 765.
// White gives 765 and counts as light; RGB(0, 102, 204) gives 306 and counts as dark.
bool IsLight(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) > 431;
}

void SoftFrame(CDC* pDC, const CRect& r, COLORREF color)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* old = pDC->SelectObject(&pen);
    // The empty brush keeps RoundRect from filling the inside, where the number or month name has
    // already been drawn.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->RoundRect(r.left, r.top, r.right, r.bottom, 4, 4);
    pDC->SelectObject(oldBrush);
    // The local pen is destroyed on return, so the old one must be back in the device context
    // before that.
    pDC->SelectObject(old);
}

// The rectangle comes by value because DrawText takes a pointer to one it may change. Vertical
// centring works with DT_SINGLELINE only, so both flags are added together.
void Text(CDC* pDC, const CString& text, CRect r, UINT format, COLORREF color)
{
    pDC->SetTextColor(color);
    pDC->DrawText(text, &r, format | DT_SINGLELINE | DT_VCENTER);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKalenderCtrl, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CKalenderCtrl::CKalenderCtrl()
{
    m_dateShown.SetToday();
    // Days stay white until the owner gives them other colours.
    for (COLORREF& c : m_dayColors) c = RGB(255, 255, 255);
    m_hHandCursor = AfxGetApp() ? AfxGetApp()->LoadCursor(kHandCursor) : nullptr;
}

CKalenderCtrl::~CKalenderCtrl() = default;

// Paints into a bitmap first and copies it over in one step, which avoids flicker. If the memory
// context or the bitmap cannot be made, it paints directly. The bitmap's origin is 0,0, so the
// recorded cells are then relative to the item's corner.
void CKalenderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* target = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rect(lpDrawItemStruct->rcItem);
    CDC memory;
    CBitmap bitmap;
    if (memory.CreateCompatibleDC(target) && bitmap.CreateCompatibleBitmap(target, rect.Width(), rect.Height())) {
        CBitmap* old = memory.SelectObject(&bitmap);
        Paint(&memory, CRect(0, 0, rect.Width(), rect.Height()));
        target->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap object is destroyed before the memory context, and a bitmap still selected
        // cannot be deleted, so the old one goes back in first.
        memory.SelectObject(old);
    } else {
        Paint(target, rect);
    }
}

void CKalenderCtrl::Paint(CDC* pDC, const CRect& rect)
{
    pDC->FillSolidRect(&rect, m_backColor);
    CBrush frame(m_frameColor);
    pDC->FrameRect(&rect, &frame);
    pDC->SetBkMode(TRANSPARENT);
    CFont font;
    font.CreatePointFont(90, "Ms Shell Dlg 2", pDC);
    CFont* old = pDC->SelectObject(&font);
    // A 30-day month leaves the 31st rectangle empty, and the mode not being painted leaves all of
    // its cells empty, so Click cannot hit a leftover cell.
    for (CRect& r : m_dayRects) r.SetRectEmpty();
    for (CRect& r : m_monthRects) r.SetRectEmpty();
    if (m_nMode == 0)
        PaintMonth(pDC, rect);
    else
        PaintYear(pDC, rect);
    PaintToday(pDC, rect);
    // Must precede the return, where the local font is destroyed.
    pDC->SelectObject(old);
}

void CKalenderCtrl::PaintMonth(CDC* pDC, const CRect& rect)
{
    const int year = m_dateShown.GetYear(), month = m_dateShown.Month();
    // The remembered year starts at 0, so the first painting computes the holidays; paging within
    // one year reuses them.
    if (m_nHolidayYear != year) {
        m_holidays.ComputeDates(year);
        m_nHolidayYear = year;
    }
    CString heading;
    heading.Format("%s %04d", GetMonthName(month - 1).GetString(), year);  // names 0-11
    const int left = rect.left + 4 + kCellWidth;  // the week numbers stand in the first column
    m_headingRect = CRect(rect.left + 14, rect.top + 2, rect.right - 14, rect.top + 2 + kCellHeight + 2);
    Text(pDC, heading, m_headingRect, DT_CENTER, RGB(0, 0, 0));
    // The arrows.
    CBrush arrow(RGB(80, 80, 80));
    CBrush* oldBrush = pDC->SelectObject(&arrow);
    const int cy = m_headingRect.CenterPoint().y;
    // The triangles end 10 pixels from the edge and the heading begins at 14, so the two do not
    // overlap.
    const POINT back[3] = {{rect.left + 4, cy}, {rect.left + 10, cy - 4}, {rect.left + 10, cy + 4}};
    const POINT forward[3] = {{rect.right - 4, cy}, {rect.right - 10, cy - 4}, {rect.right - 10, cy + 4}};
    pDC->Polygon(back, 3);
    pDC->Polygon(forward, 3);
    pDC->SelectObject(oldBrush);

    int y = m_headingRect.bottom + 2;
    for (int d = 0; d < 7; ++d)
        Text(pDC, kWeekdays[d], CRect(left + d * kCellWidth, y, left + (d + 1) * kCellWidth, y + kCellHeight),
             DT_CENTER, RGB(0, 0, 0));
    y += kCellHeight;
    pDC->FillSolidRect(left, y, 7 * kCellWidth, 1, RGB(245, 245, 245));
    y += 2;
    pDC->FillSolidRect(left - 2, y, 1, 6 * kCellHeight, kGrey);

    CDate today;
    today.SetToday();
    const CDate first(1, month, year);
    const int firstColumn = first.GetDayOfWeek();  // 0 Monday
    const int days = DaysInMonth(month, year);
    for (int week = 0; week < 6; ++week) {
        // The day in the Monday column of this row, possibly outside the month. If the month
        // begins on a Thursday (column 3), the rows start at -2, 5, 12, 19 and 26; the sixth would
        // be 33, which ends the loop.
        const int day = week * 7 - firstColumn + 1;
        // The day is limited to the month so that a real date is made: the row that starts at -2
        // takes its week number from the 1st.
        const CDate weekDate(std::max(1, std::min(day, days)), month, year);
        const bool chosenWeek = !m_dateChosen.IsEmpty() && m_dateChosen.GetYear() == year &&
                                m_dateChosen.Month() == month && m_dateChosen.GetWeekOfYear() == weekDate.GetWeekOfYear();
        if (day > days) break;
        CString number;
        number.Format("%d", weekDate.GetWeekOfYear());
        Text(pDC, number, CRect(rect.left + 2, y + week * kCellHeight, left - 4, y + (week + 1) * kCellHeight),
             DT_RIGHT, chosenWeek ? RGB(0, 0, 0) : kGrey);
    }
    for (int day = 1; day <= days; ++day) {
        // Counts cells from the top left. With a first column of 3, day 1 is slot 3 in the top row
        // and day 5 is slot 7, the Monday of the second row. A 31-day month that starts on a
        // Sunday reaches slot 36 and so needs the sixth row.
        const int slot = firstColumn + day - 1;
        const CRect cell(left + (slot % 7) * kCellWidth, y + (slot / 7) * kCellHeight,
                         left + (slot % 7 + 1) * kCellWidth, y + (slot / 7 + 1) * kCellHeight);
        m_dayRects[day - 1] = cell;
        const COLORREF back = m_dayColors[day - 1];
        pDC->FillSolidRect(&cell, back);
        const CDate date(day, month, year);
        bool holiday = false;
        for (int i = 0; i < m_holidays.GetCount(); ++i)
            if (m_holidays.GetDate(i) == date) holiday = true;
        CString number;
        number.Format("%d", day);
        // The holiday colour wins over the choice between black and white.
        Text(pDC, number, cell, DT_CENTER, holiday ? kHolidayText : IsLight(back) ? RGB(0, 0, 0) : RGB(255, 255, 255));
        if (date == today) SoftFrame(pDC, cell, kTodayColor);
        // Drawn after today's frame on the same cell, so the chosen colour is the one seen when
        // both fall on one day.
        if (!m_dateChosen.IsEmpty() && date == m_dateChosen) SoftFrame(pDC, cell, kChosenColor);
    }
}

// Lays the months out in three columns and four rows. Index 7, August, lands in column 1 of row 2.
// The month index is 0 to 11 while the dates count from 1, hence the m + 1 in the comparisons.
void CKalenderCtrl::PaintYear(CDC* pDC, const CRect& rect)
{
    const int year = m_dateShown.GetYear();
    CString heading;
    heading.Format("%04d", year);
    m_headingRect = CRect(rect.left + 14, rect.top + 2, rect.right - 14, rect.top + 4 + kCellHeight);
    Text(pDC, heading, m_headingRect, DT_CENTER, RGB(0, 0, 0));
    CDate today;
    today.SetToday();
    const int top = m_headingRect.bottom + 4;
    const int width = (rect.Width() - 8) / 3;
    const int height = 2 * kCellHeight;
    for (int m = 0; m < 12; ++m) {
        const CRect cell(rect.left + 4 + (m % 3) * width, top + (m / 3) * height, rect.left + 4 + (m % 3 + 1) * width,
                         top + (m / 3 + 1) * height);
        m_monthRects[m] = cell;
        Text(pDC, GetMonthName(m), cell, DT_CENTER, RGB(0, 0, 0));
        if (today.GetYear() == year && today.Month() == m + 1) SoftFrame(pDC, cell, kTodayColor);
        if (!m_dateChosen.IsEmpty() && m_dateChosen.GetYear() == year && m_dateChosen.Month() == m + 1)
            SoftFrame(pDC, cell, kChosenColor);
    }
}

// Writes today's date along the bottom edge in both modes, with a small box in the today colour
// that explains the frame in the cells.
void CKalenderCtrl::PaintToday(CDC* pDC, const CRect& rect)
{
    CDate today;
    today.SetToday();
    CLangString text;
    text.Format(IDS_TODAY, today.Format().GetString());
    const int y = rect.bottom - kCellHeight - 2;
    SoftFrame(pDC, CRect(rect.left + 6, y + 3, rect.left + 16, y + kCellHeight - 3), kTodayColor);
    Text(pDC, text, CRect(rect.left + 20, y, rect.right - 4, y + kCellHeight), DT_LEFT, RGB(0, 0, 0));
}

// In month mode the heading is tested first, then the days. In year mode m_bMonthOpens decides
// whether a month is opened or just marked by its first day and reported as action 3.
void CKalenderCtrl::Click(CPoint point)
{
    if (m_nMode == 0) {
        if (m_headingRect.PtInRect(point)) {
            m_nMode = 1;
        } else {
            for (int d = 0; d < 31; ++d)
                if (!m_dayRects[d].IsRectEmpty() && m_dayRects[d].PtInRect(point)) {
                    // The rectangles are stored by day minus one, so index 0 gives the 1st.
                    m_dateChosen = CDate(d + 1, m_dateShown.Month(), m_dateShown.GetYear());
                    m_nLastAction = 2;
                }
        }
    } else {
        for (int m = 0; m < 12; ++m)
            if (!m_monthRects[m].IsRectEmpty() && m_monthRects[m].PtInRect(point)) {
                if (m_bMonthOpens) {
                    m_dateShown = CDate(1, m + 1, m_dateShown.GetYear());
                    m_nMode = 0;
                } else {
                    m_dateMark1 = CDate(1, m + 1, m_dateShown.GetYear());
                    m_nLastAction = 3;
                }
            }
    }
    // A calendar without a window just changes its state; there is nothing to repaint.
    if (m_hWnd) Invalidate(FALSE);
}

void CKalenderCtrl::OnLButtonDown(UINT, CPoint point)
{
    // The base handler is not called, so the button's own handling of a press does not run.
    Click(point);
}

void CKalenderCtrl::OnMouseMove(UINT, CPoint) {}
