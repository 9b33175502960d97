// Lines, rectangles and fills drawn through CDC, checked pixel by pixel.
#include "GdiCanvas.h"

#include "platform/ui/gdi/SysColors.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Draws lines, shapes and fills and compares the result with pictures written as strings or with
// single pixel values. The table pairs a drawing function with its expected rows; the
// parameterised test sizes a canvas from those rows, runs the function on it and compares the
// whole picture. Shapes that need other canvases, several steps or exact colours have tests of
// their own further down. In the table '#' is black, '.' is the white background and 'o' is
// another colour.
struct ShapeCase
{
    const char* name;
    std::function<void(CDC&)> draw;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument type and prints the case's name on failure instead of the
// struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShapePixels : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(ShapePixels, MatchTable)
{
    const ShapeCase& c = GetParam();
    // Row 0 gives the width and the number of rows the height, so a case needs at least one row
    // and all its rows must be equally long.
    GdiCanvas canvas(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()));
    c.draw(canvas.dc);
    EXPECT_EQ(canvas.Rows(), c.expected);
}

void BlackBrush(CDC& dc)
{
    dc.SelectStockObject(BLACK_BRUSH);
}

// The expected pixels are laid out as pictures.
// clang-format off
const ShapeCase kShapes[] = {
    {"RectangleLeavesOutRightAndBottomEdge",
     [](CDC& dc) {
         // With no brush the inside stays white, and the new context's black pen draws the outline
         // over columns 1 to 5 and rows 1 to 4.
         dc.SelectStockObject(NULL_BRUSH);
         dc.Rectangle(1, 1, 6, 5);
     },
     {"........",
      ".#####..",
      ".#...#..",
      ".#...#..",
      ".#####..",
      "........"}},
    {"RectangleWithNullPenIsOnePixelSmaller",
     [](CDC& dc) {
         // Without a pen only the inside is filled, columns 1 to 4 and rows 1 to 3, one less each
         // way than with an outline.
         dc.SelectStockObject(NULL_PEN);
         BlackBrush(dc);
         dc.Rectangle(1, 1, 6, 5);
     },
     {"........",
      ".####...",
      ".####...",
      ".####...",
      "........",
      "........"}},
    {"RectangleFillsInsideWithBrush",
     [](CDC& dc) {
         CBrush grey(RGB(128, 128, 128));
         CBrush* old = dc.SelectObject(&grey);
         dc.Rectangle(0, 0, 5, 4);
         // The grey brush dies with this function, so the previous one goes back first.
         dc.SelectObject(old);
     },
     {"#####..",
      "#ooo#..",
      "#ooo#..",
      "#####..",
      "......."}},
    {"FillRectLeavesOutRightAndBottomEdge",
     [](CDC& dc) {
         CBrush black(RGB(0, 0, 0));
         // Right 5 and bottom 3 are excluded, which leaves columns 2 to 4 and rows 1 and 2.
         CRect r(2, 1, 5, 3);
         dc.FillRect(&r, &black);
     },
     {"......",
      "..###.",
      "..###.",
      "......"}},
    {"FillSolidRectWithNegativeExtentGoesBackwards",
     [](CDC& dc) { dc.FillSolidRect(4, 1, -2, 2, RGB(0, 0, 0)); },
     {"......",
      "..##..",
      "..##..",
      "......"}},
    {"LineToLeavesOutItsEndPoint",
     [](CDC& dc) {
         dc.MoveTo(1, 1);
         // From 1 to 5 draws columns 1 to 4; the vertical line below likewise stops at row 4.
         dc.LineTo(5, 1);
         dc.MoveTo(1, 3);
         dc.LineTo(1, 5);
     },
     {"......",
      ".####.",
      "......",
      ".#....",
      ".#....",
      "......"}},
    {"DiagonalLineToLeavesOutItsEndPoint",
     [](CDC& dc) {
         dc.MoveTo(0, 0);
         dc.LineTo(4, 4);
     },
     {"#....",
      ".#...",
      "..#..",
      "...#.",
      "....."}},
    {"PolylineDrawsEveryCornerOnceAndLeavesOutTheLastPoint",
     [](CDC& dc) {
         dc.SetROP2(R2_NOT);  // a pixel drawn twice would vanish
         // The corner (4, 1) ends one segment and starts the next, yet must be inverted once only;
         // the last point (4, 4) stays white.
         POINT pts[] = {{1, 1}, {4, 1}, {4, 4}};
         dc.Polyline(pts, 3);
     },
     {"......",
      ".####.",
      "....#.",
      "....#.",
      "......"}},
    {"NullPenDrawsNoLine",
     [](CDC& dc) {
         dc.SelectStockObject(NULL_PEN);
         dc.MoveTo(0, 1);
         dc.LineTo(5, 1);
     },
     {".....",
      ".....",
      "....."}},
    {"DottedPenDrawsThreeOnThreeOffWithOpaqueGaps",
     [](CDC& dc) {
         CPen pen(PS_DOT, 1, RGB(0, 0, 0));
         CPen* old = dc.SelectObject(&pen);
         // In the opaque mode of a new context the gaps are painted in the background colour,
         // which the red makes visible.
         dc.SetBkColor(RGB(255, 0, 0));
         dc.MoveTo(0, 0);
         dc.LineTo(12, 0);
         // From here on the gaps leave the picture alone, so row 1 has white where row 0 has red.
         dc.SetBkMode(TRANSPARENT);
         dc.MoveTo(0, 1);
         dc.LineTo(12, 1);
         dc.SelectObject(old);
     },
     {"###ooo###ooo",
      "###...###...",
      "............"}},
    {"Draw3dRectGivesTheOuterCornersToTheBottomRightColour",
     [](CDC& dc) { dc.Draw3dRect(0, 0, 4, 3, RGB(0, 0, 0), RGB(0, 0, 255)); },
     {"###o.",
      "#..o.",
      "oooo.",
      "....."}},
    {"FrameRectIsOnePixelInsideTheRectangle",
     [](CDC& dc) {
         CBrush black(RGB(0, 0, 0));
         CRect r(1, 0, 5, 4);
         dc.FrameRect(&r, &black);
     },
     {".####.",
      ".#..#.",
      ".#..#.",
      ".####.",
      "......"}},
    {"ViewportAndWindowOriginsMoveTheDrawing",
     [](CDC& dc) {
         dc.SetViewportOrg(2, 1);
         // A logical point loses the window origin and gains the viewport origin: x is 1 - 1 + 2 =
         // 2 and y is 0 - 0 + 1 = 1.
         dc.SetWindowOrg(1, 0);
         dc.FillSolidRect(1, 0, 2, 1, RGB(0, 0, 0));  // lands at (2, 1)
     },
     {".....",
      "..##.",
      "....."}},
    {"ClipRectanglesLimitFills",
     [](CDC& dc) {
         dc.IntersectClipRect(1, 0, 6, 3);
         // Cuts a single pixel, (3, 1), out of the clip that the line before narrowed to columns 1
         // to 5 and rows 0 to 2.
         dc.ExcludeClipRect(3, 1, 4, 2);
         dc.FillSolidRect(0, 0, 8, 3, RGB(0, 0, 0));
     },
     {".#####..",
      ".##.##..",
      ".#####..",
      "........"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Gdi, ShapePixels, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             // The case name becomes part of the test's name, so names in the
                             // table must be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(GdiShapes, WidePenIsCentredOnTheLine)
{
    GdiCanvas canvas(12, 7);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    CPen* old = canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(3, 3);
    canvas.dc.LineTo(8, 3);
    canvas.dc.SelectObject(old);
    // Three pixels centred on row 3 cover rows 2 to 4. The loop includes x = 8, the end point,
    // which a wide line covers although a line one pixel wide leaves it out.
    for (int x = 3; x <= 8; ++x) {
        EXPECT_EQ(canvas.At(x, 1), RGB(255, 255, 255)) << x;
        for (int y = 2; y <= 4; ++y) EXPECT_EQ(canvas.At(x, y), RGB(0, 0, 0)) << x << "," << y;
        EXPECT_EQ(canvas.At(x, 5), RGB(255, 255, 255)) << x;
    }
}

TEST(GdiShapes, InsideFramePenStaysWithinTheRectangle)
{
    GdiCanvas centred(14, 14), inside(14, 14);
    CPen solid(PS_SOLID, 3, RGB(0, 0, 0)), frame(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    centred.dc.SelectObject(&solid);
    inside.dc.SelectObject(&frame);
    // Both canvases get the same rectangle and no fill, so only the pen style can make them
    // differ.
    for (CDC* dc : {&centred.dc, &inside.dc}) {
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(2, 2, 12, 12);
    }
    // The centred pen straddles the outline (columns 1-3 and 10-12), the inside frame keeps to
    // columns 2-4 and 9-11.
    EXPECT_EQ(centred.Row(7), ".###......###.");
    EXPECT_EQ(inside.Row(7), "..###....###..");
    EXPECT_EQ(inside.Ink(), CRect(2, 2, 12, 12));
    // The pens are destroyed before the canvases, so they are deselected here.
    centred.dc.SelectStockObject(BLACK_PEN);
    inside.dc.SelectStockObject(BLACK_PEN);
}

TEST(GdiShapes, XorDrawingTwiceRestoresThePicture)
{
    GdiCanvas canvas(12, 8, RGB(10, 200, 30));
    GdiCanvas untouched(12, 8, RGB(10, 200, 30));
    CRect r(1, 1, 10, 7);
    canvas.dc.DrawFocusRect(&r);
    // Makes sure the first call changed something; otherwise the comparison after the second would
    // pass with nothing drawn.
    EXPECT_FALSE(canvas.SamePixels(untouched));
    // Inverting takes each channel from 255: 255 - 10 = 245, 255 - 200 = 55, 255 - 30 = 225.
    EXPECT_EQ(canvas.At(1, 1), RGB(245, 55, 225));  // inverted
    EXPECT_EQ(canvas.At(2, 1), RGB(10, 200, 30));   // every other pixel
    canvas.dc.DrawFocusRect(&r);
    EXPECT_TRUE(canvas.SamePixels(untouched));

    canvas.dc.SetROP2(R2_XORPEN);
    // XOR with white flips every bit, the same inversion as above, and flipping again brings the
    // old colour back.
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(0, 3);
    canvas.dc.LineTo(11, 3);
    EXPECT_EQ(canvas.At(5, 3), RGB(245, 55, 225));
    // LineTo moved the current position to (11, 3), so the start has to be set again to cover the
    // same pixels.
    canvas.dc.MoveTo(0, 3);
    canvas.dc.LineTo(11, 3);
    EXPECT_TRUE(canvas.SamePixels(untouched));
    canvas.dc.SelectObject(old);
}

TEST(GdiShapes, GradientFillRowsRunFromTheFirstColourTowardsTheSecond)
{
    GdiCanvas canvas(3, 4);
    TRIVERTEX v[2] = {{0, 0, 0x0000, 0x8000, 0xFF00, 0}, {3, 4, 0xFF00, 0x0000, 0x0000, 0}};
    // The mesh names its two corners by their index in v.
    GRADIENT_RECT mesh{0, 1};
    ASSERT_TRUE(canvas.dc.GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_V));
    // Row i of n: c1 + (c2 - c1) * i / n in 16-bit colour, then its high byte.
    const COLORREF rows[4] = {RGB(0, 128, 255), RGB(63, 96, 191), RGB(127, 64, 127), RGB(191, 32, 63)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.At(x, y), rows[y]) << x << "," << y;
}

TEST(GdiShapes, PixelsAreReadAndWrittenInLogicalCoordinates)
{
    GdiCanvas canvas(6, 6);
    canvas.dc.SetViewportOrg(2, 2);
    // SetPixel returns the colour it set. With the origin at (2, 2) the pixel lands at (3, 3) on
    // the canvas.
    EXPECT_EQ(canvas.dc.SetPixel(1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(3, 3), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc.GetPixel(10, 10), CLR_INVALID);  // off the picture
    // Only logical pixel (0, 0) is left in the clip, so reading (1, 1) fails although its colour
    // is still there.
    canvas.dc.IntersectClipRect(0, 0, 1, 1);
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), CLR_INVALID);  // clipped away
}

TEST(GdiShapes, DrawEdgeUsesTheThreeDimensionalSystemColoursRingByRing)
{
    GdiCanvas canvas(6, 6, RGB(255, 0, 0));
    CRect r(0, 0, 6, 6);
    // BF_ADJUST makes the call shrink r to the space inside the edge, and the sunken edge consists
    // of two rings.
    ASSERT_TRUE(canvas.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(r, CRect(2, 2, 4, 4));  // each ring took one pixel per side
    EXPECT_EQ(canvas.At(0, 0), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.At(5, 5), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(canvas.At(5, 0),
              ::GetSysColor(COLOR_3DHILIGHT));  // the top-right corner is the bottom-right colour's
    EXPECT_EQ(canvas.At(1, 1), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(4, 4), ::GetSysColor(COLOR_3DLIGHT));
    // The flags do not ask for the middle to be filled, so the red shows there.
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.dc.GetBkColor(), RGB(255, 255, 255));  // unlike FillSolidRect, the background stays
}

TEST(GdiShapes, ClosedShapesStayInsideTheirBoundingRectangle)
{
    GdiCanvas ellipse(16, 12), round(16, 12), filled(12, 12), outlined(12, 12);
    ellipse.dc.Ellipse(2, 2, 12, 10);
    EXPECT_EQ(ellipse.Ink(), CRect(2, 2, 12, 10));
    round.dc.RoundRect(2, 2, 12, 10, 6, 6);
    EXPECT_EQ(round.Ink(), CRect(2, 2, 12, 10));
    EXPECT_EQ(round.At(2, 2), RGB(255, 255, 255));  // the corner is cut off
    EXPECT_EQ(round.At(7, 2), RGB(0, 0, 0));

    // A polygon fills the pixels whose centres lie inside; its outline runs through the vertices.
    const POINT square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    // With no pen the box shows the fill alone, columns and rows 2 to 7.
    filled.dc.SelectStockObject(NULL_PEN);
    filled.dc.SelectStockObject(BLACK_BRUSH);
    filled.dc.Polygon(square, 4);
    EXPECT_EQ(filled.Ink(), CRect(2, 2, 8, 8));
    outlined.dc.SelectStockObject(NULL_BRUSH);
    outlined.dc.Polygon(square, 4);
    // The outline runs through x = 8 and y = 8, so the box grows by one pixel to the right and
    // bottom compared with the fill.
    EXPECT_EQ(outlined.Ink(), CRect(2, 2, 9, 9));
    EXPECT_EQ(outlined.At(5, 5), RGB(255, 255, 255));
}

TEST(GdiShapes, MappingModesScaleLogicalUnits)
{
    GdiCanvas canvas(40, 40);
    // The mode has to come first, because the default mapping mode ignores the extents set below.
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(50, 25);
    // The scale is 50/100 across and 25/100 down, so x from 10 to 30 becomes 5 to 15 and y from 20
    // to 60 also becomes 5 to 15.
    canvas.dc.FillSolidRect(10, 20, 20, 40, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Ink(), CRect(5, 5, 15, 15));
    CPoint p(100, 100);
    canvas.dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(50, 25));
    // Converting back must undo the scaling exactly, with no loss for this point.
    canvas.dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(100, 100));

    // Metric units run upwards: 0.1 mm at 254 dpi is one pixel.
    GdiCanvas metric(40, 40, RGB(255, 255, 255), 254);
    metric.dc.SetMapMode(MM_LOMETRIC);
    // As y grows upwards, the origin goes to the bottom edge; at the top, positive y would fall
    // off the canvas.
    metric.dc.SetViewportOrg(0, 40);
    // Starts at y = 10 and runs down to 0, which is device row 40 - 10 = 30 to 40. The negative
    // height goes against the upward axis and so downwards on the canvas.
    metric.dc.FillSolidRect(0, 10, 10, -10, RGB(0, 0, 0));
    EXPECT_EQ(metric.Ink(), CRect(0, 30, 10, 40));
}

}  // namespace
