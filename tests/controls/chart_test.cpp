/*
 * Tests a chart control at two levels: its data series and scale arithmetic without a window, then
 * its drawing by reading pixels from a rendered picture. The pixel tests create the window, add
 * series, and render until the layout is valid. Only then do they read the control's plot
 * rectangle, column width and row height, which the layout sets. Expected positions are worked out
 * from those fields and not from fixed pixels. Adding a series makes the layout invalid, so a test
 * that changes the data must render again before it measures.
 */
#include "controls/chart/LineStatCtrl.h"
#include "tests/controls/WidgetTestSupport.h"

#include <QDir>
#include <cmath>
#include <set>
#include <string>
#include <gtest/gtest.h>

namespace {

// Solid fills and grid lines are compared for exact colour, so these values must match the painted
// ones to the bit.
constexpr COLORREF kGreen = RGB(0, 180, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kGrid = RGB(0xE0, 0xE0, 0xE0);

// The position in the vector is the column, so {5, 8} fills columns 0 and 1 and gives a count of
// 2.
CStatSeries Series(std::vector<int> values, COLORREF color = kGreen, int type = kStatBars)
{
    CStatSeries s;
    for (size_t i = 0; i < values.size(); ++i) s.SetValue(static_cast<int>(i), values[i]);
    s.m_color = color;
    s.m_nType = type;
    return s;
}

// Twelve months of the statistics view: labels from 1 January, green bars, a name.
CStatSeries Months(int year, std::vector<int> values)
{
    CStatSeries s = Series(std::move(values));
    // Labels do not add columns: the count comes from the values set before, so four values under
    // month labels still make a chart of four columns.
    s.SetMonthLabels(CDate(1, 1, year));
    s.m_strName = "Arbeitsstunden";
    return s;
}

// A test must call Create before it renders or sends messages. The ASSERT inside Create ends
// Create alone, so the test body runs on after a failure there.
struct ChartWindow : MarkupWindows
{
    CLineStatCtrl chart;
    void Create(int width, int height = 240)
    {
        ASSERT_TRUE(
            chart.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, width, height), &parent, 1083));
    }
    void TearDown() override
    {
        // The chart window is destroyed while the fixture's parent window is still there, before
        // the base class takes its own windows down.
        chart.DestroyWindow();
        MarkupWindows::TearDown();
    }
    // Painted until the picture matches the final size (the scroll bar may come and go once).
    QImage Shown()
    {
        // One rendering plus at most three more, as a scroll bar that appears or goes changes the
        // client area and makes the layout invalid again. The bound keeps a layout that does not
        // settle from looping for ever; the check below then fails instead.
        QImage image = Render(chart.m_hWnd);
        for (int i = 0; i < 3 && !chart.m_bLayoutValid; ++i) image = Render(chart.m_hWnd);
        EXPECT_TRUE(chart.m_bLayoutValid);
        return image;
    }
    // The picture's x of the chart's x on screen.
    int ScreenX(int chartX) const
    {
        // The label column stays put while the plot moves by whole columns. With a label column of
        // 40, columns of 30 and first column 3, chart x 100 lands at 40 + 100 - 90 = 50.
        return chart.m_nLabelColumnWidth + chartX - chart.m_nFirstColumn * chart.m_nColumnWidth;
    }
    BOOL HasBar() const { return (chart.GetStyle() & WS_HSCROLL) != 0; }
};

// Right and bottom are exclusive, and the area is clipped to the picture, so callers may pass a
// rectangle that reaches past an edge. One wholly outside counts 0, which would let an expectation
// of "none" pass.
int CountIn(const QImage& image, COLORREF color, const CRect& area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, image.height()); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, image.width()); ++x)
            if (At(image, x, y) == color) ++n;
    return n;
}

// Text is smoothed: its pixels are counted by their tint.
int CountTint(const QImage& image, const CRect& area, bool (*tint)(COLORREF))
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, image.height()); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, image.width()); ++x)
            if (tint(At(image, x, y))) ++n;
    return n;
}
bool Reddish(COLORREF c)
{
    // Pure RGB(200, 0, 0) passes; the same red blended half with white is about (227, 127, 127)
    // and fails. Only strongly covered text pixels count, and black fails on the red channel.
    return GetRValue(c) > 150 && GetGValue(c) < 110 && GetBValue(c) < 110;
}
bool Dark(COLORREF c)
{
    // Black blended half with white is about 127 in each channel and fails, as do the grid grey
    // and the red of a marked label.
    return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
}

