/*
 * Hosts one main view at a time inside an MDI child window and draws the menus that go with it.
 * SetView is the centre: it creates the new view first, retires the old one, then arranges menu,
 * toolbar and navigation list around m_pView. PrepareMenu packs icon, kind and level into the item
 * data; measuring and drawing unpack it later and fetch the text again by item id. Commands reach
 * the view through OnCmdMsg, whose count of running commands delays the destruction of a view
 * replaced by its own handler. g_pHost lets the list menu hooks find the frame.
 */
#include "controls/frame/MainChildFrame.h"

#include "controls/bars/IE4Bar.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "controls/mainview/MainChildDlg.h"
#include "controls/widgets/ImageStrip.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"

#include <algorithm>

namespace {

constexpr char kChildFrameClass[] = "QuendalChildFrame";
constexpr UINT kNavigationListId = 40002;
// Holds a 16-pixel icon with 4 pixels on either side. With the inset below, a pop-up label starts
// 24 + 8 = 32 pixels from the item's left edge.
constexpr int kIconColumn = 24;
constexpr int kTextInset = 8;
// Pop-up items get ids of their own from here on (commands are 16-bit), so that measuring and
// drawing find an item's text by its id, as Windows gives a pop-up item its menu's handle.
constexpr UINT kFirstPopupItemId = 0xFFF00000;
// One counter for all menus, so pop-ups prepared at different times get different ids. The last id
// given out is 0xFFFFFFFE: 0xFFFFFFFF is what Windows reports as the id of an item that opens a
// pop-up, so PrepareMenu wraps before using it.
UINT g_nextPopupItemId = kFirstPopupItemId;

// The pointers in it are null until SetSideBarHooks runs, so SetView tests each one before calling
// it.
SideBarHooks g_sideBarHooks;
CMainChildFrame* g_pHost = nullptr;

// The local static registers the class on the first call and keeps the result, a failure included.
// DefWindowProc suffices as the class procedure because MFC subclasses the window during creation.
BOOL RegisterChildFrameClass()
{
    static const BOOL registered = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = kChildFrameClass;
        return ::RegisterClass(&wc) != 0 ? TRUE : FALSE;
    }();
    return registered;
}

}  // namespace

void SetSideBarHooks(const SideBarHooks& hooks)
{
    g_sideBarHooks = hooks;
}

const SideBarHooks& GetSideBarHooks()
{
    return g_sideBarHooks;
}

IMPLEMENT_DYNCREATE(CMainChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CMainChildFrame, CMDIChildWnd)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_UPDATE_COMMAND_UI(kNavigationListId, &CMainChildFrame::OnUpdateNavigationList)
END_MESSAGE_MAP()

CMainChildFrame::CMainChildFrame() = default;

// DestroyView returning FALSE means that no window took the object with it, so it is deleted here.
// After TRUE the pointer must not be used again.
CMainChildFrame::~CMainChildFrame()
{
    if (g_pHost == this) g_pHost = nullptr;
    DestroyParkedViews();
    if (m_pView && !m_pView->DestroyView()) delete m_pView;
    delete m_pToolbar;
}

CMainChildFrame* CMainChildFrame::GetHost()
{
    return g_pHost;
}

BOOL CMainChildFrame::CreateInFrame(CMDIFrameWnd* pFrame)
{
    if (!pFrame || !RegisterChildFrameClass()) return FALSE;
    if (!Create(kChildFrameClass, "Titel", WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW,
                CRect(0, 0, 100, 100), pFrame))
        return FALSE;
    ModifyStyle(WS_BORDER | WS_THICKFRAME | WS_CAPTION | WS_DLGFRAME, 0);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    AddImageStrip(m_checkMark, GetThemeBitmapId(4), 16);
    // Set only once the window exists, so a failed creation leaves GetHost as it was.
    g_pHost = this;
    InstallListMenuHooks();
    return TRUE;
}

BOOL CMainChildFrame::SetViewById(CMainChildDlg* pView, UINT nTitleId)
{
    CLangString title;
    if (nTitleId != 0) title.LoadString(nTitleId);
    return SetView(pView, title);
}

