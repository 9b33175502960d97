// CDialog: dialogs built from templates in dialog units, modal (DoModal, a nested loop) or
// modeless (Create), and the dialog manager's functions (tab order, groups, default button,
// keyboard navigation).
#pragma once

#include "platform/ui/dialog/DialogDefs.h"
#include "platform/ui/dialog/DialogTemplate.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/window/Wnd.h"

#include <memory>
#include <vector>

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    // Loads the template by id (RT_DIALOG); DoModal answers -1 when there is none.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // A template given in code for a later DoModal.
    BOOL InitModalIndirect(const DIALOG_TEMPLATE_MODEL& dialogTemplate, CWnd* pParentWnd = nullptr);
    // Runs the dialog in a nested loop until EndDialog; the owner is disabled meanwhile. IDOK,
    // IDCANCEL or what EndDialog was given; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Modeless: a child window of the parent when the template has WS_CHILD, else a window
    // owned by it. Shown when the template has WS_VISIBLE.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const DIALOG_TEMPLATE_MODEL& dialogTemplate, CWnd* pParentWnd = nullptr);
    // Ends a modal dialog (also from OnInitDialog, before it shows); hides a modeless one.
    void EndDialog(int nResult);

    // Dialog units to pixels by this dialog's base units.
    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The template the dialog is made from (empty until loaded or given).
    const DIALOG_TEMPLATE_MODEL* GetTemplate() const { return m_template.get(); }

protected:
    // The default exchanges the data into the controls (UpdateData(FALSE)) and answers TRUE:
    // the focus goes to the first control with WS_TABSTOP. FALSE: the focus stays where set.
    virtual BOOL OnInitDialog();
    // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    virtual void OnCancel();

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(CWnd* pParentWnd, bool modal);
    BOOL LoadTemplate();
    void MakeFont();
    void CreateItems();

    UINT m_nIDTemplate = 0;
    std::unique_ptr<DIALOG_TEMPLATE_MODEL> m_template;
    CFont m_font;
    SIZE m_baseUnits{0, 0};
    int m_nModalResult = -1;
    bool m_bModal = false;
    bool m_bEnded = false;
    std::vector<HGDIOBJ> m_pictures;  // bitmaps the template's statics show
};

// The dialog manager over any window holding controls.
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
// The next (previous) control with WS_TABSTOP after hCtl, wrapping; hCtl NULL: the first (last).
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (previous) control in hCtl's group (WS_GROUP starts a group), wrapping in it.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
// Base units of the system font: average width of A-Z a-z in the low word, height in the high.
LONG GetDialogBaseUnits();
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
