// The planner grid's geometry with injected metrics, its day kinds, and one month of the plan
// recorded into a page document.
#include "reports/pagedoc/PageDocument.h"
#include "reports/planner/PlanCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// "0" 6 x 12 pixels: rows 20, days 15, names 150; 2026 is no leap year, 2028 is one.
constexpr int kYear = 2026;
PlanMetrics Metrics(int clientWidth = 900, int clientHeight = 300, int year = kYear)
{
    return MakePlanMetrics(6, 12, clientWidth, clientHeight, year);
}

TEST(PlanMetricsTest, LayoutFromTheFontAndTheYear)
{
    const PlanMetrics m = Metrics();
    EXPECT_EQ(20, m.rowHeight);
    EXPECT_EQ(15, m.dayWidth);
    EXPECT_EQ(150, m.nameWidth);
    EXPECT_EQ(365 * 15, m.gridWidth);
    EXPECT_EQ(31 * 15 + 28 * 15, m.MonthLeft(3));
    EXPECT_EQ(366 * 15, Metrics(900, 300, 2028).gridWidth);
    EXPECT_EQ(14, m.VisibleRowCount());
}

TEST(PlanBarRectTest, BarsAcrossTheYearsEnds)
{
    const PlanMetrics m = Metrics();
    struct Row
    {
        CDate from, to;
        int row;
        BOOL drawn;
        int left, right;
    };
    const int dec1 = m.MonthLeft(12);
    const Row rows[] = {
        {CDate(20, 12, kYear - 1), CDate(5, 1, kYear), 0, TRUE, 2, 5 * 15 - 1},
        {CDate(20, 12, kYear), CDate(10, 1, kYear + 1), 1, TRUE, dec1 + 19 * 15 + 2, m.gridWidth - 1},
        // Neither date in the year: the bar spans all of it.
        {CDate(1, 6, kYear - 1), CDate(1, 3, kYear + 1), 2, TRUE, 2, m.gridWidth - 1},
        {CDate(3, 3, kYear), CDate(3, 3, kYear), 3, TRUE, m.MonthLeft(3) + 30 + 2, m.MonthLeft(3) + 45 - 1},
        // Not drawn: an empty to-date, a reversed range, another year, rows out of view.
        {CDate(3, 3, kYear), CDate(), 0, FALSE, 0, 0},
        {CDate(9, 3, kYear), CDate(3, 3, kYear), 0, FALSE, 0, 0},
        {CDate(1, 1, kYear + 1), CDate(5, 1, kYear + 1), 0, FALSE, 0, 0},
        {CDate(3, 3, kYear), CDate(4, 3, kYear), -1, FALSE, 0, 0},
        {CDate(3, 3, kYear), CDate(4, 3, kYear), m.VisibleRowCount(), FALSE, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.from.FormatIso()) + " - " + std::string(r.to.FormatIso()));
        CRect rect(1, 1, 2, 2);
        EXPECT_EQ(r.drawn, PlanBarRect(m, kYear, r.from, r.to, r.row, rect));
        if (!r.drawn) {
            EXPECT_TRUE(rect.IsRectEmpty());
            continue;
        }
        EXPECT_EQ(r.left, rect.left);
        EXPECT_EQ(r.right, rect.right);
        EXPECT_EQ(20 * (r.row + 2) + 3, rect.top);
        EXPECT_EQ(rect.top + 16, rect.bottom);
    }
}

