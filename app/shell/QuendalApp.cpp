#include "app/shell/QuendalApp.h"

#include "app/navbar/MyDlgBar.h"

#include "app/cardreader/CardReader.h"
#include "app/shell/FirstPaintExit.h"
#include "app/shell/ShellDialogs.h"
#include "app/mainframe/MainFrame.h"
#include "app/password/KennwortDlg.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "controls/services/WindowUiServices.h"
#include "core/backup/Backup.h"
#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/records/StartRecords.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsWayBack.h"
#include "core/store/VarBase.h"
#include "core/store/VarData.h"
#include "core/text/Look.h"
#include "core/text/Money.h"
#include "core/ui/UiServices.h"
#include "reports/printjob/PrintProblem.h"
#include "platform/base/codepage.h"
#include "platform/base/ProfileFile.h"
#include "platform/base/System.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unistd.h>

#ifndef QUENDAL_VERSION_DIR
#define QUENDAL_VERSION_DIR "."
#endif

int g_bTerminalLock = 0;
int g_nHandCursorId = 0;

BOOL UnlockTerminal(CWnd* parent)
{
    if (!g_bTerminalLock) return TRUE;
    if (!AskPassword(parent)) return FALSE;
    g_bTerminalLock = 0;
    return TRUE;
}

namespace {

constexpr UINT kVersionStringId = 130;
constexpr UINT kAppTitleStringId = 57344;
constexpr int kEmployeeView = 0;
constexpr int kPrintPreviewView = 3;
constexpr int kOptionsView = 1;
constexpr int kCheckInView = 5;

struct ThemeColor
{
    int index;
    COLORREF color;
};

// In the order start-up writes them; -1 and -2 stand for the system's highlight colours.
constexpr ThemeColor kThemeColors[] = {
    {0, 0xFFFFFF},  {4, 0xFFFFFF},  {3, 0xF8D6BF},  {18, 0xF8D6BF}, {20, 0xFFFFFF},
    {21, 0x000000}, {42, 0xDCBEAA}, {43, 0x000000}, {7, 0xD0AE97},  {37, 0xE0E0E0},
    {29, 0xF5F5F5}, {51, 0},        {52, 0},        {16, 0xD9E9ED}, {11, 0xFFFFFF},
};

struct MenuIcon
{
    UINT command;
    int icon;
};

constexpr MenuIcon kMenuIcons[] = {
    {32775, 36}, {32773, 36}, {32785, 16}, {32787, 17}, {32829, 0},  {32910, 20}, {32909, 21}, {32783, 4},
    {32789, 18}, {32791, 19}, {32905, 20}, {32906, 21}, {32817, 27}, {32819, 28}, {32821, 33}, {32862, 42},
    {32864, 43}, {32869, 3},  {32901, 40}, {32809, 30}, {32860, 23}, {32823, 1},  {32884, 34}, {32853, 45},
    {32777, 13}, {32845, 30}, {32836, 14}, {32813, 41}, {32807, 11}, {32781, 6},  {57665, 6},  {32779, 3},
    {32800, 10}, {32799, 10}, {32855, 38}, {32815, 3},  {32833, 47}, {32871, 23}, {32897, 49}, {32899, 50},
    {32913, 55}, {32916, 54}, {32914, 53},
};

void SetLook()
{
    VisualStyleLevel(2);
    g_bClassicLook = FALSE;
    g_bViewEdgeLine = FALSE;
}

// The base folder: the environment's choice over the per-user value. FALSE, with the name as
// far as it can be written in unusable, when the chosen folder's name does not fit the code
// page: nothing is set then, so that no other folder is taken for it.
BOOL SetBaseFolderFromSettings(CWinApp& app, CString& unusable)
{
    const char* env = std::getenv("QUENDAL_DATEN");
    CString folder;
    if (env && *env) {
        bool ok = true;
        folder = codepage::Utf8ToCp1252(env, &ok).c_str();
        if (!ok) {
            unusable = folder;
            return FALSE;
        }
    }
    if (folder.IsEmpty()) folder = app.GetProfileString(app.m_pszAppName, "Daten", "");
    if (!folder.IsEmpty()) SetBaseFolder(folder);
    return TRUE;
}

constexpr UINT kUnusableBaseFolderText = 29981;

// The data folder and an empty record file, where they are missing.
BOOL MakeDataFolder()
{
    const CString file = GetDataFilePath("quendal.vdt");
    CString folder = GetDataFilePath("");
    std::error_code error;
    std::filesystem::create_directories(codepage::Cp1252ToUtf8(folder.GetString()), error);
    if (error) {
        CString text;
        text.Format(TranslateText("<strong>Datenordner</strong><br>Der Datenordner %s kann nicht angelegt werden.")
                        .GetString(),
                    folder.GetString());
        GetUiServices().ShowMessageBox(text, MB_ICONSTOP);
        return FALSE;
    }
    // Before the record file is looked at: a restore cut off in the middle is finished or undone.
    FinishInterruptedRestore();
    g_VarBase.m_strPath = file;
    CFileStatus status;
    if (CFile::GetStatus(file, status)) return TRUE;
    if (!g_VarBase.Open()) return FALSE;  // the store has told why
    g_VarBase.Close();
    return TRUE;
}

std::function<void()> g_settingsCheckedHook;

// The shared settings must give their section whole: the program does not run on the defaults
// in their place (no start password, no terminal mode, no card reader) unless the user chooses
// them. What is wrong is said, naming the file, with the ways back where there are any
// (OfferSettingsWayBack); the file is touched only by the way chosen, and "Beenden" ends the
// start. A missing or blank file beside a record file without records is a new data folder's.
// The start acts on the one read it judged (KeepStartSettings); a file that passes gets the
// start password's key as its first line, and whether the station runs locked is noted.
BOOL CheckSharedSettings()
{
    CGlobalDaten settings;
    const CString path = settings.GetFileName();
    for (;;) {
        const ProfileCheck check = settings.KeepStartSettings();
        if (g_settingsCheckedHook) g_settingsCheckedHook();
        if (check.problem == ProfileProblem::None) break;
        if (check.problem == ProfileProblem::Unreadable) {
            SetLastError(check.error);
            ShowLastFileError(path);
            return FALSE;
        }
        if (!HasSettingsWayBack(check)) {
            GetUiServices().ShowMessageBox(SharedSettingsProblemText(path, check, SettingsUse::Start), MB_ICONSTOP);
            return FALSE;
        }
        if (!OfferSettingsWayBack(path, check)) return FALSE;
    }
    NoteStationLocked(!settings.GetLockPassword().IsEmpty());
    settings.PutStartPasswordKeyFirst();
    return TRUE;
}

void SetLanguages()
{
    CLanguageTable& table = GetLanguageTable();
    for (int language : {2, 3, 4}) table.SetAvailable(language, TRUE);
    LoadLanguageSettings("lang_quendal.ini");
    ApplyUiLanguage();
}

void SetHolidays(CGlobalDaten& settings)
{
    CHolidayCalendar* calendar = GetHolidayCalendar();
    const CString stored = settings.GetString("FeiertageNeu", "");
    if (!stored.IsEmpty()) {
        calendar->Parse(stored);
        return;
    }
    const int region = settings.GetInt("Bundesland", 0);
    if (region <= 0) return;
    calendar->m_nRegion = region;
    calendar->SetRegionDefaults();
    settings.SetString("FeiertageNeu", calendar->Format());
}

// Stands in for the main frame until it exists: a plain window titled by the program's name.
BOOL StartPlainWindow(CWinApp& app)
{
    CString title;
    if (LPCTSTR text = FindResourceString(kAppTitleStringId)) title = text;
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, title)) {
        delete frame;
        return FALSE;
    }
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    CGlobalDaten settings;
    const FirstViewPlan plan = PlanFirstView(settings);
    g_bTerminalLock = plan.bTerminalLock;
    return !plan.bAskPassword || AskPassword(frame);
}

