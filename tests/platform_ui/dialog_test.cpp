// Dialogs from templates: the modal loop, the owner, the dialog manager's keys, dialog units.
#include "TestWindows.h"
#include "platform/ui/dialog/internal/DialogState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Control ID of the password field. The template, the data exchange and the focus checks all go by
// it, so they must change together.
constexpr int kEdit = 1099;

// Every control gets WS_CHILD and WS_VISIBLE here. WS_TABSTOP, WS_GROUP and the class's own styles
// must come from the caller, since the keyboard tests depend on exactly which controls carry them.
// Position and size are in dialog units, not pixels.
DIALOG_ITEM_MODEL Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy)
{
    DIALOG_ITEM_MODEL i;
    i.className = cls;
    i.text = text;
    i.id = id;
    i.style = WS_CHILD | WS_VISIBLE | style;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    return i;
}

// The style leaves out WS_VISIBLE. DoModal shows its dialog itself, but a test that uses
// CreateIndirect and needs a visible window has to add the bit to the returned model. The order of
// the items is the order of creation and so the tab order.
DIALOG_TEMPLATE_MODEL Template(LPCTSTR caption, short cx, short cy, std::vector<DIALOG_ITEM_MODEL> items)
{
    DIALOG_TEMPLATE_MODEL t;
    // DS_SETFONT is what makes the point size and face name below count, and with them the size of
    // a dialog unit.
    t.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.pointSize = 8;
    t.faceName = "MS Shell Dlg";
    t.items = std::move(items);
    return t;
}

// The password prompt: template 210 as the resource script gives it.
DIALOG_TEMPLATE_MODEL PasswordTemplate()
{
    // The edit comes first, so it gets the initial focus. Tab then goes to OK and Abbrechen, the
    // only other items with WS_TABSTOP.
    return Template(
        "Kennwort", 236, 111,
        {Item("Edit", "", kEdit, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, 51, 52, 164, 14),
         Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 179, 90, 50, 14),
         Item("Button", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 126, 90, 50, 14),
         Item("Static", "", 1000, SS_LEFT, 7, 7, 222, 77),
         Item("Static", "#209", -1, SS_BITMAP, 13, 12, 32, 30),
         Item("Button", "<htext><big><b>Kennwort eingeben<line>", 1012, BS_OWNERDRAW, 46, 16, 175, 15),
         Item("Static", "Bitte geben Sie das Kennwort an:", -1, SS_LEFT, 53, 41, 108, 8)});
}

// Runs the steps one after the other from the event loop (inside whatever loop runs then).
void Steps(std::vector<std::function<void()>> steps)
{
    // The steps run after this function has returned, so the list and the index live on the heap.
    // Whatever the steps capture by reference must outlive the loop that runs them.
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto index = std::make_shared<size_t>(0);
    auto next = std::make_shared<std::function<void()>>();
    // The pending timer holds the chain; the chain itself only refers to it weakly, so it goes
    // when the last step has run.
    *next = [shared, index, weak = std::weak_ptr<std::function<void()>>(next)] {
        // The call after the last step ends here without setting a new timer, which releases the
        // chain.
        if (*index >= shared->size()) return;
        // The index moves on before the step runs, and the step is a copy, so the call does not
        // depend on the list while it runs.
        auto step = (*shared)[(*index)++];
        step();
        // The next step is scheduled only once this one has returned. A step that opens a modal
        // dialog therefore holds back its successors until that dialog has closed.
        if (auto self = weak.lock()) QTimer::singleShot(0, [self] { (*self)(); });
    };
    // A timer of 0 ms fires only when an event loop runs, so Steps can be called before DoModal
    // and its steps then run inside the dialog's loop.
    QTimer::singleShot(0, [next] { (*next)(); });
}

QWidget* FocusWidget()
{
    // Asks the window layer for the focus, not Qt. Tests that want to know where Qt itself sends
    // keys use QApplication::focusWidget() instead.
    return WidgetOf(::GetFocus());
}

void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The focus is looked up anew for each key, so a row of calls follows the focus as the keys
    // move it.
    QTest::keyClick(FocusWidget(), static_cast<Qt::Key>(key), mods);
}

int FocusId()
{
    return ::GetDlgCtrlID(::GetFocus());
}

// The password prompt with probes. It counts the calls of OnOK, keeps the text as it stood after
// the exchange, and lets a test look around while the window is being destroyed.
class CPasswordDlg : public CDialog
{
public:
    CString m_strKennwort;
    int okCalls = 0;
    CString textAtOk;
    std::function<void(CPasswordDlg&)> onDestroy;

protected:
    // The same line works both ways: it fills the edit from the member when the dialog starts and
    // the member from the edit when OK is handled.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kEdit, m_strKennwort); }
    void OnOK() override
    {
        ++okCalls;
        // The base call does the exchange from the controls into the member, so the text must be
        // copied after it; before it the member would still hold the old value.
        CDialog::OnOK();
        textAtOk = m_strKennwort;
    }
    afx_msg void OnDestroy()
    {
        // Runs before the base handler, while the window being destroyed still has its handle.
        if (onDestroy) onDestroy(*this);
        CDialog::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPasswordDlg, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// A top-level window holding an edit, the owner of the dialogs.
struct Owner
{
    // Declared before the edit, its child: members are destroyed in reverse order, so the edit
    // object goes before its parent.
    CWnd frame;
    CEdit edit;
    Owner()
    {
        frame.CreateEx(0, "AfxWnd", "Besitzer", WS_OVERLAPPED | WS_CAPTION, 10, 10, 400, 300, nullptr,
                       nullptr);
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(10, 10, 200, 34), &frame, 77);
        frame.ShowWindow(SW_SHOWNORMAL);
        // Gives the tests a known focus window, to which the focus has to return when a dialog
        // closes.
        edit.SetFocus();
    }
};

class Dialogs : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The message function is global state, so it is reset here, and pending events are
        // drained so that they do not run into the next test.
        SetDataExchangeMessageFunction(nullptr);
        PumpPending();
    }
};

