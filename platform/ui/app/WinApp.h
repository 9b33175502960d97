// CWinApp: the one application object, its message loop and idle time, and the command line.
//
// The program's main is AfxWinMain(argc, argv); a test program calls AfxWinInit itself and
// drives the loop. The application object is constructed before main (no Qt yet); AfxWinInit
// makes the Qt application. Without a name of its own the application is named by string
// 57344 (AFX_IDS_APP_TITLE) of the resources, else by its program file.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Registry.h"
#include "platform/ui/msgmap/CmdTarget.h"
#include "platform/ui/defs/WinMessages.h"

#include <string>
#include <vector>

class CWnd;

class CCommandLineInfo
{
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1,
    };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;
    // One argument; bFlag: it began with '/' or '-' (removed from pszParam).
    virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);

    int m_nShellCommand = FileNew;
    BOOL m_bShowSplash = TRUE;
    CString m_strFileName;
};

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPTSTR m_lpCmdLine = nullptr;  // the arguments after the program's name, in cp1252
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = 1;  // SW_SHOWNORMAL
    CWnd* m_pMainWnd = nullptr;
    DWORD m_nThreadID = 0;
    MSG m_msgCur{};  // the message being handled by the loop

    virtual BOOL InitInstance();
    // The exit code: by default the code given to PostQuitMessage.
    virtual int ExitInstance();
    // Runs the message loop until WM_QUIT, then returns ExitInstance().
    virtual int Run();
    // Called when the loop is about to wait for events, again while it answers TRUE (with the
    // count growing), and from 0 again after an input or posted message. The default updates
    // the commands of the main window and its descendants (WM_IDLEUPDATECMDUI) at count 0.
    virtual BOOL OnIdle(LONG lCount);
    // Whether a message restarts idle processing (not WM_PAINT, nor a mouse move that did not move).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Thread messages go to the message map (ON_THREAD_MESSAGE); others go down the chain of
    // windows from the target to its top-level window, then to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Per-user profile values, kept by the registry store of platform/base/Registry.h under
    // Software\<maker>\<profile name> (the profile name is the application's name).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    // The arguments of the program (cp1252), without its name.
    const std::vector<CString>& GetArguments() const { return m_args; }

    // ID_APP_EXIT: closes the main window, which ends the loop.
    afx_msg void OnAppExit();
    // The session ends (SIGTERM or SIGHUP, see AfxEndSessionOnSignals): called by Run once every
    // modal loop has ended. The default closes the main window as ID_APP_EXIT does and destroys
    // it should it stay; Run then returns through ExitInstance.
    virtual void EndSession();

private:
    friend BOOL AfxWinInit(int argc, char** argv);
    void SetArguments(int argc, char** argv);
    void SetAppName(const std::string& name);
    std::string m_appName;
    std::string m_registryKey;
    std::string m_exeName;
    std::string m_cmdLine;
    std::vector<CString> m_args;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// AfxGetAppName (platform/base/Registry.h) gives the application's name once it is known.

// Makes the Qt application (once) and hands the command line to the application object.
BOOL AfxWinInit(int argc, char** argv);
// AfxWinInit, InitInstance, Run; returns the exit code.
int AfxWinMain(int argc, char** argv);
// From now on SIGTERM and SIGHUP (a logout, a shutdown) end the program through its own exit:
// the handler only marks the signal, the event loop then ends the modal loops and Run calls
// EndSession. Needs the Qt application (AfxWinInit).
BOOL AfxEndSessionOnSignals();
// Destroys the windows that are left and the Qt application.
void AfxWinTerm();