// The order matters: the new view's window is created before anything of the old one is touched,
// so a failure can return with the frame unchanged.
BOOL CMainChildFrame::SetView(CMainChildDlg* pView, LPCTSTR lpszTitle)
{
    if (pView && !pView->Create(pView->m_nTemplateId, pView->m_nMenuId, this)) return FALSE;

    if (CMainChildDlg* old = m_pView) {
        // Cleared before the old view goes, so that size, focus or command messages arriving
        // meanwhile do not reach a view that is being destroyed.
        m_pView = nullptr;
        if (m_nRouting > 0) {
            // A command of the old view is still running: it goes once the command returns.
            old->ShowWindow(SW_HIDE);
            m_parkedViews.push_back(old);
        } else {
            old->DestroyView();
        }
    }
    if (m_pToolbar) {
        if (m_pReBar && ::IsWindow(m_pReBar->m_hWnd)) {
            // The band goes before the toolbar object, so the rebar never holds a band for a
            // deleted child. When no band carries the toolbar id, IdToIndex gives -1 and the first
            // band is removed.
            const int band = m_pReBar->GetReBarCtrl().IdToIndex(AFX_IDW_TOOLBAR);
            m_pReBar->GetReBarCtrl().DeleteBand(band >= 0 ? static_cast<UINT>(band) : 0);
        }
        delete m_pToolbar;
        m_pToolbar = nullptr;
        m_nToolbarId = 0;
    }
    const SideBarHooks& side = g_sideBarHooks;
    // Without a new view only the navigation list is emptied; the frame menu and the title are not
    // touched.
    if (!pView) {
        if (m_pNavigationBar && side.removeAll) side.removeAll(m_pNavigationBar);
        return TRUE;
    }

    // Must be set before ShowFrameMenu, because PrepareMenu asks m_pView for its item texts.
    m_pView = pView;
    CRect client;
    GetClientRect(&client);
    pView->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                        SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    pView->ShowWindow(SW_SHOW);
    pView->UpdateWindow();

    ShowFrameMenu(pView);
    BuildToolbar(pView);

    // The list is reloaded only when the view names a different navigation menu. A view with id 0
    // leaves the current list standing.
    if (m_pNavigationBar && pView->m_nNavigationMenuId > 0 && side.shownMenu && side.loadNavigation &&
        side.shownMenu(m_pNavigationBar) != pView->m_nNavigationMenuId) {
        if (side.removeAll) side.removeAll(m_pNavigationBar);
        side.loadNavigation(m_pNavigationBar, pView->m_nNavigationMenuId);
    }
    SetWindowText(lpszTitle ? lpszTitle : "");
    // Comes last, so the view finds its menu, toolbar and title in place.
    pView->OnViewActivated();
    return TRUE;
}

// A view without a menu, or whose menu fails to load, gets the main frame's default menu, and
// m_frameMenu is then left empty.
void CMainChildFrame::ShowFrameMenu(CMainChildDlg* pView)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    // The new menu is shown before the old one goes, so the bar never holds a destroyed menu.
    CMenu next;
    if (pView->m_nMenuId != 0 && next.LoadMenu(pView->m_nMenuId)) PrepareMenu(&next, TRUE);
    if (frame) {
        const HMENU shown = next.GetSafeHmenu() ? next.GetSafeHmenu() : frame->m_hMenuDefault;
        if (shown) frame->MDISetMenu(CMenu::FromHandle(shown), nullptr);
    }
    m_frameMenu.DestroyMenu();
    // Detach hands the handle over; otherwise the destructor of the local menu would destroy the
    // menu now on display.
    m_frameMenu.Attach(next.Detach());
    if (frame) frame->DrawMenuBar();
}

