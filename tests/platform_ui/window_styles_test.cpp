// Styles of top-level windows as the window system sees them: Qt window flags, the owner as
// transient parent, and changes of style at run time.
#include "TestWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Reads the flags from the widget behind the window at each call, so it shows the state after the
// latest change of style.
Qt::WindowFlags FlagsOf(HWND h)
{
    return WidgetOf(h)->windowFlags();
}

TEST(WindowStyles, TopLevelStylesBecomeQtWindowFlags)
{
    using F = Qt::WindowType;
    // The flags in on must all be set and those in off must all be clear; flags in neither list
    // are left unchecked.
    struct Case
    {
        const char* what;
        DWORD style;
        DWORD exStyle;
        Qt::WindowType type;
        Qt::WindowFlags on;
        Qt::WindowFlags off;
    };
    // Plain WS_OVERLAPPED, for example, has no thick frame and so gets the fixed-size hint, yet it
    // keeps its title. DS_MODALFRAME turns the type into Qt::Dialog, and WS_EX_TOOLWINDOW into
    // Qt::Tool.
    const Case cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, Qt::Window,
         F::WindowTitleHint | F::WindowSystemMenuHint | F::WindowCloseButtonHint |
             F::WindowMinimizeButtonHint | F::WindowMaximizeButtonHint,
         F::FramelessWindowHint | F::MSWindowsFixedSizeDialogHint | F::WindowStaysOnTopHint},
        {"overlapped without anything: still a caption", WS_OVERLAPPED, 0, Qt::Window,
         F::WindowTitleHint | F::MSWindowsFixedSizeDialogHint,
         F::FramelessWindowHint | F::WindowSystemMenuHint | F::WindowMinimizeButtonHint},
        {"pop-up without caption", WS_POPUP | WS_BORDER, 0, Qt::Window, F::FramelessWindowHint,
         F::WindowTitleHint},
        {"pop-up with caption and system menu", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, Qt::Window,
         F::WindowTitleHint | F::WindowSystemMenuHint | F::WindowCloseButtonHint,
         F::FramelessWindowHint | F::WindowMinimizeButtonHint | F::WindowMaximizeButtonHint},
        {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, Qt::Dialog,
         F::WindowTitleHint | F::MSWindowsFixedSizeDialogHint, F::FramelessWindowHint},
        {"resizable pop-up", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, Qt::Window, F::WindowTitleHint,
         F::MSWindowsFixedSizeDialogHint},
        {"tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, Qt::Tool, F::WindowTitleHint,
         F::FramelessWindowHint},
        {"topmost frameless pop-up", WS_POPUP, WS_EX_TOPMOST, Qt::Window,
         F::WindowStaysOnTopHint | F::FramelessWindowHint, F::WindowTitleHint},
    };
    for (const Case& c : cases) {
        CWnd w;
        ASSERT_TRUE(w.CreateEx(c.exStyle, nullptr, "w", c.style, 10, 10, 200, 100, nullptr, nullptr))
            << c.what;
        const Qt::WindowFlags f = FlagsOf(w.m_hWnd);
        // The type is a value within the mask and not a single bit, so it is masked out and
        // compared as a whole.
        EXPECT_EQ(f & Qt::WindowType_Mask, c.type) << c.what;
        EXPECT_EQ(f & c.on, c.on) << c.what;
        EXPECT_EQ(f & c.off, Qt::WindowFlags()) << c.what;
        w.DestroyWindow();
    }
    PumpPending();
}