TEST_F(Dialogs, PasswordPromptTypedTextAndEnterReachOnOK)
{
    Owner owner;
    CPasswordDlg dlg;
    dlg.InitModalIndirect(PasswordTemplate(), &owner.frame);
    bool ownerDisabledWhileRunning = false;
    Steps({[&] {
               ownerDisabledWhileRunning = !owner.frame.IsWindowEnabled();
               // A failed ASSERT leaves only this lambda, not the test. The next step still
               // presses Enter, so DoModal can return.
               ASSERT_EQ(kEdit, FocusId());
               QTest::keyClicks(FocusWidget(), QStringLiteral("Geheim"));
           },
           [&] { Key(Qt::Key_Return); }});
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.okCalls);
    EXPECT_EQ(CString("Geheim"), dlg.textAtOk);
    EXPECT_TRUE(ownerDisabledWhileRunning);
    EXPECT_TRUE(owner.frame.IsWindowEnabled());
    // The dialog object outlives its window: after DoModal it is detached from any handle.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST_F(Dialogs, EscapeAndTheCloseBoxGiveCancelWithoutExchange)
{
    // Three separate ways to the same result: the key handling, the close event of the widget, and
    // the message sent directly to the dialog.
    const std::vector<std::pair<const char*, std::function<void(CDialog&)>>> ways = {
        {"Esc", [](CDialog&) { Key(Qt::Key_Escape); }},
        {"close box", [](CDialog& d) { WidgetOf(d.m_hWnd)->close(); }},
        {"WM_CLOSE", [](CDialog& d) { d.SendMessage(WM_CLOSE); }},
    };
    for (const auto& [name, close] : ways) {
        Owner owner;
        CPasswordDlg dlg;
        dlg.InitModalIndirect(PasswordTemplate(), &owner.frame);
        // Set before DoModal, so the edit starts with this text. Typing changes only the edit; if
        // cancelling ran the exchange, the member would no longer read "alt".
        dlg.m_strKennwort = "alt";
        Steps({[&] { QTest::keyClicks(FocusWidget(), QStringLiteral("neu")); }, [&] { close(dlg); }});
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << name;
        EXPECT_EQ(0, dlg.okCalls) << name;
        EXPECT_EQ(CString("alt"), dlg.m_strKennwort) << name;
    }
}

// The window system activates the owner on a click although the dialog disabled it, or on its
// own, and hands the owner the keys that follow: the dialog is activated again and the keys are
// its.
TEST_F(Dialogs, AClickOnTheDisabledOwnerLeavesTheKeysWithTheDialog)
{
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "a click on the owner" : "the owner activated alone");
        Owner owner;
        CPasswordDlg dlg;
        dlg.InitModalIndirect(PasswordTemplate(), &owner.frame);
        QWidget* ownerEdit = WidgetOf(owner.edit.m_hWnd);
        bool dialogActive = false;
        CString typed;
        // Shared and captured by value because the last step may fire after DoModal has returned,
        // even after this round's locals are gone. It tests this flag first and then touches
        // nothing else.
        const auto running = std::make_shared<bool>(true);
        // The window system's activation of the owner reaches it through the event loop.
        struct ActivationSeen : QObject
        {
            bool seen = false;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // Returning false lets the event go on to the window, so the watching does not
                // change what is watched.
                if (e->type() == QEvent::WindowActivate) seen = true;
                return false;
            }
        } ownerActivated;
        WidgetOf(owner.frame.m_hWnd)->window()->installEventFilter(&ownerActivated);
        bool activationDelivered = false;
        Steps({[&] {
                   WidgetOf(owner.frame.m_hWnd)->activateWindow();
                   if (click) QTest::mouseClick(ownerEdit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
                   // The activation arrives asynchronously, so the step waits for it, at most 2
                   // seconds. Checking at once could pass before the owner was ever activated.
                   activationDelivered = PumpUntil([&] { return ownerActivated.seen; }, 2000);
                   PumpPending();  // and what the activation brought about
                   dialogActive = ::GetActiveWindow() == dlg.m_hWnd && FocusId() == kEdit;
                   // The keys go to the owner's edit on purpose, as the window system would
                   // deliver them. They must turn up in the dialog's edit, which is read before
                   // Esc closes the dialog.
                   QTest::keyClicks(ownerEdit, QStringLiteral("neu"));
                   dlg.GetDlgItemText(kEdit, typed);
                   QTest::keyClick(ownerEdit, Qt::Key_Escape);
               },
               [&, running] {
                   if (*running && dlg.m_hWnd) dlg.EndDialog(IDOK);  // the keys went nowhere
               }});
        // IDCANCEL proves that Esc reached the dialog, because the fallback step ends it with
        // IDOK.
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        *running = false;
        WidgetOf(owner.frame.m_hWnd)->window()->removeEventFilter(&ownerActivated);
        EXPECT_TRUE(activationDelivered) << "the window system never activated the owner";
        EXPECT_TRUE(dialogActive);
        EXPECT_EQ(CString("neu"), typed);
        CString ownerText;
        owner.edit.GetWindowText(ownerText);
        EXPECT_TRUE(ownerText.IsEmpty());
    }
}

TEST_F(Dialogs, TabFollowsTheTemplateOrderBothWays)
{
    Owner owner;
    CPasswordDlg dlg;
    dlg.InitModalIndirect(PasswordTemplate(), &owner.frame);
    std::vector<int> forward, backward;
    // The first step records the initial focus, the next three press Tab: edit, OK, Abbrechen and
    // round to the edit again. Two Shift+Tab from there give Abbrechen and OK. Items without
    // WS_TABSTOP, such as the owner-drawn button, are passed over.
    Steps({[&] { forward.push_back(FocusId()); },
           [&] {
               Key(Qt::Key_Tab);
               forward.push_back(FocusId());
           },
           [&] {
               Key(Qt::Key_Tab);
               forward.push_back(FocusId());
           },
           [&] {
               Key(Qt::Key_Tab);
               forward.push_back(FocusId());
           },
           [&] {
               Key(Qt::Key_Tab, Qt::ShiftModifier);
               backward.push_back(FocusId());
           },
           [&] {
               Key(Qt::Key_Tab, Qt::ShiftModifier);
               backward.push_back(FocusId());
           },
           [&] { dlg.EndDialog(IDCANCEL); }});
    dlg.DoModal();
    EXPECT_EQ((std::vector<int>{kEdit, IDOK, IDCANCEL, kEdit}), forward);
    EXPECT_EQ((std::vector<int>{IDCANCEL, IDOK}), backward);
}