MainFrameStart g_mainFrameStart = StartPlainWindow;

// Until the results of the start-up read have been taken over and the windows told.
BOOL g_bStartReadUntold = FALSE;
// The start-up read keeps the records of the first view.
BOOL g_bStartViewRecords = FALSE;

// What the user does, and what a command or the card reader brings.
bool IsUserInput(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_CHAR:
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MOUSEWHEEL:
    case WM_COMMAND: case WM_SYSCOMMAND: case WM_CARDNUMBER:
        return true;
    default:
        return false;
    }
}

}  // namespace

void SetThemeTables()
{
    SetThemeBitmapId(3, 141);
    SetThemeBitmapId(7, 142);
    SetThemeBitmapId(6, 198);
    for (const ThemeColor& c : kThemeColors) {
        COLORREF color = c.color;
        if (c.index == 51) color = ::GetSysColor(COLOR_HIGHLIGHT);
        if (c.index == 52) color = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        SetThemeColor(c.index, color);
    }
    for (const MenuIcon& m : kMenuIcons) SetMenuIcon(m.command, m.icon);
}

BOOL OffersAccelerators(BOOL bViewFrame, BOOL bViewActive, int nCurrentView, HACCEL hAccel)
{
    return bViewFrame && bViewActive && nCurrentView == 0 && hAccel != nullptr;
}

