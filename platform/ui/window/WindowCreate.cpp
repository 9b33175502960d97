// Window classes, creation and destruction.
#include "platform/ui/window/internal/WindowRecord.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/text/internal/QtText.h"
#include "platform/ui/window/internal/InputState.h"
#include "platform/ui/window/internal/WindowState.h"
#include "platform/ui/window/internal/WndAccess.h"

#include <QScrollBar>
#include <QWidget>
#include <deque>

namespace platform::ui {

namespace {

// Holds the window classes and takes windows from class lookup to their last message. Creation
// enters the record in the table, builds the widget, then sends WM_NCCREATE, WM_CREATE, WM_SIZE
// and WM_MOVE, checking in between that the window still exists. Destruction sends WM_DESTROY from
// parent to children, then WM_NCDESTROY from children to parent, and leaves the widget to a later
// deletion by Qt. Records point to their class, so classes live in a deque, where push_back moves
// no element, and entries are never erased. The deque itself is never freed and so outlasts static
// destruction.
std::deque<WindowClassInfo>& Classes()
{
    static std::deque<WindowClassInfo>* classes = [] {
        auto* c = new std::deque<WindowClassInfo>;
        return c;
    }();
    return *classes;
}

void EnsureBuiltinClasses()
{
    static bool done = false;
    if (done) return;
    // Set before registering, because RegisterWindowClass calls this function again and would
    // otherwise recurse without end.
    done = true;
    WindowClassInfo generic;
    generic.name = "AfxWnd";
    generic.style = CS_DBLCLKS;
    RegisterWindowClass(generic);
    // The same object can be refilled, since registering stores a copy.
    generic.name = "AfxFrameOrView";
    generic.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    RegisterWindowClass(generic);
    RegisterBuiltinControlClasses();
}

}  // namespace

const WindowClassInfo* FindWindowClass(LPCTSTR name)
{
    EnsureBuiltinClasses();
    if (!name) return nullptr;
    for (const WindowClassInfo& c : Classes())
        if (c.name.CompareNoCase(name) == 0) return &c;
    return nullptr;
}

// Returns nullptr when the name is taken, compared without case: "afxwnd" collides with "AfxWnd".
// Otherwise the returned pointer stays valid when more classes are added.
const WindowClassInfo* RegisterWindowClass(const WindowClassInfo& info)
{
    EnsureBuiltinClasses();
    for (const WindowClassInfo& c : Classes())
        if (c.name.CompareNoCase(info.name) == 0) return nullptr;
    Classes().push_back(info);
    return &Classes().back();
}

bool UnregisterWindowClass(LPCTSTR name)
{
    auto& classes = Classes();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (it->name.CompareNoCase(name) != 0) continue;
        // Use is recognised by the address of the entry, the same pointer the records hold in cls.
        for (HWND h : WindowTable::Instance().All())
            if (FindWindowRecord(h)->cls == &*it) return false;  // still in use
        it->name = "";  // the slot stays so that pointers to other classes stay valid
        return true;
    }
    return false;
}

// Tells the parent of a child window, or the owner of any other, about an event in the control.
// The low word carries the id and the high word the code; without a receiver nothing is sent.
void SendCommandToParent(HWND control, UINT code)
{
    WindowRecord* rec = FindWindowRecord(control);
    if (!rec) return;
    HWND parent = rec->IsChild() ? rec->parent : rec->owner;
    if (!parent) return;
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(rec->id), static_cast<WORD>(code)),
                  reinterpret_cast<LPARAM>(control));
}

