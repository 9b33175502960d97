// The application object: Run and OnIdle, quitting, ID_APP_EXIT, PreTranslateMessage down the
// window chain, accelerator tables and the command line.
#include "TestWindows.h"
#include "platform/ui/stddlg/StdDlgHooks.h"

#include <QTest>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// Lies in the WM_USER range, which Windows leaves to a window class for its own use. The idle test
// posts it as the message that ends the loop's wait.
constexpr UINT WM_TEST_WAKE = WM_USER + 20;

// Turns a posted WM_TEST_WAKE into a call of onWake. Without a callback the message still counts
// as handled, which is enough for the idle test: there only the arrival of a message matters.
class Poker : public CWnd
{
public:
    std::function<void()> onWake;

protected:
    afx_msg LRESULT OnWake(WPARAM, LPARAM)
    {
        if (onWake) onWake();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Poker, CWnd)
ON_MESSAGE(WM_TEST_WAKE, &Poker::OnWake)
END_MESSAGE_MAP()

struct App : ::testing::Test
{
    // The same object serves every test of the program, so hooks and the main window pointer set
    // in one test would carry over into the next if TearDown did not clear them.
    TestApp& app = theTestApp();
    void TearDown() override
    {
        // Must come before the pump: the hooks capture locals of the test body by reference, and
        // those are gone by now. An event processed with a hook still set would reach them.
        app.Reset();
        PumpPending();
    }
};

TEST_F(App, OnIdleRepeatsWhileItAnswersTrueAndWaitsForTheNextMessageWhenItAnswersFalse)
{
    Poker poker;
    ASSERT_TRUE(poker.CreateEx(0, nullptr, "p", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    std::vector<LONG> counts;
    size_t callsWhenFalse = 0, callsWhenTimerFired = 0;
    int rounds = 0;
    app.onIdle = [&](LONG n) {
        // Run passes 0 for the first call after a message and counts up while the answer is TRUE.
        // Here 0, 1 and 2 answer TRUE and 3 answers FALSE, so one round is four calls.
        counts.push_back(n);
        if (n < 3) return TRUE;
        if (++rounds == 1) {
            // Four calls at this point. The timer takes the number again 50 ms later, before it
            // posts anything, so a loop that kept calling OnIdle while it had no message would
            // show a larger one.
            callsWhenFalse = counts.size();
            // Some time later (a Qt timer, which is no message): wake the window by a message.
            QTimer::singleShot(50, [&] {
                callsWhenTimerFired = counts.size();
                poker.PostMessage(WM_TEST_WAKE);
            });
        } else {
            ::PostQuitMessage(7);
        }
        // FALSE in both rounds: the first time it lets the loop wait for the posted message, the
        // second time it lets the loop fetch the quit message, whose code 7 Run returns.
        return FALSE;
    };
    const int code = app.Run();
    EXPECT_EQ(code, 7);
    // Two full rounds: the count starts at 0 again after the wake message instead of going on from
    // 4.
    EXPECT_EQ(counts, (std::vector<LONG>{0, 1, 2, 3, 0, 1, 2, 3}));
    EXPECT_EQ(callsWhenTimerFired, callsWhenFalse);  // not called while it had nothing to do
    poker.DestroyWindow();
}

TEST_F(App, TheDefaultIdleUpdatesTheCommandsOfTheMainWindowAndItsChildren)
{
    class Counting : public CWnd
    {
    public:
        int updates = 0;

    protected:
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            // Counted before the base class handles it, so the number is that of the messages
            // received, whatever the default handling does with them.
            if (m == WM_IDLEUPDATECMDUI) ++updates;
            return CWnd::WindowProc(m, w, l);
        }
    };
    Counting main, child;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "m", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, R(0, 0, 5, 5), &main, 1));
    app.m_pMainWnd = &main;
    // The first idle call updates the commands and asks for another call; the second has nothing
    // left to do and sends no further update, hence a count of 1 for each window after both calls.
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_EQ(main.updates, 1);
    EXPECT_EQ(child.updates, 1);
    // Taken back before the window is destroyed, because the end of the main window is what ends
    // the application's loop, as the next test expects.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(App, AppExitClosesTheMainWindowAndTheLoopEnds)
{
    // On the heap and without a delete here, since a CFrameWnd deletes itself once its window is
    // destroyed.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R(0, 0, 200, 100)));
    app.m_pMainWnd = frame;
    // Copied while the frame exists: after Run the object is gone, and only the handle can still
    // be asked about.
    const HWND h = frame->m_hWnd;
    EXPECT_EQ(AfxGetMainWnd(), frame);
    // Posted, not sent, so that it is handled when Run's loop is already going and the close takes
    // place inside that loop.
    frame->PostMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// SIGTERM (a logout) while a modal box is open: the box's loop ends first, then the main window
// is closed as the user's exit closes it, and Run returns through ExitInstance.
TEST_F(App, ATerminationSignalEndsTheModalLoopsThenClosesTheMainWindow)
{
    class Logging : public CFrameWnd
    {
    public:
        // Borrowed from the test and used without a null check on WM_CLOSE and WM_DESTROY, so it
        // has to be set before the window is created.
        std::vector<std::string>* log = nullptr;
        bool refuseClose = false;

    protected:
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == WM_CLOSE) log->push_back("close");
            if (m == WM_DESTROY) log->push_back("destroy");
            // Swallows the close before CFrameWnd can destroy the window. The line above has
            // logged it already, so a refused close still appears in the log.
            if (m == WM_CLOSE && refuseClose) return 0;
            return CFrameWnd::WindowProc(m, w, l);
        }
    };
    platform::ui::SetMessageBoxHook(nullptr);  // the real box, which the signal ends
    // Needed before the first raise: the default action of SIGTERM would end the whole test
    // process.
    ASSERT_TRUE(AfxEndSessionOnSignals());
    std::vector<std::string> log;
    auto* frame = new Logging;
    frame->log = &log;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R(0, 0, 200, 100)));
    app.m_pMainWnd = frame;
    const HWND h = frame->m_hWnd;
    // Fires once Run's loop is going. The inner timer is queued before MessageBox blocks, so its
    // turn comes in the box's own nested loop and the signal arrives while the box is open.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        ::MessageBox(h, "Frage", "Titel", MB_OKCANCEL);
        // Reached only when MessageBox has returned. Its place ahead of "close" in the log shows
        // that the nested loop was left before the main window was asked to close.
        log.push_back("box ended");
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ((std::vector<std::string>{"box ended", "close", "destroy"}), log);

    // With no modal loop: straight to the close.
    log.clear();
    // A new frame for each part, as the one before deleted itself when its window was destroyed.
    frame = new Logging;
    frame->log = &log;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R(0, 0, 200, 100)));
    app.m_pMainWnd = frame;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ((std::vector<std::string>{"close", "destroy"}), log);

    // A main window that refuses to close is destroyed all the same: the session is ending.
    log.clear();
    frame = new Logging;
    frame->log = &log;
    frame->refuseClose = true;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, R(0, 0, 200, 100)));
    app.m_pMainWnd = frame;
    const HWND refusing = frame->m_hWnd;
    bool stillThere = false;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer::singleShot(5000, [&] {  // the loop would wait for ever
        if (!::IsWindow(refusing)) return;
        stillThere = true;
        frame->refuseClose = false;
        ::DestroyWindow(refusing);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(stillThere) << "the main window outlived the session's end";
    // The same log as for a willing window: the close is asked for first, and the destruction
    // follows although the close was swallowed.
    EXPECT_EQ((std::vector<std::string>{"close", "destroy"}), log);
}

// A parent's PreTranslateMessage sees the keys of its children first.
class KeyEater : public CWnd
{
public:
    // With 0 no key is eaten, as no key message carries that code.
    UINT eat = 0;
    std::vector<UINT> seen;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN) {
            seen.push_back(static_cast<UINT>(pMsg->wParam));
            // The key is noted whether it is eaten or not. TRUE ends the translation, and the
            // message is then not dispatched to the child it was meant for.
            return pMsg->wParam == eat;
        }
        return FALSE;
    }
};

