/*
 * Runs the top-level and child frame windows: it builds a frame from one resource id, docks
 * control bars around a central pane, and routes commands, prompts and titles. LoadFrame creates
 * the window and then sets menu, icon, accelerators, title and layout; resizing, activating or
 * toggling a bar leads back to RecalcLayout. The active view and active child are kept as window
 * handles and checked on use, so a destroyed one reads as absent. Status prompts go through
 * WM_SETMESSAGESTRING, whichever method starts them. The MDI frame is its own MDI client and gives
 * its children the area the bars leave.
 */
#include "platform/ui/frame/FrameWnd.h"

#include "platform/base/Resources.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/bars/Bars.h"

// The run-time class data that the DYNAMIC_DOWNCAST calls below depend on to tell frames, child
// frames and bars apart.
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// CMDIChildWnd has no map of its own, so its messages are looked up in this one, while
// CMDIFrameWnd adds its entries on top.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_MDISETMENU, &CMDIFrameWnd::OnMDISetMenu)
ON_MESSAGE(WM_MDIGETACTIVE, &CMDIFrameWnd::OnMDIGetActive)
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, void*)
{
    // The default rectangle's corner is CW_USEDEFAULT (INT_MIN): its size is not computed.
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // Only the left edge is tested for the default marker. A real rectangle such as (10, 20, 410,
    // 320) becomes x 10, y 20, width 400, height 300.
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    // The menu name and the context argument are not used; LoadFrame attaches the menu after the
    // window exists.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

// Everything after Create needs the window handle, and the title and layout come last because they
// read the style bits and the menu set before them.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, void* pContext)
{
    CString title;
    if (LPCTSTR text = FindResourceString(nIDResource)) AfxExtractSubString(title, text, 0);
    // Kept apart from the window's caption, because OnUpdateFrameTitle rebuilds the caption from
    // this base text each time.
    m_strTitle = title;
    m_nIDHelp = nIDResource;
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
    if (!Create(nullptr, title, dwDefaultStyle & ~FWS_ADDTOTITLE, rectDefault, pParentWnd, nullptr, 0,
                pContext)) {
        // Until m_hMenuDefault takes the menu below, no window owns it, so a failed creation has
        // to free it here.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    // OnUpdateFrameTitle reads these bits from the window style, so they must be in place before
    // it is called below.
    ModifyStyle(0, dwDefaultStyle & (FWS_ADDTOTITLE | FWS_PREFIXTITLE));
    if (menu) {
        m_hMenuDefault = menu;
        ::SetMenu(m_hWnd, menu);
    }
    // The handle comes from a shared resource icon, so the frame never has to destroy it.
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)))
        SendMessage(WM_SETICON, TRUE, reinterpret_cast<LPARAM>(icon));
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    OnUpdateFrameTitle(TRUE);
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::OnDestroy()
{
    // The menu bar's menu is the frame's: it goes with the window.
    HMENU shown = ::GetMenu(m_hWnd);
    ::SetMenu(m_hWnd, nullptr);
    // The menu was taken off the window first, so no window still shows it when it is destroyed.
    // IsMenu guards against a handle that someone else has already destroyed.
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault)) ::DestroyMenu(m_hMenuDefault);
    // A menu put in place of the default one is destroyed too, but not for an MDI frame: there the
    // shown menu may be a child's m_hMenuShared.
    if (shown && shown != m_hMenuDefault && ::IsMenu(shown) && !DYNAMIC_DOWNCAST(CMDIFrameWnd, this))
        ::DestroyMenu(shown);
    m_hMenuDefault = nullptr;
    CWnd::OnDestroy();
}

// With base title "App" and an active child captioned "Report" the result is "App - Report", or
// "Report - App" with FWS_PREFIXTITLE. A frame that is its own active frame, or a child with an
// empty caption, leaves the base title alone.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = m_strTitle;
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        CFrameWnd* active = GetActiveFrame();
        CString doc;
        if (active && active != this) active->GetWindowText(doc);
        if (!doc.IsEmpty()) title = (GetStyle() & FWS_PREFIXTITLE) ? doc + " - " + m_strTitle : m_strTitle + " - " + doc;
    }
    CString now;
    GetWindowText(now);
    // This also runs at idle time, so the caption is set only when it differs, which avoids
    // needless repainting.
    if (now != title) SetWindowText(title);
}

