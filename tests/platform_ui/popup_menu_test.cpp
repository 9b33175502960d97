// Pop-up menus on screen: the messages of TrackPopupMenu in order, choosing and cancelling by
// mouse and keyboard, sub-menus, owner-drawn items, drawing, placement, the nested loop, and the
// frame's update handlers acting on the items before a pop-up opens.
#include "TestWindows.h"
#include "platform/ui/menu/internal/PopupMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::ui::PopupMenuHotItem;
using platform::ui::PopupMenuItemRect;
using platform::ui::PopupMenuLevelCount;
using platform::ui::PopupMenuOfLevel;
using platform::ui::PopupMenuWidget;

namespace {

// Lies above WM_APP, so MenuMessage lets it through and it lands in the owner's log.
constexpr UINT WM_TEST_POSTED = WM_APP + 1;

// One message as the owner received it. Parameters are kept raw, so a pointer in lParam is good
// only while the message is being handled; tests that need such a structure copy it in the hook.
struct Logged
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool menuOpen;  // a menu was being tracked when it arrived
};

// Chooses what is logged. Painting, activation and mouse traffic stay out, so a test can compare a
// whole sequence of messages exactly; everything from WM_APP upwards is let in for the tests' own
// posted messages.
bool MenuMessage(UINT m)
{
    return m == WM_ENTERMENULOOP || m == WM_EXITMENULOOP || m == WM_INITMENU || m == WM_INITMENUPOPUP ||
           m == WM_MENUSELECT || m == WM_COMMAND || m == WM_MEASUREITEM || m == WM_DRAWITEM || m >= WM_APP;
}

// The window that owns the menus. Each message is logged first, then offered to the hook, and
// reaches CWnd only if the hook declines it, so a test can both observe the menu's traffic and
// step into it.
class MenuOwner : public CWnd
{
public:
    std::vector<Logged> log;
    // Answers a message instead of the window (true: handled, with *result).
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> hook;

    // Leaves out measuring and drawing unless asked, because how often items are drawn depends on
    // painting and would make an exact comparison unstable.
    std::vector<UINT> Sequence(bool withDrawing = false) const
    {
        std::vector<UINT> s;
        for (const Logged& l : log)
            if (withDrawing || (l.message != WM_MEASUREITEM && l.message != WM_DRAWITEM))
                s.push_back(l.message);
        return s;
    }
    // Searches from the back for the newest match and gives nullptr if there is none. The pointer
    // goes into the vector, so it must not be used after another message has been logged or the
    // log cleared.
    const Logged* Last(UINT message) const
    {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->message == message) return &*it;
        return nullptr;
    }

protected:
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        // Logging comes before the hook, so a message is recorded even if the hook throws or
        // destroys the window while handling it.
        if (MenuMessage(m)) log.push_back({m, w, l, PopupMenuLevelCount() > 0});
        LRESULT r = 0;
        // A hook that returns true without setting the result answers with 0.
        if (hook && hook(m, w, l, &r)) return r;
        return CWnd::WindowProc(m, w, l);
    }
};

// Runs TrackPopupMenu with the steps run from inside its loop; a menu the steps leave open is
// closed after them.
BOOL Track(HMENU menu, UINT flags, HWND owner, const std::function<void()>& steps, int x = 100, int y = 100)
{
    bool ran = false;
    // TrackPopupMenu does not return until the menu has ended, so the steps have to be queued
    // beforehand. The zero timer fires once the menu's own loop processes events, while the
    // variables captured by reference are still alive.
    QTimer::singleShot(0, [&] {
        ran = true;
        steps();
        // A failed ASSERT inside the steps only leaves their lambda, so control still gets here
        // and closes the menu; without this TrackPopupMenu would go on waiting for input.
        if (PopupMenuLevelCount() > 0) ::EndMenu();
    });
    const BOOL r = ::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(PopupMenuLevelCount(), 0);
    return r;
}

// The point is in the coordinates of that level's widget, not of the screen.
QPoint Center(int level, int item)
{
    return PopupMenuItemRect(level, item).center();
}
void Click(int level, int item, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(PopupMenuWidget(level), button, Qt::NoModifier, Center(level, item));
}
// Sends the move straight to the widget and without a pressed button, so it is handled before this
// returns and the real cursor plays no part.
void Move(int level, int item)
{
    QWidget* w = PopupMenuWidget(level);
    const QPoint p = Center(level, item);
    QMouseEvent me(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &me);
}

// "&Neu" 100, separator, "&Grau" 101 (grayed), "&Untermenü" { "&Eins" 110, "&Zwei" 111 },
// "&Öffnen\tStrg+O" 102
struct TestMenu
{
    // Positions in the menu are 0 "Neu", 1 the separator, 2 "Grau", 3 "Untermenü" and 4 "Öffnen".
    // The helpers and PopupMenuHotItem work with these positions, while results and WM_COMMAND
    // carry the command numbers.
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    TestMenu()
    {
        ::AppendMenu(sub, MF_STRING, 110, "&Eins");
        ::AppendMenu(sub, MF_STRING, 111, "&Zwei");
        ::AppendMenu(menu, MF_STRING, 100, "&Neu");
        ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(menu, MF_STRING | MF_GRAYED, 101, "&Grau");
        ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Untermenü");
        ::AppendMenu(menu, MF_STRING, 102, "&Öffnen\tStrg+O");
    }
    // The sub-menu is not destroyed separately, since a menu destroys the sub-menus attached to
    // it.
    ~TestMenu() { ::DestroyMenu(menu); }
};

