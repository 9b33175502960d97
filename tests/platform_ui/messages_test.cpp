// Posted and sent messages, timers, and messages to windows that are gone.
#include "TestWindows.h"

#include <QEventLoop>
#include <QTimer>
#include <QCoreApplication>
#include <QKeyEvent>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Message numbers from WM_USER up are private to a window class, so these five need only differ
// from each other.
constexpr UINT WM_TEST_ITEM = WM_USER + 1;
constexpr UINT WM_TEST_MODAL = WM_USER + 2;
constexpr UINT WM_TEST_QUERY = WM_USER + 3;
constexpr UINT WM_TEST_THROW = WM_USER + 4;
constexpr UINT WM_TEST_OUTER = WM_USER + 5;

enum class Throw { Std, User, File };

// Declared as never returning, which lets OnThrow go without a return statement. The throw after
// the switch keeps that promise for a value outside the enumeration.
[[noreturn]] void ThrowOne(Throw kind)
{
    switch (kind) {
        case Throw::Std:
            throw std::runtime_error("kaputt");
        case Throw::User:
            AfxThrowUserException();
        case Throw::File:
            // The cause and the file name turn up again in the text the exception test expects;
            // the number between them does not.
            AfxThrowFileException(CFileException::diskFull, 112, "daten.dat");
    }
    throw std::logic_error("kind");
}

