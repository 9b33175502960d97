// Frame windows as far as command routing and accelerators need them: CFrameWnd,
// CMDIFrameWnd and CMDIChildWnd. Commands route view, child frame, frame, application. The
// frame windows' bars, menus and MDI client come with the frame and view host.
#pragma once

#include "platform/ui/window/Wnd.h"

class CMDIChildWnd;
class CMDIFrameWnd;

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
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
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

    HWND m_hWndViewActive = nullptr;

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
};

class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    CFrameWnd* GetActiveFrame() override;
    // The active child frame (which offers it to its view first), then CFrameWnd's route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    HWND m_hWndActiveChild = nullptr;
};
