/*
 * Draws a scrollable chart of lines, stacked areas or bars inside an owner-drawn button. On screen
 * DrawChart works out scale and layout and renders the whole chart into a bitmap; Paint copies the
 * visible slice and draws the value scale beside it, so scrolling needs no new layout. A size
 * change or an added series clears m_bLayoutValid, and the next paint rebuilds the bitmap. Print
 * mode sends the same content straight to the target context. CalcLayout has to run before any
 * value is placed. The first series leads: it supplies column labels, marked column and target.
 */
#include "controls/chart/LineStatCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGridGrey = RGB(0xE0, 0xE0, 0xE0);
// Nine digits fit into a 32-bit int, and so does the full height of the scale built from them, at
// most 10 * 200000000.
constexpr double kValueLimit = 999999999.0;
constexpr UINT kFrameChanged = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

CString Zeros(int count)
{
    return CString('0', std::max(count, 0));
}

int TextWidth(CDC* pDC, const CString& text)
{
    return pDC->GetTextExtent(text).cx;
}

CString IntText(double value)
{
    CString s;
    s.Format("%d", TruncateChartValue(value));
    return s;
}

// The step of the scale's ten intervals: the smallest number of one significant digit (1 ... 9
// times a power of ten) at which ten steps from a multiple of the step at or below lo reach hi.
// lo <= 0 <= hi, so zero is always a grid line.
long long ScaleStep(long long lo, long long hi, long long* base)
{
    // For lo = -30 and hi = 100 a step of 10 fails, as -30 + 100 is only 70; 20 fits, with the
    // bottom at -40 and the top at 160. When both are 0 the step is 1, so it is never 0 and
    // ValueToPoint can divide by it.
    for (long long power = 1;; power *= 10)
        for (long long digit = 1; digit <= 9; ++digit) {
            const long long step = digit * power;
            // A division rounded up and then negated, since plain integer division would leave lo
            // below the scale: (30 + 19) / 20 = 2 gives -40.
            const long long bottom = lo >= 0 ? 0 : -((-lo + step - 1) / step) * step;
            if (bottom + 10 * step >= hi) {
                *base = bottom;
                return step;
            }
        }
}

void FrameChanged(CWnd* pWnd)
{
    // SWP_FRAMECHANGED makes Windows work out the non-client area again, to which the scroll bar
    // belongs; the other flags keep size, position, z-order and activation.
    if (pWnd->m_hWnd) pWnd->SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
}
}  // namespace

int TruncateChartValue(double value)
{
    // NaN has to be caught before the clamp, which lets it through, and converting it to int is
    // undefined. Everything else is cut toward zero, so 12.9 becomes 12 and -12.9 becomes -12.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -kValueLimit, kValueLimit));
}

// CStatSeries -----------------------------------------------------------------------------------

void CStatSeries::Reset()
{
    m_bIntegerValues = TRUE;
    m_nCount = 0;
    std::fill(std::begin(m_values), std::end(m_values), 0.0);
    m_color = 0;
    m_nType = kStatLines;
    m_nMarkedColumn = -1;
    m_dTarget = 0.0;
    m_targetColor = RGB(0xC0, 0, 0);
}

// Writing beyond the count extends it, and the columns skipped on the way then count too, with the
// value they hold, 0.0 after Reset. A column outside the array is ignored.
void CStatSeries::SetValue(int column, int value)
{
    if (column < 0 || column >= kStatColumns) return;
    if (column >= m_nCount) m_nCount = column + 1;
    m_values[column] = value;
}

void CStatSeries::SetValue(int column, double value)
{
    if (column < 0 || column >= kStatColumns) return;
    // The int overload extends the count; its zero is replaced on the next line.
    SetValue(column, 0);
    m_values[column] = value;
    // One call is enough to give the whole series two decimals in its line labels, and later int
    // values do not undo it; only Reset does here.
    m_bIntegerValues = FALSE;
}

// Columns beyond the count read as 0.0, so ColumnTotal and the stacked areas can add up series of
// different lengths.
double CStatSeries::GetValue(int column) const
{
    return column >= 0 && column < m_nCount ? m_values[column] : 0.0;
}

void CStatSeries::SetCount(int count)
{
    m_nCount = std::clamp(count, 0, kStatColumns - 1);
}

CString CStatSeries::GetLabel(int column) const
{
    return column >= 0 && column < kStatColumns ? m_labels[column] : CString();
}