BOOL HasVersionSwitch(const std::vector<CString>& args)
{
    for (const CString& arg : args)
        if (arg.CompareNoCase("/version") == 0) return TRUE;
    return FALSE;
}

BOOL RunVersionSwitch(LPCTSTR folder)
{
    const CString version = FindResourceString(kVersionStringId);
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != "/") path += "/";
    path += "version.htm";
    CStdioFile file;
    BOOL written = FALSE;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        try {
            file.WriteString(version);
            file.Close();
            written = TRUE;
        } catch (CFileException* e) {
            e->Delete();
            file.Abort();
        }
    }
    if (written) {
        CString line;
        line.Format("Version %s\n", version.GetString());
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
    return written;
}

LPCTSTR GetVersionFolder()
{
    return QUENDAL_VERSION_DIR;
}

BOOL PrepareStart(CWinApp& app)
{
    app.SetRegistryKey("Tessavolmark");
    SetLook();
    CString unusableBase;
    const BOOL baseUsable = SetBaseFolderFromSettings(app, unusableBase);
    SetThemeTables();
    if (HasVersionSwitch(app.GetArguments())) {
        RunVersionSwitch(GetVersionFolder());
        return FALSE;
    }
    g_nHandCursorId = static_cast<int>(GetThemeBitmapId(0));
    SetLanguages();
    if (!baseUsable) {
        CLangString text;
        text.Format(kUnusableBaseFolderText, unusableBase.GetString());
        GetUiServices().ShowMessageBox(text, MB_ICONSTOP);
        return FALSE;
    }
    if (!MakeDataFolder() || !CheckSharedSettings()) return FALSE;
    WarnIfStationNameCut(app, nullptr);
    CGlobalDaten settings;
    CurrencySymbol(GetWaehrung(settings));
    const char comma[2] = {GetKomma(settings), 0};
    DecimalSeparator(comma);
    // One read of the record file: the company days off, and the employee view's lists when that
    // view comes up first. It runs beside the building of the windows.
    const FirstViewPlan plan = PlanFirstView(settings);
    const DWORD uiThread = app.m_nThreadID;
    g_bStartReadUntold = TRUE;
    g_bStartViewRecords = plan.nFirstView == kEmployeeView && !plan.bAskPassword;
    BeginStartRecords(g_bStartViewRecords,
                      [uiThread] { ::PostThreadMessage(uiThread, WM_START_READ_ENDED, 0, 0); });
    SetHolidays(settings);
    return TRUE;
}

FirstViewPlan PlanFirstView(CGlobalDaten& settings)
{
    int last = settings.GetInt("LastChild", 0);
    if (last == kPrintPreviewView) last = 0;
    if (settings.GetInt(StationKey("Mode_%s"), 0) == 1) return {kCheckInView, TRUE, FALSE, -1};
    if (!settings.HasStartPassword()) return {last, FALSE, FALSE, -1};
    return {kOptionsView, FALSE, TRUE, last};
}

void SetSettingsCheckedHook(std::function<void()> hook)
{
    g_settingsCheckedHook = std::move(hook);
}

void SetMainFrameStart(MainFrameStart start)
{
    g_mainFrameStart = start ? start : StartPlainWindow;
}

BOOL StartMainFrame(CWinApp& app)
{
    return g_mainFrameStart(app);
}

BOOL IsStationNameCut(LPCTSTR hostName)
{
    const CString host = hostName ? hostName : "";
    const int dot = host.Find('.');
    const CString name = dot >= 0 ? host.Left(dot) : host;
    return codepage::Utf8ToCp1252(name.GetString()).size() > MAX_COMPUTERNAME_LENGTH;
}

BOOL WarnIfStationNameCut(CWinApp& app, LPCTSTR hostName)
{
    char host[256] = {};
    if (!hostName) {
        if (::gethostname(host, sizeof host - 1) != 0) return FALSE;
        hostName = host;
    }
    if (!IsStationNameCut(hostName)) return FALSE;
    const CString warned = app.GetProfileString(app.m_pszAppName, "StationWarned", "");
    if (warned == hostName) return FALSE;
    CString text;
    text.Format(
        TranslateText("<strong>Stationsname</strong><br>Der Rechnername %s ist länger als 15 Zeichen. Diese "
                      "Station heißt %s; Stationen, deren Namen gleich beginnen, teilen ihre "
                      "Stationseinstellungen.")
            .GetString(),
        codepage::Utf8ToCp1252(hostName).c_str(), platform::ComputerNameFromHostName(hostName).c_str());
    GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
    app.WriteProfileString(app.m_pszAppName, "StationWarned", hostName);
    return TRUE;
}

