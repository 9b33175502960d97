// The report lists: typed sorting, the widths layout, the footer strip following the columns,
// selection notifications, sums, plain texts and the owner drawing of rows with mark-up.
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/NewListCtrl3.h"
#include "tests/controls/WidgetTestSupport.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr UINT kListId = 60;

// Parent of the list and receiver of its notifications. The selection messages are posted, so a
// test must call PumpPending before it reads selections.
class ListHost : public CWnd
{
public:
    std::vector<int> selections;  // wParam of every WM_LIST_SELCHANGED, as posted

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LIST_SELCHANGED) selections.push_back(static_cast<int>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Makes inherited layout members public, so that the tests can set base widths and the stretch
// column directly and read the flag a divider drag sets.
class TestList : public CNewListCtrl3
{
public:
    using CNewListCtrl2::m_baseWidths;
    using CNewListCtrl2::m_bColumnResized;
    using CNewListCtrl2::m_nStretchColumn;
};

// A top window holds the host, and the host holds the list with the footer strip directly below
// it. Both are 400 pixels wide, so footer cells can stand under their columns. The two know
// nothing of each other until a test calls SetFooter.
class ReportListTest : public ::testing::Test
{
protected:
    CWnd top;
    ListHost host;
    TestList list;
    CColumnWnd footer;

    void SetUp() override
    {
        VisualStyleLevel(2);
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 520, 340, nullptr, nullptr));
        ASSERT_TRUE(host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 500, 300), &top, 1));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                                R(0, 0, 400, 200), &host, kListId));
        ASSERT_TRUE(footer.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 200, 400, 220), &host, 61));
        list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    }
    // Destroying the top window takes the host, the list and the footer with it.
    void TearDown() override { top.DestroyWindow(); }

    // One column of the given type filled with texts; row i carries item data i + 1.
    void Fill(int type, const std::vector<const char*>& texts)
    {
        list.DeleteAllRows();
        list.SetColumnCount(1);
        list.SetColumn(0, "A", LVCFMT_LEFT, type);
        for (size_t i = 0; i < texts.size(); ++i) {
            const int row = list.AddItem(texts[i], -1);
            // The item data keeps the place a text had when it was added, counted from 1, and
            // moves with its row when the list is sorted.
            list.SetItemData(row, i + 1);
        }
    }
    // Reads the item data from top to bottom: {2, 1, 3} means that the text added second now
    // stands first.
    std::vector<int> Order()
    {
        std::vector<int> order;
        for (int r = 0; r < list.GetItemCount(); ++r) order.push_back(static_cast<int>(list.GetItemData(r)));
        return order;
    }
};

