/*
 * Checks bitmap drawing and a bitmap button without any real resources. The fixture installs a
 * loader that paints small solid pictures by id, so each LoadBitmap in the tests gets a known size
 * and colour. The tests then draw on a canvas or render the button window and compare single
 * pixels.
 */
#include "controls/bitmaps/BitmapDraw.h"
#include "controls/bitmaps/MyBitmapButton.h"
#include "tests/platform_ui/GdiCanvas.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

namespace {

// Bitmaps of the test: 24579 a 4 x 3 red picture, 24578 the same in blue.
struct BitmapTable : ::testing::Test
{
    void SetUp() override
    {
        platform::ui::SetBitmapResourceLoader([](UINT id, QImage* image, int* bpp) {
            // Any other id fails to load, which the button test relies on with 999.
            if (id != IDB_CALENDAR_BUTTON && id != IDB_CALENDAR_BUTTON_PRESSED) return false;
            *image = QImage(4, 3, QImage::Format_RGB32);
            image->fill(id == IDB_CALENDAR_BUTTON ? QColor(255, 0, 0) : QColor(0, 0, 255));
            *bpp = 24;
            return true;
        });
    }
    // The loader is process-wide, so it is taken out again before other tests run.
    void TearDown() override { platform::ui::SetBitmapResourceLoader(nullptr); }
};

TEST_F(BitmapTable, SizeStretchAndCopyOfABitmapLeaveTheLineModeAlone)
{
    CBitmap none;
    EXPECT_EQ(GetBitmapSize(&none), CSize(0, 0));
    GdiCanvas canvas(20, 20);
    EXPECT_FALSE(StretchDrawBitmap(&none, &canvas.dc, CRect(0, 0, 5, 5)));
    EXPECT_FALSE(DrawBitmapAt(&none, &canvas.dc, 0, 0));

    CBitmap red;
    ASSERT_TRUE(red.LoadBitmap(IDB_CALENDAR_BUTTON));
    EXPECT_EQ(GetBitmapSize(&red), CSize(4, 3));

    // Set beforehand so that a raster operation left behind by the stretch would show up below.
    canvas.dc.SetROP2(R2_COPYPEN);
    ASSERT_TRUE(StretchDrawBitmap(&red, &canvas.dc, CRect(2, 2, 10, 8)));
    EXPECT_EQ(canvas.dc.GetStretchBltMode(), COLORONCOLOR);
    EXPECT_EQ(canvas.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(canvas.Ink(), R(2, 2, 10, 8));

    // A line drawn afterwards on the same context stays visible.
    canvas.dc.MoveTo(0, 15);
    canvas.dc.LineTo(20, 15);
    EXPECT_EQ(canvas.At(5, 15), RGB(0, 0, 0));

    // Four pixels from x = 14 cover 14 to 17, so 17 is the last red column and 18 is still
    // background.
    ASSERT_TRUE(DrawBitmapAt(&red, &canvas.dc, 14, 1));
    EXPECT_EQ(canvas.At(17, 3), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(18, 3), RGB(255, 255, 255));
}

TEST_F(BitmapTable, BitmapButtonSizesToItsBitmapShowsThePressedOneAndDeletesItself)
{
    CWnd top;
    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));

    // Must come from the heap: with auto-delete on, the object frees itself and the test never
    // deletes it.
    auto* button = new CMyBitmapButton;
    button->SetAutoDelete(TRUE);
    ASSERT_TRUE(button->Create("<cal>", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(10, 10, 60, 40), &parent, 5));
    ASSERT_TRUE(button->LoadBitmaps(IDB_CALENDAR_BUTTON, IDB_CALENDAR_BUTTON_PRESSED));
    button->SizeToContent();
    CRect r;
    button->GetWindowRect(&r);
    // Created 50 x 30, so 4 x 3 can only come from the bitmap.
    EXPECT_EQ(r.Size(), CSize(4, 3));

    EXPECT_EQ(Render(button->m_hWnd).pixelColor(1, 1), QColor(255, 0, 0));
    button->SetState(TRUE);
    EXPECT_EQ(Render(button->m_hWnd).pixelColor(1, 1), QColor(0, 0, 255));

    EXPECT_FALSE(button->LoadBitmaps(999));
    button->DestroyWindow();  // the object goes with its window
    top.DestroyWindow();
}

}  // namespace