CShellFrame* GetShellFrame(CWinApp& app)
{
    return dynamic_cast<CShellFrame*>(app.m_pMainWnd);
}

CQuendalApp::CQuendalApp()
{
    SetMainFrameStart(StartMainWindow);
    InstallNavigationBar();
    InstallShellDialogs();
    InstallPrintDialogTexts();
}

CQuendalApp::~CQuendalApp() = default;

BOOL CQuendalApp::InitInstance()
{
    if (!CWinApp::InitInstance()) return FALSE;
    AfxEndSessionOnSignals();
    InstallWindowUiServices();
    if (!PrepareStart(*this)) return FALSE;
    if (!StartMainFrame(*this)) return FALSE;
    DropStartRecords();  // kept for a first view that did not take them
    if (IsFirstPaintExitWanted()) ArmFirstPaintExit(*this, g_bStartViewRecords);
    CGlobalDaten settings;
    const int port = GetMagCOM(settings);
    if (port > 0) GetCardReader().Open(port, FALSE);
    return TRUE;
}

namespace {

// The keys an edit field (the navigation bar's search field) uses itself: caret, page, insert
// and delete keys, and Ctrl with C, X, V, Z or A. Others, such as Ctrl+N and F6, stay the frame's.
BOOL IsEditFieldKey(const MSG& msg)
{
    char name[16] = {};
    if (!msg.hwnd || ::GetClassName(msg.hwnd, name, sizeof name) <= 0 || CString(name).CompareNoCase("Edit") != 0)
        return FALSE;
    switch (msg.wParam) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_BACK:
        return TRUE;
    case 'C': case 'X': case 'V': case 'Z': case 'A':
        return ::GetKeyState(VK_CONTROL) < 0;
    default:
        return FALSE;
    }
}

}  // namespace

BOOL TranslateShellKey(CWinApp& app, MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || IsEditFieldKey(*pMsg)) return FALSE;
    CShellFrame* frame = GetShellFrame(app);
    if (!frame || !OffersAccelerators(frame->HasViewFrame(), frame->IsViewActive(), frame->GetCurrentView(),
                                      frame->GetAccelerators()))
        return FALSE;
    return ::TranslateAccelerator(app.m_pMainWnd->m_hWnd, frame->GetAccelerators(), pMsg) != 0;
}

void UpdateShellFrame(CWinApp& app)
{
    if (CShellFrame* frame = GetShellFrame(app); frame && frame->HasViewFrame()) frame->UpdateViewControls();
}

BOOL HandleStartRead(CWinApp& app, MSG* pMsg)
{
    const bool ended = pMsg->message == WM_START_READ_ENDED && !pMsg->hwnd;
    if (!g_bStartReadUntold || !(ended || IsUserInput(*pMsg))) return ended;
    g_bStartReadUntold = FALSE;
    EndStartRead();
    CWnd* main = app.m_pMainWnd;
    if (main && ::IsWindow(main->m_hWnd)) main->SendMessageToDescendants(WM_START_READ_ENDED);
    return ended;
}

BOOL CQuendalApp::PreTranslateMessage(MSG* pMsg)
{
    return HandleStartRead(*this, pMsg) || TranslateShellKey(*this, pMsg) || CWinApp::PreTranslateMessage(pMsg);
}

void RunShellIdle(CWinApp& app, LONG lCount)
{
    UpdateShellFrame(app);
    if (lCount == 0) {
        ShowPendingStoreDamage();
        ShowPendingSettingsRefusal();
    }
}

BOOL CQuendalApp::OnIdle(LONG lCount)
{
    RunShellIdle(*this, lCount);
    return CWinApp::OnIdle(lCount);
}

int CQuendalApp::ExitInstance()
{
    EndStartRead();  // a program ended while it still reads waits for the read
    if (GetCardReader().IsOpen()) GetCardReader().Close();
    return CWinApp::ExitInstance();
}

void CQuendalApp::EndSession()
{
    g_bTerminalLock = 0;
    CWinApp::EndSession();
}
