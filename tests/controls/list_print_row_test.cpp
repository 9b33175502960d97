// A report list's rows printed one at a time into a memory context, its drag image, its column
// sums and its sort by date (equal dates by the time of the next column).
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/ListDateSort.h"
#include "controls/lists/NewListCtrl3.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kBlue = RGB(164, 204, 255);
constexpr int kW = 300, kH = 24;

// A bitmap in a memory context, filled with kBack.
struct MemoryPicture
{
    CDC dc;
    CBitmap bitmap;
    MemoryPicture()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kW, kH, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kW, kH, kBack);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // The smallest rectangle of pixels of the colour (or, with bOther, of any other than kBack
    // and the colour) inside area.
    CRect Ink(COLORREF color, const CRect& area, bool bOther = false) const
    {
        CRect r(area.right, area.bottom, area.left, area.top);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = At(x, y);
                if (bOther ? (c != color && c != kBack) : c == color) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
            }
        return r.IsRectEmpty() ? CRect() : r;
    }
    bool SameAs(const MemoryPicture& other) const
    {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(x, y) != other.At(x, y)) return false;
        return true;
    }
};

// Counts the cell reads that sorting and printing make.
class CountedList : public CNewListCtrl3
{
public:
    int reads = 0;
    CString GetPlainText(int row, int column) override
    {
        ++reads;
        return CNewListCtrl3::GetPlainText(row, column);
    }
};

// Columns of 80 (left), 60 (right) and 70 (centre) with a gap of 6.
const int kWidths[] = {80, 60, 70};
constexpr int kGap = 6;

class ListPrintRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED, 0, 0, 520, 340, nullptr, nullptr));
        for (CNewListCtrl2* list :
             {static_cast<CNewListCtrl2*>(&base), static_cast<CNewListCtrl2*>(&drawn)}) {
            ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED,
                                     R(0, 0, 400, 200), &top, list == &base ? 60 : 61));
            list->SetColumnCount(3);
            list->SetColumn(0, "Name", LVCFMT_LEFT, kColText);
            list->SetColumn(1, "Std", LVCFMT_RIGHT, kColNumber);
            list->SetColumn(2, "Tag", LVCFMT_CENTER, kColText);
        }
    }
    void TearDown() override { top.DestroyWindow(); }
    void Row(CNewListCtrl2& list, const char* a, const char* b = "", const char* c = "")
    {
        const int row = list.AddItem(a, -1);
        list.SetCellText(row, 1, b);
        list.SetCellText(row, 2, c);
    }
    std::unique_ptr<MemoryPicture> Print(CNewListCtrl2& list, int row, BOOL bShade, int right = kW)
    {
        auto picture = std::make_unique<MemoryPicture>();
        list.PrintRow(&picture->dc, CRect(0, 0, right, kH), kWidths, kGap, row, bShade);
        return picture;
    }
    static CRect Cell(int i)
    {
        int x = 0;
        for (int k = 0; k < i; ++k) x += kWidths[k] + kGap;
        return CRect(x, 0, x + kWidths[i], kH);
    }

    CWnd top;
    CNewListCtrl2 base;
    CountedList drawn;
};

