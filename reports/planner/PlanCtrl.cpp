/*
 * Lays out, paints and operates a year plan with employees as rows and days as columns. Pure
 * functions turn font and client sizes into a PlanMetrics, and from it derive bar rectangles, hits
 * and scroll limits. On a paint with m_bRebuild set, BuildGrid renews the metrics, copies the
 * cached background into the grid picture and draws the bars, leaving each rectangle in m_rcDrawn;
 * DrawFrame then copies the horizontal slice in view. Select tests clicks against those
 * rectangles, so they are as current as the last build. Vertical scrolling, resizing and bar
 * changes need a rebuild, while horizontal scrolling just copies another slice.
 */
#include "reports/planner/PlanCtrl.h"

#include "controls/lists/ListContextMenu.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/lang/Language.h"
#include "core/records/BetriebsferienItem.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cstring>

namespace {

// Indexed by weekday number with Monday as 0, the same order as the work week flags.
constexpr const char* kWeekdayNames[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
// Makes the window recalculate its frame; position and size are ignored, which is why the calls
// can pass zeros.
constexpr UINT kFrameChanged = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

CDate YearStart(int year)
{
    return CDate(1, 1, year);
}

CDate YearEnd(int year)
{
    return CDate(31, 12, year);
}

// LineTo leaves out its end point, so a line from 0 to gridWidth ends on the last column of the
// bitmap.
void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

void Frame(CDC* pDC, const CRect& rect, COLORREF color)
{
    CBrush brush(color);
    pDC->FrameRect(&rect, &brush);
}

}  // namespace

// Geometry ---------------------------------------------------------------------------------------

int PlanMetrics::MonthLeft(int month) const
{
    int left = 0;
    // Month 1 gives 0, and the second condition keeps the index inside monthWidths when month is
    // above 12, where the result is the full grid width.
    for (int m = 1; m < month && m <= 12; ++m) left += monthWidths[m - 1];
    return left;
}

// For a "0" of 6 by 13 pixels: rows are 13 * 5 / 3 = 21 high, the name column 150 wide and a day 6
// * 5 / 2 = 15 wide. January then takes 465 pixels and a 365-day year 5475.
PlanMetrics MakePlanMetrics(int charWidth, int charHeight, int clientWidth, int clientHeight, int year)
{
    PlanMetrics m;
    // The lower bounds here and below keep row height and day width above zero, since the other
    // geometry functions divide by them.
    m.charWidth = std::max(charWidth, 1);
    m.rowHeight = std::max(charHeight * 5 / 3, 4);
    m.nameWidth = 25 * m.charWidth;
    m.dayWidth = std::max(m.charWidth * 5 / 2, 1);
    m.clientWidth = clientWidth;
    m.clientHeight = clientHeight;
    m.gridWidth = 0;
    for (int month = 1; month <= 12; ++month) {
        m.monthWidths[month - 1] = DaysInMonth(month, year) * m.dayWidth;
        m.gridWidth += m.monthWidths[month - 1];
    }
    return m;
}

BOOL PlanRangeTouchesYear(const CDate& from, const CDate& to, int year)
{
    if (from.IsEmpty() || to.IsEmpty() || to < from) return FALSE;
    // Both ends count as part of the range, so an absence ending on 1 January still touches that
    // year.
    return from <= YearEnd(year) && to >= YearStart(year);
}

BOOL PlanBarRect(const PlanMetrics& m, int year, const CDate& from, const CDate& to, int shownRow, CRect& rect)
{
    rect.SetRectEmpty();
    if (!PlanRangeTouchesYear(from, to, year)) return FALSE;
    // VisibleRowCount counts one row more than fits whole below the two header rows, so a row cut
    // off by the lower edge gets its bars too.
    if (shownRow < 0 || shownRow >= m.VisibleRowCount()) return FALSE;
    // The range is clipped to the planned year: an absence from 20 December to 5 January starts at
    // 1 January in the later year's plan.
    const CDate start = from < YearStart(year) ? YearStart(year) : from;
    const CDate end = to > YearEnd(year) ? YearEnd(year) : to;
    // The bar stays clear of the day lines. With 15-pixel days, 3 to 5 February gives left 465 +
    // 30 + 2 = 497 and right 465 + 75 - 1 = 539, between the lines at 495 and 540.
    rect.left = m.MonthLeft(start.Month()) + (start.Day() - 1) * m.dayWidth + 2;
    rect.right = m.MonthLeft(end.Month()) + end.Day() * m.dayWidth - 1;
    // The 2 skips the header rows. With 21-pixel rows the first visible row gives top 45 and
    // bottom 62, between the row lines at 42 and 63.
    rect.top = m.rowHeight * (shownRow + 2) + 3;
    rect.bottom = rect.top + m.rowHeight - 4;
    return TRUE;
}

PlanHit PlanHitTest(const PlanMetrics& m, int year, const std::vector<CRect>& barRects, int rowCount, int vpos,
                    int hpos, CPoint pt)
{
    PlanHit hit;
    if (pt.y < 2 * m.rowHeight) return hit;
    const int gx = pt.x - m.nameWidth;
    if (gx >= 0) {
        // Bar rectangles are in grid-picture coordinates, so the horizontal position is added. The
        // y value needs no shift, because the picture holds just the rows in view and its top is
        // the control's top.
        const CPoint inPicture(gx + hpos, pt.y);
        for (size_t i = 0; i < barRects.size(); ++i)
            if (!barRects[i].IsRectEmpty() && barRects[i].PtInRect(inPicture)) {
                hit.kind = kPlanHitBar;
                hit.bar = static_cast<int>(i);
                return hit;
            }
    }
    // The header test above keeps the dividend from being negative. With 21-pixel rows and vpos 4,
    // y = 63 gives (63 - 42) / 21 + 4 = row 5.
    const int row = (pt.y - 2 * m.rowHeight) / m.rowHeight + vpos;
    if (pt.x >= 0 && gx < 0) {
        if (row < rowCount) {
            hit.kind = kPlanHitName;
            hit.nameRow = row;
        }
        return hit;
    }
    if (gx < 0 || gx >= m.VisibleGridWidth() || m.dayWidth <= 0) return hit;
    // Takes off whole months until the rest lies within one. With 15-pixel days, px = 500 less
    // January's 465 leaves 35 in month 2, and 35 / 15 + 1 is 3 February. A point right of December
    // ends with month 13 and hits nothing.
    int px = gx + hpos;
    int month = 1;
    while (month <= 12 && px >= m.monthWidths[month - 1]) {
        px -= m.monthWidths[month - 1];
        ++month;
    }
    const int day = px / m.dayWidth + 1;
    if (month > 12 || day < 1 || day > 31) return hit;
    hit.kind = kPlanHitDay;
    // Unlike a name row, this row is not checked against rowCount, so a day cell below the last
    // employee also hits; users of dayRow must check it themselves.
    hit.dayRow = row;
    hit.date.SetDate(day, month, year);
    return hit;
}

PlanScrollRanges MakePlanScrollRanges(const PlanMetrics& m, int rowCount)
{
    const int rh = m.rowHeight > 0 ? m.rowHeight : 1;
    PlanScrollRanges r;
    // Rows that don't fit whole below the two header rows must be scrolled to. With 20 rows, a
    // height of 210 and 21-pixel rows, 168 / 21 = 8 fit and maxV is 12.
    r.maxV = std::max(rowCount - (m.clientHeight - 2 * rh) / rh, 0);
    r.maxH = std::max(m.gridWidth + m.nameWidth - m.clientWidth, 0);
    return r;
}

int PlanDragPosition(int pos, int lastX, int x, int maxH)
{
    // The grid follows the mouse: moving left from 300 to 280 raises a position of 100 to 120.
    return std::clamp(pos + lastX - x, 0, std::max(maxH, 0));
}

int PlanMonthPosition(const PlanMetrics& m, int month, int maxH)
{
    // From February on, the position lies one pixel past the month's left edge, where the line
    // closing the previous day is drawn; with 15-pixel days February gives 466. Late months are
    // held at maxH.
    const int pos = m.MonthLeft(month) + (month > 1 ? 1 : 0);
    return std::clamp(pos, 0, std::max(maxH, 0));
}

// Weekdays are set first and marked days second, so a holiday on a free weekday ends as
// kPlanHoliday.
void ComputePlanDayKinds(int year, const int workWeek[7], const std::vector<CDate>& holidays,
                         const std::vector<PlanDayOff>& daysOff, int kinds[12][31])
{
    for (int month = 1; month <= 12; ++month) {
        const int days = DaysInMonth(month, year);
        const int first = CDate(1, month, year).GetDayOfWeek();
        // All 31 cells are written, so nothing of a previous year stays behind; days past the
        // month's end become work days. If the 1st is a Wednesday (2), the 4th gives (2 + 3) % 7 =
        // 5, Saturday. A negative weekday for the 1st leaves the whole month as work days.
        for (int day = 1; day <= 31; ++day)
            kinds[month - 1][day - 1] =
                day <= days && first >= 0 && !workWeek[(first + day - 1) % 7] ? kPlanFreeWeekday : kPlanWorkDay;
    }
    // The bounds test keeps a day or month that doesn't exist in this year from writing outside
    // its month or the array.
    auto mark = [&](int day, int month) {
        if (month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year)) kinds[month - 1][day - 1] = kPlanHoliday;
    };
    for (const CDate& d : holidays)
        if (!d.IsEmpty() && d.GetYear() == year) mark(d.Day(), d.Month());
    for (const PlanDayOff& off : daysOff) {
        if (off.date.IsEmpty()) continue;
        if (off.date.GetYear() == year) {
            mark(off.date.Day(), off.date.Month());
        } else if (off.repeat && off.date.GetYear() < year) {
            // The same day and month in the planned year; 29 February falls on the 28th.
            CDate shifted;
            shifted.SetDate(off.date.Day(), off.date.Month(), year);
            mark(shifted.Day(), shifted.Month());
        }
    }
}

