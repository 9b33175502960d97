// Command routing view -> child frame -> frame -> application, update handlers, disabled
// commands, accelerators and UpdateDialogControls.
#include "TestWindows.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Names of the handlers that ran, in order. It is shared by the handlers of all window classes and
// the application's lambda, so a test sees one sequence across the whole route. SetUp clears it.
std::vector<std::string> g_ran;

enum : UINT {
    kViewOnly = 0x7001,
    kChildOnly = 0x7002,
    kFrameOnly = 0x7003,
    kAppOnly = 0x7004,
    kEverywhere = 0x7005,
    kNobody = 0x7106,  // outside the range the test application answers
    // For these three the command handler sits in the view. The update handler sits in the child
    // frame, and for kViewDecides in the view as well.
    kDisabledAtChild = 0x7010,
    kEnabledAtChild = 0x7011,
    kViewDecides = 0x7012,
};

class View : public CWnd
{
public:
    std::vector<UINT> keys;

protected:
    afx_msg void OnViewOnly() { g_ran.push_back("view"); }
    afx_msg void OnEverywhere() { g_ran.push_back("view"); }
    afx_msg void OnDisabled() { g_ran.push_back("view disabled command"); }
    afx_msg void OnEnabled() { g_ran.push_back("view enabled command"); }
    afx_msg void OnViewDecides() { g_ran.push_back("view decides"); }
    afx_msg void OnUpdateViewDecides(CCmdUI* ui) { ui->Enable(TRUE); }
    afx_msg void OnKeyDown(UINT c, UINT, UINT) { keys.push_back(c); }
    // Characters are stored with 0x1000 added, so that key downs and characters can share one
    // ordered list: 'M' going down is 0x4D, while character 13 is 0x100D.
    afx_msg void OnChar(UINT c, UINT, UINT) { keys.push_back(0x1000 + c); }
    DECLARE_MESSAGE_MAP()
};

// kDisabledAtChild and kEnabledAtChild have no update handler here, so the question whether they
// are enabled has to travel on to the child frame.
BEGIN_MESSAGE_MAP(View, CWnd)
ON_COMMAND(kViewOnly, &View::OnViewOnly)
ON_COMMAND(kEverywhere, &View::OnEverywhere)
ON_COMMAND(kDisabledAtChild, &View::OnDisabled)
ON_COMMAND(kEnabledAtChild, &View::OnEnabled)
ON_COMMAND(kViewDecides, &View::OnViewDecides)
ON_UPDATE_COMMAND_UI(kViewDecides, &View::OnUpdateViewDecides)
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

