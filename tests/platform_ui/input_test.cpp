// Mouse and keyboard input arriving as messages with their MK_ and VK_ codes, the layer's
// record of key states and the cursor, focus, capture and activation.
#include "TestWindows.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Qt events are sent to the widgets behind the windows, and the Windows messages that result are
// recorded and compared. InputLog sorts them into two records: mouse, key and context-menu
// messages go to log with the key states at that moment, and focus, capture and activation
// messages go to focus with the other window beside them. InputTest builds a top-level window with
// a bordered child and empties both input logs, so a test sees just the input it sends. Messages
// reduces a log to message numbers for comparing sequences. The last tests use windows with
// message maps instead, to follow the cursor, the leaving mouse and painting.
struct Input
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    SHORT shift, control, lbutton;  // GetKeyState while the message is handled
};

class InputLog : public CWnd
{
public:
    std::vector<Input> log;
    // While TRUE the wheel message ends here. FALSE lets it reach the default handling, which
    // passes it to the parent.
    BOOL handleWheel = TRUE;
    std::vector<UINT> focus;  // WM_SETFOCUS / WM_KILLFOCUS / WM_CAPTURECHANGED / WM_ACTIVATE
    // Runs parallel to focus: the entry at an index is the handle of the other window of that
    // message. Clear both together, or the indexes no longer match.
    std::vector<WPARAM> focusOther;

protected:
    // Records before the default handling runs, so a message comes before those it triggers. Apart
    // from the handled wheel, messages go on to CWnd and keep their normal effect.
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        // WM_CONTEXTMENU lies outside the mouse and key ranges and has to be named separately.
        if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
            m == WM_CONTEXTMENU)
            log.push_back(
                {m, w, l, ::GetKeyState(VK_SHIFT), ::GetKeyState(VK_CONTROL), ::GetKeyState(VK_LBUTTON)});
        if (m == WM_SETFOCUS || m == WM_KILLFOCUS || m == WM_CAPTURECHANGED || m == WM_ACTIVATE) {
            focus.push_back(m);
            // Capture and activation messages carry the other window in lParam, the two focus
            // messages in wParam.
            focusOther.push_back(m == WM_CAPTURECHANGED || m == WM_ACTIVATE ? static_cast<WPARAM>(l) : w);
        }
        if (m == WM_MOUSEWHEEL && handleWheel) return 0;
        return CWnd::WindowProc(m, w, l);
    }
};

// Both ends of the range are included and the order of arrival is kept. The defaults return the
// whole log.
std::vector<UINT> Messages(const InputLog& w, UINT from = 0, UINT to = 0xFFFF)
{
    std::vector<UINT> out;
    for (const Input& i : w.log)
        if (i.message >= from && i.message <= to) out.push_back(i.message);
    return out;
}

struct InputTest : ::testing::Test
{
    InputLog top;
    InputLog win;
    // The widget behind win, which receives the test events. The window owns it, so it is not
    // deleted here.
    QWidget* w = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(
            win.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, R(10, 10, 110, 60), &top, 1));
        w = WidgetOf(win.m_hWnd);
        // Drops whatever input creation caused, so that log[0] is the first message of the test's
        // own input.
        win.log.clear();
        top.log.clear();
    }
    void TearDown() override
    {
        // Destroying the top-level window takes its children along; the pump then handles what is
        // still pending, so it doesn't run into the next test.
        top.DestroyWindow();
        PumpPending();
    }
};