// For -1 the command follows the present state: a minimised frame is restored, a visible one stays
// as it is, and a hidden one is shown at normal size.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : (IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL);
    ShowWindow(nCmdShow);
    RecalcLayout();
}

// Works from the bars' present window sizes, not from CalcFixedLayout, so it is right only after
// the bars have been laid out. In a client area 600 high, a 28 pixel top bar and a 20 pixel bottom
// bar leave 28 to 580.
CRect CFrameWnd::GetPaneRect() const
{
    CRect rest;
    ::GetClientRect(m_hWnd, &rest);
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(h));
        if (!bar || !::IsWindowVisible(h)) continue;
        CRect r;
        ::GetWindowRect(h, &r);
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        if (align & CBRS_ALIGN_TOP) rest.top += r.Height();
        else if (align & CBRS_ALIGN_BOTTOM) rest.bottom -= r.Height();
        else if (align & CBRS_ALIGN_LEFT) rest.left += r.Width();
        else if (align & CBRS_ALIGN_RIGHT) rest.right -= r.Width();
    }
    // Bars larger than the client area would turn the rectangle inside out; it collapses to zero
    // size instead.
    if (rest.bottom < rest.top) rest.bottom = rest.top;
    if (rest.right < rest.left) rest.right = rest.left;
    return rest;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // The flag stops a nested call, for instance from a size message raised while the bars are
    // moved, from starting a second layout over the first.
    if (!m_hWnd || m_bInRecalcLayout) return;
    m_bInRecalcLayout = true;
    CRect rest;
    GetClientRect(&rest);
    HWND pane = nullptr;
    // Top and bottom bars first take the whole width, in child order; then left and right ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            // The pane is only noted here. It is placed after both passes, when the remaining
            // rectangle is final.
            if (pass == 0 && static_cast<UINT>(::GetDlgCtrlID(h)) == AFX_IDW_PANE_FIRST) pane = h;
            auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(h));
            if (!bar || !::IsWindowVisible(h)) continue;
            const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
            const bool horz = (align & CBRS_ORIENT_HORZ) != 0;
            // Pass 0 takes the horizontal bars and pass 1 the vertical ones, so side bars fit
            // between the top and bottom ones. A bar without alignment bits is not docked and
            // keeps its place.
            if (horz != (pass == 0) || !align) continue;
            const CSize size = bar->CalcFixedLayout(TRUE, horz);
            CRect r = rest;
            if (align & CBRS_ALIGN_TOP) {
                // A bar never gets more than is left: with 10 pixels remaining, a bar asking for
                // 28 gets 10 and the rest becomes empty, not negative. The other three sides clamp
                // in the same way.
                r.bottom = std::min(rest.bottom, rest.top + size.cy);
                rest.top = r.bottom;
            } else if (align & CBRS_ALIGN_BOTTOM) {
                r.top = std::max(rest.top, rest.bottom - size.cy);
                rest.bottom = r.top;
            } else if (align & CBRS_ALIGN_LEFT) {
                r.right = std::min(rest.right, rest.left + size.cx);
                rest.left = r.right;
            } else {
                r.left = std::max(rest.left, rest.right - size.cx);
                rest.right = r.left;
            }
            ::SetWindowPos(h, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            if (!::IsWindow(m_hWnd)) return;
        }
    }
    if (pane && ::IsWindow(pane))
        ::SetWindowPos(pane, nullptr, rest.left, rest.top, rest.Width(), rest.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_bInRecalcLayout = false;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimised frame has no useful client area; laying out then would squeeze the bars and the
    // pane to nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !::IsWindow(pBar->m_hWnd)) return;
    // SW_SHOWNA shows the bar without activating it, so the focus stays where the user is working.
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    // With bDelay the caller has to bring about the layout later; until then the pane keeps its
    // old size.
    if (!bDelay) RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    // GetDlgItem looks at direct children only, so a toolbar inside another bar is not found here;
    // FramedBar covers that case.
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
    return h ? DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(h)) : nullptr;
}

