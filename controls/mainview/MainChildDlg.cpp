/*
 * A main view records where its controls stand when the dialog is initialised, and on each later
 * resize places them anew in proportion to that record. Creation stores the ids, OnInitDialog
 * records the layout, and from then on OnSize scales it. The view also handles its own lifetime:
 * DestroyView marks the object, and PostNcDestroy deletes it once the window is gone.
 */
#include "controls/mainview/MainChildDlg.h"

#include "controls/look/LookTables.h"

#include <cstring>

BOOL ScaleLayoutRect(const LAYOUT_ENTRY& view, const LAYOUT_ENTRY& control, int cx, int cy, CRect& out)
{
    const int vw = view.rect.right - view.rect.left, vh = view.rect.bottom - view.rect.top;
    // A view recorded without size has no ratio to scale by.
    if (cx <= 0 || cy <= 0 || vw <= 0 || vh <= 0) return FALSE;
    // For a view recorded at 400 x 300 and now 600 x 600 the ratios are 1.5 and 2. A 100 x 30
    // control at (10, 20) moves to (15, 40) and becomes 150 x 60, a combo box 150 x 30, and a
    // picture stays 100 x 30; the position is scaled in all three cases.
    const double sx = double(cx) / vw, sy = double(cy) / vh;
    const RECT& r = control.rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int x = static_cast<int>(r.left * sx), y = static_cast<int>(r.top * sy);
    int width = static_cast<int>(w * sx), height = static_cast<int>(h * sy);
    if (control.bCombo) height = h;
    if (control.bPicture) {
        width = w;
        height = h;
    }
    out.SetRect(x, y, x + width, y + height);
    return TRUE;
}

IMPLEMENT_DYNAMIC(CMainChildDlg, CNewDialog)

BEGIN_MESSAGE_MAP(CMainChildDlg, CNewDialog)
ON_WM_SIZE()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

void CMainChildDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (!bSysMenu) AfxUpdateMenuItems(this, pPopupMenu, FALSE);
}

CMainChildDlg::CMainChildDlg()
{
    m_boxColor = GetThemeColor(0);
    m_backColor = GetThemeColor(53);
    m_frameColor = GetThemeColor(2);
    m_textColor = GetThemeColor(1);
    m_bMainView = TRUE;
}

CMainChildDlg::~CMainChildDlg() = default;

BOOL CMainChildDlg::Create(UINT nIDTemplate, UINT nIDMenu, CWnd* pParent)
{
    // The ids must be stored first, because OnInitDialog runs inside the Create call below and
    // records the layout under m_nTemplateId.
    m_nTemplateId = nIDTemplate;
    m_nMenuId = nIDMenu;
    return CDialog::Create(nIDTemplate, pParent);
}

BOOL CMainChildDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    RecordLayout(m_nTemplateId);
    return TRUE;
}

BOOL CMainChildDlg::RecordLayout(UINT nID)
{
    for (LAYOUT_ENTRY& e : m_layout) e = LAYOUT_ENTRY{};
    m_nLayoutCount = 0;
    m_layout[0].nID = nID;
    CRect client;
    GetClientRect(&client);
    m_layout[0].rect = client;
    int n = 1;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h && n < kMaxLayoutEntries;
         h = ::GetWindow(h, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(h);
        // Children without an id are left out and take up no entry, as ScaleControls finds its
        // windows by id.
        if (id == 0) continue;
        char name[200] = {};
        ::GetClassName(h, name, sizeof name);
        CString cls(name);
        cls.MakeLower();
        LAYOUT_ENTRY& e = m_layout[n];
        // A substring match on the lowered class name also catches derived classes such as
        // ComboBoxEx32.
        e.bCombo = cls.Find("combobox") >= 0;
        // The mask leaves the lowest bit out, so type values ending in 0xE and 0xF both count as
        // pictures.
        e.bPicture = cls.Find("static") >= 0 && (::GetWindowLong(h, GWL_STYLE) & 0xE) == 0xE;
        CRect r;
        ::GetWindowRect(h, &r);
        // Window rectangles come in screen coordinates, whereas SetWindowPos places a child in its
        // parent's client coordinates.
        ScreenToClient(&r);
        e.rect = r;
        e.nID = static_cast<UINT>(id);
        ++n;
    }
    m_nLayoutCount = n;
    return TRUE;
}

