// The table of window records behind HWND (internal to the window layer).
//
// A handle is a slot in the table and the generation of that slot: destroying a window frees
// its slot and advances the generation, so an old handle never finds a newer window. Records
// are shared: a message being handled keeps its window's record alive, and the table lets go of
// it when the window is destroyed.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/defs/Geometry.h"
#include "platform/ui/defs/WinStyles.h"
#include "platform/ui/defs/WinMessages.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CWnd;
class QScrollBar;
class QObject;

namespace platform::ui {

struct WindowRecord;

// Per-class state of a built-in control (check state of a button and the like).
struct ControlState
{
    virtual ~ControlState() = default;
};

struct ScrollBarState
{
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
    bool disabled = false;
    QPointer<QScrollBar> bar;
};

// A registered window class.
struct WindowClassInfo
{
    CString name;
    UINT style = 0;
    WNDPROC proc = nullptr;  // the class's window procedure
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    // The widget that shows a window of the class (nullptr: a plain widget of our own).
    QWidget* (*createWidget)(WindowRecord& rec, QWidget* parent) = nullptr;
    // The type of the temporary object of CWnd::FromHandle (nullptr: a CWnd).
    CWnd* (*createTempWnd)() = nullptr;
    // A wrapped Qt widget: it paints its own frame and takes no client insets.
    bool wrapsQtWidget = false;
    // WS_VSCROLL and WS_HSCROLL are for a list of its own (a combo box's drop-down list): the
    // window itself has no scroll bars.
    bool scrollStylesForList = false;
};

struct WindowRecord
{
    HWND hwnd = nullptr;
    const WindowClassInfo* cls = nullptr;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CString text;
    HWND parent = nullptr;       // for WS_CHILD windows
    HWND owner = nullptr;        // for top-level windows
    std::vector<HWND> children;  // in creation order, changed by SetWindowPos
    QPointer<QWidget> widget;
    QPointer<QWidget> paintWidget;                // whose paint events become WM_PAINT (nullptr: widget)
    std::vector<QPointer<QObject>> eventObjects;  // further objects whose events are this window's
    CWnd* wnd = nullptr;                          // the permanent CWnd
    bool routesToWnd = false;   // messages go through wnd->WindowProc (created by CWnd or subclassed)
    bool createdByWnd = false;  // made by CWnd::CreateEx
    std::unique_ptr<CWnd> tempWnd;
    HFONT font = nullptr;
    LONG_PTR userData = 0;
    HANDLE image = nullptr;  // STM_SETIMAGE, BM_SETIMAGE: a bitmap or an icon handle
    UINT imageType = 0;      // IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR
    ScrollBarState scroll[2];
    QMargins insets;  // non-client area inside the widget: borders and scroll bars
    int menuBarHeight = 0;  // a top-level window's menu bar, at the top of the non-client area
    bool redraw = true;
    bool eraseNoneRequested = false;  // only InvalidateRect(..., FALSE) since the last paint
    QRect pendingUpdate;              // invalidated and not painted yet (client coordinates)
    bool inSetWindowPos = false;
    bool sizeReported = false;
    QSize reportedClientSize;
    QPoint reportedPos;
    int handlerDepth = 0;        // messages of this window being handled
    int descendantHandlers = 0;  // messages of its descendants being handled
    bool destroying = false;     // DestroyWindow has begun
    bool destroyed = false;      // gone from the table
    DWORD trackMouse = 0;        // TME_ flags of TrackMouseEvent
    bool mouseInside = false;
    HCURSOR cursor = nullptr;  // set by SetCursor while the mouse is over the window
    std::unique_ptr<ControlState> control;

    QPoint ClientOrigin() const { return QPoint(insets.left(), insets.top()); }
    QSize ClientSize() const;
    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

class WindowTable
{
public:
    static WindowTable& Instance();

    HWND Add(std::shared_ptr<WindowRecord> rec);
    void Remove(HWND h);
    // On the user-interface thread.
    WindowRecord* Find(HWND h) const;
    std::shared_ptr<WindowRecord> FindShared(HWND h) const;
    // From any thread.
    bool IsValid(HWND h) const;

    void MapObject(QObject* o, HWND h);
    void UnmapObject(QObject* o);
    HWND FromObject(const QObject* o) const;
    // The window of a widget or of its nearest ancestor that has one.
    HWND FromWidget(const QWidget* w) const;

    const std::vector<HWND>& TopLevels() const { return m_topLevels; }
    std::vector<HWND>& TopLevels() { return m_topLevels; }
    std::vector<HWND> All() const;

private:
    struct Slot
    {
        std::uint32_t generation = 1;
        std::shared_ptr<WindowRecord> rec;
    };
    bool Decode(HWND h, std::size_t* slot, std::uint32_t* gen) const;