class ChildFrame : public CMDIChildWnd
{
protected:
    afx_msg void OnChildOnly() { g_ran.push_back("child frame"); }
    afx_msg void OnEverywhere() { g_ran.push_back("child frame"); }
    afx_msg void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnUpdateEnabled(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

// kViewDecides is disabled here and enabled in the view. Whether the command runs therefore shows
// whose update handler was asked first.
BEGIN_MESSAGE_MAP(ChildFrame, CMDIChildWnd)
ON_COMMAND(kChildOnly, &ChildFrame::OnChildOnly)
ON_COMMAND(kEverywhere, &ChildFrame::OnEverywhere)
ON_UPDATE_COMMAND_UI(kDisabledAtChild, &ChildFrame::OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(kEnabledAtChild, &ChildFrame::OnUpdateEnabled)
ON_UPDATE_COMMAND_UI(kViewDecides, &ChildFrame::OnUpdateDisabled)
END_MESSAGE_MAP()

class MainFrame : public CMDIFrameWnd
{
protected:
    afx_msg void OnFrameOnly() { g_ran.push_back("frame"); }
    afx_msg void OnEverywhere() { g_ran.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
ON_COMMAND(kFrameOnly, &MainFrame::OnFrameOnly)
ON_COMMAND(kEverywhere, &MainFrame::OnEverywhere)
END_MESSAGE_MAP()

struct Commands : ::testing::Test
{
    MainFrame* frame = new MainFrame;  // frames delete themselves
    ChildFrame* child = new ChildFrame;
    // Unlike the frames, the view is a member and is not deleted with its window. TearDown
    // destroys its window first, before the frame takes down the rest.
    View view;

    void SetUp() override
    {
        g_ran.clear();
        // The lambda notes just two ids. Any other command that gets as far as the application
        // leaves no entry in g_ran.
        theTestApp().onCommand = [](UINT id) {
            if (id == kAppOnly || id == kEverywhere) g_ran.push_back("application");
        };
        ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R(0, 0, 400, 300)));
        ASSERT_TRUE(child->Create(nullptr, "child", WS_CHILD | WS_VISIBLE, R(0, 0, 300, 200), frame));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), child, 1));
        // The route from the frames down to a view goes through the child frame's active view, so
        // the view has to be named here before commands are sent.
        child->SetActiveView(&view);
    }
    void TearDown() override
    {
        view.DestroyWindow();
        frame->DestroyWindow();
        theTestApp().Reset();
        PumpPending();
    }
    // Sends the command to the outermost window, as a menu does: the high word 0 stands for a menu
    // item and the lParam 0 says that no control sent it. The frame has to find the handler
    // further in.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

TEST_F(Commands, ACommandGoesToTheFirstOfViewChildFrameFrameAndApplicationThatHandlesIt)
{
    struct Case
    {
        UINT id;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {kViewOnly, {"view"}},       {kChildOnly, {"child frame"}}, {kFrameOnly, {"frame"}},
        {kAppOnly, {"application"}}, {kEverywhere, {"view"}},       {kNobody, {}},
    };
    for (const Case& c : cases) {
        // kEverywhere has a handler at all four stops, so a list with more than "view" would mean
        // that routing went on after the first one.
        g_ran.clear();
        Command(c.id);
        EXPECT_EQ(g_ran, c.ran) << std::hex << c.id;
    }
    // Given an info structure, OnCmdMsg reports the handler it finds instead of calling it. The
    // target thus names the object at which routing stopped.
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(frame->OnCmdMsg(kChildOnly, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, child);
    EXPECT_FALSE(frame->OnCmdMsg(kNobody, CN_COMMAND, nullptr, &info));
}

TEST_F(Commands, ACommandThatItsUpdateHandlerDisablesIsNotDispatched)
{
    // The child frame's update handler disables the first command, so "view disabled command" is
    // missing from the list below although the view has a handler for it.
    Command(kDisabledAtChild);
    Command(kEnabledAtChild);
    Command(kViewDecides);  // the view's update handler comes before the child frame's
    EXPECT_EQ(g_ran, (std::vector<std::string>{"view enabled command", "view decides"}));

    CTestCmdUI state;
    state.m_nID = kDisabledAtChild;
    // TRUE means that an update handler was found and ran, not that the command is enabled. The
    // state is read from the CCmdUI object afterwards.
    EXPECT_TRUE(frame->OnCmdMsg(kDisabledAtChild, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_FALSE(state.m_bEnabled);
}

TEST_F(Commands, AcceleratorKeysOfTheFrameBecomeCommandsAndNoCharacter)
{
    // Ctrl+N leads to a command that the view runs, F6 to one that the child frame disables. F6
    // must leave no entry in g_ran, and its key must not reach the view either: an accelerator
    // uses up its key even if the command is disabled.
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', kViewOnly}, {FVIRTKEY, VK_F6, kDisabledAtChild}};
    frame->m_hAccelTable = ::CreateAcceleratorTable(keys, 2);
    QWidget* w = WidgetOf(view.m_hWnd);
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_F6);
    QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier);  // no accelerator: reaches the view
    EXPECT_EQ(g_ran, std::vector<std::string>{"view"});
    // QTest presses Ctrl itself for each of the two combinations, which gives the two VK_CONTROL
    // entries. The N between them is absent because the accelerator took it.
    EXPECT_EQ(view.keys,
              (std::vector<UINT>{VK_CONTROL, VK_CONTROL, 'M', 0x1000 + 13}));  // Ctrl+M is character 13
    ::DestroyAcceleratorTable(frame->m_hAccelTable);
    // TearDown still destroys the frame, which must not hold the handle of a table that is gone.
    frame->m_hAccelTable = nullptr;
}

// ---- UpdateDialogControls

class Panel : public CWnd
{
protected:
    // The body is empty because the entry in the message map is what counts: UpdateDialogControls
    // looks for a handler but does not run it.
    afx_msg void OnHandled() {}
    afx_msg void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnUpdateCheckAndText(CCmdUI* ui)
    {
        ui->SetCheck(1);
        ui->SetText("neu");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Panel, CWnd)
ON_COMMAND(0x7021, &Panel::OnHandled)
ON_UPDATE_COMMAND_UI(0x7023, &Panel::OnUpdateOff)
ON_UPDATE_COMMAND_UI(0x7024, &Panel::OnUpdateCheckAndText)
END_MESSAGE_MAP()

TEST_F(Commands, UpdateDialogControlsRunsTheUpdateHandlersOfEveryChildControl)
{
    // The ids 0x7020 to 0x7024 stand for five cases: a button without handler, one with a command
    // handler, a check box without handler, an update handler that disables, and one that sets
    // check and text.
    Panel panel;
    ASSERT_TRUE(panel.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 300, 200), &view, 2));
    CButton noHandler, handled, check, updatedOff, checkAndText;
    ASSERT_TRUE(noHandler.Create("a", WS_CHILD | WS_VISIBLE, R(0, 0, 10, 10), &panel, 0x7020));
    ASSERT_TRUE(handled.Create("b", WS_CHILD | WS_VISIBLE, R(0, 0, 10, 10), &panel, 0x7021));
    ASSERT_TRUE(check.Create("c", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, R(0, 0, 10, 10), &panel, 0x7022));
    ASSERT_TRUE(updatedOff.Create("d", WS_CHILD | WS_VISIBLE, R(0, 0, 10, 10), &panel, 0x7023));
    ASSERT_TRUE(
        checkAndText.Create("e", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, R(0, 0, 10, 10), &panel, 0x7024));

    // The second argument says whether controls without a handler are to be disabled. With FALSE
    // just the update handlers take effect, so noHandler stays enabled here and changes in the
    // second call.
    panel.UpdateDialogControls(&panel, FALSE);
    EXPECT_TRUE(noHandler.IsWindowEnabled());
    EXPECT_FALSE(updatedOff.IsWindowEnabled());
    EXPECT_EQ(checkAndText.GetCheck(), 1);
    CString text;
    checkAndText.GetWindowText(text);
    EXPECT_EQ(text, "neu");

    panel.UpdateDialogControls(&panel, TRUE);
    EXPECT_FALSE(noHandler.IsWindowEnabled());  // a push button without any handler
    EXPECT_TRUE(handled.IsWindowEnabled());
    EXPECT_TRUE(check.IsWindowEnabled());  // check boxes are not disabled for want of a handler
}

}  // namespace
