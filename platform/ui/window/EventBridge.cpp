// Qt events become window messages here. The widget of a window gets this filter; a mouse,
// wheel, key, paint or context-menu event is turned into its message, pre-translated and
// dispatched, and the Qt event is consumed. A wrapped Qt widget's own handling of the event
// runs only when its class procedure reaches the default for that message (DeliverQtEvent).
#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/DC.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "platform/ui/window/internal/InputState.h"
#include "platform/ui/window/internal/WindowState.h"

#include "platform/base/Time.h"
#include "platform/base/codepage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QWheelEvent>

namespace platform::ui {

namespace {

// A Qt event being handed to its widget by a default procedure.
struct Delivery
{
    QObject* target;
    QEvent* event;
    // Parents are recognised by this type and not by the event pointer, since Qt can offer them a
    // copy of the event.
    QEvent::Type type;
    // The delivery this one is nested in, null for the outermost; DeliveryScope makes it current
    // again at the end.
    Delivery* outer;
};
// The innermost delivery on this thread. EventBridge::Filter reads it to tell an event on its way
// to the widget from a new one.
thread_local Delivery* t_delivery = nullptr;

// A delivery is the current one while Qt handles its event (also when that throws).
struct DeliveryScope
{
    explicit DeliveryScope(Delivery* d) : delivery(d) { t_delivery = d; }
    ~DeliveryScope() { t_delivery = delivery->outer; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
    Delivery* delivery;
};

// An object does not count as its own ancestor.
bool IsAncestor(QObject* maybeAncestor, QObject* o)
{
    for (QObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (p == maybeAncestor) return true;
    return false;
}

// A disabled window blocks its children as well, so the chain is followed from h up to its
// top-level window. An enabled button in a disabled dialog is thus blocked.
bool InputBlocked(HWND h)
{
    for (WindowRecord* rec = FindWindowRecord(h); rec;
         rec = rec->IsChild() ? FindWindowRecord(rec->parent) : nullptr)
        if (rec->style & WS_DISABLED) return true;
    return false;
}

// The event may come from a widget inside the window's widget, whose positions are relative to
// itself; they are mapped to the window's widget.
QPoint InWindowWidget(const WindowRecord& rec, QObject* o, QPoint p)
{
    if (o == rec.widget || !rec.widget) return p;
    auto* w = qobject_cast<QWidget*>(o);
    return w ? w->mapTo(rec.widget, p) : p;
}

// The time and the cursor position are taken at this moment, so the handlers must call NoteCursor
// before they build a message.
MSG MakeMsg(HWND h, UINT message, WPARAM w, LPARAM l)
{
    return MSG{h, message, w, l, ::GetTickCount(), Input().cursor};
}

// Buttons, modifiers and cursor are noted before the checks, so the input state stays right even
// when the window gets no message. The window with the capture comes before the one under the
// mouse. EventBridge::Filter consumes the event whatever this returns.
bool HandleMouse(HWND h, WindowRecord& rec, QObject* o, QMouseEvent* me)
{
    NoteButtons(me->buttons());
    NoteModifiers(me->modifiers());
    const QPoint global = me->globalPosition().toPoint();
    NoteCursor(global);

    HWND target = h;
    const HWND capture = ::GetCapture();
    if (capture && capture != h) target = capture;
    WindowRecord* trec = FindWindowRecord(target);
    if (!trec || !trec->widget) return true;
    if (InputBlocked(target)) {
        // Only the press is passed on, so a click on a disabled window is reported once and not
        // again on release.
        if (me->type() == QEvent::MouseButtonPress) ClickOnDisabledTopLevel(GetAncestorTopLevel(target));
        return true;
    }

    // With the capture in another window the event's own position is relative to the wrong widget,
    // so the global one is mapped. The result can lie outside the client area, also with negative
    // coordinates.
    QPoint client;
    if (target == h)
        client = InWindowWidget(rec, o, me->position().toPoint()) - rec.ClientOrigin();
    else
        client = trec->widget->mapFromGlobal(global) - trec->ClientOrigin();

    UINT message = 0;
    const bool dbl = trec->cls && (trec->cls->style & CS_DBLCLKS);
    switch (me->type()) {
        case QEvent::MouseMove:
            message = WM_MOUSEMOVE;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Without CS_DBLCLKS the second press of a double click is an ordinary button down, so
            // the window sees down, up, down, up.
            const bool isDbl = me->type() == QEvent::MouseButtonDblClick && dbl;
            switch (me->button()) {
                case Qt::LeftButton:
                    message = isDbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                    break;
                case Qt::RightButton:
                    message = isDbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
                    break;
                case Qt::MiddleButton:
                    message = isDbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
                    break;
                default:
                    // Further buttons have no message here; their events are still consumed.
                    return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            switch (me->button()) {
                case Qt::LeftButton:
                    message = WM_LBUTTONUP;
                    break;
                case Qt::RightButton:
                    message = WM_RBUTTONUP;
                    break;
                case Qt::MiddleButton:
                    message = WM_MBUTTONUP;
                    break;
                default:
                    return true;
            }
            break;
        default:
            return false;
    }
    // The mouse is over the window it went to; the window it left hears of it when it asked.
    const HWND previous = Input().mouseWindow;
    // While the mouse is captured no window is told that it was left.
    if (previous != h && !capture) {
        if (WindowRecord* prev = FindWindowRecord(previous)) {
            prev->mouseInside = false;
            if (prev->trackMouse & TME_LEAVE) {
                // A request for WM_MOUSELEAVE holds for one message; the window has to ask again
                // to hear of the next leave.
                prev->trackMouse &= ~TME_LEAVE;
                ::PostMessage(previous, WM_MOUSELEAVE, 0, 0);
            }
        }
    }
    rec.mouseInside = true;
    Input().mouseWindow = target;
    // Windows sends no WM_SETCURSOR while the mouse is captured. The low word is the hit-test code
    // and the high word the mouse message that caused it.
    if (!capture)
        ::SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                      MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
    // The WM_SETCURSOR handler may have destroyed the window.
    if (!::IsWindow(target)) return true;
    MSG msg = MakeMsg(target, message, MouseKeyFlags(), PointToLParam(client.x(), client.y()));
    // wParam is kept beside the event so that DeliverQtEvent can see whether a handler passed on
    // another value.
    QtEventContext ctx{o, me, message, msg.wParam};
    // The Qt event belongs to a widget of h, so a capture window elsewhere gets the message
    // without it.
    PumpMessage(msg, target == h ? &ctx : nullptr);
    return true;
}

bool HandleWheel(HWND h, QObject* o, QWheelEvent* we)
{
    NoteButtons(we->buttons());
    NoteModifiers(we->modifiers());
    const QPoint global = we->globalPosition().toPoint();
    NoteCursor(global);
    if (InputBlocked(h)) return true;
    const QPoint delta = we->angleDelta();
    // An event that moves on neither axis counts as vertical with distance 0; the horizontal
    // message needs a pure x movement.
    const bool vertical = delta.y() != 0 || delta.x() == 0;
    const UINT message = vertical ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
    const int d = vertical ? delta.y() : delta.x();
    // The distance goes into the high word as a signed 16-bit value, so -120 becomes 0xFF88. The
    // position is in screen coordinates, unlike that of the other mouse messages.
    MSG msg = MakeMsg(
        h, message, MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<SHORT>(d))),
        PointToLParam(global.x(), global.y()));
    QtEventContext ctx{o, we, message, msg.wParam};
    PumpMessage(msg, &ctx);
    return true;
}

// These keys get bit 24 in lParam, by which a window can tell, for instance, an arrow key from the
// same key of the numeric pad.
bool IsExtendedKey(UINT vk)
{
    switch (vk) {
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_DIVIDE:
        case VK_NUMLOCK:
        case VK_RCONTROL:
        case VK_RMENU:
        case VK_APPS:
        case VK_LWIN:
        case VK_RWIN:
            return true;
        default:
            return false;
    }
}

// The character of a key press as the keyboard translation gives it, 0 for none.
int CharOfKey(const QKeyEvent* ke, UINT vk)
{
    const Qt::KeyboardModifiers m = ke->modifiers();
    const bool ctrl = (m & Qt::ControlModifier) != 0, alt = (m & Qt::AltModifier) != 0;
    // Qt may report the text 0x7F for Delete, but Windows makes no character of it.
    if (vk == VK_DELETE) return 0;
    // Ctrl with a letter gives its control code: Ctrl+C is 'C' - 'A' + 1 = 3. Ctrl together with
    // Alt is left out because AltGr arrives so and types characters such as '@'.
    if (ctrl && !alt) {
        if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);
        if (vk == VK_RETURN) return 0x0A;
        if (vk == VK_BACK) return 0x7F;
        return 0;
    }
    switch (vk) {
        case VK_RETURN:
            return '\r';
        case VK_ESCAPE:
            return 0x1B;
        case VK_BACK:
            return 0x08;
        case VK_TAB:
            return '\t';
        default:
            break;
    }
    const QString text = ke->text();
    if (text.isEmpty()) return 0;
    const char32_t cp = text.at(0).unicode();
    // Control codes come only from the cases above, so whatever else Qt reports in that range
    // gives no character.
    if (cp < 0x20 || cp == 0x7F) return 0;
    // The cast keeps characters above 0x7F positive: an a umlaut is 0xE4 and not a negative int.
    return static_cast<unsigned char>(codepage::UnicodeToCp1252(cp));
}

// Keys at a window that a modal window disabled go to the window with the focus (see
// KeyTargetWhileBlocked), with that window's widget; false: they are dropped.
bool RedirectBlockedKeys(HWND& h, QObject*& o)
{
    // An unblocked window keeps its keys, and h and o stay as they are.
    if (!InputBlocked(h)) return true;
    const HWND to = KeyTargetWhileBlocked(h);
    WindowRecord* rec = FindWindowRecord(to);
    // A target that is itself blocked, or has no widget, gets nothing.
    if (!rec || !rec->widget || InputBlocked(to)) return false;
    // Both are changed together, so the message and the Qt event that goes with it name the same
    // window.
    h = to;
    o = rec->widget;
    return true;
}

bool HandleKey(HWND h, QObject* o, QKeyEvent* ke)
{
    NoteModifiers(ke->modifiers());
    NoteLockStates(ke->nativeModifiers());  // the state before this key
    const UINT vk = VkFromQtKey(ke->key(), ke->modifiers());
    const bool press = ke->type() == QEvent::KeyPress;
    // Noted before a blocked key can be dropped, so the key state does not miss a press or
    // release.
    NoteKey(vk, press);
    if (!RedirectBlockedKeys(h, o)) return true;
    const bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
    // Alt makes a system key unless Ctrl is down too, as with AltGr, whose characters must arrive
    // as WM_CHAR. F10 and Alt itself are system keys in any case.
    const bool sys = (alt && !(ke->modifiers() & Qt::ControlModifier)) || vk == VK_F10 || vk == VK_MENU;
    // The low word is the repeat count 1 and bits 16 to 23 are the scan code. Bit 24 marks an
    // extended key, 29 Alt, 30 a key that was down before and 31 a release. The release of the
    // left arrow with scan code 0x4B gives 0xC14B0001.
    DWORD l = 1u | ((static_cast<DWORD>(ke->nativeScanCode()) & 0xFF) << 16);
    if (IsExtendedKey(vk)) l |= 1u << 24;
    if (alt) l |= 1u << 29;
    if (!press || ke->isAutoRepeat()) l |= 1u << 30;
    if (!press) l |= 1u << 31;

    if (!press) {
        if (vk == 0) return true;  // a key without a virtual key sent only its character
        const UINT message = sys ? WM_SYSKEYUP : WM_KEYUP;
        MSG msg = MakeMsg(h, message, vk, static_cast<LPARAM>(l));
        QtEventContext ctx{o, ke, message, vk};
        PumpMessage(msg, &ctx);
        return true;
    }
    const int ch = CharOfKey(ke, vk);
    if (vk != 0) {
        const UINT message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
        MSG msg = MakeMsg(h, message, vk, static_cast<LPARAM>(l));
        // A key with a character reaches Qt at its WM_CHAR: the key down carries the event
        // for that message, so a class procedure does not type it a second time.
        QtEventContext ctx{o, ke, ch ? WM_CHAR : message, ch ? static_cast<WPARAM>(ch) : vk};
        if (PumpMessage(msg, &ctx)) return true;  // an accelerator took it: no character
    }
    // The key-down handler may have destroyed the window. A key without a virtual key starts here,
    // with its character alone.
    if (ch && ::IsWindow(h)) {
        const UINT message = sys ? WM_SYSCHAR : WM_CHAR;
        MSG msg = MakeMsg(h, message, static_cast<WPARAM>(ch), static_cast<LPARAM>(l));
        QtEventContext ctx{o, ke, message, static_cast<WPARAM>(ch)};
        PumpMessage(msg, &ctx);
    }
    return true;
}

// Text committed by an input method (a dead key, compose) goes to the window as WM_CHAR, one
// message per character in cp1252, as typed keys do; the composition still on the way is left
// to the widget to show.
bool HandleInputMethod(HWND h, QObject* o, QInputMethodEvent* ie)
{
    const QString commit = ie->commitString();
    // Composition text alone is not consumed, so the widget handles the event itself.
    if (commit.isEmpty()) return false;
    if (!RedirectBlockedKeys(h, o)) return true;
    const QList<QInputMethodEvent::Attribute> attributes = ie->attributes();
    const QString preedit = ie->preeditString();
    // The handlers of the characters below may delete the widget.
    QPointer<QObject> target = o;
    // Runs by code point, so a surrogate pair makes one message and not two.
    for (const char32_t cp : commit.toUcs4()) {
        if (!::IsWindow(h)) return true;
        const unsigned char ch = static_cast<unsigned char>(codepage::UnicodeToCp1252(cp));
        // An lParam of 1 is a repeat count of one without scan code or flags, as no key stands
        // behind the character.
        MSG msg = MakeMsg(h, WM_CHAR, ch, 1);
        PumpMessage(msg, nullptr);
    }
    if (target && ::IsWindow(h) && (!preedit.isEmpty() || !attributes.isEmpty())) {
        // Built without the commit text, which already went out as WM_CHAR and would otherwise be
        // inserted twice.
        QInputMethodEvent rest(preedit, attributes);
        SendQtEventDirect(target, &rest);
    }
    return true;
}

bool HandlePaint(HWND h, WindowRecord& rec, QObject* o, QPaintEvent* pe)
{
    QWidget* paintWidget = rec.paintWidget ? rec.paintWidget.data() : rec.widget.data();
    // Another widget of the window paints itself; false leaves the event to it.
    if (o != paintWidget || !paintWidget) return false;
    // A separate paint widget begins at the client corner. Only the window's own widget has an
    // offset between its corner and the client area.
    const QPoint origin = paintWidget == rec.widget ? rec.ClientOrigin() : QPoint();
    const QSize clientSize = paintWidget == rec.widget ? rec.ClientSize() : paintWidget->size();
    // Moved to client coordinates and clipped: a 100 by 50 area at (0,0) with the origin at (2,2)
    // becomes 98 by 48 at (0,0), if the client area is that large.
    const QRect paint = pe->rect().translated(-origin) & QRect(QPoint(0, 0), clientSize);
    // The wish to skip erasing holds for one paint. It is cleared before the messages go out, so
    // what a handler asks for during this paint counts for the next.
    const bool erase = !rec.eraseNoneRequested;
    rec.eraseNoneRequested = false;
    rec.pendingUpdate = QRect();
    QPointer<QWidget> guard = paintWidget;
    if (!paint.isEmpty()) {
        bool erased = true;
        if (erase) {
            HDC hdc = CreatePaintContext(h, paintWidget, origin, paint);
            erased = DispatchToWindow(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
            // Ended before WM_PAINT begins, because Qt allows one active painter on a widget at a
            // time.
            DeletePaintContext(hdc);
        }
        // The erase handler may have destroyed the window or its widget.
        if (::IsWindow(h) && guard) {
            PaintEventScope scope(h, paintWidget, origin, paint, erased);
            QtEventContext ctx{o, pe, WM_PAINT, 0};
            DispatchToWindow(h, WM_PAINT, 0, 0, &ctx);
        }
    }
    // rec may be gone after the handlers, so the record is looked up again. The frame is drawn
    // only where the window's own widget was painted and is no wrapped Qt widget.
    if (WindowRecord* again = FindWindowRecord(h);
        again && guard && paintWidget == again->widget && !(again->cls && again->cls->wrapsQtWidget))
        PaintNonClient(*again, paintWidget);
    return true;
}

bool HandleContextMenu(HWND h, WindowRecord& rec, QObject* o, QContextMenuEvent* ce)
{
    const bool wrapped = rec.cls && rec.cls->wrapsQtWidget;
    const bool keyboard = ce->reason() == QContextMenuEvent::Keyboard;
    if (!wrapped && !keyboard) return true;  // made from WM_RBUTTONUP by the default procedure
    const QPoint g = ce->globalPos();
    // A menu asked for by key has no mouse position: both halves are 0xFFFF, which read as signed
    // give -1 and -1.
    const LPARAM l =
        keyboard ? static_cast<LPARAM>(static_cast<DWORD>(0xFFFFFFFF)) : PointToLParam(g.x(), g.y());
    QtEventContext ctx{o, ce, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h)};
    // Only a wrapped widget gets the Qt event along, so its own menu can appear when the message
    // reaches the default.
    DispatchToWindow(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), l, wrapped ? &ctx : nullptr);
    return true;
}

void HandleGeometry(HWND h, WindowRecord& rec, QObject* o, QEvent::Type type)
{
    if (o != rec.widget) return;
    if (type == QEvent::Resize) {
        UpdateScrollBarWidgets(rec);
        // After a change of size the next paint erases the background, even if an earlier request
        // asked for none.
        rec.eraseNoneRequested = false;
    }
    if (rec.inSetWindowPos || !rec.sizeReported) return;
    // Only a change that Qt made itself (a window resized by the window system) is reported.
    const QPoint clientPos = rec.IsChild() ? WindowRectInParent(rec).topLeft() + rec.ClientOrigin()
                                           : rec.widget->geometry().topLeft() + rec.ClientOrigin();
    const bool moved = clientPos != rec.reportedPos;
    const bool sized = rec.ClientSize() != rec.reportedClientSize;
    // Move and Resize events that leave place and client size as last reported send nothing.
    if (!moved && !sized) return;
    const QRect place = WindowRectInParent(rec);
    // The rectangle covers the whole window although the comparison used its client area. A window
    // that only changed its size carries SWP_NOMOVE, one that only moved SWP_NOSIZE.
    WINDOWPOS wp{h,
                 nullptr,
                 place.x(),
                 place.y(),
                 place.width(),
                 place.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE)};
    ::SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
}