TEST_F(ReportListTest, EachColumnTypeSortsByItsKeyAndOrderAlikeThroughTheCallback)
{
    struct Case
    {
        int type;
        std::vector<const char*> texts;
        std::vector<int> order;
    };
    // Numbers take a comma as the decimal sign, so 2,5 comes before 10. Equal numbers keep their
    // order when ascending and swap it when descending: rows 1 and 4 give 1, 4 and then 4, 1.
    // Month and day ignore the year, so 03.01.1990 precedes 02.02.1950. A trailing number counts
    // before the text in front of it: both 3s precede Raum 9, and A 3 precedes B 3. A time may be
    // a bare hour. Type 11 leaves the rows as they were added.
    const Case cases[] = {
        {kColText, {"b", "A", "c"}, {2, 1, 3}},
        // Umlauts sort as their base letters, as in the list and combo boxes.
        {kColText, {"Zander", "\xC4rger", "\xD6zdemir", "Abel", "\xDC" "bel", "\xE4rmel", "Stra\xDF" "e", "Strasse"},
         {4, 2, 6, 3, 8, 7, 5, 1}},
        {kColNumber, {"10", "2,5", "10,5", "10"}, {2, 1, 4, 3}},
        {kColNumberDesc, {"10", "2,5", "10,5", "10"}, {3, 4, 1, 2}},
        {kColDate, {"03.01.2012", "", "01.01.2012", "01.01.2012"}, {2, 3, 4, 1}},
        {kColDateDesc, {"03.01.2012", "", "01.01.2012", "01.01.2012"}, {1, 4, 3, 2}},
        {kColTime, {"17:45", "7:05", "9"}, {2, 3, 1}},
        {kColMonthDay, {"02.02.1950", "03.01.1990"}, {2, 1}},
        {kColTrailingNum, {"Raum 10", "Raum 9", "B 3", "A 3"}, {4, 3, 2, 1}},
        {kColTrailingNumDesc, {"Raum 9", "B 3", "Raum 10", "A 3"}, {3, 1, 4, 2}},
        {kColDateTime, {"02.01.2012 10:00", "01.01.2012 12:00", "", "01.01.2012 08:00"}, {4, 2, 1, 3}},
        {kColDateTimeDesc, {"01.01.2012 08:00", "", "02.01.2012 10:00", "01.01.2012 12:00"}, {2, 3, 4, 1}},
        {kColDateTime, {"05.01.2012", "01.01.2012 08:00"}, {1, 2}},  // no time part: equal
        {11, {"b", "a"}, {1, 2}},
    };
    for (const Case& c : cases) {
        Fill(c.type, c.texts);
        list.SortByColumn(0);
        EXPECT_EQ(Order(), c.order) << "keyed, type " << c.type;
        // Filling again restores the order of adding; otherwise the callback would start from rows
        // that are already sorted and prove nothing.
        Fill(c.type, c.texts);
        list.SortItems(&CNewListCtrl2::CompareItems, reinterpret_cast<DWORD_PTR>(&list));
        EXPECT_EQ(Order(), c.order) << "callback, type " << c.type;
        list.SortByColumn(0);  // a second click sorts the same way again
        EXPECT_EQ(Order(), c.order) << "again, type " << c.type;
    }
}

TEST_F(ReportListTest, ACallerComparisonThatIsNoOrderEndsAndKeepsEveryRow)
{
    Fill(kColText, {"e", "d", "c", "b", "a", "f", "g"});
    // Answers 1 for every pair, so each row claims to be greater than the other. The sort must
    // still come to an end.
    list.SortByColumn(0, [](LPARAM, LPARAM, LPARAM) { return 1; });
    std::vector<int> order = Order();
    // No particular order can be expected after such a comparison. Sorting the item data shows
    // that each row is still there exactly once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // Rock-paper-scissors over the item data.
    list.SortByColumn(0, [](LPARAM a, LPARAM b, LPARAM) { return ((a - b + 3) % 3 == 1) ? 1 : -1; });
    // The comparison above puts 2 over 1, 3 over 2 and 1 over 3: (1 - 3 + 3) % 3 is 1 as well.
    // This circle has no greatest row.
    order = Order();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ReportListTest, BaseWidthsAreSpreadOverTheWidthAndTheFooterFollows)
{
    list.SetFooter(&footer);
    list.SetColumnCount(3);
    struct Case
    {
        int width;
        int stretch;
        int widths[3];
    };
    // The base widths 100, 50 and 50 add up to 200. Without a stretch column, 400 doubles each of
    // them. With stretch column 1 the others keep 150 and it gets the remaining 250 less 2 pixels,
    // which is 248. At 150 the base widths do not fit and stay as they are, so the columns
    // overflow.
    const Case cases[] = {
        {400, -1, {200, 100, 100}},
        {400, 1, {100, 248, 50}},
        {150, -1, {100, 50, 50}},
        {150, 1, {100, 50, 50}},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that no case builds on the layout before it.
        list.m_baseWidths = {100, 50, 50};
        list.m_nStretchColumn = c.stretch;
        list.LayoutColumns(c.width);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list.GetColumnWidth(i), c.widths[i]) << c.width << " " << c.stretch << " col " << i;
            EXPECT_EQ(footer.m_widths[i], c.widths[i]);
        }
    }
}