// Series ----------------------------------------------------------------------------------------

TEST(StatSeries, ValuesCountAndLabels)
{
    CStatSeries s;
    EXPECT_EQ(0, s.GetCount());
    // Writing column 11 of an empty series stretches the count to 12, and the columns skipped read
    // as 0.
    s.SetValue(11, 7);
    EXPECT_EQ(12, s.GetCount());
    for (int c = 0; c < 11; ++c) EXPECT_EQ(0.0, s.GetValue(c));
    EXPECT_EQ(7.0, s.GetValue(11));
    EXPECT_TRUE(s.m_bIntegerValues);
    // Both columns lie outside the range a series accepts. The 5.5 is chosen because, if it were
    // stored, it would also clear the whole-number flag.
    s.SetValue(100, 5);
    s.SetValue(-1, 5.5);
    EXPECT_EQ(12, s.GetCount());
    EXPECT_TRUE(s.m_bIntegerValues);  // an ignored write changes nothing
    s.SetValue(3, 2.5);
    EXPECT_FALSE(s.m_bIntegerValues);
    EXPECT_EQ(0.0, s.GetValue(12));
    // The count is held to 99 columns, whatever is asked for.
    s.SetCount(500);
    EXPECT_EQ(99, s.GetCount());

    s.SetLabel(2, "x");
    s.m_strName = "Name";
    s.Reset();
    EXPECT_EQ(0, s.GetCount());
    EXPECT_EQ(-1, s.GetMarkedColumn());
    EXPECT_EQ(RGB(0xC0, 0, 0), s.m_targetColor);
    EXPECT_EQ(CString("x"), s.GetLabel(2));  // labels and name survive a reset
    EXPECT_EQ(CString("Name"), s.GetName());
}

TEST(StatSeries, MonthLabelsCarryTheYearAtTheStartAndEveryJanuaryAndMarkToday)
{
    CDate today;
    today.SetToday();
    CStatSeries s;
    // Starting in November of last year puts a January at column 2 whatever today is, so both
    // places that carry a year are covered.
    s.SetMonthLabels(CDate(1, 11, today.GetYear() - 1));
    CString first, january;
    first.Format("Nov'%02d", (today.GetYear() - 1) % 100);
    january.Format("Jan'%02d", today.GetYear() % 100);
    EXPECT_EQ(first, s.GetLabel(0));
    EXPECT_EQ(CString("Dez"), s.GetLabel(1));
    EXPECT_EQ(january, s.GetLabel(2));
    EXPECT_EQ(CString("Feb"), s.GetLabel(3));
    // Column 2 is this year's January, so a run in March expects 2 + 3 - 1 = 4.
    EXPECT_EQ(2 + today.Month() - 1, s.GetMarkedColumn());
    EXPECT_EQ(0, s.GetCount());
}

// The control's series slots ---------------------------------------------------------------------

TEST(LineStatCtrl, TenSeriesAtMostAndRemovalMovesTheLaterOnesDown)
{
    CLineStatCtrl chart;
    // Each series carries its index in its colour, so the checks can tell which one sits in a
    // slot. The eleventh, index 10, is refused.
    for (int i = 0; i < 11; ++i) chart.AddSeries(Series({i}, RGB(i, 0, 0)));
    EXPECT_EQ(10, chart.m_nSeriesCount);
    EXPECT_EQ(RGB(9, 0, 0), chart.m_series[9].m_color);
    // With ten series the last index is 9, so this removal does nothing. The next one takes out
    // index 2, moves the series coloured 3 into its slot and leaves slot 9 empty.
    chart.RemoveSeries(10);
    chart.RemoveSeries(2);
    EXPECT_EQ(9, chart.m_nSeriesCount);
    EXPECT_EQ(RGB(3, 0, 0), chart.m_series[2].m_color);
    EXPECT_EQ(0, chart.m_series[9].GetCount());
    // Set by hand, as no window exists to do a layout. Removing the series leaves the flag alone;
    // adding one clears it. The scroll test relies on this when it swaps the data.
    chart.m_bLayoutValid = TRUE;
    chart.RemoveAllSeries();
    EXPECT_EQ(0, chart.m_nSeriesCount);
    EXPECT_TRUE(chart.m_bLayoutValid);
    chart.AddSeries(Series({1}));
    EXPECT_FALSE(chart.m_bLayoutValid);
}