TEST_F(Dialogs, ControlsLieAtTheirDialogUnitRectanglesOfTheTemplateFontWhichTheDialogHandsOut)
{
    // The base units measured here independently: the template's font, A-Z a-z.
    CFont font;
    LOGFONT lf{};
    // 8 * 96 / 72 is 10.67, rounded to 11. The negative sign asks for the character height rather
    // than the cell height.
    lf.lfHeight = -11;  // 8 points at 96 dpi
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "MS Shell Dlg");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font);
    const CSize letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The old font goes back first, since a font should not be deleted while it is selected into a
    // device context.
    dc.SelectObject(old);
    // The 52 letters divided by 26 give twice the average width; adding 1 and halving rounds it.
    // With a width of 300: 300 / 26 is 11, and (11 + 1) / 2 is 6.
    const int bx = (letters.cx / 26 + 1) / 2, by = tm.tmHeight;
    ASSERT_GT(bx, 3);
    ASSERT_GT(by, 8);
    auto map = [&](int x, int y, int cx, int cy) {
        // The far edges are converted from the sums, not from the sizes, because MulDiv rounds.
        // With bx 6, x 1 and cx 1 give the edges 2 and 3, so a width of 1, whereas cx converted
        // alone would give 2.
        return CRect(MulDiv(x, bx, 4), MulDiv(y, by, 8), MulDiv(x + cx, bx, 4), MulDiv(y + cy, by, 8));
    };

    CPasswordDlg dlg;
    DIALOG_TEMPLATE_MODEL t = PasswordTemplate();
    t.style |= WS_VISIBLE;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    CRect client;
    dlg.GetClientRect(&client);
    // The template's size is that of the client area; caption and frame come on top of it.
    EXPECT_EQ(map(0, 0, 236, 111).Size(), client.Size());
    CRect mapped(7, 7, 7 + 222, 7 + 77);
    dlg.MapDialogRect(&mapped);
    EXPECT_EQ(map(7, 7, 222, 77), mapped);

    // The dialog answers WM_GETFONT with the template's font, the one its controls have, so a
    // text measured in it is measured as its controls show it (a translated text widening one).
    ASSERT_NE(nullptr, dlg.GetFont());
    LOGFONT got{};
    dlg.GetFont()->GetLogFont(&got);
    EXPECT_EQ(got.lfHeight, lf.lfHeight);
    EXPECT_STREQ(got.lfFaceName, lf.lfFaceName);

    // Created in template order, each at its converted rectangle, in the dialog's font.
    CWnd* c = dlg.GetWindow(GW_CHILD);
    // Walks the template and the child windows side by side, so a missing, extra or reordered
    // control shows up as a mismatch.
    for (const DIALOG_ITEM_MODEL& item : t.items) {
        ASSERT_NE(nullptr, c);
        ASSERT_NE(nullptr, c->GetFont());
        EXPECT_EQ(dlg.GetFont()->m_hObject, c->GetFont()->m_hObject) << item.id;
        // A template ID of -1 comes back as its 16-bit value, 0xFFFF.
        EXPECT_EQ(item.id == -1 ? 0xFFFF : item.id, c->GetDlgCtrlID());
        CRect r;
        c->GetWindowRect(&r);
        // The window rectangle is in screen coordinates, the template's in those of the dialog's
        // client area.
        dlg.ScreenToClient(&r);
        EXPECT_EQ(map(item.x, item.y, item.cx, item.cy), r) << item.id;
        c = c->GetWindow(GW_HWNDNEXT);
    }
    // The siblings must end with the items: the dialog has created no further child.
    EXPECT_EQ(nullptr, c);
    dlg.DestroyWindow();
}

// Ends itself once a timer ticked twice and a posted and a sent message from another thread came.
class CWaitingDlg : public CDialog
{
public:
    int ticks = 0;
    // Written and read in the message handlers, that is in the dialog's thread; the worker itself
    // only sends the messages.
    std::atomic<bool> posted{false}, sent{false};
    std::thread worker;

protected:
    BOOL OnInitDialog() override
    {
        SetTimer(1, 10, nullptr);
        // The worker gets a copy of the handle, so it never touches the dialog object from its
        // thread.
        const HWND h = m_hWnd;
        // The posted message returns at once, while the sent one blocks the worker until the
        // dialog's thread has handled it. The modal loop therefore has to serve both kinds.
        worker = std::thread([h] {
            ::PostMessage(h, WM_APP + 1, 0, 0);
            ::SendMessage(h, WM_APP + 2, 0, 0);
        });
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR) { ++ticks, Check(); }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM) { return posted = true, Check(), 0; }
    afx_msg LRESULT OnSent(WPARAM, LPARAM) { return sent = true, Check(), 0; }
    void Check()
    {
        // Called from all three handlers because their order is not fixed; whichever completes the
        // condition ends the dialog. If both messages come before the first tick, it is the second
        // tick that does so.
        if (ticks >= 2 && posted && sent) EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWaitingDlg, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_APP + 1, &CWaitingDlg::OnPosted)
ON_MESSAGE(WM_APP + 2, &CWaitingDlg::OnSent)
END_MESSAGE_MAP()