class EventBridge : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        bool handled = true;  // an event whose handler threw is consumed
        RunAtEventBoundary([&] { handled = Filter(o, e); });
        return handled;
    }

private:
    static bool Filter(QObject* o, QEvent* e)
    {
        if (Delivery* d = t_delivery) {
            // Qt passing an event that the widget ignored on to its parents: windows do not.
            if (o != d->target && e->type() == d->type && IsAncestor(o, d->target)) {
                e->accept();
                return true;
            }
            // The event that a default procedure is delivering meets this filter again at its
            // target. It has to pass to the widget here, or it would become a message once more,
            // without end.
            if (e == d->event) return false;
        }
        const HWND h = WindowTable::Instance().FromObject(o);
        WindowRecord* rec = h ? FindWindowRecord(h) : nullptr;
        // Objects that are no window, and windows on their way out, are left to Qt.
        if (!rec || rec->destroying) return false;
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                HandleMouse(h, *rec, o, static_cast<QMouseEvent*>(e));
                // Accepted so that Qt does not offer the event to the parent widget as well.
                e->accept();
                return true;
            case QEvent::Wheel:
                HandleWheel(h, o, static_cast<QWheelEvent*>(e));
                e->accept();
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                HandleKey(h, o, static_cast<QKeyEvent*>(e));
                e->accept();
                return true;
            case QEvent::InputMethod:
                if (!HandleInputMethod(h, o, static_cast<QInputMethodEvent*>(e))) return false;
                e->accept();
                return true;
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                e->ignore();  // windows take no drops
                return true;
            case QEvent::Paint:
                return HandlePaint(h, *rec, o, static_cast<QPaintEvent*>(e));
            case QEvent::ContextMenu:
                HandleContextMenu(h, *rec, o, static_cast<QContextMenuEvent*>(e));
                e->accept();
                return true;
            case QEvent::Close:
                if (o != rec->widget) return false;
                // Ignored so that Qt does not hide the window on its own. The command leads
                // through the default procedure to WM_CLOSE and from there to DestroyWindow, and a
                // handler can stop it at each step.
                e->ignore();
                ::SendMessage(h, WM_SYSCOMMAND, 0xF060, 0);
                return true;
            case QEvent::Resize:
            case QEvent::Move:
                HandleGeometry(h, *rec, o, e->type());
                // Qt still needs the event for its own layout.
                return false;
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
                if (o == rec->widget && !rec->IsChild())
                    NoteQtActivation(h, e->type() == QEvent::WindowActivate);
                return false;
            case QEvent::Enter:
                rec->mouseInside = true;
                return false;
            case QEvent::Leave:
                rec->mouseInside = false;
                if (rec->trackMouse & TME_LEAVE) {
                    // Cleared here as in HandleMouse, so whichever of the two notices the leave
                    // first posts the only message.
                    rec->trackMouse &= ~TME_LEAVE;
                    ::PostMessage(h, WM_MOUSELEAVE, 0, 0);
                }
                return false;
            default:
                return false;
        }
    }
};

