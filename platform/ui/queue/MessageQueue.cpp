// Posted messages, sent messages across threads, and timers.
//
// PostMessage may be called from any thread: the message goes into one queue under a mutex and
// the user-interface thread is woken by a Qt event; it takes the messages in the order they were
// posted, also inside nested event loops (a modal dialog), and drops those whose window is gone.
#include "platform/ui/queue/internal/MessagePump.h"

#include "platform/base/Time.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/window/internal/InputState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimerEvent>
#include <deque>
#include <map>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::ui {

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x51);

class PostedQueue : public QObject
{
public:
    void Post(const MSG& msg)
    {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(msg);
            if (!m_wakePending) m_wakePending = wake = true;
        }
        if (wake) QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
    }

    bool event(QEvent* e) override
    {
        if (e->type() != kWakeEvent) return QObject::event(e);
        std::size_t count;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_wakePending = false;
            count = m_queue.size();
        }
        // Only what was there when woken: messages posted meanwhile wait for the next wake, so
        // that Qt's own events are not starved.
        for (std::size_t i = 0; i < count; ++i) {
            MSG msg;
            bool wakeAgain = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty()) break;
                msg = m_queue.front();
                m_queue.pop_front();
                // A handler may run a nested loop (a modal dialog): the messages behind this one
                // must reach that loop, so a wake is pending while any are left.
                if (!m_queue.empty() && !m_wakePending) m_wakePending = wakeAgain = true;
            }
            if (wakeAgain) QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
            if (msg.hwnd && !::IsWindow(msg.hwnd)) continue;  // the window is gone: dropped
            RunAtEventBoundary([&] { PumpMessage(msg); });
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::deque<MSG> m_queue;
    bool m_wakePending = false;
};

DWORD g_uiThreadId = 0;

PostedQueue* Queue()
{
    // Made on the user-interface thread, with the application object (see AfxWinInit).
    static PostedQueue* queue = [] {
        auto* q = new PostedQueue;
        if (QCoreApplication* app = QCoreApplication::instance()) q->moveToThread(app->thread());
        return q;
    }();
    return queue;
}

// ---- timers

struct TimerEntry
{
    HWND hwnd;
    UINT_PTR id;
    TIMERPROC proc;
};

class TimerHost : public QObject
{
public:
    UINT_PTR Set(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc)
    {
        if (!h) {
            if (id == 0 || !Find(nullptr, id)) id = m_nextThreadTimerId++;
        }
        Kill(h, id);
        const int qtId = startTimer(static_cast<int>(std::max<UINT>(elapse, 10)));
        if (!qtId) return 0;
        m_timers[qtId] = TimerEntry{h, id, proc};
        return h ? (id ? id : 1) : id;
    }

    bool Kill(HWND h, UINT_PTR id)
    {
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.hwnd == h && it->second.id == id) {
                killTimer(it->first);
                m_timers.erase(it);
                return true;
            }
        }
        return false;
    }

    void KillAll(HWND h)
    {
        for (auto it = m_timers.begin(); it != m_timers.end();) {
            if (it->second.hwnd == h) {
                killTimer(it->first);
                it = m_timers.erase(it);
            } else {
                ++it;
            }
        }
    }

protected:
    void timerEvent(QTimerEvent* e) override
    {
        auto it = m_timers.find(e->timerId());
        if (it == m_timers.end()) return;
        const TimerEntry t = it->second;
        if (t.hwnd && !::IsWindow(t.hwnd)) {
            killTimer(it->first);
            m_timers.erase(it);
            return;
        }
        MSG msg{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), ::GetTickCount(), Input().cursor};
        RunAtEventBoundary([&] { PumpMessage(msg); });
    }

private:
    const TimerEntry* Find(HWND h, UINT_PTR id) const
    {
        for (const auto& [qtId, t] : m_timers)
            if (t.hwnd == h && t.id == id) return &t;
        return nullptr;
    }
    std::map<int, TimerEntry> m_timers;
    UINT_PTR m_nextThreadTimerId = 0x7FF0;
};

TimerHost* Timers()
{
    static TimerHost* host = new TimerHost;
    return host;
}

}  // namespace

DWORD UiThreadId()
{
    return g_uiThreadId;
}

// The input record belongs to the user-interface thread; a message posted elsewhere has no place.
POINT CursorForPost()
{
    return IsUiThread() ? Input().cursor : POINT{0, 0};
}

void KillTimersOf(HWND h)
{
    Timers()->KillAll(h);
}

void InitMessageQueue()
{
    g_uiThreadId = ::GetCurrentThreadId();
    Queue();
    Timers();
}

}  // namespace platform::ui

using namespace platform::ui;

DWORD GetCurrentThreadId()
{
    static thread_local DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!QCoreApplication::instance()) return FALSE;
    if (hWnd && !::IsWindow(hWnd)) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!hWnd) return ::PostThreadMessage(UiThreadId(), msg, wParam, lParam);
    Queue()->Post(MSG{hWnd, msg, wParam, lParam, ::GetTickCount(), CursorForPost()});
    return TRUE;
}

BOOL PostThreadMessage(DWORD idThread, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!QCoreApplication::instance() || idThread != UiThreadId()) {
        ::SetLastError(ERROR_INVALID_THREAD_ID);  // only the user-interface thread has a queue
        return FALSE;
    }
    Queue()->Post(MSG{nullptr, msg, wParam, lParam, ::GetTickCount(), CursorForPost()});
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    if (!QCoreApplication::instance()) return;
    Queue()->Post(
        MSG{nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0, ::GetTickCount(), CursorForPost()});
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsUiThread()) return DispatchToWindow(hWnd, msg, wParam, lParam);
    if (!::IsWindow(hWnd) || !QCoreApplication::instance()) return 0;
    // Another thread: handled on the user-interface thread while this one waits.
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        Queue(), [&] { RunAtEventBoundary([&] { result = DispatchToWindow(hWnd, msg, wParam, lParam); }); },
        Qt::BlockingQueuedConnection);
    return result;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (!IsUiThread()) return 0;
    if (hWnd && !::IsWindow(hWnd)) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Timers()->Set(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    if (!IsUiThread()) return FALSE;
    return Timers()->Kill(hWnd, uIDEvent) ? TRUE : FALSE;
}
