// The one application object of the test program, with hooks that a test can set, and helpers
// that run the event loop until something happened.
#pragma once

#include "platform/ui/afxwin.h"

#include <functional>

class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp("QuendalTest") {}

    std::function<BOOL(LONG)> onIdle;        // replaces OnIdle while set
    std::function<BOOL(MSG*)> preTranslate;  // asked before the default PreTranslateMessage
    std::function<void(UINT)> onCommand;     // commands 0x7000-0x70FF that reach the application

    BOOL OnIdle(LONG lCount) override { return onIdle ? onIdle(lCount) : CWinApp::OnIdle(lCount); }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (preTranslate && preTranslate(pMsg)) return TRUE;
        return CWinApp::PreTranslateMessage(pMsg);
    }
    void Reset()
    {
        onIdle = nullptr;
        preTranslate = nullptr;
        onCommand = nullptr;
        m_pMainWnd = nullptr;
    }

protected:
    afx_msg void OnTestCommand(UINT id)
    {
        if (onCommand) onCommand(id);
    }
    DECLARE_MESSAGE_MAP()
};

TestApp& theTestApp();

// Processes events until pred() holds, waiting for events in between; false when it did not
// hold within the time limit (a safety net against a hanging test, not a synchronisation).
bool PumpUntil(const std::function<bool()>& pred, int limitMs = 5000);
// Processes the events that are pending now (posted messages, paints, deferred deletes).
void PumpPending();
// Creates the application object and runs every test; the body of each window test program's main.
int RunUiTests(int argc, char** argv);
