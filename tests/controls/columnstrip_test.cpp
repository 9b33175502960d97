/*
 * Checks a column strip by the pixels it paints and by the text layouts it records while painting.
 * The fixture gives a 200 x 20 strip three columns of 50, 60 and 70 pixels, so the cell borders
 * fall at x = 50, 110 and 180. A test changes the strip, calls Draw, then reads the returned
 * canvas or layout, which holds the texts of the latest painting. Two fake windows answer for a
 * list and its header when widths are copied.
 */
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/look/LookTables.h"
#include "tests/controls/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kLine = RGB(0, 0, 200);
constexpr COLORREF kBack = RGB(255, 255, 255);

class ColumnStripTest : public MarkupWindows
{
protected:
    CColumnWnd strip;
    CMarkupLayout layout;
    int margin = 0;

    void SetUp() override
    {
        MarkupWindows::SetUp();
        ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, 200, 20), &parent, 4));
        strip.m_pLayout = &layout;
        strip.m_lineColor = kLine;
        strip.SetColors(kBack, RGB(0, 0, 0));
        strip.SetColumnCount(3);
        const int widths[] = {50, 60, 70};
        for (int i = 0; i < 3; ++i) strip.SetColumnWidth(i, widths[i]);
        GdiCanvas probe(4, 4);
        // Cell text is inset by this much on both sides. It is measured rather than written as a
        // number, so the expected rectangles hold with whichever font the system supplies.
        margin = probe.dc.GetTextExtent("a", 1).cx;  // the context's own font, as the strip's
    }
    std::unique_ptr<GdiCanvas> Draw()
    {
        // The fill differs from kLine and kBack, so a pixel the strip leaves unpainted cannot pass
        // for either.
        auto canvas = std::make_unique<GdiCanvas>(200, 20, RGB(1, 1, 1));
        DrawOnto(*canvas, strip, 0);
        return canvas;
    }
    // The x of every column of a row that has the line colour.
    static std::vector<int> LineColumns(const GdiCanvas& c, int y)
    {
        std::vector<int> xs;
        for (int x = 0; x < 200; ++x)
            if (c.At(x, y) == kLine) xs.push_back(x);
        return xs;
    }
};

TEST_F(ColumnStripTest, CellsFollowTheWidthsAndTheirMarkUpPicksWeightAndColour)
{
    struct Case
    {
        const char* text;
        const char* shown;
        int weight;
        COLORREF color;
    };
    // Tags are taken from the front in a fixed order: bold, red, green. One met out of that order
    // stays as text, so red then green ends green, while green then red shows the red tag. A
    // COLORREF keeps red in its low byte: 0xC0 is red 192, 0x7800 is green 120.
    const Case cases[] = {
        {"<b><red>12,50 EUR", "12,50 EUR", FW_BOLD, 0xC0}, {"<red><b>x", "<b>x", FW_NORMAL, 0xC0},
        {"<red><green>x", "x", FW_NORMAL, 0x7800},         {"<B><GREEN>7", "7", FW_BOLD, 0x7800},
        {"<green><red>y", "<red>y", FW_NORMAL, 0x7800},    {"Summe", "Summe", FW_NORMAL, 0},
    };
    for (const Case& c : cases) {
        strip.SetColumnText(1, c.text, FALSE);
        Draw();
        ASSERT_EQ(layout.size(), 1u) << c.text;
        EXPECT_EQ(std::string(layout[0].text), c.shown);
        EXPECT_EQ(layout[0].weight, c.weight) << c.text;
        EXPECT_EQ(layout[0].color, c.color) << c.text;
        // Cell 1 runs from 50 to 110; its text starts one pixel further in, at 51, plus the
        // margin, and stops a margin before 110.
        EXPECT_EQ(layout[0].rect, R(51 + margin, 0, 110 - margin, 20));
        EXPECT_EQ(std::string(strip.GetColumnText(1)), c.text);  // kept with its mark-up
    }

    strip.SetColumnText(0, "a", FALSE);
    strip.SetColumnText(2, "c", FALSE);
    // Cell 1 moves to 0..60 and cell 2 to 60..130, so the first recorded entry is now cell 1,
    // still carrying the text of the last case.
    strip.m_nOffset = 50;  // the list scrolled right: cell 0 lies wholly left of the strip
    Draw();
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].rect, R(1 + margin, 0, 60 - margin, 20));
    EXPECT_EQ(layout[1].rect, R(61 + margin, 0, 130 - margin, 20));
}

