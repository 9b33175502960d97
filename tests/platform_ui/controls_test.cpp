// The built-in controls as their parents see them: which changes send which notifications
// (one table, as docs/platform-ui.md lists it), and a key eaten or changed by a subclass.
#include "TestWindows.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A scroll-bar control's WM_HSCROLL is heard as kScrollCode + its SB_ code.
constexpr UINT kScrollCode = 0x1000;

// Notes what the controls report as pairs of control id and code, in the order of arrival, and
// then passes each message on to CWnd so that the default handling still takes place.
class Listener : public CWnd
{
public:
    std::vector<Heard> heard;
    int drawItems = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM) ++drawItems;
        // lParam is the handle of the scroll-bar control. It is null for a window's own scroll
        // bar, which is not recorded. The added 0x1000 keeps scroll codes apart from command
        // codes: SB_LINEDOWN is 1, and so is LBN_SELCHANGE.
        if (message == WM_HSCROLL && lParam)
            heard.push_back({static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam))),
                             kScrollCode + LOWORD(wParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A command from a menu or accelerator has no control handle in lParam and is left out.
        // For a control the low word of wParam is its id and the high word the notification code.
        if (lParam) heard.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
};

// The ids must differ within the parent, since the list of what was heard knows a control by its
// id alone. Tests that add controls of their own use ids above this range, 20 and 77.
enum : UINT {
    kEdit = 1,
    kMulti = 2,
    kCheck = 3,
    kPush = 4,
    kRadio1 = 5,
    kRadio2 = 6,
    kStatic = 7,
    kNotifyStatic = 8,
    kCombo = 9,
    kDropCombo = 10,
    kList = 11,
    kBar = 12,
    kProgress = 13,
};

// One control of each kind under a single listening parent, which itself sits in a visible
// top-level window. Every test gets freshly made controls.
struct Controls : ::testing::Test
{
    CWnd top;
    Listener parent;
    CEdit edit, multi;
    CButton check, push, radio1, radio2;
    CStatic label, notifyLabel;
    CComboBox combo, dropCombo;
    CListBox list;
    CScrollBar bar;
    CProgressCtrl progress;

    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 400, 300), &top, 100));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, R(0, 0, 100, 20), &parent, kEdit));
        ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, R(0, 30, 100, 90), &parent, kMulti));
        ASSERT_TRUE(
            check.Create("c", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, R(120, 0, 200, 20), &parent, kCheck));
        ASSERT_TRUE(push.Create("p", WS_CHILD | WS_VISIBLE, R(120, 30, 200, 50), &parent, kPush));
        // WS_GROUP starts a group, and radio2, created next without it, belongs to the same one.
        // That is what makes the two buttons exclude each other.
        ASSERT_TRUE(radio1.Create("1", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
                                  R(120, 60, 200, 80), &parent, kRadio1));
        ASSERT_TRUE(radio2.Create("2", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, R(120, 90, 200, 110),
                                  &parent, kRadio2));
        ASSERT_TRUE(label.Create("l", WS_CHILD | WS_VISIBLE, R(220, 0, 300, 20), &parent, kStatic));
        ASSERT_TRUE(notifyLabel.Create("n", WS_CHILD | WS_VISIBLE | SS_NOTIFY, R(220, 30, 300, 50), &parent,
                                       kNotifyStatic));
        ASSERT_TRUE(
            combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, R(0, 120, 100, 220), &parent, kCombo));
        ASSERT_TRUE(dropCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, R(120, 120, 200, 220), &parent,
                                     kDropCombo));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, R(220, 120, 300, 220), &parent, kList));
        // No list here has a sort style, so the order of insertion holds: "eins" is 0, "zwei" 1
        // and "drei" 2. The expectations of the tests rest on these positions.
        for (CComboBox* c : {&combo, &dropCombo})
            for (const char* t : {"eins", "zwei", "drei"}) c->AddString(t);
        for (const char* t : {"eins", "zwei", "drei"}) list.AddString(t);
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, R(0, 230, 100, 247), &parent, kBar));
        ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, R(120, 230, 200, 247), &parent, kProgress));
        // Creating and filling the controls may already have sent notifications, which must not
        // count towards a test.
        parent.heard.clear();
    }
    void TearDown() override
    {
        // The controls are descendants of the top window, so this one call takes them all down.
        top.DestroyWindow();
        PumpPending();
    }
    // The Qt widget behind a control. Input from QTest goes there, so it takes the way of a user's
    // input and not that of a window message sent by code.
    QWidget* W(CWnd& c) { return WidgetOf(c.m_hWnd); }
};

