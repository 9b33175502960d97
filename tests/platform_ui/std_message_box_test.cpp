/*
 * Exercises the real message boxes, which are built on QMessageBox, and the hook that can answer
 * in their place. A call to ::MessageBox blocks until the box ends, so a test on a real box first
 * sets up a DialogDriver whose callback acts on the open box by clicking, typing or ending it, and
 * the checks follow once the call has returned. The tests of owners, captions and threads install
 * a hook instead, which records the request and supplies the answer. The fixture gives each test a
 * visible owner window and removes the hook before and after it.
 */
#include "DialogDriver.h"
#include "TestApp.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "platform/ui/stddlg/StdDlgHooks.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr UINT WM_TEST_POSTED = WM_APP + 1;
constexpr UINT WM_TEST_SENT = WM_APP + 2;

// Counts what reaches it, so a test can tell whether a box's own loop still delivers posted
// messages, sent messages and timer ticks to the window behind it.
class Owner : public CWnd
{
public:
    int posted = 0;
    int sent = 0;
    int ticks = 0;
    // Runs at the next WM_TIMER and only once; it has to be set again for another run.
    std::function<void()> onTick;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_POSTED) ++posted;
        // The running count is the answer, so the first sender gets 1 back.
        if (message == WM_TEST_SENT) return ++sent;
        if (message == WM_TIMER) {
            ++ticks;
            // The exchange empties onTick before the call. A tick that arrives while the callback
            // is still inside a nested box therefore finds nothing to run and cannot open a second
            // one.
            if (onTick) std::exchange(onTick, nullptr)();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StdMessageBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::ui::SetMessageBoxHook(nullptr);  // the real boxes
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                   nullptr, nullptr));
    }
    void TearDown() override
    {
        platform::ui::SetMessageBoxHook(nullptr);
        // A test may have destroyed the owner itself, which leaves m_hWnd null.
        if (owner.m_hWnd) owner.DestroyWindow();
        PumpPending();
    }
    Owner owner;
};

// Builds a filter that picks a box by its exact text, needed where two boxes are open at once. The
// text is captured as a QString, so the pointer need not outlive the call.
std::function<bool(QMessageBox*)> TextIs(const char* text)
{
    return [t = QString::fromLatin1(text)](QMessageBox* box) { return box->text() == t; };
}

// The buttons of a box (Qt places them by the desktop's rules).
std::vector<QMessageBox::StandardButton> ButtonsOf(QMessageBox* box)
{
    std::vector<QMessageBox::StandardButton> out;
    for (QAbstractButton* b : box->buttons()) out.push_back(box->standardButton(b));
    // Sorting by enum value makes the result independent of the order in which the buttons are
    // laid out.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(StdMessageBox, EachTypeShowsItsButtonsAndAnswersWithTheClickedOnesId)
{
    using B = QMessageBox;
    // The two lists run in parallel: a click on buttons[i] must make the call return ids[i].
    struct Case
    {
        UINT type;
        std::vector<QMessageBox::StandardButton> buttons;
        std::vector<int> ids;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MB_OK, {B::Ok}, {IDOK}, B::NoIcon},
        {MB_OKCANCEL | MB_ICONQUESTION, {B::Ok, B::Cancel}, {IDOK, IDCANCEL}, B::Question},
        {MB_ABORTRETRYIGNORE | MB_ICONHAND,
         {B::Abort, B::Retry, B::Ignore},
         {IDABORT, IDRETRY, IDIGNORE},
         B::Critical},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION,
         {B::Yes, B::No, B::Cancel},
         {IDYES, IDNO, IDCANCEL},
         B::Warning},
        {MB_YESNO | MB_ICONINFORMATION, {B::Yes, B::No}, {IDYES, IDNO}, B::Information},
        {MB_RETRYCANCEL, {B::Retry, B::Cancel}, {IDRETRY, IDCANCEL}, B::NoIcon},
    };
    for (const Case& c : cases) {
        // A click closes the box, so each button needs a box of its own; MB_ABORTRETRYIGNORE, for
        // example, is opened three times.
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " button " << i);
            // The box is looked at only inside the callback, so what it shows is copied out here
            // and compared after the call has returned.
            std::vector<QMessageBox::StandardButton> seen;
            QMessageBox::Icon icon = B::NoIcon;
            QString text, title;
            // Starts with a value other than the expected one, so PlainText can only have come
            // from the box.
            Qt::TextFormat format = Qt::AutoText;
            DialogDriver<QMessageBox> driver([&](QMessageBox* box) {
                seen = ButtonsOf(box);
                icon = box->icon();
                text = box->text();
                title = box->windowTitle();
                format = box->textFormat();
                QTest::mouseClick(box->button(c.buttons[i]), Qt::LeftButton);
            });
            EXPECT_EQ(::MessageBox(owner.m_hWnd, "<b>Löschen?</b>", "Quendal", c.type), c.ids[i]);
            std::vector<QMessageBox::StandardButton> expected = c.buttons;
            // A copy is sorted to match ButtonsOf; c.buttons must keep its order because it is
            // paired with c.ids.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(icon, c.icon);
            // The umlaut passed in a narrow string must arrive as the single character U+00F6, and
            // the tags must come through as literal text.
            EXPECT_EQ(text, QStringLiteral("<b>L\u00F6schen?</b>"));
            EXPECT_EQ(format, Qt::PlainText);  // never read as rich text
            EXPECT_EQ(title, QStringLiteral("Quendal"));
        }
    }
}

