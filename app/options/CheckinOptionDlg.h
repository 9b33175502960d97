// The check-in/out options (dialog 183): the confirmation window and its seconds, the double
// click of the check-in/out view, the rounding of check-in and check-out times, and the note
// field of a check-out. EditCheckinOptions reads the settings, runs the dialog and writes them.
#pragma once

#include "controls/dialogs/NewDialog.h"

class CCheckinOptionDlg : public CNewDialog
{
public:
    explicit CCheckinOptionDlg(CWnd* pParent = nullptr);

    int m_nDblClkAktion = 0;  // 0 check in or out, 1 show the employee
    int m_bMelden = 0;
    int m_nMeldenSekunden = 5;
    int m_bAnmeldenRunden = 0;
    int m_nAnmeldenRundenTyp = 0;  // 0 up, 1 down, 2 up and down
    int m_nAnmeldenRundenMinuten = 0;
    int m_bAbmeldenRunden = 0;
    int m_nAbmeldenRundenTyp = 0;
    int m_nAbmeldenRundenMinuten = 0;
    int m_bCheckoutNotiz = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The seconds of the window are within 0 to kMaxConfirmSeconds, else the range is said.
    void OnOK() override;
    afx_msg void OnCheckClicked();
    // A number field that loses the focus gets its unit text back.
    afx_msg void OnNumberKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateControls();
};

// TRUE after OK (all ten settings written), FALSE after cancel (nothing written).
BOOL EditCheckinOptions(CWnd* pParent);
