// The notice after a window's next paint: once, after the whole painting pass, also when only a
// descendant was painted, and never for a window that went first.
#include "TestWindows.h"

#include "platform/ui/window/PaintNotice.h"

#include <gtest/gtest.h>

namespace {

class CountingWnd : public CWnd
{
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        paints += message == WM_PAINT;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct PaintNotice : ::testing::Test
{
    CountingWnd top, left, right;
    int notices = 0;
    int paintsSeen = 0;  // the children's paints when the notice came

    void Create(DWORD visible)
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | visible, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(left.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 150, 200), &top, 1));
        ASSERT_TRUE(right.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(150, 0, 300, 200), &top, 2));
    }
    void Arm()
    {
        ASSERT_TRUE(AfxCallAfterNextPaint(top.m_hWnd, [this] {
            ++notices;
            paintsSeen = left.paints + right.paints;
        }));
    }
    void TearDown() override
    {
        if (::IsWindow(top.m_hWnd)) top.DestroyWindow();
    }
};

TEST_F(PaintNotice, ComesOnceAfterEveryWindowOfThePassWasPainted)
{
    Create(0);
    Arm();
    top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return notices > 0; }));
    EXPECT_GE(left.paints, 1);
    EXPECT_GE(right.paints, 1);
    EXPECT_EQ(left.paints + right.paints, paintsSeen);

    top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    const int before = left.paints;
    ASSERT_TRUE(PumpUntil([&] { return left.paints > before; }));
    PumpPending();
    EXPECT_EQ(1, notices);
}

TEST_F(PaintNotice, ComesWhenOnlyADescendantIsPainted)
{
    Create(WS_VISIBLE);
    // A child that paints all of itself, as the menu bar does: Qt paints nothing behind it.
    WidgetOf(right.m_hWnd)->setAttribute(Qt::WA_OpaquePaintEvent);
    ASSERT_TRUE(PumpUntil([&] { return right.paints > 0; }));
    PumpPending();
    Arm();
    const int before = right.paints;
    right.Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return notices > 0; }));
    EXPECT_GT(right.paints, before);
}

TEST_F(PaintNotice, IsDroppedWithItsWindowAndRefusedForNoWindow)
{
    Create(0);
    Arm();
    top.DestroyWindow();
    PumpPending();
    EXPECT_EQ(0, notices);
    EXPECT_FALSE(AfxCallAfterNextPaint(top.m_hWnd, [] {}));
}

}  // namespace