TEST_F(Dialogs, TimersAndMessagesFromAnotherThreadArriveWhileItRuns)
{
    Owner owner;
    CWaitingDlg dlg;
    dlg.InitModalIndirect(PasswordTemplate(), &owner.frame);
    QTimer safety;
    safety.setSingleShot(true);
    // If a message never arrives, the dialog ends after 5 seconds with a result other than IDOK,
    // so the test fails instead of hanging.
    QObject::connect(&safety, &QTimer::timeout, [&] { dlg.EndDialog(-2); });
    safety.start(5000);
    EXPECT_EQ(IDOK, dlg.DoModal());
    // The thread must be joined before the dialog object goes, since destroying a joinable
    // std::thread terminates the program.
    dlg.worker.join();
    EXPECT_GE(dlg.ticks, 2);
}

TEST_F(Dialogs, AfterItClosesKeysReachTheOwnersFocusWindow)
{
    Owner owner;
    CPasswordDlg dlg;
    dlg.InitModalIndirect(PasswordTemplate(), &owner.frame);
    BOOL enabledAtDestroy = FALSE;
    // The owner has to be enabled again before the dialog's window is destroyed. Were it still
    // disabled then, the window system could not activate it and would turn to another window.
    dlg.onDestroy = [&](CPasswordDlg&) { enabledAtDestroy = owner.frame.IsWindowEnabled(); };
    Steps({[&] { Key(Qt::Key_Escape); }});
    ASSERT_EQ(IDCANCEL, dlg.DoModal());
    PumpPending();  // what the window system does before the next key comes
    EXPECT_TRUE(enabledAtDestroy);
    EXPECT_EQ(owner.edit.m_hWnd, ::GetFocus());
    // Here Qt's own focus counts, apart from what GetFocus reports: the keys below go where real
    // ones would go.
    QWidget* qtFocus = QApplication::focusWidget();
    ASSERT_NE(nullptr, qtFocus);
    QTest::keyClicks(qtFocus, QStringLiteral("abc"));
    CString text;
    owner.edit.GetWindowText(text);
    EXPECT_EQ(CString("abc"), text);
}

// Ends itself during initialisation, before the modal loop has begun, and notes whether it was
// shown all the same.
class CEndsAtOnce : public CDialog
{
public:
    bool shown = false;

protected:
    BOOL OnInitDialog() override
    {
        EndDialog(42);
        return TRUE;
    }
    afx_msg void OnShowWindow(BOOL bShow, UINT)
    {
        // The message also comes on hiding, so only a showing one counts.
        if (bShow) shown = true;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEndsAtOnce, CDialog)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

TEST_F(Dialogs, EndDialogInOnInitDialogEndsItBeforeItShows)
{
    Owner owner;
    CEndsAtOnce dlg;
    dlg.InitModalIndirect(PasswordTemplate(), &owner.frame);
    EXPECT_EQ(42, dlg.DoModal());
    EXPECT_FALSE(dlg.shown);
    EXPECT_TRUE(owner.frame.IsWindowEnabled());
    EXPECT_EQ(owner.edit.m_hWnd, ::GetFocus());
}

TEST_F(Dialogs, ATemplateWithoutIdOrClassStillRuns)
{
    CDialog missing(64999, nullptr);  // no such template
    // Without a template no dialog runs, and DoModal reports that with -1 rather than with a
    // button's ID.
    EXPECT_EQ(-1, missing.DoModal());

    DIALOG_TEMPLATE_MODEL t = PasswordTemplate();
    // Placed between the edit and the OK button, so the checks also show that the items after the
    // unknown class are still created: Enter must find OK.
    t.items.insert(t.items.begin() + 1, Item("NoSuchClass", "", 500, WS_TABSTOP, 1, 1, 10, 10));
    CPasswordDlg dlg;
    dlg.InitModalIndirect(t, nullptr);
    Steps({[&] {
               EXPECT_EQ(nullptr, dlg.GetDlgItem(500));
               EXPECT_NE(nullptr, dlg.GetDlgItem(kEdit));
           },
           [&] { Key(Qt::Key_Return); }});
    EXPECT_EQ(IDOK, dlg.DoModal());
}

// The focus-loss rule: a handler of EN_KILLFOCUS that shows a box and puts the focus back.
class CCheckedFieldsDlg : public CDialog
{
public:
    int killA = 0, killB = 0, boxes = 0;
    bool boxInA = false;   // A's handler shows a box
    bool backToA = false;  // A's handler puts the focus back on A
    bool backToB = false;  // B's handler puts the focus back on B

protected:
    afx_msg void OnKillA()
    {
        ++killA;
        // The box runs to its end inside the handler, in the middle of the focus change, and only
        // then is the focus put back. This nesting is what the test is about.
        if (boxInA) {
            ++boxes;
            CDialog box;
            box.InitModalIndirect(
                Template("Hinweis", 100, 40,
                         {Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 20, 50, 14)}),
                this);
            // Queued before DoModal, so the key is pressed inside the box's own loop, where it
            // reaches the box's OK button.
            Steps({[] { Key(Qt::Key_Return); }});
            box.DoModal();
        }
        if (backToA) GotoDlgCtrl(GetDlgItem(101));
    }
    afx_msg void OnKillB()
    {
        ++killB;
        if (backToB) GotoDlgCtrl(GetDlgItem(102));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCheckedFieldsDlg, CDialog)
ON_EN_KILLFOCUS(101, &CCheckedFieldsDlg::OnKillA)
ON_EN_KILLFOCUS(102, &CCheckedFieldsDlg::OnKillB)
END_MESSAGE_MAP()

DIALOG_TEMPLATE_MODEL TwoFields()
{
    DIALOG_TEMPLATE_MODEL t =
        Template("Felder", 150, 60,
                 {Item("Edit", "", 101, WS_BORDER | WS_TABSTOP, 5, 5, 60, 12),
                  Item("Edit", "", 102, WS_BORDER | WS_TABSTOP, 5, 20, 60, 12),
                  Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 40, 50, 14)});
    // Needed because the test creates this dialog modeless with CreateIndirect.
    t.style |= WS_VISIBLE;
    return t;
}