void CStatSeries::SetLabel(int column, LPCTSTR text)
{
    if (column >= 0 && column < kStatColumns) m_labels[column] = text;
}

// The year appears at the first column and at each January: with English month names a start in
// November 2023 gives Nov'23, Dec, Jan'24, Feb. The column of the current month becomes the marked
// one; when it is not among the columns, the earlier mark stays.
void CStatSeries::SetMonthLabels(CDate start)
{
    CDate today;
    today.SetToday();
    CDate d = start;
    for (int c = 0; c < kStatColumns; ++c) {
        CString label = GetMonthName(d.Month() - 1).Left(3);
        if (c == 0 || d.Month() == 1) {
            CString year;
            year.Format("'%02d", d.GetYear() % 100);
            label += year;
        }
        m_labels[c] = label;
        if (d.Month() == today.Month() && d.GetYear() == today.GetYear()) m_nMarkedColumn = c;
        d.AddMonths(1, 0);
    }
}

// CLineStatCtrl ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLineStatCtrl, CButton)
ON_WM_HSCROLL()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLineStatCtrl::CLineStatCtrl() = default;

CLineStatCtrl::~CLineStatCtrl() = default;

BOOL CLineStatCtrl::AttachDlgItem(UINT id, CWnd* pParent)
{
    if (!SubclassDlgItem(id, pParent)) return FALSE;
    ModifyStyle(0, WS_HSCROLL);
    return TRUE;
}

void CLineStatCtrl::AddSeries(const CStatSeries& series)
{
    // A series beyond the limit is dropped without notice.
    if (m_nSeriesCount >= kStatMaxSeries) return;
    m_bLayoutValid = FALSE;
    m_series[m_nSeriesCount++] = series;
}

void CLineStatCtrl::RemoveAllSeries()
{
    // Slots are reset even where unused, because scale, layout and scroll bar read m_series[0]
    // also when no series is left.
    for (CStatSeries& s : m_series) s.Reset();
    m_nSeriesCount = 0;
}

void CLineStatCtrl::RemoveSeries(int index)
{
    if (index < 0 || index >= m_nSeriesCount) return;
    // The later series move down and keep their order. When index 0 goes, the next series takes
    // over as the leading one.
    for (int i = index; i + 1 < m_nSeriesCount; ++i) m_series[i] = m_series[i + 1];
    m_series[m_nSeriesCount - 1].Reset();
    --m_nSeriesCount;
}

void CLineStatCtrl::ScrollToColumn(int column, BOOL bRedraw)
{
    // Keeps two columns before the wanted one in view: column 7 puts column 5 at the left edge,
    // columns 0 to 2 put column 0 there.
    m_nFirstColumn = std::clamp(column - 2, 0, std::max(m_series[0].m_nCount - 1, 0));
    if (!m_hWnd) return;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, m_nFirstColumn, 0};
    SetScrollInfo(SB_HORZ, &si, TRUE);
    if (bRedraw) RedrawPlot();
}

void CLineStatCtrl::RedrawPlot()
{
    CRect plot;
    GetClientRect(&plot);
    // The scale at the left does not scroll and is left out. The minimum keeps the rectangle from
    // turning inside out in a control narrower than the scale.
    plot.left = std::min<LONG>(plot.right, m_nLabelColumnWidth);
    InvalidateRect(&plot, TRUE);
    UpdateWindow();
}

void CLineStatCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!m_bLayoutValid) FrameChanged(this);
    CRect client;
    GetClientRect(&client);
    Paint(CDC::FromHandle(lpDrawItemStruct->hDC), client);
}

void CLineStatCtrl::OnSize(UINT nType, int cx, int cy)
{
    m_bLayoutValid = FALSE;
    CButton::OnSize(nType, cx, cy);
}

BOOL CLineStatCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as done, since Paint fills the scale column and the plot itself;
    // erasing first would only flicker.
    return TRUE;
}

void CLineStatCtrl::OnDestroy()
{
    // With the handles empty, Paint and EnsureFont create picture and font again when they are
    // next needed.
    m_picture.DeleteObject();
    m_chartFont.DeleteObject();
    CButton::OnDestroy();
}

void CLineStatCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    int first = m_nFirstColumn;
    switch (nSBCode) {
        // A page click moves by one column, just like an arrow click.
        case SB_LINELEFT:
        case SB_PAGELEFT:
            if (first > 0) --first;
            break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT:
            if (first < m_nScrollMax) ++first;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            first = std::clamp(static_cast<int>(nPos), 0, m_nScrollMax);
            break;
        default:
            return;
    }
    // Dragging the thumb sends many messages; those that stay on the same column cost no redraw.
    if (first == m_nFirstColumn) return;
    m_nFirstColumn = first;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, first, 0};
    SetScrollInfo(SB_HORZ, &si, TRUE);
    RedrawPlot();
}

void CLineStatCtrl::UpdateScrollBar()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int visible = m_nColumnWidth > 0 ? (client.Width() - m_nLabelColumnWidth) / m_nColumnWidth : 0;
    // The range lets the view run a little past the last column. With 450 pixels beside the scale
    // and 45 per column, 10 columns are visible, and 24 columns give a maximum of 24 - 10 + 2 =
    // 16.
    m_nScrollMax = std::max(m_series[0].m_nCount - visible + 2, 0);
    // A wider window or fewer columns shrink the range, so the old position may lie outside it.
    m_nFirstColumn = std::clamp(m_nFirstColumn, 0, m_nScrollMax);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, m_nScrollMax, 0, m_nFirstColumn, 0};
    SetScrollInfo(SB_HORZ, &si, TRUE);
    FrameChanged(this);
}

double CLineStatCtrl::ColumnTotal(int column) const
{
    double total = 0.0;
    for (int j = 0; j < m_nSeriesCount; ++j) total += m_series[j].GetValue(column);
    return total;
}

// Finds the range the scale has to cover. Stacked areas need the highest running total, because
// each area starts on top of the one before; the other types need the extremes of the single
// values. With a target the range includes it, so its line stays within the plot.
void CLineStatCtrl::CalcScale()
{
    const int type = GetChartType();
    const CStatSeries& first = m_series[0];
    double maxValue = first.GetValue(0);
    double minValue = type == kStatStackedAreas ? 0.0 : maxValue;
    if (type == kStatStackedAreas) {
        for (int c = 0; c < first.m_nCount; ++c) {
            double running = 0.0;
            for (int j = 0; j < m_nSeriesCount; ++j) {
                running += m_series[j].GetValue(c);
                maxValue = std::max(maxValue, running);
            }
        }
    } else {
        for (int j = 0; j < m_nSeriesCount; ++j)
            for (int c = 0; c < m_series[j].m_nCount; ++c) {
                maxValue = std::max(maxValue, m_series[j].m_values[c]);
                minValue = std::min(minValue, m_series[j].m_values[c]);
            }
    }
    if (type == kStatBarsWithTarget) {
        maxValue = std::max(maxValue, first.m_dTarget);
        minValue = std::min(minValue, first.m_dTarget);
    }
    // The scale holds zero, the smallest and the largest value.
    const double lowest = std::floor(std::min(minValue, 0.0));
    // Rounding outward keeps fractions inside the scale: with nothing below zero, a maximum of
    // 12.3 becomes 13, ScaleStep picks 2 and the scale runs from 0 to 20.
    const double highest = std::ceil(std::max(maxValue, 0.0));
    long long base = 0;
    const long long step = ScaleStep(TruncateChartValue(lowest), TruncateChartValue(highest), &base);
    m_nScaleStep = static_cast<int>(step);
    m_nScaleBase = static_cast<int>(base);
}