// CPlanCtrl --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPlanCtrl, CButton)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPlanCtrl::CPlanCtrl()
{
    CDate today;
    today.SetToday();
    m_nYear = today.GetYear();
}

CPlanCtrl::~CPlanCtrl()
{
    FreePlanItems();
}

BOOL CPlanCtrl::AttachDlgItem(UINT id, CWnd* pParent)
{
    if (!SubclassDlgItem(id, pParent)) return FALSE;
    // The styles are added after creation, so the frame must be recalculated before the scroll
    // bars take up room.
    ModifyStyle(0, WS_VSCROLL | WS_HSCROLL);
    SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
    return TRUE;
}

// The control owns the items in m_bars. Selection indexes and the rebuild flag are left alone
// here; Clear resets them as well.
void CPlanCtrl::FreePlanItems()
{
    for (CPlanItem* item : m_bars) delete item;
    m_bars.clear();
}

// Doesn't repaint. The two flags make the next paint rebuild the picture and then fit the scroll
// ranges to the new rows.
void CPlanCtrl::Clear()
{
    FreePlanItems();
    m_rows.RemoveAll();
    m_nHitKind = kPlanHitNone;
    m_hitDate = CDate();
    m_nHitRow = -1;
    m_nSelectedRow = -1;
    m_nSelectedBar = -1;
    m_bRebuild = TRUE;
    m_bUpdateScroll = TRUE;
}