// m_pToolbar stays null when the view has no toolbar or its creation fails. The layout is
// recalculated in either case, so the space of a removed toolbar is given back.
void CMainChildFrame::BuildToolbar(CMainChildDlg* pView)
{
    CWnd* mainWnd = GetMDIFrame();
    if (pView->m_nToolbarId > 0 && mainWnd) {
        auto* bar = new CIE4Bar;
        if (bar->Create(mainWnd, pView->m_nToolbarId, pView->m_nToolbarBitmapId)) {
            m_pToolbar = bar;
            m_nToolbarId = pView->m_nToolbarId;
            for (int i = 0; i < kMaxToolbarMenus; ++i)
                if (pView->m_dropDownCommands[i] != 0)
                    bar->AddDropDown(pView->m_dropDownCommands[i], pView->m_dropDownMenus[i]);
            if (m_pReBar && ::IsWindow(m_pReBar->m_hWnd)) m_pReBar->AddBar(bar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
        } else {
            delete bar;
        }
    }
    if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, mainWnd)) frame->RecalcLayout();
}

void CMainChildFrame::DestroyParkedViews()
{
    // The list is emptied by the swap before any view is destroyed, so a nested call finds nothing
    // to destroy twice.
    std::vector<CMainChildDlg*> parked;
    parked.swap(m_parkedViews);
    // A view whose window went with its parent is deleted here.
    for (CMainChildDlg* view : parked)
        if (!view->DestroyView()) delete view;
}

void CMainChildFrame::UpdateViewControls()
{
    if (m_pView) m_pView->UpdateControls();
}

BOOL CMainChildFrame::IsViewActive() const
{
    return m_pView ? m_pView->IsInActiveWindow() : FALSE;
}

BOOL CMainChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMainChildDlg* view = m_pView) {
        // Kept in a local because the check after the call may not read members: the object may
        // already be deleted, and only the handle map can tell.
        const HWND self = m_hWnd;
        ++m_nRouting;
        const BOOL handled = view->RouteCommand(nID, nCode, pExtra, pHandlerInfo);
        // The handler may have closed the main window, and this frame with it.
        if (CWnd::FromHandlePermanent(self) != this) return handled;
        // Only the outermost command clears the parked views. With a command nested in another the
        // count goes 2, 1, 0, and a view parked by the inner one survives until the outer handler
        // has returned.
        if (--m_nRouting == 0) DestroyParkedViews();
        if (handled) return TRUE;
    }
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainChildFrame::OnToolbarDropDown(UINT nCommand)
{
    return m_pToolbar ? m_pToolbar->ShowDropDown(nCommand, this) : FALSE;
}

// Walks the menu by position and calls itself for pop-ups. Separators are recognised by their id
// 0. An item that cannot be queried is skipped and keeps its standard look.
BOOL CMainChildFrame::PrepareMenu(CMenu* pMenu, BOOL bTopLevel)
{
    if (!pMenu || !pMenu->GetSafeHmenu()) return TRUE;
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    for (int pos = 0; pos < count; ++pos) {
        CMenu* popup = pMenu->GetSubMenu(pos);
        const UINT id = popup ? 0 : pMenu->GetMenuItemID(pos);
        const DWORD kind = popup ? kMenuKindPopup : id == 0 ? kMenuKindSeparator : kMenuKindCommand;

        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        if (!pMenu->GetMenuItemInfo(static_cast<UINT>(pos), &info, TRUE)) continue;
        // A pop-up that already has an id from the reserved range keeps it, so preparing the same
        // menu again does not use up new ids.
        if (popup && (info.wID < kFirstPopupItemId || info.wID == static_cast<UINT>(-1)))
            info.wID = g_nextPopupItemId++;
        if (g_nextPopupItemId == static_cast<UINT>(-1)) g_nextPopupItemId = kFirstPopupItemId;
        const UINT itemId = popup ? info.wID : id;

        // Room for 199 characters and the terminator, the same limit as kMenuTextLimit.
        char buffer[200] = {};
        pMenu->GetMenuString(static_cast<UINT>(pos), buffer, sizeof buffer, MF_BYPOSITION);
        CString text(buffer);
        BOOL replaced = FALSE;
        if (m_pView && kind == kMenuKindCommand && m_pView->GetMenuItemText(id, text)) replaced = TRUE;
        if (kind != kMenuKindSeparator && DialogTranslationOn()) {
            text = GetLanguageTable().Translate(text, CurrentLanguage());
            replaced = TRUE;
        }
        text = text.Left(kMenuTextLimit);

        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
        // The type is extended, not replaced, so a separator remains a separator to Windows and
        // cannot be chosen.
        info.fType |= MFT_OWNERDRAW;
        info.wID = itemId;
        // Icon 5 on a command inside a pop-up gives 0x00050000. An icon of -1 is cut to 0xFFFF,
        // which DrawMenuItem takes as no icon.
        info.dwItemData = MakeMenuItemData(GetMenuIcon(popup ? static_cast<UINT>(-1) : id), kind, bTopLevel);
        // The string is written only when it changed; otherwise the menu keeps its own, which
        // GetMenuItemText reads back. The buffer must stay locked until SetMenuItemInfo has
        // returned.
        if (replaced) {
            info.fMask |= MIIM_STRING;
            info.dwTypeData = text.GetBuffer();
            info.cch = static_cast<UINT>(text.GetLength());
        }
        pMenu->SetMenuItemInfo(static_cast<UINT>(pos), &info, TRUE);
        if (replaced) text.ReleaseBuffer();
        if (popup) PrepareMenu(popup, FALSE);
    }
    return TRUE;
}

