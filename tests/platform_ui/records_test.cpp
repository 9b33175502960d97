// Window records: handles, relations, ids, styles read live, text, placement and visibility.
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

struct Records : ::testing::Test
{
    // A frame window deletes itself when its window is destroyed, so it is made with new, and
    // TearDown destroys the window without a delete.
    CFrameWnd* frame = new CFrameWnd;
    CWnd panel;
    CButton a, b;
    CStatic c;
    void SetUp() override
    {
        // Made without WS_VISIBLE: the tests on visibility count on a frame that is not shown yet.
        ASSERT_TRUE(frame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, R(100, 100, 500, 400)));
        ASSERT_TRUE(panel.CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                                   R(10, 10, 210, 110), frame, 50));
        ASSERT_TRUE(a.Create("a", WS_CHILD | WS_VISIBLE, R(0, 0, 20, 20), &panel, 1));
        // The one child without WS_VISIBLE. The style test starts from a plain WS_CHILD, and
        // showing b is left to the tests.
        ASSERT_TRUE(b.Create("b", WS_CHILD, R(30, 0, 50, 20), &panel, 2));
        ASSERT_TRUE(c.Create("c", WS_CHILD | WS_VISIBLE, R(60, 0, 80, 20), &panel, 3));
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        PumpPending();
    }
};