// Scale: the lowest grid line and the step of the eleven lines, from zero to the values.
TEST(LineStatCtrl, ScaleFromTheLargestAndSmallestValues)
{
    // The grid lines stand at base + k * step for k from 0 to 10, so base and step fix the whole
    // scale.
    struct Case
    {
        const char* what;
        std::vector<std::vector<int>> series;
        int type;
        double target;
        int base, step;
    };
    // For 0 to 162 a tenth is 16.2, which rounds up to a step of 20 and a top of 200. For -25 to
    // 100 a step of 10 would start at -30 and end at 70, too low, so the step is 20 from -40 to
    // 160. The stacked pair is scaled by its column sums, 30 + 40 = 70 and 60 + 50 = 110, not by
    // its largest single value.
    const Case cases[] = {
        {"no series", {}, kStatBars, 0, 0, 1},
        {"monthly hours up to 162", {{0, 120, 162, 80}}, kStatBars, 0, 0, 20},
        {"a largest value of 100 on the top line", {{0, 100}}, kStatBars, 0, 0, 10},
        {"140 to 171 hours from zero", {{140, 171, 155}}, kStatBars, 0, 0, 20},
        {"values between 5 and 8", {{5, 8, 6}}, kStatLines, 0, 0, 1},
        {"37 rounds up to 40", {{0, 37}}, kStatBars, 0, 0, 4},
        {"95 rounds up to 100", {{0, 95}}, kStatLines, 0, 0, 10},
        {"25 to 150 from zero", {{25, 150}}, kStatLines, 0, 0, 20},
        {"negatives up to zero", {{-25, -3}}, kStatLines, 0, -27, 3},
        {"-5 to 5", {{-5, 5}}, kStatLines, 0, -5, 1},
        {"-3 to 3, both on the scale", {{-3, 3}}, kStatLines, 0, -3, 1},
        {"-25 to 100 bars", {{100, -25, 0}}, kStatBars, 0, -40, 20},
        {"two series, own counts", {{10, 20}, {0, 0, 390}}, kStatLines, 0, 0, 40},
        {"stacked totals from 0", {{30, 60}, {40, 50}}, kStatStackedAreas, 0, 0, 20},
        {"the target widens the scale", {{10, 20}}, kStatBarsWithTarget, 50, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLineStatCtrl chart;
        for (const auto& values : c.series) {
            CStatSeries s = Series(values, kGreen, c.type);
            s.m_dTarget = c.target;
            chart.AddSeries(s);
        }
        // Called directly, since the scale depends on the series alone and needs no window.
        chart.CalcScale();
        EXPECT_EQ(c.base, chart.m_nScaleBase);
        EXPECT_EQ(c.step, chart.m_nScaleStep);
    }
}

// Whatever the values: zero is a grid line and the eleven lines reach the smallest and the largest.
TEST(LineStatCtrl, TheScaleHoldsZeroAndEveryValue)
{
    const std::pair<int, int> ranges[] = {{-3, 3},     {-1, 95},     {7, 7},       {-999, -998}, {140, 171},
                                          {-25, 1234}, {-9999, 11},  {0, 1000001}, {-2, 0},      {1, 1},
                                          {-150, 160}, {-999999999, 999999999}};
    for (auto [low, high] : ranges) {
        CLineStatCtrl chart;
        chart.AddSeries(Series({low, high}, kGreen, kStatBars));
        chart.CalcScale();
        // The widest range spans nearly 2,000,000,000, so ten steps come close to the int limit of
        // 2147483647 or beyond it; the sums are done in long long.
        const long long base = chart.m_nScaleBase, step = chart.m_nScaleStep;
        SCOPED_TRACE(std::to_string(low) + ".." + std::to_string(high) + ": " + std::to_string(base) + " + 10 x " +
                     std::to_string(step));
        // Must stop the test here: a step of zero would make the remainder below divide by zero.
        ASSERT_GT(step, 0);
        // A base that is a multiple of the step puts a grid line exactly on zero, for example -40
        // with step 20 on the third line.
        EXPECT_EQ(0, base % step);
        EXPECT_LE(base, std::min(low, 0));
        EXPECT_GE(base + 10 * step, std::max(high, 0));
    }
}

TEST(LineStatCtrl, HugeAndUnreadableValuesKeepTheScaleFinite)
{
    CLineStatCtrl chart;
    CStatSeries s = Series({0}, kGreen, kStatLines);
    s.SetValue(1, 1e300);
    // NaN compares false with every number, so it could upset a search for the smallest and
    // largest value. The scale expected here is that of the other two values.
    s.SetValue(2, std::nan(""));
    chart.AddSeries(s);
    chart.CalcScale();
    EXPECT_EQ(0, chart.m_nScaleBase);
    // 1e300 is cut to 999999999, a tenth of which rounds up to 100000000.
    EXPECT_EQ(100000000, chart.m_nScaleStep);
    EXPECT_EQ(999999999, TruncateChartValue(1e300));
    EXPECT_EQ(-999999999, TruncateChartValue(-1e300));
}

// Drawing -------------------------------------------------------------------------------------

TEST_F(ChartWindow, BarsStandOnThePlotWithTheirHeightsColourAndPlace)
{
    Create(480);
    const std::vector<int> values = {0, 20, 162, 80, 40, 100, 120, 140, 60, 10, 30, 50};
    chart.AddSeries(Months(2012, values));
    const QImage image = Shown();
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("chart.png"))));

    // A reference to the control's own rectangle, so it is taken after the rendering that fills it
    // in.
    const CRect& plot = chart.m_rcPlot;
    EXPECT_EQ(0, chart.m_nScaleBase);
    // Ten steps of 20 make the plot 200 units high, the divisor used for the bar tops: 162 reaches
    // 162/200, or 81 percent, of the height.
    EXPECT_EQ(20, chart.m_nScaleStep);
    EXPECT_EQ(10 * chart.m_nRowHeight, plot.Height());
    // The bar is centred in its column, then narrowed by the gap on both sides, which is at least
    // one pixel even for thin bars.
    const int margin = (chart.m_nColumnWidth - chart.m_nBarWidth) / 2;
    const int gap = std::max(chart.m_nBarWidth / 16, 1);
    // Whole columns that fit beside the labels. The loop leaves out the last of them, so no probe
    // falls near the picture's edge.
    const int visible = (image.width() - chart.m_nLabelColumnWidth) / chart.m_nColumnWidth;
    for (int c = 0; c < std::min<int>(visible - 1, 12); ++c) {
        SCOPED_TRACE(c);
        const int left = ScreenX(plot.left + c * chart.m_nColumnWidth + gap + margin);
        const int right = ScreenX(plot.left + c * chart.m_nColumnWidth + chart.m_nBarWidth - gap + margin);
        const int mid = (left + right) / 2;
        // Height from the value; a zero draws no bar.
        const int expectedTop = plot.top + plot.Height() - plot.Height() * values[c] / 200;
        if (values[c] == 0) {
            EXPECT_EQ(0, CountIn(image, kGreen, CRect(left, plot.top, right, plot.bottom + 1)));
            continue;
        }
        EXPECT_EQ(RGB(0, 0, 0), At(image, mid, expectedTop));  // the outline's top
        // Tested as "not black" and not as white, so the check does not depend on what lies behind
        // the bar at that height.
        EXPECT_NE(RGB(0, 0, 0), At(image, mid, expectedTop - 1));
        EXPECT_EQ(kGreen, At(image, mid, expectedTop + 1));
        EXPECT_EQ(kGreen, At(image, mid, plot.bottom - 2));
        EXPECT_EQ(RGB(0, 0, 0), At(image, left, plot.bottom - 2));  // the outline's left side
        EXPECT_NE(kGreen, At(image, left - 1, plot.bottom - 2));
    }
    // Grid lines stand for 0, 20 ... 200: the top one is grid grey left of the first bar.
    EXPECT_EQ(kGrid, At(image, ScreenX(plot.left + 1), plot.top));
    // The value-label column ends in a black line.
    EXPECT_EQ(RGB(0, 0, 0), At(image, chart.m_nLabelColumnWidth - 1, plot.top + 5));
}