TEST_F(InputTest, MouseButtonsArriveWithClientCoordinatesAndKeyFlags)
{
    // The window has a border: widget (11, 6) is client (10, 5).
    QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(11, 6));
    // The move is sent without a modifier, so its flags below are MK_LBUTTON alone.
    QTest::mouseMove(w, QPoint(21, 16));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(21, 16));
    // Fatal on a mismatch, because the checks below index the first three entries.
    ASSERT_EQ(Messages(win, WM_MOUSEFIRST, WM_MOUSELAST),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
    const Input& down = win.log[0];
    EXPECT_EQ(down.wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(CPoint(down.lParam), CPoint(10, 5));
    // A key that is down sets the high bit of GetKeyState, which makes the SHORT negative; zero or
    // above means up.
    EXPECT_LT(down.shift, 0);
    EXPECT_LT(down.lbutton, 0);
    EXPECT_GE(down.control, 0);
    EXPECT_EQ(win.log[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(CPoint(win.log[1].lParam), CPoint(20, 15));
    const Input& up = win.log[2];
    // The flags describe the state after the release, so MK_LBUTTON is gone while Shift is still
    // there.
    EXPECT_EQ(up.wParam, MK_SHIFT);
    EXPECT_GE(up.lbutton, 0);
    EXPECT_GE(::GetKeyState(VK_LBUTTON), 0);

    POINT cursor;
    ::GetCursorPos(&cursor);
    POINT expected{20, 15};
    win.ClientToScreen(&expected);
    EXPECT_EQ(CPoint(cursor), CPoint(expected));
    // Holds the screen position of the last message, x in the low and y in the high word, and so
    // equals the cursor position.
    const DWORD pos = ::GetMessagePos();
    EXPECT_EQ(CPoint(GET_X_LPARAM(pos), GET_Y_LPARAM(pos)), CPoint(expected));
}

TEST_F(InputTest, ADoubleClickIsADoubleClickMessageForAClassWithDoubleClicks)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    // The second press of a double click arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
    // Its release is sent separately on the next line.
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Messages(win, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(InputTest, ARightClickEndsInWmContextMenuWithScreenCoordinates)
{
    QTest::mouseClick(w, Qt::RightButton, Qt::ControlModifier, QPoint(11, 11));
    ASSERT_EQ(Messages(win, WM_RBUTTONDOWN, WM_RBUTTONUP), (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(win.log[0].wParam, MK_RBUTTON | MK_CONTROL);
    // Searched for, since other messages may stand before it in the log. The end check below must
    // come before the iterator is used.
    const auto menu = std::find_if(win.log.begin(), win.log.end(),
                                   [](const Input& i) { return i.message == WM_CONTEXTMENU; });
    ASSERT_NE(menu, win.log.end());
    POINT expected{10, 10};
    win.ClientToScreen(&expected);
    EXPECT_EQ(CPoint(menu->lParam), CPoint(expected));
    // wParam names the window that was clicked, and keeps naming it when the message moves up to
    // the parent.
    EXPECT_EQ(reinterpret_cast<HWND>(menu->wParam), win.m_hWnd);
    // Unhandled by the child: its parent gets it next.
    EXPECT_EQ(Messages(top, WM_CONTEXTMENU, WM_CONTEXTMENU), std::vector<UINT>{WM_CONTEXTMENU});
}

TEST_F(InputTest, KeysArriveAsVirtualKeysAndCharacters)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;                                   // empty: what QTest makes of the key
        std::vector<std::pair<UINT, WPARAM>> expected;  // without the modifier keys themselves
    };
    // Ctrl with a letter gives its place in the alphabet, so C becomes 3. Alt turns all three
    // messages into their WM_SYS forms. Keys without a character, such as Delete or F5, have no
    // WM_CHAR between down and up.
    const Case cases[] = {
        {Qt::Key_A, {}, {}, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}},
        // (QTest types a lower-case letter also with Shift; the platform gives the text.)
        {Qt::Key_A,
         Qt::ShiftModifier,
         QStringLiteral("A"),
         {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'}}},
        {Qt::Key_Return, {}, {}, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_KEYUP, VK_RETURN}}},
        {Qt::Key_Escape, {}, {}, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 0x1B}, {WM_KEYUP, VK_ESCAPE}}},
        {Qt::Key_Delete, {}, {}, {{WM_KEYDOWN, VK_DELETE}, {WM_KEYUP, VK_DELETE}}},
        {Qt::Key_Left, {}, {}, {{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}}},
        {Qt::Key_F5, {}, {}, {{WM_KEYDOWN, VK_F5}, {WM_KEYUP, VK_F5}}},
        {Qt::Key_C, Qt::ControlModifier, {}, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}, {WM_KEYUP, 'C'}}},
        {Qt::Key_F, Qt::AltModifier, {}, {{WM_SYSKEYDOWN, 'F'}, {WM_SYSCHAR, 'f'}, {WM_SYSKEYUP, 'F'}}},
        {Qt::Key_Adiaeresis, {}, QStringLiteral("\u00e4"), {{WM_CHAR, 0xE4}}},  // no virtual key of ours
        {Qt::Key_unknown, {}, QStringLiteral("\u20ac"), {{WM_CHAR, 0x80}}},     // the euro sign in cp1252
    };
    for (const Case& c : cases) {
        win.log.clear();
        // Text that QTest would not produce is sent as hand-made events. These carry the modifier
        // as a flag and send no events for the modifier key itself.
        if (c.text.isEmpty()) {
            QTest::keyClick(w, c.key, c.mods);
        } else {
            QKeyEvent press(QEvent::KeyPress, c.key, c.mods, c.text);
            QKeyEvent release(QEvent::KeyRelease, c.key, c.mods, c.text);
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
        std::vector<std::pair<UINT, WPARAM>> got;
        for (const Input& i : win.log) {
            // Character messages are exempt because their wParam is a character code: Ctrl+P gives
            // 0x10, the same number as VK_SHIFT.
            const bool modifierKey = (i.message != WM_CHAR && i.message != WM_SYSCHAR) &&
                                     (i.wParam == VK_SHIFT || i.wParam == VK_CONTROL || i.wParam == VK_MENU);
            if (modifierKey || i.message < WM_KEYFIRST || i.message > WM_KEYLAST) continue;
            got.emplace_back(i.message, i.wParam);
        }
        EXPECT_EQ(got, c.expected) << c.key;
    }
}

