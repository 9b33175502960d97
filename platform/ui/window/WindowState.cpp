// Styles, text, relations, placement, visibility and enabling of windows.
#include "platform/ui/window/internal/WindowState.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/text/internal/QtText.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <cstring>

namespace platform::ui {

namespace {

// Emulates the Win32 calls for window relations, styles, text, placement, visibility and dialog
// items on top of Qt widgets. Each call looks up the WindowRecord of a handle, changes the record,
// and then brings the QWidget into line through helpers such as PlaceWidget, SetVisibility and
// ApplyTopLevelFlags. Z-order lives in vectors of handles, one per parent and one for top-level
// windows, with the topmost window first. Messages sent along the way run program code that may
// destroy the window, so several functions look the record up again after sending before they go
// on.
std::vector<HWND>* SiblingList(WindowRecord& rec)
{
    if (rec.IsChild()) {
        WindowRecord* parent = FindWindowRecord(rec.parent);
        return parent ? &parent->children : nullptr;
    }
    return &WindowTable::Instance().TopLevels();
}

// Moves the window within its sibling list and gives the Qt widget the matching stacking. With
// siblings A, B, C, placing A after C first erases A, leaving B, C, and then inserts behind C to
// give B, C, A.
void Reorder(WindowRecord& rec, HWND after)
{
    std::vector<HWND>* list = SiblingList(rec);
    if (!list) return;
    const HWND h = rec.hwnd;
    auto it = std::find(list->begin(), list->end(), h);
    if (it == list->end()) return;
    // A window placed after itself stays put. Without this return it would be erased, not found
    // again as the anchor, and end up last.
    if (after == h) return;
    // The topmost values also flip WS_EX_TOPMOST, but only for top-level windows. The Qt flags are
    // touched only on a real change, since setting them hides and reshows the window.
    if (!rec.IsChild() && (after == HWND_TOPMOST || after == HWND_NOTOPMOST)) {
        const DWORD ex = after == HWND_TOPMOST ? rec.exStyle | WS_EX_TOPMOST : rec.exStyle & ~WS_EX_TOPMOST;
        if (ex != rec.exStyle) {
            rec.exStyle = ex;
            ApplyTopLevelFlags(rec);
        }
    }
    list->erase(it);
    if (after == HWND_TOP || after == HWND_TOPMOST) {
        list->insert(list->begin(), h);
        if (rec.widget) rec.widget->raise();
    } else if (after == HWND_BOTTOM || after == HWND_NOTOPMOST) {
        list->push_back(h);
        if (rec.widget) rec.widget->lower();
    } else {
        // The search has to come after the erase, which invalidates iterators into the list. An
        // anchor that is not a sibling sends the window to the end.
        auto pos = std::find(list->begin(), list->end(), after);
        if (pos == list->end()) {
            list->push_back(h);
        } else {
            list->insert(pos + 1, h);
            WindowRecord* a = FindWindowRecord(after);
            // Qt stacks only widgets with the same parent widget, so with different parents just
            // the list order changes.
            if (rec.widget && a && a->widget && a->widget->parentWidget() == rec.widget->parentWidget())
                rec.widget->stackUnder(a->widget);
        }
    }
}

// The width of the window manager's frame around the client widget. Until Qt has created the
// native window there is no handle, and the margins count as zero.
QMargins FrameMargins(const QWidget* w)
{
    const QWindow* win = w->windowHandle();
    return win ? win->frameMargins() : QMargins();
}

}  // namespace

// Gives the rectangle in Win32 terms: a top-level window in screen coordinates including its
// frame, a child relative to its parent's client origin. A child whose Qt geometry starts at (12,
// 32) in a parent with client origin (2, 22) is reported at (10, 10). PlaceWidget is the inverse,
// so the two must change together.
QRect WindowRectInParent(const WindowRecord& rec)
{
    if (!rec.widget) return QRect();
    const QWidget* w = rec.widget;
    if (!rec.IsChild()) {
        const QMargins fm = FrameMargins(w);
        const QRect g = w->geometry();
        return QRect(g.x() - fm.left(), g.y() - fm.top(), g.width() + fm.left() + fm.right(),
                     g.height() + fm.top() + fm.bottom());
    }
    QPoint origin;
    if (const WindowRecord* parent = FindWindowRecord(rec.parent)) origin = parent->ClientOrigin();
    return w->geometry().translated(-origin);
}

// Takes a rectangle as WindowRectInParent returns it and sets the Qt geometry, which excludes the
// frame. With margins of 8 left, right and bottom and 31 on top, a top-level rectangle at (100,
// 100) of 400 by 300 becomes a widget at (108, 131) of 384 by 261. Negative sizes become zero,
// both before and after the margins are taken off.
void PlaceWidget(WindowRecord& rec, const QRect& r)
{
    if (!rec.widget) return;
    const QRect clamped(r.x(), r.y(), std::max(0, r.width()), std::max(0, r.height()));
    if (rec.IsChild()) {
        QPoint origin;
        if (WindowRecord* parent = FindWindowRecord(rec.parent)) origin = parent->ClientOrigin();
        rec.widget->setGeometry(clamped.translated(origin));
    } else {
        const QMargins fm = FrameMargins(rec.widget);
        rec.widget->setGeometry(clamped.x() + fm.left(), clamped.y() + fm.top(),
                                std::max(0, clamped.width() - fm.left() - fm.right()),
                                std::max(0, clamped.height() - fm.top() - fm.bottom()));
    }
    UpdateScrollBarWidgets(rec);
}

// Puts the existing scroll bars back on top of the other child widgets of the same parent; a
// direction without a bar is skipped.
void RaiseScrollBars(WindowRecord& rec)
{
    for (ScrollBarState& s : rec.scroll)
        if (s.bar) s.bar->raise();
}

// Computes the insets between widget and client area from the border styles, the menu bar and the
// scroll bars. WS_BORDER with WS_EX_CLIENTEDGE and WS_VSCROLL gives an edge of 3, so the left
// inset is 3 and the right one 20. The edge widths and the bar size of 17 must match what
// PaintNonClient draws.
void LayoutNonClient(WindowRecord& rec)
{
    // Classes that wrap a Qt widget get no insets, so their client area is the entire widget.
    if (rec.cls && rec.cls->wrapsQtWidget) {
        rec.insets = QMargins();
        return;
    }
    int edge = 0;
    if (rec.style & WS_BORDER) edge += 1;
    if (rec.exStyle & WS_EX_CLIENTEDGE) edge += 2;
    if (rec.exStyle & WS_EX_STATICEDGE) edge += 1;
    const int bar = 17;
    const DWORD bars = WindowScrollBarStyles(rec);
    rec.insets = QMargins(edge, edge + rec.menuBarHeight, edge + ((bars & WS_VSCROLL) ? bar : 0),
                          edge + ((bars & WS_HSCROLL) ? bar : 0));
    UpdateScrollBarWidgets(rec);
}

// Compares the client position and size with those last reported and sends WM_MOVE and WM_SIZE
// only for what differs. The first call sends WM_SIZE whatever the size, because sizeReported is
// still false.
void SendPosChanged(HWND h, UINT)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec || !rec->widget) return;
    QPoint clientPos;
    if (rec->IsChild())
        clientPos = WindowRectInParent(*rec).topLeft() + rec->ClientOrigin();
    else
        clientPos = rec->widget->geometry().topLeft() + rec->ClientOrigin();
    const QSize client = rec->ClientSize();
    const bool moved = clientPos != rec->reportedPos;
    const bool sized = !rec->sizeReported || client != rec->reportedClientSize;
    // The new values are stored before any message goes out, so a handler that moves or sizes the
    // window again compares against the current state and does not get the same change twice.
    rec->reportedPos = clientPos;
    rec->reportedClientSize = client;
    rec->sizeReported = true;
    if (moved) ::SendMessage(h, WM_MOVE, 0, PointToLParam(clientPos.x(), clientPos.y()));
    // The WM_MOVE handler may have destroyed the window, so its existence is checked before the
    // record is read again.
    if (sized && ::IsWindow(h)) {
        const WPARAM type = (rec->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (rec->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                         : SIZE_RESTORED;
        ::SendMessage(h, WM_SIZE, type,
                      MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    }
}

// The result depends on the style and on the routing to a CWnd, so this has to run again whenever
// one of them changes.
void SyncMouseTransparency(WindowRecord& rec)
{
    if (!rec.widget || !rec.cls) return;
    // A static without SS_NOTIFY lets the mouse through to what lies beneath, unless a CWnd of
    // the program handles its messages.
    const bool transparent = rec.cls->name.CompareNoCase("Static") == 0 && !(rec.style & SS_NOTIFY) &&
                             !(rec.wnd && rec.routesToWnd);
    rec.widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

// Stores the text, with null as an empty string, and repaints. Only a top-level window passes it
// on as a Qt window title.
void SetRecordText(WindowRecord& rec, const char* text)
{
    rec.text = text ? text : "";
    if (rec.widget) {
        if (!rec.IsChild()) rec.widget->setWindowTitle(ToQString(rec.text));
        rec.widget->update();
    }
}

// The WS_VISIBLE bit is set along with the widget's state, because IsWindowVisible answers from
// the style and not from Qt. For a child that is all; a top-level window also takes part in
// activation.
void SetVisibility(HWND h, bool visible, bool activate)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return;
    if (visible)
        rec->style |= WS_VISIBLE;
    else
        rec->style &= ~WS_VISIBLE;
    if (rec->widget) rec->widget->setVisible(visible);
    if (rec->IsChild()) return;
    if (visible) {
        // Hiding the active window hands activation to its owner if that one is visible, and
        // otherwise leaves no window active.
        NoteShownTopLevel(h, activate);
    } else if (!visible && ::GetActiveWindow() == h) {
        HWND owner = rec->owner;
        ::SetActiveWindow(::IsWindowVisible(owner) ? owner : nullptr);
    }
}

void SyncQtEnabled(WindowRecord& rec)
{
    // A disabled top-level window stays enabled for Qt: it keeps its look and Qt's focus inside
    // it; the event bridge holds its input back.
    if (rec.widget) rec.widget->setEnabled(!rec.IsChild() || !(rec.style & WS_DISABLED));
}

// Applies the effects of a style change to the widget. The caller must have stored the new style
// in the record already, since SyncQtEnabled and SyncMouseTransparency read it from there. The
// insets are not recomputed here: that happens through SetWindowPos with SWP_FRAMECHANGED.
void ApplyStyleChange(WindowRecord& rec, DWORD oldStyle, DWORD newStyle)
{
    if (!rec.widget) return;
    if ((oldStyle ^ newStyle) & WS_VISIBLE) rec.widget->setVisible((newStyle & WS_VISIBLE) != 0);
    if ((oldStyle ^ newStyle) & WS_DISABLED) SyncQtEnabled(rec);
    SyncMouseTransparency(rec);
    rec.widget->update();
}

// Translates Win32 styles to Qt window flags. A window with WS_CAPTION and WS_SYSMENU but no
// WS_THICKFRAME gets a title, a system menu, a close button and a fixed size. The tool window
// style wins over the dialog styles.
Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle)
{
    Qt::WindowFlags f = Qt::Window;
    if (exStyle & WS_EX_TOOLWINDOW)
        f = Qt::Tool;
    else if ((style & DS_MODALFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        f = Qt::Dialog;
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the full mask is compared; a
    // plain border must not count as a caption.
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    if (!caption) {
        f |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint switches off Qt's default title bar buttons, so just those the style
        // asks for appear.
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
    }
    if (!(style & WS_THICKFRAME)) f |= Qt::MSWindowsFixedSizeDialogHint;
    if (exStyle & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
    return f;
}

// Brings the Qt flags and the owner relation of a top-level window up to date; children are left
// alone. Flags are set only when they differ, which spares the window a needless hide and show,
// while the transient parent is refreshed on each call.
void ApplyTopLevelFlags(WindowRecord& rec)
{
    QWidget* w = rec.widget;
    if (!w || rec.IsChild()) return;
    const Qt::WindowFlags flags = TopLevelFlags(rec.style, rec.exStyle);
    if (w->windowFlags() != flags) {
        // Qt hides a window whose flags change; it keeps its place.
        const bool visible = w->isVisible();
        const QRect place = w->geometry();
        w->setWindowFlags(flags);
        w->setGeometry(place);
        if (visible) w->setVisible(true);
    }
    WindowRecord* owner = FindWindowRecord(rec.owner);
    QWidget* ow = owner ? owner->widget.data() : nullptr;
    if (ow) {
        ow->winId();  // both need their Qt windows to be related
        w->winId();
    }
    if (QWindow* win = w->windowHandle()) win->setTransientParent(ow ? ow->windowHandle() : nullptr);
}

}  // namespace platform::ui

using namespace platform::ui;

// ---- relations

HWND GetAncestorTopLevel(HWND h)
{
    // Climbs while the window is a child. If a parent's record is gone, the last window reached is
    // the answer; an unknown handle gives null.
    WindowRecord* rec = FindWindowRecord(h);
    while (rec && rec->IsChild()) {
        WindowRecord* parent = FindWindowRecord(rec->parent);
        if (!parent) break;
        h = rec->parent;
        rec = parent;
    }
    return rec ? h : nullptr;
}

// A child answers with its parent and a popup with its owner; an overlapped top-level window gives
// null even if it has an owner.
HWND GetParent(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return nullptr;
    if (rec->IsChild()) return rec->parent;
    if (rec->style & WS_POPUP) return rec->owner;
    return nullptr;
}

// Moves a window to another parent, or to the top level for a null one, and returns the old
// parent, null if it was top-level. The numbers of its position are kept and read against the new
// parent: a child at (10, 10) ends up at (10, 10) there, or at that screen position when it
// becomes top-level.
HWND SetParent(HWND hChild, HWND hNewParent)
{
    WindowRecord* rec = FindWindowRecord(hChild);
    if (!rec) return nullptr;
    WindowRecord* np = FindWindowRecord(hNewParent);
    if (hNewParent && !np) return nullptr;
    // The climb starts at the new parent itself, so a window cannot become its own parent either.
    // A cycle would make the loops that climb the parents run forever.
    for (WindowRecord* p = np; p; p = p->IsChild() ? FindWindowRecord(p->parent) : nullptr)
        if (p == rec) return nullptr;  // not into its own child
    const HWND old = rec->IsChild() ? rec->parent : nullptr;
    // The rectangle must be taken before the style and parent change, since both decide which
    // coordinates it is expressed in.
    const QRect place = WindowRectInParent(*rec);
    WindowTable& table = WindowTable::Instance();
    if (WindowRecord* op = FindWindowRecord(old))
        op->children.erase(std::remove(op->children.begin(), op->children.end(), hChild), op->children.end());
    else
        table.TopLevels().erase(std::remove(table.TopLevels().begin(), table.TopLevels().end(), hChild),
                                table.TopLevels().end());
    const bool visible = (rec->style & WS_VISIBLE) != 0;
    if (np) {
        rec->style |= WS_CHILD;
        rec->parent = hNewParent;
        np->children.push_back(hChild);
        if (rec->widget) rec->widget->setParent(np->widget);
    } else {
        rec->style &= ~WS_CHILD;
        rec->parent = nullptr;
        table.TopLevels().push_back(hChild);
        if (rec->widget) {
            rec->widget->setParent(nullptr);
            rec->widget->setWindowFlags(Qt::Window);
        }
    }
    // This has to follow the relinking so that the new parent's client origin is used. Qt hides a
    // widget when its parent changes, so visibility is restored from the style bit afterwards.
    PlaceWidget(*rec, place);
    if (rec->widget) rec->widget->setVisible(visible);
    return old;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return nullptr;
    if (uCmd == GW_CHILD) return rec->children.empty() ? nullptr : rec->children.front();
    if (uCmd == GW_OWNER) return rec->IsChild() ? nullptr : rec->owner;
    const std::vector<HWND>* list = nullptr;
    if (rec->IsChild()) {
        WindowRecord* parent = FindWindowRecord(rec->parent);
        if (parent) list = &parent->children;
    } else {
        list = &WindowTable::Instance().TopLevels();
    }
    if (!list || list->empty()) return nullptr;
    // With siblings A, B, C from top to bottom, GW_HWNDNEXT of A is B and GW_HWNDPREV of A is
    // null. A window missing from the list gives null for both.
    auto it = std::find(list->begin(), list->end(), hWnd);
    switch (uCmd) {
        case GW_HWNDFIRST:
            return list->front();
        case GW_HWNDLAST:
            return list->back();
        case GW_HWNDNEXT:
            return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
        default:
            return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    if (!hWnd) {
        const auto& tops = WindowTable::Instance().TopLevels();
        return tops.empty() ? nullptr : tops.front();
    }
    return GetWindow(hWnd, GW_CHILD);
}

// Searches direct children only, from the top of the z-order, so of two children with the same id
// the upper one is found.
HWND GetDlgItem(HWND hDlg, int nID)
{
    WindowRecord* rec = FindWindowRecord(hDlg);
    if (!rec) return nullptr;
    for (HWND c : rec->children)
        if (WindowRecord* cr = FindWindowRecord(c); cr && static_cast<int>(cr->id) == nID) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    return (rec && rec->IsChild()) ? static_cast<int>(rec->id) : 0;
}

// True for a descendant at any depth; a window is not its own child.
BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    while (rec && rec->IsChild()) {
        if (rec->parent == hWndParent) return TRUE;
        rec = FindWindowRecord(rec->parent);
    }
    return FALSE;
}

// The desktop is represented by a null handle, which GetTopWindow takes as the top level and
// MapWindowPoints as the screen.
HWND GetDesktopWindow()
{
    return nullptr;
}

// ---- window data

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Styles go through LONG and are sign-extended, so a style with WS_POPUP, the highest bit,
    // reads as a negative number. The id is unsigned and is not sign-extended.
    switch (nIndex) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(rec->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<LONG>(rec->exStyle));
        case GWL_ID:
            return static_cast<LONG_PTR>(rec->id);
        case GWLP_USERDATA:
            return rec->userData;
        case GWL_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(rec->IsChild() ? rec->parent : rec->owner);
        default:
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR value)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex) {
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            DWORD& field = nIndex == GWL_STYLE ? rec->style : rec->exStyle;
            const DWORD old = field;
            // The WM_STYLECHANGING handler may alter styleNew, and that altered value is what gets
            // stored and applied.
            STYLESTRUCT ss{old, static_cast<DWORD>(value)};
            ::SendMessage(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
            // The handler may have destroyed the window, and the reference taken above would then
            // dangle, so both the record and the field are fetched anew.
            rec = FindWindowRecord(hWnd);
            if (!rec) return 0;
            DWORD& target = nIndex == GWL_STYLE ? rec->style : rec->exStyle;
            target = ss.styleNew;
            if (nIndex == GWL_STYLE) ApplyStyleChange(*rec, old, ss.styleNew);
            ApplyTopLevelFlags(*rec);
            ::SendMessage(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
            return static_cast<LONG_PTR>(static_cast<LONG>(old));
        }
        case GWL_ID: {
            const UINT old = rec->id;
            rec->id = static_cast<UINT>(value);
            return static_cast<LONG_PTR>(old);
        }
        case GWLP_USERDATA: {
            const LONG_PTR old = rec->userData;
            rec->userData = value;
            return old;
        }
        default:
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

LONG GetWindowLong(HWND hWnd, int nIndex)
{
    return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex));
}
LONG SetWindowLong(HWND hWnd, int nIndex, LONG v)
{
    // Styles and ids are bit patterns and are widened without sign; other values keep their sign,
    // so user data of -1 reads back as -1 where LONG_PTR is wider than LONG.
    const LONG_PTR value = (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE || nIndex == GWL_ID)
                               ? static_cast<LONG_PTR>(static_cast<DWORD>(v))
                               : static_cast<LONG_PTR>(v);
    return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, value));
}