TEST(PlanHitTestTest, BarBeforeNameBeforeDayAtMonthBorders)
{
    const PlanMetrics m = Metrics();
    const int hpos = m.MonthLeft(2) - 30;  // 30 January at the grid's left edge
    CRect bar;
    ASSERT_TRUE(PlanBarRect(m, kYear, CDate(31, 1, kYear), CDate(2, 2, kYear), 1, bar));
    const std::vector<CRect> rects = {CRect(), bar};
    const int rowY = 20 * 3 + 10;  // the second visible row
    auto at = [&](int pictureX, int y, int vpos = 0) {
        return PlanHitTest(m, kYear, rects, 5, vpos, hpos, CPoint(pictureX - hpos + m.nameWidth, y));
    };

    // The bar wins over the day cell under it, on both sides of the month border.
    for (int x : {m.MonthLeft(2) - 5, m.MonthLeft(2) + 5}) {
        const PlanHit hit = at(x, rowY);
        EXPECT_EQ(kPlanHitBar, hit.kind);
        EXPECT_EQ(1, hit.bar);
    }
    // Beside the bar the day cell: the border pixel belongs to the new month.
    struct Cell
    {
        int x;
        CDate date;
    };
    for (const Cell& c : {Cell{m.MonthLeft(2) - 1, CDate(31, 1, kYear)}, Cell{m.MonthLeft(2), CDate(1, 2, kYear)},
                          Cell{m.MonthLeft(3) - 1, CDate(28, 2, kYear)}, Cell{m.MonthLeft(3), CDate(1, 3, kYear)}}) {
        const PlanHit hit = at(c.x, 20 * 2 + 10);
        EXPECT_EQ(kPlanHitDay, hit.kind);
        EXPECT_EQ(c.date, hit.date) << c.x;
        EXPECT_EQ(0, hit.dayRow);
    }
    // Scrolled down two rows, the bar's row is out of view (not drawn) and the rows shift.
    const PlanHit shifted =
        PlanHitTest(m, kYear, {CRect(), CRect()}, 5, 2, hpos, CPoint(m.MonthLeft(2) + 5 - hpos + m.nameWidth, rowY));
    EXPECT_EQ(kPlanHitDay, shifted.kind);
    EXPECT_EQ(3, shifted.dayRow);

    // Name column: a row below the row count is nothing; the header rows never hit.
    EXPECT_EQ(kPlanHitName, PlanHitTest(m, kYear, rects, 5, 0, hpos, CPoint(10, rowY)).kind);
    EXPECT_EQ(1, PlanHitTest(m, kYear, rects, 5, 0, hpos, CPoint(10, rowY)).nameRow);
    EXPECT_EQ(kPlanHitNone, PlanHitTest(m, kYear, rects, 1, 0, hpos, CPoint(10, rowY)).kind);
    EXPECT_EQ(kPlanHitNone, PlanHitTest(m, kYear, rects, 5, 0, hpos, CPoint(m.nameWidth + 20, 39)).kind);
    EXPECT_EQ(kPlanHitNone, PlanHitTest(m, kYear, rects, 5, 0, hpos, CPoint(m.clientWidth, rowY)).kind);
}

TEST(PlanScrollTest, RangesDragAndMonths)
{
    const PlanMetrics m = Metrics();
    // 300 pixels hold 13 rows below the two header rows.
    EXPECT_EQ(0, MakePlanScrollRanges(m, 3).maxV);
    EXPECT_EQ(0, MakePlanScrollRanges(m, 13).maxV);
    EXPECT_EQ(7, MakePlanScrollRanges(m, 20).maxV);
    EXPECT_EQ(m.gridWidth + 150 - 900, MakePlanScrollRanges(m, 3).maxH);
    EXPECT_EQ(0, MakePlanScrollRanges(Metrics(20000), 3).maxH);

    const int maxH = 1000;
    struct Drag
    {
        int pos, lastX, x, expected;
    };
    for (const Drag& d : {Drag{100, 50, 40, 110}, Drag{100, 50, 60, 90}, Drag{10, 0, 500, 0}, Drag{990, 500, 0, maxH},
                          Drag{0, 10, 20, 0}})
        EXPECT_EQ(d.expected, PlanDragPosition(d.pos, d.lastX, d.x, maxH)) << d.pos << " " << d.lastX << " " << d.x;

    EXPECT_EQ(0, PlanMonthPosition(m, 1, 5000));
    EXPECT_EQ(m.MonthLeft(3) + 1, PlanMonthPosition(m, 3, 5000));
    EXPECT_EQ(5000, PlanMonthPosition(m, 12, 5000));
}