// Records what its handlers receive and lets a test run code inside them through the function
// members. items, threads and arrivedNested grow together in OnItem, so one index means one
// message in all three. They have no lock, because the handlers are expected on the user-interface
// thread.
class Receiver : public CWnd
{
public:
    std::vector<WPARAM> items;
    std::vector<DWORD> threads;
    std::vector<std::pair<UINT_PTR, DWORD>> ticks;  // timer id, thread
    bool inNestedLoop = false;
    std::vector<bool> arrivedNested;
    std::function<void()> onModal;
    std::function<void(UINT_PTR)> onTimer;
    std::optional<Throw> throwOnKey;
    const MSG* frameBefore = nullptr;  // the current message before and after a nested handler threw
    const MSG* frameAfter = nullptr;

protected:
    afx_msg LRESULT OnItem(WPARAM wParam, LPARAM)
    {
        items.push_back(wParam);
        threads.push_back(::GetCurrentThreadId());
        arrivedNested.push_back(inNestedLoop);
        return 0;
    }
    afx_msg LRESULT OnModal(WPARAM, LPARAM)
    {
        // The flag is up just while the hook runs, so an item handled by an event loop inside the
        // hook is recorded as nested.
        inNestedLoop = true;
        if (onModal) onModal();
        inNestedLoop = false;
        return 0;
    }
    afx_msg LRESULT OnQuery(WPARAM wParam, LPARAM)
    {
        // The doubled value is even, so the lowest bit is free to tell the thread: 20 gives 41 on
        // the user-interface thread and 40 on another.
        return static_cast<LRESULT>(wParam * 2 +
                                    (::GetCurrentThreadId() == theTestApp().m_nThreadID ? 1 : 0));
    }
    afx_msg void OnTimer(UINT_PTR id)
    {
        // Recorded before the hook is called, so a tick is seen even when the hook throws.
        ticks.emplace_back(id, ::GetCurrentThreadId());
        if (onTimer) onTimer(id);
    }
    afx_msg LRESULT OnThrow(WPARAM wParam, LPARAM) { ThrowOne(static_cast<Throw>(wParam)); }
    afx_msg LRESULT OnOuter(WPARAM, LPARAM)
    {
        // The pointers themselves are kept and compared, never read through after the handler has
        // ended.
        frameBefore = GetCurrentMessage();
        try {
            // Sent within one thread, the handler runs inside this call, and its exception comes
            // out here instead of at the event loop.
            SendMessage(WM_TEST_THROW, static_cast<WPARAM>(Throw::Std));
        } catch (const std::exception&) {
        }
        frameAfter = GetCurrentMessage();
        return 0;
    }
    afx_msg void OnKeyDown(UINT, UINT, UINT)
    {
        // An empty optional means the key is simply swallowed.
        if (throwOnKey) ThrowOne(*throwOnKey);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Receiver, CWnd)
ON_MESSAGE(WM_TEST_ITEM, &Receiver::OnItem)
ON_MESSAGE(WM_TEST_MODAL, &Receiver::OnModal)
ON_MESSAGE(WM_TEST_QUERY, &Receiver::OnQuery)
ON_MESSAGE(WM_TEST_THROW, &Receiver::OnThrow)
ON_MESSAGE(WM_TEST_OUTER, &Receiver::OnOuter)
ON_WM_TIMER()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

struct Messages : ::testing::Test
{
    // The receiver is a member of the fixture, so it outlives TearDown, which destroys its window
    // first.
    Receiver r;
    void SetUp() override
    {
        ASSERT_TRUE(r.CreateEx(0, nullptr, "r", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves, and a failed SetUp may leave none, so the
        // handle is checked first.
        if (::IsWindow(r.m_hWnd)) r.DestroyWindow();
        PumpPending();
    }
};

TEST_F(Messages, PostedFromAnotherThreadTheyArriveInOrderOnTheUiThreadInsideANestedLoop)
{
    constexpr int kCount = 200;
    // Started inside the hook but joined after the loop has ended, so it has to live outside the
    // hook.
    std::thread poster;
    r.onModal = [&] {
        // As a modal dialog would: a nested event loop, ended by the last message.
        QEventLoop loop;
        // Ends the nested loop after 10 seconds if messages are missing, so a failure does not
        // hang the run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(10000);
        // The thread gets a copy of the handle and does not touch the receiver object.
        const HWND h = r.m_hWnd;
        poster = std::thread([h] {
            for (int i = 0; i < kCount; ++i) ::PostMessage(h, WM_TEST_ITEM, static_cast<WPARAM>(i), 0);
        });
        QTimer check;
        // Polls from the nested loop itself, so items is read on the same thread that fills it.
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (r.items.size() == kCount) loop.quit();
        });
        check.start(1);
        loop.exec();
    };
    // Posted, not sent, so that OnModal starts from the event loop.
    r.PostMessage(WM_TEST_MODAL);
    ASSERT_TRUE(PumpUntil([&] { return r.items.size() == kCount; }, 10000));
    poster.join();
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(r.items[static_cast<size_t>(i)], static_cast<WPARAM>(i));
    for (DWORD t : r.threads) EXPECT_EQ(t, theTestApp().m_nThreadID);
    // All 200 must be marked nested; one that came after the inner loop ended would lower the
    // count.
    EXPECT_EQ(std::count(r.arrivedNested.begin(), r.arrivedNested.end(), true), kCount);
}

// Two messages posted before the loop wakes; the first one's handler runs a modal loop, which
// must get the second (as two quick card swipes, the second arriving while the first's dialog
// runs). Posted from this thread and from another one.
TEST_F(Messages, AMessageQueuedBehindOneThatOpensANestedLoopArrivesInThatLoop)
{
    for (const bool fromOtherThread : {false, true}) {
        SCOPED_TRACE(fromOtherThread ? "another thread" : "this thread");
        // Both rounds use the same receiver, so the first round's item must not end the second one
        // early.
        r.items.clear();
        r.arrivedNested.clear();
        bool timedOut = false;
        r.onModal = [&] {
            QEventLoop loop;
            QTimer guard;
            guard.setSingleShot(true);
            // Notes that the guard ended the loop, which tells a late arrival from one inside the
            // loop.
            QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
                timedOut = true;
                loop.quit();
            });
            guard.start(3000);
            QTimer check;
            QObject::connect(&check, &QTimer::timeout, &loop, [&] {
                if (!r.items.empty()) loop.quit();
            });
            check.start(1);
            loop.exec();
        };
        const HWND h = r.m_hWnd;
        // The order matters: the item must already wait behind the message whose handler opens the
        // loop.
        auto postBoth = [h] {
            ::PostMessage(h, WM_TEST_MODAL, 0, 0);
            ::PostMessage(h, WM_TEST_ITEM, 2, 0);
        };
        // The join comes before any pumping, so both messages are queued when the loop wakes, as
        // they are when posted from this thread.
        if (fromOtherThread)
            std::thread(postBoth).join();
        else
            postBoth();
        // The wait is twice the guard's 3 seconds, so an item that comes only after the nested
        // loop still arrives and the next check names the cause.
        ASSERT_TRUE(PumpUntil([&] { return !r.items.empty(); }, 6000));
        EXPECT_FALSE(timedOut);
        ASSERT_EQ(r.items.size(), 1u);
        EXPECT_TRUE(r.arrivedNested[0]);
        PumpPending();
        EXPECT_EQ(r.items.size(), 1u);  // delivered once
    }
}

