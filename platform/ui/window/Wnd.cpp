/*
 * Binds CWnd objects to window records and routes messages to their handlers; much of the rest
 * forwards to the global window functions with m_hWnd. A message enters at WindowProc, goes
 * through OnWndMsg to OnCommand, OnNotify or a message map entry, and falls back to the class
 * procedure when none of them takes it. Notifications from a control are first offered to the
 * control's own object by reflection. The default handlers call Default, which passes on the
 * message of the current dispatch frame. At the end of a window OnNcDestroy detaches the object,
 * and PostNcDestroy follows as its last call, at once or after the running handlers.
 */
#include "platform/ui/window/Wnd.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/window/internal/WindowState.h"
#include "platform/ui/window/internal/WndAccess.h"

#include <QGuiApplication>
#include <QScreen>
#include <vector>

using namespace platform::ui;

namespace platform::ui {

LRESULT WndAccess::WindowProc(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return wnd->WindowProc(msg, wParam, lParam);
}

void WndAccess::PostNcDestroy(CWnd* wnd)
{
    wnd->PostNcDestroy();
}

void WndAccess::PreSubclassWindow(CWnd* wnd)
{
    wnd->PreSubclassWindow();
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_CTLCOLOR()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(reinterpret_cast<HWND>(0), 0);
// This value and the two below are markers for the insert-after argument of SetWindowPos, not
// windows. The handle table does not hand out these values, so a look-up finds no record for them.
const CWnd CWnd::wndBottom(reinterpret_cast<HWND>(1), 0);
const CWnd CWnd::wndTopMost(reinterpret_cast<HWND>(-1), 0);
const CWnd CWnd::wndNoTopMost(reinterpret_cast<HWND>(-2), 0);

CWnd::~CWnd()
{
    // A queued PostNcDestroy holds a bare pointer to this object and must not reach it after its
    // end.
    ForgetPostNcDestroy(this);
    if (m_hWnd && IsUiThread()) {
        WindowRecord* rec = FindWindowRecord(m_hWnd);
        // Only the object that the record names takes the window with it. A temporary object from
        // FromHandle has m_hWnd set but is not rec->wnd, so its deletion leaves the window alone.
        if (rec && rec->wnd == this) {
            // The object goes before its window: the window goes too.
            ::DestroyWindow(m_hWnd);
            // Looked up afresh, since the record is normally gone by now. If it is still there,
            // its pointer to this object is cut so that no later message is routed here.
            rec = FindWindowRecord(m_hWnd);
            if (rec && rec->wnd == this) {
                rec->wnd = nullptr;
                rec->routesToWnd = false;
            }
        }
        // The DestroyWindow above can run OnNcDestroy, which may have queued this object once
        // more.
        ForgetPostNcDestroy(this);
    }
}

// ---- attaching

CWnd* CWnd::FromHandle(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return nullptr;
    // A permanent object wins over a temporary one, even when a temporary one was made before the
    // attachment.
    if (rec->wnd) return rec->wnd;
    if (!rec->tempWnd) {
        // The record owns the temporary object and hands out the same one on later calls, so the
        // pointer must not be kept beyond the life of the window. A window class may supply its
        // own type through createTempWnd; otherwise it is a plain CWnd.
        rec->tempWnd.reset(rec->cls && rec->cls->createTempWnd ? rec->cls->createTempWnd() : new CWnd);
        // Only the object learns the handle. rec->wnd stays null, so DispatchToWindow goes on
        // calling the class procedure.
        rec->tempWnd->m_hWnd = hWnd;
    }
    return rec->tempWnd.get();
}

// Does not create a temporary object: a window without an attached CWnd gives null, which callers
// use to tell the two cases apart.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    return rec ? rec->wnd : nullptr;
}

// Keeps the pairing one to one: it fails when this object already has a window or the window
// already has an object. It does not touch routesToWnd, so attaching alone does not send the
// messages of a foreign window through this object; SubclassWindow does that.
BOOL CWnd::Attach(HWND hWndNew)
{
    WindowRecord* rec = FindWindowRecord(hWndNew);
    if (m_hWnd || !rec || rec->wnd) return FALSE;
    rec->wnd = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    // The window lives on. With rec->wnd null its messages go to the class procedure, whatever
    // routesToWnd says.
    if (WindowRecord* rec = FindWindowRecord(h); rec && rec->wnd == this) rec->wnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd)) return FALSE;
    WindowRecord* rec = FindWindowRecord(hWnd);
    // Set before PreSubclassWindow, so messages that the hook sends to the window already arrive
    // at this object.
    rec->routesToWnd = true;
    SyncMouseTransparency(*rec);
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent) return FALSE;
    HWND hItem = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hItem ? SubclassWindow(hItem) : FALSE;
}

