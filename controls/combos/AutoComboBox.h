// CAutoComboBox: a combo box with an edit field that completes the typed text with the first list
// item beginning with it; the completed rest is selected, so further typing overwrites it and
// deleting never completes again.
#pragma once

#include "platform/ui/afxwin.h"

class CAutoComboBox : public CComboBox
{
    DECLARE_DYNAMIC(CAutoComboBox)

public:
    CAutoComboBox() = default;

    int m_nLastLength = -1;  // edit text length at the last edit update
    BOOL m_bEditSetUp = FALSE;

    // Characters the edit field takes once it is set up.
    static constexpr int kTextLimit = 2000;

protected:
    afx_msg void OnEditUpdate();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
