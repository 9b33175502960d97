// Keyboard focus, activation, mouse capture and the cursor.
#include "platform/ui/window/internal/WindowState.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/CursorIcon.h"
#include "platform/ui/window/internal/InputState.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

struct InputOwners
{
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    // The windows this layer asked Qt to activate whose activation Qt has not reported yet, in
    // the order asked. Qt reports them later, from the event loop; a report of one asked before
    // the last is out of date.
    std::vector<HWND> asked;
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

void Forget(std::vector<HWND>& asked, HWND h)
{
    asked.erase(std::remove(asked.begin(), asked.end(), h), asked.end());
}

void AskQtToActivate(HWND top)
{
    WindowRecord* rec = FindWindowRecord(top);
    if (!rec || !rec->widget || !rec->widget->isVisible()) return;
    Owners().asked.push_back(top);
    rec->widget->activateWindow();
}

// askQt: Qt is asked to follow; false when Qt itself reported the activation.
HWND ActivateTopLevel(HWND top, bool askQt = true)
{
    InputOwners& o = Owners();
    const HWND old = Valid(o.active);
    if (top == old) return old;
    if (old) ::SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    o.active = top;
    if (FindWindowRecord(top)) {
        if (askQt) AskQtToActivate(top);
        ::SendMessage(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    }
    return old;
}

// False for Qt's report of an activation this layer asked for before the one it asked last:
// following it would take the activation from the window activated since (a message box opened
// before its dialog's own activation came back), and asking again would pass it to and fro.
bool IsCurrentReport(HWND top)
{
    std::vector<HWND>& asked = Owners().asked;
    const auto it = std::find(asked.begin(), asked.end(), top);
    if (it == asked.end()) return true;  // not asked for: the user's or the window system's
    const bool last = it + 1 == asked.end();
    asked.erase(asked.begin(), it + 1);
    return last;
}

// The enabled, shown window that a disabled top-level window owns (its modal dialog), or nullptr.
HWND EnabledOwnedWindow(HWND top)
{
    HWND popup = nullptr;
    for (HWND h : WindowTable::Instance().TopLevels()) {
        WindowRecord* rec = FindWindowRecord(h);
        if (rec && rec->owner == top && (rec->style & WS_VISIBLE) && !(rec->style & WS_DISABLED)) popup = h;
    }
    return popup;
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
    Forget(o.asked, h);
}

void ForgetInputReferences(HWND h)
{
    InputOwners& o = Owners();
    if (o.focus == h) o.focus = nullptr;
    if (o.active == h) o.active = nullptr;
    if (o.capture == h) o.capture = nullptr;
    if (Input().mouseWindow == h) Input().mouseWindow = nullptr;
    Forget(o.asked, h);
}

void NoteShownTopLevel(HWND top, bool activate)
{
    if (Valid(Owners().active) == top)
        AskQtToActivate(top);  // activated while hidden (its focus set before it showed)
    else if (activate)
        ::SetActiveWindow(top);
}

// Called by the event bridge when Qt activates or deactivates a top-level window.
void NoteQtActivation(HWND top, bool active)
{
    if (active) {
        if (!IsCurrentReport(top)) return;
        if (!::IsWindowEnabled(top)) {
            // A disabled window (the owner of a modal dialog) is never activated: the enabled
            // window it owns is, as on Windows. Following Qt here would pass the activation to
            // and fro between the two while both activations are pending.
            const HWND popup = EnabledOwnedWindow(top);
            if (popup && Valid(Owners().active) != popup) ActivateTopLevel(popup);
            return;
        }
        if (Valid(Owners().active) != top) ActivateTopLevel(top, false);
    } else if (Valid(Owners().active) == top && Owners().asked.empty()) {
        QWidget* now = QApplication::activeWindow();
        HWND next = now ? WindowTable::Instance().FromWidget(now) : nullptr;
        if (next) next = GetAncestorTopLevel(next);
        // Qt moved on to a window that a modal window disabled: the modal window stays active.
        if (next && !::IsWindowEnabled(next))
            if (const HWND popup = EnabledOwnedWindow(next)) next = popup;
        ActivateTopLevel(next, false);
    }
}

void ClickOnDisabledTopLevel(HWND top)
{
    WindowRecord* own = FindWindowRecord(top);
    if (!own || own->IsChild() || !(own->style & WS_DISABLED)) return;
    const HWND popup = EnabledOwnedWindow(top);
    WindowRecord* rec = FindWindowRecord(popup);
    if (!rec) return;
    if (Valid(Owners().active) != popup) ActivateTopLevel(popup);
    // The window system may have activated the clicked window all the same: asked again.
    if (rec->widget && rec->widget->isVisible()) {
        rec->widget->raise();
        AskQtToActivate(popup);
    }
}

HWND KeyTargetWhileBlocked(HWND h)
{
    const HWND focus = Valid(Owners().focus);
    if (!focus || focus == h) return nullptr;
    const HWND top = GetAncestorTopLevel(h), focusTop = GetAncestorTopLevel(focus);
    // Only for a window that a modal window disabled, towards the enabled window with the focus.
    if (focusTop == top || ::IsWindowEnabled(top) || !::IsWindowEnabled(focusTop)) return nullptr;
    if (focusTop != Valid(Owners().active)) return nullptr;
    for (HWND w = focus; w; w = ::GetParent(w)) {
        if (!::IsWindowEnabled(w)) return nullptr;
        if (!(::GetWindowLong(w, GWL_STYLE) & WS_CHILD)) break;
    }
    return focus;
}

}  // namespace platform::ui

using namespace platform::ui;

namespace {

// A focus change requested by a handler of WM_KILLFOCUS or WM_SETFOCUS (EN_KILLFOCUS, a
// validation that puts the focus back on its field) waits until the change being delivered has
// finished. One such request is carried out; requests made while it is delivered are dropped,
// so two fields that each want the focus back cannot pass it to and fro.
struct FocusDelivery
{
    int depth = 0;  // WM_KILLFOCUS / WM_SETFOCUS being delivered
    bool pending = false;
    HWND target = nullptr;
    bool runningDeferred = false;
};
FocusDelivery& Delivery()
{
    static FocusDelivery d;
    return d;
}

HWND ChangeFocus(HWND hWnd)
{
    InputOwners& o = Owners();
    FocusDelivery& d = Delivery();
    const HWND old = Valid(o.focus);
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
    ++d.depth;
    if (current) {
        // The window losing the focus holds it no longer: a modal loop opened by its handler
        // (a message box) must not make it lose the focus a second time.
        o.focus = nullptr;
        ::SendMessage(current, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    }
    o.focus = Valid(hWnd);
    QtFocus(o.focus);
    if (o.focus) ::SendMessage(o.focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(current), 0);
    --d.depth;
    return old;
}

void RunDeferredFocus()
{
    FocusDelivery& d = Delivery();
    if (d.depth != 0 || !d.pending || d.runningDeferred) return;
    const HWND target = d.target;
    d.pending = false;
    d.target = nullptr;
    if (target && !::IsWindow(target)) return;
    d.runningDeferred = true;
    ChangeFocus(target);
    d.runningDeferred = false;
    d.pending = false;
    d.target = nullptr;
}

}  // namespace

namespace platform::ui {

int SuspendFocusDelivery()
{
    const int depth = Delivery().depth;
    Delivery().depth = 0;
    return depth;
}

void ResumeFocusDelivery(int depth)
{
    Delivery().depth = depth;
}

}  // namespace platform::ui

HWND SetFocus(HWND hWnd)
{
    if (hWnd && !::IsWindow(hWnd)) return nullptr;
    FocusDelivery& d = Delivery();
    if (d.depth > 0) {
        // Asked from a handler of the change being delivered: carried out after it.
        if (!d.runningDeferred) {
            d.pending = true;
            d.target = hWnd;
        }
        return Valid(Owners().focus);
    }
    const HWND old = ChangeFocus(hWnd);
    RunDeferredFocus();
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
