// Driving a modal dialog from inside its loop: steps queued before DoModal run once the loop
// has started; clicks and keys go through the widgets as the user's would.
#pragma once

#include "platform/ui/afxwin.h"
#include "tests/platform_ui/TestWindows.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Runs step once the event loop that is about to start (a modal loop, a menu) is running.
inline void Later(std::function<void()> step)
{
    QTimer::singleShot(0, std::move(step));
}

// The dialog that is active now (the innermost modal one).
inline HWND ActiveDialog()
{
    return ::GetActiveWindow();
}

inline CString TextOf(HWND h)
{
    char buffer[4096] = {};
    ::GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

inline CString ItemText(HWND dlg, int id)
{
    return TextOf(::GetDlgItem(dlg, id));
}

// Ends every dialog that shows, innermost first, so the modal loops of a test that went wrong
// return.
inline void EndOpenDialogs()
{
    const std::vector<HWND> tops = platform::ui::WindowTable::Instance().TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(*it)); dlg && ::IsWindowVisible(*it))
            dlg->EndDialog(IDCANCEL);
}

// For a step meant to end its dialog, called when the step has returned: fails the test and
// ends the open dialogs when the dialog still shows after limitMs. A button refused (a page that
// may not be left, a box) or a failed assertion in the step leaves nothing else to end the
// dialog's loop. detail, when given, tells what the test saw last.
inline void EndIfLeftOpen(HWND dlg, const char* what, std::function<std::string()> detail = {},
                          int limitMs = 1000)
{
    const QPointer<QWidget> shown = WidgetOf(dlg);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = what;
    QTimer::singleShot(limitMs, [shown, test, name, detail = std::move(detail)] {
        if (!shown || !shown->isVisible() || ::testing::UnitTest::GetInstance()->current_test_info() != test)
            return;
        ADD_FAILURE() << name << " stayed open after its step" << (detail ? detail() : std::string());
        EndOpenDialogs();
    });
}

// While dlg shows during its test: a dialog that stays in front of it for limitMs (a box or a
// sheet its step opened and nothing answers) fails the test, naming both, and is ended, so that
// the step's loop returns.
inline void EndWhatStaysInFrontOf(HWND dlg, const char* what, int limitMs = 2000)
{
    auto* poll = new QTimer;
    auto since = std::make_shared<QElapsedTimer>();
    const QPointer<QWidget> shown = WidgetOf(dlg);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = what;
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (!shown || !shown->isVisible() || ::testing::UnitTest::GetInstance()->current_test_info() != test) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        const HWND active = ActiveDialog();
        auto* front = active == dlg ? nullptr : dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(active));
        if (!front) {
            since->invalidate();
        } else if (!since->isValid()) {
            since->start();
        } else if (since->elapsed() > limitMs) {
            ADD_FAILURE() << "\"" << static_cast<const char*>(TextOf(active)) << "\" came in front of " << name
                          << " and stayed " << limitMs << " ms unanswered";
            front->EndDialog(IDCANCEL);
            since->invalidate();
        }
    });
    poll->start(20);
}

// The steps of LaterOn still waiting for their window, with what they wait for.
inline std::vector<std::pair<QTimer*, std::string>>& WaitingSteps()
{
    static std::vector<std::pair<QTimer*, std::string>> steps;
    return steps;
}

inline void StopWaiting(QTimer* poll)
{
    auto& steps = WaitingSteps();
    for (auto it = steps.begin(); it != steps.end(); ++it)
        if (it->first == poll) {
            steps.erase(it);
            break;
        }
    poll->stop();
    poll->deleteLater();
}

// Runs step on the active window once it is a T (what names it), looking from the next turn of
// whichever loop runs and never running a loop of its own, so a dialog that opens inside a loop
// started after this call (a posted command) is found. Fails the test and ends the open dialogs
// when no T is in front after limitMs; a step still waiting when its test ends never runs.
template <typename T>
void LaterOn(const char* what, std::function<void(T&)> step, int limitMs = 5000)
{
    auto* poll = new QTimer;
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    WaitingSteps().emplace_back(poll, what);
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != test) {
            StopWaiting(poll);
        } else if (T* found = dynamic_cast<T*>(CWnd::FromHandlePermanent(ActiveDialog()))) {
            const auto run = step;  // the timer (holding step) goes at the next deferred delete
            StopWaiting(poll);
            run(*found);
        } else if (since->elapsed() > limitMs) {
            StopWaiting(poll);
            ADD_FAILURE() << what << " did not come in front within " << limitMs << " ms (active: \""
                          << static_cast<const char*>(TextOf(ActiveDialog())) << "\")";
            EndOpenDialogs();
        }
    });
    poll->start(5);
}

// For a test's end: fails the test for each step that is still waiting, and drops them.
inline void ExpectNoStepWaiting()
{
    while (!WaitingSteps().empty()) {
        auto [poll, what] = WaitingSteps().front();
        ADD_FAILURE() << what << " never came in front";
        StopWaiting(poll);
    }
}

inline void ClickAt(HWND h, QPoint p)
{
    QTest::mouseClick(WidgetOf(h), Qt::LeftButton, Qt::NoModifier, p);
}

inline void ClickItem(HWND dlg, int id)
{
    QWidget* w = WidgetOf(::GetDlgItem(dlg, id));
    if (!w) {
        ADD_FAILURE() << "no item " << id << " to click";
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// A key pressed where the focus is.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(WidgetOf(::GetFocus()), key, modifiers);
}