TEST_F(InputTest, KeyStateAndKeyFlagsFollowTheKeys)
{
    // Shift is held by an event of its own across the arrow key, so the recorded state comes from
    // the key's press and release.
    QTest::keyPress(w, Qt::Key_Shift);
    EXPECT_LT(::GetKeyState(VK_SHIFT), 0);
    QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyRelease(w, Qt::Key_Shift);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
    const auto left = std::find_if(win.log.begin(), win.log.end(), [](const Input& i) {
        return i.message == WM_KEYDOWN && i.wParam == VK_LEFT;
    });
    ASSERT_NE(left, win.log.end());
    EXPECT_LT(left->shift, 0);
    EXPECT_EQ(LOWORD(left->lParam), 1);     // repeat count
    // Bit 24 tells the arrow keys from their twins on the numeric pad.
    EXPECT_TRUE(left->lParam & (1 << 24));  // an extended key
    const auto up = std::find_if(win.log.begin(), win.log.end(),
                                 [](const Input& i) { return i.message == WM_KEYUP && i.wParam == VK_LEFT; });
    ASSERT_NE(up, win.log.end());
    EXPECT_TRUE(static_cast<DWORD>(up->lParam) & 0x80000000u);  // transition: released
    EXPECT_TRUE(up->lParam & (1 << 30));                        // previously down

    // Caps Lock toggles.
    const SHORT before = ::GetKeyState(VK_CAPITAL) & 1;
    QTest::keyClick(w, Qt::Key_CapsLock);
    // The low bit is the toggle state. Comparing with the value from before makes the test
    // independent of how Caps Lock stood at the start.
    EXPECT_NE(::GetKeyState(VK_CAPITAL) & 1, before);
}