// Bars stand on zero: a negative one hangs below the zero grid line, a zero month shows none.
TEST_F(ChartWindow, BarsStandOnZeroAndNegativeOnesHangBelowIt)
{
    Create(480);
    chart.AddSeries(Months(2012, {-25, 0, 100, 10}));
    const QImage image = Shown();
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("chart-negative.png"))));
    const CRect& plot = chart.m_rcPlot;
    // The positions below are reckoned from this scale, so a different one ends the test at once.
    ASSERT_EQ(-40, chart.m_nScaleBase);
    ASSERT_EQ(20, chart.m_nScaleStep);
    const int zeroY = chart.ValueToPoint(0, 0).y;
    EXPECT_EQ(plot.bottom - 2 * chart.m_nRowHeight, zeroY);  // the third grid line
    EXPECT_EQ(kGrid, At(image, ScreenX(plot.left + 1), zeroY));
    const int margin = (chart.m_nColumnWidth - chart.m_nBarWidth) / 2;
    // Gives the picture's x at the centre of a column's bar, clear of the outline on either side.
    const auto mid = [&](int c) { return ScreenX(plot.left + c * chart.m_nColumnWidth + margin + chart.m_nBarWidth / 2); };
    // -25 lies one and a quarter rows under the zero line, as a row stands for 20.
    const int minusY = chart.ValueToPoint(0, -25).y;
    // The bar must be taller than five pixels, or probes a few pixels from its ends would say
    // little about its fill.
    EXPECT_GT(minusY, zeroY + 5);
    EXPECT_EQ(kGreen, At(image, mid(0), (zeroY + minusY) / 2));
    EXPECT_NE(kGreen, At(image, mid(0), zeroY - 3));  // nothing above zero
    EXPECT_NE(kGreen, At(image, mid(0), minusY + 3));
    const int left1 = ScreenX(plot.left + chart.m_nColumnWidth), right1 = left1 + chart.m_nColumnWidth;
    EXPECT_EQ(0, CountIn(image, kGreen, CRect(left1, plot.top, right1, plot.bottom + 1)));  // the zero month
    const int hundredY = chart.ValueToPoint(2, 100).y;
    EXPECT_GE(hundredY, plot.top);
    EXPECT_EQ(kGreen, At(image, mid(2), (hundredY + zeroY) / 2));
    EXPECT_NE(kGreen, At(image, mid(2), zeroY + 3));  // stands on zero, not on the plot's bottom
}

