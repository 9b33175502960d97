// A frame with a menu bar, a rebar holding a toolbar and a status bar: layout, commands, idle
// updates, drop-downs, tooltips, the status prompt, menus and the maximised child frame.
#include "TestApp.h"
#include "TestWindows.h"
#include "platform/base/Resources.h"
#include "platform/ui/menu/internal/MenuBar.h"
#include "platform/ui/menu/internal/PopupMenu.h"

#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The ids serve twice: as commands and, for kCmdNew and kCmdOff, as the ids of the strings that
// give prompt and tip.
constexpr UINT kCmdNew = 0x7101, kCmdOff = 0x7102, kCmdDrop = 0x7103, kCmdKill = 0x7104;

// In each command string the text before the line break is the status prompt and the text after it
// the tooltip. The size is left at 0 here and filled in by Registered.
const RESOURCE_ENTRY kStrings[] = {
    {RT_STRING, kCmdNew, "Neuen Eintrag anlegen\nNeu", 0},
    {RT_STRING, kCmdOff, "Gesperrt\nAus", 0},
    {RT_STRING, AFX_IDS_IDLEMESSAGE, "Bereit", 0},
};

// Keeps the strings registered for as long as the object lives. It works on its own copy because
// kStrings is const and the sizes, counted without the terminator, still have to be written.
struct Registered
{
    Registered()
    {
        for (auto& e : entries) e.size = std::strlen(static_cast<const char*>(e.data));
        RegisterResources(entries, std::size(entries));
    }
    ~Registered() { UnregisterResources(entries, std::size(entries)); }
    // The elements are listed by hand. A string added to kStrings must be added here as well, or
    // its entry stays zeroed and the constructor calls strlen on a null pointer.
    RESOURCE_ENTRY entries[std::size(kStrings)] = {kStrings[0], kStrings[1], kStrings[2]};
};

// Writes down the commands and drop-down notifications that arrive, in order, so that a test can
// compare the whole list and notice a command sent twice as well as one that is missing.
class TestFrame : public CMDIFrameWnd
{
public:
    std::vector<UINT> commands;
    std::vector<int> dropDowns;
    CReBar rebar;
    CToolBar toolbar;
    CStatusBar status;

    afx_msg void OnNew() { commands.push_back(kCmdNew); }
    afx_msg void OnOff() { commands.push_back(kCmdOff); }
    afx_msg void OnDrop() { commands.push_back(kCmdDrop); }
    // Destroys the window from inside its own command handler, so the code that dispatched the
    // command returns into a frame whose window is gone.
    afx_msg void OnKill() { DestroyWindow(); }
    // Runs for the idle update of the toolbar and also when the popup opens, so one handler greys
    // both the button and the menu item.
    afx_msg void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* r) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(l);
        if (hdr->code == TBN_DROPDOWN) {
            // For a toolbar iItem is the button's command id, not its index.
            dropDowns.push_back(reinterpret_cast<NMTOOLBAR*>(l)->iItem);
            *r = TBDDRET_DEFAULT;
            return TRUE;
        }
        // Other notifications still have to reach the base class.
        return CMDIFrameWnd::OnNotify(w, l, r);
    }
    DECLARE_MESSAGE_MAP()
};

// kCmdOff has a command handler although its button ends up disabled: MFC's idle update greys
// commands that have no handler, and then the test could not tell whether OnUpdateOff had worked.
BEGIN_MESSAGE_MAP(TestFrame, CMDIFrameWnd)
ON_COMMAND(kCmdNew, &TestFrame::OnNew)
ON_COMMAND(kCmdOff, &TestFrame::OnOff)
ON_COMMAND(kCmdDrop, &TestFrame::OnDrop)
ON_COMMAND(kCmdKill, &TestFrame::OnKill)
ON_UPDATE_COMMAND_UI(kCmdOff, &TestFrame::OnUpdateOff)
END_MESSAGE_MAP()

class ChildFrame : public CMDIChildWnd
{
};

