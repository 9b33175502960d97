// The employee search (dialog 194): the employees whose texts contain g_strSearchText. One hit
// ends the dialog with IDOK before it shows; none says so and cancels; several are listed to pick.
#pragma once

#include "controls/dialogs/NewDialog.h"

// The text the frame searches for; set before the dialog runs.
extern CString g_strSearchText;

class CSuchenDlg : public CNewDialog
{
public:
    explicit CSuchenDlg(CWnd* pParent = nullptr);

    int m_nMitarbeiter = 0;  // the chosen employee's record id after IDOK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg LRESULT OnListSelChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl* List();
    void EnableOk();
    CListCtrl m_list;  // used when the converter left the list view as it was
};
