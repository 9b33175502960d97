// DrawText and TextOut: placement, line breaking, ellipsis, prefixes and background modes, each
// checked against the same text drawn by TextOut at the place GDI's rules give.
#include "GdiCanvas.h"

#include "platform/ui/gdi/internal/FontEngine.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// Text drawn by the call under test goes to one canvas and the same text drawn by TextOut at a
// computed position goes to another, and the two are compared pixel by pixel. Both canvases select
// the same pinned font without antialiasing, so equal placement gives equal pixels. Widths and
// line heights are measured through the context and not written as constants, so the expected
// positions follow the font. Measuring calls and background fills are checked by rectangles and
// single pixels as well.
constexpr int kWidth = 160;
constexpr int kHeight = 60;

// A canvas with a pinned font: "Arial" -13 (Liberation Sans), without antialiasing.
class TextCanvas : public GdiCanvas
{
public:
    TextCanvas() : GdiCanvas(kWidth, kHeight)
    {
        font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        // SelectObject hands back the font that was selected before; it is kept so that the
        // destructor can put it back.
        old = dc.SelectObject(&font);
        // A GDI context starts in OPAQUE mode, where text also fills its cell. With TRANSPARENT
        // the canvases hold glyph pixels alone, unless a test switches the mode.
        dc.SetBkMode(TRANSPARENT);
    }
    // The body runs before the members are destroyed, so the font is no longer selected when it is
    // deleted.
    ~TextCanvas() { dc.SelectObject(old); }
    // GetTextExtent does not interpret "&", so a prefix character would be counted like any other.
    // Pass the text as it is shown.
    int Width(const char* s) { return dc.GetTextExtent(s).cx; }
    // The height is ascent plus descent without external leading, which is also the distance
    // DrawText moves down per line.
    int LineHeight()
    {
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        return tm.tmHeight;
    }

    CFont font;
    CFont* old = nullptr;
};