TEST_F(ListPrintRow, TitleAndFooterRowsAreNavyBandsWithWhiteTextsOfBothClasses)
{
    CColumnWnd strip;
    ASSERT_TRUE(strip.Create("", WS_CHILD | BS_OWNERDRAW, R(0, 200, 400, 220), &top, 62));
    drawn.SetFooter(&strip);
    strip.SetColumnText(0, "Summe", FALSE);
    strip.SetColumnText(1, "96", FALSE);
    for (CNewListCtrl2* list : {static_cast<CNewListCtrl2*>(&base), static_cast<CNewListCtrl2*>(&drawn)}) {
        SCOPED_TRACE(list == &base ? "base" : "drawn");
        // The row is cut at 200: the third cell (from 212) is skipped, the band stops there.
        auto titles = Print(*list, -1, FALSE, 200);
        EXPECT_EQ(titles->At(0, 0), kNavy);
        EXPECT_EQ(titles->At(199, kH - 1), kNavy);
        EXPECT_EQ(titles->At(200, kH / 2), kBack);
        EXPECT_TRUE(titles->Ink(kBack, CRect(200, 0, kW, kH), true).IsRectEmpty());
        // Every title centred in its cell, in white.
        for (int i = 0; i < 2; ++i) {
            const CRect ink = titles->Ink(RGB(255, 255, 255), Cell(i));
            ASSERT_FALSE(ink.IsRectEmpty()) << i;
            EXPECT_NEAR(ink.left - Cell(i).left, Cell(i).right - ink.right, 2) << i;
        }
    }
    // The footer row: the strip's texts by the columns' alignment; a list without strip has none.
    auto footer = Print(drawn, -2, TRUE);
    EXPECT_EQ(footer->At(0, 0), kNavy);
    const CRect sum = footer->Ink(RGB(255, 255, 255), Cell(1));
    ASSERT_FALSE(sum.IsRectEmpty());
    EXPECT_GE(sum.right, Cell(1).right - 2);
    EXPECT_LE(footer->Ink(RGB(255, 255, 255), Cell(0)).left, Cell(0).left + 2);
    EXPECT_TRUE(Print(base, -2, FALSE)->Ink(RGB(255, 255, 255), CRect(0, 0, kW, kH)).IsRectEmpty());
}

