/*
 * Checks a text panel from three sides: the text it makes of numbers and sizes, when it repaints,
 * and where it puts image and text. The fixture creates a panel of 150 by 22 pixels whose DrawItem
 * calls are counted. The drawing tests use a canvas of the same size and find the output by its
 * colour, so background, image and text each get a different one.
 */
#include "controls/look/LookTables.h"
#include "controls/panels/TextWnd.h"
#include "tests/controls/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts its paints.
class CountingPanel : public CTextWnd
{
public:
    int paints = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++paints;
        CTextWnd::DrawItem(lpDrawItemStruct);
    }
};

class TextPanelTest : public MarkupWindows
{
protected:
    CountingPanel panel;
    void SetUp() override
    {
        MarkupWindows::SetUp();
        ASSERT_TRUE(panel.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, 150, 22), &parent, 8));
    }
};

TEST_F(TextPanelTest, NumbersAndSizesAsText)
{
    struct Case
    {
        std::function<void()> set;
        const char* text;
    };
    // A limit itself stays in the smaller unit: 1024 is still bytes and 1048576 still KB. 1572864
    // / 1048576 is 1.50, and 4294967295 is one byte short of 4 GB and rounds up. The double
    // nearest to -1.005 lies just above it, hence -1.00.
    const Case cases[] = {
        {[&] { panel.SetBytes(0); }, "0 Bytes"},
        {[&] { panel.SetBytes(1024); }, "1024 Bytes"},
        {[&] { panel.SetBytes(1025); }, "1 KB"},
        {[&] { panel.SetBytes(1048576); }, "1024 KB"},
        {[&] { panel.SetBytes(1572864); }, "1.50 MB"},
        {[&] { panel.SetBytes(4294967295u); }, "4.00 GB"},
        {[&] { panel.SetNumber(2.5, DT_RIGHT, TRUE); }, "2"},
        {[&] { panel.SetNumber(-1.005, DT_RIGHT, FALSE); }, "-1.00"},
        {[&] { panel.SetInt(-42); }, "-42"},
        {[&] { panel.SetLong(2147483647); }, "2147483647"},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(std::string(panel.GetText()), c.text);
    }
    // SetFormat returns the format it replaces, still DT_RIGHT after SetInt and SetLong.
    EXPECT_EQ(panel.SetFormat(DT_CENTER), static_cast<UINT>(DT_RIGHT));  // left by SetNumber
    EXPECT_EQ(panel.m_nFormat, static_cast<UINT>(DT_CENTER));
}

TEST_F(TextPanelTest, TheSameTextTwiceRepaintsOnce)
{
    // Paints left over from creating the window must run before the counter is cleared, or they
    // would be counted below.
    PumpPending();
    panel.paints = 0;
    panel.SetText("Programmoptionen");
    EXPECT_EQ(panel.paints, 1);  // at once, from inside the call
    panel.SetText("Programmoptionen");
    PumpPending();
    EXPECT_EQ(panel.paints, 1);
    panel.SetText("");
    EXPECT_EQ(panel.paints, 2);
}

TEST_F(TextPanelTest, DrawsImageAndTextInsideItsMarginsOnTheBackground)
{
    StripResources strips{{{107, {16, {RGB(200, 0, 0), RGB(0, 200, 0)}, kImageMaskColor}}}};
    panel.SetBackColor(RGB(250, 240, 200));
    panel.SetTextColor(RGB(0, 0, 120));
    panel.SetImageList(107);
    ASSERT_EQ(panel.m_imageList.GetImageCount(), 2);
    panel.SetImage(1);
    panel.SetWindowText("");

    // An empty text: background and image only; the image at x 3, centred for 16 pixels.
    GdiCanvas empty(150, 22);
    DrawOnto(empty, panel, 0);
    // Centred means (22 - 16) / 2 = 3 pixels free at the top, so the image ends at 3 + 16 = 19.
    EXPECT_EQ(InkOf(empty, RGB(0, 200, 0)), R(3, 3, 19, 19));
    EXPECT_EQ(empty.At(3, 3), RGB(250, 240, 200));  // the strip's mask colour shows the background
    EXPECT_EQ(CountColor(empty, RGB(0, 0, 120), CRect(0, 0, 150, 22)), 0);

    // The text 19 pixels right of the image's place, one line, centred vertically.
    panel.SetWindowText("Wert");
    GdiCanvas canvas(150, 22);
    DrawOnto(canvas, panel, 0);
    const CRect text = InkOf(canvas, RGB(0, 0, 120));
    // The place is 3 + 19 = 22; two more pixels are allowed for the blank edge of the first
    // letter.
    EXPECT_GE(text.left, 22);
    EXPECT_LE(text.left, 24);
    EXPECT_NEAR((text.top + text.bottom) / 2, 11, 2);

    // Without an image the text starts at the margin; word wrap draws from the top.
    panel.SetImage(-1);
    panel.m_bWordWrap = 1;
    GdiCanvas wrapped(150, 22);
    DrawOnto(wrapped, panel, 0);
    const CRect top = InkOf(wrapped, RGB(0, 0, 120));
    EXPECT_LE(top.left, 5);
    EXPECT_LT(top.top, text.top);

    // A bitmap that does not load leaves no list; 0 only removes it.
    panel.SetImageList(999);
    EXPECT_EQ(panel.m_imageList.GetSafeHandle(), nullptr);
    panel.SetImageList(107);
    panel.SetImageList(0);
    EXPECT_EQ(panel.m_imageList.GetSafeHandle(), nullptr);
}

TEST_F(TextPanelTest, BoldTakesTheWindowsOwnFont)
{
    CFont font;
    font.CreatePointFont(100, "Ms Shell Dlg");
    panel.SetFont(&font, FALSE);
    panel.SetWindowText("Kopf");
    panel.SetTextColor(RGB(0, 0, 0));
    panel.SetBackColor(RGB(255, 255, 255));
    GdiCanvas plain(150, 22), bold(150, 22);
    DrawOnto(plain, panel, 0);
    panel.m_bBold = 1;
    DrawOnto(bold, panel, 0);
    EXPECT_GT(bold.Ink().Width(), plain.Ink().Width());
    EXPECT_NEAR(plain.Ink().Width(), TextSize("Kopf", 10).cx, 3);
    // The font is a local and ends before the fixture's panel, so the panel must let go of it
    // here.
    panel.SetFont(nullptr, FALSE);
}

}  // namespace