TEST_F(ReportListTest, AfterTheUserDragsADividerLayoutLeavesWidthsAloneAndTheFooterFollowsTheDrag)
{
    list.SetFooter(&footer);
    list.SetColumnCount(2);
    list.m_baseWidths = {100, 100};
    list.m_nStretchColumn = -1;
    list.LayoutColumns(400);
    ASSERT_EQ(list.GetColumnWidth(0), 200);

    // A press on the divider between the columns and a drag 30 pixels to the right.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    const int y = 5;
    // The divider stands at 200, the right edge of column 0, and the press one pixel left of it
    // still catches it. Moving from 199 to 229 adds 30, which makes the column 230 wide.
    header->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(199, y));
    header->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(229, y));
    header->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(229, y));
    EXPECT_EQ(list.m_bColumnResized, 1);
    EXPECT_EQ(list.GetColumnWidth(0), 230);
    EXPECT_EQ(footer.m_widths[0], 230);

    // A layout from the base widths would give 300 / 2 = 150 for each column. The 230 shows that
    // neither the new size nor the explicit LayoutColumns call overrides the user's width.
    list.MoveWindow(0, 0, 300, 200, TRUE);
    PumpPending();
    list.LayoutColumns(300);
    EXPECT_EQ(list.GetColumnWidth(0), 230);

    // The view makes its columns anew (the column choice shows one more): the widths are laid out
    // again, so the new column is not left 0 pixels wide.
    list.SetColumnCount(3);
    const int chars[] = {10, 10, 10};
    list.SetColumnWidthChars(-1, chars);
    // With the flag back at 0 the layout rules the widths again, until the next drag.
    EXPECT_EQ(list.m_bColumnResized, 0);
    EXPECT_GT(list.GetColumnWidth(2), 50);
    EXPECT_EQ(footer.m_widths[2], list.GetColumnWidth(2));
}

TEST_F(ReportListTest, TheFooterKeepsAsManyCellsAsTheListHasColumns)
{
    list.SetFooter(&footer);
    list.SetColumnCount(4);
    for (int i = 0; i < 4; ++i) footer.SetColumnText(i, "9", FALSE);
    EXPECT_EQ(footer.m_nColumnCount, 4);
    list.SetColumnCount(2);  // no stale sums right of the last column
    EXPECT_EQ(footer.m_nColumnCount, 2);
    // Changing the column count also clears the cells that remain: cell 0 no longer holds its 9.
    // Sums must therefore be written after the columns are set.
    EXPECT_STREQ(footer.GetColumnText(0), "");
    list.SetColumnCount(3);
    EXPECT_EQ(footer.m_nColumnCount, 3);
}