// Gives each test a visible owner window with an empty log and a fresh menu. Keys and outside
// clicks are sent to the owner's widget, clicks on items to the pop-up's widget.
struct PopupMenus : ::testing::Test
{
    MenuOwner owner;
    TestMenu m;
    QWidget* OwnerWidget() { return WidgetOf(owner.m_hWnd); }
    // The text is what a mnemonic is matched by; keys such as Down or Esc leave it empty.
    void Key(int key, const QString& text = QString())
    {
        // Keys reach the menu whichever window Qt gives them to.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(OwnerWidget(), &e);
    }
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Besitzer", WS_OVERLAPPED | WS_VISIBLE, 500, 420, 200, 120,
                                   nullptr, nullptr));
        // Messages left over from creating the window are delivered before the log is cleared, so
        // a test's first entry comes from its own menu.
        PumpPending();
        owner.log.clear();
    }
    void TearDown() override
    {
        // One test destroys the owner itself, hence the check.
        if (::IsWindow(owner.m_hWnd)) owner.DestroyWindow();
        PumpPending();
    }
};

TEST_F(PopupMenus, AClickOnAnItemSendsTheMenuMessagesInOrderAndPostsTheCommandAfterTheMenuClosed)
{
    QPoint clicked;
    const BOOL r = Track(m.menu, TPM_LEFTALIGN, owner.m_hWnd, [&] {
        ASSERT_EQ(PopupMenuLevelCount(), 1);
        // Taken before the click, because the click closes the menu and its widget is no longer
        // there to map the point.
        clicked = PopupMenuWidget(0)->mapToGlobal(Center(0, 4));
        Click(0, 4);
    });
    EXPECT_EQ(r, TRUE);
    POINT cursor{};
    ::GetCursorPos(&cursor);  // the layer's input record saw the click the menu took
    EXPECT_EQ(QPoint(cursor.x, cursor.y), clicked);
    // The first WM_MENUSELECT highlights the clicked item, the second reports the closing.
    // WM_COMMAND is absent because it is posted, and nothing has pumped the queue since the menu
    // ended.
    EXPECT_EQ(owner.Sequence(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
                                                   WM_MENUSELECT, WM_MENUSELECT, WM_EXITMENULOOP}));
    // The raw log can be indexed like the sequence above, as this menu has no owner-drawn items
    // whose measuring would shift the entries.
    const Logged& init = owner.log[2];
    EXPECT_EQ(reinterpret_cast<HMENU>(init.wParam), m.menu);
    // The low word is the position of the pop-up in its parent, 0 for the outermost one; the high
    // word says that it is not a window menu.
    EXPECT_EQ(init.lParam, MAKELPARAM(0, FALSE));
    const Logged& select = owner.log[3];
    EXPECT_EQ(LOWORD(select.wParam), 102);
    EXPECT_EQ(HIWORD(select.wParam), MF_HILITE | MF_MOUSESELECT);
    EXPECT_EQ(reinterpret_cast<HMENU>(select.lParam), m.menu);
    const Logged& closed = owner.log[4];  // the menu closes: 0xFFFF and no menu
    EXPECT_EQ(closed.wParam, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(closed.lParam, 0);

    ASSERT_TRUE(PumpUntil([&] { return owner.Last(WM_COMMAND) != nullptr; }));
    const Logged* cmd = owner.Last(WM_COMMAND);
    // A high word of 0 marks a command from a menu; an accelerator would put 1 there.
    EXPECT_EQ(cmd->wParam, MAKEWPARAM(102, 0));
    EXPECT_EQ(cmd->lParam, 0);
    EXPECT_FALSE(cmd->menuOpen);
}