TEST(WindowStyles, StyleChangesAtRunTimeTakeEffectAndTheOwnerIsTheTransientParent)
{
    CWnd owner, popup;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr));
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20,
                               200, 100, owner.m_hWnd, nullptr));
    // The same pointer is used after all the style changes below, so these must alter the existing
    // widget and not replace it.
    QWidget* pw = WidgetOf(popup.m_hWnd);
    ASSERT_NE(pw->windowHandle(), nullptr);
    EXPECT_EQ(pw->windowHandle()->transientParent(), WidgetOf(owner.m_hWnd)->windowHandle());

    // Without SWP_FRAMECHANGED, and with it; the window stays visible and keeps its owner.
    popup.ModifyStyle(WS_CAPTION, 0);
    EXPECT_TRUE(FlagsOf(popup.m_hWnd) & Qt::FramelessWindowHint);
    EXPECT_TRUE(pw->isVisible());
    EXPECT_TRUE(popup.IsWindowVisible());
    popup.ModifyStyle(0, WS_CAPTION | WS_THICKFRAME, SWP_FRAMECHANGED);
    // The caption takes the frameless hint away again, and the thick frame makes the window
    // resizable.
    EXPECT_FALSE(FlagsOf(popup.m_hWnd) & Qt::FramelessWindowHint);
    EXPECT_FALSE(FlagsOf(popup.m_hWnd) & Qt::MSWindowsFixedSizeDialogHint);
    popup.ModifyStyleEx(0, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    EXPECT_EQ(FlagsOf(popup.m_hWnd) & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(FlagsOf(popup.m_hWnd) & Qt::WindowStaysOnTopHint);
    ::SetWindowLong(popup.m_hWnd, GWL_EXSTYLE, 0);
    // Clearing the extended style must undo both effects: the type goes back to Qt::Window and the
    // window no longer stays on top.
    EXPECT_EQ(FlagsOf(popup.m_hWnd) & Qt::WindowType_Mask, Qt::Window);
    EXPECT_FALSE(FlagsOf(popup.m_hWnd) & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(pw->isVisible());
    // Changing window flags in Qt can hide the widget and recreate its native window, so
    // visibility, window handle and transient parent are checked afresh.
    ASSERT_NE(pw->windowHandle(), nullptr);
    EXPECT_EQ(pw->windowHandle()->transientParent(), WidgetOf(owner.m_hWnd)->windowHandle());

    // The topmost place of SetWindowPos is the same style.
    popup.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The style must follow as well as the Qt flag, so that GetExStyle agrees with what is on the
    // screen.
    EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(FlagsOf(popup.m_hWnd) & Qt::WindowStaysOnTopHint);
    popup.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(FlagsOf(popup.m_hWnd) & Qt::WindowStaysOnTopHint);

    CRect before;
    popup.GetWindowRect(&before);
    popup.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    CRect after;
    popup.GetWindowRect(&after);
    // Only the corner is compared: losing the caption must not move the window, while its size is
    // left open.
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    owner.DestroyWindow();
    // Destroying the owner destroys the windows it owns, so the pop-up needs no call of its own.
    EXPECT_FALSE(::IsWindow(popup.m_hWnd));
    PumpPending();
}

}  // namespace

// A window shown maximised covers the screen's available area at once: without a window
// manager (a kiosk terminal) nobody else would size it. (A platform that maximises by itself may
// add its frame around the area.)
TEST(WindowStyles, ShownMaximisedTheWindowCoversTheAvailableArea)
{
    CWnd wnd;
    // Created hidden and at 640 by 480, so the area has to be covered by the showing itself.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480, nullptr, nullptr));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Asks for at least the area and not an exact match, since a frame may reach beyond it on each
    // side.
    auto covers = [&] {
        CRect r;
        wnd.GetWindowRect(&r);
        return r.left <= area.x() && r.top <= area.y() && r.right >= area.x() + area.width() &&
               r.bottom >= area.y() + area.height();
    };
    ::ShowWindow(wnd.m_hWnd, SW_SHOWMAXIMIZED);
    // Checked before any pending event is handled, so the new size may not depend on a later
    // answer from the window system.
    EXPECT_TRUE(covers());
    EXPECT_TRUE(wnd.GetStyle() & WS_MAXIMIZE);
    PumpPending();
    // Handling the pending events must not bring the old size back.
    EXPECT_TRUE(covers());
    wnd.DestroyWindow();
}