namespace {

// The frame's bar of the id, or the frame's bar holding a bar of the id.
CControlBar* FramedBar(HWND frame, UINT nID)
{
    for (HWND c = ::GetWindow(frame, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(c));
        if (!bar) continue;
        if (static_cast<UINT>(::GetDlgCtrlID(c)) == nID) return bar;
        HWND inner = ::GetDlgItem(c, static_cast<int>(nID));
        // The outer bar is returned, not the inner one, because it is the outer one that the frame
        // lays out. Hiding the toolbar thus hides its holder too.
        if (inner && DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(inner))) return bar;
    }
    return nullptr;
}

}  // namespace

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    // An id other than the CAPS and NUM ones counts as scroll lock, so a new indicator needs its
    // own case here.
    const int vk = pCmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
                   : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                       : VK_SCROLL;
    // The low bit of GetKeyState is the lock's toggle state; the high bit would tell whether the
    // key is held down.
    pCmdUI->Enable((::GetKeyState(vk) & 1) != 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = FramedBar(m_hWnd, nID);
    // FALSE from an ON_COMMAND_EX handler lets the command travel on, so a child frame without the
    // bar passes it to the main frame.
    if (!bar) return FALSE;
    ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = FramedBar(m_hWnd, pCmdUI->m_nID);
    if (!bar) {
        pCmdUI->ContinueRouting();  // a child frame's command goes on to its main frame
        return;
    }
    pCmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

// Only this frame's own children are searched, so a child frame without a status bar gets null.
CWnd* CFrameWnd::GetMessageBar()
{
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR));
    return h ? CWnd::FromHandle(h) : nullptr;
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // Sent as a message, so a handler in a derived class sees texts and ids alike. A null text
    // arrives as two zeros and clears the bar.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID, 0);
}

// The id is recorded even when there is no status bar, and the previous id is the answer. A text
// in lParam wins over the id. The idle prompt is shown as its whole string, while other ids go
// through GetMessageString, which a derived frame may override.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT last = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    CWnd* bar = GetMessageBar();
    if (!bar) return last;
    CString text;
    if (lParam)
        text = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam == AFX_IDS_IDLEMESSAGE) {
        if (LPCTSTR idle = FindResourceString(AFX_IDS_IDLEMESSAGE)) text = idle;
    } else if (wParam)
        GetMessageString(static_cast<UINT>(wParam), text);
    bar->SetWindowText(text);
    return last;
}

// For a pop-up entry nItemID is a position in the menu, not a command id, so it must not be used
// to look up a string.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // The menu closed: back to the idle prompt; a sub-menu or separator shows nothing.
    if (nFlags == 0xFFFF && !hSysMenu)
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else
        m_nIDTracking = nItemID;
    SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Refreshing at idle time lets the title follow a child whose caption changed without telling
    // the frame.
    if (GetStyle() & FWS_ADDTOTITLE) OnUpdateFrameTitle(TRUE);
    return 0;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // LoadFrame and CreateNewChild pass a null class name and depend on this default.
    if (!cs.lpszClass) cs.lpszClass = "AfxFrameOrView";
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    // The pointer is dead once the window has been destroyed, so callers must not touch the frame
    // after a successful DestroyWindow.
    delete this;
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    // The first table stays: a second load is refused, also for a child whose table CreateNewChild
    // has already set.
    if (m_hAccelTable) return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

CWnd* CFrameWnd::GetActiveView() const
{
    // Only a view that has a permanent object is returned, so a bare window handle gives null.
    return ::IsWindow(m_hWndViewActive) ? CWnd::FromHandlePermanent(m_hWndViewActive) : nullptr;
}

