// CMainFrame: the program's main window over CNewFrame. It switches the nine main views by index
// with a back history, keeps a check-in/out terminal locked until the start password is given,
// hands card numbers to the card router, runs the language change and the employee search, and
// remembers the current view at shutdown. It is the shell's frame (CShellFrame).
#pragma once

#include "app/shell/QuendalApp.h"
#include "controls/frame/NewFrame.h"

#include <vector>

inline constexpr UINT kMainFrameResource = 128;
inline constexpr UINT kNavigationBarTemplate = 190;

// What the frame needs of its navigation bar, which the navigation family provides. Without a
// create function the frame has no bar.
struct NavigationBarHooks
{
    // Creates the bar in the frame (docked left, id 59397); null when that fails.
    CControlBar* (*create)(CFrameWnd* pFrame) = nullptr;
    // The text in the bar's search field.
    CString (*searchText)(CControlBar* pBar) = nullptr;
    // Refills the navigation list and renews the bar's texts after a language change.
    void (*reload)(CControlBar* pBar) = nullptr;
    // Deletes the bar object (its window is gone).
    void (*release)(CControlBar* pBar) = nullptr;
};
void SetNavigationBarHooks(const NavigationBarHooks& hooks);

class CMainFrame : public CNewFrame, public CShellFrame
{
    DECLARE_DYNAMIC(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    std::vector<int> m_arrHistory;  // views left, oldest first
    CControlBar* m_pDlgBar = nullptr;

    // Shows view n, re-created when it is current. FALSE when the terminal stays locked, n is
    // outside 0-8 or the view cannot be made: the shown view, menu and toolbar stay.
    BOOL SwitchView(int n);

    // The shell's frame.
    BOOL HasViewFrame() override;
    void UpdateViewControls() override;
    BOOL IsViewActive() override;
    int GetCurrentView() override { return m_nCurrentView; }
    HACCEL GetAccelerators() override { return m_hAccelTable; }

    // The accelerators are the shell's (TranslateShellKey): the frame never translates its table.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnMitarbeiter();
    afx_msg void OnEinstellungen();
    afx_msg void OnPlanung();
    afx_msg void OnPreview();
    afx_msg void OnMonatsliste();
    afx_msg void OnCheckInOut();
    afx_msg void OnListe();
    afx_msg void OnZeitjournal();
    afx_msg void OnStatistik();
    afx_msg void OnZurueck();
    afx_msg void OnUpdateZurueck(CCmdUI* pCmdUI);
    afx_msg LRESULT OnCardNumber(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnJetztSuchen();
    afx_msg void OnUpdateJetztSuchen(CCmdUI* pCmdUI);
    afx_msg void OnBeenden();
    afx_msg void OnSprache();
    afx_msg void OnInfo();
    afx_msg void OnManual();

    CString SearchText();
    void SetCaption();

    BOOL m_bCreated = FALSE;  // the window and its bars were made

    DECLARE_MESSAGE_MAP()
};

// The main frame's part of start-up (the shell's frame hook): the frame from resource 128 as the
// main window, shown maximised, its first view, the start password.
BOOL StartMainWindow(CWinApp& app);