TEST_F(ChartWindow, TheCurrentMonthsLabelIsRed)
{
    Create(900);
    CDate today;
    today.SetToday();
    // Starting in January of the current year makes the marked column today's month less one;
    // equal values give each month the same bar.
    chart.AddSeries(Months(today.GetYear(), std::vector<int>(12, 50)));
    const QImage image = Shown();
    const int marked = today.Month() - 1;
    ASSERT_EQ(marked, chart.m_series[0].m_nMarkedColumn);
    const int labelTop = chart.m_rcPlot.bottom + chart.m_nRowHeight / 2 + 1;
    for (int c = 0; c < 12; ++c) {
        const int x = ScreenX(chart.m_rcPlot.left + c * chart.m_nColumnWidth);
        const CRect band(x, labelTop, x + chart.m_nColumnWidth, image.height());
        // Compares two truths, so it fails both when the current month has no red and when another
        // month has some.
        EXPECT_EQ(c == marked, CountTint(image, band, Reddish) > 0) << c;
    }
}

// A column label wider than its column (hours below 1000 give columns of five digits, and "Jan'12"
// is wider) reaches beyond its column instead of being cut at its edges.
TEST_F(ChartWindow, AColumnLabelWiderThanItsColumnIsDrawnWhole)
{
    Create(900);
    CStatSeries months = Months(2012, {0, 0, 6, 4, 0, 0, 0, 0, 0, 0, 0, 0});
    const CString label = "Januar 2012";
    // Set after Months has written its labels, which would otherwise replace this one at column 0.
    months.SetLabel(0, label);
    chart.AddSeries(months);
    const QImage image = Shown();
    CClientDC dc(&chart);
    // Measured in the chart's own font, so the width agrees with the drawn text. The old font goes
    // back before the device context is released.
    CFont* old = dc.SelectObject(&chart.m_chartFont);
    const int textWidth = dc.GetTextExtent(label).cx;
    dc.SelectObject(old);
    const int colW = chart.m_nColumnWidth;
    // Guarantees an overhang of at least five pixels; with a narrower text the strip examined
    // below could be empty.
    ASSERT_GT(textWidth, colW + 10);
    // A centred label sticks out equally on both sides: a text of 70 over a column of 30 reaches
    // 20 pixels beyond each edge.
    const int overhang = (textWidth - colW) / 2;
    const int labelTop = chart.m_rcPlot.bottom + chart.m_nRowHeight / 2 + 1;
    const int columnLeft = chart.m_rcPlot.left;  // bars: the first label's column starts at the plot's left
    const CRect outside(ScreenX(columnLeft - overhang + 1), labelTop, ScreenX(columnLeft), image.height());
    EXPECT_GT(CountTint(image, outside, Dark), 0);
}