TEST_F(Controls, AProgrammaticChangeSendsTheNotificationWindowsSendsAndNoOther)
{
    struct Case
    {
        const char* what;
        std::function<void(Controls&)> act;
        std::vector<Heard> expected;
    };
    // The cases run in this order on the same controls, and some start from what an earlier one
    // left behind, such as the focus, the chosen list entry or the length limit. Moving or
    // removing a case can change what the later ones send.
    const Case cases[] = {
        {"SetWindowText on an edit",
         [](Controls& c) { c.edit.SetWindowText("abc"); },
         {{kEdit, EN_UPDATE}, {kEdit, EN_CHANGE}}},
        {"SetWindowText on a multi-line edit", [](Controls& c) { c.multi.SetWindowText("a\r\nb"); }, {}},
        {"EM_REPLACESEL",
         [](Controls& c) { c.edit.ReplaceSel("x"); },
         {{kEdit, EN_UPDATE}, {kEdit, EN_CHANGE}}},
        {"EM_SETSEL and EM_LIMITTEXT", [](Controls& c) { c.edit.SetSel(0, -1), c.edit.LimitText(5); }, {}},
        {"typing into an edit",
         [](Controls& c) { QTest::keyClick(c.W(c.edit), Qt::Key_Z); },
         {{kEdit, EN_UPDATE}, {kEdit, EN_CHANGE}}},
        {"focus into and out of an edit",
         [](Controls& c) {
             // The push button lacks BS_NOTIFY and therefore does not report that it gains the
             // focus. Just the two codes of the edit are heard.
             c.edit.SetFocus();
             c.push.SetFocus();
         },
         {{kEdit, EN_SETFOCUS}, {kEdit, EN_KILLFOCUS}}},
        {"BM_SETCHECK", [](Controls& c) { c.check.SetCheck(1), c.radio1.SetCheck(1); }, {}},
        {"SetWindowText on a button", [](Controls& c) { c.push.SetWindowText("neu"); }, {}},
        {"a click on a check box",
         [](Controls& c) { QTest::mouseClick(c.W(c.check), Qt::LeftButton, {}, QPoint(3, 3)); },
         {{kCheck, BN_CLICKED}}},
        {"a click on a radio button",
         [](Controls& c) { QTest::mouseClick(c.W(c.radio2), Qt::LeftButton, {}, QPoint(3, 3)); },
         {{kRadio2, BN_CLICKED}}},
        {"space on a push button",
         [](Controls& c) { QTest::keyClick(c.W(c.push), Qt::Key_Space); },
         {{kPush, BN_CLICKED}}},
        {"BM_CLICK", [](Controls& c) { c.push.Click(); }, {{kPush, BN_CLICKED}}},
        {"a press released outside the button",
         [](Controls& c) {
             // The button is 80 by 20 pixels, so (300, 300) lies well outside. Releasing the mouse
             // there abandons the press, and no click is reported.
             QTest::mousePress(c.W(c.push), Qt::LeftButton, {}, QPoint(3, 3));
             QTest::mouseMove(c.W(c.push), QPoint(300, 300));
             QTest::mouseRelease(c.W(c.push), Qt::LeftButton, {}, QPoint(300, 300));
         },
         {}},
        {"a click on a static",
         [](Controls& c) { QTest::mouseClick(c.W(c.label), Qt::LeftButton, {}, QPoint(3, 3)); },
         {}},
        {"a click on a static with SS_NOTIFY",
         [](Controls& c) { QTest::mouseClick(c.W(c.notifyLabel), Qt::LeftButton, {}, QPoint(3, 3)); },
         {{kNotifyStatic, STN_CLICKED}}},
        {"a click into an edit, typing, a click on a button",
         [](Controls& c) {
             // Lifts the limit of 5 characters that an earlier case set, so that the key below
             // cannot end in EN_MAXTEXT.
             c.edit.LimitText(0);
             QTest::mouseClick(c.W(c.edit), Qt::LeftButton, {}, QPoint(3, 3));
             QTest::keyClick(c.W(c.edit), Qt::Key_A);
             // The press already moves the focus, while the click counts at the release. That is
             // why EN_KILLFOCUS comes before BN_CLICKED.
             QTest::mouseClick(c.W(c.push), Qt::LeftButton, {}, QPoint(3, 3));
         },
         {{kEdit, EN_SETFOCUS},
          {kEdit, EN_UPDATE},
          {kEdit, EN_CHANGE},
          {kEdit, EN_KILLFOCUS},
          {kPush, BN_CLICKED}}},
        {"CB_SETCURSEL, CB_SELECTSTRING, WM_SETTEXT on combos",
         [](Controls& c) {
             c.combo.SetCurSel(1);
             // Leaves the combo on "drei", from where the next case moves up.
             c.combo.SelectString(-1, "drei");
             c.dropCombo.SetCurSel(2);
             c.dropCombo.SetWindowText("vier");
         },
         {}},
        {"the user moving the choice of a drop-down list",
         [](Controls& c) {
             c.combo.SetFocus();
             QTest::keyClick(c.W(c.combo), Qt::Key_Up);  // from "drei" to "zwei"
             QTest::keyClick(c.W(c.combo), Qt::Key_E);   // the search: "eins"
         },
         {{kCombo, CBN_SETFOCUS}, {kCombo, CBN_SELCHANGE}, {kCombo, CBN_SELCHANGE}}},
        {"the user choosing from the dropped list",
         [](Controls& c) {
             // The combo still has the focus from the case before, so no CBN_SETFOCUS is expected.
             // It stands on "eins"; half the height of the popup falls on the middle of three
             // entries, "zwei", which makes the choice a change. If no popup opened, the missing
             // notifications would fail the case.
             QTest::mouseClick(c.W(c.combo), Qt::LeftButton, {}, QPoint(5, 5));
             QWidget* popup = QApplication::activePopupWidget();
             if (popup) QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(5, popup->height() / 2));
         },
         {{kCombo, CBN_DROPDOWN}, {kCombo, CBN_SELENDOK}, {kCombo, CBN_CLOSEUP}, {kCombo, CBN_SELCHANGE}}},
        {"the user typing into a drop-down combo",
         [](Controls& c) {
             // The edit inside the combo is its child with the id 1001. It takes the input, but
             // the parent hears CBN_ codes under the combo's own id. The first code expected comes
             // from the other combo, which still had the focus.
             HWND e = ::GetDlgItem(c.dropCombo.m_hWnd, 1001);
             QTest::mouseClick(c.W(*CWnd::FromHandle(e)), Qt::LeftButton, {}, QPoint(3, 3));
             QTest::keyClick(c.W(*CWnd::FromHandle(e)), Qt::Key_Q);
             c.push.SetFocus();
         },
         {{kCombo, CBN_KILLFOCUS},
          {kDropCombo, CBN_SETFOCUS},
          {kDropCombo, CBN_EDITUPDATE},
          {kDropCombo, CBN_EDITCHANGE},
          {kDropCombo, CBN_KILLFOCUS}}},
        {"LB_SETCURSEL, LB_SELECTSTRING",
         [](Controls& c) {
             c.list.SetCurSel(1);
             c.list.SelectString(-1, "eins");
         },
         {}},
        {"the user clicking and keying in a list box",
         [](Controls& c) {
             // The selection stands at 0 after the case before. The click into the middle of row 2
             // and the Up key to row 1 each change it, which gives two LBN_SELCHANGE.
             CRect item;
             c.list.GetItemRect(2, &item);
             QTest::mouseClick(c.W(c.list), Qt::LeftButton, {}, QPoint(5, (item.top + item.bottom) / 2));
             QTest::keyClick(c.W(c.list), Qt::Key_Up);
             c.push.SetFocus();
         },
         {{kList, LBN_SETFOCUS}, {kList, LBN_SELCHANGE}, {kList, LBN_SELCHANGE}, {kList, LBN_KILLFOCUS}}},
        {"SBM_SETPOS and SBM_SETRANGE on a scroll-bar control, PBM_ on a progress bar",
         [](Controls& c) {
             // Moving a bar by code is silent; the two cases that follow show that input by the
             // user is what makes it send messages.
             c.bar.SetScrollRange(0, 50);
             c.bar.SetScrollPos(20);
             c.progress.SetPos(50);
             c.progress.StepIt();
         },
         {}},
        {"the user's key on a scroll-bar control",
         [](Controls& c) { QTest::keyClick(c.W(c.bar), Qt::Key_Right); },
         {{kBar, kScrollCode + SB_LINEDOWN}, {kBar, kScrollCode + SB_ENDSCROLL}}},
        {"the user's click on a scroll-bar control's right arrow",
         [](Controls& c) {
             // Four pixels from the right edge is inside the arrow, and 8 is about half of the
             // bar's height of 17. The press sends SB_LINEDOWN, which has the same value as
             // SB_LINERIGHT, and the release sends SB_ENDSCROLL.
             QTest::mouseClick(c.W(c.bar), Qt::LeftButton, {}, QPoint(c.W(c.bar)->width() - 4, 8));
         },
         {{kBar, kScrollCode + SB_LINEDOWN}, {kBar, kScrollCode + SB_ENDSCROLL}}},
    };
    for (const Case& c : cases) {
        parent.heard.clear();
        c.act(*this);
        EXPECT_EQ(parent.heard, c.expected) << c.what;
    }
}