// Turns the scale, the text widths in pDC and the size of rect into the measures that
// ValueToPoint, GetValueLabelRect and DrawContent read from the members. It draws nothing.
void CLineStatCtrl::CalcLayout(CDC* pDC, const CRect& rect)
{
    CalcScale();
    const int type = GetChartType();
    const BOOL bars = type != kStatLines && type != kStatStackedAreas;
    const CStatSeries& first = m_series[0];
    int digits = bars ? 4 : 6;
    for (int c = 0; c < first.m_nCount; ++c) {
        auto widen = [&digits](double value) {
            const int width = IntText(value).GetLength();
            // A text that reaches the current width gets one character more than its length, the
            // minus sign included: seven characters raise 6 to 8.
            if (width >= digits) digits = width + 1;
        };
        if (type == kStatStackedAreas)
            widen(ColumnTotal(c));
        else
            for (int j = 0; j < m_nSeriesCount; ++j) widen(m_series[j].GetValue(c));
    }
    if (m_bPrintMode && bars) digits = 3;

    const CSize sample = pDC->GetTextExtent(CString("0000000"));
    m_nLabelColumnWidth = sample.cx;
    m_nLabelHeight = sample.cy + sample.cy / 4;
    const int height = rect.Height();
    // Eleven rows are the ten scale intervals plus half a row above and half a row below them. A
    // height of 240 with 20 for the labels gives rows of 20 and a plot from 10 to 210.
    m_nRowHeight = (height - m_nLabelHeight) / 11;
    if (bars) {
        m_nBarWidth = TextWidth(pDC, Zeros(digits));
        // One bar for each series side by side, plus the width of a digit, which DrawBars splits
        // into the two margins.
        m_nColumnWidth = m_nBarWidth * m_nSeriesCount + TextWidth(pDC, CString("0"));
    } else {
        m_nColumnWidth = TextWidth(pDC, Zeros(digits));
    }
    int contentRight = (first.m_nCount + 1) * m_nColumnWidth + m_nColumnWidth / 2 - 1;
    // A chart of few columns still gets a picture as wide as the room beside the scale.
    if (contentRight < rect.Width() - m_nLabelColumnWidth) contentRight = rect.Width() - m_nLabelColumnWidth;
    m_rcContent.SetRect(0, 0, contentRight, height);
    m_rcPlot.SetRect(m_nColumnWidth / 2, m_nRowHeight / 2, m_rcContent.Width() - m_nColumnWidth,
                     10 * m_nRowHeight + m_nRowHeight / 2);
}

CPoint CLineStatCtrl::ValueToPoint(int column, double value) const
{
    const int plotHeight = m_rcPlot.Height();
    // Position within the ten intervals in percent. With base -40, step 20 and a plot 200 high,
    // the value 60 is 100 of 200 units up, which is 50 percent, and lies 100 pixels below the top
    // of the plot.
    const double share = (value - m_nScaleBase) / (10.0 * m_nScaleStep) * 100.0;
    const int offset = plotHeight - TruncateChartValue(plotHeight * share / 100.0);
    return CPoint(ColumnX(column), m_rcPlot.top + offset);
}

// Puts the label where the line does not run through it: above a peak, below a valley, and toward
// one side on a slope. For the values 10, 5, 8 the label of the 5 goes below its point. A missing
// neighbour counts as not higher. Stacked areas ignore the neighbours and go above whenever there
// is room. The rectangle is in content coordinates, so callers subtract their own shift.
CRect CLineStatCtrl::GetValueLabelRect(CDC* pDC, int column, UINT* pAlign) const
{
    const int type = GetChartType();
    const CStatSeries& first = m_series[0];
    const double value = type == kStatStackedAreas ? ColumnTotal(column) : first.GetValue(column);
    const CPoint p = ValueToPoint(column, value);
    CString text;
    if (first.m_bIntegerValues)
        text = IntText(value);
    else
        text.Format("%.2lf", value);
    const int w = TextWidth(pDC, text) + TextWidth(pDC, CString("A")) / 3;
    CRect r(p.x - w / 2 - 2, 0, p.x + w / 2 + 2, 0);

    const BOOL roomAbove = p.y >= m_nLabelHeight;
    const BOOL roomBelow = p.y <= m_rcPlot.bottom - m_nLabelHeight;
    UINT align = DT_CENTER;
    BOOL above;
    if (type == kStatStackedAreas) {
        above = roomAbove;
    } else {
        const BOOL higherBefore = column > 0 && first.GetValue(column - 1) > value;
        const BOOL higherAfter = column + 1 < first.m_nCount && first.GetValue(column + 1) > value;
        if (higherBefore && higherAfter && roomBelow)
            above = FALSE;
        else if (!higherBefore && !higherAfter && roomAbove)
            above = TRUE;
        else if (higherBefore && !higherAfter) {
            // The line comes down from the upper left, so text above the point moves to the right;
            // below the point it moves left, away from where the line goes on. The next branch
            // mirrors this.
            above = roomAbove;
            align = roomAbove ? DT_RIGHT : DT_LEFT;
        } else if (higherAfter && !higherBefore) {
            above = roomAbove;
            align = roomAbove ? DT_LEFT : DT_RIGHT;
        } else
            above = roomAbove;
    }
    r.top = above ? p.y - m_nLabelHeight : p.y + 2;
    r.bottom = r.top + m_nLabelHeight;
    if (pAlign) *pAlign = align;
    return r;
}

