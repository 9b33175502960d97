/*
 * Starts the application, runs its message loop and takes it down again. AfxWinMain goes through
 * AfxWinInit, which makes the Qt application and hands over the arguments, then InitInstance, Run
 * and AfxWinTerm. Run lets Qt deliver events until a quit is pending, while idle work hangs on the
 * moment before Qt's dispatcher blocks. A termination signal travels through a pipe into the event
 * loop and becomes a quit, after which Run ends the session and waits for the quit that follows.
 */
#include "platform/ui/app/WinApp.h"

#include "platform/base/LargePages.h"
#include "platform/base/Resources.h"
#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/queue/internal/MessagePump.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <thread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace platform::ui;

namespace {

CWinApp* g_app = nullptr;
// Deleted by AfxWinTerm only: a process ended by exit() (Qt does so when the display goes away)
// leaves it to the system instead of tearing it down under windows that still exist.
QApplication* g_qtApp = nullptr;
// QApplication keeps referring to the count and the array it was given, so these must outlive it;
// g_argv points into the strings of g_argStore.
int g_argc = 0;
std::vector<std::string> g_argStore;
std::vector<char*> g_argv;

// Set while Run processes events, together with the depth of Qt event loops at that point, so that
// CWinAppIdleAllowed can tell Run's own level from a nested loop.
bool g_runActive = false;
int g_runLevel = 0;

// The end of the session by a signal: the handler only writes to the pipe; the event loop reads
// it and lets the program end as the user's exit does.
int g_signalPipe[2] = {-1, -1};
bool g_sessionEnding = false;

// Runs in signal context, where little more than write() is allowed. errno is put back because the
// interrupted code may be about to read it. A full pipe needs no care: its bytes already wake the
// reader.
void OnEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void ReadEndSignal()
{
    char bytes[16];
    // The pipe does not block, so reading ends when it is empty; several signals that came
    // together make one quit.
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // Every modal loop ends at a quit; Run then closes the main window.
    g_sessionEnding = true;
    ::PostQuitMessage(0);
}

// Only the address of the one object is used, as a non-null instance handle.
struct InstanceTag
{
    int unused;
};
InstanceTag g_instance;

}  // namespace