TEST_F(Messages, AHandlerThatThrowsLeavesTheOuterMessageCurrent)
{
    r.SendMessage(WM_TEST_OUTER);
    // Without this check two null pointers would pass as equal, for instance if OnOuter had never
    // run.
    ASSERT_NE(r.frameBefore, nullptr);
    EXPECT_EQ(r.frameAfter, r.frameBefore);
    EXPECT_EQ(CWnd::GetCurrentMessage(), nullptr);
}

// Posted messages, timers and Qt events are event boundaries: what a handler throws is caught
// there and reported once, except a user exception, and the loop goes on.
TEST_F(Messages, AnExceptionReachingTheLoopIsReportedOnceAndTheLoopGoesOn)
{
    std::vector<std::string> reports;
    // The old reporter is kept and put back at the end, because the new one refers to a local
    // vector.
    auto previous =
        platform::ui::SetHandlerExceptionReporter([&](const char* what) { reports.emplace_back(what); });
    struct Case
    {
        const char* boundary;
        Throw kind;
        const char* report;  // nullptr: none
    };
    const Case cases[] = {
        {"posted", Throw::Std, "std::runtime_error: kaputt"},
        {"posted", Throw::User, nullptr},
        {"posted", Throw::File, "CFileException (cause 13, daten.dat)"},
        {"timer", Throw::Std, "std::runtime_error: kaputt"},
        {"key", Throw::Std, "std::runtime_error: kaputt"},
        {"key", Throw::User, nullptr},
    };
    // Each row sends a different number, so a message left over from an earlier row would show up.
    WPARAM next = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boundary) + " " + std::to_string(static_cast<int>(c.kind)));
        reports.clear();
        r.items.clear();
        // A std::string makes the comparisons below go by content and not by pointer.
        const std::string boundary = c.boundary;
        if (boundary == "posted") {
            r.PostMessage(WM_TEST_THROW, static_cast<WPARAM>(c.kind));
        } else if (boundary == "timer") {
            r.onTimer = [&](UINT_PTR id) {
                // Stopped before the throw; otherwise the timer would tick again after 10 ms and
                // throw once more.
                r.KillTimer(id);
                ThrowOne(c.kind);
            };
            r.SetTimer(9, 10, nullptr);
        } else {
            r.throwOnKey = c.kind;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            // sendEvent returns after the key is handled, so the exception has been dealt with by
            // then and the switch can be reset at once.
            QCoreApplication::sendEvent(WidgetOf(r.m_hWnd), &press);
            r.throwOnKey.reset();
        }
        // The next message still arrives.
        ASSERT_TRUE(PumpUntil([&] { return boundary != "timer" || !r.ticks.empty(); }, 3000));
        r.PostMessage(WM_TEST_ITEM, next);
        ASSERT_TRUE(PumpUntil([&] { return !r.items.empty(); }, 3000));
        EXPECT_EQ(r.items, std::vector<WPARAM>{next});
        ++next;
        if (c.report) {
            // Comparing the whole vector checks the text and also that there was exactly one
            // report.
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
        } else {
            EXPECT_TRUE(reports.empty());
        }
        EXPECT_EQ(CWnd::GetCurrentMessage(), nullptr);
        // The hook refers to this row's variables, so it must not stay behind for the next one.
        r.onTimer = nullptr;
        r.ticks.clear();
    }
    platform::ui::SetHandlerExceptionReporter(std::move(previous));
}