TEST_F(ReportListTest, HorizontalScrollingShiftsTheFooterCells)
{
    list.SetFooter(&footer);
    list.SetColumnCount(3);
    // Three columns of 250 make 750 pixels in a list 400 wide, so there is room to scroll by 50.
    for (int i = 0; i < 3; ++i) list.SetColumnWidth(i, 250);
    list.AddItem("x", -1);
    list.Scroll(CSize(50, 0));
    EXPECT_GT(list.GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(footer.m_nOffset, list.GetScrollPos(SB_HORZ));
    // A layout while the columns still overflow (the window made narrower) keeps the cells under
    // their columns.
    const int pos = list.GetScrollPos(SB_HORZ);
    // The base widths still add up to 750, more than the 300 given, so the scroll position has to
    // survive this layout.
    list.m_baseWidths = {250, 250, 250};
    list.LayoutColumns(300);
    EXPECT_EQ(list.GetScrollPos(SB_HORZ), pos);
    EXPECT_EQ(footer.m_nOffset, pos);
    // Now 300 pixels of columns fit into 400 and nothing is left to scroll.
    list.m_baseWidths = {100, 100, 100};
    list.LayoutColumns(400);  // a new layout starts the footer at the left again
    EXPECT_EQ(footer.m_nOffset, 0);
}

TEST_F(ReportListTest, SelectionChangesArePostedLossFirstAndChecksPostNothing)
{
    Fill(kColText, {"a", "b", "c"});
    list.SelectItem(1);
    list.SelectItem(2);
    list.SelectItem(3);  // beyond the rows: nothing
    PumpPending();
    // Moving from row 1 to row 2 posts the loss as -1 before the new row, so a handler that acts
    // on each message ends with the row that is selected now.
    EXPECT_EQ(host.selections, (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(list.GetNextSelectedItem(nullptr), 2);
    EXPECT_EQ(list.GetItemState(2, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));

    host.selections.clear();
    // Ticking a box changes the item's state just as selecting does, so the list also hears of it
    // as an item change. It must not pass that on as a new selection.
    list.EnableCheckBoxes(TRUE);
    list.SetCheck(0, TRUE);
    list.SetCheck(0, FALSE);
    PumpPending();
    EXPECT_TRUE(host.selections.empty());

    list.SelectItem(-1);
    PumpPending();
    EXPECT_EQ(host.selections, (std::vector<int>{-1}));
    EXPECT_EQ(list.GetNextSelectedItem(nullptr), -1);
}

TEST_F(ReportListTest, NextSelectedRowStartsAfterTheGivenRow)
{
    Fill(kColText, {"a", "b", "c", "d"});
    list.EnableMultiSelect(TRUE);
    list.SetItemSelected(1, TRUE);
    list.SetItemSelected(3, TRUE);
    int row = -1;
    // The argument is both start and result: the search begins after the given row, so -1 begins
    // at the top, and the row found is written back for the next call.
    EXPECT_EQ(list.GetNextSelectedItem(&row), 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(list.GetNextSelectedItem(&row), 3);
    EXPECT_EQ(list.GetNextSelectedItem(&row), -1);  // 3 is the last row: unchanged
    EXPECT_EQ(row, 3);
    row = 2;
    list.SetItemSelected(3, FALSE);
    EXPECT_EQ(list.GetNextSelectedItem(&row), -1);
    // Starting at 2, before the last row, a search without a hit sets the row to -1, whereas
    // starting at the last row left it at 3. Callers should go by the return value, which is -1
    // both times.
    EXPECT_EQ(row, -1);
}

TEST_F(ReportListTest, FooterSumsReadTheLeadingNumberAndTheUnit)
{
    list.SetFooter(&footer);
    struct Case
    {
        std::vector<const char*> texts;
        int mode;
        const char* unit;
        const char* footerText;
    };
    // Reading a number stops at a comma but accepts a point: 7,5 counts as 7 and gives 9, while
    // 7.5 gives 9.50. Tags before a number are skipped. Without a given unit the one in the cells
    // is used. Mode 0 adds up, mode 1 divides by all rows (9 / 3 = 3) and mode 2 counts the rows.
    const Case cases[] = {
        {{"7,5 h", "2 h"}, 0, nullptr, "9 h"},      {{"7.5 h", "2 h"}, 0, nullptr, "9.50 h"},
        {{"3", "", "6"}, 1, "Std", "\xD8 3 Std"},   {{"<b>4 EUR", "<red>5 EUR"}, 0, "", "9 EUR"},
        {{"a", "b", "c"}, 2, "Zeilen", "3 Zeilen"},
    };
    for (const Case& c : cases) {
        Fill(kColText, c.texts);
        // A known text in the cell shows that the sum has really replaced it.
        footer.SetColumnText(0, "old", FALSE);
        list.SetFooterSum(0, c.mode, c.unit);
        EXPECT_STREQ(footer.GetColumnText(0), c.footerText);
    }
    // Mode 3 writes nothing, so the cell keeps the text of the last case.
    list.SetFooterSum(0, 3, nullptr);
    EXPECT_STREQ(footer.GetColumnText(0), "3 Zeilen");
}

TEST_F(ReportListTest, PlainTextsDropTheMarkUpInItsOrderAndRowKindsMeasureOne)
{
    struct Case
    {
        const char* raw;
        const char* plain;
    };
    // Tags are recognised in the order bold, tab, colour, in either letter case. One that comes
    // too late is ordinary text: after a colour or a tab, <b> stays visible.
    const Case cases[] = {
        {"<b><tab><red>Summe", "Summe"},
        {"<red><b>x", "<b>x"},
        {"<B><GREEN>7", "7"},
        {"<group>Abteilung", "Abteilung"},
        {"<subgroup>Teil", "Teil"},
        {"<line>", ""},
        {"<proz>50", ""},
        {"<icon>3", "3"},
        {"<tab><b>y", "<b>y"},
    };
    list.SetColumnCount(1);
    for (const Case& c : cases) {
        list.DeleteAllRows();
        list.AddItem(c.raw, -1);
        EXPECT_STREQ(list.GetPlainText(0, 0), c.plain) << c.raw;
    }
    // With a width of 1 these rows cannot widen a column that is fitted to its contents, however
    // long the group title is.
    for (const char* kind : {"<group>A very long group title", "<subgroup>Teil", "<line>"}) {
        list.DeleteAllRows();
        list.AddItem(kind, -1);
        EXPECT_EQ(list.GetCellWidth(0, 0), 1) << kind;
    }
    list.DeleteAllRows();
    list.AddItem("Summe", -1);
    const int plain = list.GetCellWidth(0, 0);
    list.SetCellText(0, 0, "<red>Summe");
    EXPECT_EQ(list.GetCellWidth(0, 0), plain);
    // Rules out that both widths were equal merely because each measured 1.
    EXPECT_GT(plain, 1);
}

TEST_F(ReportListTest, RowColoursEndWithDeleteAllRows)
{
    Fill(kColText, {"a", "b"});
    list.SetRowColors(1, RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(list.GetRowBackColor(1), RGB(1, 2, 3));
    // 0xFFFFFF is the answer for a row without a colour of its own. After DeleteAllRows it is also
    // the answer for row 1, which no longer exists.
    EXPECT_EQ(list.GetRowBackColor(0), 0xFFFFFFu);
    list.DeleteAllRows();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetRowBackColor(1), 0xFFFFFFu);
}

TEST_F(ReportListTest, ARightClickWithoutContextMenuShowsNothingAndKeepsTheMark)
{
    Fill(kColText, {"a", "b"});
    list.SetSelectionMark(0);
    CRect r;
    list.GetItemRect(1, &r, LVIR_LABEL);
    // The notification is built by hand and sent to the host, the list's parent, which is where a
    // list control reports a right click. It names row 1 while the mark is on row 0, so a handler
    // that moved the mark would show.
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = list.m_hWnd;
    nm.hdr.idFrom = kListId;
    nm.hdr.code = NM_RCLICK;
    nm.iItem = 1;
    nm.ptAction = r.CenterPoint();
    host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(list.GetSelectionMark(), 0);
}

// ---- drawing ---------------------------------------------------------------------------------

class ReportListDrawTest : public ReportListTest
{
protected:
    void SetUp() override
    {
        ReportListTest::SetUp();
        list.SetColumnCount(2);
        list.SetColumnWidth(0, 120);
        list.SetColumnWidth(1, 106);  // a text area of 100
        // Strong colours that differ from each other and from the canvas, so that a single pixel
        // tells which one was used.
        list.m_groupBackColor = RGB(10, 200, 10);
        list.m_selectBackColor = RGB(200, 10, 10);
    }
    // Calls DrawItem directly with a structure filled in as for a real paint, so no screen output
    // is needed. The canvas is as large as the list, so the row's rectangle applies to it
    // unchanged. The selected look comes from state alone; the row need not be selected in the
    // list.
    std::unique_ptr<GdiCanvas> DrawRow(int row, UINT state = 0)
    {
        auto canvas = std::make_unique<GdiCanvas>(400, 200, RGB(1, 1, 1));
        CRect bounds;
        list.GetItemRect(row, &bounds, LVIR_BOUNDS);
        DRAWITEMSTRUCT dis{ODT_LISTVIEW,     kListId, static_cast<UINT>(row),
                           ODA_DRAWENTIRE,   state,   list.m_hWnd,
                           canvas->dc.m_hDC, bounds,  0};
        list.DrawItem(&dis);
        return canvas;
    }
    CRect CellArea(int row, int column)
    {
        CRect r;
        list.GetSubItemRect(row, column, LVIR_LABEL, r);
        return r;
    }
};

TEST_F(ReportListDrawTest, PercentBarsAreCutToTheirLimitsAndColouredBySign)
{
    struct Case
    {
        const char* text;
        int width;
        COLORREF color;
    };
    // The text area is 100 pixels wide, so one percent is one pixel: 50 gives 50. Small values and
    // texts without a number get at least 5 pixels, and 150 is cut to 98. The sign changes just
    // the colour: -30 is 30 pixels long. COLORREF holds blue, green, red from the high byte down,
    // so 0x64E032 is a green and 0x5050E0 a red.
    const Case cases[] = {
        {"<proz>50", 50, 0x64E032},  {"<proz>1", 5, 0x64E032}, {"<proz>150", 98, 0x64E032},
        {"<proz>-30", 30, 0x5050E0}, {"<proz>x", 5, 0x64E032},
    };
    for (const Case& c : cases) {
        list.DeleteAllRows();
        list.AddItem("a", -1);
        list.SetCellText(0, 1, c.text);
        auto canvas = DrawRow(0);
        const CRect cell = CellArea(0, 1);
        const int y = (cell.top + cell.bottom) / 2;
        int width = 0;
        // Counts along the middle line of the cell, so the result is the length of the bar.
        for (int x = cell.left; x < cell.right; ++x)
            if (canvas->At(x, y) == c.color) ++width;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_NE(canvas->At(cell.left + 3, cell.top + 1), c.color) << "two pixels free at the top";
        EXPECT_EQ(canvas->At(cell.left + 3, cell.top + 2), c.color);
    }
}

TEST_F(ReportListDrawTest, GroupRowsSpanAllColumnsAndSelectionWinsOverTheGroupColours)
{
    list.AddItem("<group>Abteilung", -1);
    list.SetCellText(0, 1, "ignored");
    const CRect last = CellArea(0, 1);
    const int y = last.top + 1;
    auto plain = DrawRow(0);
    // A pixel close to the right edge of the last column shows that the group's background runs
    // across all columns and does not end with the first.
    EXPECT_EQ(plain->At(last.right - 2, y), list.m_groupBackColor);
    EXPECT_EQ(plain->At(CellArea(0, 0).left + 1, y), list.m_groupBackColor);
    auto selected = DrawRow(0, ODS_SELECTED);
    EXPECT_EQ(selected->At(last.right - 2, y), list.m_selectBackColor);
    // Not one pixel of the group colour may remain under the selection.
    EXPECT_EQ(CountColor(*selected, list.m_groupBackColor, CRect(0, 0, 400, 200)), 0);
}

TEST_F(ReportListDrawTest, IndentedRedCellsStartTwentyPixelsIn)
{
    CFont font;
    font.CreatePointFont(100, "Ms Shell Dlg");
    list.SetFont(&font);
    list.AddItem("<b><red>Summe", -1);
    auto normal = DrawRow(0);
    list.SetItemText(0, 0, "<b><tab><red>Summe");
    auto marked = DrawRow(0);
    list.SetItemText(0, 0, "<red><b>x");
    auto literal = DrawRow(0);
    const CRect cell = CellArea(0, 0);
    // Finds the leftmost and rightmost pixel in the dark red of the text, 0xC0. If there is none,
    // left stays 10000 and right -1, which the ASSERT_GE below catches.
    auto span = [&](const GdiCanvas& c) {
        int left = 10000, right = -1;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (c.At(x, y) == 0xC0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::make_pair(left, right);
    };
    const auto [nl, nr] = span(*normal);
    const auto [ml, mr] = span(*marked);
    ASSERT_GE(nr, nl);
    // Both rows start with the same letter in the same font, so the margin and the letter's own
    // edge cancel out and the indent remains.
    EXPECT_EQ(ml - nl, 20);
    // "<b>" after the colour is text: wider than a bare "x".
    const auto [ll, lr] = span(*literal);
    EXPECT_GT(lr - ll, 15);
}

TEST_F(ReportListDrawTest, SelectedRowsUseTheSelectionColoursAndRowColoursApplyOtherwise)
{
    list.AddItem("a", -1);
    list.SetRowColors(0, RGB(0, 0, 250), RGB(0, 0, 0));
    const CRect cell = CellArea(0, 1);
    auto plain = DrawRow(0);
    // The point lies near the right edge of a cell without text, so it shows the row's background.
    EXPECT_EQ(plain->At(cell.right - 4, cell.top + 1), RGB(0, 0, 250));
    auto selected = DrawRow(0, ODS_SELECTED);
    EXPECT_EQ(selected->At(cell.right - 4, cell.top + 1), list.m_selectBackColor);
}

TEST_F(ReportListTest, AReportListWithItsFooterStripRenders)
{
    list.SetFooter(&footer);
    footer.SetColors(0xFFFFFF, 0);
    footer.SetFooterStyle();
    list.SetColumnCount(3);
    list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
    list.SetColumn(1, "Stunden", LVCFMT_RIGHT, kColNumber);
    list.SetColumn(2, "Anteil", LVCFMT_LEFT, kColText);
    // One row for each kind of content: a group title, plain cells, an indented and a red cell
    // with a negative bar, a line and a bold total.
    const char* rows[][3] = {{"<group>Verwaltung", "", ""},
                             {"Meier", "7,5", "<proz>60"},
                             {"<tab>Schulz", "<red>12", "<proz>-20"},
                             {"<line>", "", ""},
                             {"<b>Summe", "<b>19,5", ""}};
    for (auto& r : rows) {
        const int row = list.AddItem(r[0], -1);
        list.SetCellText(row, 1, r[1]);
        list.SetCellText(row, 2, r[2]);
    }
    // Sample texts, one for each column, from which the list takes the column widths.
    const LPCTSTR templates[] = {"Verwaltung", "000,00", "0000000000"};
    list.SetColumnWidthTemplates(0, templates);
    footer.SetColumnText(1, "<b>19,5 h", TRUE);
    list.SelectItem(1);
    PumpPending();
    EXPECT_EQ(footer.m_widths[1], list.GetColumnWidth(1));
    const QImage image = Render(host.m_hWnd);
    // The picture goes to the current directory for a person to look at; the test itself checks
    // that it was saved and that the footer follows the list's columns.
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("report_list.png"))));
}

}  // namespace

// A row added without an image reports "none" (-1), not image 0; a row that does not exist 0.
TEST_F(ReportListTest, ARowWithoutImageReportsNone)
{
    list.SetColumnCount(2);
    const int plain = list.AddItem("ohne", -1);
    const int pictured = list.AddItem("mit", 3);
    EXPECT_EQ(list.GetItemImage(plain), -1);
    EXPECT_EQ(list.GetItemImage(pictured), 3);
    // The list has two rows, so 99 does not exist. The 0 is also the number of a real image, so
    // the answer alone does not tell a missing row from a row with image 0.
    EXPECT_EQ(list.GetItemImage(99), 0);
}