TEST_F(ListPrintRow, DataRowsPrintTheirTextsAsTheClassReadsThem)
{
    // Each row printed by PrintRow matches the expected text drawn by DrawText in its colour.
    struct Case
    {
        bool drawnClass;
        const char* cell;
        const char* printed;
        COLORREF color;
        BOOL shade;
    };
    const Case cases[] = {
        {false, "Anna", "Anna", RGB(0, 0, 0), FALSE},
        {false, "Anna", "Anna", RGB(0, 0, 0), TRUE},
        {false, "<green>8", "<green>8", RGB(0, 0, 0), FALSE},  // the base knows no mark-up
        {true, "Anna", "Anna", RGB(0, 0, 0), TRUE},            // shading has no effect
        {true, "<b><tab>Anna", "Anna", RGB(0, 0, 0), FALSE},   // cut without effect
        {true, "<green>8", "8", RGB(0, 144, 32), FALSE},
        {true, "<red>-3", "-3", RGB(192, 0, 0), FALSE},
        {true, "<b><red>x", "x", RGB(192, 0, 0), FALSE},
        {true, "<red><b>x", "<b>x", RGB(192, 0, 0), FALSE},
        {true, "<gray>x", "<gray>x", RGB(0, 0, 0), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawnClass ? "drawn " : "base ") + c.cell);
        CNewListCtrl2& list = c.drawnClass ? static_cast<CNewListCtrl2&>(drawn) : base;
        list.DeleteAllItems();
        Row(list, "", c.cell, c.cell);
        auto picture = Print(list, 0, c.shade);
        MemoryPicture expected;
        expected.dc.SetBkMode(TRANSPARENT);
        if (c.shade && !c.drawnClass) expected.dc.FillSolidRect(0, 0, kW, kH, RGB(230, 230, 230));
        expected.dc.SetTextColor(c.color);
        for (int i = 1; i < 3; ++i) {
            CRect cell = Cell(i);
            const UINT align = i == 1 ? DT_RIGHT : DT_CENTER;
            // A text wider than its cell ("<green>8" in the right-aligned one) is cut at its end.
            expected.dc.DrawText(CString(c.printed), &cell,
                                 align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        EXPECT_TRUE(picture->SameAs(expected));
    }
}

TEST_F(ListPrintRow, GroupSubgroupAndRuleRowsSpanTheWholeRow)
{
    Row(drawn, "<group>Nord", "x", "y");
    Row(drawn, "<subgroup>Team", "x", "y");
    Row(drawn, "<line>");
    const CRect all(0, 0, kW, kH);

    auto group = Print(drawn, 0, TRUE);
    EXPECT_EQ(group->Ink(kBlue, all), all);
    const CRect text = group->Ink(RGB(0, 0, 0), all);
    ASSERT_FALSE(text.IsRectEmpty());
    // Only the rest of the first cell, from the row's left; the other cells are not printed.
    MemoryPicture plain;
    EXPECT_LT(text.Width(), plain.dc.GetTextExtent(CString("<group>Nord")).cx);
    EXPECT_LE(text.right, plain.dc.GetTextExtent(CString("Nord")).cx + 1);

    auto subgroup = Print(drawn, 1, FALSE);
    EXPECT_TRUE(subgroup->Ink(kBlue, all).IsRectEmpty());
    EXPECT_EQ(subgroup->At(kW - 1, 0), kBack);
    EXPECT_LE(subgroup->Ink(RGB(0, 0, 0), all).right, plain.dc.GetTextExtent(CString("Team")).cx + 1);

    auto rule = Print(drawn, 2, FALSE);
    const CRect line = rule->Ink(kBlue, all);
    EXPECT_EQ(line.left, 0);
    EXPECT_GE(line.right, kW - 1);
    EXPECT_EQ(line.Height(), 4);
    EXPECT_NEAR(line.CenterPoint().y, kH / 2, 1);
}

TEST_F(ListPrintRow, DragImageIsAsLargeAsTheRowWithItsHotSpotBelowTheHeader)
{
    Row(drawn, "Anna", "8", "Mo");
    Row(drawn, "Bert", "7", "Di");
    drawn.SetColumnWidth(0, 90);
    drawn.SetColumnWidth(1, 50);
    drawn.SetColumnWidth(2, 40);
    CRect bounds;
    ASSERT_TRUE(drawn.GetItemRect(1, &bounds, LVIR_BOUNDS));
    CRect header;
    drawn.GetHeaderCtrl()->GetWindowRect(&header);

    CImageList images;
    const CPoint hot = drawn.CreateRowDragImage(1, &images);
    EXPECT_EQ(hot, CPoint(bounds.left + 2, bounds.top + header.Height()));
    ASSERT_EQ(images.GetImageCount(), 1);
    IMAGEINFO info{};
    ASSERT_TRUE(images.GetImageInfo(0, &info));
    EXPECT_EQ(CRect(info.rcImage).Size(), bounds.Size());

    // The image shows the row's text on white.
    MemoryPicture picture;
    picture.dc.FillSolidRect(0, 0, kW, kH, RGB(255, 255, 255));
    images.Draw(&picture.dc, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_FALSE(picture.Ink(RGB(255, 255, 255), CRect(0, 0, 90, bounds.Height()), true).IsRectEmpty());

    CImageList none;
    EXPECT_EQ(drawn.CreateRowDragImage(5, &none), CPoint(0, 0));
    EXPECT_EQ(none.GetSafeHandle(), nullptr);
}

TEST_F(ListPrintRow, SumColumnReadsIntegersWithoutSeparatorsAndIsZeroOutsideTheList)
{
    Row(drawn, "a", "1.234", "<b>5");
    Row(drawn, "b", "5,6", "<group>x");
    Row(drawn, "c", "-10", "7");
    EXPECT_EQ(drawn.SumColumn(1), 1234 + 56 - 10);
    EXPECT_EQ(drawn.SumColumn(2), 5 + 7);
    EXPECT_EQ(drawn.SumColumn(3), 0);
    EXPECT_EQ(drawn.SumColumn(-1), 0);
}

// ---- sorting by date --------------------------------------------------------------------------

class ListDateSort : public ListPrintRow
{
protected:
    // Rows of (date, time); row i carries item data i + 1.
    void Fill(const std::vector<std::pair<const char*, const char*>>& rows)
    {
        drawn.DeleteAllRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            Row(drawn, rows[i].first, rows[i].second);
            drawn.SetItemData(static_cast<int>(i), i + 1);
        }
    }
    std::vector<int> Order()
    {
        std::vector<int> order;
        for (int r = 0; r < drawn.GetItemCount(); ++r)
            order.push_back(static_cast<int>(drawn.GetItemData(r)));
        return order;
    }
};

TEST_F(ListDateSort, PairsCompareByDateThenByTheTimeOfTheNextColumn)
{
    struct Case
    {
        const char *date1, *time1, *date2, *time2;
        int expected;
    };
    const Case cases[] = {
        {"1.3.2024", "", "2.3.2024", "", -1},
        {"2.3.2024", "07:00", "1.3.2024", "09:00", 1},
        {"1.3.2024", "07:00", "1.3.2024", "09:30", -1},
        {"1.3.2024", "9:30", "1.3.2024", "7:00", 1},
        {"1.3.2024", "07:00", "1.3.2024", "07:00", 0},
        {"1.3.2024", "", "1.3.2024", "07:00", 0},  // a time that is missing: equal
        {"Urlaub", "", "1.3.2024", "", 0},         // a date that does not read: equal
        {"1.3.2024", "", "", "", 0},
        {"24.12 - 6.1.2013", "", "25.12.2012", "", -1},  // a range reads as its start
        {"24.12.2012 - 31.12.2012", "", "24.12.2012", "08:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date1) + " " + c.time1 + " / " + c.date2 + " " + c.time2);
        Fill({{c.date1, c.time1}, {c.date2, c.time2}});
        const auto list = reinterpret_cast<LPARAM>(static_cast<CNewListCtrl2*>(&drawn));
        EXPECT_EQ(CompareListRowsByDate(1, 2, list), c.expected);
        EXPECT_EQ(CompareListRowsByDate(2, 1, list), -c.expected);
    }
    // Item data of no row, and the time read from the column after the sort column.
    EXPECT_EQ(CompareListRowsByDate(1, 99, reinterpret_cast<LPARAM>(static_cast<CNewListCtrl2*>(&drawn))), 0);
}

TEST_F(ListDateSort, SortingKeysEachRowOnceAndOrdersAsTheCallback)
{
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"15.3.2024", "10:00"}, {"14.3.2024", "09:00"}, {"15.3.2024", "08:00"},
        {"1.1.2024", ""},       {"15.3.2024", "08:00"}, {"3.2.2024", "12:00"},
    };
    Fill(rows);
    drawn.reads = 0;
    drawn.SortByColumn(0, &CompareListRowsByDate);
    EXPECT_EQ(Order(), (std::vector<int>{4, 6, 2, 3, 5, 1}));
    EXPECT_EQ(drawn.reads, 2 * static_cast<int>(rows.size()));  // date and time once per row
    EXPECT_EQ(drawn.GetSortColumn(), 0);

    // With rows that do not read (equal to every row) the keyed sort gives the order of the
    // merge sort over the callback itself.
    const std::vector<std::pair<const char*, const char*>> mixed = {
        {"15.3.2024", ""}, {"Urlaub", ""}, {"1.3.2024", ""}, {"", ""}, {"2.3.2024", "8"}, {"2.3.2024", "7"},
    };
    Fill(mixed);
    drawn.SortItems(&CompareListRowsByDate, reinterpret_cast<DWORD_PTR>(static_cast<CNewListCtrl2*>(&drawn)));
    const std::vector<int> direct = Order();
    Fill(mixed);
    drawn.SortByColumn(0, &CompareListRowsByDate);
    EXPECT_EQ(Order(), direct);

    // The sort column's date and the next column's time: sorting by column 1 reads column 2.
    drawn.DeleteAllRows();
    for (const char* date : {"3.1.2024", "1.1.2024", "2.1.2024"}) {
        const int row = drawn.AddItem("x", -1);
        drawn.SetCellText(row, 1, date);
        drawn.SetItemData(row, static_cast<DWORD_PTR>(date[0] - '0'));
    }
    drawn.SortByColumn(1, &CompareListRowsByDate);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