// Stands at the end of the chain: it notes only keys that were really dispatched, so a key missing
// here but present in the lists of the others was stopped on the way.
class KeyLog : public CWnd
{
public:
    std::vector<UINT> keys;

protected:
    afx_msg void OnKeyDown(UINT c, UINT, UINT) { keys.push_back(c); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyLog, CWnd)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST_F(App, PreTranslateMessageRunsDownTheWindowChainBeforeDispatch)
{
    KeyEater top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    KeyLog leaf;
    ASSERT_TRUE(leaf.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 50, 50), &top, 1));
    top.eat = VK_F2;
    std::vector<UINT> appSaw;
    // Only looks on: FALSE hands the message to the default PreTranslateMessage, which asks the
    // windows from the target up to its parents. Only WM_KEYDOWN is noted, so the release that
    // keyClick also sends adds nothing.
    app.preTranslate = [&](MSG* m) {
        if (m->message == WM_KEYDOWN) appSaw.push_back(static_cast<UINT>(m->wParam));
        return FALSE;
    };
    QTest::keyClick(WidgetOf(leaf.m_hWnd), Qt::Key_F2);
    QTest::keyClick(WidgetOf(leaf.m_hWnd), Qt::Key_F3);
    EXPECT_EQ(appSaw, (std::vector<UINT>{VK_F2, VK_F3}));
    EXPECT_EQ(top.seen, (std::vector<UINT>{VK_F2, VK_F3}));
    // F2 stopped at the parent, F3 went all the way through.
    EXPECT_EQ(leaf.keys, std::vector<UINT>{VK_F3});
    top.DestroyWindow();
}

