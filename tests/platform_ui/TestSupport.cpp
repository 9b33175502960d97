// The window test programs' support: one application object and one Qt application for all tests.
#include "TestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
TestApp* g_testApp = nullptr;
}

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
    TestApp app;
    g_testApp = &app;
    AfxWinInit(argc, argv);
    const int result = RUN_ALL_TESTS();
    AfxWinTerm();
    g_testApp = nullptr;
    return result;
}
