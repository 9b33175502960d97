// The start password prompt (dialog 210) and the station's mode.
#pragma once

#include "controls/dialogs/NewDialog.h"

class CGlobalDaten;

class CKennwortDlg : public CNewDialog
{
public:
    explicit CKennwortDlg(CWnd* pParent = nullptr);

    CString m_strKennwort;  // as typed

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Ends with IDOK only for the start password (letter case aside); otherwise text 209 and the
    // focus back in the edit field, as often as the user tries. Shared settings damaged meanwhile
    // are told and end the prompt with IDCANCEL.
    void OnOK() override;
};

// TRUE when no start password is set or the user gave it; FALSE when the prompt was cancelled
// or the shared settings do not give their section whole (told, naming the file: the lock stays).
BOOL AskPassword(CWnd* pParent);
// This station's mode ("Mode_<station>"): 0 normal, 1 check-in/out terminal.
int GetMode(CGlobalDaten& settings, LPCTSTR station);