TEST_F(PopupMenus, ReturnCmdGivesTheChosenCommandOrZeroAndPostsNothing)
{
    // One way of ending the menu and the value TrackPopupMenu must return for it. The steps
    // receive the fixture as an argument because the lambdas in the table capture nothing.
    struct Case
    {
        const char* what;
        std::function<void(PopupMenus&)> steps;
        UINT expected;
    };
    // A result of 0 covers both a menu that the steps cancelled and one they left open: the right
    // click without its flag chooses nothing, and Track then closes the menu with EndMenu.
    const Case cases[] = {
        {"click", [](PopupMenus&) { Click(0, 0); }, 100},
        {"right button without TPM_RIGHTBUTTON", [](PopupMenus&) { Click(0, 0, Qt::RightButton); }, 0},
        {"Esc", [](PopupMenus& t) { t.Key(Qt::Key_Escape); }, 0},
        {"click outside",
         [](PopupMenus& t) {
             // The click goes to the owner's own widget, at a point outside the pop-up.
             QTest::mouseClick(t.OwnerWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
         },
         0},
        {"click on a disabled item, then Esc",
         [](PopupMenus& t) {
             Click(0, 2);
             EXPECT_EQ(PopupMenuLevelCount(), 1);  // still open
             t.Key(Qt::Key_Escape);
         },
         0},
        {"click on the separator, then Enter on it",
         [](PopupMenus& t) {
             Click(0, 1);
             t.Key(Qt::Key_Return);
             // Neither the click nor Enter may choose a separator or close the menu.
             EXPECT_EQ(PopupMenuLevelCount(), 1);
             t.Key(Qt::Key_Escape);
         },
         0},
        {"Down, Enter", [](PopupMenus& t) { t.Key(Qt::Key_Down), t.Key(Qt::Key_Return); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner.log.clear();
        const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] { c.steps(*this); });
        EXPECT_EQ(static_cast<UINT>(r), c.expected);
        // A command posted by mistake would still be waiting in the queue, so it is pumped before
        // its absence is checked.
        PumpPending();
        EXPECT_EQ(owner.Last(WM_COMMAND), nullptr);
    }
    // With the right button allowed.
    const BOOL r =
        Track(m.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, owner.m_hWnd, [&] { Click(0, 0, Qt::RightButton); });
    EXPECT_EQ(r, 100);
}

TEST_F(PopupMenus, NoNotifySendsNoMenuMessagesToTheOwner)
{
    const BOOL r = Track(m.menu, TPM_RETURNCMD | TPM_NONOTIFY, owner.m_hWnd, [&] {
        // Moving the highlight would normally send WM_MENUSELECT, so the empty log also covers
        // that message and not just those for opening and closing.
        Key(Qt::Key_Down);
        Click(0, 4);
    });
    EXPECT_EQ(r, 102);
    PumpPending();
    EXPECT_TRUE(owner.Sequence().empty());
}

TEST_F(PopupMenus, KeyboardMovesOverSeparatorsOntoDisabledItemsIntoSubMenusAndChoosesByMnemonic)
{
    const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        Key(Qt::Key_Down);
        EXPECT_EQ(PopupMenuHotItem(0), 0);
        // The highlight goes from 0 to 2: position 1 is the separator and is passed over, while a
        // disabled item can be highlighted.
        Key(Qt::Key_Down);  // over the separator onto the grayed item
        EXPECT_EQ(PopupMenuHotItem(0), 2);
        const Logged* select = owner.Last(WM_MENUSELECT);
        ASSERT_NE(select, nullptr);
        // The flags carry MF_GRAYED but not MF_MOUSESELECT, since the item was reached by key.
        EXPECT_EQ(select->wParam, MAKEWPARAM(101, MF_HILITE | MF_GRAYED));
        Key(Qt::Key_Return);  // a disabled item is not chosen
        EXPECT_EQ(PopupMenuLevelCount(), 1);
        Key(Qt::Key_Up);
        // The first Up goes from 2 over the separator to 0, the second from 0 round to 4. Down
        // then wraps the other way, from 4 to 0.
        Key(Qt::Key_Up);  // wraps to the last item
        EXPECT_EQ(PopupMenuHotItem(0), 4);
        Key(Qt::Key_Down);
        EXPECT_EQ(PopupMenuHotItem(0), 0);

        Key(Qt::Key_Up);
        Key(Qt::Key_Up);  // the sub-menu's item
        EXPECT_EQ(PopupMenuHotItem(0), 3);
        // An item that opens a sub-menu is reported by its position, here 3, where an ordinary
        // item is reported by its command number.
        EXPECT_EQ(owner.Last(WM_MENUSELECT)->wParam, MAKEWPARAM(3, MF_HILITE | MF_POPUP));  // its index
        // Cleared so that the next entry in the log is the first message about the sub-menu.
        owner.log.clear();
        Key(Qt::Key_Right);
        ASSERT_EQ(PopupMenuLevelCount(), 2);
        EXPECT_EQ(PopupMenuOfLevel(1), m.sub);
        EXPECT_EQ(PopupMenuHotItem(1), 0);  // opened by key: its first item is highlighted
        ASSERT_FALSE(owner.log.empty());
        EXPECT_EQ(owner.log[0].message, WM_INITMENUPOPUP);
        EXPECT_EQ(reinterpret_cast<HMENU>(owner.log[0].wParam), m.sub);
        // The low word is 3 because the sub-menu hangs on position 3 of its parent.
        EXPECT_EQ(owner.log[0].lParam, MAKELPARAM(3, FALSE));
        EXPECT_EQ(owner.Last(WM_MENUSELECT)->wParam, MAKEWPARAM(110, MF_HILITE));
        EXPECT_EQ(reinterpret_cast<HMENU>(owner.Last(WM_MENUSELECT)->lParam), m.sub);
        Key(Qt::Key_Left);  // closes the sub-menu only
        EXPECT_EQ(PopupMenuLevelCount(), 1);
        EXPECT_EQ(PopupMenuHotItem(0), 3);
        Key(Qt::Key_Return);  // Enter opens it as well
        ASSERT_EQ(PopupMenuLevelCount(), 2);
        Key(Qt::Key_Escape);  // Esc closes one level
        EXPECT_EQ(PopupMenuLevelCount(), 1);
        // The label has a capital Ö and the key delivers a small ö, so the match must ignore case
        // beyond ASCII too. The mnemonic chooses the item at once, without Enter, and the menu
        // returns 102.
        Key(Qt::Key_Odiaeresis, QStringLiteral(u"\u00f6"));  // "&Öffnen": ö chooses it
    });
    EXPECT_EQ(r, 102);
}

TEST_F(PopupMenus, AMnemonicOpensASubMenuAndOneSharedByTwoItemsOnlyMovesTheHighlight)
{
    ::AppendMenu(m.menu, MF_STRING, 103, "&Neu laden");
    // "Neu laden" is added at position 5 and shares the letter N with position 0. The first N goes
    // to 0, the next to 5, and neither chooses. U belongs to one item, so it opens the sub-menu,
    // where Z then picks command 111.
    const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        Key(Qt::Key_N, QStringLiteral("n"));
        EXPECT_EQ(PopupMenuHotItem(0), 0);
        Key(Qt::Key_N, QStringLiteral("N"));
        EXPECT_EQ(PopupMenuHotItem(0), 5);
        EXPECT_EQ(PopupMenuLevelCount(), 1);
        Key(Qt::Key_U, QStringLiteral("u"));
        ASSERT_EQ(PopupMenuLevelCount(), 2);
        Key(Qt::Key_Z, QStringLiteral("z"));
    });
    EXPECT_EQ(r, 111);
}