TEST(GdiText, FontIsPinnedToTheSubstitute)
{
    TextCanvas c;
    LOGFONT lf;
    c.font.GetLogFont(&lf);
    // QFontInfo reports the family Qt really uses, while a QFont would repeat the requested name.
    // If another font were picked, the height below could differ.
    EXPECT_EQ(QFontInfo(platform::ui::RealizeFont(lf)->font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(c.LineHeight(), 13 + 2);  // ascent 12 and descent 3 at 13 pixels
}

struct AlignCase
{
    UINT format;
    int expectedLeft;  // -1 centred, -2 right-aligned in the rectangle
};

TEST(GdiText, DrawTextAlignsTheLineInTheRectangle)
{
    const AlignCase cases[] = {{DT_LEFT, 10}, {DT_CENTER, -1}, {DT_RIGHT, -2}};
    for (const AlignCase& a : cases) {
        TextCanvas drawn, expected;
        CRect r(10, 5, 110, 25);
        const char* text = "Wal";
        int w = drawn.Width(text);
        // For a text 25 pixels wide, centring gives 10 + 75 / 2 = 47, since the division drops the
        // half pixel, and right alignment gives 110 - 25 = 85.
        int x = a.expectedLeft >= 0 ? a.expectedLeft : (a.expectedLeft == -1 ? 10 + (100 - w) / 2 : 110 - w);
        EXPECT_EQ(drawn.dc.DrawText(text, -1, &r, a.format | DT_SINGLELINE), expected.LineHeight());
        expected.dc.TextOut(x, 5, text, 3);
        EXPECT_TRUE(drawn.SamePixels(expected)) << "format " << a.format;
        // Two blank canvases would also be equal, so this makes sure something was drawn.
        EXPECT_FALSE(drawn.Ink().IsRectEmpty());
    }
}

TEST(GdiText, VerticalCentringNeedsSingleLine)
{
    struct Case
    {
        UINT format;
        bool centred;
    };
    for (Case k : {Case{DT_SINGLELINE | DT_VCENTER, true}, Case{DT_VCENTER, false}}) {
        TextCanvas drawn, expected;
        int h = drawn.LineHeight();
        CRect r(0, 0, 100, 40);
        // With a line height of 15 the centred top is (40 - 15) / 2 = 12 and DrawText returns 12 +
        // 15 = 27. Without DT_SINGLELINE the flag has no effect: the top is 0 and the result 15.
        int top = k.centred ? (40 - h) / 2 : 0;
        // With DT_VCENTER the result is the distance from the top to the text's bottom.
        EXPECT_EQ(drawn.dc.DrawText("Mitte", -1, &r, k.format), k.centred ? top + h : h);
        expected.dc.TextOut(0, top, "Mitte", 5);
        EXPECT_TRUE(drawn.SamePixels(expected)) << k.format;
    }
    TextCanvas drawn, expected;
    CRect r(0, 0, 100, 40);
    drawn.dc.DrawText("Unten", -1, &r, DT_SINGLELINE | DT_BOTTOM);
    expected.dc.TextOut(0, 40 - expected.LineHeight(), "Unten", 5);
    EXPECT_TRUE(drawn.SamePixels(expected));
}

TEST(GdiText, WordBreakPutsAWordWiderThanTheRectangleOnALineOfItsOwn)
{
    TextCanvas drawn, expected;
    const char* text = "ab Zeiterfassungsterminal cd";
    int h = drawn.LineHeight();
    // "ab cd" would fit on one line with 4 pixels to spare, so the three lines come from the long
    // word between them and not from a narrow rectangle.
    int width = drawn.Width("ab cd") + 4;
    CRect r(0, 0, width, kHeight);

    // The rectangle starts with no height; DT_CALCRECT fills in the bottom and here also moves the
    // right edge.
    CRect calc(0, 0, width, 0);
    EXPECT_EQ(drawn.dc.DrawText(text, -1, &calc, DT_WORDBREAK | DT_CALCRECT), 3 * h);
    EXPECT_EQ(calc, CRect(0, 0, drawn.Width("Zeiterfassungsterminal"), 3 * h));  // widened to the long word

    drawn.dc.DrawText(text, -1, &r, DT_WORDBREAK);
    expected.dc.TextOut(0, 0, "ab", 2);
    expected.dc.TextOut(0, 2 * h, "cd", 2);
    expected.dc.IntersectClipRect(&r);  // the long word is cut at the rectangle's edge
    expected.dc.TextOut(0, h, "Zeiterfassungsterminal", 22);
    EXPECT_TRUE(drawn.SamePixels(expected));
    EXPECT_LE(drawn.Ink().right, width);
}

TEST(GdiText, EndEllipsisCutsTheTextToFitWithThreeDots)
{
    TextCanvas drawn, expected, fits, plain;
    // The rectangle has room for "Arbeits" and the dots and nothing more, so keeping the "z" would
    // already overflow it.
    int width = drawn.Width("Arbeits") + drawn.Width("...");
    CRect r(0, 0, width, 20);
    drawn.dc.DrawText("Arbeitszeiten", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    expected.dc.TextOut(0, 0, "Arbeits...", 10);
    EXPECT_TRUE(drawn.SamePixels(expected));

    CRect wide(0, 0, 150, 20);  // a text that fits is left alone
    fits.dc.DrawText("Arbeitszeiten", -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
    plain.dc.TextOut(0, 0, "Arbeitszeiten", 13);
    EXPECT_TRUE(fits.SamePixels(plain));
}

TEST(GdiText, PrefixesUnderlineTheirLetterUnlessNoPrefix)
{
    TextCanvas prefixed, bare;
    CRect r(0, 0, 100, 20);
    prefixed.dc.DrawText("&Datei", -1, &r, DT_SINGLELINE);
    bare.dc.DrawText("Datei", -1, &r, DT_SINGLELINE);
    // The only difference: a line under the "D", below the baseline.
    TEXTMETRIC tm;
    prefixed.dc.GetTextMetrics(&tm);
    int d = prefixed.Width("D");
    // Left and top start beyond right and bottom, so the rectangle counts as empty. The union
    // ignores an empty operand, and the first differing pixel therefore becomes the whole of diff.
    CRect diff(kWidth, kHeight, 0, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (prefixed.At(x, y) != bare.At(x, y)) diff |= CRect(x, y, x + 1, y + 1);
    ASSERT_FALSE(diff.IsRectEmpty());
    EXPECT_GE(diff.left, 0);
    EXPECT_LE(diff.right, d);
    // With an ascent of 12 and a height of 15, the differing rows must lie in 12 to 14, since
    // bottom is exclusive.
    EXPECT_GT(diff.top, tm.tmAscent - 1);
    EXPECT_LE(diff.bottom, tm.tmHeight);

    struct Same
    {
        const char* drawn;
        UINT format;
        const char* shown;
    };
    // DT_NOPREFIX shows the "&" as text, "&&" shows one "&", DT_HIDEPREFIX drops the prefix
    // without a line, and a "&" at the end has no letter to mark and vanishes.
    for (Same s : {Same{"&Datei", DT_NOPREFIX, "&Datei"}, Same{"A&&B", 0, "A&B"},
                   Same{"&Datei", DT_HIDEPREFIX, "Datei"}, Same{"Ende&", 0, "Ende"}}) {
        TextCanvas a, b;
        a.dc.DrawText(s.drawn, -1, &r, DT_SINGLELINE | s.format);
        b.dc.TextOut(0, 0, s.shown, static_cast<int>(std::strlen(s.shown)));
        EXPECT_TRUE(a.SamePixels(b)) << s.drawn;
    }
}

TEST(GdiText, CalcRectMeasuresWithoutDrawing)
{
    TextCanvas c;
    GdiCanvas blank(kWidth, kHeight);
    int h = c.LineHeight();

    // Left and top stay where they are; the right edge moves in from 200 to the text's end and the
    // bottom down by one line.
    CRect one(5, 7, 200, 7);
    EXPECT_EQ(c.dc.DrawText("Urlaub", -1, &one, DT_SINGLELINE | DT_CALCRECT), h);
    EXPECT_EQ(one, CRect(5, 7, 5 + c.Width("Urlaub"), 7 + h));

    // Without DT_WORDBREAK the width of 10 breaks nothing. "\r\n" counts as one line break, and
    // the wider of the two lines sets the width.
    CRect two(0, 0, 10, 0);
    EXPECT_EQ(c.dc.DrawText("a\r\nbb", -1, &two, DT_CALCRECT), 2 * h);
    EXPECT_EQ(two, CRect(0, 0, c.Width("bb"), 2 * h));

    CRect prefixed(0, 0, 0, 0);  // the "&" takes no room
    c.dc.DrawText("&Datei", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(prefixed.Width(), c.Width("Datei"));
    EXPECT_TRUE(c.SamePixels(blank));
}

TEST(GdiText, OpaqueModeFillsTheTextCellWithTheBackgroundColour)
{
    TextCanvas opaque, transparent;
    opaque.dc.SetBkMode(OPAQUE);
    // Both contexts get the red background colour, so the mode is the one thing that differs
    // between them.
    for (TextCanvas* c : {&opaque, &transparent}) {
        c->dc.SetBkColor(RGB(255, 0, 0));
        CRect r(20, 10, 150, 50);
        c->dc.DrawText("Pause", -1, &r, DT_LEFT);
    }
    int w = opaque.Width("Pause"), h = opaque.LineHeight();
    // The fill reaches the cell's edges, so the ink is the full text extent by the line height,
    // not just the glyphs' outline.
    EXPECT_EQ(opaque.Ink(), CRect(20, 10, 20 + w, 10 + h));
    EXPECT_EQ(opaque.At(20, 10), RGB(255, 0, 0));
    // Right and bottom are exclusive, so the last filled pixel is one less in each direction.
    EXPECT_EQ(opaque.At(20 + w - 1, 10 + h - 1), RGB(255, 0, 0));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_NE(transparent.At(x, y), RGB(255, 0, 0));

    TextCanvas text;  // TextOut fills the same cell
    text.dc.SetBkMode(OPAQUE);
    text.dc.SetBkColor(RGB(255, 0, 0));
    text.dc.TextOut(20, 10, "Pause", 5);
    EXPECT_TRUE(text.SamePixels(opaque));
}

TEST(GdiText, TextAlignMovesTheReferencePoint)
{
    TextCanvas aligned, expected;
    TEXTMETRIC tm;
    aligned.dc.GetTextMetrics(&tm);
    int w = aligned.Width("Ende");
    // The point given to TextOut now names the right end of the baseline. With an ascent of 12, y
    // = 30 puts the top of the cell at 18.
    aligned.dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    aligned.dc.TextOut(100, 30, "Ende", 4);
    expected.dc.TextOut(100 - w, 30 - tm.tmAscent, "Ende", 4);
    EXPECT_TRUE(aligned.SamePixels(expected));
}

}  // namespace