TEST(PlanDayKindsTest, WorkWeekHolidaysAndDaysOff)
{
    const int week[7] = {1, 1, 1, 1, 1, 0, 0};
    const std::vector<CDate> holidays = {CDate(1, 1, 2026), CDate(), CDate(25, 12, 2025)};
    const std::vector<PlanDayOff> daysOff = {
        {CDate(24, 12, 2025), TRUE},   // repeating from 2025 on
        {CDate(2, 1, 2026), FALSE},    // once
        {CDate(29, 2, 2024), TRUE},    // repeating leap day
        {CDate(15, 8, 2027), TRUE},    // repeating, but only from 2027
        {CDate(31, 10, 2025), FALSE},  // once, another year
    };
    int kinds[12][31];
    ComputePlanDayKinds(2026, week, holidays, daysOff, kinds);
    EXPECT_EQ(kPlanHoliday, kinds[0][0]);             // New Year
    EXPECT_EQ(kPlanHoliday, kinds[0][1]);             // 2 January, once
    EXPECT_EQ(kPlanFreeWeekday, kinds[0][2]);         // Saturday 3 January
    EXPECT_EQ(kPlanWorkDay, kinds[0][4]);             // Monday 5 January
    EXPECT_EQ(kPlanHoliday, kinds[11][23]);           // 24 December, repeating
    EXPECT_EQ(kPlanWorkDay, kinds[11][24]);           // a holiday date of another year does not count
    EXPECT_EQ(kPlanHoliday, kinds[1][27]);            // 29 February falls on the 28th
    EXPECT_EQ(kPlanFreeWeekday, kinds[7][14]);        // Saturday 15 August: only its weekday
    EXPECT_NE(kPlanHoliday, kinds[9][30]);           // a day off of another year

    ComputePlanDayKinds(2025, week, {}, daysOff, kinds);
    EXPECT_EQ(kPlanHoliday, kinds[11][23]);   // its own year
    EXPECT_EQ(kPlanWorkDay, kinds[7][14]);    // Friday 15 August 2025: the day off starts later
    ComputePlanDayKinds(2024, week, {}, daysOff, kinds);
    EXPECT_NE(kPlanHoliday, kinds[11][23]);   // not in earlier years
    EXPECT_EQ(kPlanHoliday, kinds[1][28]);    // 29 February 2024 itself
    ComputePlanDayKinds(2028, week, {}, daysOff, kinds);
    EXPECT_EQ(kPlanHoliday, kinds[1][28]);    // and in the next leap year
    EXPECT_EQ(kPlanHoliday, kinds[7][14]);
}

// The printed month ------------------------------------------------------------------------------

class PlanPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_grid.m_nYear = kYear;
        m_grid.m_nDayKindsYear = kYear;  // kinds set by the test, not read from the settings
        for (auto& month : m_grid.m_nDayKinds) std::fill(std::begin(month), std::end(month), kPlanWorkDay);
        m_grid.m_nDayKinds[0][2] = kPlanFreeWeekday;
        m_grid.m_nDayKinds[0][0] = kPlanHoliday;
    }
    void AddRows(int count)
    {
        for (int i = m_grid.m_rows.GetCount(), end = i + count; i < end; ++i) {
            CString text;
            text.Format("Name %02d (%d)", i, i);
            m_grid.m_rows.Add(text, static_cast<DWORD>(i + 1));
        }
    }
    void AddBar(DWORD employee, CDate from, CDate to, const char* text)
    {
        auto* bar = new CPlanItem;
        bar->m_nEmployeeId = employee;
        bar->m_dateFrom = from;
        bar->m_dateTo = to;
        bar->m_strText = text;
        bar->m_fillColor = kPlanVacationColor;
        m_grid.m_bars.push_back(bar);
    }
    int Print(int month, BOOL landscape = FALSE, int margin = 0)
    {
        m_doc.Reset();
        const int margins[4] = {margin, margin, margin, margin};
        m_grid.PrintMonth(m_doc, month, "Urlaub und Fehltage   ", landscape, margins);
        return m_doc.GetPageCount();
    }
    std::vector<const CPageItem*> Items(int kind) const
    {
        std::vector<const CPageItem*> v;
        for (int i = 0; i < m_doc.GetItemCount(); ++i)
            if (m_doc.GetItem(i).m_nKind == kind) v.push_back(&m_doc.GetItem(i));
        return v;
    }
    const CPageItem* Text(const char* text) const
    {
        for (const CPageItem* item : Items(kPageItemText))
            if (item->m_strText == text) return item;
        return nullptr;
    }

    CPlanCtrl m_grid;
    CPageDocument m_doc;
};