TEST_F(ChartWindow, TheScrollBarComesOnlyWhenTheColumnsDoNotFitAndScrollingOnlyCopies)
{
    Create(900);
    chart.AddSeries(Months(2012, std::vector<int>(12, 50)));
    Shown();
    EXPECT_FALSE(HasBar());
    EXPECT_EQ(0, chart.m_nScrollMax);

    // Narrowed from 900 to 250, where twelve columns no longer fit, so the bar must appear during
    // the next rendering.
    chart.MoveWindow(0, 0, 250, 240);
    const QImage before = Shown();
    ASSERT_TRUE(HasBar());
    EXPECT_GT(chart.m_nScrollMax, 0);
    // Kept to show that scrolling reuses the bitmap: a rebuilt picture would have a new handle.
    const HGDIOBJ picture = chart.m_picture.GetSafeHandle();

    chart.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(1, chart.m_nFirstColumn);
    EXPECT_EQ(1, chart.GetScrollPos(SB_HORZ));
    const QImage after = Render(chart.m_hWnd);
    EXPECT_TRUE(chart.m_bLayoutValid);
    EXPECT_EQ(picture, chart.m_picture.GetSafeHandle());  // no new picture
    const int colW = chart.m_nColumnWidth;
    const int lcw = chart.m_nLabelColumnWidth;
    CRect client;
    chart.GetClientRect(&client);
    // After one step to the right, each pixel tested must equal the one a column further right in
    // the earlier picture. Rows are sampled in threes, and the columns stop where the earlier
    // picture ends.
    for (int y = 0; y < client.Height(); y += 3)
        for (int x = lcw; x + colW < before.width(); ++x)
            ASSERT_EQ(At(before, x + colW, y), At(after, x, y)) << x << "," << y;
    // The value labels stay where they were.
    EXPECT_EQ(before.copy(0, 0, lcw, client.Height()), after.copy(0, 0, lcw, client.Height()));

    chart.SendMessage(WM_HSCROLL, SB_LINELEFT);
    chart.SendMessage(WM_HSCROLL, SB_LINELEFT);  // at 0 already: nothing
    EXPECT_EQ(0, chart.m_nFirstColumn);
    // The thumb position travels in the high word; 500 is far past the end and is held to the
    // maximum.
    chart.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 500));
    EXPECT_EQ(chart.m_nScrollMax, chart.m_nFirstColumn);
    chart.SendMessage(WM_HSCROLL, SB_LINERIGHT);  // at the maximum: nothing
    EXPECT_EQ(chart.m_nScrollMax, chart.m_nFirstColumn);
    // Past the picture's right edge the plot shows the back colour.
    const QImage end = Render(chart.m_hWnd);
    EXPECT_EQ(RGB(255, 255, 255), At(end, end.width() - 1, chart.m_rcPlot.top + 3));

    // A jump to a column puts it third; new data keeps the position until the next rebuild.
    chart.ScrollToColumn(5, TRUE);
    // Third place means two columns stay visible before it: 5 - 2 = 3.
    EXPECT_EQ(3, chart.m_nFirstColumn);
    chart.RemoveAllSeries();
    chart.AddSeries(Months(2012, {10, 20}));
    EXPECT_EQ(3, chart.m_nFirstColumn);
    // The rebuild finds two columns that fit into 250 pixels, so the position returns to 0 and the
    // bar goes.
    Shown();
    EXPECT_EQ(0, chart.m_nFirstColumn);
    EXPECT_FALSE(HasBar());
}