TEST_F(Records, ChildrenAreFoundByIdAndWalkedInCreationOrder)
{
    EXPECT_EQ(panel.GetDlgItem(2), &b);
    EXPECT_EQ(panel.GetDlgItem(4), nullptr);
    EXPECT_EQ(b.GetDlgCtrlID(), 2);
    EXPECT_EQ(panel.GetWindow(GW_CHILD), &a);
    EXPECT_EQ(a.GetWindow(GW_HWNDNEXT), &b);
    EXPECT_EQ(b.GetWindow(GW_HWNDNEXT), &c);
    EXPECT_EQ(c.GetWindow(GW_HWNDNEXT), nullptr);
    EXPECT_EQ(c.GetWindow(GW_HWNDPREV), &b);
    EXPECT_EQ(b.GetWindow(GW_HWNDFIRST), &a);
    EXPECT_EQ(a.GetWindow(GW_HWNDLAST), &c);
    EXPECT_EQ(a.GetParent(), &panel);
    EXPECT_EQ(a.GetParentFrame(), frame);
    EXPECT_EQ(a.GetTopLevelParent(), frame);
    // a is a child of the panel, not of the frame itself: IsChild looks through all levels below.
    EXPECT_TRUE(frame->IsChild(&a));
    EXPECT_FALSE(a.IsChild(frame));
    EXPECT_EQ(frame->GetParent(), nullptr);

    // Placing a window after another changes the walk.
    c.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The walk follows the stacking order, first to last. wndTop gives c, a, b; placing c after b
    // gives a, b, c again; wndBottom then leaves c where it is.
    EXPECT_EQ(panel.GetWindow(GW_CHILD), &c);
    c.SetWindowPos(&b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(panel.GetWindow(GW_CHILD), &a);
    EXPECT_EQ(b.GetWindow(GW_HWNDNEXT), &c);
    c.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(a.GetWindow(GW_HWNDLAST), &c);
}

TEST_F(Records, ClassNamesAreMatchedWithoutCase)
{
    char name[32];
    // The result is the length without the closing zero.
    EXPECT_EQ(::GetClassName(a.m_hWnd, name, sizeof name), 6);
    EXPECT_STREQ(name, "Button");
    // For a child window the menu argument carries the control's id, here 9. The class is given in
    // capitals, and the name read back is the registered spelling.
    HWND h = ::CreateWindowEx(0, "STATIC", "x", WS_CHILD, 0, 0, 5, 5, panel.m_hWnd,
                              reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    ::GetClassName(h, name, sizeof name);
    EXPECT_STREQ(name, "Static");
    // A buffer of 3 holds two characters and the closing zero, and the result counts what was
    // copied.
    EXPECT_EQ(::GetClassName(h, name, 3), 2);
    EXPECT_STREQ(name, "St");
}

TEST_F(Records, StylesAreReadLiveAndModifyStyleChangesOnlyWhatItNames)
{
    EXPECT_EQ(b.GetStyle(), static_cast<DWORD>(WS_CHILD));
    EXPECT_TRUE(b.ModifyStyle(0, WS_TABSTOP | BS_AUTOCHECKBOX));
    EXPECT_FALSE(b.ModifyStyle(0, WS_TABSTOP));  // nothing changed
    EXPECT_EQ(b.GetStyle(), WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLong(b.m_hWnd, GWL_STYLE)), b.GetStyle());
    b.ModifyStyleEx(0, WS_EX_STATICEDGE);
    EXPECT_EQ(b.GetExStyle(), WS_EX_STATICEDGE);
    ::SetWindowLong(b.m_hWnd, GWL_ID, 22);
    // The id is read live too: after GWL_ID is written, the lookup finds b under 22.
    EXPECT_EQ(panel.GetDlgItem(22), &b);
    ::SetWindowLongPtr(b.m_hWnd, GWLP_USERDATA, 0x1234);
    EXPECT_EQ(::GetWindowLongPtr(b.m_hWnd, GWLP_USERDATA), 0x1234);

    // WS_VISIBLE and WS_DISABLED are the window's state.
    EXPECT_FALSE(b.IsWindowVisible());
    b.ModifyStyle(0, WS_VISIBLE);
    // isVisibleTo asks whether b would show if the panel did, so it is true while the frame is
    // still hidden.
    EXPECT_TRUE(WidgetOf(b.m_hWnd)->isVisibleTo(WidgetOf(panel.m_hWnd)));
    EXPECT_FALSE(b.IsWindowVisible());  // the frame is not shown yet
    frame->ShowWindow(SW_SHOW);
    EXPECT_TRUE(b.IsWindowVisible());
    // The result tells whether the window was disabled before the call, not whether the call
    // worked: b was enabled, so it is FALSE.
    EXPECT_FALSE(b.EnableWindow(FALSE));
    EXPECT_TRUE(b.GetStyle() & WS_DISABLED);
    EXPECT_FALSE(WidgetOf(b.m_hWnd)->isEnabled());
    EXPECT_TRUE(b.EnableWindow(TRUE));  // it was disabled
}

TEST_F(Records, TextAndPlacementInParentClientAndScreenCoordinates)
{
    // Split so that the "c" is not read as a further digit of the hex escape.
    frame->SetWindowText(
        "Zur\xFC"
        "ck");
    CString t;
    frame->GetWindowText(t);
    EXPECT_EQ(t,
              "Zur\xFC"
              "ck");
    // The byte FC must arrive in Qt's title as the character U+00FC.
    EXPECT_EQ(WidgetOf(frame->m_hWnd)->windowTitle(), QStringLiteral("Zur\u00fcck"));
    char small[4];
    // Room for 4 means three characters and the closing zero; the text is cut, not refused.
    EXPECT_EQ(frame->GetWindowText(small, 4), 3);
    EXPECT_STREQ(small, "Zur");

    // The panel has a client edge of 2 pixels: children sit inside it.
    CRect pc;
    panel.GetClientRect(&pc);
    // The panel is 200 by 100 outside. Two pixels on each side leave 196 by 96.
    EXPECT_EQ(pc, R(0, 0, 196, 96));
    b.MoveWindow(5, 6, 30, 20);
    CRect br;
    b.GetWindowRect(&br);
    panel.ScreenToClient(&br);
    // MoveWindow takes a width and a height, a rectangle its far edges: 5 + 30 = 35 and 6 + 20 =
    // 26.
    EXPECT_EQ(br, R(5, 6, 35, 26));
    POINT p{0, 0};
    b.ClientToScreen(&p);
    POINT q{5, 6};
    panel.ClientToScreen(&q);
    // b has no border, so its client origin is its corner, at (5, 6) in the panel.
    EXPECT_EQ(CPoint(p), CPoint(q));
    CRect mapped(0, 0, 1, 1);
    b.MapWindowPoints(&panel, &mapped);
    EXPECT_EQ(mapped, R(5, 6, 6, 7));

    // SetWindowPos with SWP_ flags leaves what they exclude.
    b.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    b.GetWindowRect(&br);
    panel.ScreenToClient(&br);
    // SWP_NOSIZE ignores the zero size and keeps 30 by 20, so the edges are 70 and 60. In the next
    // call SWP_NOMOVE keeps the corner at 40, 40, and 10 by 12 gives 50 and 52.
    EXPECT_EQ(br, R(40, 40, 70, 60));
    b.SetWindowPos(nullptr, 0, 0, 10, 12, SWP_NOMOVE | SWP_NOZORDER);
    b.GetWindowRect(&br);
    panel.ScreenToClient(&br);
    EXPECT_EQ(br, R(40, 40, 50, 52));
    b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The style bit is b's own state and is set although the frame is hidden, where
    // IsWindowVisible would give FALSE.
    EXPECT_TRUE(b.GetStyle() & WS_VISIBLE);
    b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(b.GetStyle() & WS_VISIBLE);

    // The frame's window rectangle is in screen coordinates.
    CRect fr;
    frame->GetWindowRect(&fr);
    EXPECT_EQ(fr.TopLeft(), CPoint(100, 100));
}

TEST_F(Records, DialogItemHelpersWorkOnChildrenById)
{
    // The value travels as unsigned but is written and read as signed, so -42 comes back whole.
    panel.SetDlgItemInt(3, static_cast<UINT>(-42));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(panel.GetDlgItemInt(3, &ok)), -42);
    EXPECT_TRUE(ok);
    panel.SetDlgItemText(3, "12x");
    // A number with other characters after it is not read in part: the result is 0, not 12, and ok
    // is what tells this from a real 0.
    EXPECT_EQ(panel.GetDlgItemInt(3, &ok), 0u);
    EXPECT_FALSE(ok);
    // The button type is a number within the mask, not a set of flags, so the old type is cleared
    // before the new one is put in.
    b.ModifyStyle(BS_TYPEMASK, BS_AUTOCHECKBOX);
    panel.CheckDlgButton(2, BST_CHECKED);
    EXPECT_EQ(panel.IsDlgButtonChecked(2), 1u);
    CString t;
    EXPECT_EQ(panel.GetDlgItemText(1, t), 1);
    EXPECT_EQ(t, "a");
}

}  // namespace