EventBridge* Bridge()
{
    static EventBridge* bridge = new EventBridge;  // lives until the process ends
    return bridge;
}

// Qt's own widgets inside a window (scroll bars, the parts of a wrapped widget) that are no
// window of ours: no input while their top-level window is disabled, which Qt does not know of.
class DisabledTopLevelGuard : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The filter sits on the application and sees the events of all its objects, so everything
        // but input is let through first.
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
                break;
            default:
                return false;
        }
        if (!o->isWidgetType()) return false;
        const WindowTable& table = WindowTable::Instance();
        if (table.FromObject(o)) return false;  // a window's own: the bridge decides
        // The part itself is unknown to the table; the widget at the top of its parent chain leads
        // to the window whose style decides.
        const HWND top = table.FromObject(static_cast<QWidget*>(o)->window());
        WindowRecord* rec = top ? FindWindowRecord(top) : nullptr;
        if (!rec || !(rec->style & WS_DISABLED)) return false;
        e->accept();
        return true;
    }
};

}  // namespace

void InstallEventBridge(QObject* o)
{
    static QPointer<QObject> guard;  // a child of the application: goes with it
    // The guard is made with the first window object and serves all later ones. The pointer is
    // null again once the application is gone, so the next application gets its own.
    if (!guard)
        if (QCoreApplication* app = QCoreApplication::instance()) {
            guard = new DisabledTopLevelGuard;
            guard->setParent(app);
            app->installEventFilter(guard);
        }
    o->installEventFilter(Bridge());
}
void RemoveEventBridge(QObject* o)
{
    o->removeEventFilter(Bridge());
}