void CPlanCtrl::RemoveBar(int index)
{
    if (index < 0 || index >= static_cast<int>(m_bars.size())) return;
    delete m_bars[static_cast<size_t>(index)];
    m_bars.erase(m_bars.begin() + index);
    m_bRebuild = TRUE;
    // m_nSelectedBar is an index into m_bars, so it must follow the erase: with bar 5 selected,
    // removing bar 2 makes it 4. If the selected bar itself goes, the hit kind is reset too, or it
    // would name a bar that no longer exists.
    if (m_nSelectedBar == index) {
        m_nSelectedBar = -1;
        if (m_nHitKind == kPlanHitBar) m_nHitKind = kPlanHitNone;
    } else if (m_nSelectedBar > index) {
        --m_nSelectedBar;
    }
    Repaint();
}

// UpdateWindow paints before it returns, so m_bRebuild and the positions must be set before this
// call. Without a window nothing happens and the flags wait for the first paint.
void CPlanCtrl::Repaint()
{
    if (!m_hWnd) return;
    Invalidate(FALSE);
    UpdateWindow();
}

// Works from m_metrics, which must already match the client size; BuildGrid and OnSize see to
// that. Positions are pulled back first, for when rows were removed or the window grew.
void CPlanCtrl::UpdateScrollRanges()
{
    m_ranges = MakePlanScrollRanges(m_metrics, m_rows.GetCount());
    m_nHPos = std::min(m_nHPos, m_ranges.maxH);
    m_nVPos = std::min(m_nVPos, m_ranges.maxV);
    if (!m_hWnd) return;
    // A page of 1 lets the thumb reach the full maximum, since the highest thumb position is the
    // maximum less page plus 1.
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_ranges.maxV, 1, m_nVPos, 0};
    SetScrollInfo(SB_VERT, &v, TRUE);
    SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_ranges.maxH, 1, m_nHPos, 0};
    SetScrollInfo(SB_HORZ, &h, TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
}

void CPlanCtrl::ScrollToMonth(int month)
{
    SetHPos(PlanMonthPosition(m_metrics, month, m_ranges.maxH));
}

// Neither limits the position nor repaints; callers pass a value already within 0 .. maxH and
// repaint themselves. SIF_POS leaves the range and page as they are.
void CPlanCtrl::SetHPos(int pos)
{
    m_nHPos = pos;
    if (!m_hWnd) return;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(SB_HORZ, &si, TRUE);
}

// As with SetHPos the caller limits the value, but it must also set m_bRebuild, because the grid
// picture holds just the rows in view.
void CPlanCtrl::SetVPos(int pos)
{
    m_nVPos = pos;
    if (!m_hWnd) return;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
}

