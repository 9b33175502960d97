/*
 * Builds the main window in a fixed order, bars first, then the child frame, then the optional
 * side bar, and afterwards passes work on to the child. OnCreate sets m_pChildFrame and OnDestroy
 * clears it, so the menu and toolbar handlers test that pointer before they forward anything. The
 * shared image list is requested at the end of creation and freed last in destruction.
 */
#include "controls/frame/NewFrame.h"

#include "controls/dialogs/NewDialog.h"
#include "controls/frame/MainChildFrame.h"
#include "controls/info/InfoDialogs.h"
#include "controls/launchers/Launchers.h"
#include "controls/look/LookTables.h"
#include "core/lang/LangString.h"

IMPLEMENT_DYNAMIC(CNewFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CNewFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_COMMAND(ID_APP_ABOUT, &CNewFrame::OnAppAbout)
ON_COMMAND(ID_HELP_MANUAL, &CNewFrame::OnHelpManual)
END_MESSAGE_MAP()

CNewFrame::CNewFrame()
{
    SetMenuIcon(ID_APP_ABOUT, 20);
    SetMenuIcon(ID_HELP_MANUAL, 42);
    SetMenuIcon(kPeriodMonthButtonId, 24);
}

CNewFrame::~CNewFrame()
{
    // The side bar was made by the hooks' create, so it is given back through their release and
    // not deleted here.
    if (m_pSideBar && GetSideBarHooks().release) GetSideBarHooks().release(m_pSideBar);
}

int CNewFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | AFX_DEFAULT_REBAR_STYLE,
                           AFX_IDW_REBAR))
        return -1;
    m_wndReBar.GetReBarCtrl().SetBkColor(GetThemeColor(35));
    // The order matters: CommandToIndex can find the progress pane only after SetIndicators has
    // installed the ids. With kStatusIndicators as it stands the index is 1.
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kStatusIndicators, static_cast<int>(std::size(kStatusIndicators))) ||
        !m_wndStatusBar.CreateProgressPane(m_wndStatusBar.CommandToIndex(kProgressPaneIndicator)))
        return -1;
    m_wndStatusBar.TranslateIndicators();

    auto* child = new CMainChildFrame;
    if (!child->CreateInFrame(this)) {
        delete child;
        return -1;
    }
    // Set only once the child's window exists, so a handler that runs while it is being created
    // still finds null and does not forward.
    m_pChildFrame = child;
    child->m_pReBar = &m_wndReBar;

    // The side dialog bar comes from the navigation family; without its factory there is none.
    const SideBarHooks& side = GetSideBarHooks();
    // The flag is read here, so a derived frame that wants no side bar must clear it before the
    // window is created.
    if (m_bCreateSideBar && side.create) {
        m_pSideBar = side.create(this);
        if (!m_pSideBar) return -1;
        child->m_pNavigationBar = m_pSideBar;
    }
    GetSharedImageList();
    return 0;
}

void CNewFrame::OnDestroy()
{
    // The view is reset while the child can still be reached; IsWindow covers a child whose window
    // has already gone.
    if (m_pChildFrame && ::IsWindow(m_pChildFrame->m_hWnd)) m_pChildFrame->SetViewById(nullptr, 0);
    m_nCurrentView = 0;
    CMDIFrameWnd::OnDestroy();
    m_pChildFrame = nullptr;  // it deletes itself with its window
    FreeSharedImageList();
}

void CNewFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For menu items hwndItem holds the menu handle, not a window. They end here even without a
    // child, so the base class does not see them.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
        if (m_pChildFrame)
            m_pChildFrame->DrawMenuItem(CMenu::FromHandle(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem)),
                                        lpDrawItemStruct);
        return;
    }
    CMDIFrameWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CNewFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
        // Unlike the draw structure, the measure structure carries no menu handle, so the frame's
        // own menu is passed instead.
        if (m_pChildFrame) m_pChildFrame->MeasureMenuItem(CMenu::FromHandle(::GetMenu(m_hWnd)), lpMeasureItemStruct);
        return;
    }
    CMDIFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

BOOL CNewFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // lParam may be read as NMTOOLBAR only once the code is known to be TBN_DROPDOWN. A button the
    // child does not handle goes on to the base class.
    if (header && header->code == TBN_DROPDOWN && m_pChildFrame) {
        const auto* toolbar = reinterpret_cast<NMTOOLBAR*>(lParam);
        if (m_pChildFrame->OnToolbarDropDown(static_cast<UINT>(toolbar->iItem))) {
            if (pResult) *pResult = 0;
            return TRUE;
        }
    }
    return CMDIFrameWnd::OnNotify(wParam, lParam, pResult);
}

void CNewFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    if (DialogTranslationOn()) {
        CLangString text;
        // An id with no translation, or an empty one, falls through to the string table. A text
        // such as "Open a file\nOpen" gives the prompt "Open a file".
        if (text.LoadString(nID) && !text.IsEmpty()) {
            const int lineBreak = text.Find('\n');
            rMessage = lineBreak >= 0 ? text.Left(lineBreak) : CString(text);
            return;
        }
    }
    CMDIFrameWnd::GetMessageString(nID, rMessage);
}

void CNewFrame::OnAppAbout()
{
    CMyInfoDlg dlg(this);
    dlg.DoModal();
}

void CNewFrame::OnHelpManual()
{
    ShowManual();
}
