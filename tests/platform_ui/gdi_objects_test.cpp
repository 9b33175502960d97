// GDI objects and the context's state: selection, SaveDC/RestoreDC, memory contexts and blits.
#include "GdiCanvas.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Checks how objects and contexts depend on each other: what SelectObject returns, which handles
// resolve to which wrapper, what SaveDC and RestoreDC keep, and how memory bitmaps, masks and
// regions reach a canvas. The tests select an object, draw or change settings, and then read back
// pixels or the current objects. Selecting returns the previous object, and most tests keep that
// pointer to put it back at the end, because local pens and bitmaps are destroyed before the
// contexts declared ahead of them.
TEST(GdiObjects, SelectObjectGivesBackThePreviousObject)
{
    GdiCanvas canvas(4, 4);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* stock = canvas.dc.SelectObject(&red);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->m_hObject, ::GetStockObject(BLACK_PEN));  // a new context's pen
    EXPECT_EQ(canvas.dc.SelectObject(&blue), &red);            // the object itself, not a copy
    EXPECT_EQ(canvas.dc.GetCurrentPen(), &blue);
    EXPECT_EQ(canvas.dc.SelectObject(stock), &blue);
    // Looking the handle up gives the same pointer that SelectObject returned, so a stock object
    // has one wrapper that can be compared by address.
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(::GetStockObject(BLACK_PEN))), stock);
    EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(red.m_hObject)), nullptr);  // a pen is no brush
}

TEST(GdiObjects, HandlesOfContextsAndObjectsAreNeverTakenForEachOther)
{
    // Each kind of handle has its own table; a handle of one finds nothing in another.
    std::vector<std::unique_ptr<GdiCanvas>> canvases;
    std::vector<std::unique_ptr<CPen>> pens;
    // The objects stay alive in the vectors while more are made, so that contexts and pens exist
    // side by side and equal handle values would be noticed.
    for (int i = 0; i < 8; ++i) {
        canvases.push_back(std::make_unique<GdiCanvas>(1, 1));
        pens.push_back(std::make_unique<CPen>(PS_SOLID, 1, RGB(i, 0, 0)));
        HDC hdc = canvases.back()->dc;
        EXPECT_EQ(::GetObjectType(hdc), static_cast<DWORD>(OBJ_DC));
        // The casts deliberately present a handle of the wrong kind, and the lookup must answer
        // null instead of the other kind's object.
        EXPECT_EQ(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(hdc)), nullptr);
        EXPECT_EQ(CDC::FromHandle(reinterpret_cast<HDC>(pens.back()->m_hObject)), nullptr);
        EXPECT_EQ(::GetObjectType(pens.back()->m_hObject), static_cast<DWORD>(OBJ_PEN));
    }
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    // A memory context reports a type of its own, unlike the canvas contexts above.
    EXPECT_EQ(::GetObjectType(mem.m_hDC), static_cast<DWORD>(OBJ_MEMDC));
}