// Builds a visible frame with menu, rebar, toolbar and status bar for each test. The strings come
// first among the members, so they are registered before the frame is made and unregistered only
// after TearDown.
struct FrameFixture : ::testing::Test
{
    Registered strings;
    // The fixture never deletes it: as in MFC, the frame object goes with its window. hFrame is
    // therefore kept separately, to be asked about after the object is gone.
    TestFrame* frame = new TestFrame;
    HWND hFrame = nullptr;
    HMENU menu = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
        hFrame = frame->m_hWnd;
        menu = ::CreateMenu();
        HMENU file = ::CreatePopupMenu();
        ::AppendMenu(file, MF_STRING, kCmdNew, "&Neu");
        ::AppendMenu(file, MF_STRING, kCmdOff, "&Aus");
        ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
        ASSERT_TRUE(::SetMenu(hFrame, menu));
        ASSERT_TRUE(frame->rebar.Create(frame));
        ASSERT_TRUE(frame->toolbar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
        // The tests address buttons by position: 0 is New, 1 the separator, 2 the one that gets
        // disabled, 3 the drop-down.
        const UINT ids[] = {kCmdNew, ID_SEPARATOR, kCmdOff, kCmdDrop};
        frame->toolbar.SetButtons(ids, 4);
        // With this style a drop-down button is split into a main part that sends its command and
        // an arrow that sends TBN_DROPDOWN. Without it the whole button would only notify.
        frame->toolbar.SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        frame->toolbar.SetButtonStyle(3, TBBS_DROPDOWN);
        ASSERT_TRUE(frame->rebar.AddBar(&frame->toolbar));
        ASSERT_TRUE(frame->status.Create(frame));
        // The ID_SEPARATOR pane at index 0 is the one that stretches and shows the prompts; the
        // second has a fixed width.
        const UINT panes[] = {ID_SEPARATOR, kCmdNew};
        frame->status.SetIndicators(panes, 2);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        // A test may already have destroyed the frame, and a window takes its menu with it, so
        // both handles are checked first. The pumping then handles what the destruction left in
        // the queue.
        if (::IsWindow(hFrame)) ::DestroyWindow(hFrame);
        if (::IsMenu(menu)) ::DestroyMenu(menu);
        PumpPending();
    }
    QWidget* ToolbarWidget() { return WidgetOf(frame->toolbar.m_hWnd); }
    QPoint ButtonCenter(int i, int dx = 0)
    {
        CRect r;
        frame->toolbar.GetItemRect(i, &r);
        return QPoint(r.CenterPoint().x + dx, r.CenterPoint().y);
    }
    // Gives a window's rectangle in the frame's client coordinates, so that bars and child frame
    // can be compared directly. A RECT is laid out as two points, which is why its corners can be
    // converted one after the other.
    CRect RectIn(HWND h)
    {
        CRect r;
        ::GetWindowRect(h, &r);
        ::ScreenToClient(hFrame, reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(hFrame, reinterpret_cast<POINT*>(&r.right));
        return r;
    }
};

TEST_F(FrameFixture, RecalcLayoutStacksBarsAndGivesTheRestToTheChildFrame)
{
    auto* child = new ChildFrame;
    ASSERT_TRUE(child->Create(nullptr, "Titel", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                              CFrameWnd::rectDefault, frame));
    // Without caption, borders and client edge the child's client area is as large as its window,
    // which the size check below relies on. SWP_FRAMECHANGED has the frame measured again after
    // the styles change.
    child->ModifyStyle(WS_BORDER | WS_THICKFRAME | WS_CAPTION, 0, SWP_FRAMECHANGED);
    child->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    frame->RecalcLayout();
    CRect client;
    frame->GetClientRect(&client);
    const CRect rebar = RectIn(frame->rebar.m_hWnd), status = RectIn(frame->status.m_hWnd);
    const CRect pane = RectIn(child->m_hWnd);
    EXPECT_EQ(rebar.top, 0);
    EXPECT_EQ(rebar.Width(), client.Width());
    EXPECT_GT(rebar.Height(), 20);
    EXPECT_EQ(status.bottom, client.bottom);
    // The child gets the full width and exactly the height between the lower edge of the rebar and
    // the upper edge of the status bar.
    EXPECT_EQ(pane, CRect(0, rebar.bottom, client.right, status.top));
    CRect childClient;
    child->GetClientRect(&childClient);
    EXPECT_EQ(childClient.Size(), pane.Size());  // borderless: the client fills the pane
    EXPECT_EQ(frame->MDIGetActive(), child);

    // The last FALSE means no delay: the layout is done before the call returns, and the child
    // must already reach the bottom of the client area.
    frame->ShowControlBar(&frame->status, FALSE, FALSE);
    EXPECT_EQ(RectIn(child->m_hWnd).bottom, client.bottom);
    // The picture is saved for looking at; no check depends on it.
    QImage shot = Render(hFrame);
    shot.save(QStringLiteral("frame.png"));
}

TEST_F(FrameFixture, ToolbarClicksSendCommandsUnlessIdleUpdateDisabledThem)
{
    QTest::mouseClick(ToolbarWidget(), Qt::LeftButton, Qt::NoModifier, ButtonCenter(0));
    PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCmdNew});

    // The deep flag carries the message through the rebar to the toolbar inside it. Until this
    // update button 2 is still enabled.
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_TRUE(frame->toolbar.GetButtonStyle(2) & TBBS_DISABLED);
    EXPECT_FALSE(frame->toolbar.GetButtonStyle(0) & TBBS_DISABLED);
    QTest::mouseClick(ToolbarWidget(), Qt::LeftButton, Qt::NoModifier, ButtonCenter(2));
    PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCmdNew});

    // A disabled button's picture is grey; an enabled one keeps its colours.
    constexpr int kImage = 16;
    CBitmap strip;
    // The strip holds four pictures of 16 x 16, one for each toolbar position, so it is 64 x 16.
    // It is created without pixel data and has to be filled.
    strip.CreateBitmap(4 * kImage, kImage, 1, 24, nullptr);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&strip);
    mem.FillSolidRect(0, 0, 4 * kImage, kImage, RGB(220, 30, 30));
    // A bitmap must be out of the device context before the image list reads it.
    mem.SelectObject(old);
    CImageList images;
    ASSERT_TRUE(images.Create(kImage, kImage, ILC_COLOR24 | ILC_MASK, 4, 1));
    // The mask colour does not occur in the strip, so the pictures are fully opaque. Add returns
    // the index of the first new picture.
    ASSERT_EQ(0, images.Add(&strip, RGB(255, 0, 255)));
    frame->toolbar.SetSizes(CSize(kImage + 7, kImage + 7), CSize(kImage, kImage));
    frame->toolbar.SetImageList(&images);
    const QImage shot = Render(frame->toolbar.m_hWnd);
    // The toolbar only refers to the list, which is a local, so it is detached before the list is
    // destroyed.
    frame->toolbar.SetImageList(nullptr);
    for (int i : {0, 2}) {
        CRect r;
        frame->toolbar.GetItemRect(i, &r);
        const QColor c = shot.pixelColor(r.CenterPoint().x, r.CenterPoint().y);
        if (i == 0) {
            EXPECT_EQ(QColor(220, 30, 30), c);
        } else {
            // In the source red and green are 190 apart (220 and 30), so a limit of 8 allows for
            // rounding but not for a picture that was left in colour.
            EXPECT_LE(std::abs(c.red() - c.green()), 8) << c.name().toStdString();
            EXPECT_LE(std::abs(c.red() - c.blue()), 8) << c.name().toStdString();
        }
    }
}