void CPlanCtrl::UpdateDayKinds()
{
    RefreshCompanyCalendar();
    CGlobalDaten settings;
    int week[7] = {};
    GetArbeitstage(settings, week);
    std::vector<CDate> holidays;
    // Without a calendar the list stays empty, and only weekdays and company days off are shaded.
    if (CHolidayCalendar* calendar = GetHolidayCalendar()) {
        calendar->ComputeDates(m_nYear);
        for (int i = 0; i < calendar->GetCount(); ++i) holidays.push_back(calendar->GetDate(i));
    }
    std::vector<PlanDayOff> daysOff;
    const CBetriebsferienList* list = GetBetriebsferienList();
    const int count = list ? list->GetSize() : 0;
    for (int i = 0; i < count; ++i) {
        CBetriebsferienItem item;
        if (GetBetriebsferienEntry(list, item, i)) daysOff.push_back({item.m_date, item.m_bRepeat});
    }
    ComputePlanDayKinds(m_nYear, week, holidays, daysOff, m_nDayKinds);
    // BuildGrid calls this method again only when the year differs, so after a change to the work
    // week, holidays or days off it must be called explicitly.
    m_nDayKindsYear = m_nYear;
    // The planned year doesn't match 0, so the key comparison in BuildGrid fails and the
    // background is redrawn. That happens at the next rebuild, which this method doesn't request.
    m_nBackgroundKey[0] = 0;  // the shading follows
}

void CPlanCtrl::EnsureFonts(CDC* pDC)
{
    // The small font is checked here although FitSmallFont makes it, so that the stamps are
    // cleared when any of the three is about to be replaced.
    if (!m_font.GetSafeHandle() || !m_smallFont.GetSafeHandle() || !m_monthFont.GetSafeHandle()) m_stamps.Clear();
    // Sizes are in tenths of a point, so 80 is 8 points. An existing font is kept, so a new size
    // takes effect only once the old font is deleted.
    if (!m_font.GetSafeHandle()) m_font.CreatePointFont(m_nFontSize, "Ms Shell Dlg", pDC);
    if (!m_monthFont.GetSafeHandle()) m_monthFont.CreatePointFont(m_nMonthFontSize, "Ms Shell Dlg", pDC);
}

void CPlanCtrl::FitSmallFont(CDC* pDC, int dayWidth)
{
    // The fit depends on the day width alone; a changed m_nSmallFontSize is picked up when the
    // width changes or the font is deleted.
    if (m_smallFont.GetSafeHandle() && m_nSmallFontDayWidth == dayWidth) return;
    m_nSmallFontDayWidth = dayWidth;
    m_stamps.Clear();
    // A day number stands between the day's left edge and the line at its right, with a pixel to
    // spare: the small face where its numbers fit, else a narrow face, smaller if need be.
    const char* face = "Small Font";
    int size = m_nSmallFontSize;
    // Starting at 70, this tries "Small Font", then "Arial Narrow" at the same size, then steps
    // down by 5. It stops when the widest number from 10 to 31 leaves two pixels free, or at 40 (4
    // points) whether it fits or not, which ends the loop.
    for (;;) {
        m_smallFont.DeleteObject();
        m_smallFont.CreatePointFont(size, face, pDC);
        CFont* old = pDC->SelectObject(&m_smallFont);
        int widest = 0;
        for (int d = 10; d <= 31; ++d) {
            CString number;
            number.Format("%d", d);
            widest = std::max<int>(widest, pDC->GetTextExtent(number).cx);
        }
        // The font must be out of the context before the next round deletes it.
        pDC->SelectObject(old);
        if (widest <= dayWidth - 2 || size <= 40) break;
        if (std::strcmp(face, "Small Font") == 0)
            face = "Arial Narrow";
        else
            size -= 5;
    }
}

// Everything is drawn into a memory bitmap and copied in one go, so the background fill never
// shows on screen as flicker.
void CPlanCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CRect client;
    GetClientRect(&client);
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap buffer;
    // A client area without width or height still gets a bitmap of one pixel, since one of size 0
    // would be no use to draw on.
    buffer.CreateCompatibleBitmap(pDC, std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1));
    CBitmap* old = memory.SelectObject(&buffer);
    Paint(&memory, client);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    // Must follow Paint, because a rebuild there sets the metrics the ranges are computed from.
    // The flag is cleared first, so a paint triggered by the update would not run it again.
    if (m_bUpdateScroll) {
        m_bUpdateScroll = FALSE;
        UpdateScrollRanges();
    }
    // Comes after the range update because the month's position is limited to maxH, which is 0
    // before the first update. The picture just shown still has the old position, hence the
    // further paint.
    if (m_nMonthRequest) {
        const int month = m_nMonthRequest;
        m_nMonthRequest = 0;
        ScrollToMonth(month);
        Invalidate(FALSE);
    }
}