TEST_F(PopupMenus, ASubMenuOpensWhenTheMouseRestsOnItsItemAndClosesWhenItMovesOn)
{
    const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        // Resting on the item highlights it immediately, but the sub-menu opens only after a
        // delay, which is why the level count is checked before and after pumping.
        Move(0, 3);
        EXPECT_EQ(PopupMenuHotItem(0), 3);
        EXPECT_EQ(PopupMenuLevelCount(), 1);  // not at once
        ASSERT_TRUE(PumpUntil([] { return PopupMenuLevelCount() == 2; }));
        // Opened by mouse, the sub-menu starts with no highlighted item; opened by key it would
        // start on its first.
        EXPECT_EQ(PopupMenuHotItem(1), -1);
        // Placed beside its item, to the right of the menu.
        QWidget* top = PopupMenuWidget(0);
        QWidget* sub = PopupMenuWidget(1);
        // Only the side is checked, not an exact offset: the sub-menu may overlap its parent a
        // little, and the next check allows 4 pixels of difference in height for the borders.
        EXPECT_GT(sub->x(), top->x() + top->width() / 2);
        EXPECT_NEAR(sub->y(), top->mapToGlobal(PopupMenuItemRect(0, 3).topLeft()).y(), 4);

        Move(0, 0);
        ASSERT_TRUE(PumpUntil([] { return PopupMenuLevelCount() == 1; }));
        Click(0, 3);  // a click opens it at once
        ASSERT_EQ(PopupMenuLevelCount(), 2);
        Move(1, 1);
        EXPECT_EQ(PopupMenuHotItem(1), 1);
        EXPECT_EQ(PopupMenuHotItem(0), 3);  // the parent keeps its item highlighted
        Click(1, 1);
    });
    EXPECT_EQ(r, 111);
}

TEST_F(PopupMenus, PostedMessagesArriveWhileTheMenuIsOpen)
{
    const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        // Two messages are posted and the second is awaited, to show that the loop keeps
        // dispatching after the first.
        owner.PostMessage(WM_TEST_POSTED, 1);
        owner.PostMessage(WM_TEST_POSTED, 2);
        ASSERT_TRUE(
            PumpUntil([&] { return owner.Last(WM_TEST_POSTED) && owner.Last(WM_TEST_POSTED)->wParam == 2; }));
        EXPECT_EQ(PopupMenuLevelCount(), 1);
        EXPECT_TRUE(owner.Last(WM_TEST_POSTED)->menuOpen);
        Click(0, 0);
    });
    EXPECT_EQ(r, 100);
}

TEST_F(PopupMenus, TheMenuOrItsOwnerGoingWhileItIsOpenEndsItAsCancelled)
{
    // The value of wParam selects what is destroyed: 1 the menu, 2 the owner. It happens inside a
    // message handler that the menu's own loop has called, so the loop has to notice it after the
    // handler returns.
    owner.hook = [&](UINT msg, WPARAM w, LPARAM, LRESULT*) {
        if (msg != WM_TEST_POSTED) return false;
        if (w == 1) ::DestroyMenu(m.menu);
        if (w == 2) owner.DestroyWindow();
        return true;
    };
    BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        Key(Qt::Key_Down);
        owner.PostMessage(WM_TEST_POSTED, 1);
        EXPECT_TRUE(PumpUntil([] { return PopupMenuLevelCount() == 0; }));
    });
    EXPECT_EQ(r, 0);
    // The sub-menu went with its parent.
    EXPECT_FALSE(::IsMenu(m.sub));

    // The fixture's menu no longer exists, so the second half needs one of its own.
    TestMenu other;
    r = Track(other.menu, 0, owner.m_hWnd, [&] {
        Key(Qt::Key_Down);
        owner.PostMessage(WM_TEST_POSTED, 2);
        EXPECT_TRUE(PumpUntil([] { return PopupMenuLevelCount() == 0; }));
    });
    // Without TPM_RETURNCMD the result says that the menu was tracked, not that something was
    // chosen, so it is TRUE although the menu was cancelled.
    EXPECT_EQ(r, TRUE);
    EXPECT_FALSE(::IsWindow(owner.m_hWnd));
}

TEST_F(PopupMenus, AWindowActivatedFromAPostedMessageEndsTheMenuAndGetsTheKeysInItsOwnLoop)
{
    std::vector<LoggedMessage> keys;
    LogWnd dialog("dialog", &keys, {WM_KEYDOWN});
    bool nestedDone = false;
    owner.hook = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_TEST_POSTED) return false;
        // As a confirmation dialog would: its own window, activated, and a nested loop.
        EXPECT_TRUE(dialog.CreateEx(0, nullptr, "Frage", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 120, 80, nullptr,
                                    nullptr));
        dialog.SetFocus();
        // This handler runs inside the menu's loop, so TrackPopupMenu cannot return before it
        // does. The menu must nevertheless let go here already, seen either by the level count or
        // by the pop-up's widget being gone.
        EXPECT_TRUE(PumpUntil([] { return PopupMenuLevelCount() == 0 || PopupMenuWidget(0) == nullptr; }));
        // If the menu still claimed the keyboard, it would take this key and the dialog's log
        // would stay empty.
        QTest::keyClick(WidgetOf(dialog.m_hWnd), Qt::Key_A);
        nestedDone = true;
        return true;
    };
    const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        Key(Qt::Key_Down);
        owner.PostMessage(WM_TEST_POSTED);
        EXPECT_TRUE(PumpUntil([&] { return nestedDone; }));
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(keys, (std::vector<LoggedMessage>{{"dialog", WM_KEYDOWN}}));
    dialog.DestroyWindow();
}