TEST_F(Dialogs, AFocusLossHandlerWithABoxGetsTheFocusBackWithoutRecursion)
{
    struct Case
    {
        const char* name;
        bool box, backA, backB;
        int expectFocus, expectKillA, expectKillB;
    };
    // In the last case Tab leaves 101 (killA 1) and A's handler takes the focus back from 102
    // (killB 1). B's handler then asks for 102 again but does not get it, so the focus rests on
    // 101 with one loss each. In the second case nobody asks for it back, and it stays on 102.
    const Case cases[] = {
        {"box, then back to the field", true, true, false, 101, 1, 1},
        {"box only: the focus goes on", true, false, false, 102, 1, 0},
        {"both fields want it back: no loop", false, true, true, 101, 1, 1},
    };
    for (const Case& c : cases) {
        CCheckedFieldsDlg dlg;
        dlg.boxInA = c.box;
        dlg.backToA = c.backA;
        dlg.backToB = c.backB;
        ASSERT_TRUE(dlg.CreateIndirect(TwoFields(), nullptr));
        dlg.GetDlgItem(101)->SetFocus();
        ASSERT_EQ(101, FocusId());
        Key(Qt::Key_Tab);
        EXPECT_EQ(c.expectFocus, FocusId()) << c.name;
        EXPECT_EQ(c.expectKillA, dlg.killA) << c.name;
        EXPECT_EQ(c.expectKillB, dlg.killB) << c.name;
        EXPECT_EQ(c.box ? 1 : 0, dlg.boxes) << c.name;
        // Typed keys reach the field that has the focus now.
        PumpPending();
        // Typed through Qt's focus widget, to show that Qt and the window layer agree on the field
        // after the nested changes.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        CString text;
        dlg.GetDlgItemText(c.expectFocus, text);
        EXPECT_EQ(CString("x"), text) << c.name;
        // Destroying the window can take the focus from a field once more; with the flags cleared,
        // the handlers then neither open a box nor move the focus.
        dlg.backToA = dlg.backToB = dlg.boxInA = false;
        dlg.DestroyWindow();
    }
}

// A dialog that opens another from its button.
class COuterDlg : public CDialog
{
public:
    INT_PTR innerResult = 0;
    bool outerDisabledDuringInner = false;
    std::vector<std::string> order;

protected:
    afx_msg void OnMore()
    {
        order.push_back("inner opens");
        CPasswordDlg inner;
        inner.InitModalIndirect(PasswordTemplate(), this);
        // Both steps run in the inner dialog's loop: the first looks at the outer dialog while it
        // should be disabled, the second closes the inner one so that DoModal below returns.
        Steps({[&] { outerDisabledDuringInner = !IsWindowEnabled(); }, [] { Key(Qt::Key_Escape); }});
        innerResult = inner.DoModal();
        order.push_back("inner closed");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
ON_BN_CLICKED(100, &COuterDlg::OnMore)
END_MESSAGE_MAP()

TEST_F(Dialogs, ADialogInsideADialog)
{
    Owner owner;
    COuterDlg outer;
    outer.InitModalIndirect(
        Template("Außen", 150, 60,
                 {Item("Button", "&Mehr", 100, BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 50, 14),
                  Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 40, 50, 14)}),
        &owner.frame);
    int focusAfterInner = 0;
    // The click runs OnMore, so this step returns only when the inner dialog has closed. The
    // second step then finds the focus back on the button, and the third cancels the outer dialog.
    Steps({[] { Key(Qt::Key_Space); },  // clicks "Mehr", which has the focus
           [&] { focusAfterInner = FocusId(); }, [] { Key(Qt::Key_Escape); }});
    EXPECT_EQ(IDCANCEL, outer.DoModal());
    EXPECT_EQ(IDCANCEL, outer.innerResult);
    EXPECT_TRUE(outer.outerDisabledDuringInner);
    EXPECT_EQ(100, focusAfterInner);
    EXPECT_EQ((std::vector<std::string>{"inner opens", "inner closed"}), outer.order);
    EXPECT_EQ(owner.edit.m_hWnd, ::GetFocus());
}

// A dialog that counts its activations; one passed to and fro without end goes away.
class CCountingDlg : public CDialog
{
public:
    int activations = 0;

protected:
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        // The low word tells activation from deactivation, and the counter rises only for the
        // former. The 21st activation destroys the window, so an endless exchange ends in a failed
        // count instead of a hang.
        if (m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE && ++activations > 20) {
            DestroyWindow();
            return 0;
        }
        return CDialog::WindowProc(m, w, l);
    }
};

// A dialog whose OK at once opens a second one, both without owner (a message box before the
// main window exists).
class CAskAgainDlg : public CCountingDlg
{
public:
    HWND activeInInner = nullptr, inner = nullptr;
    int innerActivations = 0;
    BOOL enabledUnderInner = TRUE;

protected:
    // Does not call the base class, so the outer dialog stays open after the box has gone and the
    // test can count its second activation. The test ends it itself.
    void OnOK() override
    {
        CCountingDlg box;
        box.InitModalIndirect(
            Template("Hinweis", 100, 40,
                     {Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 20, 50, 14)}),
            nullptr);
        // Fires inside the loop that box.DoModal() starts, so the box captured by reference is
        // still there.
        QTimer::singleShot(0, [&] {
            PumpUntil([] { return false; }, 100);  // whatever the window system still had to say
            // Active window, handle and enabled state must be read before EndDialog, after which
            // the box is on its way out.
            activeInInner = ::GetActiveWindow();
            inner = box.m_hWnd;
            enabledUnderInner = IsWindowEnabled();
            box.EndDialog(IDOK);
        });
        box.DoModal();
        innerActivations = box.activations;
    }
};