void CPlanCtrl::Paint(CDC* pDC, const CRect& client)
{
    if (m_bRebuild || !m_gridPicture.GetSafeHandle()) {
        BuildGrid(pDC, client);
        m_bRebuild = FALSE;
    }
    DrawFrame(pDC, client);
    DrawRowNames(pDC, client);
}

// The order matters: the font gives the size of "0", that gives the metrics, and the day width
// fits the small font. The background needs all of these, and the bars go on a copy of it.
void CPlanCtrl::BuildGrid(CDC* pDC, const CRect& client)
{
    if (m_nDayKindsYear != m_nYear) UpdateDayKinds();
    EnsureFonts(pDC);
    CFont* oldFont = pDC->SelectObject(&m_font);
    const CSize zero = pDC->GetTextExtent(CString("0"));
    pDC->SelectObject(oldFont);
    m_metrics = MakePlanMetrics(zero.cx, zero.cy, client.Width(), client.Height(), m_nYear);
    const PlanMetrics& m = m_metrics;
    FitSmallFont(pDC, m.dayWidth);
    const int height = std::max<LONG>(client.Height(), 1);

    CDate today;
    today.SetToday();
    // Today is part of the key because the background marks the current day and month; the first
    // rebuild after midnight draws it again.
    const int key[4] = {m_nYear, m.gridWidth, height, static_cast<int>(today.Pack())};
    if (!m_background.GetSafeHandle() || !std::equal(key, key + 4, m_nBackgroundKey)) {
        // Another year or day of the same size is drawn over the picture there is (every pixel
        // of it); only a new size takes a new bitmap.
        if (!m_background.GetSafeHandle() || m_nBackgroundKey[1] != m.gridWidth || m_nBackgroundKey[2] != height) {
            m_background.DeleteObject();
            // Clearing the key first means that a failed bitmap creation can't leave a key that
            // seems to match.
            m_nBackgroundKey[0] = 0;
            if (!m_background.CreateCompatibleBitmap(pDC, std::max(m.gridWidth, 1), height)) return;
        }
        DrawBackground(pDC, height, today);
        std::copy(key, key + 4, m_nBackgroundKey);
    }
    // A picture of the right size is reused; the copy of the background wipes the old bars from
    // it.
    if (!m_gridPicture.GetSafeHandle() || m_nPictureSize[0] != m.gridWidth || m_nPictureSize[1] != height) {
        m_gridPicture.DeleteObject();
        if (!m_gridPicture.CreateCompatibleBitmap(pDC, std::max(m.gridWidth, 1), height)) return;
        m_nPictureSize[0] = m.gridWidth;
        m_nPictureSize[1] = height;
    }
    CDC dc;
    dc.CreateCompatibleDC(pDC);
    CBitmap* oldBitmap = dc.SelectObject(&m_gridPicture);
    {
        CDC source;
        source.CreateCompatibleDC(pDC);
        CBitmap* old = source.SelectObject(&m_background);
        dc.BitBlt(0, 0, m.gridWidth, height, &source, 0, 0, SRCCOPY);
        source.SelectObject(old);
    }
    for (size_t i = 0; i < m_bars.size(); ++i)
        DrawBar(&dc, *m_bars[i], m_nHitKind == kPlanHitBar && m_nSelectedBar == static_cast<int>(i));
    dc.SelectObject(oldBitmap);
}