TEST_F(InputTest, TheWheelGoesToTheWindowUnderTheMouseAndUpItsParentsWhenUnhandled)
{
    const QPoint local(20, 20);
    // -120 is one notch towards the user. The event carries its position twice, within the widget
    // and on the screen.
    QWheelEvent wheel(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    ASSERT_EQ(Messages(win, WM_MOUSEWHEEL, WM_MOUSEWHEEL), std::vector<UINT>{WM_MOUSEWHEEL});
    const Input& m = win.log.back();
    // The high word of wParam is the signed distance, the low word the key flags.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m.wParam), -120);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(m.wParam), MK_CONTROL);
    const QPoint g = w->mapToGlobal(local);
    EXPECT_EQ(CPoint(m.lParam), CPoint(g.x(), g.y()));  // screen coordinates
    EXPECT_TRUE(Messages(top, WM_MOUSEWHEEL, WM_MOUSEWHEEL).empty());

    // The same event is sent again, this time left unhandled, and now the parent's log has it.
    win.handleWheel = FALSE;
    QApplication::sendEvent(w, &wheel);
    EXPECT_EQ(Messages(top, WM_MOUSEWHEEL, WM_MOUSEWHEEL), std::vector<UINT>{WM_MOUSEWHEEL});
}

TEST_F(InputTest, TheCaptureWindowGetsTheMouseWhereverItIs)
{
    InputLog other;
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(150, 10, 250, 60), &top, 2));
    // SetCapture returns the window that had the capture before; at this point there is none.
    EXPECT_EQ(win.SetCapture(), nullptr);
    EXPECT_EQ(::GetCapture(), win.m_hWnd);
    // The click is aimed at the other window's widget, yet the capture sends it to win, with
    // positions converted to win's client area. They may lie outside that area.
    QTest::mouseClick(WidgetOf(other.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Messages(other, WM_MOUSEFIRST, WM_MOUSELAST).empty());
    ASSERT_EQ(Messages(win, WM_LBUTTONDOWN, WM_LBUTTONUP), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // Other's (5, 5) in win's client coordinates: 140 + 5 - 1 (win's border), 0 + 5 - 1.
    EXPECT_EQ(CPoint(win.log.back().lParam), CPoint(144, 4));

    other.SetCapture();
    EXPECT_EQ(win.focus, std::vector<UINT>{WM_CAPTURECHANGED});
    // The window losing the capture learns which one takes it. On a plain release there is no new
    // owner, and the value is 0.
    EXPECT_EQ(reinterpret_cast<HWND>(win.focusOther.back()), other.m_hWnd);
    ::ReleaseCapture();
    EXPECT_EQ(other.focus, std::vector<UINT>{WM_CAPTURECHANGED});
    EXPECT_EQ(other.focusOther.back(), 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(InputTest, FocusMovesWithKillAndSetFocusNamingTheOtherWindow)
{
    InputLog other;
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(150, 10, 250, 60), &top, 2));
    // Gives win the focus first and then drops the messages this caused, so the records below hold
    // just the move to the other window.
    win.SetFocus();
    win.focus.clear(), win.focusOther.clear();
    EXPECT_EQ(::GetFocus(), win.m_hWnd);
    // Returns the window that had the focus until now, which is also the one named in the other
    // window's WM_SETFOCUS.
    EXPECT_EQ(::SetFocus(other.m_hWnd), win.m_hWnd);
    EXPECT_EQ(win.focus, std::vector<UINT>{WM_KILLFOCUS});
    EXPECT_EQ(reinterpret_cast<HWND>(win.focusOther[0]), other.m_hWnd);
    EXPECT_EQ(other.focus, std::vector<UINT>{WM_SETFOCUS});
    EXPECT_EQ(reinterpret_cast<HWND>(other.focusOther[0]), win.m_hWnd);
    // The focus is on a child, but the active window is its top-level window.
    EXPECT_EQ(::GetActiveWindow(), top.m_hWnd);

    // Disabling or destroying the focus window takes the focus away.
    other.EnableWindow(FALSE);
    EXPECT_EQ(::GetFocus(), nullptr);
    win.SetFocus();
    // Kept aside because m_hWnd is cleared when the window is destroyed, and the last check still
    // needs the handle.
    const HWND h = win.m_hWnd;
    win.focus.clear();
    win.DestroyWindow();
    EXPECT_EQ(win.focus, std::vector<UINT>{WM_KILLFOCUS});
    EXPECT_EQ(::GetFocus(), nullptr);
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(InputTest, ADisabledWindowGetsNoInput)
{
    win.EnableWindow(FALSE);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(w, Qt::Key_A);
    EXPECT_TRUE(win.log.empty());
    // The second click must arrive, which shows that the empty log came from disabling and not
    // from events that never reach the window.
    win.EnableWindow(TRUE);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(win.log.empty());
}

// A modal dialog disables its owner and enables it again when it ends.
TEST_F(InputTest, ADisabledTopLevelWindowKeepsItsLookAndItsFocusWindow)
{
    CEdit edit;
    CButton button;
    CStatic label;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, R(10, 70, 110, 92), &top, 2));
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, R(120, 70, 190, 95), &top, 3));
    ASSERT_TRUE(label.Create("Name:", WS_CHILD | WS_VISIBLE, R(10, 100, 110, 120), &top, 4));
    edit.SetWindowText("Zeit");
    QWidget* owner = WidgetOf(top.m_hWnd);
    // Taken while the window is enabled, with the edit already filled, so that enabling is all
    // that differs between the two pictures.
    const QImage before = owner->grab().toImage();
    top.EnableWindow(FALSE);
    EXPECT_TRUE(owner->grab().toImage() == before);  // the controls do not look disabled
    top.EnableWindow(TRUE);

    edit.SetWindowText("");
    edit.SetFocus();
    // The keys below go to the native window, which hands them to its focus widget. That needs the
    // window to be active, and activation can take some time to arrive.
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == owner; }));
    top.EnableWindow(FALSE);
    QTest::keyClick(owner->windowHandle(), 'x');  // no input while disabled
    top.EnableWindow(TRUE);
    // The focus was not set again after the window was enabled, so it must have survived the
    // disabling.
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
    QTest::keyClick(owner->windowHandle(), 'a');
    QTest::keyClick(owner->windowHandle(), 'b');
    CString text;
    edit.GetWindowText(text);
    // An "x" in the text would mean that the key sent while the window was disabled had been let
    // through or kept for later.
    EXPECT_EQ(text, CString("ab"));
}