TEST_F(PopupMenus, AHandlerThatThrowsLeavesNoMenuBehindAndTheNextMenuWorks)
{
    bool thrown = false;
    owner.hook = [&](UINT msg, WPARAM, LPARAM, LRESULT*) -> bool {
        // One open level is the state in which the sub-menu is about to open, so the exception
        // strikes while the outer menu is on screen. The flag limits it to a single throw.
        if (msg == WM_INITMENUPOPUP && !thrown && PopupMenuLevelCount() == 1) {
            thrown = true;
            throw std::runtime_error("Fehler im Handler");
        }
        return false;
    };
    try {
        Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
            // Up wraps from no highlight to position 4 and then goes to 3, the item with the
            // sub-menu.
            Key(Qt::Key_Up);
            Key(Qt::Key_Up);
            Key(Qt::Key_Right);  // the sub-menu's WM_INITMENUPOPUP throws
        });
    } catch (const std::runtime_error&) {
    }
    PumpPending();
    EXPECT_TRUE(thrown);
    // An exception passing through Track skips the checks at its end, so the test makes them
    // itself, and the menu opened afterwards shows that no leftover state blocks it.
    EXPECT_EQ(PopupMenuLevelCount(), 0);
    EXPECT_EQ(platform::ui::TrackedMenu(), nullptr);
    const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] { Click(0, 0); });
    EXPECT_EQ(r, 100);
}

TEST_F(PopupMenus, TheOwnerMayFillTheMenuBeforeItOpensAndAnEmptyMenuEndsAtOnce)
{
    HMENU menu = ::CreatePopupMenu();
    bool fill = true;
    // WM_INITMENUPOPUP arrives before the menu is examined for items, so one appended here counts.
    // Returning false lets the window's default handling run as well.
    owner.hook = [&](UINT msg, WPARAM w, LPARAM, LRESULT*) {
        if (msg == WM_INITMENUPOPUP && fill)
            ::AppendMenu(reinterpret_cast<HMENU>(w), MF_STRING, 120, "Gefüllt");
        return false;
    };
    BOOL r = Track(menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        ASSERT_EQ(PopupMenuLevelCount(), 1);
        Click(0, 0);
    });
    EXPECT_EQ(r, 120);

    fill = false;
    HMENU empty = ::CreatePopupMenu();
    owner.log.clear();
    // Called without Track, whose check that the steps ran needs a menu that stays open.
    r = ::TrackPopupMenu(empty, TPM_RETURNCMD, 100, 100, 0, owner.m_hWnd, nullptr);
    EXPECT_EQ(r, 0);
    // Even with nothing to show, the owner gets both the entering and the leaving message, so
    // whatever it does in pairs stays balanced. The one WM_MENUSELECT reports the closing, as no
    // item was highlighted.
    EXPECT_EQ(owner.Sequence(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
                                                   WM_MENUSELECT, WM_EXITMENULOOP}));
    ::DestroyMenu(menu);
    ::DestroyMenu(empty);
}

TEST_F(PopupMenus, OneMenuAtATimeAndEndMenuCancels)
{
    TestMenu other;
    const BOOL r = Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        // The second menu is refused while the first stays open and usable, as the following key
        // and EndMenu show.
        EXPECT_FALSE(::TrackPopupMenu(other.menu, TPM_RETURNCMD, 10, 10, 0, owner.m_hWnd, nullptr));
        Key(Qt::Key_Down);
        EXPECT_TRUE(::EndMenu());
    });
    EXPECT_EQ(r, 0);
    // With no menu open, EndMenu has nothing to end and reports failure. The calls after it are
    // refused too, for having no owner and for a destroyed menu.
    EXPECT_FALSE(::EndMenu());
    EXPECT_FALSE(::TrackPopupMenu(m.menu, 0, 10, 10, 0, nullptr, nullptr));
    HMENU gone = ::CreatePopupMenu();
    ::DestroyMenu(gone);
    EXPECT_FALSE(::TrackPopupMenu(gone, 0, 10, 10, 0, owner.m_hWnd, nullptr));
}

