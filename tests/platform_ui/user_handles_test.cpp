// Cursor, icon and accelerator handles: checked like the GDI objects, so a destroyed one finds
// nothing; the standard cursors and icons are shared and stay.
#include "GdiCanvas.h"
#include "TestWindows.h"

#include <QCursor>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// A 32 by 32 picture in one colour, with an alpha channel so that it can also be fully
// transparent.
QImage Filled(QColor c)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

TEST(UserHandles, StandardCursorsAreSharedAndMadeOnesGoWhenDestroyed)
{
    const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    ASSERT_NE(hand, nullptr);
    // Loading the same standard cursor again gives the same handle, not a new one.
    EXPECT_EQ(::LoadCursor(nullptr, IDC_HAND), hand);
    QCursor c;
    ASSERT_TRUE(CursorOf(hand, &c));
    EXPECT_EQ(c.shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(::DestroyCursor(hand));  // a shared cursor stays
    EXPECT_TRUE(CursorOf(hand, nullptr));
    // Without a module only the standard cursors can be loaded, and 1 is not the id of one.
    EXPECT_EQ(::LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);

    // A cursor made from a picture keeps its hot spot (resource cursors are made so).
    const HCURSOR made = CreateCursorHandle(Filled(Qt::red), 5, 7);
    ASSERT_TRUE(CursorOf(made, &c));
    EXPECT_EQ(c.hotSpot(), QPoint(5, 7));
    EXPECT_EQ(c.pixmap().size(), QSize(32, 32));

    ::SetCursor(hand);
    // SetCursor returns the cursor that was set before, here the hand.
    EXPECT_EQ(::SetCursor(made), hand);
    EXPECT_EQ(::GetCursor(), made);
    EXPECT_TRUE(::DestroyCursor(made));
    // The second call must fail and set the error, since the handle was given up by the first.
    EXPECT_FALSE(::DestroyCursor(made));
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
    EXPECT_EQ(::GetCursor(), nullptr);  // the cursor shown is gone
    // The stale handle is refused. Null alone could also mean that no cursor was set before, so
    // the error code is checked as well.
    EXPECT_EQ(::SetCursor(made), nullptr);
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
    EXPECT_FALSE(CursorOf(made, nullptr));
    // Neither an address nor a handle of another table is a cursor.
    QImage somewhere;
    // Both values are non-null, so they must be turned down by checking the handle itself.
    EXPECT_FALSE(CursorOf(reinterpret_cast<HCURSOR>(&somewhere), nullptr));
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_FALSE(CursorOf(reinterpret_cast<HCURSOR>(brush), nullptr));
    ::DeleteObject(brush);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

TEST(UserHandles, IconsDrawTheirPictureUntilDestroyed)
{
    const HICON info = ::LoadIcon(nullptr, IDI_INFORMATION);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(::LoadIcon(nullptr, IDI_INFORMATION), info);
    QImage picture;
    ASSERT_TRUE(IconImageOf(info, &picture));
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_TRUE(::DestroyIcon(info));  // shared: stays
    EXPECT_TRUE(IconImageOf(info, nullptr));
    EXPECT_EQ(::LoadIcon(nullptr, MAKEINTRESOURCE(7)), nullptr);

    // Columns 0 to 15 are red and 16 to 31 stay transparent, so the ink shows whether transparency
    // is respected.
    QImage half = Filled(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) half.setPixelColor(x, y, Qt::red);
    const HICON mine = CreateIconHandle(half);
    {
        GdiCanvas canvas(60, 60);
        EXPECT_TRUE(::DrawIcon(canvas.dc.m_hDC, 10, 10, mine));
        // From the origin 10, 10 the red half is 16 wide and 32 high, so it ends at 26 and 42.
        EXPECT_EQ(canvas.Ink(), CRect(10, 10, 26, 42));  // the transparent half shows nothing
        EXPECT_EQ(canvas.At(10, 10), RGB(255, 0, 0));
    }
    {
        GdiCanvas canvas(60, 60);
        EXPECT_TRUE(::DrawIconEx(canvas.dc.m_hDC, 0, 0, mine, 16, 16, 0, nullptr, DI_NORMAL));
        // Scaled from 32 to 16 pixels, the red half shrinks to 8 columns by 16 rows.
        EXPECT_EQ(canvas.Ink(), CRect(0, 0, 8, 16));
    }
    EXPECT_TRUE(::DestroyIcon(mine));
    EXPECT_FALSE(::DestroyIcon(mine));
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_ICON_HANDLE);
    GdiCanvas canvas(60, 60);
    EXPECT_FALSE(::DrawIcon(canvas.dc.m_hDC, 10, 10, mine));
    // The failed call must also leave the canvas untouched.
    EXPECT_EQ(canvas.Ink(), CRect());
}

TEST(UserHandles, AnAcceleratorTableIsGoneAfterItIsDestroyed)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    // With no flags set, the entry stands for the character 'q' and not a virtual key, so the
    // message below is a WM_CHAR.
    ACCEL a{0, 'q', 0x7001};
    const HACCEL t = ::CreateAcceleratorTable(&a, 1);
    ASSERT_NE(t, nullptr);
    MSG msg{w.m_hWnd, WM_CHAR, 'q', 0, 0, {0, 0}};
    UINT heard = 0;
    theTestApp().onCommand = [&](UINT id) { heard = id; };
    // Without a buffer the call only returns the number of entries.
    EXPECT_EQ(::CopyAcceleratorTable(t, nullptr, 0), 1);
    EXPECT_TRUE(::DestroyAcceleratorTable(t));
    EXPECT_EQ(::CopyAcceleratorTable(t, nullptr, 0), 0);
    EXPECT_EQ(::TranslateAccelerator(w.m_hWnd, t, &msg), 0);
    // The message matches the entry exactly, so only the destroyed table keeps the command from
    // being sent.
    EXPECT_EQ(heard, 0u);
    EXPECT_FALSE(::DestroyAcceleratorTable(t));
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
    // A new table does not answer to the old handle.
    const HACCEL again = ::CreateAcceleratorTable(&a, 1);
    // The old value must not be handed out again at once, or a stale handle would reach the new
    // table.
    EXPECT_NE(again, t);
    EXPECT_EQ(::CopyAcceleratorTable(t, nullptr, 0), 0);
    ::DestroyAcceleratorTable(again);
    theTestApp().Reset();
    w.DestroyWindow();
    PumpPending();
}

}  // namespace