TEST_F(App, AcceleratorTablesOfTheResourcesAreFoundByIdAndTranslateKeysWithTheirModifiers)
{
    const ACCEL table[] = {
        {FVIRTKEY | FCONTROL, 'C', 57634},
        {FVIRTKEY | FSHIFT, VK_DELETE, 57635},
        {FVIRTKEY, VK_RIGHT, 32922},
        {FVIRTKEY | FALT, VK_BACK, 57643},
        {0, 'x', 99},
    };
    platform::ui::RegisterAcceleratorTable(128, table, 5);
    HACCEL h = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(128));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(::LoadAccelerators(nullptr, MAKEINTRESOURCE(128)), h);
    EXPECT_EQ(::LoadAccelerators(nullptr, MAKEINTRESOURCE(129)), nullptr);
    // Without a buffer the call copies nothing and answers the number of entries.
    EXPECT_EQ(::CopyAcceleratorTable(h, nullptr, 0), 5);
    EXPECT_FALSE(::DestroyAcceleratorTable(h));  // a table of the resources stays

    class Sink : public CWnd
    {
    public:
        std::vector<WPARAM> commands;

    protected:
        BOOL OnCommand(WPARAM w, LPARAM) override
        {
            // The whole WPARAM is kept, because its high word is 1 for a command from an
            // accelerator. For Ctrl+C, id 57634 (0xE122) arrives as 0x1E122.
            commands.push_back(w);
            return TRUE;
        }
    };
    Sink sink;
    ASSERT_TRUE(sink.CreateEx(0, nullptr, "s", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    // A key that matches is sent to the sink as a command, and TRUE then keeps it from being
    // dispatched as a key too.
    app.preTranslate = [&](MSG* m) { return ::TranslateAccelerator(sink.m_hWnd, h, m) != 0; };
    QWidget* w = WidgetOf(sink.m_hWnd);
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        WPARAM command;  // 0: not translated
    };
    const Case cases[] = {
        {Qt::Key_C, Qt::ControlModifier, MAKEWPARAM(57634, 1)},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0},  // modifiers must match exactly
        {Qt::Key_C, Qt::NoModifier, 0},
        {Qt::Key_Delete, Qt::ShiftModifier, MAKEWPARAM(57635, 1)},
        {Qt::Key_Right, Qt::NoModifier, MAKEWPARAM(32922, 1)},
        {Qt::Key_Backspace, Qt::AltModifier, MAKEWPARAM(57643, 1)},
        {Qt::Key_X, Qt::NoModifier, MAKEWPARAM(99, 1)},  // a character entry
    };
    for (const Case& c : cases) {
        sink.commands.clear();
        QTest::keyClick(w, c.key, c.mods);
        // Compares the whole list, so a command sent twice for one click, say for both press and
        // release, fails as well as a missing one.
        EXPECT_EQ(sink.commands, c.command ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{}) << c.key;
    }
    // Registering again changes the table behind the handle already loaded.
    const ACCEL other[] = {{FVIRTKEY, VK_F6, 57680}};
    platform::ui::RegisterAcceleratorTable(128, other, 1);
    // The handle stays the same while the table behind it shrinks from five entries to one, so
    // code that loaded it earlier needs no reload.
    EXPECT_EQ(::LoadAccelerators(nullptr, MAKEINTRESOURCE(128)), h);
    EXPECT_EQ(::CopyAcceleratorTable(h, nullptr, 0), 1);
    sink.DestroyWindow();
}

TEST_F(App, TheCommandLineIsTheArgumentsInCp1252AndParsesIntoFlagsAndAFile)
{
    // The third argument is given in UTF-8, where the umlaut takes two bytes (C3 BC); the command
    // line must hold it as the single CP1252 byte FC.
    std::string exe = "/opt/quendal/quendal", a1 = "/Version", a2 = "Daten M\xC3\xBCller", a3 = "-nologo";
    char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), nullptr};
    AfxWinInit(4, argv);
    // The program's path is left out, and only the argument that contains a space is put in
    // quotes, so that parsing can tell it from two arguments.
    EXPECT_STREQ(app.m_lpCmdLine, "/Version \"Daten M\xFCller\" -nologo");
    EXPECT_STREQ(app.m_pszExeName, "quendal");
    EXPECT_STREQ(app.m_pszAppName, "QuendalTest");
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_FALSE(info.m_bShowSplash);
    // The quotes are gone again, and an argument that is no flag makes the shell command FileOpen.
    EXPECT_EQ(info.m_strFileName, "Daten M\xFCller");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    CString lower(app.m_lpCmdLine);
    lower.MakeLower();
    EXPECT_GE(lower.Find("/version"), 0);
    char* none[] = {exe.data(), nullptr};
    // The program name alone gives an empty command line. It also replaces the arguments above in
    // the application object that later tests share.
    AfxWinInit(1, none);
    EXPECT_STREQ(app.m_lpCmdLine, "");
}

}  // namespace