// Gives the window back without destroying it. Null means that this object was not the attached
// one, and nothing has changed.
HWND CWnd::UnsubclassWindow()
{
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec || rec->wnd != this) return nullptr;
    // A window created through a CWnd keeps its routing, so a later Attach alone brings its
    // messages to the new object. A window that was only subclassed returns to its class
    // procedure.
    rec->routesToWnd = rec->createdByWnd;
    HWND h = Detach();
    SyncMouseTransparency(*rec);
    return h;
}

void CWnd::PreSubclassWindow() {}

// The last call an object gets for its window. An override may delete the object here, since the
// callers do not touch it afterwards.
void CWnd::PostNcDestroy() {}

// ---- creation

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Fills in a class only when none was given, so an override can choose its own before or after
    // calling this one. Returning FALSE from an override stops the creation.
    if (!cs.lpszClass) cs.lpszClass = "AfxWnd";
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*)
{
    // The style gets WS_CHILD whatever the caller passed, and the last parameter is not used.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Edges become a size: a rect of 10, 10, 110, 60 gives a window of 100 by 50 at 10, 10. The
    // control id travels in the menu parameter.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object can stand for one window at a time; creating a second would lose the first handle.
    if (m_hWnd) return FALSE;
    // The values follow the member order of CREATESTRUCT, which puts height before width and y
    // before x.
    CREATESTRUCT cs{lpParam,
                    nullptr,
                    nIDorHMenu,
                    hWndParent,
                    nHeight,
                    nWidth,
                    y,
                    x,
                    static_cast<LONG>(dwStyle),
                    lpszWindowName,
                    lpszClassName,
                    dwExStyle};
    if (!PreCreateWindow(cs)) {
        // No window came to exist, but the object still gets its last call, so one that deletes
        // itself in PostNcDestroy is freed here too. Nothing of it is used afterwards.
        PostNcDestroy();
        return FALSE;
    }
    // On failure the window, when it came to exist, has been destroyed again (PostNcDestroy ran).
    HWND h = CreateWindowImpl(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                              cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.lpCreateParams, this);
    // Tests the returned handle and not m_hWnd, because after a failure this object may already
    // have been deleted.
    return h != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;  // this object may be gone when ::DestroyWindow returns
    return h ? ::DestroyWindow(h) : FALSE;
}

// ---- dispatch

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    // A handled message does not reach the class procedure by itself; the handler has to call
    // Default or DefWindowProc for that. When OnWndMsg returns TRUE this object may be gone, so
    // only the local result is read.
    if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
    return r;
}