void CLineStatCtrl::EnsureFont(CDC* pDC)
{
    // Created once and then kept. CreatePointFont counts in tenths of a point, so 80 means 8
    // points at the resolution of pDC.
    if (!m_chartFont.GetSafeHandle()) m_chartFont.CreatePointFont(80, "Ms Sans Serif", pDC);
}

void CLineStatCtrl::Paint(CDC* pDC, const CRect& rect)
{
    // RestoreDC undoes the shifted origin and lets go of the local pen before that is destroyed,
    // so each way out has to call it.
    const int saved = pDC->SaveDC();
    pDC->OffsetViewportOrg(rect.left, rect.top);
    const CRect area(0, 0, rect.Width(), rect.Height());
    if (m_bPrintMode) {
        PrintDraw(pDC, area);
    } else {
        // Scrolling leaves the layout valid, so the existing picture is reused and only copied
        // from another offset.
        if (!m_picture.GetSafeHandle() || !m_bLayoutValid) DrawChart(pDC, area);
        // DrawChart leaves no picture when the area is empty or the bitmap cannot be created; then
        // nothing is drawn.
        if (!m_picture.GetSafeHandle()) {
            pDC->RestoreDC(saved);
            return;
        }
    }
    EnsureFont(pDC);

    // The value-label column.
    pDC->FillSolidRect(0, 0, m_nLabelColumnWidth, area.Height(), m_backColor);
    CPen black(PS_SOLID, 1, kBlack);
    pDC->SelectObject(&black);
    pDC->MoveTo(m_nLabelColumnWidth - 1, m_nRowHeight / 2);
    pDC->LineTo(m_nLabelColumnWidth - 1, 11 * m_nRowHeight + 1);

    pDC->SelectObject(&m_chartFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kBlack);
    const BOOL target = GetChartType() == kStatBarsWithTarget;
    const double targetValue = m_series[0].m_dTarget;
    const int targetY = target ? ValueToPoint(0, targetValue).y : 0;
    const int th = pDC->GetTextExtent(CString("00")).cy + 2;
    const int labelRight = m_nLabelColumnWidth - m_nLabelColumnWidth / 7;
    for (int i = 0; i <= 10; ++i) {
        const int centre = m_rcPlot.bottom - i * m_nRowHeight;
        // A scale number closer to the target than one text height would run into the target's own
        // number, which is drawn at its exact height below.
        if (target && std::abs(centre - targetY) < th) continue;
        CString text;
        text.Format("%d", m_nScaleBase + i * m_nScaleStep);
        CRect r(0, centre - m_nRowHeight / 2, labelRight, centre - m_nRowHeight / 2 + m_nRowHeight);
        pDC->DrawText(text, &r, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX);
    }
    if (target) {
        pDC->SetTextColor(m_series[0].m_targetColor);
        CRect r(0, targetY - th / 2, labelRight, targetY - th / 2 + th);
        pDC->DrawText(IntText(targetValue), &r, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
    }

    if (!m_bPrintMode) {
        // The visible part of the picture; what lies beyond its right edge shows the back colour.
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* old = memory.SelectObject(&m_picture);
        const int width = area.Width() - m_nLabelColumnWidth;
        const int source = m_nFirstColumn * m_nColumnWidth;
        // A picture 1000 wide, scrolled to 800 with 450 pixels of room, has 200 left to copy and
        // leaves 250 to fill. Scrolled past its end, it has 0.
        const int shown = std::clamp(m_rcContent.Width() - source, 0, std::max(width, 0));
        pDC->BitBlt(m_nLabelColumnWidth, 0, shown, area.Height(), &memory, source, 0, SRCCOPY);
        if (shown < width)
            pDC->FillSolidRect(m_nLabelColumnWidth + shown, 0, width - shown, area.Height(), m_backColor);
        // A bitmap can be selected into only one context at a time and must be released before it
        // is deleted.
        memory.SelectObject(old);
    }
    pDC->RestoreDC(saved);
}

void CLineStatCtrl::DrawChart(CDC* pDC, const CRect& rect)
{
    // Set before UpdateScrollBar, not after it: showing or hiding the scroll bar changes the
    // client size, and OnSize then clears the flag again so that the next paint lays out for the
    // new size.
    m_bLayoutValid = TRUE;
    CalcLayout(pDC, rect);
    UpdateScrollBar();
    EnsureFont(pDC);

    m_picture.DeleteObject();
    if (m_rcContent.Width() <= 0 || m_rcContent.Height() <= 0) return;
    // Made from pDC, because a new memory context holds a monochrome bitmap and would yield a
    // picture without colours.
    if (!m_picture.CreateCompatibleBitmap(pDC, m_rcContent.Width(), m_rcContent.Height())) return;
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* old = memory.SelectObject(&m_picture);
    memory.FillSolidRect(&m_rcContent, m_backColor);
    DrawContent(&memory, 0);
    memory.SelectObject(old);
}

void CLineStatCtrl::PrintDraw(CDC* pDC, const CRect& rect)
{
    CalcLayout(pDC, rect);
    EnsureFont(pDC);
    // Makes room for the scale at the left of the page. CalcLayout sets the rectangle afresh on
    // each print, so the offset does not add up.
    m_rcPlot.left += m_nLabelColumnWidth + m_nColumnWidth / 2;
    DrawContent(pDC, m_nFirstColumn * m_nColumnWidth);
}

// Draws into the picture with a shift of 0, or onto the page with the width of the columns
// scrolled out. On the page no picture edge cuts those columns off, so print mode skips what would
// fall left of the plot.
void CLineStatCtrl::DrawContent(CDC* pDC, int shift)
{
    const int saved = pDC->SaveDC();
    const int type = GetChartType();
    const BOOL bars = type != kStatLines && type != kStatStackedAreas;
    const int colW = m_nColumnWidth;
    const CRect& plot = m_rcPlot;

    // Grid.
    CPen grid(PS_SOLID, m_bPrintMode ? 4 : 1, kGridGrey);
    pDC->SelectObject(&grid);
    // The loop's limit divides by the column width.
    if (colW > 0)
        for (int i = 0; i <= plot.Width() / colW; ++i) {
            const int x = plot.left + i * colW - shift;
            if (m_bPrintMode && x < plot.left) continue;
            pDC->MoveTo(x, plot.top);
            pDC->LineTo(x, plot.bottom + m_nRowHeight / 2 + 1);
        }
    const int gridLeft = m_bPrintMode ? plot.left - colW / 2 : 0;
    for (int i = 0; i <= 10; ++i) {
        pDC->MoveTo(gridLeft, plot.top + i * m_nRowHeight);
        pDC->LineTo(plot.right, plot.top + i * m_nRowHeight);
    }

    if (type == kStatBarsWithTarget) {
        CPen targetPen(PS_SOLID, 2, m_series[0].m_targetColor);
        pDC->SelectObject(&targetPen);
        const int y = ValueToPoint(0, m_series[0].m_dTarget).y;
        pDC->MoveTo(plot.left - colW / 2 + colW / 10, y);
        pDC->LineTo(plot.right - 1, y);
        // Takes targetPen out of the context before the block ends and destroys it.
        pDC->SelectObject(&grid);
    }

    CPen black(PS_SOLID, 1, kBlack);
    pDC->SelectObject(&black);
    const int axisY = plot.bottom + m_nRowHeight / 2;
    pDC->MoveTo(m_bPrintMode ? plot.left - colW : 0, axisY);
    pDC->LineTo(plot.right, axisY);

    // Column labels of the first series.
    pDC->SelectObject(&m_chartFont);
    pDC->SetBkMode(TRANSPARENT);
    const CStatSeries& first = m_series[0];
    for (int c = m_bPrintMode ? m_nFirstColumn : 0; c < first.m_nCount; ++c) {
        // Lines and areas have their point at ColumnX, while bars fill the column to the right of
        // it; half a column more centres the label under them.
        const int x = ColumnX(c) - shift + (bars ? colW / 2 : 0);
        CRect r(x - colW / 2, m_rcContent.top, x + colW / 2, m_rcContent.bottom - 2);
        pDC->SetTextColor(c == first.m_nMarkedColumn ? kRed : kBlack);
        // Not clipped: a label wider than its column ("Jan'12" over narrow columns) shows whole.
        pDC->DrawText(first.m_labels[c], &r, DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOPREFIX | DT_NOCLIP);
    }
    pDC->SetTextColor(kBlack);

    if (type == kStatLines)
        DrawLines(pDC, shift);
    else if (type == kStatStackedAreas)
        DrawAreas(pDC, shift);
    else
        DrawBars(pDC, shift);
    pDC->RestoreDC(saved);
}

void CLineStatCtrl::DrawMarkedEllipse(CDC* pDC, int column, int shift)
{
    CRect label = GetValueLabelRect(pDC, column, nullptr);
    label.OffsetRect(-shift, 0);
    const int x = ColumnX(column) - shift;
    // At least one column wide and wide enough for the label, with a quarter of the label height
    // to spare above and below. Callers draw the ring before the text, so the text lies on top.
    CRect ring(std::min<LONG>(label.left, x - m_nColumnWidth / 2), label.top - m_nLabelHeight / 4,
               std::max<LONG>(label.right, x + m_nColumnWidth / 2), label.bottom + m_nLabelHeight / 4);
    CPen yellow(PS_SOLID, 2, kYellow);
    CPen* oldPen = pDC->SelectObject(&yellow);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Ellipse(&ring);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

namespace {
// Drawn value labels of line and area charts: the mark at the marked column, then the text.
template <class TextOf>
void DrawValueLabel(CLineStatCtrl& chart, CDC* pDC, int column, int shift, BOOL printMode, TextOf textOf)
{
    UINT align = DT_CENTER;
    CRect r = chart.GetValueLabelRect(pDC, column, &align);
    r.OffsetRect(-shift, 0);
    if (printMode && r.CenterPoint().x < chart.m_rcPlot.left) return;
    const BOOL marked = column == chart.m_series[0].m_nMarkedColumn;
    // In print the marked value stays black; the ring is drawn in both modes.
    pDC->SetTextColor(marked && !printMode ? kRed : kBlack);
    pDC->DrawText(textOf(column), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
}
}  // namespace

void CLineStatCtrl::DrawLines(CDC* pDC, int shift)
{
    std::vector<POINT> points;
    // Goes backwards so that the first series lies on top where lines cross.
    for (int j = m_nSeriesCount - 1; j >= 0; --j) {
        const CStatSeries& s = m_series[j];
        points.clear();
        for (int c = 0; c < s.m_nCount; ++c) {
            CPoint p = ValueToPoint(c, s.m_values[c]);
            p.x -= shift;
            if (m_bPrintMode && p.x < m_rcPlot.left) continue;
            points.push_back(p);
        }
        // A line needs two points; a series with a single one shows none.
        if (points.size() < 2) continue;
        CPen pen(PS_SOLID, 3, s.m_color);
        CPen* old = pDC->SelectObject(&pen);
        pDC->Polyline(points.data(), static_cast<int>(points.size()));
        pDC->SelectObject(old);
    }
    const CStatSeries& first = m_series[0];
    for (int c = 0; c < first.m_nCount; ++c) {
        if (m_bPrintMode && ColumnX(c) - shift < m_rcPlot.left) continue;
        if (c == first.m_nMarkedColumn) DrawMarkedEllipse(pDC, c, shift);
        DrawValueLabel(*this, pDC, c, shift, m_bPrintMode, [&](int col) {
            CString text;
            // Printed values are cut to whole numbers even for a series with decimals.
            if (first.m_bIntegerValues || m_bPrintMode)
                text = IntText(first.m_values[col]);
            else
                text.Format("%.2lf", first.m_values[col]);
            return text;
        });
    }
}

// Works strip by strip from one column to the next. Within a strip each series fills the space
// between the total below it and its own: values of 3 and 4 give one area from 0 to 3 and one from
// 3 to 7.
void CLineStatCtrl::DrawAreas(CDC* pDC, int shift)
{
    const int columns = m_series[0].m_nCount;
    const int n = m_nSeriesCount;
    // Running totals: tops[j][c] the point of series 0 ... j added up in column c.
    std::vector<std::vector<CPoint>> tops(n, std::vector<CPoint>(columns));
    for (int c = 0; c < columns; ++c) {
        double running = 0.0;
        for (int j = 0; j < n; ++j) {
            running += m_series[j].GetValue(c);
            tops[j][c] = ValueToPoint(c, running) - CPoint(shift, 0);
        }
    }
    const int zeroY = ValueToPoint(0, 0.0).y;
    CPen black(PS_SOLID, 1, kBlack);
    for (int c = 0; c + 1 < columns; ++c) {
        if (m_bPrintMode && tops[0][c].x < m_rcPlot.left) continue;
        for (int j = 0; j < n; ++j) {
            // The corners go round the shape, from top left over top right to bottom right and
            // bottom left; in another order the polygon would cross itself.
            POINT shape[4] = {tops[j][c], tops[j][c + 1], {}, {}};
            if (j == 0) {
                shape[2] = {tops[j][c + 1].x, zeroY};
                shape[3] = {tops[j][c].x, zeroY};
            } else {
                shape[2] = tops[j - 1][c + 1];
                shape[3] = tops[j - 1][c];
            }
            CBrush fill(m_series[j].m_color);
            CBrush* oldBrush = pDC->SelectObject(&fill);
            // The areas get no outline; only the topmost total is traced in black below.
            CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
            pDC->Polygon(shape, 4);
            pDC->SelectObject(oldBrush);
            pDC->SelectObject(oldPen);
        }
        if (n > 0) {
            CPen* old = pDC->SelectObject(&black);
            pDC->MoveTo(tops[n - 1][c]);
            pDC->LineTo(tops[n - 1][c + 1]);
            pDC->SelectObject(old);
        }
        if (c == m_series[0].m_nMarkedColumn) DrawMarkedEllipse(pDC, c, shift);
        DrawValueLabel(*this, pDC, c, shift, m_bPrintMode,
                       [this](int col) { return IntText(ColumnTotal(col)); });
    }
}

void CLineStatCtrl::DrawBars(CDC* pDC, int shift)
{
    CFont printFont;
    if (m_bPrintMode) {
        printFont.CreatePointFont(50, "Arial", pDC);
        pDC->SelectObject(&printFont);
    }
    // With bars 32 wide, two series and 8 pixels to spare, the margin is 4 and the gap 2, so the
    // second bar runs from x + 38 to x + 66.
    const int margin = (m_nColumnWidth - m_nBarWidth * m_nSeriesCount) / 2;
    // Bars stand on zero: up for values above it, down for values below it.
    const int zeroY = ValueToPoint(0, 0.0).y;
    const int gap = std::max(m_nBarWidth / 16, 1);
    CPen black(PS_SOLID, 1, kBlack);
    pDC->SelectObject(&black);
    pDC->SetTextColor(kBlack);
    for (int j = 0; j < m_nSeriesCount; ++j) {
        const CStatSeries& s = m_series[j];
        CBrush fill(s.m_color);
        CBrush* oldBrush = pDC->SelectObject(&fill);
        for (int c = 0; c < s.m_nCount; ++c) {
            CPoint p = ValueToPoint(c, s.m_values[c]);
            p.x -= shift;
            if (m_bPrintMode && p.x < m_rcPlot.left) continue;
            const int left = p.x + j * m_nBarWidth + gap + margin;
            const int right = p.x + (j + 1) * m_nBarWidth - gap + margin;
            // A zero draws no bar; any other value at least the outline's two pixels.
            const BOOL below = s.m_values[c] < 0;
            int end = p.y;
            if (s.m_values[c] != 0 && std::abs(end - zeroY) < 2) end = below ? zeroY + 2 : zeroY - 2;
            if (s.m_values[c] != 0) {
                // Rectangle leaves out the lower edge of its box, so a bar going down gets one row
                // more to reach its end.
                CRect bar(left, std::min(end, zeroY), right, std::max(end, zeroY) + (below ? 1 : 0));
                pDC->Rectangle(&bar);
            }
            // The value beside the bar's end: above a bar up, below a bar down.
            CRect label(left, 0, right, 0);
            if (below) {
                // Keeps the label of a long downward bar from crossing the axis at the foot of the
                // chart.
                label.top = std::min(end + 2, static_cast<int>(m_rcPlot.bottom) + m_nRowHeight / 2 - m_nLabelHeight);
                label.bottom = label.top + m_nLabelHeight;
            } else {
                // A bar that reaches the top of the plot has its label moved down into the bar.
                label.top = std::max<LONG>(end - m_nLabelHeight, m_rcPlot.top + 1);
                label.bottom = std::max(zeroY, static_cast<int>(label.top) + m_nLabelHeight);
            }
            pDC->DrawText(IntText(s.m_values[c]), &label, DT_SINGLELINE | DT_CENTER | DT_TOP | DT_NOPREFIX);
        }
        pDC->SelectObject(oldBrush);
    }
    // The font goes only after the context has let go of it.
    pDC->SelectObject(&m_chartFont);
}
