// Keyboard focus, activation, mouse capture and the cursor.
#include "platform/ui/window/internal/WindowState.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/CursorIcon.h"
#include "platform/ui/window/internal/InputState.h"

#include <QApplication>
#include <QCursor>

namespace platform::ui {

namespace {

struct InputOwners
{
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
};
InputOwners& Owners()
{
    static InputOwners owners;
    return owners;
}

HWND Valid(HWND h)
{
    return ::IsWindow(h) ? h : nullptr;
}

void QtFocus(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (rec && rec->widget && rec->widget->isEnabled()) {
        rec->widget->setFocus(Qt::OtherFocusReason);
    } else if (!h) {
        QWidget* f = QApplication::focusWidget();
        if (f && WindowTable::Instance().FromWidget(f)) f->clearFocus();
    }
}

HWND ActivateTopLevel(HWND top)
{
    InputOwners& o = Owners();
    const HWND old = Valid(o.active);
    if (top == old) return old;
    if (old) ::SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    o.active = top;
    if (WindowRecord* rec = FindWindowRecord(top)) {
        if (rec->widget && rec->widget->isVisible()) rec->widget->activateWindow();
        ::SendMessage(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    }
    return old;
}

QWidget* CursorWidget()
{
    InputOwners& o = Owners();
    HWND h = Valid(o.capture) ? o.capture : Valid(Input().mouseWindow);
    WindowRecord* rec = FindWindowRecord(h);
    return rec ? rec->widget.data() : nullptr;
}

}  // namespace

void LoseInputBeforeDestroy(HWND h)
{
    InputOwners& o = Owners();
    if (HWND f = Valid(o.focus); f && (f == h || ::IsChild(h, f))) {
        o.focus = nullptr;
        ::SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    if (HWND c = Valid(o.capture); c && (c == h || ::IsChild(h, c))) ::ReleaseCapture();
    if (Valid(o.active) == h) {
        o.active = nullptr;
        ::SendMessage(h, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
}

void ForgetInputReferences(HWND h)
{
    InputOwners& o = Owners();
    if (o.focus == h) o.focus = nullptr;
    if (o.active == h) o.active = nullptr;
    if (o.capture == h) o.capture = nullptr;
    if (Input().mouseWindow == h) Input().mouseWindow = nullptr;
}

// Called by the event bridge when Qt activates or deactivates a top-level window.
void NoteQtActivation(HWND top, bool active)
{
    if (active) {
        if (Valid(Owners().active) != top) ActivateTopLevel(top);
    } else if (Valid(Owners().active) == top) {
        QWidget* now = QApplication::activeWindow();
        HWND next = now ? WindowTable::Instance().FromWidget(now) : nullptr;
        ActivateTopLevel(next ? GetAncestorTopLevel(next) : nullptr);
    }
}

}  // namespace platform::ui

using namespace platform::ui;

HWND SetFocus(HWND hWnd)
{
    InputOwners& o = Owners();
    const HWND old = Valid(o.focus);
    if (hWnd && !::IsWindow(hWnd)) return nullptr;
    if (hWnd == old) {
        QtFocus(hWnd);
        return old;
    }
    if (hWnd) {
        const HWND top = GetAncestorTopLevel(hWnd);
        if (top != Valid(o.active)) ActivateTopLevel(top);
        if (Valid(o.focus) == hWnd) return old;  // the activation gave it the focus
    }
    const HWND current = Valid(o.focus);
    if (current) ::SendMessage(current, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    o.focus = Valid(hWnd);
    QtFocus(o.focus);
    if (o.focus) ::SendMessage(o.focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(current), 0);
    return old;
}

HWND GetFocus()
{
    return Valid(Owners().focus);
}

HWND GetActiveWindow()
{
    return Valid(Owners().active);
}

HWND SetActiveWindow(HWND hWnd)
{
    HWND top = hWnd ? GetAncestorTopLevel(hWnd) : nullptr;
    if (hWnd && !top) return nullptr;
    return ActivateTopLevel(top);
}

BOOL SetForegroundWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd)) return FALSE;
    SetActiveWindow(hWnd);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

HWND SetCapture(HWND hWnd)
{
    InputOwners& o = Owners();
    const HWND old = Valid(o.capture);
    if (!::IsWindow(hWnd)) return old;
    o.capture = hWnd;
    if (old && old != hWnd) ::SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

BOOL ReleaseCapture()
{
    InputOwners& o = Owners();
    const HWND old = Valid(o.capture);
    o.capture = nullptr;
    if (old) ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return Valid(Owners().capture);
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    InputOwners& o = Owners();
    QCursor cursor(Qt::BlankCursor);  // NULL hides the cursor
    if (hCursor && !CursorOf(hCursor, &cursor)) {
        ::SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;  // a stale handle changes nothing
    }
    const HCURSOR old = CursorOf(o.cursor, nullptr) ? o.cursor : nullptr;
    o.cursor = hCursor;
    if (QWidget* w = CursorWidget()) w->setCursor(cursor);
    return old;
}

HCURSOR GetCursor()
{
    const HCURSOR c = Owners().cursor;
    return CursorOf(c, nullptr) ? c : nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT t)
{
    if (!t) return FALSE;
    WindowRecord* rec = FindWindowRecord(t->hwndTrack);
    if (!rec) return FALSE;
    if (t->dwFlags & TME_CANCEL) {
        rec->trackMouse &= ~(t->dwFlags & (TME_LEAVE | TME_HOVER));
        return TRUE;
    }
    rec->trackMouse |= t->dwFlags & (TME_LEAVE | TME_HOVER);
    if ((t->dwFlags & TME_LEAVE) && !rec->mouseInside) {
        rec->trackMouse &= ~TME_LEAVE;
        ::PostMessage(t->hwndTrack, WM_MOUSELEAVE, 0, 0);
    }
    return TRUE;
}