TEST_F(InputTest, ActivationSendsWmActivateToBothWindows)
{
    InputLog second;
    ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    // Makes top the active window first and clears its record, so that what follows is the change
    // to the second window.
    top.SetActiveWindow();
    top.focus.clear(), top.focusOther.clear();
    EXPECT_EQ(second.SetActiveWindow(), &top);
    EXPECT_EQ(::GetActiveWindow(), second.m_hWnd);
    // Fatal when empty, because index 0 is read next.
    ASSERT_FALSE(top.focus.empty());
    EXPECT_EQ(top.focus[0], WM_ACTIVATE);
    EXPECT_EQ(reinterpret_cast<HWND>(top.focusOther[0]), second.m_hWnd);
    EXPECT_EQ(second.focus[0], WM_ACTIVATE);
    EXPECT_EQ(::GetFocus(), second.m_hWnd);  // the default handling gives the activated window the focus
    second.DestroyWindow();
    // Activation does not fall back to top when the active window is destroyed.
    EXPECT_EQ(::GetActiveWindow(), nullptr);
}

}  // namespace

namespace {

class CursorWnd : public CWnd
{
public:
    // While false the handler leaves the cursor alone and the class cursor, the arrow, stays.
    bool hand = false;
    int leaves = 0;

protected:
    afx_msg void OnMouseMove(UINT, CPoint)
    {
        if (hand) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        // Asks for one WM_MOUSELEAVE. The request is used up when the message is sent, so each
        // move makes it anew.
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&t);
    }
    afx_msg void OnMouseLeave() { ++leaves; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CursorWnd, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

TEST_F(InputTest, TheCursorIsTheClassCursorUntilAHandlerSetsAnother)
{
    CursorWnd c;
    ASSERT_TRUE(c.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(150, 10, 250, 60), &top, 3));
    QWidget* cw = WidgetOf(c.m_hWnd);
    QTest::mousePress(cw, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(cw, QPoint(6, 6));
    EXPECT_EQ(cw->cursor().shape(), Qt::ArrowCursor);
    c.hand = true;
    // The cursor is set inside the handler, so a further move is needed after the flag has
    // changed.
    QTest::mouseMove(cw, QPoint(7, 7));
    EXPECT_EQ(cw->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));
    QTest::mouseRelease(cw, Qt::LeftButton, {}, QPoint(7, 7));

    // The mouse leaving a window that asked for it: WM_MOUSELEAVE, once.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cw, &leave);
    // No move lies between the two leave events, so no new request exists and the second one must
    // not be counted.
    QApplication::sendEvent(cw, &leave);
    ASSERT_TRUE(PumpUntil([&] { return c.leaves > 0; }));
    // Gives a second WM_MOUSELEAVE the chance to arrive before the count is checked.
    PumpPending();
    EXPECT_EQ(c.leaves, 1);
}

class PaintCounter : public CWnd
{
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        // Beginning the paint marks the area as painted. Without it the window would stay invalid
        // and be sent WM_PAINT again and again.
        CPaintDC dc(this);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintCounter, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(InputTest, WithRedrawSwitchedOffAWindowIsNotPainted)
{
    PaintCounter p;
    ASSERT_TRUE(p.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(150, 10, 250, 60), &top, 3));
    // Lets the first paint after creation pass before the counter is reset.
    PumpPending();
    p.paints = 0;
    p.SetRedraw(FALSE);
    p.Invalidate();
    // UpdateWindow paints at once when something is invalid, so with redraw on these two calls
    // would give a count of 1.
    p.UpdateWindow();
    EXPECT_EQ(p.paints, 0);
    p.SetRedraw(TRUE);
    p.Invalidate();
    p.UpdateWindow();
    EXPECT_EQ(p.paints, 1);
    // Called without arguments it invalidates the window and paints it before returning, so no
    // UpdateWindow is needed.
    p.RedrawWindow();
    EXPECT_EQ(p.paints, 2);
}

}  // namespace
