// The up-down control: which arrow reports which step under the default and a set range, a
// parent that cancels the step, the range's ends, and the arrow keys.
#include "TestWindows.h"
#include "platform/ui/controls/SpinButtonCtrl.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

class SpinParent : public CWnd
{
public:
    std::vector<NMUPDOWN> heard;
    LRESULT answer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
            if (nm->hdr.code == UDN_DELTAPOS) {
                heard.push_back(*nm);
                return answer;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Spin : ::testing::Test
{
    CWnd top;
    SpinParent parent;
    CSpinButtonCtrl spin;

    void SetUp() override
    {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 100));
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_HORZ | UDS_ARROWKEYS, R(10, 10, 50, 30), &parent, 1011));
    }
    void TearDown() override { top.DestroyWindow(); }

    void Click(bool right)
    {
        QWidget* w = WidgetOf(spin.m_hWnd);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(right ? w->width() - 4 : 4, w->height() / 2));
    }
};

TEST_F(Spin, TheDefaultRangeMakesTheLeftArrowStepUp)
{
    Click(false);
    Click(true);
    ASSERT_EQ(2u, parent.heard.size());
    EXPECT_EQ(1011u, parent.heard[0].hdr.idFrom);
    EXPECT_EQ(+1, parent.heard[0].iDelta);  // the left arrow, range 100 down to 0
    EXPECT_EQ(-1, parent.heard[1].iDelta);
    EXPECT_EQ(1, parent.heard[1].iPos);      // the first step was taken
    EXPECT_EQ(0, spin.GetPos());

    // A set range turns the arrows round; a parent that answers non-zero keeps the position.
    spin.SetRange(0, 10);
    parent.heard.clear();
    Click(true);
    EXPECT_EQ(+1, parent.heard.back().iDelta);
    EXPECT_EQ(1, spin.GetPos());
    parent.answer = 1;
    Click(true);
    EXPECT_EQ(1, spin.GetPos());
    parent.answer = 0;

    // The ends hold; the arrow keys step as the arrows do.
    spin.SetPos(10);
    Click(true);
    EXPECT_EQ(10, spin.GetPos());
    spin.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(9, spin.GetPos());
    EXPECT_EQ(-1, parent.heard.back().iDelta);
}

TEST_F(Spin, ADisabledSpinStepsNothing)
{
    spin.EnableWindow(FALSE);
    Click(false);
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_FALSE(Render(spin.m_hWnd).isNull());
}

}  // namespace
