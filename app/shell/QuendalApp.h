// The application object: start-up before and after the main frame, the idle and key hooks, and
// the shutdown. The program's one instance lives in app/main.cpp.
#pragma once

#include "core/ui/ShellDialogs.h"
#include "platform/ui/afxwin.h"

#include <functional>
#include <vector>

class CGlobalDaten;

// The station starts as a locked check-in/out terminal (cleared once the start password is given).
extern int g_bTerminalLock;
// TRUE when the terminal is not locked or the start password was given (then it is unlocked).
BOOL UnlockTerminal(CWnd* parent);
// The hand cursor the field panels load.
extern int g_nHandCursorId;

// What the application asks of its main frame between messages; the main frame implements it.
class CShellFrame
{
public:
    virtual ~CShellFrame() = default;
    // The child frame exists and has a window.
    virtual BOOL HasViewFrame() = 0;
    // The current view enables and refreshes its controls.
    virtual void UpdateViewControls() = 0;
    // The current view or one of its parents is the active window.
    virtual BOOL IsViewActive() = 0;
    virtual int GetCurrentView() = 0;
    virtual HACCEL GetAccelerators() = 0;
};

// Key-down messages go to the frame's accelerators only while the employee view (0) is current and
// active and a table exists.
BOOL OffersAccelerators(BOOL bViewFrame, BOOL bViewActive, int nCurrentView, HACCEL hAccel);

// Whether one argument is the version switch "/version" (letter case aside).
BOOL HasVersionSwitch(const std::vector<CString>& args);
// Writes the version text (string 130) to "version.htm" in the folder and prints it; FALSE when
// the file could not be written.
BOOL RunVersionSwitch(LPCTSTR folder);
// The folder of "version.htm" chosen when the program was built.
LPCTSTR GetVersionFolder();

// The program's look tables: its picture strips (list pictures 141, 32-pixel icons 142, command
// icons 198), its colours and the menu icons of its commands; part of PrepareStart.
void SetThemeTables();

// The steps of start-up that need no main frame, in order: registry key, look, base folder (the
// environment variable QUENDAL_DATEN, else the per-user value "Daten"), the data folder and an
// empty record file when they are missing, theme bitmaps, colours and menu icons, languages,
// record file name, money format, company days off and public holidays. FALSE when the
// version switch ran or the data folder cannot be made (after a message): the program ends.
BOOL PrepareStart(CWinApp& app);

// Called once the start has judged the shared settings, before it acts on them; tests change
// the file there. Empty: nothing is called.
void SetSettingsCheckedHook(std::function<void()> hook);

// How the first view is chosen from "LastChild", the station mode and the start password.
struct FirstViewPlan
{
    int nFirstView;
    BOOL bTerminalLock;
    BOOL bAskPassword;  // the start password is asked behind the first view
    int nSecondView;    // shown after the right password; -1 none
};
FirstViewPlan PlanFirstView(CGlobalDaten& settings);

// The main frame's part of start-up: creates the frame as the main window, shows it and its first
// view, asks for the start password. FALSE ends the program. Until the main frame is set here, a
// plain top-level window titled by string 57344 stands in for it.
using MainFrameStart = BOOL (*)(CWinApp& app);
void SetMainFrameStart(MainFrameStart start);
BOOL StartMainFrame(CWinApp& app);

// The station name is the host name cut to 15 characters: two stations whose names begin alike
// would share their per-station settings. Warns once per host name and user; TRUE when it warned.
BOOL WarnIfStationNameCut(CWinApp& app, LPCTSTR hostName);
// The host name up to its first dot is longer than a station name may be.
BOOL IsStationNameCut(LPCTSTR hostName);

class CQuendalApp : public CWinApp
{
public:
    CQuendalApp();
    ~CQuendalApp() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;
    // A logout or shutdown: the main window closes without the terminal's password prompt.
    void EndSession() override;
    // No commands of its own: every command reaches the main frame or the current view.
};

// The main window as the shell frame it is, or null.
CShellFrame* GetShellFrame(CWinApp& app);
// Key-down messages offered to the main frame's accelerators (OffersAccelerators), except the
// editing keys of an edit field; TRUE when one was translated and nothing else may see it.
BOOL TranslateShellKey(CWinApp& app, MSG* pMsg);
// Idle time: the current view enables and refreshes its controls.
void UpdateShellFrame(CWinApp& app);
// The program's idle time (CQuendalApp::OnIdle before the library's): UpdateShellFrame, and at
// the first idle call of a pause the pending reports of a damaged record file and of damaged
// shared settings.
void RunShellIdle(CWinApp& app, LONG lCount);
// Posted to the user-interface thread when the start-up read of the record file has ended, and
// sent to every window of the main window once its results have been taken over.
inline constexpr UINT WM_START_READ_ENDED = WM_USER + 130;
// The start-up read's part of the message loop: its end message, or the first user input while
// it may still run (keys, mouse buttons, commands, a card number), takes its results over and
// tells the main window's windows, once. TRUE for the end message, which nothing else sees.
BOOL HandleStartRead(CWinApp& app, MSG* pMsg);
