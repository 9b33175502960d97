// CNewFrame: the base of the main window, an MDI frame with one child frame that hosts the
// current view. It creates the toolbar band, the status bar and the child frame, sends owner-drawn
// menu items and toolbar drop-downs to the child, translates status-bar prompts, and shows the
// program information and the manual.
#pragma once

#include "controls/bars/NewStatusBar.h"
#include "platform/ui/afxwin.h"

class CMainChildFrame;

inline constexpr UINT ID_HELP_MANUAL = 40004;
inline constexpr UINT kPeriodMonthButtonId = 49157;
inline constexpr UINT kSideBarTemplateId = 114;
inline constexpr UINT kStatusIndicators[] = {ID_SEPARATOR, kProgressPaneIndicator, ID_INDICATOR_CAPS,
                                             ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

class CNewFrame : public CMDIFrameWnd
{
    DECLARE_DYNAMIC(CNewFrame)

public:
    CNewFrame();
    ~CNewFrame() override;

    CMainChildFrame* m_pChildFrame = nullptr;
    int m_nCurrentView = 0;  // the derived frame's number of the view it shows
    BOOL m_bCreateSideBar = TRUE;
    CReBar m_wndReBar;
    CNewStatusBar m_wndStatusBar;
    CControlBar* m_pSideBar = nullptr;  // made by the side-bar hooks

    // The translated prompt up to its first line break, else the string table's.
    void GetMessageString(UINT nID, CString& rMessage) const override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnAppAbout();
    afx_msg void OnHelpManual();

    DECLARE_MESSAGE_MAP()
};
