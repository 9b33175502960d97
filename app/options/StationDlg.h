// The station settings (dialog 207): whether the program starts with the desktop session (an
// autostart entry) and whether this computer runs in normal mode or as a check-in/out terminal
// ("Mode_<station>", read at the next start).
#pragma once

#include "controls/dialogs/NewDialog.h"

class CGlobalDaten;

class CNetzwerkDlg : public CNewDialog
{
public:
    explicit CNetzwerkDlg(CWnd* pParent = nullptr);

    int m_bAutostart = 0;
    int m_bNormal = 0;
    int m_bTerminal = 0;
    int m_nMode = 0;  // 0 normal, 1 check-in/out terminal; in and out

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnNormalmodus();
    // Terminal mode only with a start password: without one the user is told and may set one
    // in the basic settings; otherwise the station stays in normal mode.
    afx_msg void OnTerminal();
    DECLARE_MESSAGE_MAP()

private:
    // TRUE when a start password exists, or the user set one now when asked.
    BOOL HasTerminalPassword();
};

// Writes this station's mode ("Mode_<station>").
void SetMode(CGlobalDaten& settings, LPCTSTR station, int mode);
// The autostart entry's name: "IconName" of the program's registry key, else "Velmorant";
// path separators and control characters are taken out, and a name left empty, "." or ".."
// is "Velmorant" too.
CString GetAutostartName();
// The program the entry starts: the running executable.
CString GetRunningProgram();
// Creates the entry unless one exists, or removes an existing one; nothing else is touched.
// The entry starts the program (by default the running one) on the base folder it runs on now:
// the base folder as its working folder and in QUENDAL_DATEN, and XDG_CONFIG_HOME as now, so
// the per-user settings it reads are the same. FALSE when the entry could not be written or
// removed.
BOOL ApplyAutostart(BOOL bWanted, LPCTSTR program = nullptr);
