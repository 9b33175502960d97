// Frame windows: CFrameWnd with its menu bar, control bars, status prompt and accelerators;
// CMDIFrameWnd with maximised child frames in place of an MDI area. Commands route view, child
// frame, frame, application.
#pragma once

#include "platform/ui/defs/BarDefs.h"
#include "platform/ui/window/Wnd.h"

class CMDIChildWnd;
class CMDIFrameWnd;
class CControlBar;
class CMenu;

class CFrameWnd : public CWnd
{
    DECLARE_DYNAMIC(CFrameWnd)

public:
    CFrameWnd() = default;
    static const CRect rectDefault;

    HACCEL m_hAccelTable = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                        LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0, void* pContext = nullptr);
    // Menu, accelerators, icon and title (the string's first "\n" part) of one resource id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, void* pContext = nullptr);
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    // Places the visible control bars (top and bottom ones across, in child order; left and
    // right ones in what is left) and gives the rest to the window AFX_IDW_PANE_FIRST.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The client area that the bars leave (client coordinates).
    CRect GetPaneRect() const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    // The status bar's message pane (the bar AFX_IDW_STATUS_BAR).
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar();
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    UINT m_nIDHelp = 0;
    CString m_strTitle;
    HMENU m_hMenuDefault = nullptr;
    HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
    // The status-bar prompt of a command: its string resource up to the "\n" that starts the
    // tooltip (empty when the id has no text).
    virtual void GetMessageString(UINT nID, CString& rMessage) const;

    // The window that is offered every command first (the class library's active view).
    CWnd* GetActiveView() const;
    void SetActiveView(CWnd* pViewNew, BOOL bNotify = TRUE);
    virtual CFrameWnd* GetActiveFrame() { return this; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The active view, this frame, then the application (for a frame not inside another frame).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Frames are made with new and delete themselves when their window is gone.
    void PostNcDestroy() override;
    afx_msg void OnClose();
    // Runs the update handlers of the pop-up's items through this frame's command route (see
    // CCmdUI); with m_bAutoMenuEnable an item without handlers is disabled.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    // The CAP, NUM and SCRL panes show their text while the key's lock is on.
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    // The toolbar and status bar commands show and hide the bar of that id (a bar inside
    // another bar, a toolbar in a rebar, with the bar holding it), ticked while it shows.
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    HWND m_hWndViewActive = nullptr;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;
    bool m_bInRecalcLayout = false;

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMDIChildWnd)

public:
    CMDIChildWnd() = default;
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                        void* pContext = nullptr);
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    // The menu the frame shows while this child is active (nullptr: the frame's own).
    HMENU m_hMenuShared = nullptr;
    void MDIDestroy() { DestroyWindow(); }
};

class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    CFrameWnd* GetActiveFrame() override;
    // The frame's menu bar becomes pFrameMenu (when given); answers the menu shown before.
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);
    // A child frame of the given class, maximised in the frame (nullptr when it fails).
    CMDIChildWnd* CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu = nullptr,
                                 HACCEL hAccel = nullptr);
    // The active child is maximised over the pane the bars leave.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // WM_MDISETMENU and WM_MDIGETACTIVE are sent here (there is no separate MDI area).
    HWND m_hWndMDIClient = nullptr;
    // The active child frame (which offers it to its view first), then CFrameWnd's route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnMDISetMenu(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIGetActive(WPARAM wParam, LPARAM lParam);
    HWND m_hWndActiveChild = nullptr;
    HMENU m_hMenuFrame = nullptr;  // the frame's own menu, shown when no child has one

    DECLARE_MESSAGE_MAP()
};