// Common path of window creation; wnd is the object to bind to the window, or nullptr for none.
// Returns nullptr on failure, also when a handler destroys the window before this function ends.
HWND CreateWindowImpl(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx,
                      int cy, HWND hParent, HMENU menu, LPVOID param, CWnd* wnd)
{
    if (!IsUiThread()) return nullptr;
    const WindowClassInfo* cls = FindWindowClass(className);
    if (!cls) {
        ::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    WindowTable& table = WindowTable::Instance();
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parentRec = FindWindowRecord(hParent);
    if (child && !parentRec) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!child && hParent && parentRec)
        hParent = GetAncestorTopLevel(hParent);  // the owner is a top-level window
    // A top-level window with an unknown owner handle is created without an owner, whereas a child
    // without a valid parent was refused above.
    if (!child && !parentRec) hParent = nullptr;

    if (!child) {
        // A default x overrides y, and a default cx overrides cy: the window goes to 0,0 and gets
        // 640 by 480. Children get no such defaults.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = 640, cy = 480;
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);

    auto shared = std::make_shared<WindowRecord>();
    WindowRecord* rec = shared.get();
    rec->cls = cls;
    // Visibility is held back so that the creation messages reach a window not yet shown; the
    // caller's style is consulted again at the end.
    rec->style = style & ~WS_VISIBLE;
    if (!child && !(style & WS_POPUP)) rec->style |= WS_CAPTION;  // an overlapped window has a caption
    rec->exStyle = exStyle;
    rec->text = windowName ? windowName : "";
    // For a child the menu argument carries the control id. A top-level window gets id 0, and its
    // menu is only passed on in the CREATESTRUCT.
    rec->id = child ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(menu)) : 0;
    if (child)
        rec->parent = hParent;
    else
        rec->owner = hParent;
    // The table takes over the shared pointer. The plain rec is good only as long as the window
    // exists, hence the lookups after messages below.
    HWND h = table.Add(std::move(shared));
    if (child)
        parentRec->children.push_back(h);
    else
        table.TopLevels().push_back(h);

    QWidget* parentWidget = parentRec ? parentRec->widget.data() : nullptr;
    QWidget* widget = cls->createWidget ? cls->createWidget(*rec, parentWidget) : new QWidget(parentWidget);
    if (!child) {
        widget->setWindowFlags(TopLevelFlags(rec->style, rec->exStyle));
        widget->setWindowTitle(ToQString(rec->text));
    }
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    widget->setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt reports mouse moves only while a button is down.
    widget->setMouseTracking(true);
    widget->setVisible(false);
    rec->widget = widget;
    table.MapObject(widget, h);
    InstallEventBridge(widget);
    // Further objects that belong to this window: their events are mapped to the same handle as
    // those of the main widget.
    for (const QPointer<QObject>& o : rec->eventObjects) {
        if (!o) continue;
        table.MapObject(o.data(), h);
        InstallEventBridge(o.data());
        if (auto* w = qobject_cast<QWidget*>(o.data())) {
            w->setFocusPolicy(Qt::NoFocus);
            w->setMouseTracking(true);
        }
    }
    LayoutNonClient(*rec);
    if (!child) ApplyTopLevelFlags(*rec);  // the owner as transient parent
    PlaceWidget(*rec, QRect(x, y, cx, cy));
    // A new Qt child is stacked on top of its siblings and would cover the parent's bars.
    if (parentRec) RaiseScrollBars(*parentRec);
    SyncMouseTransparency(*rec);
    rec->reportedPos = QPoint(x, y);

    // Bound before the first message, so the object already has its handle when WM_NCCREATE is
    // sent.
    if (wnd) {
        rec->wnd = wnd;
        rec->routesToWnd = true;
        rec->createdByWnd = true;
        wnd->m_hWnd = h;
        WndAccess::PreSubclassWindow(wnd);
    }

    // The structure lists cy before cx and y before x. The style is the one the caller asked for,
    // with WS_VISIBLE still in it.
    CREATESTRUCT cs{param,      nullptr,   menu,   hParent, cy, cx, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    if (!::SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // A refused WM_NCCREATE skips WM_DESTROY and the notice to the parent, but WM_NCDESTROY is
        // still sent.
        DestroyWindowImpl(h, false);
        return nullptr;
    }
    // Here the window counts as created, so a refusal goes through the full destruction with
    // WM_DESTROY.
    if (::SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        ::DestroyWindow(h);
        return nullptr;
    }
    rec = FindWindowRecord(h);
    if (!rec) return nullptr;  // destroyed while being created

    // The first WM_SIZE and WM_MOVE.
    const QSize client = rec->ClientSize();
    // Recorded before sending, so code running inside the handler finds this size already noted.
    rec->sizeReported = true;
    rec->reportedClientSize = client;
    ::SendMessage(h, WM_SIZE, SIZE_RESTORED,
                  MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    rec = FindWindowRecord(h);
    if (!rec) return nullptr;
    const QRect placed = WindowRectInParent(*rec);
    // Computed afresh, as earlier handlers may have moved the window. A window at 100,80 with its
    // client origin at 8,30 reports 108,110.
    const QPoint clientPos = placed.topLeft() + rec->ClientOrigin();
    rec->reportedPos = clientPos;
    ::SendMessage(h, WM_MOVE, 0, PointToLParam(clientPos.x(), clientPos.y()));
    if (!FindWindowRecord(h)) return nullptr;

    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && ::IsWindow(hParent))
        ::SendMessage(hParent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(rec->id)),
                      reinterpret_cast<LPARAM>(h));
    if ((style & WS_VISIBLE) && ::IsWindow(h)) {
        if (style & WS_MAXIMIZE)
            ::ShowWindow(h, SW_SHOWMAXIMIZED);
        else
            SetVisibility(h, true, child ? false : true);
    }
    // Showing the window sends messages too, so it may be gone by now.
    return ::IsWindow(h) ? h : nullptr;
}

