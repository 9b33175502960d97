// Driving a modal dialog from inside its loop: steps queued before DoModal run once the loop
// has started; clicks and keys go through the widgets as the user's would.
#pragma once

#include "platform/ui/afxwin.h"
#include "tests/platform_ui/TestWindows.h"

#include <QTest>
#include <QTimer>

#include <functional>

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

inline void ClickAt(HWND h, QPoint p)
{
    QTest::mouseClick(WidgetOf(h), Qt::LeftButton, Qt::NoModifier, p);
}

inline void ClickItem(HWND dlg, int id)
{
    QWidget* w = WidgetOf(::GetDlgItem(dlg, id));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// A key pressed where the focus is.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(WidgetOf(::GetFocus()), key, modifiers);
}