void CPlanCtrl::DrawBackground(CDC* pDC, int height, const CDate& today)
{
    const PlanMetrics& m = m_metrics;
    CDC dc;
    dc.CreateCompatibleDC(pDC);
    CBitmap* oldBitmap = dc.SelectObject(&m_background);
    dc.FillSolidRect(0, 0, m.gridWidth, height, kPlanBackColor);
    dc.SetBkMode(TRANSPARENT);
    CPen light(PS_SOLID, 1, kPlanLightLineColor);
    CPen dark(PS_SOLID, 1, kPlanDarkLineColor);
    CPen* oldPen = dc.SelectObject(&light);
    const int rh = m.rowHeight;
    int x = 0;
    for (int month = 1; month <= 12; ++month) {
        const int width = m.monthWidths[month - 1];
        dc.SelectObject(&m_monthFont);
        const BOOL current = month == today.Month() && m_nYear == today.GetYear();
        dc.SetTextColor(current ? RGB(192, 0, 0) : RGB(50, 50, 50));
        CRect title(x, 0, x + width, rh);
        dc.DrawText(GetMonthName(month - 1), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(&m_smallFont);
        const int days = DaysInMonth(month, m_nYear);
        int weekday = CDate(1, month, m_nYear).GetDayOfWeek();
        for (int d = 1; d <= days; ++d, weekday = (weekday + 1) % 7) {
            // From the 2nd on, the fill starts one pixel later to spare the previous day's line.
            // With 15-pixel days, 2 January fills 16 to 29 and its own line stands at 30.
            const int left = x + (d - 1) * m.dayWidth + (d > 1 ? 1 : 0);
            const int right = x + d * m.dayWidth;
            const int kind = m_nDayKinds[month - 1][d - 1];
            if (kind != kPlanWorkDay)
                dc.FillSolidRect(left, rh, right - left, height - rh,
                                 kind == kPlanHoliday ? kPlanHolidayColor : kPlanFreeWeekdayColor);
            Line(&dc, right, rh, right, height);
            // The cell holds nothing but its fill where its letter and number go.
            const COLORREF back = kind == kPlanWorkDay   ? kPlanBackColor
                                  : kind == kPlanHoliday ? kPlanHolidayColor
                                                         : kPlanFreeWeekdayColor;
            // The second header row is split into halves, the weekday letter above the day number.
            CRect upper(left, rh, right, rh + rh / 2);
            CRect lower(left, rh + rh / 2, right, 2 * rh);
            m_stamps.Draw(&dc, &m_smallFont, CString(kWeekdayNames[std::max(weekday, 0)][0]), upper,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, back, RGB(150, 150, 150));
            CString number;
            number.Format("%d", d);
            m_stamps.Draw(&dc, &m_smallFont, number, lower, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, back,
                          RGB(110, 110, 110));
            if (today == CDate(d, month, m_nYear)) Frame(&dc, CRect(left, rh, right, height), RGB(255, 255, 128));
        }
        x += width;
    }
    for (int k = 3; k <= height / rh; ++k) Line(&dc, 0, rh * k, m.gridWidth, rh * k);
    dc.SelectObject(&dark);
    Line(&dc, 0, rh, m.gridWidth, rh);
    Line(&dc, 0, 2 * rh, m.gridWidth, 2 * rh);
    x = 0;
    for (int month = 1; month <= 12; ++month) {
        x += m.monthWidths[month - 1];
        // The month line takes the last column of its month, which keeps December's line inside
        // the bitmap.
        Line(&dc, x - 1, 0, x - 1, height);
    }
    // The local pens are destroyed on return and must not be selected in the context then.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBitmap);
}

// Records in m_rcDrawn where the bar lies in the picture. A bar whose employee has no row, or that
// is out of view, gets an empty rectangle, so it can't be clicked and gets no note.
void CPlanCtrl::DrawBar(CDC* pDC, CPlanItem& bar, BOOL selected)
{
    const int row = m_rows.FindValue(bar.m_nEmployeeId);
    CRect rect;
    if (row < 0 || !PlanBarRect(m_metrics, m_nYear, bar.m_dateFrom, bar.m_dateTo, row - m_nVPos, rect)) {
        bar.m_rcDrawn.SetRectEmpty();
        return;
    }
    bar.m_rcDrawn = rect;
    // The border and the fill inside it: the pixels of the fill with a frame drawn on it.
    const COLORREF back = selected ? kPlanSelectionColor : bar.m_fillColor;
    pDC->FillSolidRect(&rect, kPlanBarBorderColor);
    const CRect fill(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    if (fill.Width() > 0 && fill.Height() > 0) pDC->FillSolidRect(&fill, back);
}

void CPlanCtrl::DrawBarNotes(CDC* pDC)
{
    // The notes are drawn on the visible part of their bars, after the picture is copied: a note
    // centred in a bar that runs out of view would show only its middle. A note too long for its
    // part ends in "...", as a row name does.
    const PlanMetrics& m = m_metrics;
    const int viewLeft = m_nHPos;
    const int viewRight = m_nHPos + m.VisibleGridWidth();
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const CPlanItem& bar = *m_bars[i];
        const CRect& r = bar.m_rcDrawn;
        if (r.IsRectEmpty() || bar.m_strText.IsEmpty() || r.right <= viewLeft || r.left >= viewRight) continue;
        const BOOL selected = m_nHitKind == kPlanHitBar && m_nSelectedBar == static_cast<int>(i);
        const int left = std::max<int>(r.left, viewLeft) + 4;
        const int right = std::min<int>(r.right, viewRight) - 4;
        // Four pixels are kept free at both ends, so a visible part of 8 pixels or less gets no
        // note.
        if (right <= left) continue;
        // Turns picture columns into client columns. With a name column of 150, position 500 and a
        // bar from 497 to 539, the visible part is 504 to 535 and lands at 154 to 185.
        const int shift = m.nameWidth - m_nHPos;
        const CRect inner(left + shift, r.top + 1, right + shift, r.bottom - 1);
        m_stamps.Draw(pDC, &m_font, bar.m_strText, inner,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                      selected ? kPlanSelectionColor : bar.m_fillColor, selected ? RGB(255, 255, 255) : bar.m_textColor);
    }
}

void CPlanCtrl::DrawFrame(CDC* pDC, const CRect& client)
{
    const PlanMetrics& m = m_metrics;
    const int rh = m.rowHeight;
    const int height = client.Height();
    pDC->FillSolidRect(&client, kPlanBackColor);
    pDC->FillSolidRect(0, 2 * rh, m.nameWidth, height - 2 * rh, kPlanNameBackColor);
    CPen light(PS_SOLID, 1, kPlanLightLineColor);
    CPen dark(PS_SOLID, 1, kPlanDarkLineColor);
    CPen* oldPen = pDC->SelectObject(&light);
    for (int k = 3; k <= height / rh; ++k) Line(pDC, 0, rh * k, m.nameWidth, rh * k);
    pDC->SelectObject(&dark);
    Line(pDC, 0, 2 * rh, m.nameWidth, 2 * rh);
    Line(pDC, m.nameWidth - 1, 0, m.nameWidth - 1, height);
    pDC->SelectObject(oldPen);

    if (m_gridPicture.GetSafeHandle()) {
        CDC source;
        source.CreateCompatibleDC(pDC);
        CBitmap* old = source.SelectObject(&m_gridPicture);
        // Near the right end, or when the window is wider than the grid, fewer columns remain than
        // the view could show; the rest keeps the plain fill.
        const int shown = std::min(m.VisibleGridWidth(), m.gridWidth - m_nHPos);
        if (shown > 0) pDC->BitBlt(m.nameWidth, 0, shown, height, &source, m_nHPos, 0, SRCCOPY);
        source.SelectObject(old);
        DrawBarNotes(pDC);
    }
    // The day frame goes over the copied picture, not into it, so choosing another day needs no
    // rebuild. Row and date are absolute, so the frame moves with scrolling and is left out when
    // its cell is out of view.
    if (m_nHitKind == kPlanHitDay && !m_hitDate.IsEmpty()) {
        const int left = m.nameWidth + m.MonthLeft(m_hitDate.Month()) + (m_hitDate.Day() - 1) * m.dayWidth - m_nHPos;
        const int top = rh * (m_nHitRow - m_nVPos + 2);
        if (left + m.dayWidth > m.nameWidth && left < client.Width() && top >= 2 * rh && top < height)
            Frame(pDC, CRect(std::max(m.nameWidth, left) + 1, top + 1, left + m.dayWidth, top + rh), kPlanSelectionColor);
    }
}

void CPlanCtrl::DrawRowNames(CDC* pDC, const CRect& client)
{
    const PlanMetrics& m = m_metrics;
    const int rh = m.rowHeight;
    const int w = m.charWidth;
    CFont* oldFont = pDC->SelectObject(&m_font);
    pDC->SetBkMode(TRANSPARENT);
    // Runs one row beyond those that fit whole, matching VisibleRowCount, so a partly visible row
    // has both its name and its bars.
    for (int i = 0; i <= client.Height() / rh - 2; ++i) {
        const int r = m_nVPos + i;
        if (r >= m_rows.GetCount()) break;
        CRect text(w, rh * (i + 2), m.nameWidth - w, rh * (i + 3));
        const BOOL selected = m_nHitKind == kPlanHitName && m_nSelectedRow == r;
        if (selected) pDC->FillSolidRect(CRect(w / 2, text.top + 2, m.nameWidth - w / 2, text.bottom - 1), kPlanSelectionColor);
        pDC->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        pDC->DrawText(m_rows.GetText(r), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    pDC->SelectObject(oldFont);
}

void CPlanCtrl::OnSize(UINT nType, int cx, int cy)
{
    m_bRebuild = TRUE;
    CButton::OnSize(nType, cx, cy);
    // The metrics follow the new size at once, so that the ranges fit it.
    m_metrics.clientWidth = cx;
    m_metrics.clientHeight = cy;
    UpdateScrollRanges();
}

// Reports the background as erased, because DrawItem covers the whole client area.
BOOL CPlanCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CPlanCtrl::OnDestroy()
{
    m_gridPicture.DeleteObject();
    m_background.DeleteObject();
    CButton::OnDestroy();
}

BOOL CPlanCtrl::Select(CPoint point)
{
    const int previous = m_nHitKind;
    std::vector<CRect> rects;
    rects.reserve(m_bars.size());
    // These are the rectangles of the last build, in the order of m_bars, so that hit.bar can
    // serve as an index into it.
    for (const CPlanItem* bar : m_bars) rects.push_back(bar->m_rcDrawn);
    const PlanHit hit = PlanHitTest(m_metrics, m_nYear, rects, m_rows.GetCount(), m_nVPos, m_nHPos, point);
    m_nHitKind = hit.kind;
    m_nSelectedBar = hit.bar;
    m_nSelectedRow = hit.nameRow;
    m_nHitRow = hit.dayRow;
    m_hitDate = hit.date;
    // The selection colour of a bar is part of the grid picture, so selecting or leaving one needs
    // a rebuild. Names and day cells are highlighted on every paint anyway.
    if (hit.kind == kPlanHitBar || previous == kPlanHitBar) m_bRebuild = TRUE;
    // A click on nothing still asks for a repaint if something was selected, so that its highlight
    // disappears.
    return hit.kind != kPlanHitNone || previous != kPlanHitNone;
}

void CPlanCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (Select(point)) Repaint();
    if (!m_hWnd) return;
    // Panning can start anywhere right of the name column, header rows included. The capture keeps
    // mouse moves coming when the pointer leaves the control.
    if (point.x >= m_metrics.nameWidth) {
        SetCapture();
        m_bDragging = TRUE;
        m_dragPoint = point;
    }
}

void CPlanCtrl::OnLButtonDblClk(UINT, CPoint)
{
    // The first click of the pair has already run Select, so the parent finds the chosen bar, name
    // or day in the members.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CPlanCtrl::OnRButtonDown(UINT, CPoint point)
{
    // Selecting comes first, so that the menu's commands apply to what was clicked. They go to the
    // parent, which is the menu's owner.
    if (Select(point)) Repaint();
    if (!m_hWnd || m_nContextMenu == 0) return;
    CWnd* target = GetParent();
    if (!target) return;
    CMenu menu;
    if (!menu.LoadMenu(m_nContextMenu)) return;
    const BOOL prepared = g_pfnPrepareListMenu != nullptr;
    if (prepared)
        g_pfnPrepareListMenu(this, &menu);
    else
        TranslateMenu(&menu);
    CPoint screen = point;
    ClientToScreen(&screen);
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTBUTTON, screen.x, screen.y, target);
    // The control may be gone by now (a command from the menu's loop); only the menu is used.
    if (prepared && g_pfnReleaseListMenu) g_pfnReleaseListMenu(nullptr, &menu);
    menu.DestroyMenu();
}

void CPlanCtrl::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging || point.x == m_dragPoint.x) return;
    const int pos = PlanDragPosition(m_nHPos, m_dragPoint.x, point.x, m_ranges.maxH);
    // Moved on even when the position is held at an end, so that turning back pans at once instead
    // of first making up the excess distance.
    m_dragPoint = point;
    if (pos == m_nHPos) return;
    SetHPos(pos);
    Repaint();
}

