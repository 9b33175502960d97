// CMainChildFrame: the single child frame of the main window, which hosts one main view at a
// time. A switch creates the new view, destroys the old one, shows the view's menu as the frame
// menu (owner-drawn with icons, translated), builds its toolbar in the frame's rebar and sets the
// title; commands are offered to the view before anyone else.
#pragma once

#include "platform/ui/afxwin.h"

#include <vector>

class CMainChildDlg;
class CIE4Bar;

// What the frame needs of the side dialog bar, which the navigation family provides. The frame
// uses it only when a factory is set.
struct SideBarHooks
{
    // Creates the bar in the frame (template 114, docked left, id 59397); null when that fails.
    CControlBar* (*create)(CFrameWnd* pFrame) = nullptr;
    // The navigation menu the bar shows (0 none).
    UINT (*shownMenu)(CControlBar* pBar) = nullptr;
    // Empties the bar's navigation list.
    void (*removeAll)(CControlBar* pBar) = nullptr;
    // Fills the list from a navigation menu and remembers its id.
    void (*loadNavigation)(CControlBar* pBar, UINT nMenuId) = nullptr;
    // Deletes the bar object (its window is gone).
    void (*release)(CControlBar* pBar) = nullptr;
};
void SetSideBarHooks(const SideBarHooks& hooks);
// Lets the report lists' owner-drawn context menus be prepared by the child frame.
void InstallListMenuHooks();
const SideBarHooks& GetSideBarHooks();

// Item data of owner-drawn menu items.
inline constexpr DWORD kMenuKindCommand = 0, kMenuKindSeparator = 1, kMenuKindPopup = 2;
inline DWORD MakeMenuItemData(int icon, DWORD kind, BOOL bTopLevel)
{
    return (static_cast<DWORD>(icon) & 0xFFFF) << 16 | (kind & 0xFF) << 8 | (bTopLevel ? 1u : 0u);
}
inline constexpr int kMenuTextLimit = 199;

class CMainChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CMainChildFrame)

public:
    CMainChildFrame();
    ~CMainChildFrame() override;

    CMainChildDlg* m_pView = nullptr;  // owned
    CMenu m_frameMenu;
    CIE4Bar* m_pToolbar = nullptr;  // owned
    UINT m_nToolbarId = 0;
    CReBar* m_pReBar = nullptr;
    CControlBar* m_pNavigationBar = nullptr;  // owned by the main frame
    CImageList m_checkMark;
    CMenu* m_pTrackedMenu = nullptr;  // a toolbar's drop-down menu while it is open

    // Creates the window in the frame, maximised and borderless, and the check-mark image.
    BOOL CreateInFrame(CMDIFrameWnd* pFrame);
    // Makes pView (or none) the current view with the title. FALSE when the view's window cannot
    // be created: the old view, menu and toolbar stay, and pView stays the caller's. From TRUE on
    // the view belongs to this frame.
    BOOL SetView(CMainChildDlg* pView, LPCTSTR lpszTitle);
    BOOL SetViewById(CMainChildDlg* pView, UINT nTitleId);
    void UpdateViewControls();
    BOOL IsViewActive() const;
    BOOL OnToolbarDropDown(UINT nCommand);

    // Makes every item of the menu owner-drawn (item data: icon, kind, top-level flag), with the
    // view's text where it gives one, translated; pop-ups the same, as items of pop-ups. TRUE.
    BOOL PrepareMenu(CMenu* pMenu, BOOL bTopLevel);
    // The item's text (by command), as the view adjusts it.
    CString GetMenuItemText(CMenu* pMenu, UINT nID);
    void DrawMenuItem(CMenu* pMenu, LPDRAWITEMSTRUCT lpDraw);
    void MeasureMenuItem(CMenu* pMenu, LPMEASUREITEMSTRUCT lpMeasure);

    // The child frame of the main window while it exists, else null.
    static CMainChildFrame* GetHost();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void DestroyParkedViews();
    void ShowFrameMenu(CMainChildDlg* pView);
    void BuildToolbar(CMainChildDlg* pView);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnUpdateNavigationList(CCmdUI* pCmdUI);

    // Views replaced while a command routed to them still runs: destroyed once it returns.
    std::vector<CMainChildDlg*> m_parkedViews;
    int m_nRouting = 0;

    DECLARE_MESSAGE_MAP()
};