TEST_F(StdMessageBox, DefaultButtonTakesEnterAndEscOrCloseGiveTheCancelAnswerWhereThereIsOne)
{
    struct Case
    {
        UINT type;
        int enter;   // the answer of Enter
        int escape;  // of Esc and of closing the window; 0: neither closes the box
    };
    // With MB_YESNOCANCEL | MB_DEFBUTTON2, Enter takes the second button and gives IDNO, while Esc
    // still gives IDCANCEL. MB_YESNO and MB_ABORTRETRYIGNORE have no Cancel button, so Esc and
    // closing must leave them open.
    const Case cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO, 0},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE, 0},
        {MB_RETRYCANCEL, IDRETRY, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK, IDCANCEL},  // beyond the buttons: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        {
            DialogDriver<QMessageBox> enter([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
            EXPECT_EQ(::MessageBox(owner.m_hWnd, "Frage", "Quendal", c.type), c.enter);
        }
        // Esc and closing the window are tried in turn, each on a fresh box, and must behave
        // alike.
        for (const bool byClose : {false, true}) {
            bool stayed = false;
            DialogDriver<QMessageBox> escape([&](QMessageBox* box) {
                if (byClose)
                    box->close();
                else
                    QTest::keyClick(box, Qt::Key_Escape);
                stayed = box->isVisible();
                // A box that ignored Esc or the close is still waiting, so Enter ends it;
                // otherwise the call below would not return.
                if (stayed) QTest::keyClick(box, Qt::Key_Return);
            });
            const int result = ::MessageBox(owner.m_hWnd, "Frage", "Quendal", c.type);
            if (c.escape) {
                EXPECT_FALSE(stayed);
                EXPECT_EQ(result, c.escape);
            } else {
                EXPECT_TRUE(stayed);
                // The answer is that of the Enter sent afterwards, which shows that the ignored
                // Esc or close left no answer behind.
                EXPECT_EQ(result, c.enter);
            }
        }
    }
}