namespace {

// Sends WM_DESTROY to the window first, then down its tree. The list of children is copied because
// handlers may change it, and each handle is looked up again before use.
void SendDestroyTree(HWND h)
{
    ::SendMessage(h, WM_DESTROY, 0, 0);
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return;
    const std::vector<HWND> children = rec->children;
    for (HWND c : children) {
        WindowRecord* cr = FindWindowRecord(c);
        if (!cr || cr->destroying) continue;
        // Makes a DestroyWindow on this child from a handler return FALSE, so it does not get
        // WM_DESTROY twice.
        cr->destroying = true;
        SendDestroyTree(c);
    }
}

// Cuts the links to a window that is going: input, timers, event mapping, parent and CWnd objects.
// The widget itself is not deleted here. Removal from the table comes last, and the caller must
// hold a shared pointer because rec is still in use until then.
void ForgetWindow(HWND h, WindowRecord& rec)
{
    WindowTable& table = WindowTable::Instance();
    ForgetInputReferences(h);
    KillTimersOf(h);
    if (rec.widget) {
        // The widget lives on until Qt deletes it; unmapped, its late events no longer lead to
        // this handle.
        table.UnmapObject(rec.widget.data());
        RemoveEventBridge(rec.widget.data());
    }
    for (const QPointer<QObject>& o : rec.eventObjects)
        if (o) {
            table.UnmapObject(o.data());
            RemoveEventBridge(o.data());
        }
    if (WindowRecord* parent = FindWindowRecord(rec.parent))
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), h),
                               parent->children.end());
    if (rec.wnd) {
        // Attached but not subclassed, or detached by nobody: the object stays, without window.
        rec.wnd->m_hWnd = nullptr;
        rec.wnd = nullptr;
    }
    if (rec.tempWnd) rec.tempWnd->m_hWnd = nullptr;
    table.Remove(h);
}

void NcDestroyTree(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return;
    // A copy, since ForgetWindow erases each child from the parent's own list while the loop runs.
    const std::vector<HWND> children = rec->children;
    for (HWND c : children) NcDestroyTree(c);
    auto keep = WindowTable::Instance().FindShared(h);  // valid while the last message is handled
    ::SendMessage(h, WM_NCDESTROY, 0, 0);
    rec = keep.get();
    // A record already marked as destroyed is not cleaned up a second time.
    if (rec && !rec->destroyed) ForgetWindow(h, *rec);
}

}  // namespace