void CPlanCtrl::OnLButtonUp(UINT, CPoint)
{
    if (m_bDragging) ::ReleaseCapture();
    m_bDragging = FALSE;
}

void CPlanCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int pos = m_nVPos;
    switch (nSBCode) {
        case SB_LINEUP:
        // A page step moves a single row, just like a line step.
        case SB_PAGEUP:
            if (pos > 0) --pos;
            break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN:
            if (pos < m_ranges.maxV) ++pos;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            pos = std::clamp(static_cast<int>(nPos), 0, m_ranges.maxV);
            break;
        default:
            return;
    }
    if (pos == m_nVPos) return;
    SetVPos(pos);
    m_bRebuild = TRUE;
    Repaint();
}

void CPlanCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int pos = m_nHPos;
    switch (nSBCode) {
        case SB_LINELEFT:
        case SB_PAGELEFT:
            // Line and page steps both move by one day's width.
            pos = std::max(pos - m_metrics.dayWidth, 0);
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            pos = std::min(pos + m_metrics.dayWidth, m_ranges.maxH);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            pos = std::clamp(static_cast<int>(nPos), 0, m_ranges.maxH);
            break;
        default:
            return;
    }
    if (pos == m_nHPos) return;
    SetHPos(pos);
    Repaint();
}

// Moves one row per wheel message, however large the delta is, and does nothing at either end.
BOOL CPlanCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    if (zDelta > 0 && m_nVPos > 0)
        OnVScroll(SB_LINEUP, 0, nullptr);
    else if (zDelta < 0 && m_nVPos < m_ranges.maxV)
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    return TRUE;
}