TEST_F(ChartWindow, NoSeriesDrawsTheGridTheAxisAndTheLabelsOnly)
{
    Create(400);
    const QImage image = Shown();
    EXPECT_EQ(0, chart.m_nScaleBase);
    EXPECT_EQ(1, chart.m_nScaleStep);
    // Gathers each distinct colour right of the labels, with the alpha byte masked off. A single
    // smoothed text pixel in the plot would add a shade and fail the comparison.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = chart.m_nLabelColumnWidth; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    // Back colour, grid and the black axis; nothing else in the plot.
    EXPECT_EQ((std::set<QRgb>{0xFFFFFF, 0xE0E0E0, 0x000000}), colours);
    // The area ends one pixel before the column's black border line, so the dark pixels counted
    // come from the scale's labels.
    EXPECT_GT(CountTint(image, CRect(0, 0, chart.m_nLabelColumnWidth - 1, image.height()), Dark), 20);
}

TEST_F(ChartWindow, LinesAreasAndTargetEachDraw)
{
    Create(900);
    CDate today;
    today.SetToday();

    // Lines: the first series on top, its labels, and a yellow ring at the marked column.
    CStatSeries first = Series({10, 50, 30}, kGreen, kStatLines);
    first.m_nMarkedColumn = 1;
    chart.AddSeries(first);
    // Same values as the first series, so the two lines coincide and the colour at a point tells
    // which was drawn last.
    chart.AddSeries(Series({10, 50, 30}, kBlue, kStatLines));
    QImage image = Shown();
    const CPoint p = chart.ValueToPoint(1, 50);
    EXPECT_EQ(kGreen, At(image, ScreenX(p.x), p.y));
    EXPECT_GT(CountIn(image, RGB(255, 255, 0), CRect(0, 0, image.width(), image.height())), 10);
    // The marked value's label in red beside its point (below it: 50 lies on the top grid line).
    EXPECT_GT(CountTint(image,
                        CRect(ScreenX(p.x) - 30, p.y - 2 * chart.m_nLabelHeight, ScreenX(p.x) + 30,
                              p.y + 2 * chart.m_nLabelHeight),
                        Reddish),
              0);

    // Stacked areas: the second series lies on the first.
    chart.RemoveAllSeries();
    chart.AddSeries(Series({30, 60, 30}, kGreen, kStatStackedAreas));
    chart.AddSeries(Series({40, 50, 40}, kBlue, kStatStackedAreas));
    image = Shown();
    // Half a column past the first point, the lower area is about 45 high (between 30 and 60) and
    // the total about 90 (between 70 and 110). So 10 falls in the green, 70 in the blue and 110
    // above both. With a step of 20 none of these heights lies on a grid line.
    const int x = ScreenX(chart.ColumnX(0) + chart.m_nColumnWidth / 2);
    const int yLow = chart.ValueToPoint(0, 10).y, yHigh = chart.ValueToPoint(0, 70).y;
    EXPECT_EQ(kGreen, At(image, x, yLow));
    EXPECT_EQ(kBlue, At(image, x, yHigh));
    EXPECT_EQ(RGB(255, 255, 255), At(image, x, chart.ValueToPoint(0, 110).y));

    // Bars with a target: the line in the target colour and its label beside the scale.
    chart.RemoveAllSeries();
    CStatSeries target = Series({10, 20}, kGreen, kStatBarsWithTarget);
    target.m_dTarget = 35;
    target.m_targetColor = RGB(200, 0, 0);
    chart.AddSeries(target);
    image = Shown();
    const int ty = chart.ValueToPoint(0, 35).y;
    // Covers the three pixel rows around the target's height, since the bottom is exclusive. More
    // than 100 matching pixels means a long line and not a stray mark.
    EXPECT_GT(CountIn(image, RGB(200, 0, 0), CRect(chart.m_nLabelColumnWidth, ty - 1, image.width(), ty + 2)),
              100);
    EXPECT_GT(CountTint(image, CRect(0, ty - 10, chart.m_nLabelColumnWidth, ty + 10), Reddish), 0);
}

}  // namespace
