/*
 * Prints a monotonic time stamp after each awaited paint and posts WM_CLOSE to the main window
 * once the paints waited for are in. The callbacks for the main window and the view share one
 * static ExitState and may run in either order, so both finish with CloseWhenDone.
 */
#include "app/shell/FirstPaintExit.h"

#include "platform/ui/window/PaintNotice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct ExitState
{
    HWND hMain = nullptr;  // set by the arming
    bool painted = false;
    bool waitForView = false;
    bool viewNoted = false;
    bool viewPainted = false;
};

ExitState& State()
{
    static ExitState state;
    return state;
}

void PrintStamp(const char* prefix)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s%lld\n", prefix, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // A redirected stdout is buffered; the flush hands the line over at once.
    std::fflush(stdout);
}

void CloseWhenDone()
{
    const ExitState& s = State();
    if (s.painted && (s.viewPainted || !s.waitForView) && ::IsWindow(s.hMain)) ::PostMessage(s.hMain, WM_CLOSE, 0, 0);
}

}  // namespace

BOOL IsFirstPaintExitWanted()
{
    const char* value = std::getenv("QUENDAL_QUIT_AFTER_FIRST_PAINT");
    return value && std::strcmp(value, "1") == 0;
}

BOOL ArmFirstPaintExit(CWinApp& app, BOOL bWaitForView)
{
    CWnd* main = app.m_pMainWnd;
    if (!main || !::IsWindow(main->m_hWnd)) return FALSE;
    const HWND hWnd = main->m_hWnd;
    ExitState& s = State();
    s.hMain = hWnd;
    // The view's flags are not reset: the view may have been filled, or even painted, before the
    // arming.
    s.painted = false;
    s.waitForView = bWaitForView != FALSE;
    // A window shown before start-up ended (behind a prompt) may have nothing left to paint; one
    // shown just now is wholly invalid already.
    ::InvalidateRect(hWnd, nullptr, TRUE);
    return AfxCallAfterNextPaint(hWnd, [] {
        PrintStamp(kFirstPaintLinePrefix);
        State().painted = true;
        CloseWhenDone();
    });
}

void NoteFirstViewFilled(HWND hView)
{
    ExitState& s = State();
    if (s.viewNoted || !IsFirstPaintExitWanted()) return;
    // Set before the paint arrives, so a second call in between registers no second callback.
    s.viewNoted = true;
    ::InvalidateRect(hView, nullptr, TRUE);
    AfxCallAfterNextPaint(hView, [] {
        PrintStamp(kViewFilledLinePrefix);
        State().viewPainted = true;
        CloseWhenDone();
    });
}
