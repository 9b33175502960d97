// CMyMessageBoxDlg: the program's own message box. A mark-up text beside one of four images and
// one, two or three buttons chosen from the MB_ type flags; the box grows with its text.
#pragma once

#include "controls/dialogs/NewDialog.h"

class CMyMessageBoxDlg : public CNewDialog
{
public:
    explicit CMyMessageBoxDlg(CWnd* pParentWnd = nullptr);

    CString m_strText;      // mark-up; "<br>" breaks a line
    UINT m_nType = 0;       // MB_ flags
    int m_nResult[3] = {};  // answers of 2010, 2011, 2009; 0 = hidden
    // Captions of the caller's own in place of the type's buttons (empty: hidden); button i
    // then answers kChoiceResult + i + 1, and each button is as wide as the widest caption
    // needs, the box widened where the row would not fit.
    CString m_strButtons[3];
    static constexpr int kChoiceResult = 100;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnFirstButton();
    afx_msg void OnSecondButton();
    afx_msg void OnThirdButton();
    DECLARE_MESSAGE_MAP()

private:
    void PlaceButtons();
    int ButtonWidth(int templateWidth);
    int DefaultButtonId() const;
    void FitToText();
};
