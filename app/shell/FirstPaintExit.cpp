#include "app/shell/FirstPaintExit.h"

#include "platform/ui/window/PaintNotice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

BOOL IsFirstPaintExitWanted()
{
    const char* value = std::getenv("QUENDAL_QUIT_AFTER_FIRST_PAINT");
    return value && std::strcmp(value, "1") == 0;
}

BOOL ArmFirstPaintExit(CWinApp& app)
{
    CWnd* main = app.m_pMainWnd;
    if (!main || !::IsWindow(main->m_hWnd)) return FALSE;
    const HWND hWnd = main->m_hWnd;
    // A window shown before start-up ended (behind a prompt) may have nothing left to paint; one
    // shown just now is wholly invalid already.
    ::InvalidateRect(hWnd, nullptr, TRUE);
    return AfxCallAfterNextPaint(hWnd, [hWnd] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%s%lld\n", kFirstPaintLinePrefix,
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        ::PostMessage(hWnd, WM_CLOSE, 0, 0);
    });
}