// ---- text

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString)
{
    // The text travels by message, so a window procedure can keep or change it in its own way;
    // null is sent as an empty string.
    if (!::IsWindow(hWnd)) return FALSE;
    return static_cast<BOOL>(
        ::SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")));
}

int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0) return 0;
    // The buffer is terminated first, so the caller has a valid empty string even if the window
    // does not exist. GetDlgItemText passes this on to its callers.
    lpString[0] = '\0';
    if (!::IsWindow(hWnd)) return 0;
    return static_cast<int>(
        ::SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd)
{
    return static_cast<int>(::SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- placement

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    const QRect cur = WindowRectInParent(*rec);
    WINDOWPOS wp{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
    // Ignored values are replaced with the current ones, so the handler sees the real rectangle
    // instead of whatever the caller passed.
    if (uFlags & SWP_NOMOVE) wp.x = cur.x(), wp.y = cur.y();
    if (uFlags & SWP_NOSIZE) wp.cx = cur.width(), wp.cy = cur.height();
    if (!(uFlags & SWP_NOSENDCHANGING)) {
        ::SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        rec = FindWindowRecord(hWnd);
        if (!rec) return FALSE;
    }
    // Flags and rectangle are read from wp and not from the arguments, because the handler may
    // have changed them.
    UINT flags = wp.flags;
    const QRect target(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
    const bool moved = !(flags & SWP_NOMOVE) && target.topLeft() != cur.topLeft();
    const bool sized = !(flags & SWP_NOSIZE) && target.size() != cur.size();
    // The flags end up saying what really changed. A window at (10, 10) moved to (30, 10) at the
    // same size gets SWP_NOSIZE added before WM_WINDOWPOSCHANGED is sent.
    if (!moved) flags |= SWP_NOMOVE;
    if (!sized) flags |= SWP_NOSIZE;
    if (moved || sized) {
        // setGeometry can deliver Qt's move and resize events before it returns; the flag marks
        // them as caused by this call.
        rec->inSetWindowPos = true;
        PlaceWidget(*rec,
                    QRect(moved ? target.topLeft() : cur.topLeft(), sized ? target.size() : cur.size()));
        rec->inSetWindowPos = false;
    }
    if (flags & SWP_FRAMECHANGED) LayoutNonClient(*rec);
    if (!(flags & SWP_NOZORDER)) Reorder(*rec, wp.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW) SetVisibility(hWnd, true, !(flags & SWP_NOACTIVATE));
    if (flags & SWP_HIDEWINDOW) SetVisibility(hWnd, false, false);
    wp.flags = flags;
    ::SendMessage(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // WM_WINDOWPOSCHANGED may have destroyed the window too, so the repaint needs a fresh lookup.
    rec = FindWindowRecord(hWnd);
    if (rec && rec->widget && !(flags & SWP_NOREDRAW) && (moved || sized || (flags & SWP_FRAMECHANGED)))
        rec->widget->update();
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, x, y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call succeeded. WM_SHOWWINDOW is
// sent only if the visibility is about to change.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    const BOOL wasVisible = (rec->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool show = nCmdShow != SW_HIDE;
    if (static_cast<bool>(wasVisible) != show) {
        ::SendMessage(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        rec = FindWindowRecord(hWnd);
        if (!rec) return wasVisible;
    }
    const bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
                          nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_MINIMIZE;
    switch (nCmdShow) {
        case SW_HIDE:
            SetVisibility(hWnd, false, false);
            break;
        case SW_SHOWMAXIMIZED:
            // The style bits are set before the window is sized, because SendPosChanged derives
            // the type in WM_SIZE from them.
            rec->style = (rec->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            if (!rec->IsChild() && rec->widget) {
                // The screen's available area at once: without a window manager (a kiosk
                // terminal) nobody else maximises the window.
                const QScreen* screen = rec->widget->screen() ? rec->widget->screen() : QGuiApplication::primaryScreen();
                if (screen) {
                    const QRect area = screen->availableGeometry();
                    ::SetWindowPos(hWnd, nullptr, area.x(), area.y(), area.width(), area.height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
                    rec = FindWindowRecord(hWnd);
                    if (!rec) return wasVisible;
                }
            }
            SetVisibility(hWnd, true, activate);
            if (rec->IsChild()) {
                // A maximised child fills the client area of its parent.
                RECT pr{};
                ::GetClientRect(rec->parent, &pr);
                ::SetWindowPos(hWnd, nullptr, 0, 0, pr.right, pr.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
            } else if (rec->widget) {
                rec->widget->showMaximized();
            }
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            rec->style = (rec->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            SetVisibility(hWnd, true, activate);
            if (!rec->IsChild() && rec->widget) rec->widget->showMinimized();
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            rec->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            SetVisibility(hWnd, true, activate);
            if (!rec->IsChild() && rec->widget) rec->widget->showNormal();
            break;
        default:
            // The remaining commands, such as SW_SHOW and SW_SHOWNA, leave the minimised and
            // maximised bits as they are.
            SetVisibility(hWnd, true, activate);
            break;
    }
    return wasVisible;
}

// A window counts as visible only if it and all its parents up to the top level have WS_VISIBLE; a
// missing parent record means not visible.
BOOL IsWindowVisible(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    for (;;) {
        if (!(rec->style & WS_VISIBLE)) return FALSE;
        if (!rec->IsChild()) return TRUE;
        rec = FindWindowRecord(rec->parent);
        if (!rec) return FALSE;
    }
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    const BOOL wasDisabled = (rec->style & WS_DISABLED) ? TRUE : FALSE;
    // Equal values mean there is something to do: disabled and to be enabled, or enabled and to be
    // disabled. Otherwise neither state nor messages change.
    if (static_cast<bool>(wasDisabled) == static_cast<bool>(bEnable)) {
        if (bEnable)
            rec->style &= ~WS_DISABLED;
        else
            rec->style |= WS_DISABLED;
        SyncQtEnabled(*rec);
        if (!bEnable) {
            // Focus and capture are dropped only if this window itself holds them. Focus on a
            // child of a disabled top-level window stays, and the branch below gives it back to Qt
            // on enabling.
            if (::GetFocus() == hWnd) ::SetFocus(nullptr);
            if (::GetCapture() == hWnd) ::ReleaseCapture();
        } else if (const HWND f = ::GetFocus();
                   f && !rec->IsChild() && ::GetActiveWindow() == hWnd && GetAncestorTopLevel(f) == hWnd) {
            ::SetFocus(f);  // Qt's keyboard focus back on the focus window
        }
        ::SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    return (rec && !(rec->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    return (rec && (rec->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    return (rec && (rec->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

// ---- rectangles and points

BOOL GetWindowRect(HWND hWnd, LPRECT r)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !r || !rec->widget) return FALSE;
    // Gives screen coordinates, with right and bottom exclusive: a child at (10, 20) of 100 by 50
    // yields 10, 20, 110, 70. A top-level window includes its frame.
    QRect g;
    if (rec->IsChild())
        g = QRect(rec->widget->mapToGlobal(QPoint(0, 0)), rec->widget->size());
    else
        g = WindowRectInParent(*rec);
    *r = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT r)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !r) return FALSE;
    const QSize s = rec->ClientSize();
    *r = RECT{0, 0, s.width(), s.height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT p)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !p || !rec->widget) return FALSE;
    const QPoint g = rec->widget->mapToGlobal(rec->ClientOrigin() + QPoint(p->x, p->y));
    *p = POINT{g.x(), g.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT p)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !p || !rec->widget) return FALSE;
    const QPoint c = rec->widget->mapFromGlobal(QPoint(p->x, p->y)) - rec->ClientOrigin();
    *p = POINT{c.x(), c.y()};
    return TRUE;
}

int MapWindowPoints(HWND hFrom, HWND hTo, LPPOINT pts, UINT n)
{
    // Maps one origin through both windows and adds the offset to every point; null stands for the
    // screen. From a client origin at (100, 100) to one at (150, 120) the offset is (-50, -20), so
    // (60, 30) becomes (10, 10).
    POINT origin{0, 0};
    if (hFrom && !ClientToScreen(hFrom, &origin)) return 0;
    POINT back{origin.x, origin.y};
    if (hTo && !ScreenToClient(hTo, &back)) return 0;
    const int dx = back.x, dy = back.y;
    for (UINT i = 0; pts && i < n; ++i) pts[i].x += dx, pts[i].y += dy;
    // The offset is packed as two 16-bit halves, x in the low one. Zero can mean failure or simply
    // that both origins coincide.
    return static_cast<int>(
        MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy))));
}

HWND WindowFromPoint(POINT pt)
{
    QWidget* w = QApplication::widgetAt(QPoint(pt.x, pt.y));
    return w ? WindowTable::Instance().FromWidget(w) : nullptr;
}

// ---- dialog items

LRESULT SendDlgItemMessage(HWND hDlg, int nID, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(hDlg, nID);
    // A missing item gives 0, which IsDlgButtonChecked then returns as unchecked.
    return item ? ::SendMessage(item, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND hDlg, int nID, LPCTSTR text)
{
    return ::SetWindowText(GetDlgItem(hDlg, nID), text);
}

UINT GetDlgItemText(HWND hDlg, int nID, LPTSTR buf, int cchMax)
{
    return static_cast<UINT>(::GetWindowText(GetDlgItem(hDlg, nID), buf, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nID, UINT value, BOOL bSigned)
{
    CString text;
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    if (bSigned)
        text.Format("%d", static_cast<int>(value));
    else
        text.Format("%u", value);
    return SetDlgItemText(hDlg, nID, text);
}

// Parses the whole text as one decimal number, with spaces allowed around it. Signed, " -5 " gives
// 0xFFFFFFFB; "12a", an empty text or a number out of range gives 0. As 0 is also a valid value,
// only lpTranslated tells the cases apart.
UINT GetDlgItemInt(HWND hDlg, int nID, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated) *lpTranslated = FALSE;
    char buf[64];
    if (!GetDlgItem(hDlg, nID)) return 0;
    GetDlgItemText(hDlg, nID, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ') ++p;
    bool neg = false;
    if (bSigned && *p == '-') neg = true, ++p;
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // Checking after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit value cannot overflow however many digits follow.
        if (v > 0xFFFFFFFFull) return 0;
        ++p;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (bSigned && v > (neg ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (lpTranslated) *lpTranslated = TRUE;
    // Negating in 64 bits keeps the lowest value, -2147483648, from overflowing.
    return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND hDlg, int nID, UINT uCheck)
{
    HWND item = GetDlgItem(hDlg, nID);
    if (!item) return FALSE;
    ::SendMessage(item, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nID)
{
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nID, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND hDlg, int nFirst, int nLast, int nCheck)
{
    // Each id in the range is set or cleared, both ends included; ids without a control are
    // skipped by SendDlgItemMessage. If nCheck lies outside the range, all buttons end up cleared.
    for (int id = nFirst; id <= nLast; ++id)
        SendDlgItemMessage(hDlg, id, BM_SETCHECK, id == nCheck ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
