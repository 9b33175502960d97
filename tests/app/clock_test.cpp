// The check-in/out view's clock: the pictures of a fixed time where they belong, centred in a
// taller control, and the repaint of its one-second timer.
#include "app/clock/ClockCtrl.h"
#include "platform/base/Time.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr UINT kClockId = 1014;

class CountingClock : public CClockCtrl
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nPaints;
        CClockCtrl::DrawItem(lpDrawItemStruct);
    }
    int m_nPaints = 0;
};

class Clock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTestClock(2012, 6, 15, 9, 5, 7);
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 120, nullptr, nullptr));
        ASSERT_TRUE(::CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 60, 20,
                                     m_top.m_hWnd, reinterpret_cast<HMENU>(kClockId), nullptr, nullptr));
        ASSERT_TRUE(m_clock.Setup(kClockId, &m_top));
    }
    void TearDown() override
    {
        m_top.DestroyWindow();
        ClearTestClock();
    }
    // The control's picture in a cell: w x h pixels from (x, y).
    static QImage Cell(const QImage& image, int x, int y, int w, int h) { return image.copy(x, y, w, h); }
    static bool HasInk(const QImage& cell)
    {
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if ((cell.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
        return false;
    }

    CWnd m_top;
    CountingClock m_clock;
};

TEST_F(Clock, SetupSizesTheControlAndDrawsTheTimeInItsCells)
{
    CRect r;
    m_clock.GetClientRect(&r);
    EXPECT_EQ(r.Width(), 140);
    EXPECT_EQ(r.Height(), 36);

    int large[5], small[2];
    CClockCtrl::PicturesOf(9, 5, 7, large, small);
    EXPECT_EQ((std::vector<int>(large, large + 5)), (std::vector<int>{0, 9, 10, 0, 5}));
    EXPECT_EQ((std::vector<int>(small, small + 2)), (std::vector<int>{0, 7}));

    // 09:05:07: large cells from x 4 every 20 pixels at y 4, small ones from x 110 at y 13.
    const QImage at0507 = Render(m_clock.m_hWnd);
    const auto large0507 = [&](int i) { return Cell(at0507, 4 + 20 * i, 4, 20, 28); };
    const auto small0507 = [&](int i) { return Cell(at0507, 110 + 13 * i, 13, 13, 18); };
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(HasInk(large0507(i))) << "large " << i;
    EXPECT_TRUE(HasInk(small0507(0)));
    EXPECT_TRUE(HasInk(small0507(1)));
    EXPECT_EQ(large0507(0), large0507(3));  // both 0
    EXPECT_NE(large0507(1), large0507(4));  // 9 and 5
    EXPECT_NE(small0507(0), small0507(1));  // 0 and 7
    // Nothing between the minutes and the seconds (the second colon is not drawn), and the face
    // is white to its edge.
    EXPECT_FALSE(HasInk(Cell(at0507, 104, 0, 6, 36)));
    EXPECT_FALSE(HasInk(Cell(at0507, 0, 0, 4, 36)));

    // At 09:05:00 the second small cell shows the same 0 as the first.
    SetTestClock(2012, 6, 15, 9, 5, 0);
    const QImage at0500 = Render(m_clock.m_hWnd);
    EXPECT_EQ(Cell(at0500, 123, 13, 13, 18), small0507(0));
    EXPECT_EQ(Cell(at0500, 4, 4, 100, 28), Cell(at0507, 4, 4, 100, 28));
}

TEST_F(Clock, ATallerControlKeepsTheDigitsCentred)
{
    m_clock.SetWindowPos(nullptr, 0, 0, 140, 50, SWP_NOMOVE | SWP_NOZORDER);
    const QImage image = Render(m_clock.m_hWnd);
    // (50 - 28) / 2 = 11: the large 0 now starts 7 rows lower than in a 36-pixel control.
    EXPECT_FALSE(HasInk(Cell(image, 4, 0, 100, 11)));
    EXPECT_TRUE(HasInk(Cell(image, 4, 11, 20, 28)));
    EXPECT_FALSE(HasInk(Cell(image, 4, 39, 100, 11)));
    EXPECT_TRUE(HasInk(Cell(image, 110, 20, 13, 18)));
}

TEST_F(Clock, TheTimerRepaintsEverySecondAndStopsWithTheWindow)
{
    PumpPending();
    const int before = m_clock.m_nPaints;
    EXPECT_TRUE(PumpUntil([&] { return m_clock.m_nPaints > before; }, 3000));
    const int after = m_clock.m_nPaints;
    EXPECT_TRUE(PumpUntil([&] { return m_clock.m_nPaints > after; }, 3000));

    m_top.DestroyWindow();
    EXPECT_EQ(m_clock.m_ilDigits.GetSafeHandle(), nullptr);
    EXPECT_EQ(m_clock.m_ilSmallDigits.GetSafeHandle(), nullptr);
}

}  // namespace