    mutable std::mutex m_mutex;  // guards m_slots against readers on other threads
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_free;
    std::vector<HWND> m_topLevels;
    std::unordered_map<const QObject*, HWND> m_objects;
};

inline WindowRecord* FindWindowRecord(HWND h)
{
    return WindowTable::Instance().Find(h);
}

bool IsUiThread();

// Keeps a window's record and those of its ancestors alive and counts a handler of the window
// as running in all of them (see PostNcDestroy): a parent that destroys itself from a child's
// notification is let go only when the child's handler has returned.
class HandlerScope
{
public:
    explicit HandlerScope(HWND h);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    WindowRecord* Record() const { return m_rec.get(); }

private:
    void Hold(std::shared_ptr<WindowRecord> ancestor);
    template <class F>
    void ForAncestors(F f) const
    {
        for (size_t i = 0; i < m_nNear; ++i) f(m_near[i].get());
        for (const auto& a : m_far) f(a.get());
    }

    std::shared_ptr<WindowRecord> m_rec;
    // The ancestors, parent first: the usual few in place, without an allocation per message.
    static constexpr size_t kNear = 6;
    std::shared_ptr<WindowRecord> m_near[kNear];
    size_t m_nNear = 0;
    std::vector<std::shared_ptr<WindowRecord>> m_far;
};

// Calls PostNcDestroy of a CWnd once no handler of its (former) window runs any more.
void DeferPostNcDestroy(HWND h, CWnd* wnd);
void ForgetPostNcDestroy(CWnd* wnd);

// The Qt event a message was made from, handed to the wrapped widget by its default
// procedure (see DeliverQtEvent).
struct QtEventContext
{
    QObject* target = nullptr;
    QEvent* event = nullptr;
    UINT message = 0;   // the message at whose default handling the event goes to Qt
    WPARAM wParam = 0;  // that message's wParam as made from the event
    bool delivered = false;
};

// Messages being handled on this thread, innermost last.
struct DispatchFrame
{
    MSG msg;
    QtEventContext* qt;
    DispatchFrame* outer;
};
DispatchFrame* CurrentDispatchFrame();

// Sends a message to a window's procedure: its CWnd's WindowProc or its class procedure.
// A message to a window that is gone is dropped (result 0).
LRESULT DispatchToWindow(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, QtEventContext* qt = nullptr);
// The class procedure of a window (CWnd::DefWindowProc).
LRESULT CallClassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// From a class procedure: hands the Qt event of the message being handled to the widget, once.
// Returns true when it was delivered (accepted tells whether Qt accepted it).
// A WM_CHAR whose character a handler changed (wParam) goes to Qt with that character.
bool DeliverQtEvent(HWND h, UINT msg, WPARAM wParam, bool* accepted = nullptr);

// Hands an event made by the layer to a widget's own handling, past the event bridge.
bool SendQtEventDirect(QObject* target, QEvent* e);

// Geometry helpers (client coordinates are relative to the client origin of the widget).
QRect WindowRectInParent(const WindowRecord& rec);  // child: parent client coords; top-level: screen
void LayoutNonClient(WindowRecord& rec);            // insets and scroll bars from the style
// The WS_VSCROLL and WS_HSCROLL bits of the style that give the window its own scroll bars.
inline DWORD WindowScrollBarStyles(const WindowRecord& rec)
{
    return rec.cls && rec.cls->scrollStylesForList ? 0 : rec.style & (WS_VSCROLL | WS_HSCROLL);
}
void SendPosChanged(HWND h, UINT flags);            // WM_WINDOWPOSCHANGED for the current place
void PaintNonClient(WindowRecord& rec, QWidget* w);
void UpdateScrollBarWidgets(WindowRecord& rec);
void SyncMouseTransparency(WindowRecord& rec);

// The widget event filter that turns Qt events into messages.
void InstallEventBridge(QObject* o);
void RemoveEventBridge(QObject* o);

// Text of a window as the default procedure keeps it.
void SetRecordText(WindowRecord& rec, const char* text);

}  // namespace platform::ui

namespace platform::ui {

// Window classes, matched without regard to case.
const WindowClassInfo* FindWindowClass(LPCTSTR name);
// FALSE when a class of that name exists.
const WindowClassInfo* RegisterWindowClass(const WindowClassInfo& info);
bool UnregisterWindowClass(LPCTSTR name);

// CreateWindowEx, attaching wnd (when given) before the first message.
HWND CreateWindowImpl(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx,
                      int cy, HWND parent, HMENU menu, LPVOID param, CWnd* wnd);

// Sends WM_COMMAND with a notification code from a control to its parent.
void SendCommandToParent(HWND control, UINT code);

}  // namespace platform::ui
