// CPropertySheet and CPropertyPage: a modal dialog with a tab control (id 12320) above the
// pages and OK, Cancel and (unless PSH_NOAPPLYNOW) Apply below. A page's window is made from its
// dialog template when the page is first shown, as a child of the sheet; the pages stay made
// until the sheet goes.
#pragma once

#include "platform/ui/dialog/Dialog.h"

#include <memory>
#include <vector>

class CPropertySheet;
class CTabCtrl;

// The sheet's flags (PROPSHEETHEADER::dwFlags)
inline constexpr DWORD PSH_DEFAULT = 0x00000000;
inline constexpr DWORD PSH_PROPTITLE = 0x00000001;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
// A page's flags (PROPSHEETPAGE::dwFlags)
inline constexpr DWORD PSP_DEFAULT = 0x00000000;
inline constexpr DWORD PSP_USETITLE = 0x00000008;

// The ids of the sheet's own windows
inline constexpr UINT ID_APPLY_NOW = 0x3021;
inline constexpr UINT AFX_IDC_TAB_CONTROL = 12320;

// PressButton
inline constexpr int PSBTN_OK = 1;
inline constexpr int PSBTN_APPLYNOW = 2;
inline constexpr int PSBTN_CANCEL = 3;

struct PROPSHEETPAGE
{
    DWORD dwSize;
    DWORD dwFlags;
    UINT nIDTemplate;
    LPCTSTR pszTitle;  // with PSP_USETITLE: the tab's text in place of the template's caption
    LPARAM lParam;
};

struct PROPSHEETHEADER
{
    DWORD dwSize;
    DWORD dwFlags;
    UINT nStartPage;  // the page shown first; one beyond the pages shows the first
};

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
    friend class CPropertySheet;

public:
    CPropertyPage();
    // nIDCaption: a string whose text is the tab's (0: the template's caption).
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGE));
    // A template given in code.
    explicit CPropertyPage(const DIALOG_TEMPLATE_MODEL& dialogTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // Called when the page becomes the current one (after it was made, the first time);
    // FALSE keeps the page that was current. The default loads the controls again
    // (UpdateData(FALSE)) from the second time on.
    virtual BOOL OnSetActive();
    // Called before another page is shown and before OK or Apply; FALSE keeps the page. The
    // default is UpdateData(TRUE).
    virtual BOOL OnKillActive();
    // OK or Apply, for each page that was made; FALSE keeps the sheet open. The default calls
    // OnOK and answers TRUE.
    virtual BOOL OnApply();
    // Cancel, asked of the current page; FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel();
    // Cancel, for each page that was made; the default calls OnCancel.
    virtual void OnReset();
    // At OK or Apply (through OnApply), for the pages that were made; nothing by default.
    void OnOK() override;
    // At Cancel (through OnReset), for the pages that were made; nothing by default.
    void OnCancel() override;

    // A changed page enables the sheet's Apply button until the next OK or Apply.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }

    PROPSHEETPAGE m_psp{};

    // The sheet's page keys come before the page's controls and dialog manager.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The template the page's window is made from (loaded by id when not given).
    const DIALOG_TEMPLATE_MODEL* PageTemplate();
    CString TabTitle();
    BOOL CreatePage(CPropertySheet* sheet, const RECT& place);

    UINT m_nIDPageTemplate = 0;
    UINT m_nIDCaption = 0;
    CString m_strCaption;
    std::unique_ptr<DIALOG_TEMPLATE_MODEL> m_pageTemplate;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bFirstSetActive = TRUE;
    BOOL m_bModified = FALSE;
};

class CPropertySheet : public CDialog
{
    DECLARE_DYNAMIC(CPropertySheet)
    friend class CPropertyPage;

public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // The sheet does not own its pages.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    // The current page (before the sheet shows: the start page).
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Leaves the current page (it may refuse: FALSE) and shows the page, making it first when
    // needed. Before the sheet shows it chooses the start page.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    // The tab control (id 12320); NULL before the sheet shows.
    CTabCtrl* GetTabControl() const;
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    // As if the user pressed the button.
    BOOL PressButton(int nButton);

    // -1 without pages or when a page's template cannot be loaded.
    INT_PTR DoModal() override;
    // Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the one before
    // (round), whatever control has the focus; then the dialog manager.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    PROPSHEETHEADER m_psh{};

protected:
    // Makes the tab control, the buttons and the start page, and sizes the sheet to the largest
    // page. FALSE: the focus stays where set (the start page's first control).
    BOOL OnInitDialog() override;
    // The current page's OnKillActive, then OnApply of every page that was made; ends the sheet
    // with IDOK when all agree. A sheet may override it to refuse (and show a page again).
    void OnOK() override;
    // The current page's OnQueryCancel, then OnReset of every page that was made; IDCANCEL.
    void OnCancel() override;
    afx_msg void OnApplyNow();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    bool SwitchPageByKey(const MSG* pMsg);
    bool ApplyPages();
    BOOL ShowPage(int nPage);
    void PageModified();
    RECT PagePlace() const;

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    int m_nActive = -1;
    HWND m_hTab = nullptr;
    SIZE m_pageSize{0, 0};
};