// Destroys a window with its children and the top-level windows it owns. A second call for the
// same window, for example from its WM_DESTROY handler, returns FALSE. The shared pointer keeps
// the record readable to the end, and sendDestroy is false only for a window that refused
// WM_NCCREATE.
BOOL DestroyWindowImpl(HWND h, bool sendDestroy)
{
    auto shared = WindowTable::Instance().FindShared(h);
    if (!shared || shared->destroying) return FALSE;
    WindowRecord* rec = shared.get();
    rec->destroying = true;

    // Owned top-level windows go first.
    for (HWND other : std::vector<HWND>(WindowTable::Instance().TopLevels()))
        if (WindowRecord* o = FindWindowRecord(other); o && o->owner == h) ::DestroyWindow(other);

    if (sendDestroy && rec->IsChild() && !(rec->exStyle & WS_EX_NOPARENTNOTIFY) && ::IsWindow(rec->parent))
        ::SendMessage(rec->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(rec->id)),
                      reinterpret_cast<LPARAM>(h));
    LoseInputBeforeDestroy(h);

    // A guarded pointer, because a handler may delete the widget before the last step.
    QPointer<QWidget> widget = rec->widget;
    if (widget) widget->setVisible(false);
    if (sendDestroy) SendDestroyTree(h);
    NcDestroyTree(h);

    if (widget) {
        // Later: a handler of the widget's own event may still be running.
        widget->setParent(nullptr);
        // Takes the widgets of child windows along: NcDestroyTree only unmapped them, and they are
        // still Qt children of this one.
        widget->deleteLater();
    }
    return TRUE;
}

}  // namespace platform::ui

using namespace platform::ui;

HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE, LPVOID lpParam)
{
    return CreateWindowImpl(dwExStyle, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                            hMenu, lpParam, nullptr);
}

BOOL DestroyWindow(HWND hWnd)
{
    if (!IsUiThread()) return FALSE;
    return DestroyWindowImpl(hWnd, true);
}

// On the user-interface thread the record is looked up directly; other threads ask the table
// through IsValid and never handle a record pointer.
BOOL IsWindow(HWND hWnd)
{
    if (!hWnd) return FALSE;
    if (IsUiThread()) return FindWindowRecord(hWnd) != nullptr;
    return WindowTable::Instance().IsValid(hWnd);
}

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName) return 0;
    WindowClassInfo info;
    info.name = wc->lpszClassName;
    info.style = wc->style;
    info.proc = wc->lpfnWndProc;
    info.cursor = wc->hCursor;
    info.background = wc->hbrBackground;
    info.icon = wc->hIcon;
    const WindowClassInfo* c = RegisterWindowClass(info);
    if (!c) {
        ::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // A running number that signals success; the class functions here look classes up by name, not
    // by this value.
    static ATOM next = 0xC000;
    return next++;
}

BOOL UnregisterClass(LPCTSTR lpClassName, HINSTANCE)
{
    return UnregisterWindowClass(lpClassName) ? TRUE : FALSE;
}

// A class without its own procedure reports DefWindowProc, so the caller gets one it can call. The
// returned name points into the class entry and is not the caller's to free.
BOOL GetClassInfo(HINSTANCE, LPCTSTR lpClassName, LPWNDCLASS wc)
{
    const WindowClassInfo* c = FindWindowClass(lpClassName);
    if (!c || !wc) return FALSE;
    *wc = WNDCLASS{c->style,  c->proc ? c->proc : &::DefWindowProc,
                   0,         0,
                   nullptr,   c->icon,
                   c->cursor, c->background,
                   nullptr,   c->name.GetString()};
    return TRUE;
}

int GetClassName(HWND hWnd, LPTSTR buf, int n)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !buf || n <= 0) return 0;
    const CString& name = rec->cls->name;
    // Leaves room for the terminator: "AfxWnd" in a buffer of 5 becomes "AfxW", and 4 is returned.
    const int len = std::min(name.GetLength(), n - 1);
    std::memcpy(buf, name.GetString(), static_cast<size_t>(len));
    buf[len] = '\0';
    return len;
}