TEST_F(PopupMenus, ThePlacementFollowsTheAlignmentFlagsAndStaysOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QSize size;
    // A first run only learns the size of the menu, from which the expected positions are
    // computed.
    Track(m.menu, 0, owner.m_hWnd, [&] { size = PopupMenuWidget(0)->size(); });
    const int w = size.width(), h = size.height();
    struct Case
    {
        const char* what;
        UINT flags;
        QPoint at;
        QPoint expected;
    };
    // QRect::right and bottom name the last pixel inside, so 1 is added to get the edge: an area
    // 1920 wide starting at 0 has right() 1919 and r 1920.
    const int r = area.right() + 1, b = area.bottom() + 1;
    // Without room, an aligned menu flips to the other side of the point. With r = 1920 and w =
    // 150, a menu opened at x = 1910 would reach 2060, so it is placed at 1910 - 150 = 1760. A
    // centred menu has no other side to flip to and is moved just far enough to fit.
    const Case cases[] = {
        {"left top", TPM_LEFTALIGN | TPM_TOPALIGN, {100, 100}, {100, 100}},
        {"right bottom", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {300, 300}, {300 - w, 300 - h}},
        {"centred", TPM_CENTERALIGN | TPM_VCENTERALIGN, {300, 300}, {300 - w / 2, 300 - h / 2}},
        {"no room right and below: flipped", 0, {r - 10, b - 10}, {r - 10 - w, b - 10 - h}},
        {"no room left and above: flipped",
         TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
         {area.left() + 5, area.top() + 5},
         {area.left() + 5, area.top() + 5}},
        {"centred at the corner: pushed in",
         TPM_CENTERALIGN | TPM_VCENTERALIGN,
         {area.left() + 2, area.top() + 2},
         {area.left(), area.top()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPoint got;
        Track(
            m.menu, c.flags, owner.m_hWnd, [&] { got = PopupMenuWidget(0)->pos(); }, c.at.x(), c.at.y());
        EXPECT_EQ(got, c.expected);
    }
    // A sub-menu without room on the right opens on the left.
    Track(
        m.menu, TPM_RIGHTALIGN, owner.m_hWnd,
        [&] {
            Click(0, 3);
            ASSERT_EQ(PopupMenuLevelCount(), 2);
            // The 3 pixels allow the sub-menu to overlap its parent slightly. The menu is
            // right-aligned at the edge of the screen, so there is no room to its right.
            EXPECT_LE(PopupMenuWidget(1)->geometry().right(), PopupMenuWidget(0)->x() + 3);
        },
        r - 1, 200);
}

// Draws the pop-up into an image of the widget's size, so item rectangles can be used on the image
// directly. Rendering makes the menu draw its items anew, which for owner-drawn ones sends
// WM_DRAWITEM to the owner.
QImage RenderLevel(int level)
{
    QWidget* w = PopupMenuWidget(level);
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img);
    return img;
}

// COLORREF holds red in its lowest byte and QRgb holds blue there, so the channels are taken apart
// and put together again instead of being cast.
COLORREF PixelAt(const QImage& img, QPoint p)
{
    const QRgb c = img.pixel(p);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Looks for one pixel of exactly this colour. The bounds of a QRect are inclusive, hence the <=,
// and the rectangle must lie within the image.
bool HasColour(const QImage& img, const QRect& r, COLORREF colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (PixelAt(img, QPoint(x, y)) == colour) return true;
    return false;
}

// Owner drawing: the owner measures and draws; selected items red, the others blue.
TEST_F(PopupMenus, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwnerWithTheirStateAndData)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_OWNERDRAW, 100, reinterpret_cast<LPCTSTR>(0xA0));
    ::AppendMenu(menu, MF_OWNERDRAW | MF_GRAYED | MF_CHECKED, 101, reinterpret_cast<LPCTSTR>(0xA1));
    ::AppendMenu(menu, MF_STRING, 102, "Text");
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    owner.hook = [&](UINT msg, WPARAM, LPARAM l, LRESULT* result) {
        if (msg == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            // Copied by value before the sizes are filled in, since the structure belongs to the
            // caller and is read only after the message is over.
            measured.push_back(*mis);
            mis->itemWidth = 100;
            mis->itemHeight = 30;
        } else if (msg == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            drawn.push_back(*dis);
            const COLORREF c = (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255);
            CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, c);
        } else {
            return false;
        }
        *result = TRUE;
        return true;
    };
    const BOOL r = Track(menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        // Three items but two measurements: the text item is sized without asking the owner.
        ASSERT_EQ(measured.size(), 2u);
        EXPECT_EQ(measured[0].CtlType, ODT_MENU);
        EXPECT_EQ(measured[0].itemID, 100u);
        EXPECT_EQ(measured[0].itemData, 0xA0u);
        EXPECT_EQ(measured[1].itemData, 0xA1u);
        const QRect r0 = PopupMenuItemRect(0, 0);
        EXPECT_EQ(r0.height(), 30);
        // The menu adds the width of a check mark less one pixel to the width the owner gave; a
        // check mark of 15 makes at least 100 + 15 - 1 = 114. It may be more, as the widest item
        // sets the width for all.
        EXPECT_GE(r0.width(), 100 + ::GetSystemMetrics(SM_CXMENUCHECK) - 1);
        Key(Qt::Key_Down);
        // Discards what was drawn when the pop-up appeared, so that the entries below come from
        // RenderLevel alone.
        drawn.clear();
        const QImage img = RenderLevel(0);
        EXPECT_EQ(PixelAt(img, Center(0, 0)), RGB(255, 0, 0));
        EXPECT_EQ(PixelAt(img, Center(0, 1)), RGB(0, 0, 255));
        ASSERT_EQ(drawn.size(), 2u);  // the text item is the layer's
        EXPECT_EQ(drawn[0].CtlType, ODT_MENU);
        EXPECT_EQ(drawn[0].itemID, 100u);
        EXPECT_EQ(drawn[0].itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(drawn[0].itemState, ODS_SELECTED);
        EXPECT_EQ(reinterpret_cast<HMENU>(drawn[0].hwndItem), menu);  // the menu that holds it
        EXPECT_EQ(drawn[0].itemData, 0xA0u);
        EXPECT_EQ(drawn[0].rcItem.left, r0.left());
        // rcItem.bottom lies one past the last row, unlike QRect::bottom, so it is compared with
        // top plus height.
        EXPECT_EQ(drawn[0].rcItem.bottom, r0.top() + r0.height());
        EXPECT_EQ(drawn[1].itemState, static_cast<UINT>(ODS_GRAYED | ODS_CHECKED));
        EXPECT_EQ(drawn[1].itemData, 0xA1u);
        Click(0, 0);
    });
    EXPECT_EQ(r, 100);
    ::DestroyMenu(menu);
}