// Goes to the procedure of the window class, not straight to the global DefWindowProc, so a
// subclassed control keeps its built-in behaviour.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallClassProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        // Commands are matched by id and code in OnCommand, not by message number in the map.
        // FALSE lets WindowProc try the class procedure.
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // OnNotify reads the header behind lParam, so a null one is turned away before the call.
        if (!lParam || !OnNotify(wParam, lParam, &r)) return FALSE;
        if (pResult) *pResult = r;
        return TRUE;
    }
    UINT lookup = message;
    int nCode = 0;
    // The seven colour messages share one map entry. Their offset from WM_CTLCOLORMSGBOX becomes
    // nCode, the kind of control: WM_CTLCOLORSTATIC, the last of them, gives 6. The reflected
    // range below is folded in the same way.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        nCode = static_cast<int>(message - WM_CTLCOLORMSGBOX);
    } else if (message >= WM_REFLECT_BASE + WM_CTLCOLORMSGBOX &&
               message <= WM_REFLECT_BASE + WM_CTLCOLORSTATIC) {
        lookup = WM_REFLECT_BASE + WM_CTLCOLOR;
        nCode = static_cast<int>(message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX);
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(lookup);
    if (!e) return FALSE;
    // Carries the message number as it was sent, although the entry was looked up under the folded
    // one.
    const AFX_MSGCALL call{message, wParam, lParam, 0, nCode, nullptr};
    r = e->pfn(this, call);  // the handler may delete this object: nothing of it is touched after
    if (pResult) *pResult = r;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hCtl = reinterpret_cast<HWND>(lParam);
    // A control sends its handle in lParam, while menus and accelerators send none.
    if (!hCtl) {
        // From a menu or an accelerator: a command that its update handler disables is not run.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // A disabled command counts as handled, so it does not go on to the class procedure
        // either.
        if (!state.m_bEnabled) return TRUE;
        // The high word is 0 for a menu and 1 for an accelerator; both are looked up as the same
        // command.
        nCode = CN_COMMAND;
    } else {
        // The control itself sees its notification first.
        LRESULT r = 0;
        if (ReflectNotify(hCtl, WM_COMMAND, wParam, lParam, &r)) return TRUE;
        // The control's handler may have destroyed this window, and then the command must not be
        // routed any further. Reading m_hWnd still works for an object that deletes itself in
        // PostNcDestroy, as that call waits for the handler on the stack.
        if (!::IsWindow(m_hWnd)) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
    // The control's own object comes first; the handlers of this window see only what it leaves
    // unhandled. A header without a sender skips this step.
    if (nmhdr->hwndFrom &&
        ReflectNotify(nmhdr->hwndFrom, WM_NOTIFY, static_cast<WPARAM>(nmhdr->idFrom), lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, nmhdr};
    // The notification code goes into the low word and WM_NOTIFY into the high word, which keeps
    // these codes apart from those of WM_COMMAND. NM_CLICK, which is -2, becomes 0xFFFE in the low
    // word.
    return OnCmdMsg(static_cast<UINT>(nmhdr->idFrom),
                    static_cast<int>(MAKELONG(static_cast<WORD>(nmhdr->code), WM_NOTIFY)), &notify, nullptr);
}

// Runs on the control's object, not the parent's. An override sees the notification before the
// reflected map entries do, and TRUE keeps it from the parent.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
        case WM_COMMAND:
            // Reflected commands are looked up under id 0, so the control's map does not depend on
            // the id that the parent gave it.
            return OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)),
                            nullptr, nullptr);
        case WM_NOTIFY: {
            auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
            AFX_NOTIFY notify{pResult, nmhdr};
            return OnCmdMsg(
                0, static_cast<int>(MAKELONG(static_cast<WORD>(nmhdr->code), WM_REFLECT_BASE + WM_NOTIFY)),
                &notify, nullptr);
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            // A reflected colour handler that returns no brush leaves the colours to the parent.
            LRESULT r = 0;
            // OnWndMsg folds the shifted number to WM_REFLECT_BASE + WM_CTLCOLOR, so one reflected
            // entry serves the seven cases. A result of 0 is reported as unhandled.
            if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &r) || r == 0) return FALSE;
            if (pResult) *pResult = r;
            return TRUE;
        }
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_PARENTNOTIFY:
            // The shift by WM_REFLECT_BASE keeps a message about the control apart from one meant
            // for it: a plain WM_HSCROLL entry in the control's map is not called from here.
            return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
        default:
            // Other messages are not reflected, and the parent goes on as if the control had
            // declined.
            return FALSE;
    }
}

BOOL CWnd::ReflectNotify(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only an attached object can have handlers of its own, so a control without one is left to
    // the parent at once.
    CWnd* child = FromHandlePermanent(hWndChild);
    if (!child) return FALSE;
    HandlerScope scope(hWndChild);  // the child may destroy itself in its handler
    // Gives the child's handlers a place for their result even when the caller wants none.
    LRESULT dummy = 0;
    return child->OnChildNotify(message, wParam, lParam, pResult ? pResult : &dummy);
}

// Offers the message now being dispatched to a child. It takes the message from the innermost
// frame, so it makes sense only inside the handler of the message that is to be reflected; once a
// nested SendMessage has returned, the outer frame is current again.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    const DispatchFrame* f = CurrentDispatchFrame();
    if (!f) return FALSE;
    return ReflectNotify(hWndChild, f->msg.message, f->msg.wParam, f->msg.lParam, pResult);
}

// The message lies in a frame on the stack of DispatchToWindow, so the pointer is good only until
// the current handler returns.
const MSG* CWnd::GetCurrentMessage()
{
    const DispatchFrame* f = CurrentDispatchFrame();
    return f ? &f->msg : nullptr;
}