namespace platform::ui {

// A nested Qt event loop has a higher level than the one Run noted, so the answer there is false,
// as it is outside Run.
bool CWinAppIdleAllowed()
{
    return g_runActive && QThread::currentThread()->loopLevel() == g_runLevel;
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL)
{
    if (bFlag) {
        const CString flag(pszParam);
        if (flag.CompareNoCase("nologo") == 0) m_bShowSplash = FALSE;
        if (flag.CompareNoCase("p") == 0) m_nShellCommand = FilePrint;
        return;
    }
    // The first argument that is no flag names the file and later ones are ignored. A print
    // request stays: "/p a.txt" and "a.txt /p" both end as FilePrint.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = pszParam;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    }
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    g_app = this;
    if (lpszAppName) SetAppName(lpszAppName);
    m_hInstance = reinterpret_cast<HINSTANCE>(&g_instance);
    m_lpCmdLine = m_cmdLine.data();
}

CWinApp::~CWinApp()
{
    // A later application object may have taken the place, which must then stay.
    if (g_app == this) g_app = nullptr;
}

void CWinApp::SetAppName(const std::string& name)
{
    m_appName = name;
    // Assigning the string may move its buffer, so the public pointers are taken again each time.
    m_pszAppName = m_appName.c_str();
    m_pszProfileName = m_pszAppName;
    CRegistryStore& store = AfxGetProfileStore();
    store.SetAppName(m_pszAppName);
    store.SetProfileName(m_pszAppName);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_registryKey.c_str();
    AfxGetProfileStore().SetRegistryKey(m_pszRegistryKey);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return CString(AfxGetProfileStore().GetProfileString(lpszSection, lpszEntry, lpszDefault));
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return AfxGetProfileStore().GetProfileInt(lpszSection, lpszEntry, nDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return AfxGetProfileStore().WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return AfxGetProfileStore().WriteProfileInt(lpszSection, lpszEntry, nValue);
}

void CWinApp::SetArguments(int argc, char** argv)
{
    std::string exe = argc > 0 && argv[0] ? argv[0] : "";
    // Directory and last extension go: "/usr/bin/editor.bin" becomes "editor". A name such as
    // ".tool" keeps its leading dot.
    if (auto slash = exe.find_last_of('/'); slash != std::string::npos) exe.erase(0, slash + 1);
    if (auto dot = exe.find_last_of('.'); dot != std::string::npos && dot > 0) exe.erase(dot);
    m_exeName = codepage::Utf8ToCp1252(exe);
    m_pszExeName = m_exeName.c_str();
    if (!m_pszAppName) {
        LPCTSTR title = FindResourceString(0xE000);  // AFX_IDS_APP_TITLE
        SetAppName(title && *title ? title : m_exeName);
    }
    m_args.clear();
    m_cmdLine.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = codepage::Utf8ToCp1252(argv[i] ? argv[i] : "");
        m_args.emplace_back(arg);
        if (!m_cmdLine.empty()) m_cmdLine += ' ';
        // Quotes keep empty arguments and those with spaces recognisable: a, b c and an empty one
        // become a "b c" "".
        const bool quote = arg.empty() || arg.find(' ') != std::string::npos;
        m_cmdLine += quote ? "\"" + arg + "\"" : arg;
    }
    // The string may have moved while it grew, so the pointer is taken again.
    m_lpCmdLine = m_cmdLine.data();
    m_nThreadID = ::GetCurrentThreadId();
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // When InitInstance failed, Run has stored no WM_QUIT and the default code is 0.
    return static_cast<int>(m_msgCur.message == WM_QUIT ? m_msgCur.wParam : 0);
}

int CWinApp::Run()
{
    for (;;) {
        // A quit posted before Run, for instance in InitInstance, skips the event processing.
        if (!IsQuitPending()) {
            g_runActive = true;
            g_runLevel = QThread::currentThread()->loopLevel();
            ResetIdle();
            while (!IsQuitPending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            g_runActive = false;
        }
        if (!g_sessionEnding) break;
        // The quit that ended the modal loops: now the close, whose end quits again.
        g_sessionEnding = false;
        // The old quit must go before EndSession; clearing it afterwards would wipe out the new
        // quit and leave the loop waiting.
        ClearQuit();
        EndSession();
    }
    // The code is read before the quit is cleared, for ExitInstance to return.
    m_msgCur = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode()), 0, 0, POINT{0, 0}};
    ClearQuit();
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0 && m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd)) {
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        // Handlers of the message just sent may have cleared the main window pointer, hence the
        // second test.
        if (m_pMainWnd) m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    // TRUE at count 0 asks for one more call; at count 1 the answer is FALSE and the round ends.
    return lCount < 1;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg)
{
    static POINT lastMove{-1, -1};
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        const bool same = pMsg->pt.x == lastMove.x && pMsg->pt.y == lastMove.y;
        lastMove = pMsg->pt;
        return same ? FALSE : TRUE;
    }
    return (pMsg->message != WM_PAINT && pMsg->message != 0x0118) ? TRUE : FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // A message without a window is a thread message: it goes to this object's message map and is
    // used up if an entry exists.
    if (!pMsg->hwnd) {
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(pMsg->message);
        if (!e) return FALSE;
        const AFX_MSGCALL call{pMsg->message, pMsg->wParam, pMsg->lParam, 0, 0, nullptr};
        e->pfn(this, call);
        return TRUE;
    }
    HWND top = nullptr;
    for (HWND h = pMsg->hwnd; h && ::IsWindow(h);) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
        // The window may have been destroyed by its own PreTranslateMessage; its parents can then
        // no longer be found from it.
        if (!::IsWindow(h)) return FALSE;
        // The walk ends at the first window without WS_CHILD. It is remembered so that the main
        // window is not asked twice.
        if (!(static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)) & WS_CHILD)) {
            top = h;
            break;
        }
        h = ::GetParent(h);
    }
    // A modeless window's keys still reach the main window's accelerators while it is enabled.
    CWnd* main = GetMainWnd();
    if (main && ::IsWindow(main->m_hWnd) && main->m_hWnd != top && ::IsWindowEnabled(main->m_hWnd))
        return main->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinApp::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 0; i < m_args.size(); ++i) {
        const CString& arg = m_args[i];
        const bool flag = !arg.IsEmpty() && (arg[0] == '/' || arg[0] == '-');
        const CString param = flag ? arg.Mid(1) : arg;
        // Without arguments this is not reached and info keeps its defaults.
        info.ParseParam(param, flag ? TRUE : FALSE, i + 1 == m_args.size() ? TRUE : FALSE);
    }
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    return ::LoadCursor(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const
{
    return ::LoadIcon(nullptr, lpszIconName);
}

void CWinApp::EndSession()
{
    // Noted before the close, since WM_CLOSE may destroy the window; without one, nothing else
    // here would post the quit that Run waits for.
    const bool hadWindow = m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd);
    if (hadWindow) m_pMainWnd->SendMessage(WM_CLOSE);
    // A main window that refused to close goes all the same: the session is ending. Its end
    // posts the quit.
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd)) m_pMainWnd->DestroyWindow();
    if (!hadWindow) ::PostQuitMessage(0);
}

