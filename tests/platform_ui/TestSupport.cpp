// The window test programs' support: one application object and one Qt application for all tests.
#include "TestApp.h"
#include "platform/ui/stddlg/StdDlgHooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
TestApp* g_testApp = nullptr;

// Each test starts with a message-box hook that fails it at once, naming the box, so a box the
// test did not ask for cannot wait for ever. A test that drives real boxes sets no hook.
class UnexpectedBoxesFail : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        platform::ui::SetMessageBoxHook([](const platform::ui::MessageBoxRequest& box) {
            ADD_FAILURE() << "a message box the test did not expect: \"" << box.text.GetString() << "\" ("
                          << box.caption.GetString() << ")";
            return IDCANCEL;
        });
    }
    void OnTestEnd(const ::testing::TestInfo&) override { platform::ui::SetMessageBoxHook(nullptr); }
};
}  // namespace

TestApp& theTestApp()
{
    return *g_testApp;
}

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND_RANGE(0x7000, 0x70FF, &TestApp::OnTestCommand)
END_MESSAGE_MAP()

bool PumpUntil(const std::function<bool()>& pred, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void PumpPending()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int RunUiTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedBoxesFail);
    TestApp app;
    g_testApp = &app;
    AfxWinInit(argc, argv);
    const int result = RUN_ALL_TESTS();
    AfxWinTerm();
    g_testApp = nullptr;
    return result;
}