void CMainChildDlg::ScaleControls()
{
    CRect client;
    GetClientRect(&client);
    // Positions are computed from the recorded rectangles, not the current ones, so rounding does
    // not build up over many resizes. Entry 0 is the view itself and is not moved.
    for (int i = 1; i < m_nLayoutCount; ++i) {
        CRect r;
        // Failure depends on the view's sizes alone, so it would be the same for the remaining
        // controls and the loop can end.
        if (!ScaleLayoutRect(m_layout[0], m_layout[i], client.Width(), client.Height(), r)) return;
        if (HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(m_layout[i].nID)))
            ::SetWindowPos(h, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMainChildDlg::OnSize(UINT nType, int cx, int cy)
{
    CNewDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before there is a layout to
    // scale.
    if (m_nLayoutCount == 0) return;
    ScaleControls();
    if (m_headerRect.IsRectEmpty()) return;
    // The placeholder has just been moved by ScaleControls, so its new area can be taken over as
    // the header rectangle. It is hidden afterwards, and a hidden window still follows the next
    // resize.
    if (HWND h = ::GetDlgItem(m_hWnd, kHeaderPlaceholderId)) {
        CRect r;
        ::GetClientRect(h, &r);
        ::MapWindowPoints(h, m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
        m_headerRect = r;
        ::ShowWindow(h, SW_HIDE);
    }
}

BOOL CMainChildDlg::AddToolbarMenu(UINT nCommand, UINT nMenuId)
{
    for (int i = 0; i < kMaxToolbarMenus; ++i)
        if (m_dropDownCommands[i] == 0) {
            m_dropDownCommands[i] = nCommand;
            m_dropDownMenus[i] = nMenuId;
            return TRUE;
        }
    return FALSE;
}

BOOL CMainChildDlg::DestroyView()
{
    if (!::IsWindow(m_hWnd)) return FALSE;
    // Deleted once the window is gone and no handler of the view runs any more.
    m_bDeleteWhenGone = TRUE;
    // PostNcDestroy runs inside this call and deletes the object, so no member may be used after
    // it. The view must have been allocated with new.
    DestroyWindow();
    return TRUE;
}

void CMainChildDlg::PostNcDestroy()
{
    CNewDialog::PostNcDestroy();
    if (m_bDeleteWhenGone) delete this;
}

BOOL CMainChildDlg::IsInActiveWindow() const
{
    const HWND active = ::GetActiveWindow();
    if (!active) return FALSE;
    for (HWND h = m_hWnd; h; h = ::GetParent(h))
        if (h == active) return TRUE;
    return FALSE;
}

BOOL CMainChildDlg::RouteCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The qualified call bypasses CDialog's routing, which would pass an unhandled command on to
    // the parent window and the application.
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CMainChildDlg::FindLayoutEntry(UINT nID) const
{
    // The search begins at entry 0, so the template id finds the view's own entry.
    for (int i = 0; i < m_nLayoutCount; ++i)
        if (m_layout[i].nID == nID) return i;
    return -1;
}

BOOL CMainChildDlg::GetLayoutEntry(UINT nID, LAYOUT_ENTRY& entry) const
{
    const int i = FindLayoutEntry(nID);
    if (i < 0) return FALSE;
    entry = m_layout[i];
    return TRUE;
}

BOOL CMainChildDlg::SetLayoutEntry(UINT nID, const LAYOUT_ENTRY& entry)
{
    const int i = FindLayoutEntry(nID);
    if (i < 0) return FALSE;
    // The whole entry is replaced, its id included, and the control itself does not move until the
    // next ScaleControls.
    m_layout[i] = entry;
    return TRUE;
}

void CMainChildDlg::OnViewActivated() {}

BOOL CMainChildDlg::GetMenuItemText(UINT, CString&)
{
    return FALSE;
}

void CMainChildDlg::AdjustMenuItemText(UINT, CString&) {}

void CMainChildDlg::UpdateControls()
{
    UpdateDialogControls(this, FALSE);
}

// Both handlers are empty because CDialog's own versions call EndDialog, which would hide a
// modeless view without destroying it.
void CMainChildDlg::OnOK() {}

void CMainChildDlg::OnCancel() {}