TEST_F(StdMessageBox, OwnerIsDisabledWhileMessagesTimersAndSentMessagesGoOnArriving)
{
    bool enabledInside = true;
    // Written by the sender thread and polled by this one, hence atomic; -1 cannot be mistaken for
    // the expected answer 1.
    std::atomic<LRESULT> sentResult{-1};
    std::thread sender;
    const HWND h = owner.m_hWnd;
    ::PostMessage(h, WM_TEST_POSTED, 0, 0);  // posted before the box's loop wakes
    ::SetTimer(h, 7, 10, nullptr);
    DialogDriver<QMessageBox> driver([&](QMessageBox* box) {
        enabledInside = ::IsWindowEnabled(h);
        ::PostMessage(h, WM_TEST_POSTED, 0, 0);
        // SendMessage from another thread waits until the window's thread has handled the message,
        // so it can only finish if messages are still served while the box is open.
        sender = std::thread([&] { sentResult = ::SendMessage(h, WM_TEST_SENT, 0, 0); });
        // The two posted messages are the one from before the box and the one from inside it; two
        // ticks show that the timer keeps repeating.
        ASSERT_TRUE(PumpUntil([&] { return owner.posted == 2 && owner.ticks >= 2 && sentResult == 1; }));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(::MessageBox(h, "Hinweis", "Quendal", MB_OK), IDOK);
    sender.join();
    ::KillTimer(h, 7);
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(::IsWindowEnabled(h));
    EXPECT_EQ(owner.posted, 2);
    EXPECT_EQ(sentResult, 1);
}

// The outer box opens, startTimer sets a timer, and its tick runs onTick, which opens the inner
// box. answerInner clicks No there, and onTick then goes on to click Cancel on the outer box.
TEST_F(StdMessageBox, ABoxOpenedInsideABoxLeavesTheOwnerDisabledUntilTheOuterOneCloses)
{
    const HWND h = owner.m_hWnd;
    bool enabledBetween = true;
    int inner = 0;
    // A timer of the owner, started while the outer box runs, asks the inner question; its answer
    // given, the outer box is answered.
    owner.onTick = [&] {
        ::KillTimer(h, 3);
        inner = ::MessageBox(h, "Innen", "Quendal", MB_YESNO);
        // The inner box is closed and the outer one still open at this point, so the owner must
        // still be disabled.
        enabledBetween = ::IsWindowEnabled(h);
        if (QMessageBox* outer = FindVisibleTopLevel<QMessageBox>(TextIs("Aussen")))
            QTest::mouseClick(outer->button(QMessageBox::Cancel), Qt::LeftButton);
    };
    // Both drivers exist before either box opens; the text filters keep each one to its own box.
    DialogDriver<QMessageBox> answerInner(
        [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); },
        TextIs("Innen"));
    DialogDriver<QMessageBox> startTimer([&](QMessageBox*) { ::SetTimer(h, 3, 10, nullptr); },
                                         TextIs("Aussen"));
    EXPECT_EQ(::MessageBox(h, "Aussen", "Quendal", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(inner, IDNO);
    EXPECT_FALSE(enabledBetween);
    EXPECT_TRUE(::IsWindowEnabled(h));
}

TEST_F(StdMessageBox, QuitOrTheOwnerGoingEndsTheBoxUnanswered)
{
    {
        // A quit message ends the box with 0, which is none of the button ids.
        DialogDriver<QMessageBox> quit([](QMessageBox*) { ::PostQuitMessage(5); });
        EXPECT_EQ(::MessageBox(owner.m_hWnd, "Frage", "Quendal", MB_YESNO), 0);
        EXPECT_TRUE(platform::ui::IsQuitPending());  // left for the loops outside
        // Cleared so that the quit does not carry over into the second box below.
        platform::ui::ClearQuit();
        EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
    }
    {
        // Destroying the owner from inside the box must end the box as well, instead of leaving
        // the call waiting.
        DialogDriver<QMessageBox> destroy([&](QMessageBox*) { owner.DestroyWindow(); });
        EXPECT_EQ(::MessageBox(owner.m_hWnd, "Frage", "Quendal", MB_YESNO), 0);
        EXPECT_EQ(FindVisibleTopLevel<QMessageBox>(), nullptr);
        EXPECT_EQ(owner.m_hWnd, nullptr);
    }
}

TEST_F(StdMessageBox, TheOwnersOfEachFormAndTheTaskModalBoxAsTheHookSeesThem)
{
    CWnd other;
    ASSERT_TRUE(
        other.CreateEx(0, nullptr, "Other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, "Static", "c", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, owner.m_hWnd, nullptr));
    theTestApp().m_pMainWnd = &owner;
    // Both vectors get one entry per hooked call, so index 0 belongs to text "a" and index 5 to
    // text "f".
    std::vector<platform::ui::MessageBoxRequest> seen;
    std::vector<std::pair<BOOL, BOOL>> enabled;  // owner, other
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& r) {
        seen.push_back(r);
        enabled.emplace_back(::IsWindowEnabled(owner.m_hWnd), ::IsWindowEnabled(other.m_hWnd));
        // IDYES is returned even for MB_OK boxes, which shows that the hook's answer is passed on
        // unchanged.
        return IDYES;
    });
    EXPECT_EQ(::MessageBox(child.m_hWnd, "a", "Titel", MB_YESNO), IDYES);  // the child's top-level
    EXPECT_EQ(::MessageBox(nullptr, "b", nullptr, MB_OK), IDYES);          // no owner
    EXPECT_EQ(::MessageBox(nullptr, "c", "T", MB_OK | MB_TASKMODAL), IDYES);
    EXPECT_EQ(child.MessageBox("d"), IDYES);  // CWnd: caption the application's name
    ::SetActiveWindow(other.m_hWnd);
    EXPECT_EQ(AfxStandardMessageBox("e", nullptr, MB_OK), IDYES);  // the active window
    EXPECT_EQ(::GetActiveWindow(), other.m_hWnd);                  // has the activation back
    other.EnableWindow(FALSE);
    EXPECT_EQ(::MessageBox(other.m_hWnd, "f", "T", MB_OK), IDYES);  // already disabled: stays so
    EXPECT_FALSE(other.IsWindowEnabled());
    other.EnableWindow(TRUE);

    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].owner, owner.m_hWnd);
    EXPECT_EQ(seen[0].caption, "Titel");
    EXPECT_EQ(enabled[0], std::make_pair(FALSE, TRUE));
    EXPECT_EQ(seen[1].owner, nullptr);
    // A null caption given to the plain function becomes this default title; the CWnd and Afx
    // forms use the application's name instead.
    EXPECT_EQ(seen[1].caption, "Fehler");
    EXPECT_EQ(enabled[1], std::make_pair(TRUE, TRUE));
    // MB_TASKMODAL without an owner disables both top-level windows, whereas the plain box without
    // an owner before it disabled neither.
    EXPECT_EQ(enabled[2], std::make_pair(FALSE, FALSE));
    EXPECT_EQ(seen[3].owner, owner.m_hWnd);
    EXPECT_EQ(seen[3].caption, "QuendalTest");
    EXPECT_EQ(seen[4].owner, other.m_hWnd);
    EXPECT_EQ(seen[4].caption, "QuendalTest");
    EXPECT_EQ(enabled[4], std::make_pair(TRUE, FALSE));
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(other.IsWindowEnabled());

    // Cleared first, so the error read below must come from this call.
    SetLastError(0);
    EXPECT_EQ(::MessageBox(owner.m_hWnd, "x", "T", 9), 0);
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_MSGBOX_STYLE);
    // The invalid type 9 is turned down before the hook is asked, so the count stays at six.
    EXPECT_EQ(seen.size(), 6u);
    theTestApp().Reset();
    other.DestroyWindow();
}