TEST_F(Dialogs, ADialogOpenedBeforeTheFirstOnesActivationCameBackStaysActive)
{
    CAskAgainDlg outer;
    outer.InitModalIndirect(PasswordTemplate(), nullptr);
    QTimer::singleShot(0, [&] {
        // The click returns only after OnOK and its box are done, so the EndDialog that follows
        // meets an outer dialog that is alone again.
        QTest::mouseClick(WidgetOf(::GetDlgItem(outer.m_hWnd, IDOK)), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 5));
        outer.EndDialog(IDCANCEL);
    });
    outer.DoModal();
    // Without this check the comparison below would also hold for two null handles.
    ASSERT_NE(nullptr, outer.inner);
    EXPECT_EQ(outer.inner, outer.activeInInner);
    EXPECT_EQ(1, outer.innerActivations);
    EXPECT_EQ(2, outer.activations);  // shown, and back once the second one went
    // Opened without parent, the second is owned by the active first one, which it disables.
    EXPECT_FALSE(outer.enabledUnderInner);
}

// Buttons, groups and mnemonics of a modeless dialog.
class CKeysDlg : public CDialog
{
public:
    std::vector<int> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // BN_CLICKED is 0, so commands raised by Enter and Esc are recorded as well as real
        // clicks. Recording comes before the base call, so the empty handlers below do not hide
        // them.
        if (HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    // The base versions would end the dialog. Empty ones let a test press Enter and Esc several
    // times and go on with the same window.
    void OnOK() override {}
    void OnCancel() override {}
};

DIALOG_TEMPLATE_MODEL KeysTemplate()
{
    // WS_GROUP on 301 and on 400 bounds the radio buttons 301 to 303 as one group. The label
    // stands directly before the edit, which its mnemonic relies on. The edit must stay the second
    // item, as the multi-line test changes it by index.
    DIALOG_TEMPLATE_MODEL t =
        Template("Tasten", 200, 100,
                 {Item("Static", "&Name:", -1, SS_LEFT, 5, 5, 30, 8),
                  Item("Edit", "", 201, WS_BORDER | WS_TABSTOP, 40, 5, 60, 12),
                  Item("Button", "Eins", 301, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 20, 50, 10),
                  Item("Button", "Zwei", 302, BS_AUTORADIOBUTTON, 5, 32, 50, 10),
                  Item("Button", "Drei", 303, BS_AUTORADIOBUTTON, 5, 44, 50, 10),
                  Item("Button", "&Los", 400, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 5, 60, 50, 14),
                  Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 80, 50, 14),
                  Item("Button", "Abbrechen", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 145, 80, 50, 14)});
    t.style |= WS_VISIBLE;
    return t;
}

TEST_F(Dialogs, ArrowsMoveInsideAGroupAndMnemonicsReachTheirControl)
{
    CKeysDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(KeysTemplate(), nullptr));
    ASSERT_EQ(201, FocusId());  // the first control with WS_TABSTOP

    dlg.GetDlgItem(301)->SetFocus();
    Key(Qt::Key_Down);
    EXPECT_EQ(302, FocusId());
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(302));
    // From 302 the two keys go to 303 and then round to 301, which takes the check mark away from
    // 303.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);  // wraps inside the group, never to "Los"
    EXPECT_EQ(301, FocusId());
    EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(303));
    Key(Qt::Key_Up);
    EXPECT_EQ(303, FocusId());

    QTest::keyClick(FocusWidget(), Qt::Key_N, Qt::AltModifier);  // the label passes on to its edit
    EXPECT_EQ(201, FocusId());
    // Drops whatever the arrow keys recorded, so that the list holds only what the mnemonic
    // causes.
    dlg.commands.clear();
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(std::vector<int>{400}, dlg.commands);
    // A plain letter in an edit is typed, not a mnemonic; Alt+letter there is a mnemonic or
    // nothing, never typed.
    dlg.GetDlgItem(201)->SetFocus();
    QTest::keyClicks(FocusWidget(), QStringLiteral("l"));
    EXPECT_EQ(std::vector<int>{400}, dlg.commands);
    // Removes the typed "l", so that an empty field at the end proves that neither Alt key was
    // entered as text.
    dlg.SetDlgItemText(201, "");
    dlg.GetDlgItem(201)->SetFocus();
    QTest::keyClick(FocusWidget(), Qt::Key_L, Qt::AltModifier);
    // The mnemonic may have moved the focus to its button, so it is put back on the edit for the
    // next key.
    dlg.GetDlgItem(201)->SetFocus();
    QTest::keyClick(FocusWidget(), Qt::Key_Q, Qt::AltModifier);
    // The second 400 comes from Alt+L pressed in the edit. Alt+Q belongs to no control and adds
    // nothing.
    EXPECT_EQ((std::vector<int>{400, 400}), dlg.commands);
    CString typed;
    dlg.GetDlgItemText(201, typed);
    EXPECT_EQ(CString(""), typed);
    dlg.DestroyWindow();
}