TEST_F(ColumnStripTest, SeparatorsFramesAndTheFooterLook)
{
    strip.SetColumnText(0, "", FALSE);  // an empty cell draws nothing but what surrounds it
    strip.SetSeparators(TRUE);
    strip.SetFrameStyle(0);
    auto c = Draw();
    EXPECT_EQ(LineColumns(*c, 10), (std::vector<int>{50, 110}));  // none after the last cell
    EXPECT_EQ(c->At(20, 10), kBack);

    strip.SetFrameStyle(2);
    c = Draw();
    EXPECT_EQ(LineColumns(*c, 10), (std::vector<int>{0, 50, 110, 199}));
    EXPECT_EQ(c->At(100, 0), kLine);

    strip.SetFrameStyle(1);  // left, bottom and right edges only
    strip.SetSeparators(FALSE);
    c = Draw();
    EXPECT_EQ(LineColumns(*c, 10), (std::vector<int>{0, 199}));
    EXPECT_EQ(c->At(100, 0), kBack);
    EXPECT_EQ(c->At(100, 19), kLine);

    strip.SetColors(0xFFFFFF, 0);
    strip.SetFooterStyle();
    strip.SetSeparators(FALSE);
    // Cell 2 covers x = 110 to 179, so 180 is the first pixel past the highlight and must show the
    // strip's own background.
    strip.m_highlight[2] = 1;
    strip.m_highlightBack[2] = RGB(255, 255, 0);
    c = Draw();
    EXPECT_EQ(c->At(100, 0), kLine);  // the top line
    EXPECT_EQ(c->At(100, 19), kBack);
    EXPECT_EQ(c->At(112, 10), RGB(255, 255, 0));  // the highlighted cell over its whole width
    EXPECT_EQ(c->At(179, 10), RGB(255, 255, 0));
    EXPECT_EQ(c->At(180, 10), kBack);
}

TEST_F(ColumnStripTest, ColumnsOutsideTheTwentyAreIgnoredAndTheCountIsKeptWithinThem)
{
    strip.SetColumnCount(25);
    EXPECT_EQ(strip.m_nColumnCount, 20);
    strip.SetColumnCount(-3);
    EXPECT_EQ(strip.m_nColumnCount, 0);
    // -1 and 20 are the nearest numbers outside the valid 0 to 19; setting them is ignored and
    // reading gives an empty string.
    for (int column : {-1, 20, 1000}) {
        strip.SetColumnText(column, "x", TRUE);
        strip.SetColumnWidth(column, 5);
        strip.SetColumnAlign(column, DT_RIGHT);
        EXPECT_TRUE(strip.GetColumnText(column).IsEmpty());
    }
    strip.SetColumnCount(20);
    Draw();  // twenty cells of width 0 beyond the third: laid out, nothing drawn
    EXPECT_TRUE(layout.empty());
}

TEST_F(ColumnStripTest, AttachBelowPlacesTheStripUnderTheListKeepingItsHeight)
{
    CWnd list;
    ASSERT_TRUE(list.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(20, 30, 220, 130), &parent, 5));
    // The list's bottom edge is at 130 and it is 200 wide; the strip takes both and keeps its
    // height of 20, hence its bottom at 150.
    EXPECT_TRUE(strip.AttachBelow(&list));
    EXPECT_EQ(strip.m_nFrameStyle, 1);
    CRect r;
    strip.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, R(20, 130, 220, 150));

    MoveWindowToRect(&list, R(0, 0, 50, 40), TRUE);
    list.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, R(0, 0, 50, 40));
}

// Answers the list view's questions: a header of 25 items, column i 10 * (i + 1) wide.
class FakeListView : public CWnd
{
public:
    HWND header = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x101F) return reinterpret_cast<LRESULT>(header);        // LVM_GETHEADER
        // Widths grow with the index, so a mixed-up column would show: column 0 gives 10, column
        // 19 gives 200.
        if (message == 0x101D) return 10 * (static_cast<LRESULT>(wParam) + 1);  // LVM_GETCOLUMNWIDTH
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
class FakeHeader : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // More than the strip's twenty columns, so the copy has to stop early.
        if (message == 0x1200) return 25;  // HDM_GETITEMCOUNT
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ColumnStripTest, CopyListWidthsTakesTheListsColumnsUpToTwenty)
{
    FakeListView list;
    FakeHeader header;
    ASSERT_TRUE(list.Create(nullptr, nullptr, WS_CHILD, R(0, 0, 100, 50), &parent, 6));
    ASSERT_TRUE(header.Create(nullptr, nullptr, WS_CHILD, R(0, 0, 100, 10), &list, 0));
    list.header = header.m_hWnd;
    // Starts away from 0 so that the reset done by the copy can be seen.
    strip.m_nOffset = 30;
    EXPECT_EQ(strip.CopyListWidths(&list), 20);
    EXPECT_EQ(strip.m_nOffset, 0);
    EXPECT_EQ(strip.m_widths[0], 10);
    EXPECT_EQ(strip.m_widths[19], 200);
}

TEST_F(ColumnStripTest, ATextSetWithRepaintIsShownAtOnce)
{
    PumpPending();  // shown
    strip.SetColumnText(0, "<b>Summe", TRUE);
    ASSERT_EQ(layout.size(), 1u);  // painted from inside the call
    EXPECT_EQ(std::string(layout[0].text), "Summe");
    // Without the repaint nothing is painted, so layout still holds the earlier text although the
    // column has a new one.
    strip.SetColumnText(0, "anders", FALSE);
    EXPECT_EQ(std::string(layout[0].text), "Summe");
}

}  // namespace