TEST_F(FrameFixture, ArrowPartOfADropDownButtonNotifiesTheOwner)
{
    CRect r;
    frame->toolbar.GetItemRect(3, &r);
    // Four pixels from the right edge lies in the arrow, which must notify without sending the
    // command. Four pixels from the left edge, below, lies in the main part and sends it.
    QTest::mouseClick(ToolbarWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(r.right - 4, r.CenterPoint().y));
    PumpPending();
    EXPECT_EQ(frame->dropDowns, std::vector<int>{static_cast<int>(kCmdDrop)});
    EXPECT_TRUE(frame->commands.empty());
    QTest::mouseClick(ToolbarWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 4, r.CenterPoint().y));
    PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCmdDrop});
}

TEST_F(FrameFixture, TooltipAndStatusPromptComeFromTheCommandString)
{
    EXPECT_EQ(frame->toolbar.RequestToolTipText(kCmdNew), CString("Neu"));
    ::SendMessage(hFrame, WM_MENUSELECT, MAKEWPARAM(kCmdNew, MF_HILITE), reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(frame->status.GetPaneText(0), CString("Neuen Eintrag anlegen"));
    ::SendMessage(hFrame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF with a null menu say that the menu was closed, and the prompt goes back to
    // the idle message.
    EXPECT_EQ(frame->status.GetPaneText(0), CString("Bereit"));
    // The command under the mouse on the toolbar (flyby).
    QTest::mouseMove(ToolbarWidget(), ButtonCenter(2));
    PumpPending();
    EXPECT_EQ(frame->status.GetPaneText(0), CString("Gesperrt"));
}

TEST_F(FrameFixture, StatusPanesStretchAndTakeText)
{
    CRect msg, fixed;
    frame->status.GetItemRect(0, &msg);
    frame->status.GetItemRect(1, &fixed);
    EXPECT_GT(msg.Width(), 300);  // the stretched pane takes what the fixed one leaves
    EXPECT_GT(fixed.left, msg.right);
    EXPECT_TRUE(frame->status.SetPaneText(1, "NUM"));
    EXPECT_EQ(frame->status.GetPaneText(1), CString("NUM"));
    // There are only the panes 0 and 1, so an index outside them has to be refused.
    EXPECT_FALSE(frame->status.SetPaneText(5, "x"));
    frame->status.SetPaneInfo(1, kCmdNew, SBPS_NOBORDERS, 100);
    frame->status.GetItemRect(1, &fixed);
    EXPECT_GE(fixed.Width(), 100);
}

// The lock-key panes show their text only while the lock is on, and follow a press of the key.
TEST_F(FrameFixture, KeyIndicatorsFollowTheLockStates)
{
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    frame->status.SetIndicators(panes, 4);
    const int keys[] = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
    // Sends the idle update first, as the panes change only then, and reads panes 1 to 3; pane 0
    // is the message pane. A pane counts as on when SBPS_DISABLED is not set.
    const auto shown = [&] {
        frame->status.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        std::vector<bool> on;
        for (int i = 1; i <= 3; ++i) on.push_back(!(frame->status.GetPaneStyle(i) & SBPS_DISABLED));
        return on;
    };
    std::vector<bool> locks;
    // The lowest bit of GetKeyState is the toggle state. The test starts from whatever it finds
    // rather than assuming that the locks are off.
    for (int vk : keys) locks.push_back((::GetKeyState(vk) & 1) != 0);
    EXPECT_EQ(shown(), locks);
    QTest::keyClick(WidgetOf(hFrame), Qt::Key_CapsLock);
    QTest::keyClick(WidgetOf(hFrame), Qt::Key_NumLock);
    locks[0] = !locks[0];
    locks[1] = !locks[1];
    EXPECT_EQ(shown(), locks);
    // Pressed once more so that later tests in the same process find the locks as they were.
    QTest::keyClick(WidgetOf(hFrame), Qt::Key_CapsLock);
    QTest::keyClick(WidgetOf(hFrame), Qt::Key_NumLock);
}

TEST_F(FrameFixture, AltMnemonicOpensThePopupAndTheChosenCommandReachesTheFrame)
{
    bool disabledSeen = false;
    // The WM_SYSCHAR below returns only after the menu has closed, so the steps for the open menu
    // are queued beforehand and run inside the menu's own loop. D opens "&Datei" and N then picks
    // "&Neu", which also ends that loop.
    QTimer::singleShot(0, [&] {
        // The timer may fire before the popup is up, hence the wait.
        PumpUntil([] { return platform::ui::PopupMenuLevelCount() == 1; });
        HMENU shown = platform::ui::PopupMenuOfLevel(0);
        disabledSeen = (::GetMenuState(shown, kCmdOff, MF_BYCOMMAND) & MF_GRAYED) != 0;
        QTest::keyClick(platform::ui::PopupMenuWidget(0), Qt::Key_N);
    });
    ::SendMessage(frame->toolbar.m_hWnd, WM_SYSCHAR, 'd', 0);
    PumpPending();
    EXPECT_TRUE(disabledSeen);  // WM_INITMENUPOPUP ran the update handler
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCmdNew});
}

