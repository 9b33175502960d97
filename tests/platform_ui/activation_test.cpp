// Qt's reports of activations against the layer's own bookkeeping: late reports of activations
// the layer asked for, and activations of a window that a modal window has disabled.
#include "TestWindows.h"
#include "platform/ui/window/internal/WindowState.h"

#include <gtest/gtest.h>

namespace {

// Counts the activations it is told of.
class ActivationCount : public CWnd
{
public:
    int activations = 0;

protected:
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE) ++activations;
        return CWnd::WindowProc(m, w, l);
    }
};

struct Activation : ::testing::Test
{
    ActivationCount a, b;
    void SetUp() override
    {
        ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_OVERLAPPED | WS_VISIBLE, 220, 0, 200, 100, nullptr, nullptr));
        PumpPending();
    }
    void TearDown() override
    {
        a.DestroyWindow();
        b.DestroyWindow();
        PumpPending();
    }
};

// The layer asked Qt for a, then for b: Qt's report of a arrives after b was asked for and
// must not take the activation back from b.
TEST_F(Activation, ALateReportOfAnActivationAskedBeforeTheLastIsIgnored)
{
    ::SetActiveWindow(b.m_hWnd);
    ::SetActiveWindow(a.m_hWnd);
    ::SetActiveWindow(b.m_hWnd);
    ASSERT_EQ(b.m_hWnd, ::GetActiveWindow());
    const int before = a.activations;
    platform::ui::NoteQtActivation(a.m_hWnd, true);
    EXPECT_EQ(b.m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(before, a.activations);
    platform::ui::NoteQtActivation(b.m_hWnd, true);  // the report of the last one asked
    EXPECT_EQ(b.m_hWnd, ::GetActiveWindow());
}

// A click on a window disabled by the window it owns (a modal dialog's owner) activates the
// enabled window it owns; the owner itself is never activated.
TEST_F(Activation, ADisabledOwnerIsNeverActivatedItsEnabledOwnedWindowIs)
{
    ActivationCount popup;
    ASSERT_TRUE(
        popup.CreateEx(0, nullptr, "popup", WS_POPUP | WS_VISIBLE, 20, 20, 100, 50, a.m_hWnd, nullptr));
    ::SetActiveWindow(b.m_hWnd);
    PumpPending();
    a.EnableWindow(FALSE);
    const int before = a.activations;
    platform::ui::NoteQtActivation(a.m_hWnd, true);
    EXPECT_EQ(popup.m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(before, a.activations);
    a.EnableWindow(TRUE);
    popup.DestroyWindow();
}

}  // namespace