TEST_F(PlanPrintTest, PagesFromRowsPerPage)
{
    const int perPage = CPlanCtrl::PrintRowsPerPage(2970);
    ASSERT_GT(perPage, 5);
    EXPECT_EQ(1, Print(1));  // no rows: one page with the headers
    EXPECT_TRUE(Text("Januar 2026"));
    AddRows(perPage);
    EXPECT_EQ(1, Print(1));  // exactly a page
    AddRows(1);
    EXPECT_EQ(2, Print(1));
    CString last;
    last.Format("Name %02d (%d)", perPage, perPage);
    int pageBreak = -1, lastRow = -1;
    for (int i = 0; i < m_doc.GetItemCount(); ++i) {
        if (m_doc.GetItem(i).m_nKind == kPageItemPageBreak) pageBreak = i;
        if (m_doc.GetItem(i).m_strText == last) lastRow = i;
    }
    EXPECT_GT(lastRow, pageBreak);  // the row beyond a page starts the next one
    EXPECT_LT(CPlanCtrl::PrintRowsPerPage(2100), perPage);  // landscape holds fewer
}

TEST_F(PlanPrintTest, EveryRowEndsAboveTheBottomMargin)
{
    AddRows(2 * CPlanCtrl::PrintRowsPerPage(2970 - 200));
    for (BOOL landscape : {FALSE, TRUE}) {
        const int bottom = (landscape ? 2100 : 2970) - 100;
        Print(2, landscape, 10);
        int lowest = 0, lowestName = 0, dayLineEnd = 0;
        for (int i = 0; i < m_doc.GetItemCount(); ++i) {
            const CPageItem& item = m_doc.GetItem(i);
            if (item.m_nKind == kPageItemPageBreak) continue;
            lowest = std::max<int>(lowest, std::max(item.m_rect.top, item.m_rect.bottom));
            if (item.m_nKind == kPageItemText && CString(item.m_strText).Left(5) == "Name ")
                lowestName = std::max<int>(lowestName, item.m_rect.bottom);
            if (item.m_nKind == kPageItemLine && item.m_rect.left == item.m_rect.right)
                dayLineEnd = std::max<int>(dayLineEnd, item.m_rect.bottom);
        }
        EXPECT_LE(lowest, bottom) << landscape;
        // The day lines reach the bottom of the last row.
        EXPECT_EQ(lowestName, dayLineEnd) << landscape;
    }
}

TEST_F(PlanPrintTest, BarsClippedToTheMonthShadingAndWeekdays)
{
    AddRows(2);
    AddBar(1, CDate(20, 12, kYear - 1), CDate(5, 1, kYear), "Ski");
    AddBar(2, CDate(28, 1, kYear), CDate(3, 2, kYear), "Kur");
    AddBar(2, CDate(1, 3, kYear), CDate(3, 3, kYear), "März");
    AddBar(7, CDate(2, 1, kYear), CDate(3, 1, kYear), "ohne Zeile");
    Print(1);

    const CPageItem* ski = Text("Ski");
    const CPageItem* kur = Text("Kur");
    ASSERT_TRUE(ski && kur);
    EXPECT_FALSE(Text("März"));
    EXPECT_FALSE(Text("ohne Zeile"));
    const CPageItem* day1 = nullptr;
    const CPageItem* day31 = nullptr;
    for (const CPageItem* t : Items(kPageItemText)) {
        if (t->m_strText == "1" && !day1) day1 = t;
        if (t->m_strText == "31") day31 = t;
    }
    ASSERT_TRUE(day1 && day31);
    EXPECT_EQ(day1->m_rect.left + 10, ski->m_rect.left);  // from 1 January
    EXPECT_EQ(day1->m_rect.left + 5 * (day1->m_rect.Width()) - 10, ski->m_rect.right);
    EXPECT_EQ(day31->m_rect.right - 10, kur->m_rect.right);  // to 31 January
    EXPECT_GT(kur->m_rect.top, ski->m_rect.top);

    // Shading: a holiday and a weekday off, each the full grid height.
    int holiday = 0, weekday = 0;
    for (const CPageItem* r : Items(kPageItemFilledRect)) {
        holiday += r->m_color == kPlanHolidayColor;
        weekday += r->m_color == kPlanFreeWeekdayColor;
    }
    EXPECT_EQ(1, holiday);
    EXPECT_EQ(1, weekday);

    // 1 January 2026 is a Thursday.
    std::string letters;
    for (const CPageItem* t : Items(kPageItemText))
        if (t->m_strText.GetLength() == 1 && t->m_nSize == 8 && t->m_rect.Height() < day1->m_rect.Height() + 1 &&
            t->m_rect.top < day1->m_rect.top)
            letters += t->m_strText.GetString();
    EXPECT_EQ(0u, letters.find("DFSSMDMDFSS"));
    EXPECT_EQ(31u, letters.size());
}

}  // namespace