// A tip shown when a menu opens goes, and the toolbar's tip timer shows none over the menu.
TEST_F(FrameFixture, NoTipStaysOrShowsOverAnOpenMenu)
{
    // Has to equal the id of the toolbar's own tip timer. With another id the message would do
    // nothing and the check would pass without testing anything.
    constexpr UINT_PTR kTipTimer = 0xE0F1;
    QTest::mouseMove(ToolbarWidget(), ButtonCenter(0));
    PumpPending();
    QToolTip::showText(ToolbarWidget()->mapToGlobal(ButtonCenter(0)), QStringLiteral("Neu"));
    ASSERT_TRUE(QToolTip::isVisible());
    // Both start as true, so the test fails if the queued steps never run.
    bool tipAtOpen = true, tipFromTimer = true;
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return platform::ui::PopupMenuLevelCount() == 1; });
        tipAtOpen = QToolTip::isVisible();
        // Sends the timer message directly instead of waiting for it, while the mouse still rests
        // on the button.
        frame->toolbar.SendMessage(WM_TIMER, kTipTimer);
        tipFromTimer = QToolTip::isVisible();
        ::EndMenu();
    });
    ::SendMessage(hFrame, WM_SYSCHAR, 'd', 0);
    EXPECT_FALSE(tipAtOpen);
    EXPECT_FALSE(tipFromTimer);
}

TEST_F(FrameFixture, MDISetMenuSwapsTheBarsMenu)
{
    // Owns its handle and destroys it at the end of the test, so the frame gets its first menu
    // back before that.
    CMenu other;
    other.CreateMenu();
    other.AppendMenu(MF_STRING, kCmdNew, "&Ansicht");
    CMenu* before = frame->MDISetMenu(&other, nullptr);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->m_hMenu, menu);
    EXPECT_EQ(::GetMenu(hFrame), other.m_hMenu);
    // An item rectangle that is not empty shows that the bar has been laid out for the new menu.
    EXPECT_FALSE(platform::ui::MenuBarItemRect(hFrame, 0).isEmpty());
    ::SetMenu(hFrame, menu);
}

TEST_F(FrameFixture, CommandHandlerThatDestroysTheFrameEndsCleanly)
{
    ::SendMessage(hFrame, WM_COMMAND, kCmdKill, 0);
    // From here on only hFrame may be used, as the frame object can be gone already.
    PumpPending();
    EXPECT_FALSE(::IsWindow(hFrame));
}

}  // namespace