TEST(GdiObjects, RestoreDCBringsBackEverySelectedObjectAndSetting)
{
    GdiCanvas canvas(20, 20);
    CDC& dc = canvas.dc;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 255, 0));
    CFont font;
    // The size is in tenths of a point, so 120 asks for 12 points.
    font.CreatePointFont(120, "Arial", &dc);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkColor(RGB(4, 5, 6));
    dc.SetBkMode(TRANSPARENT);
    dc.SetROP2(R2_XORPEN);
    dc.SetTextAlign(TA_BASELINE);
    dc.SetViewportOrg(3, 4);
    dc.SetStretchBltMode(COLORONCOLOR);
    // The clip is given in logical coordinates after the origin has moved to (3, 4), so on the
    // device it covers (3, 4) to (13, 14). The check further down reads (0, 0, 10, 10) again only
    // if origin and clip are both restored.
    dc.IntersectClipRect(0, 0, 10, 10);
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);

    // Each setting made above now gets a different value, so a setting that RestoreDC missed would
    // fail its check.
    CPen pen2(PS_DOT, 1, RGB(0, 0, 0));
    CBrush brush2(RGB(0, 0, 0));
    CFont font2;
    font2.CreatePointFont(80, "Courier New", &dc);
    dc.SelectObject(&pen2);
    dc.SelectObject(&brush2);
    dc.SelectObject(&font2);
    dc.SetTextColor(RGB(9, 9, 9));
    dc.SetBkColor(RGB(8, 8, 8));
    dc.SetBkMode(OPAQUE);
    dc.SetROP2(R2_COPYPEN);
    dc.SetTextAlign(TA_LEFT);
    dc.SetViewportOrg(0, 0);
    dc.SetStretchBltMode(HALFTONE);
    dc.SelectClipRgn(nullptr);
    // Saves nest: this second level holds the changed values and is thrown away when level 1 is
    // restored.
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(RGB(7, 7, 7));

    ASSERT_TRUE(dc.RestoreDC(level));  // skips level 2 as well
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    EXPECT_EQ(dc.GetCurrentBrush(), &brush);
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetBkColor(), RGB(4, 5, 6));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
    EXPECT_EQ(dc.GetTextAlign(), TA_BASELINE);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(3, 4));
    EXPECT_EQ(dc.GetStretchBltMode(), COLORONCOLOR);
    CRect clip;
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 10, 10));
    EXPECT_FALSE(dc.RestoreDC(-1));  // nothing saved any more
    // A level that was never saved is refused.
    EXPECT_FALSE(dc.RestoreDC(5));

    // Negative numbers count back from the latest save, so -1 undoes just this one.
    dc.SaveDC();
    dc.SelectObject(&pen2);
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    // The pens, brushes and fonts are destroyed before the canvas, so stock objects take their
    // place first.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(GdiObjects, RestoreDCReselectsTheBitmapOfAMemoryContext)
{
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap a, b;
    a.CreateBitmap(4, 4, 1, 32, nullptr);
    b.CreateBitmap(4, 4, 1, 32, nullptr);
    CBitmap* original = mem.SelectObject(&a);
    mem.SaveDC();
    mem.SelectObject(&b);
    // This paints b, which must keep the blue after the context has gone back to a.
    mem.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 255));
    mem.RestoreDC(-1);
    EXPECT_EQ(mem.GetCurrentBitmap(), &a);
    // Reporting a as current is not enough: drawing must also land in it. The red pixel and the
    // black one at (2, 2) show that a, not the blue b, is being written and read.
    mem.SetPixel(1, 1, RGB(255, 0, 0));
    EXPECT_EQ(mem.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(mem.GetPixel(2, 2), RGB(0, 0, 0));  // a new bitmap is black
    mem.SelectObject(&b);
    EXPECT_EQ(mem.GetPixel(2, 2), RGB(0, 0, 255));
    // Frees the selected bitmap before a and b are destroyed ahead of mem.
    mem.SelectObject(original);
}

TEST(GdiObjects, AnObjectDeletedWhileSelectedStillDrawsAndLosesItsHandle)
{
    GdiCanvas canvas(6, 2);
    // Declared outside the block so that the handle's value can still be looked up once the pen is
    // gone.
    HPEN h;
    {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
        h = pen;
        canvas.dc.SelectObject(&pen);
    }  // deleted here, still selected
    // 0 means the handle no longer names an object.
    EXPECT_EQ(::GetObjectType(h), 0u);
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(6, 0);
    // The context goes on drawing with the deleted pen's colour until another pen is selected.
    EXPECT_EQ(canvas.At(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.dc.SelectStockObject(BLACK_PEN), nullptr);  // the old pen has no handle
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneMemoryContextAtATime)
{
    CDC one, two;
    one.CreateCompatibleDC(nullptr);
    two.CreateCompatibleDC(&one);
    CBitmap bitmap;
    bitmap.CreateBitmap(2, 2, 1, 32, nullptr);
    CBitmap* first = one.SelectObject(&bitmap);
    ASSERT_NE(first, nullptr);
    // The bitmap still belongs to the first context, so the second refuses it and returns null.
    EXPECT_EQ(two.SelectObject(&bitmap), nullptr);
    // Putting the first context's original bitmap back releases this one, and the same call then
    // succeeds.
    one.SelectObject(first);
    EXPECT_NE(two.SelectObject(&bitmap), nullptr);
    GdiCanvas canvas(2, 2);
    EXPECT_EQ(canvas.dc.SelectObject(&bitmap), nullptr);  // not into a context of a device
}

TEST(GdiObjects, CompatibleBitmapsTakeTheFormatOfTheContext)
{
    GdiCanvas screen(4, 4);
    CDC mem;
    mem.CreateCompatibleDC(&screen.dc);
    CBitmap colour, mono;
    // The depth comes from the context passed in: the canvas gives 32 bits, while mem gives 1
    // because of the bitmap it holds at the start.
    colour.CreateCompatibleBitmap(&screen.dc, 8, 6);
    mono.CreateCompatibleBitmap(&mem, 8, 6);  // a new memory context holds a monochrome bitmap
    BITMAP bm;
    colour.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 6);
    mono.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(mem.GetDeviceCaps(LOGPIXELSX), 96);
}