// Runs at each measuring and drawing, so the view can change a text without the menu being
// prepared again. Pop-up items are found too, through the ids PrepareMenu gave them.
CString CMainChildFrame::GetMenuItemText(CMenu* pMenu, UINT nID)
{
    CString text;
    if (pMenu && pMenu->GetSafeHmenu()) pMenu->GetMenuString(nID, text, MF_BYCOMMAND);
    if (m_pView) m_pView->AdjustMenuItemText(nID, text);
    return text;
}

void CMainChildFrame::MeasureMenuItem(CMenu* pMenu, LPMEASUREITEMSTRUCT lpMeasure)
{
    if (!lpMeasure) return;
    const DWORD data = static_cast<DWORD>(lpMeasure->itemData);
    const DWORD kind = (data >> 8) & 0xFF;
    const BOOL topLevel = (data & 0xFF) != 0;
    CString text = GetMenuItemText(pMenu, lpMeasure->itemID);
    text.Remove('&');
    CClientDC dc(this);
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(SYSTEM_FONT))));
    int width = dc.GetTextExtent(text).cx - dc.GetTextExtent(" ").cx;
    dc.SelectObject(old);
    // The 40 pixels are the icon column and the text inset on both sides: 24 + 8 + 8.
    if (!topLevel) width += 40;
    lpMeasure->itemWidth = static_cast<UINT>(std::max(width, 0));
    // At least 20 pixels high, which leaves the 16-pixel icon 2 pixels above and below.
    lpMeasure->itemHeight =
        kind == kMenuKindSeparator ? 10u : static_cast<UINT>(std::max(::GetSystemMetrics(SM_CYMENU), 20));
}