// A form as most dialogs are: one group of fields with their labels between them; the arrows go
// from field to field past the labels, also round the ends, and stay on a field whose group holds
// only labels besides it.
TEST_F(Dialogs, ArrowsPassTheLabelsBetweenTheFieldsOfAGroup)
{
    // WS_GROUP on OK splits the form: the first group runs from "&Name:" to "Hinweis", the second
    // holds OK and "Anmerkung".
    DIALOG_TEMPLATE_MODEL t =
        Template("Formular", 200, 100,
                 {Item("Static", "&Name:", -1, SS_LEFT, 5, 5, 30, 8),
                  Item("Button", "Eins", 501, BS_AUTOCHECKBOX | WS_TABSTOP, 40, 5, 50, 10),
                  Item("Static", "Ort:", -1, SS_LEFT, 5, 20, 30, 8),
                  Item("Button", "Zwei", 502, BS_AUTOCHECKBOX | WS_TABSTOP, 40, 20, 50, 10),
                  Item("Static", "Hinweis", -1, SS_LEFT, 5, 35, 60, 8),
                  Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 90, 80, 50, 14),
                  Item("Static", "Anmerkung", -1, SS_LEFT, 5, 80, 60, 8)});
    t.style |= WS_VISIBLE;
    struct Case
    {
        int from;
        Qt::Key key;
        const char* name;
        int to;
    };
    // Down from 501 skips "Ort:" and lands on 502. Right from 502 skips "Hinweis", wraps to the
    // start of the group, skips "&Name:" and lands on 501. From OK only a label is left, so the
    // focus stays.
    const Case cases[] = {
        {501, Qt::Key_Down, "Down", 502}, {502, Qt::Key_Right, "Right", 501}, {501, Qt::Key_Up, "Up", 502},
        {502, Qt::Key_Left, "Left", 501}, {IDOK, Qt::Key_Down, "Down", IDOK}, {IDOK, Qt::Key_Up, "Up", IDOK},
    };
    CKeysDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    for (const Case& c : cases) {
        dlg.GetDlgItem(c.from)->SetFocus();
        Key(c.key);
        EXPECT_EQ(c.to, FocusId()) << c.name << " from " << c.from;
    }
    dlg.DestroyWindow();
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonOrTheFocusedOne)
{
    CKeysDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(KeysTemplate(), nullptr));
    // The ID is in the low word, and DC_HASDEFID in the high word says that there is one.
    EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), dlg.GetDefID());
    Key(Qt::Key_Return);  // from the edit
    dlg.SetDefID(IDCANCEL);
    EXPECT_EQ(MAKELONG(IDCANCEL, DC_HASDEFID), dlg.GetDefID());
    // Changing the default also swaps the button styles, so that just the new default button has
    // the default look.
    EXPECT_EQ(static_cast<DWORD>(BS_PUSHBUTTON), dlg.GetDlgItem(IDOK)->GetStyle() & BS_TYPEMASK);
    EXPECT_EQ(static_cast<DWORD>(BS_DEFPUSHBUTTON), dlg.GetDlgItem(IDCANCEL)->GetStyle() & BS_TYPEMASK);
    Key(Qt::Key_Return);
    dlg.GetDlgItem(400)->SetFocus();
    Key(Qt::Key_Return);  // a focused push button is pressed itself
    dlg.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    dlg.GetDlgItem(201)->SetFocus();
    Key(Qt::Key_Return);  // the disabled default button: nothing
    Key(Qt::Key_Escape);  // nor Esc while Cancel is disabled
    // The first three Enter keys gave one entry each: the old default, the new default, the
    // focused button. The last Enter and Esc added none.
    EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL, 400}), dlg.commands);

    // WM_NEXTDLGCTL and the tab-item functions.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(400));
    EXPECT_EQ(400, FocusId());
    dlg.NextDlgCtrl();
    EXPECT_EQ(IDOK, FocusId());  // Cancel is disabled: left out
    dlg.PrevDlgCtrl();
    EXPECT_EQ(400, FocusId());
    // Without a starting control the search begins at the ends: forward it finds the edit, the
    // first tab stop, and backward OK, because Abbrechen behind it is disabled.
    EXPECT_EQ(dlg.GetDlgItem(201), dlg.GetNextDlgTabItem(nullptr));
    EXPECT_EQ(dlg.GetDlgItem(IDOK), dlg.GetNextDlgTabItem(nullptr, TRUE));
    // The group search wraps as the arrow keys do: from 303 on to 301, and from 301 back to 303.
    EXPECT_EQ(dlg.GetDlgItem(301), dlg.GetNextDlgGroupItem(dlg.GetDlgItem(303)));
    EXPECT_EQ(dlg.GetDlgItem(303), dlg.GetNextDlgGroupItem(dlg.GetDlgItem(301), TRUE));
    dlg.DestroyWindow();
}

TEST_F(Dialogs, AMultiLineEditTakesItsKeysButLeavesEscTabAndEnterToTheDialog)
{
    struct Case
    {
        const char* name;
        DWORD editStyle;
        int key;
        std::vector<int> commands;
        int focus;
        const char* text;
    };
    // Only ES_WANTRETURN takes Enter away from the default button. In the other rows the text must
    // stay empty, so a key that both acted on the dialog and was typed would fail.
    const Case cases[] = {
        {"Esc cancels", 0, Qt::Key_Escape, {IDCANCEL}, 201, ""},
        {"Tab moves on", 0, Qt::Key_Tab, {}, 301, ""},
        {"Enter presses the default", 0, Qt::Key_Return, {IDOK}, 201, ""},
        {"Enter with ES_WANTRETURN is a new line", ES_WANTRETURN, Qt::Key_Return, {}, 201, "\r\n"},
        {"arrows stay in the edit", 0, Qt::Key_Down, {}, 201, ""},
    };
    for (const Case& c : cases) {
        DIALOG_TEMPLATE_MODEL t = KeysTemplate();
        // Changes a fresh copy of the template in each round, so the styles of one case do not
        // carry over to the next.
        t.items[1].style |= ES_MULTILINE | c.editStyle;
        CKeysDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
        ASSERT_EQ(201, FocusId());
        Key(c.key);
        EXPECT_EQ(c.commands, dlg.commands) << c.name;
        EXPECT_EQ(c.focus, FocusId()) << c.name;
        CString text;
        dlg.GetDlgItemText(201, text);
        EXPECT_EQ(std::string(c.text), std::string(text.GetString())) << c.name;
        dlg.DestroyWindow();
    }
}

TEST_F(Dialogs, AModelessChildDialogLiesInItsParent)
{
    Owner owner;
    DIALOG_TEMPLATE_MODEL t =
        Template("", 100, 40, {Item("Edit", "", 201, WS_BORDER | WS_TABSTOP, 5, 5, 60, 12)});
    // Replaces the whole style: as a child without caption or border, its window rectangle equals
    // its client area and can be compared with the template's units directly.
    t.style = DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE;
    t.x = 10;
    t.y = 50;
    CDialog child;
    ASSERT_TRUE(child.CreateIndirect(t, &owner.frame));
    EXPECT_EQ(&owner.frame, child.GetParent());
    EXPECT_TRUE(child.IsWindowVisible());
    CRect r;
    child.GetWindowRect(&r);
    owner.frame.ScreenToClient(&r);
    // Edges in dialog units: 10 + 100 is 110 and 50 + 40 is 90.
    CRect expected(10, 50, 110, 90);
    child.MapDialogRect(&expected);
    EXPECT_EQ(expected, r);
    // Unlike a modal dialog, the modeless child leaves its parent enabled.
    EXPECT_TRUE(owner.frame.IsWindowEnabled());
    child.DestroyWindow();
}