// Passes on the message as it was dispatched, not the values that a handler was called with. An
// override of OnSize that hands other numbers to the base handler therefore changes nothing in
// what the class procedure sees. Outside a dispatch there is no message and the result is 0.
LRESULT CWnd::Default()
{
    const DispatchFrame* f = CurrentDispatchFrame();
    if (!f) return 0;
    return DefWindowProc(f->msg.message, f->msg.wParam, f->msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    // FALSE means that the message was not consumed and is to be dispatched as usual.
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec) return;
    // Walks a copy, because a handler may create, destroy or move children while the list is being
    // read.
    for (HWND c : std::vector<HWND>(rec->children)) {
        if (!::IsWindow(c)) continue;
        // With bOnlyPerm, a child without an attached object is passed over, but its own children
        // are still visited when bDeep is set.
        if (!bOnlyPerm || FromHandlePermanent(c)) ::SendMessage(c, message, wParam, lParam);
        // The child is looked up after the send, as its handler may have destroyed it; FromHandle
        // then gives null and the branch ends.
        if (bDeep)
            if (CWnd* child = FromHandle(c))
                child->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// ---- default handlers

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    CWinApp* app = AfxGetApp();
    // Checked while this object is still the attached one. Clearing m_pMainWnd leaves the
    // application without a pointer to an object that may soon be deleted.
    if (app && app->m_pMainWnd == this) {
        // The main window is gone: the program ends.
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Comes before Detach, because DefWindowProc finds the class procedure through m_hWnd.
    Default();
    // The handle is kept in a local: m_hWnd is null from here on, and the record is needed to
    // count the handlers still running.
    HWND h = Detach();
    // This can run PostNcDestroy at once and delete the object, so it has to stay the last
    // statement.
    DeferPostNcDestroy(h, this);
}

void CWnd::OnClose()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
void CWnd::OnParentNotify(UINT, LPARAM)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseLeave()
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A scroll bar control gets the message first through reflection. The window's own bars come
    // with a null pointer and go straight to Default.
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd)) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd)) return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT r = 0;
    // The child's brush is used only when it is not null, since ReflectChildNotify reports a null
    // one as unhandled; the class procedure then chooses the colours.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &r)) return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS)
{
    // Menu items are drawn by the CMenu object, if one is attached to the handle. Items of other
    // types are offered to the control that owns them.
    if (lpDIS && lpDIS->CtlType == ODT_MENU) {
        // hwndItem is the menu that holds the item.
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDIS->hwndItem))) {
            menu->DrawItem(lpDIS);
            return;
        }
    } else if (lpDIS && ReflectLastMsg(lpDIS->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS)
{
    // Unlike the draw message, this one carries no handle. A menu has to be found from the id of
    // the item, and a control from nIDCtl.
    if (lpMIS && lpMIS->CtlType == ODT_MENU) {
        // The menu being tracked, or the one of its sub-menus, that holds the item.
        const HMENU holder = platform::ui::FindMenuOfCommand(platform::ui::TrackedMenu(), lpMIS->itemID);
        if (CMenu* menu = CMenu::FromHandlePermanent(holder)) {
            menu->MeasureItem(lpMIS);
            return;
        }
    } else if (lpMIS) {
        HWND item = ::GetDlgItem(m_hWnd, nIDCtl);
        if (item && ReflectLastMsg(item)) return;
    }
    Default();
}

// ---- relations

CWnd* CWnd::GetDlgItem(int nID) const
{
    // A control without an attached object comes back as a temporary one; a missing control gives
    // null.
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    // This form hands out the bare handle and so makes no temporary object.
    if (phWnd) *phWnd = ::GetDlgItem(m_hWnd, nID);
}
int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int nID)
{
    // SetWindowLong returns the value it replaced, so the result is the previous id.
    return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, nID));
}
CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::SetParent(CWnd* pNew)
{
    return FromHandle(::SetParent(m_hWnd, pNew ? pNew->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const
{
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec) return nullptr;
    // For a child the parent counts as its owner; a top-level window gives its real owner, or null
    // when it has none.
    return FromHandle(rec->IsChild() ? rec->parent : rec->owner);
}

CWnd* CWnd::GetParentOwner() const
{
    return GetOwner();
}

CWnd* CWnd::GetTopLevelParent() const
{
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    HWND h = m_hWnd;
    // Climbs through parents and owners alike: a button in a dialog owned by a main window ends at
    // the main window, not at the dialog. A window with neither gives itself.
    while (rec) {
        HWND next = rec->IsChild() ? rec->parent : rec->owner;
        if (!next) break;
        h = next;
        rec = FindWindowRecord(next);
    }
    return FromHandle(h);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame does not find itself. Only attached objects are tested, and
    // windows without one are climbed past.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (CFrameWnd* f = DYNAMIC_DOWNCAST(CFrameWnd, FromHandlePermanent(h))) return f;
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    // Unlike GetParentFrame, this counts the window itself when it is a frame. The loop then
    // climbs until no further frame encloses it.
    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, FromHandlePermanent(m_hWnd));
    if (!frame) frame = GetParentFrame();
    while (frame) {
        CFrameWnd* outer = frame->GetParentFrame();
        if (!outer) break;
        frame = outer;
    }
    return frame;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    // Asks whether pWnd lies inside this window, not the other way round.
    return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

// ---- styles

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

// FALSE means that nothing had to change. Bits are removed before others are added, so a bit named
// in both ends up set: style 0x50 with 0x10 removed and 0x11 added becomes 0x51.
static BOOL ModifyLong(HWND h, int index, DWORD remove, DWORD add, UINT nFlags)
{
    const DWORD style = static_cast<DWORD>(::GetWindowLong(h, index));
    const DWORD newStyle = (style & ~remove) | add;
    if (style == newStyle) return FALSE;
    ::SetWindowLong(h, index, static_cast<LONG>(newStyle));
    // Flags such as SWP_FRAMECHANGED need a SetWindowPos call to take effect. The fixed flags keep
    // size, place, order and activation as they were.
    if (nFlags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(HWND h, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(h, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND h, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(h, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// ---- place and state

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A null pWndInsertAfter passes the same handle value as wndTop, so callers that want the
    // order unchanged have to give SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, w, h, bRepaint);
}
void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint)
{
    if (r) ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}
void CWnd::GetWindowRect(LPRECT r) const
{
    ::GetWindowRect(m_hWnd, r);
}
void CWnd::GetClientRect(LPRECT r) const
{
    ::GetClientRect(m_hWnd, r);
}
void CWnd::ClientToScreen(LPPOINT p) const
{
    ::ClientToScreen(m_hWnd, p);
}
void CWnd::ClientToScreen(LPRECT r) const
{
    // A RECT is two points in a row, left with top and right with bottom, and the two corners are
    // converted one after the other.
    if (!r) return;
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
void CWnd::ScreenToClient(LPPOINT p) const
{
    ::ScreenToClient(m_hWnd, p);
}
void CWnd::ScreenToClient(LPRECT r) const
{
    if (!r) return;
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r->right));
}
void CWnd::MapWindowPoints(CWnd* pTo, LPPOINT p, UINT n) const
{
    ::MapWindowPoints(m_hWnd, pTo ? pTo->m_hWnd : nullptr, p, n);
}
// Treats the rect as its two corner points, hence the count of 2. A null target stands for screen
// coordinates.
void CWnd::MapWindowPoints(CWnd* pTo, LPRECT r) const
{
    ::MapWindowPoints(m_hWnd, pTo ? pTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT me{};
    ::GetWindowRect(m_hWnd, &me);
    const bool child = (GetStyle() & WS_CHILD) != 0;
    // Used only when there is no primary screen to ask.
    RECT screen{0, 0, 800, 600};
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // Built from x plus width, because QRect::right() is one less than the exclusive edge that
        // a RECT holds.
        screen = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    }
    RECT area = screen;
    CWnd* around = pAlternateOwner ? pAlternateOwner : (child ? GetParent() : GetOwner());
    // A hidden or minimised owner (the main window before it shows) leaves the screen.
    if (around && (child || (::IsWindowVisible(around->m_hWnd) && !::IsIconic(around->m_hWnd))))
        ::GetWindowRect(around->m_hWnd, &area);
    const int w = me.right - me.left, h = me.bottom - me.top;
    // Half of the free space goes on each side: an area from 100 to 900 and a window 200 wide give
    // 100 + (800 - 200) / 2 = 400.
    POINT p{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    if (!child) {
        // A top-level window stays on the screen, its caption first.
        p.x = std::max(std::min(p.x, static_cast<LONG>(screen.right - w)), screen.left);
        // The top edge is applied last and so wins. A window 700 high on a screen from 0 to 600 is
        // first moved to -100 or above, then back to 0, and runs off at the bottom.
        p.y = std::max(std::min(p.y, static_cast<LONG>(screen.bottom - h)), screen.top);
    }
    // The position was worked out in screen coordinates, while a child is placed in the client
    // coordinates of its parent.
    if (child) ::ScreenToClient(::GetParent(m_hWnd), &p);
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

// ---- text and font

void CWnd::SetWindowText(LPCTSTR s)
{
    ::SetWindowText(m_hWnd, s);
}
int CWnd::GetWindowText(LPTSTR buf, int n) const
{
    return ::GetWindowText(m_hWnd, buf, n);
}
void CWnd::GetWindowText(CString& s) const
{
    const int len = ::GetWindowTextLength(m_hWnd);
    // One more than the length, for the terminating zero; even an empty text gets a valid buffer.
    std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
    const int got = ::GetWindowText(m_hWnd, buf.data(), len + 1);
    // Uses the count that was really copied, so the spare end of the buffer does not become part
    // of the string.
    s = CString(buf.data(), got);
}
int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // A null pFont sends a null font handle.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    return f ? CFont::FromHandle(f) : nullptr;
}

// ---- painting

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT r, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, r, bErase);
}
void CWnd::ValidateRect(LPCRECT r)
{
    ::ValidateRect(m_hWnd, r);
}
BOOL CWnd::GetUpdateRect(LPRECT r, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, r, bErase);
}
void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT r, CRgn*, UINT flags)
{
    return ::RedrawWindow(m_hWnd, r, nullptr, flags);
}
void CWnd::SetRedraw(BOOL bRedraw)
{
    SendMessage(WM_SETREDRAW, bRedraw);
}
void CWnd::ScrollWindow(int dx, int dy, LPCRECT r, LPCRECT clip)
{
    ::ScrollWindow(m_hWnd, dx, dy, r, clip);
}

// ---- focus, activation, capture, timers

CWnd* CWnd::SetFocus()
{
    // Returns the window that had the focus before, or null when there was none.
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}
CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}
BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