// Keys such as Backspace and Enter arrive as a key down and again as a character. An edit that
// acted on both would turn "abc" into "a" at one Backspace.
TEST_F(Controls, KeysThatTypeACharacterActOnceInAnEdit)
{
    struct Case
    {
        const char* what;
        CEdit* edit;
        const char* before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* after;
    };
    // In the last case the caret stands at the end, where Delete has nothing to remove. The text
    // must stay as it is, with no character typed by the key either.
    const Case cases[] = {
        {"Backspace", &edit, "abc", Qt::Key_Backspace, Qt::NoModifier, "ab"},
        {"Backspace, multi-line", &multi, "abc", Qt::Key_Backspace, Qt::NoModifier, "ab"},
        {"Ctrl+V", &edit, "xy", Qt::Key_V, Qt::ControlModifier, "xyxy"},
        {"Enter, multi-line", &multi, "ab", Qt::Key_Return, Qt::NoModifier, "ab\r\n"},
        {"Delete", &edit, "abc", Qt::Key_Delete, Qt::NoModifier, "abc"},
    };
    for (const Case& c : cases) {
        c.edit->SetWindowText(c.before);
        // Puts the whole text on the clipboard for the Ctrl+V case, where "xy" pasted behind
        // itself gives "xyxy". The selection is then reduced to a caret at the end, since a key
        // would otherwise replace all of the text.
        c.edit->SetSel(0, -1);
        c.edit->Copy();
        c.edit->SetSel(static_cast<int>(std::strlen(c.before)), static_cast<int>(std::strlen(c.before)));
        QTest::keyClick(W(*c.edit), c.key, c.modifiers);
        CString t;
        c.edit->GetWindowText(t);
        EXPECT_EQ(t, c.after) << c.what;
    }
}