TEST_F(StdMessageBox, ButtonsSpeakTheLanguageSet)
{
    QString cancel;
    ASSERT_TRUE(AfxSetUiLanguage("de"));
    {
        DialogDriver<QMessageBox> driver([&](QMessageBox* box) {
            cancel = box->button(QMessageBox::Cancel)->text();
            box->button(QMessageBox::Cancel)->click();
        });
        ::MessageBox(owner.m_hWnd, "x", "T", MB_OKCANCEL);
    }
    EXPECT_EQ(cancel, QStringLiteral("Abbrechen"));
    // The change of language must show in the next box opened, without a restart.
    ASSERT_TRUE(AfxSetUiLanguage("fr"));
    {
        DialogDriver<QMessageBox> driver([&](QMessageBox* box) {
            cancel = box->button(QMessageBox::Cancel)->text();
            box->button(QMessageBox::Cancel)->click();
        });
        ::MessageBox(owner.m_hWnd, "x", nullptr, MB_OKCANCEL);
    }
    EXPECT_EQ(cancel, QStringLiteral("Annuler"));
    // Leaves German set for the tests that run afterwards in the same process.
    EXPECT_TRUE(AfxSetUiLanguage("de"));
}

TEST_F(StdMessageBox, ABoxAskedForOnAnotherThreadRunsOnTheUserInterfaceThread)
{
    const std::thread::id uiThread = std::this_thread::get_id();
    // Needs no lock as long as the hook runs on the user interface thread, which is just what the
    // test checks.
    std::vector<bool> onUiThread;
    std::vector<BOOL> ownerEnabled;
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest&) {
        onUiThread.push_back(std::this_thread::get_id() == uiThread);
        ownerEnabled.push_back(::IsWindowEnabled(owner.m_hWnd));
        return IDRETRY;
    });
    theTestApp().m_pMainWnd = &owner;
    std::atomic<int> direct{-1}, application{-1};
    const HWND h = owner.m_hWnd;
    // Each call blocks the worker until the user interface thread has run the box and handed back
    // the answer.
    std::thread worker([&] {
        direct = ::MessageBox(h, "Datei gesperrt", "Quendal", MB_RETRYCANCEL);
        application = AfxStandardMessageBox("Datei gesperrt", nullptr, MB_RETRYCANCEL);
    });
    // This thread has to pump before it joins: joining at once would leave both threads waiting
    // for each other. The worker sets application last, so its change means that both calls have
    // returned.
    EXPECT_TRUE(PumpUntil([&] { return application != -1; }));
    worker.join();
    theTestApp().Reset();
    EXPECT_EQ(direct, IDRETRY);
    EXPECT_EQ(application, IDRETRY);
    EXPECT_EQ(onUiThread, (std::vector<bool>{true, true}));
    // The first box names its owner; the second finds one by itself, and the owner is disabled
    // during both.
    EXPECT_EQ(ownerEnabled, (std::vector<BOOL>{FALSE, FALSE}));
}