// Gives its items a fixed size, fills them with green and counts the calls. The test installs no
// hook, so the owner's messages go on to CWnd, which must find the right menu object and call
// these methods.
class DrawnMenu : public CMenu
{
public:
    int measured = 0;
    int drawn = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        ++measured;
        mis->itemWidth = 60;
        mis->itemHeight = 25;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++drawn;
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(0, 200, 0));
    }
};

TEST_F(PopupMenus, ADerivedMenuMeasuresAndDrawsItsItemsThroughTheOwnersDefaultHandlers)
{
    DrawnMenu outer, inner;
    ASSERT_TRUE(outer.CreatePopupMenu());
    ASSERT_TRUE(inner.CreatePopupMenu());
    inner.AppendMenu(MF_OWNERDRAW, 120, reinterpret_cast<LPCTSTR>(1));
    outer.AppendMenu(MF_OWNERDRAW, 100, reinterpret_cast<LPCTSTR>(2));
    outer.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(inner.m_hMenu), "Innen");
    Track(outer.m_hMenu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        EXPECT_EQ(outer.measured, 1);
        // The height of 25 comes from MeasureItem, so its answer has travelled back through the
        // owner to the layout.
        EXPECT_EQ(PopupMenuItemRect(0, 0).height(), 25);
        EXPECT_EQ(PixelAt(RenderLevel(0), Center(0, 0)), RGB(0, 200, 0));
        EXPECT_GE(outer.drawn, 1);
        Click(0, 1);
        ASSERT_EQ(PopupMenuLevelCount(), 2);
        EXPECT_EQ(inner.measured, 1);  // the sub-menu's own object, found by the item's command
        EXPECT_EQ(PixelAt(RenderLevel(1), Center(1, 0)), RGB(0, 200, 0));
        EXPECT_GE(inner.drawn, 1);
    });
    inner.Detach();  // destroyed with the outer menu
}

TEST_F(PopupMenus, OrdinaryItemsAreDrawnInTheSystemMenuColours)
{
    ::CheckMenuItem(m.menu, 100, MF_CHECKED);
    Track(m.menu, TPM_RETURNCMD, owner.m_hWnd, [&] {
        Key(Qt::Key_Down);
        const QImage img = RenderLevel(0);
        const QRect hot = PopupMenuItemRect(0, 0), plain = PopupMenuItemRect(0, 4),
                    gray = PopupMenuItemRect(0, 2);
        EXPECT_EQ(PixelAt(img, QPoint(0, 0)), ::GetSysColor(COLOR_BTNSHADOW));  // the frame
        // Sampled 2 pixels in from the right end, where the item's background shows and not its
        // text.
        EXPECT_EQ(PixelAt(img, QPoint(hot.right() - 2, hot.center().y())), ::GetSysColor(COLOR_MENUHILIGHT));
        EXPECT_EQ(PixelAt(img, QPoint(plain.right() - 2, plain.center().y())), ::GetSysColor(COLOR_MENU));
        // The check mark in the highlighted item's colour, texts in theirs.
        EXPECT_TRUE(HasColour(img, QRect(hot.left(), hot.top(), 22, hot.height()),
                              ::GetSysColor(COLOR_HIGHLIGHTTEXT)));
        // The first 22 pixels are the column for check marks, and this item is unchecked, so
        // nothing in the text colour may appear there. The texts are looked for from pixel 26
        // onwards.
        EXPECT_FALSE(HasColour(img, QRect(plain.left(), plain.top(), 22, plain.height()),
                               ::GetSysColor(COLOR_MENUTEXT)));
        EXPECT_TRUE(HasColour(img, plain.adjusted(26, 0, 0, 0), ::GetSysColor(COLOR_MENUTEXT)));
        EXPECT_TRUE(HasColour(img, gray.adjusted(26, 0, 0, 0), ::GetSysColor(COLOR_GRAYTEXT)));
        EXPECT_FALSE(HasColour(img, gray, ::GetSysColor(COLOR_MENUTEXT)));
    });
}

// The frame's update handlers act on the items of a pop-up before it opens.
enum : UINT {
    kChecked = 0x7401,      // command and update handler: checked, text changed
    kOff = 0x7402,          // command, and an update handler that disables it
    kHandlerOnly = 0x7403,  // command only: enabled, although grayed beforehand
    kNobody = 0x7404,       // no handler at all: disabled
    kInSub = 0x7405,        // in the sub-menu, no handler
    kRemoved = 0x7406,      // its update handler removes its item
};