// A memory picture with a blue square on yellow, copied to the canvas in three ways.
TEST(GdiObjects, BlitsCopyStretchAndLeaveOutTheTransparentColour)
{
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(4, 4, 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 4, 4, RGB(255, 255, 0));
    // The blue square covers columns and rows 1 and 2, leaving a yellow border one pixel wide.
    mem.FillSolidRect(1, 1, 2, 2, RGB(0, 0, 255));

    GdiCanvas copy(6, 6), stretched(8, 8), keyed(4, 4, RGB(255, 0, 0));
    // Copies source pixels 1 to 3 to the same places, so (3, 3) takes the yellow border while (0,
    // 0) and (4, 4) lie outside the copied area and stay white.
    ASSERT_TRUE(copy.dc.BitBlt(1, 1, 3, 3, &mem, 1, 1, SRCCOPY));
    EXPECT_EQ(copy.At(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(copy.At(3, 3), RGB(255, 255, 0));
    EXPECT_EQ(copy.At(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(copy.At(0, 0), RGB(255, 255, 255));

    // Without mixing of neighbours every source pixel becomes a 2 x 2 block, so the blue columns 1
    // and 2 become 2 to 5 with exact edges.
    stretched.dc.SetStretchBltMode(COLORONCOLOR);
    ASSERT_TRUE(stretched.dc.StretchBlt(0, 0, 8, 8, &mem, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(stretched.Ink(), CRect(0, 0, 8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(stretched.At(x, y), inside ? RGB(0, 0, 255) : RGB(255, 255, 0)) << x << "," << y;
        }

    // Yellow is the colour left out, so the red canvas stays visible at the border and only the
    // blue square is copied.
    ASSERT_TRUE(keyed.dc.TransparentBlt(0, 0, 4, 4, &mem, 0, 0, 4, 4, RGB(255, 255, 0)));
    EXPECT_EQ(keyed.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(keyed.At(1, 2), RGB(0, 0, 255));
    mem.SelectObject(old);
}

TEST(GdiObjects, MonochromeMasksMeetColourAsInGdi)
{
    // A colour source becomes white where it has the source's background colour.
    CDC colourDc, monoDc;
    colourDc.CreateCompatibleDC(nullptr);
    monoDc.CreateCompatibleDC(nullptr);
    CBitmap colour, mono;
    colour.CreateBitmap(2, 1, 1, 32, nullptr);
    mono.CreateBitmap(2, 1, 1, 1, nullptr);
    colourDc.SelectObject(&colour);
    monoDc.SelectObject(&mono);
    colourDc.SetPixel(0, 0, RGB(128, 0, 128));
    colourDc.SetPixel(1, 0, RGB(10, 20, 30));
    colourDc.SetBkColor(RGB(128, 0, 128));
    // The first pixel equals the source context's background colour and turns white; the second
    // differs and turns black, however dark or light it is.
    monoDc.BitBlt(0, 0, 2, 1, &colourDc, 0, 0, SRCCOPY);
    EXPECT_EQ(monoDc.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(monoDc.GetPixel(1, 0), RGB(0, 0, 0));
    // A monochrome source draws black in the text colour and white in the background colour.
    GdiCanvas canvas(2, 1);
    canvas.dc.SetTextColor(RGB(0, 0, 200));
    canvas.dc.SetBkColor(RGB(0, 200, 0));
    // Here the colours of the destination context count: the white first pixel becomes green and
    // the black second one blue.
    canvas.dc.BitBlt(0, 0, 2, 1, &monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 200));
    colourDc.SelectStockObject(BLACK_PEN);
}

TEST(GdiObjects, RegionsClipAndFill)
{
    GdiCanvas canvas(8, 4);
    CRgn a, b;
    a.CreateRectRgn(0, 0, 4, 4);
    b.CreateRectRgn(2, 1, 8, 3);
    CRgn both;
    // CombineRgn needs an existing region to write its result into, so an empty one is created
    // first.
    both.CreateRectRgn(0, 0, 0, 0);
    // The union of the two rectangles is not itself a rectangle, hence COMPLEXREGION.
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(7, 2));
    // Column 7 belongs only to b, which spans rows 1 and 2, so row 0 is outside.
    EXPECT_FALSE(both.PtInRegion(7, 0));
    canvas.dc.SelectClipRgn(&both);
    // The fill covers the whole canvas, so the white that remains shows the clip's shape: rows 0
    // and 3 have only a's four columns, rows 1 and 2 reach across to column 7.
    canvas.dc.FillSolidRect(0, 0, 8, 4, RGB(0, 0, 0));
    EXPECT_EQ(canvas.Rows(), (std::vector<std::string>{"####....", "########", "########", "####...."}));
    CRect box;
    // The box is the smallest rectangle around the clip and includes corners that are clipped
    // away; the return value tells that the shape is more than a rectangle.
    EXPECT_EQ(canvas.dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 8, 4));
}

}  // namespace
