#include "platform/ui/queue/internal/MessagePump.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/window/internal/InputState.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace platform::ui {

namespace {

struct LoopState
{
    bool idle = true;
    LONG idleCount = 0;
    bool quitPending = false;
    int quitCode = 0;
    POINT lastMovePos{-1, -1};
};
LoopState& Loop()
{
    static LoopState state;
    return state;
}

bool DefaultIsIdleMessage(const MSG& msg)
{
    LoopState& s = Loop();
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        const bool same = msg.pt.x == s.lastMovePos.x && msg.pt.y == s.lastMovePos.y;
        s.lastMovePos = msg.pt;
        return !same;
    }
    return msg.message != WM_PAINT && msg.message != 0x0118;  // the caret blink timer
}

// Without an application object: the windows from the target up to its top-level window.
bool WalkPreTranslate(MSG* msg)
{
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg)) return true;
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return false;
}

}  // namespace

bool PumpMessage(MSG& msg, QtEventContext* qt)
{
    NoteMessage(msg.pt, msg.time);
    CWinApp* app = AfxGetApp();
    if (app) app->m_msgCur = msg;
    if (msg.message == WM_QUIT) {
        LoopState& s = Loop();
        s.quitPending = true;
        s.quitCode = static_cast<int>(msg.wParam);
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
        return true;
    }
    const bool idleMessage = app ? app->IsIdleMessage(&msg) != FALSE : DefaultIsIdleMessage(msg);
    if (idleMessage) ResetIdle();
    if (app ? app->PreTranslateMessage(&msg) != FALSE : WalkPreTranslate(&msg)) return true;
    if (msg.message == WM_TIMER && msg.lParam) {
        // A timer with its own procedure: called instead of the window procedure.
        reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, static_cast<UINT_PTR>(msg.wParam),
                                                msg.time);
        return false;
    }
    if (!msg.hwnd) return false;  // a thread message nobody took
    DispatchToWindow(msg.hwnd, msg.message, msg.wParam, msg.lParam, qt);
    return false;
}

bool IsQuitPending()
{
    return Loop().quitPending;
}
int QuitCode()
{
    return Loop().quitCode;
}
void ClearQuit()
{
    Loop().quitPending = false;
    Loop().quitCode = 0;
}

void ResetIdle()
{
    Loop().idle = true;
    Loop().idleCount = 0;
}

bool CWinAppIdleAllowed();  // in WinApp.cpp: the Run loop is the innermost loop

void RunIdle()
{
    LoopState& s = Loop();
    CWinApp* app = AfxGetApp();
    if (!app || !s.idle || s.quitPending || !CWinAppIdleAllowed()) return;
    if (app->OnIdle(s.idleCount++)) {
        // More to do: do not block, so that the loop comes back here after pending events.
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    } else {
        s.idle = false;  // until the next message that counts
    }
}

}  // namespace platform::ui