// A frame that records which commands ran, in order, so a disabled command that was dispatched
// after all would show up in the list.
class MenuFrame : public CFrameWnd
{
public:
    std::vector<UINT> ran;
    // One entry for each call of the update handler for kInSub: true when it is asked on behalf of
    // the item that opens the sub-menu, false for the command's own item.
    std::vector<bool> subMenuSeen;

protected:
    afx_msg void OnChecked() { ran.push_back(kChecked); }
    afx_msg void OnOff() { ran.push_back(kOff); }
    afx_msg void OnHandlerOnly() { ran.push_back(kHandlerOnly); }
    // Does not touch the enabled state; that is left to the frame, which enables an item if its
    // command has a handler.
    afx_msg void OnUpdateChecked(CCmdUI* ui)
    {
        ui->SetCheck(1);
        ui->SetText("&Geprüft");
    }
    afx_msg void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    // Calls no Enable, so the item in the sub-menu is still disabled for want of a command
    // handler.
    afx_msg void OnUpdateInSub(CCmdUI* ui) { subMenuSeen.push_back(ui->m_pSubMenu != nullptr); }
    // m_nIndex is the position within m_pMenu. Deleting it moves the following items down by one
    // while the frame is still walking through them.
    afx_msg void OnUpdateRemoved(CCmdUI* ui) { ui->m_pMenu->DeleteMenu(ui->m_nIndex, MF_BYPOSITION); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuFrame, CFrameWnd)
ON_COMMAND(kChecked, &MenuFrame::OnChecked)
ON_COMMAND(kOff, &MenuFrame::OnOff)
ON_COMMAND(kHandlerOnly, &MenuFrame::OnHandlerOnly)
ON_UPDATE_COMMAND_UI(kChecked, &MenuFrame::OnUpdateChecked)
ON_UPDATE_COMMAND_UI(kOff, &MenuFrame::OnUpdateOff)
ON_UPDATE_COMMAND_UI(kInSub, &MenuFrame::OnUpdateInSub)
ON_UPDATE_COMMAND_UI(kRemoved, &MenuFrame::OnUpdateRemoved)
END_MESSAGE_MAP()

TEST(PopupMenuCommands, TheFramesUpdateHandlersEnableCheckAndRenameTheItemsBeforeThePopupOpens)
{
    auto* frame = new MenuFrame;  // deletes itself with its window
    ASSERT_TRUE(
        frame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(500, 420, 700, 540)));
    const HWND hFrame = frame->m_hWnd;
    CMenu menu, sub;
    menu.CreatePopupMenu();
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, kInSub, "Innen");
    menu.AppendMenu(MF_STRING, kChecked, "Prüfen");
    menu.AppendMenu(MF_STRING, kOff, "Aus");
    menu.AppendMenu(MF_STRING | MF_GRAYED, kHandlerOnly, "Nur Befehl");
    menu.AppendMenu(MF_STRING, kNobody, "Niemand");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), "Unter");
    BOOL r = Track(menu.m_hMenu, 0, hFrame, [&] {
        // The exact match also shows that the item is enabled, since neither gray nor disabled is
        // set beside the check.
        EXPECT_EQ(menu.GetMenuState(kChecked, MF_BYCOMMAND), MF_CHECKED);
        CString text;
        menu.GetMenuString(kChecked, text, MF_BYCOMMAND);
        EXPECT_EQ(text, "&Geprüft");
        EXPECT_EQ(menu.GetMenuState(kOff, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
        // The item was appended grayed; having a command handler is enough for the frame to enable
        // it.
        EXPECT_EQ(menu.GetMenuState(kHandlerOnly, MF_BYCOMMAND), MF_ENABLED);
        EXPECT_EQ(menu.GetMenuState(kNobody, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
        // The sub-menu's item: its first command's update handler ran, the item is unchanged.
        EXPECT_EQ(frame->subMenuSeen, std::vector<bool>{true});
        // For an item with a sub-menu, the high byte of the state holds the number of its items.
        // With one item the value is 0x0110, and the mask leaves 0x10, which is MF_POPUP.
        EXPECT_EQ(menu.GetMenuState(4, MF_BYPOSITION) & 0xFF, MF_POPUP);
        Click(0, 1);  // disabled: nothing
        EXPECT_EQ(PopupMenuLevelCount(), 1);
        Click(0, 4);
        ASSERT_EQ(PopupMenuLevelCount(), 2);
        EXPECT_EQ(sub.GetMenuState(kInSub, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
        // The second entry was added when the sub-menu itself opened and the frame updated the
        // items in it.
        EXPECT_EQ(frame->subMenuSeen, (std::vector<bool>{true, false}));
        // Chooses from the parent while the sub-menu is still open.
        Click(0, 0);
    });
    EXPECT_EQ(r, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return !frame->ran.empty(); }));
    EXPECT_EQ(frame->ran, std::vector<UINT>{kChecked});

    // A disabled command that reaches the frame anyway is not dispatched.
    ::PostMessage(hFrame, WM_COMMAND, MAKEWPARAM(kOff, 0), 0);
    ::PostMessage(hFrame, WM_COMMAND, MAKEWPARAM(kHandlerOnly, 0), 0);
    // Messages are delivered in the order posted, so once kHandlerOnly has run, kOff has had its
    // turn and been refused.
    ASSERT_TRUE(PumpUntil([&] { return frame->ran.size() == 2; }));
    EXPECT_EQ(frame->ran, (std::vector<UINT>{kChecked, kHandlerOnly}));
    // The outer menu destroys the sub-menu, so this object must give up the handle first.
    sub.Detach();

    // An update handler that removes its item: the items after it are still updated.
    CMenu shrinking;
    shrinking.CreatePopupMenu();
    shrinking.AppendMenu(MF_STRING, kRemoved, "Weg");
    shrinking.AppendMenu(MF_STRING, kNobody, "Niemand");
    shrinking.AppendMenu(MF_STRING, kRemoved, "Auch weg");
    shrinking.AppendMenu(MF_STRING, kChecked, "Prüfen");
    r = Track(shrinking.m_hMenu, TPM_RETURNCMD, hFrame, [&] {
        ASSERT_EQ(shrinking.GetMenuItemCount(), 2u);
        // Removing position 0 moves this item from 1 to 0. If the frame simply went on to 1, it
        // would pass over it and leave it enabled.
        EXPECT_EQ(shrinking.GetMenuState(kNobody, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
        EXPECT_EQ(shrinking.GetMenuState(kChecked, MF_BYCOMMAND), MF_CHECKED);
    });
    // The steps choose nothing, so Track ends the menu and the result is 0.
    EXPECT_EQ(r, 0);
    ::DestroyWindow(hFrame);
    PumpPending();
}

}  // namespace