// ---- scroll bars

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}
int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}
void CWnd::SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMin, nMax, bRedraw);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMin, LPINT lpMax) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMin, lpMax);
}
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO si, BOOL bRedraw)
{
    // Answers TRUE by itself, because the global function returns the scroll position, where 0 is
    // a valid value and not a failure.
    if (!si) return FALSE;
    ::SetScrollInfo(m_hWnd, nBar, si, bRedraw);
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO si, UINT nMask)
{
    if (!si) return FALSE;
    // Overwrites the mask that the caller put into the structure; nMask alone decides which
    // members are asked for.
    si->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, si);
}
int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, nBar, &si)) return 0;
    // The last position that the thumb can reach: nMax 99 with a page of 10 gives 99 - 9 = 90. The
    // cast to int comes before the subtraction, so a page of 0 gives -1, which max turns into 0,
    // and the limit stays 99.
    return si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

// ---- dialog items

void CWnd::SetDlgItemText(int nID, LPCTSTR s)
{
    ::SetDlgItemText(m_hWnd, nID, s);
}
int CWnd::GetDlgItemText(int nID, LPTSTR buf, int n) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, nID, buf, n));
}
int CWnd::GetDlgItemText(int nID, CString& s) const
{
    // Emptied first, so a missing control leaves an empty string and not the caller's old text.
    s.Empty();
    CWnd* item = GetDlgItem(nID);
    if (!item) return 0;
    item->GetWindowText(s);
    return s.GetLength();
}
void CWnd::SetDlgItemInt(int nID, UINT v, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, v, bSigned);
}
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    // A result of 0 can be a real number or a failed conversion; lpTrans tells them apart.
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nID, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nID, nCheck);
}
UINT CWnd::IsDlgButtonChecked(int nID) const
{
    return ::IsDlgButtonChecked(m_hWnd, nID);
}
void CWnd::CheckRadioButton(int nFirst, int nLast, int nCheck)
{
    ::CheckRadioButton(m_hWnd, nFirst, nLast, nCheck);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec || !pTarget) return;
    // An update handler may destroy or create controls, so the loop walks a copy and tests the
    // handles as it goes.
    for (HWND c : std::vector<HWND>(rec->children)) {
        if (!::IsWindow(c)) continue;
        const int id = ::GetDlgCtrlID(c);
        // Controls with these ids are passed over without asking for an update handler; static
        // labels commonly carry 0xFFFF.
        if (id == 0 || id == 0xFFFF) continue;
        // Made anew for each control, so nothing that a handler set carries over to the next one.
        CCmdUI state;
        state.m_nID = static_cast<UINT>(id);
        state.m_pOther = FromHandle(c);
        // Only push buttons are disabled for want of a handler.
        const UINT code = static_cast<UINT>(::SendMessage(c, WM_GETDLGCODE, 0, 0));
        const bool push = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
        // An edit field without a handler stays enabled even with bDisableIfNoHndler set, because
        // push is false for it.
        state.DoUpdate(pTarget, bDisableIfNoHndler && push);
    }
}