namespace {

TEST_F(App, AnAcceleratorResourceIsReadOnceIntoATable)
{
    // Ctrl+N -> 57600, F6 (last) -> 57680; a third entry after the last one is not read.
    static const unsigned char blob[] = {FVIRTKEY | FCONTROL,
                                         0,
                                         'N',
                                         0,
                                         0x00,
                                         0xE1,
                                         0,
                                         0,
                                         FVIRTKEY | 0x80,
                                         0,
                                         VK_F6,
                                         0,
                                         0x50,
                                         0xE1,
                                         0,
                                         0,
                                         FVIRTKEY,
                                         0,
                                         VK_F7,
                                         0,
                                         1,
                                         0,
                                         0,
                                         0};
    static const RESOURCE_ENTRY table[] = {{RT_ACCELERATOR, 4711, blob, sizeof blob}};
    RegisterResources(table, 1);
    HACCEL h = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(4711));
    // Withdrawn before the second load, which can therefore be answered only from the table kept
    // by the first.
    UnregisterResources(table, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(::LoadAccelerators(nullptr, MAKEINTRESOURCE(4711)), h);  // kept once read
    // Room for more entries than expected, so that reading past the last one would show in the
    // count instead of being cut off by the buffer.
    ACCEL got[4];
    ASSERT_EQ(::CopyAcceleratorTable(h, got, 4), 2);
    EXPECT_EQ(got[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(got[0].key, 'N');
    EXPECT_EQ(got[0].cmd, 57600);
    // The mark 0x80 of the last entry ends the reading and does not appear in the flags handed
    // out.
    EXPECT_EQ(got[1].fVirt, FVIRTKEY);
    EXPECT_EQ(got[1].key, VK_F6);
    EXPECT_EQ(got[1].cmd, 57680);
}

TEST_F(App, ProfileValuesGoToTheRegistryStoreUnderTheMakersKey)
{
    // The process id keeps test programs that run at the same time out of each other's files.
    const QByteArray dir = QByteArray("/tmp/quendal-ui-profile-") + QByteArray::number(::getpid());
    // Set before any profile call, so that the values land in the test's own directory and not in
    // the user's configuration.
    qputenv("XDG_CONFIG_HOME", dir);
    app.SetRegistryKey("Testmaker");
    EXPECT_STREQ(AfxGetAppName(), "QuendalTest");
    EXPECT_TRUE(app.WriteProfileInt("Einstellungen", "Language", 3));
    EXPECT_TRUE(app.WriteProfileString("Einstellungen", "Daten", "/srv/d\xE4ten"));
    EXPECT_EQ(app.GetProfileInt("Einstellungen", "Language", 0), 3u);
    EXPECT_EQ(app.GetProfileString("Einstellungen", "Daten"), "/srv/d\xE4ten");
    EXPECT_EQ(app.GetProfileString("Einstellungen", "Missing", "x"), "x");
    // The registry key names the folder and the application's name the file.
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(dir) + QStringLiteral("/Testmaker/QuendalTest.ini")));
    QDir(QString::fromLatin1(dir)).removeRecursively();
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace

// Qt ends the process with exit() when the display goes away; the application object is not
// torn down under windows that still exist.
TEST(AppExit, ExitWhileWindowsExistEndsWithItsCode)
{
    // In this style the child process starts the test program afresh and runs only this test,
    // instead of going on from a fork of a process in which Qt is already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs static destructors and exit handlers but does not unwind the stack, so both
    // windows and the application object still exist meanwhile. A crash in that phase would
    // replace the exit code 3.
    EXPECT_EXIT(
        {
            CWnd frame;
            frame.CreateEx(0, "AfxWnd", "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                           nullptr);
            CWnd child;
            child.CreateEx(0, "AfxWnd", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame.m_hWnd, nullptr);
            QTimer::singleShot(0, [] { std::exit(3); });
            QEventLoop loop;
            loop.exec();
        },
        ::testing::ExitedWithCode(3), "");
}