TEST_F(Controls, ACheckBoxMadeOwnerDrawnByBmSetStyleAsksItsParentToDrawAtTheNextPaint)
{
    parent.drawItems = 0;
    check.SetButtonStyle(BS_OWNERDRAW);
    // The mask picks out the bits for the button's type, which share the style word with other
    // flags.
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    // Nothing here forces a paint, so a WM_DRAWITEM can arrive only if the change of style has
    // itself asked for one.
    EXPECT_TRUE(PumpUntil([&] { return parent.drawItems > 0; })) << "the change repaints by itself";
    parent.drawItems = 0;
    check.SetButtonStyle(BS_AUTOCHECKBOX);
    // As a check box the control draws itself again. Neither the repaint caused by the change nor
    // the forced one after it may ask the parent.
    PumpPending();
    Render(check.m_hWnd);
    EXPECT_EQ(parent.drawItems, 0);
}

TEST_F(Controls, AutomaticButtonsChangeTheirStateBeforeTheParentHearsTheClick)
{
    QTest::mouseClick(W(check), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    QTest::mouseClick(W(check), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    // Setting the first button by code gives the click something to undo: checking radio2 has to
    // clear radio1.
    radio1.SetCheck(1);
    QTest::mouseClick(W(radio2), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(radio2.GetCheck(), BST_CHECKED);
    EXPECT_EQ(radio1.GetCheck(), BST_UNCHECKED);  // the other of its group
    EXPECT_EQ(push.GetCheck(), 0);                // push buttons have no check state
    // Press and release are sent apart to look at the state between them. While held, the button
    // is pushed and has the mouse captured, so it also hears a release outside its area. The
    // release ends both but leaves the focus on the button.
    QTest::mousePress(W(push), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(push.GetState() & BST_PUSHED, BST_PUSHED);
    EXPECT_EQ(::GetCapture(), push.m_hWnd);
    QTest::mouseRelease(W(push), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(push.GetState() & BST_PUSHED, 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::GetFocus(), push.m_hWnd);
}

TEST_F(Controls, AnEditKeepsItsTextInCp1252AndItsLinesWithCrLf)
{
    edit.SetWindowText("Gr\xFC\xDF \x80");  // "Grüß €"
    EXPECT_EQ(static_cast<QLineEdit*>(W(edit))->text(), QStringLiteral("Gr\u00fc\u00df \u20ac"));
    CString t;
    edit.GetWindowText(t);
    EXPECT_EQ(t, "Gr\xFC\xDF \x80");
    // Six cp1252 bytes: four letters, the space and the euro sign, which is the single byte 0x80.
    EXPECT_EQ(edit.GetWindowTextLength(), 6);

    // Typed text that cp1252 cannot hold reads as '?'.
    static_cast<QLineEdit*>(W(edit))->setText(QStringLiteral("\u0141\u00f3d\u017a"));
    edit.GetWindowText(t);
    // Of the four letters typed, U+00F3 and 'd' exist in cp1252. The first and the last do not,
    // and each becomes one '?'.
    EXPECT_EQ(t,
              "?\xF3"
              "d?");

    multi.SetWindowText("eins\r\nzwei");
    // Inside the Qt widget a line ends with a bare line feed. The CR is dropped on the way in and
    // put back when the text is read.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(W(multi))->toPlainText(), QStringLiteral("eins\nzwei"));
    multi.GetWindowText(t);
    EXPECT_EQ(t, "eins\r\nzwei");
    EXPECT_EQ(multi.GetLineCount(), 2);

    edit.SetWindowText("abcdef");
    // The end of a selection is exclusive: 1 to 3 covers "bc", so replacing it turns "abcdef" into
    // "aXYdef".
    edit.SetSel(1, 3);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 3);
    edit.ReplaceSel("XY");
    edit.GetWindowText(t);
    EXPECT_EQ(t, "aXYdef");
    // The text already has 6 characters, so the key below is refused. The parent hears EN_MAXTEXT
    // alone, without EN_UPDATE or EN_CHANGE, because nothing changed.
    edit.LimitText(6);
    edit.SetSel(6, 6);
    parent.heard.clear();
    QTest::keyClick(W(edit), Qt::Key_Q);
    edit.GetWindowText(t);
    EXPECT_EQ(t, "aXYdef");
    EXPECT_EQ(parent.heard, (std::vector<Heard>{{kEdit, EN_MAXTEXT}}));
}

// Eats 'x' and turns the other letters into capitals.
class FilterEdit : public CEdit
{
public:
    std::vector<UINT> chars;  // every WM_CHAR seen

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        chars.push_back(nChar);
        if (nChar == 'x') return;
        if (nChar >= 'a' && nChar <= 'z') {
            // The changed letter goes to DefWindowProc as a character of its own: 'b' is 98, and
            // 98 - 97 + 65 gives 66, 'B'. In MFC the base class's OnChar works with the message as
            // it was received and would type the small letter.
            DefWindowProc(WM_CHAR, nChar - 'a' + 'A', MAKELPARAM(nRepCnt, nFlags));
            return;
        }
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        if (nChar == VK_HOME) return;  // Home does nothing here
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FilterEdit, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST_F(Controls, AKeyThatASubclassDoesNotPassOnNeverReachesTheEdit)
{
    FilterEdit f;
    // A window handle belongs to one CWnd object at a time, so the fixture's edit has to let go of
    // it before the subclass can take it over. Each test that does this hands the handle back at
    // its end.
    ASSERT_TRUE(f.SubclassWindow(edit.Detach()));
    QWidget* w = W(f);
    // The filter capitalises 'a' and 'b', swallows 'x' and leaves '1' to the base class.
    QTest::keyClicks(w, QStringLiteral("axb1"));
    CString t;
    f.GetWindowText(t);
    EXPECT_EQ(t, "AB1");
    QTest::keyClick(w, Qt::Key_Home);  // eaten: the caret stays at the end
    QTest::keyClick(w, Qt::Key_2);
    f.GetWindowText(t);
    EXPECT_EQ(t, "AB12");
    QTest::keyClick(w, Qt::Key_Left);  // passed on
    // The caret now stands between '1' and '2', so the 3 lands there.
    QTest::keyClick(w, Qt::Key_3);
    f.GetWindowText(t);
    EXPECT_EQ(t, "AB132");
    // Characters sent by code are typed too.
    f.SendMessage(WM_CHAR, 'q');
    // The 'q' was typed as 'Q' behind the 3. The backspace character removes just that letter, so
    // the text is the same as before the two messages.
    f.SendMessage(WM_CHAR, VK_BACK);
    f.GetWindowText(t);
    EXPECT_EQ(t, "AB132");
    edit.Attach(f.Detach());
}

// Destroys itself at its first character.
class VanishingEdit : public CEdit
{
public:
    int chars = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHAR) {
            ++chars;
            // The message must not go on to CEdit after this, because the window it was meant for
            // no longer exists.
            DestroyWindow();
            return 0;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

TEST_F(Controls, TextOfAnInputMethodGoesThroughWmCharAndDropsAreRefused)
{
    FilterEdit f;
    ASSERT_TRUE(f.SubclassWindow(edit.Detach()));
    QInputMethodEvent dead(QString(), {});
    dead.setCommitString(QStringLiteral("\u00e4x\u00e9"));  // "äxé" from dead keys
    QApplication::sendEvent(W(f), &dead);
    // The committed string is split into one WM_CHAR for each character, with its cp1252 code. The
    // filter is shown the 'x' as well, since it can only refuse what it has seen.
    EXPECT_EQ(f.chars, (std::vector<UINT>{0xE4, 'x', 0xE9}));
    CString t;
    f.GetWindowText(t);
    // 0xE4 and 0xE9 lie outside 'a' to 'z', so the filter passes them on without making capitals
    // of them.
    EXPECT_EQ(t, "\xE4\xE9");  // the filter ate the 'x'

    // A composition still on its way is shown but not typed.
    QInputMethodEvent composing(QStringLiteral("\u00b4"), {});
    QApplication::sendEvent(W(f), &composing);
    // The three are those of the commit above; the composition has added none.
    EXPECT_EQ(f.chars.size(), 3u);

    QMimeData mime;
    mime.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W(f), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The drop is sent although the drag was refused on entry, so the edit has to turn it down by
    // itself and not rely on the earlier answer.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W(f), &drop);
    EXPECT_FALSE(drop.isAccepted());
    QDropEvent dropOnMulti(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // A QPlainTextEdit receives its drops through its viewport, so the event has to be sent there
    // and not to the widget itself.
    QApplication::sendEvent(static_cast<QPlainTextEdit*>(W(multi))->viewport(), &dropOnMulti);
    f.GetWindowText(t);
    EXPECT_EQ(t, "\xE4\xE9");
    multi.GetWindowText(t);
    EXPECT_EQ(t, "");
    edit.Attach(f.Detach());

    // A handler that destroys the edit at the first committed character ends the rest.
    VanishingEdit v;
    ASSERT_TRUE(v.Create(WS_CHILD | WS_VISIBLE, R(0, 200, 100, 220), &parent, 20));
    // The widget may be deleted while it is still handling the event. A QPointer becomes null
    // then, where a plain pointer would dangle.
    QPointer<QWidget> vw = W(v);
    QInputMethodEvent two(QStringLiteral("x"), {});
    two.setCommitString(QStringLiteral("ab"));
    QApplication::sendEvent(vw, &two);
    // The 'a' destroyed the window, so the 'b' committed with it must not be delivered.
    EXPECT_EQ(v.chars, 1);
    EXPECT_EQ(v.m_hWnd, nullptr);
    PumpPending();
}

// The styles that dialogs switch at run time, each set, cleared, set twice and cleared again:
// the control behaves as its style says now.
TEST_F(Controls, StyleChangesAtRunTimeAreReversibleAndIdempotent)
{
    // Empties the edit, sends it the given keys and returns the text that results. It takes
    // ownership of the events and deletes each one after sending it.
    auto typed = [](Controls& c, std::initializer_list<QKeyEvent*> keys) {
        c.edit.SetWindowText("");
        for (QKeyEvent* k : keys) {
            QApplication::sendEvent(c.W(c.edit), k);
            delete k;
        }
        CString t;
        c.edit.GetWindowText(t);
        return t;
    };
    // The text is given along with the key, so the character that arrives does not depend on a
    // keyboard layout. The caller has to pass the event on to typed, which frees it.
    auto key = [](Qt::Key k, const char16_t* text) {
        return new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString::fromUtf16(text));
    };
    auto lineEdit = [](Controls& c) { return static_cast<QLineEdit*>(c.W(c.edit)); };
    // Renders the window and tells whether the parent was asked to draw, which is how an
    // owner-drawn control differs from one that paints itself.
    auto drawn = [](Controls& c, CWnd& w) {
        c.parent.drawItems = 0;
        Render(w.m_hWnd);
        return c.parent.drawItems > 0;
    };
    struct Case
    {
        const char* what;
        // The number is an index into the windows array of the loop below, where 3 is the
        // multi-line edit.
        int which;   // 0 the edit, 1 the push button, 2 the label
        DWORD mask;  // cleared before the style is set and when it is cleared
        // For alignments and control types the mask is wider than the style, because these bits
        // exclude each other: setting ES_CENTER has to remove ES_RIGHT.
        DWORD style;
        // Tries out the control and tells whether the style has its effect. It is also called
        // while the style is off, when it must return false, so it has to set up its own starting
        // state each time.
        std::function<bool(Controls&)> shows;
    };
    const Case cases[] = {
        {"ES_NUMBER refuses letters", 0, ES_NUMBER, ES_NUMBER,
         [&](Controls& c) {
             // With the style on, the letter is refused and just the digit remains. Without it the
             // text would be "a1".
             return typed(c, {key(Qt::Key_A, u"a"), key(Qt::Key_1, u"1")}) == "1";
         }},
        {"ES_READONLY refuses typing", 0, ES_READONLY, ES_READONLY,
         [&](Controls& c) { return typed(c, {key(Qt::Key_A, u"a")}) == ""; }},
        {"ES_UPPERCASE", 0, ES_UPPERCASE, ES_UPPERCASE,
         [&](Controls& c) {
             // 0xE4 becomes its capital 0xC4, while 0xDF has no capital in cp1252 and stays as it
             // is.
             return typed(c, {key(Qt::Key_A, u"a"), key(Qt::Key_Adiaeresis, u"\u00e4"),
                              key(Qt::Key_ssharp, u"\u00df")}) == "A\xC4\xDF";
         }},
        {"ES_AUTOHSCROLL takes typing past the field's width", 0, ES_AUTOHSCROLL, ES_AUTOHSCROLL,
         [&](Controls& c) {
             c.edit.SetWindowText("");
             // Forty wide letters do not fit into a field of 100 pixels. Without the style the
             // edit stops taking them at its width and the length stays below 40.
             QTest::keyClicks(c.W(c.edit), QString(40, QLatin1Char('w')));
             return c.edit.GetWindowTextLength() == 40;
         }},
        {"ES_PASSWORD", 0, ES_PASSWORD, ES_PASSWORD,
         [&](Controls& c) { return lineEdit(c)->echoMode() == QLineEdit::Password; }},
        {"ES_CENTER", 0, ES_CENTER | ES_RIGHT, ES_CENTER,
         [&](Controls& c) { return (lineEdit(c)->alignment() & Qt::AlignHCenter) != 0; }},
        {"ES_RIGHT", 0, ES_CENTER | ES_RIGHT, ES_RIGHT,
         [&](Controls& c) { return (lineEdit(c)->alignment() & Qt::AlignRight) != 0; }},
        {"ES_RIGHT on a multi-line edit", 3, ES_CENTER | ES_RIGHT, ES_RIGHT,
         [](Controls& c) {
             auto* pe = static_cast<QPlainTextEdit*>(c.W(c.multi));
             return (pe->document()->defaultTextOption().alignment() & Qt::AlignRight) != 0;
         }},
        {"BS_AUTOCHECKBOX on a push button", 1, BS_TYPEMASK, BS_AUTOCHECKBOX,
         [](Controls& c) {
             // Starting from unchecked, a check mark can only come from the click. A plain push
             // button stays at 0.
             c.push.SetCheck(0);
             QTest::mouseClick(c.W(c.push), Qt::LeftButton, {}, QPoint(3, 3));
             return c.push.GetCheck() == 1;
         }},
        {"BS_OWNERDRAW", 1, BS_TYPEMASK, BS_OWNERDRAW, [&](Controls& c) { return drawn(c, c.push); }},
        {"SS_OWNERDRAW", 2, SS_TYPEMASK, SS_OWNERDRAW, [&](Controls& c) { return drawn(c, c.label); }},
        {"SS_BLACKRECT", 2, SS_TYPEMASK, SS_BLACKRECT,
         [](Controls& c) { return Render(c.label.m_hWnd).pixel(40, 10) == qRgb(0, 0, 0); }},
        {"SS_NOTIFY", 2, SS_NOTIFY, SS_NOTIFY,
         [](Controls& c) {
             c.parent.heard.clear();
             QTest::mouseClick(c.W(c.label), Qt::LeftButton, {}, QPoint(3, 3));
             return c.parent.heard == std::vector<Heard>{{kStatic, STN_CLICKED}};
         }},
    };
    // Each round ends with the style cleared, so the next case on the same control starts from its
    // basic form. For the type masks that form is 0, which is BS_PUSHBUTTON for a button and
    // SS_LEFT for a static.
    for (const Case& c : cases) {
        CWnd* const windows[] = {&edit, &push, &label, &multi};
        CWnd& w = *windows[c.which];
        // ModifyStyle removes the bits of the mask before it adds the style, so a second call
        // leaves the style word as the first one made it.
        auto set = [&] { w.ModifyStyle(c.mask, c.style); };
        auto clear = [&] { w.ModifyStyle(c.mask, 0); };
        // Shows that the probe can fail. Without this, one that always returns true would pass the
        // check that follows.
        EXPECT_FALSE(c.shows(*this)) << c.what << " before";
        set();
        EXPECT_TRUE(c.shows(*this)) << c.what << " set";
        clear();
        EXPECT_FALSE(c.shows(*this)) << c.what << " cleared";
        set();
        set();
        EXPECT_TRUE(c.shows(*this)) << c.what << " set twice";
        ::SetWindowLong(w.m_hWnd, GWL_STYLE, static_cast<LONG>(w.GetStyle() & ~c.mask));
        // This time the bits were removed by writing the whole style word with SetWindowLong, so
        // both ways of changing a style have to reach the control.
        EXPECT_FALSE(c.shows(*this)) << c.what << " cleared again";
    }
}

TEST_F(Controls, ButtonStylesChangeAtRunTimeAndTheFontRoundTrips)
{
    push.SetButtonStyle(BS_AUTOCHECKBOX);
    EXPECT_EQ(push.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTOCHECKBOX));
    // The type bits alone would not prove much. The click shows that the former push button now
    // toggles as a check box does.
    QTest::mouseClick(W(push), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(push.GetCheck(), 1);

    EXPECT_EQ(parent.GetFont(), nullptr);  // a plain window keeps no font
    HFONT f = platform::ui::CreateFontHandle(QFont(QStringLiteral("DejaVu Sans"), 13));
    push.SetFont(CFont::FromHandle(f));
    ASSERT_NE(push.GetFont(), nullptr);
    // GetFont hands out a CFont object, so the comparison is made on the handle inside it.
    EXPECT_EQ(static_cast<HFONT>(*push.GetFont()), f);
    edit.SetFont(CFont::FromHandle(f));
    // The font must also have arrived at the Qt widget, since that is what draws the text.
    EXPECT_EQ(W(edit)->font().pointSize(), 13);
    // Both controls give up the font before it is deleted, so that neither is left with a stale
    // handle.
    push.SetFont(nullptr);
    edit.SetFont(nullptr);
    ::DeleteObject(f);
}

}  // namespace

// An owner-drawn combo without CBS_HASSTRINGS keeps the value it is given as item data: its
// "strings" are never read as text, and a search compares the values.
TEST_F(Controls, AnOwnerDrawnComboWithoutStringsKeepsItsValuesAsItemData)
{
    CComboBox drawn;
    ASSERT_TRUE(drawn.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                             R(0, 250, 100, 350), &parent, 77));
    // Passes a plain number where the call takes a pointer to text. An address such as 0x1234
    // cannot be expected to be readable, so code that took the value for a string would most
    // likely crash the test.
    const auto value = [](ULONG_PTR v) { return reinterpret_cast<LPCTSTR>(v); };
    EXPECT_EQ(0, drawn.AddString(value(0x1234)));   // not a pointer to text
    EXPECT_EQ(1, drawn.AddString(value(0x10)));     // appended, not sorted by "text"
    // Inserting at 1 pushes 0x10 back to 2. The order is now 0x1234, 0x99, 0x10, on which all the
    // positions below rest.
    EXPECT_EQ(1, drawn.InsertString(1, value(0x99)));
    EXPECT_EQ(0x1234u, drawn.GetItemData(0));
    EXPECT_EQ(0x99u, drawn.GetItemData(1));
    EXPECT_EQ(0x10u, drawn.GetItemData(2));
    // Without strings the length of an entry is the size of the stored value. GetLBText copies the
    // value itself, which is why a variable of the type ULONG_PTR can serve as its buffer.
    EXPECT_EQ(static_cast<int>(sizeof(ULONG_PTR)), drawn.GetLBTextLen(2));
    ULONG_PTR read = 0;
    EXPECT_EQ(static_cast<int>(sizeof read), drawn.GetLBText(2, reinterpret_cast<LPTSTR>(&read)));
    EXPECT_EQ(0x10u, read);
    // A start of -1 searches from the first entry. The value matches only as a whole, and one that
    // is not stored gives CB_ERR.
    EXPECT_EQ(2, drawn.FindStringExact(-1, value(0x10)));
    EXPECT_EQ(CB_ERR, drawn.FindString(-1, value(0x55)));
    EXPECT_EQ(1, drawn.SelectString(-1, value(0x99)));
    EXPECT_EQ(1, drawn.GetCurSel());
    // Carries out a pending paint while the entries are still there, since painting must not read
    // the values as text either.
    drawn.UpdateWindow();
    drawn.DestroyWindow();
}
