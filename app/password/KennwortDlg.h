// The start password prompt (dialog 210) and the station's mode.
#pragma once

#include "controls/dialogs/NewDialog.h"

class CGlobalDaten;

class CKennwortDlg : public CNewDialog
{
public:
    explicit CKennwortDlg(CWnd* pParent = nullptr);

    CString m_strKennwort;  // as typed
    CString m_strStored;    // the stored password compared with: taken as the prompt opens, again at OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Ends with IDOK only for the stored password (letter case aside), whatever the file says
    // meanwhile; otherwise text 209 and the focus back in the edit field, as often as the user
    // tries.
    void OnOK() override;
};

// TRUE when no start password is set (CGlobalDaten::GetLockPassword) or the user gave it; FALSE
// when the prompt was cancelled or the shared settings are damaged and were never read sound
// (told, naming the file: the lock stays).
BOOL AskPassword(CWnd* pParent);
// This station's mode ("Mode_<station>"): 0 normal, 1 check-in/out terminal.
int GetMode(CGlobalDaten& settings, LPCTSTR station);