void CFrameWnd::SetActiveView(CWnd* pViewNew, BOOL)
{
    m_hWndViewActive = pViewNew ? pViewNew->m_hWnd : nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Commands from the keys are sent to this frame's window. TRUE means the key is used up and
    // must not be dispatched again.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CWnd* view = GetActiveView();
    // The check against this frame prevents endless recursion when the frame itself was set as its
    // view.
    if (view && view != this && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // A frame inside another frame (a child frame) leaves the application to the outer frame's
    // route, which offers it after the outer frame itself.
    if (!GetParentFrame())
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, void*)
{
    // Without a parent the application's main window is used, provided that it is an MDI frame.
    if (!pParentWnd) pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    if (!pParentWnd) return FALSE;
    RECT r = rect;
    r = pParentWnd->GetPaneRect();  // maximised: there is no MDI area to place it in
    // The id is the one CFrameWnd::RecalcLayout looks for when it fills the space between the
    // bars.
    if (!CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, r, pParentWnd, AFX_IDW_PANE_FIRST))
        return FALSE;
    pParentWnd->MDIActivate(this);
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, GetParentFrame());
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // The stored child may be gone or never set; then the first child frame in window order stands
    // in. The stored handle is not changed by that.
    CMDIChildWnd* child = nullptr;
    if (::IsWindow(m_hWndActiveChild))
        child = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(m_hWndActiveChild));
    if (!child) {
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h && !child; h = ::GetWindow(h, GW_HWNDNEXT))
            child = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(h));
    }
    if (pbMaximized) *pbMaximized = child ? child->IsZoomed() : FALSE;
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    const HWND before = m_hWndActiveChild;
    // Stored before any message goes out, so a handler that calls MDIGetActive already gets the
    // new child.
    m_hWndActiveChild = pWndActivate ? pWndActivate->m_hWnd : nullptr;
    if (before == m_hWndActiveChild) return;
    if (::IsWindow(before)) ::SendMessage(before, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(before),
                                          reinterpret_cast<LPARAM>(m_hWndActiveChild));
    // The active child's own menu is shown while it is active, else the frame's.
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, pWndActivate);
    // A null or non-child window, or a child without a shared menu, falls back to the frame's
    // menu.
    HMENU menu = child && child->m_hMenuShared ? child->m_hMenuShared : m_hMenuFrame;
    if (menu && ::IsMenu(menu) && ::GetMenu(m_hWnd) != menu) {
        ::SetMenu(m_hWnd, menu);
        ::DrawMenuBar(m_hWnd);
    }
    // Old and new child receive the same pair, the one left in wParam and the one entered in
    // lParam; each compares them with its own handle to learn which it is.
    if (child) ::SendMessage(child->m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(before),
                             reinterpret_cast<LPARAM>(child->m_hWnd));
    RecalcLayout();
}

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT)
{
    // Messages meant for the MDI client thus arrive at this frame's own map.
    m_hWndMDIClient = m_hWnd;
    return 0;
}

LRESULT CMDIFrameWnd::OnMDISetMenu(WPARAM wParam, LPARAM)
{
    const HMENU old = ::GetMenu(m_hWnd);
    const auto menu = reinterpret_cast<HMENU>(wParam);
    // A null or dead menu changes nothing, so the message can also be used just to ask for the
    // present menu.
    if (menu && ::IsMenu(menu)) ::SetMenu(m_hWnd, menu);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT CMDIFrameWnd::OnMDIGetActive(WPARAM, LPARAM lParam)
{
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    // The caller may pass zero when it does not need the maximised state.
    if (lParam) *reinterpret_cast<BOOL*>(lParam) = maximized;
    return reinterpret_cast<LRESULT>(child ? child->m_hWnd : nullptr);
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu*)
{
    const auto old = reinterpret_cast<HMENU>(
        SendMessage(WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr), 0));
    return old ? CMenu::FromHandle(old) : nullptr;
}

CMDIChildWnd* CMDIFrameWnd::CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu, HACCEL hAccel)
{
    auto* child = pClass ? DYNAMIC_DOWNCAST(CMDIChildWnd, pClass->CreateObject()) : nullptr;
    if (!child) return nullptr;
    // Menu and accelerators must be set before Create, because Create activates the child and
    // MDIActivate reads m_hMenuShared.
    child->m_hMenuShared = hMenu;
    child->m_hAccelTable = hAccel;
    CString title;
    if (LPCTSTR text = FindResourceString(nResource)) AfxExtractSubString(title, text, 0);
    if (!child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_MAXIMIZE, rectDefault, this)) {
        delete child;
        return nullptr;
    }
    return child;
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    // The bars have to be placed first, since GetPaneRect measures them. Inactive children are
    // sized as well, so switching needs no catching up.
    CFrameWnd::RecalcLayout(bNotify);
    if (!::IsWindow(m_hWnd)) return;
    // The child frames are maximised over what the bars leave.
    const CRect pane = GetPaneRect();
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(h)))
            ::SetWindowPos(h, nullptr, pane.left, pane.top, pane.Width(), pane.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    // With no child the frame returns itself, which makes OnUpdateFrameTitle leave the title
    // plain.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The child's route stops short of the application because it has a parent frame; the
    // application is offered the command at the end of this call.
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    LPCTSTR text = FindResourceString(nID);
    // The output is emptied on failure so that the prompt of an earlier command does not linger.
    // "Save the file\nSave" gives "Save the file".
    if (!text || !AfxExtractSubString(rMessage, text, 0)) rMessage.Empty();
}