// Hands an event to a widget without making a message of it: the delivery lets it through
// EventBridge::Filter. The result tells whether the widget accepted it.
bool SendQtEventDirect(QObject* target, QEvent* e)
{
    if (!target || !e) return false;
    Delivery d{target, e, e->type(), t_delivery};
    DeliveryScope scope(&d);
    // Set beforehand, so a cleared flag afterwards means that the widget ignored the event.
    e->setAccepted(true);
    QApplication::instance()->notify(target, e);
    return e->isAccepted();
}

bool DeliverQtEvent(HWND h, UINT msg, WPARAM wParam, bool* accepted)
{
    DispatchFrame* f = CurrentDispatchFrame();
    // Delivers only for the message the context names, at the same window, and once. The key down
    // of a typed letter names WM_CHAR, so its default gets false here and the widget sees the key
    // press at the character.
    if (!f || !f->qt || f->msg.hwnd != h || f->qt->message != msg || f->qt->delivered || !f->qt->event)
        return false;
    QtEventContext* ctx = f->qt;
    // Set before Qt runs, so a nested default for the same message does not deliver the event
    // twice.
    ctx->delivered = true;
    QObject* target = ctx->target;
    // A context without a target falls back to the window's own widget, looked up now because a
    // handler may have removed it.
    if (!target) {
        WindowRecord* rec = FindWindowRecord(h);
        target = rec ? rec->widget.data() : nullptr;
    }
    if (!target) return false;
    QEvent* e = ctx->event;
    std::unique_ptr<QKeyEvent> changed;
    if ((msg == WM_CHAR || msg == WM_SYSCHAR) && wParam != ctx->wParam) {
        // A handler passed on another character.
        auto* ke = static_cast<QKeyEvent*>(e);
        // Ctrl is dropped so that the widget types the new character instead of taking it for a
        // shortcut. changed owns the event until the delivery is over.
        changed = KeyEventForChar(static_cast<unsigned char>(wParam), ke->modifiers() & ~Qt::ControlModifier);
        e = changed.get();
    }
    Delivery d{target, e, e->type(), t_delivery};
    DeliveryScope scope(&d);
    e->setAccepted(true);
    QApplication::instance()->notify(target, e);
    if (accepted) *accepted = e->isAccepted();
    return true;
}

}  // namespace platform::ui