void CWinApp::OnAppExit()
{
    // Unlike EndSession, this lets the main window refuse the close, and the program then goes on.
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd))
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        ::PostQuitMessage(0);
}

CWinApp* AfxGetApp()
{
    return g_app;
}
CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->GetMainWnd() : nullptr;
}
HINSTANCE AfxGetInstanceHandle()
{
    return reinterpret_cast<HINSTANCE>(&g_instance);
}
HINSTANCE AfxGetResourceHandle()
{
    return reinterpret_cast<HINSTANCE>(&g_instance);
}

BOOL AfxWinInit(int argc, char** argv)
{
    // A second call makes no new Qt application; it only hands the arguments over again.
    if (!g_qtApp) {
        g_argStore.clear();
        for (int i = 0; i < argc; ++i) g_argStore.emplace_back(argv[i] ? argv[i] : "");
        if (g_argStore.empty()) g_argStore.emplace_back("program");
        g_argv.clear();
        // Pointers are taken once all strings are stored, since a growing vector would move them.
        for (std::string& s : g_argStore) g_argv.push_back(s.data());
        g_argv.push_back(nullptr);
        g_argc = static_cast<int>(g_argStore.size());
        g_qtApp = new QApplication(g_argc, g_argv.data());
        // Otherwise Qt would quit by itself when the last window closes; here the pending quit
        // decides.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        InitMessageQueue();
        // The dispatcher exists only once the application is made. Its signal comes just before it
        // waits, when the events at hand are done.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         g_qtApp, [] { RunAtEventBoundary(RunIdle); });
    }
    if (g_app) g_app->SetArguments(argc, argv);
    return TRUE;
}

int AfxWinMain(int argc, char** argv)
{
    platform::PrepareHeapForStart();
    // The toolkit loads fontconfig's configuration at the first text it lays out; loading it on
    // a second thread now lets that overlap the toolkit's own start (fontconfig is thread-safe,
    // and the toolkit then finds it loaded).
    const std::jthread fontConfig([] { FcInit(); });
    // The application object must exist by now. Every return from here on waits for the font
    // thread, which a jthread joins when it is destroyed.
    if (!AfxWinInit(argc, argv) || !g_app) return -1;
    int code;
    if (!g_app->InitInstance()) {
        // InitInstance may have made the main window before it failed.
        if (g_app->m_pMainWnd) g_app->m_pMainWnd->DestroyWindow();
        code = g_app->ExitInstance();
    } else {
        code = g_app->Run();
    }
    AfxWinTerm();
    return code;
}

BOOL AfxEndSessionOnSignals()
{
    // A descriptor that is already open means the handlers were set up by an earlier call.
    if (g_signalPipe[0] >= 0) return TRUE;
    // Not blocking matters at both ends: the signal handler cannot stall, and the reading loop
    // comes to an end.
    if (!g_qtApp || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return FALSE;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, g_qtApp);
    QObject::connect(notifier, &QSocketNotifier::activated, g_qtApp, [] { ReadEndSignal(); });
    struct sigaction action{};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, so that the pipe and its reader are ready for the first signal.
    for (int signal : {SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    return TRUE;
}

void AfxWinTerm()
{
    if (!g_qtApp) return;
    // Walks a copy, because destroying windows changes the list of top-level ones.
    for (HWND h : std::vector<HWND>(WindowTable::Instance().TopLevels())) ::DestroyWindow(h);
    // No event loop runs any more, so objects waiting for deferred deletion are deleted now, while
    // the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete g_qtApp;
    g_qtApp = nullptr;
}