TEST_F(Dialogs, ThePasswordPromptRendersItsTextsWhereTheTemplatePutsThem)
{
    CPasswordDlg dlg;
    DIALOG_TEMPLATE_MODEL t = PasswordTemplate();
    t.style |= WS_VISIBLE;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    PumpPending();
    QImage img = Render(dlg.m_hWnd);
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/password-prompt.png");
    // The picture is left beside the test program, so that a failed count below can be looked at.
    EXPECT_TRUE(img.save(path));

    // A pixel near the lower left corner, away from all controls, stands for the background.
    const QRgb face = img.pixel(2, img.height() - 2);
    // Counts the dark pixels, grey below 100, inside a rectangle given in dialog units. The loops
    // are clipped to the picture, so a rectangle that reaches past it does not read outside.
    auto darkPixels = [&](CRect du) {
        dlg.MapDialogRect(&du);
        int n = 0;
        for (int y = std::max(0, (int)du.top); y < std::min(img.height(), (int)du.bottom); ++y)
            for (int x = std::max(0, (int)du.left); x < std::min(img.width(), (int)du.right); ++x)
                if (qGray(img.pixel(x, y)) < 100 && img.pixel(x, y) != face) ++n;
        return n;
    };
    EXPECT_GT(darkPixels(CRect(53, 41, 53 + 108, 41 + 8)), 40);    // "Bitte geben Sie das Kennwort an:"
    EXPECT_GT(darkPixels(CRect(179, 90, 179 + 50, 90 + 14)), 5);   // "OK"
    EXPECT_GT(darkPixels(CRect(126, 90, 126 + 50, 90 + 14)), 15);  // "Abbrechen"
    // The edit ends at 52 + 14 = 66 and the buttons begin at 90, so 70 to 86 lies between them.
    // Only the Static with empty text reaches in here, and it must paint nothing dark.
    EXPECT_EQ(0, darkPixels(CRect(53, 70, 120, 86)));              // nothing between edit and buttons
    dlg.DestroyWindow();
}

}  // namespace

namespace {

class CMovesItselfDlg : public CDialog
{
protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // SWP_NOSIZE makes the two zeros count for nothing, so only the position changes.
        SetWindowPos(nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
};

CPoint CentreOf(const CRect& r)
{
    // Halving drops an odd pixel, which is why the tests compare centres with a tolerance of 1.
    return CPoint(r.left + r.Width() / 2, r.top + r.Height() / 2);
}

}  // namespace

TEST_F(Dialogs, ATopLevelDialogIsCentredOnItsShownOwnerElseOnTheScreenUnlessItPlacedItself)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const CRect screen(avail.x(), avail.y(), avail.x() + avail.width(), avail.y() + avail.height());
    DIALOG_TEMPLATE_MODEL t = Template("Mitte", 120, 50, {Item("Edit", "", 201, WS_BORDER | WS_TABSTOP, 5, 5, 60, 12)});
    t.x = 5;
    t.y = 5;
    for (const bool ownerShown : {true, false}) {
        SCOPED_TRACE(ownerShown ? "owner shown" : "owner hidden");
        Owner owner;
        owner.frame.SetWindowPos(nullptr, 200, 150, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        if (!ownerShown) owner.frame.ShowWindow(SW_HIDE);
        // Read back rather than computed, so the expected centre rests on where the window really
        // is.
        CRect ownerRect;
        owner.frame.GetWindowRect(&ownerRect);

        CDialog modeless;
        ASSERT_TRUE(modeless.CreateIndirect(t, &owner.frame));
        CRect r;
        modeless.GetWindowRect(&r);
        // A hidden owner gives no place to centre on, so the available area of the screen takes
        // its part.
        const CPoint expected = CentreOf(ownerShown ? ownerRect : screen);
        EXPECT_LE(std::abs(CentreOf(r).x - expected.x), 1);
        EXPECT_LE(std::abs(CentreOf(r).y - expected.y), 1);
        modeless.DestroyWindow();

        // The same for a modal one; a dialog that moves itself in OnInitDialog stays there.
        CDialog modal;
        modal.InitModalIndirect(t, &owner.frame);
        CRect modalRect;
        // Measured inside the modal loop, because the window is gone once DoModal has returned.
        Steps({[&] {
            modal.GetWindowRect(&modalRect);
            modal.EndDialog(IDOK);
        }});
        modal.DoModal();
        EXPECT_LE(std::abs(CentreOf(modalRect).x - expected.x), 1);
        EXPECT_LE(std::abs(CentreOf(modalRect).y - expected.y), 1);

        CMovesItselfDlg placed;
        ASSERT_TRUE(placed.CreateIndirect(t, &owner.frame));
        placed.GetWindowRect(&r);
        // Its own position wins in both rounds, so centring must not come after OnInitDialog or
        // must notice the move.
        EXPECT_EQ(CPoint(33, 44), r.TopLeft());
        placed.DestroyWindow();
    }
}

TEST_F(Dialogs, CenterWindowKeepsATopLevelWindowOnTheScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    Owner owner;
    // The owner lies wholly outside. With the available area starting at 0,0 it covers -300 to
    // -100 across and -200 to -100 down, so its centre is -200,-150. A dialog centred there would
    // be off the screen, and it must be moved to the upper left corner instead.
    owner.frame.SetWindowPos(nullptr, avail.x() - 300, avail.y() - 200, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    DIALOG_TEMPLATE_MODEL t = Template("Rand", 160, 80, {});
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, &owner.frame));
    CRect r;
    dlg.GetWindowRect(&r);
    EXPECT_EQ(CPoint(avail.x(), avail.y()), r.TopLeft());
    dlg.DestroyWindow();
}