TEST_F(Messages, SendMessageFromAnotherThreadRunsOnTheUiThreadAndReturnsTheResult)
{
    // -1 stands for no answer yet; the handler cannot return it for 20.
    std::atomic<LRESULT> result{-1};
    const HWND h = r.m_hWnd;
    std::thread t([&] { result = ::SendMessage(h, WM_TEST_QUERY, 20, 0); });
    // The other thread is blocked in SendMessage until this one handles the message, so the
    // pumping has to come before the join.
    ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
    t.join();
    EXPECT_EQ(result, 41);  // 2 * 20, plus 1 for the user-interface thread
}

TEST_F(Messages, AMessageToAWindowThatIsGoneIsDroppedAndItsHandleStaysInvalid)
{
    Receiver other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "o", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    // Copied because m_hWnd is null after the window is destroyed.
    const HWND old = other.m_hWnd;
    ::PostMessage(old, WM_TEST_ITEM, 1, 0);
    other.DestroyWindow();
    EXPECT_FALSE(::IsWindow(old));
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_FALSE(::PostMessage(old, WM_TEST_ITEM, 2, 0));
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The handler would have answered 5 * 2 + 1 = 11, so 0 shows that it did not run.
    EXPECT_EQ(::SendMessage(old, WM_TEST_QUERY, 5, 0), 0);

    // A new window may take the same slot: the old handle still finds nothing.
    Receiver newer;
    ASSERT_TRUE(newer.CreateEx(0, nullptr, "n", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_NE(newer.m_hWnd, old);
    EXPECT_FALSE(::IsWindow(old));
    EXPECT_EQ(CWnd::FromHandle(old), nullptr);
    ::PostMessage(newer.m_hWnd, WM_TEST_ITEM, 3, 0);
    ASSERT_TRUE(PumpUntil([&] { return !newer.items.empty(); }));
    PumpPending();
    // Neither the message queued before the destruction nor the refused one reached the new
    // window.
    EXPECT_EQ(newer.items, std::vector<WPARAM>{3});
    EXPECT_TRUE(other.items.empty());
    newer.DestroyWindow();
}

TEST_F(Messages, IsWindowFromAnotherThreadSeesADestroyedWindow)
{
    const HWND h = r.m_hWnd;
    // -1 differs from both TRUE and FALSE, so an answer that was never written would fail.
    std::atomic<int> before{-1};
    std::thread([&] { before = ::IsWindow(h); }).join();
    r.DestroyWindow();
    std::atomic<int> after{-1};
    std::thread([&] { after = ::IsWindow(h); }).join();
    EXPECT_EQ(before, TRUE);
    EXPECT_EQ(after, FALSE);
}

TEST_F(Messages, TimersArriveAsWmTimerWithTheirIds)
{
    ASSERT_EQ(r.SetTimer(7, 10), 7u);
    ASSERT_EQ(r.SetTimer(9, 10), 9u);
    ASSERT_TRUE(PumpUntil([&] {
        bool seven = false, nine = false;
        // Ticks of the two timers may come in any mixture, so the wait ends once each id has been
        // seen.
        for (auto& t : r.ticks) seven |= t.first == 7, nine |= t.first == 9;
        return seven && nine;
    }));
    for (auto& t : r.ticks) EXPECT_EQ(t.second, theTestApp().m_nThreadID);

    // Killed: no further WM_TIMER 7 while timer 9 ticks on.
    EXPECT_TRUE(r.KillTimer(7));
    EXPECT_FALSE(r.KillTimer(7));
    // Ticks from before the kill must not count in the check below.
    r.ticks.clear();
    ASSERT_TRUE(PumpUntil([&] {
        // Both timers had a period of 10 ms, so three ticks of 9 leave timer 7 time to show itself
        // if it were still running.
        return std::count_if(r.ticks.begin(), r.ticks.end(), [](auto& t) { return t.first == 9; }) >= 3;
    }));
    EXPECT_EQ(std::count_if(r.ticks.begin(), r.ticks.end(), [](auto& t) { return t.first == 7; }), 0);

    // A window's timers end with it.
    const HWND h = r.m_hWnd;
    r.DestroyWindow();
    EXPECT_FALSE(::KillTimer(h, 9));
    EXPECT_EQ(::SetTimer(h, 1, 10, nullptr), 0u);
}

TEST_F(Messages, SettingATimerAgainWithItsIdReplacesIt)
{
    // At this first period two ticks would take two minutes; the wait below succeeds because the
    // second call replaces it.
    r.SetTimer(3, 60000);
    r.SetTimer(3, 10);  // the same timer, now short
    ASSERT_TRUE(PumpUntil([&] { return r.ticks.size() >= 2; }));
    r.KillTimer(3);
    EXPECT_FALSE(r.KillTimer(3));  // only one timer had that id
}

// A timer procedure is a plain function with no object behind it, so it records its calls in a
// global that the test clears before each use.
std::vector<std::pair<HWND, UINT_PTR>> g_procCalls;
void CALLBACK TimerProc(HWND h, UINT msg, UINT_PTR id, DWORD)
{
    if (msg == WM_TIMER) g_procCalls.emplace_back(h, id);
}

TEST_F(Messages, ATimerWithItsOwnProcedureCallsItInsteadOfTheWindow)
{
    g_procCalls.clear();
    r.SetTimer(5, 10, &TimerProc);
    ASSERT_TRUE(PumpUntil([&] { return !g_procCalls.empty(); }));
    r.KillTimer(5);
    EXPECT_EQ(g_procCalls[0], std::make_pair(r.m_hWnd, static_cast<UINT_PTR>(5)));
    // No WM_TIMER reached the window's own handler.
    EXPECT_TRUE(r.ticks.empty());

    // A thread timer (no window) gets an id of its own.
    g_procCalls.clear();
    // Without a window the id passed in is not used; the returned one must be kept, as it is the
    // only way to stop the timer.
    const UINT_PTR id = ::SetTimer(nullptr, 0, 10, &TimerProc);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PumpUntil([&] { return !g_procCalls.empty(); }));
    EXPECT_TRUE(::KillTimer(nullptr, id));
    EXPECT_EQ(g_procCalls[0], std::make_pair(static_cast<HWND>(nullptr), id));
}

TEST_F(Messages, ThreadMessagesGoToTheApplicationObject)
{
    std::vector<UINT> seen;
    theTestApp().preTranslate = [&](MSG* m) {
        // A message posted to a thread has no window, which tells it from the others passing
        // through the hook. Returning FALSE lets normal handling go on.
        if (!m->hwnd) seen.push_back(m->message);
        return FALSE;
    };
    const DWORD ui = theTestApp().m_nThreadID;
    // Each starts at the opposite of what is expected, so a call that never ran would fail the
    // checks.
    std::atomic<BOOL> posted{FALSE}, toWorker{TRUE};
    std::thread([&] {
        posted = ::PostThreadMessage(ui, WM_APP + 9, 0, 0);
        toWorker = ::PostThreadMessage(::GetCurrentThreadId(), WM_APP + 9, 0, 0);  // no queue there
    }).join();
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    theTestApp().Reset();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(toWorker);
    EXPECT_EQ(seen, std::vector<UINT>{WM_APP + 9});
}

}  // namespace