void CMainChildFrame::DrawMenuItem(CMenu* pMenu, LPDRAWITEMSTRUCT lpDraw)
{
    if (!lpDraw) return;
    CDC* pDC = CDC::FromHandle(lpDraw->hDC);
    if (!pDC) return;
    const DWORD data = static_cast<DWORD>(lpDraw->itemData);
    const DWORD kind = (data >> 8) & 0xFF;
    const BOOL topLevel = (data & 0xFF) != 0;
    const int icon = static_cast<int>(data >> 16);
    const BOOL grayed = (lpDraw->itemState & ODS_GRAYED) != 0;
    const BOOL highlighted = (lpDraw->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    // The light grey of a disabled item cannot be read on the selection fill: the system's grey
    // text there.
    const COLORREF textColor =
        grayed && highlighted ? ::GetSysColor(COLOR_GRAYTEXT) : GetThemeColor(grayed ? 31 : 30);
    const COLORREF menuColor = ::GetSysColor(COLOR_MENU);

    CRect r(lpDraw->rcItem);
    const CRect iconColumn(r.left, r.top, r.left + kIconColumn, r.bottom);
    CRect area(iconColumn.right, r.top, r.right, r.bottom);

    // The background is filled only for a full redraw or a change of selection; text and icon are
    // drawn on every call.
    if (lpDraw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (highlighted) {
            CPen pen(PS_SOLID, 1, GetThemeColor(32));
            CBrush brush(GetThemeColor(33));
            CPen* oldPen = pDC->SelectObject(&pen);
            CBrush* oldBrush = pDC->SelectObject(&brush);
            pDC->Rectangle(&r);
            pDC->SelectObject(oldPen);
            pDC->SelectObject(oldBrush);
        } else if (topLevel) {
            pDC->FillSolidRect(&r, menuColor);
        } else {
            pDC->FillSolidRect(&iconColumn, menuColor);
            pDC->FillSolidRect(&area, GetThemeColor(28));
        }
    }
    // Both insets come after the fills, which need the full rectangles.
    area.DeflateRect(kTextInset, 0);
    r.left += kTextInset;

    if (kind == kMenuKindSeparator) {
        CPen pen(PS_SOLID, 1, GetThemeColor(34));
        CPen* oldPen = pDC->SelectObject(&pen);
        const int y = area.top + area.Height() / 2 - 1;
        pDC->MoveTo(area.left, y);
        pDC->LineTo(area.right, y);
        pDC->SelectObject(oldPen);
        return;
    }

    const CString text = GetMenuItemText(pMenu, lpDraw->itemID);
    // "Open\tCtrl+O" is split into a label at the left and "Ctrl+O" aligned right in the same
    // area.
    const int tab = text.Find('\t');
    const CString label = tab >= 0 ? text.Left(tab) : text;
    const CString shortcut = tab >= 0 ? text.Mid(tab + 1) : CString();
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(textColor);
    if (!shortcut.IsEmpty()) pDC->DrawText(shortcut, &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    CRect labelRect = topLevel ? r : area;
    pDC->DrawText(label, &labelRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);

    if (topLevel) return;
    const CPoint at(iconColumn.left + 4, iconColumn.top + (iconColumn.Height() - 16) / 2);
    // A check mark takes the place of the icon, so a checked item does not show its own.
    if (lpDraw->itemState & ODS_CHECKED) {
        if (m_checkMark.GetSafeHandle()) m_checkMark.Draw(pDC, 0, at, ILD_TRANSPARENT);
    } else if (icon != 0xFFFF) {
        // The menu icons are the shared 16 x 16 strip.
        CImageList& icons = GetSharedImageList();
        if (!icons.GetSafeHandle()) return;
        if (grayed)
            ImageList_DrawGrayed(icons.GetSafeHandle(), icon, pDC->GetSafeHdc(), at.x, at.y);
        else
            icons.Draw(pDC, icon, at, ILD_TRANSPARENT);
    }
}

void CMainChildFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIChildWnd::OnSize(nType, cx, cy);
    if (m_pView && ::IsWindow(m_pView->m_hWnd)) {
        CRect client;
        GetClientRect(&client);
        m_pView->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMainChildFrame::OnSetFocus(CWnd* pOldWnd)
{
    CMDIChildWnd::OnSetFocus(pOldWnd);
    // When the focus comes from the view itself it is not sent straight back.
    if (m_pView && ::IsWindow(m_pView->m_hWnd) && (!pOldWnd || pOldWnd->m_hWnd != m_pView->m_hWnd))
        m_pView->SetFocus();
}

BOOL CMainChildFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the view covers the client area
}

void CMainChildFrame::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    m_checkMark.DeleteImageList();
    // From here on the list menu hooks find no host and fall back to plain translation.
    if (g_pHost == this) g_pHost = nullptr;
}

void CMainChildFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
        // For menu items hwndItem carries the menu's handle, so the right menu is known without
        // m_pTrackedMenu.
        DrawMenuItem(CMenu::FromHandle(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem)), lpDrawItemStruct);
        return;
    }
    CMDIChildWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CMainChildFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // The measure structure names no menu, so the text can be looked up only through the tracked
    // one. With none set, the base class handles the message.
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU && m_pTrackedMenu) {
        MeasureMenuItem(m_pTrackedMenu, lpMeasureItemStruct);
        return;
    }
    CMDIChildWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CMainChildFrame::OnUpdateNavigationList(CCmdUI* pCmdUI)
{
    // MFC may disable a control whose command has no handler; enabling it here keeps the
    // navigation list usable.
    pCmdUI->Enable(TRUE);
}
