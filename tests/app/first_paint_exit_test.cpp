// The exit after the main window's first paint that start-up measurements ask for.
#include "app/shell/FirstPaintExit.h"

#include "platform/ui/queue/internal/MessagePump.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

long long MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

TEST(FirstPaintExit, AWindowPaintedBeforeStartUpEndedIsPaintedAgainThenTheMomentIsPrintedAndItCloses)
{
    CWinApp& app = theTestApp();
    auto* frame = new CFrameWnd;  // deletes itself when destroyed
    ASSERT_TRUE(frame->Create(nullptr, "Start"));
    const HWND hWnd = frame->m_hWnd;
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    PumpPending();  // painted, as behind a password prompt

    const long long before = MonotonicNs();
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(ArmFirstPaintExit(app));
    const bool closed = PumpUntil([&] { return !::IsWindow(hWnd); });
    const std::string out = ::testing::internal::GetCapturedStdout();
    const long long after = MonotonicNs();
    if (!closed) frame->DestroyWindow();
    theTestApp().Reset();
    platform::ui::ClearQuit();  // the main window's end asked the program to quit

    EXPECT_TRUE(closed);
    ASSERT_EQ(0u, out.rfind(kFirstPaintLinePrefix, 0)) << out;
    const long long stamp = std::atoll(out.c_str() + std::string(kFirstPaintLinePrefix).size());
    EXPECT_LE(before, stamp);
    EXPECT_GE(after, stamp);
    EXPECT_EQ('\n', out.back());
}

// Waiting for the first view too, the program ends only once the view that shows the start-up
// read has been painted after the first paint: two lines, the view's the later.
TEST(FirstPaintExit, WaitingForTheFirstViewItClosesAfterTheViewsPaint)
{
    ScopedEnv env;
    env.Set("QUENDAL_QUIT_AFTER_FIRST_PAINT", "1");
    CWinApp& app = theTestApp();
    auto* frame = new CFrameWnd;  // deletes itself when destroyed
    ASSERT_TRUE(frame->Create(nullptr, "Start"));
    const HWND hWnd = frame->m_hWnd;
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 1));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);

    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(ArmFirstPaintExit(app, TRUE));
    std::string out;
    const bool painted = PumpUntil([&] {
        out += ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        return !out.empty();
    });
    PumpPending();
    const bool openAfterFirstPaint = ::IsWindow(hWnd);
    NoteFirstViewFilled(view.m_hWnd);
    const bool closed = PumpUntil([&] { return !::IsWindow(hWnd); });
    out += ::testing::internal::GetCapturedStdout();
    if (!closed) frame->DestroyWindow();
    theTestApp().Reset();
    platform::ui::ClearQuit();

    EXPECT_TRUE(painted);
    EXPECT_TRUE(openAfterFirstPaint) << "waits for the view";
    EXPECT_TRUE(closed);
    const size_t first = out.find(kFirstPaintLinePrefix), filled = out.find(kViewFilledLinePrefix);
    ASSERT_EQ(0u, first) << out;
    ASSERT_NE(std::string::npos, filled) << out;
    EXPECT_LE(std::atoll(out.c_str() + std::string(kFirstPaintLinePrefix).size()),
              std::atoll(out.c_str() + filled + std::string(kViewFilledLinePrefix).size()));
}

}  // namespace
