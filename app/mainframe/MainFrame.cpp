/*
 * Runs the main window, which shows one indexed view at a time inside a child frame. The view
 * commands end in SwitchView, which checks the terminal lock, makes the view through MakeMainView
 * and records the index that card handling, the timer, the language change and shutdown read. The
 * navigation bar is reached through hooks, which have to be set before the frame is created
 * because OnCreate asks for the bar once. StartMainWindow builds the frame, shows the planned
 * first view and then asks for the password where the plan wants it.
 */
#include "app/mainframe/MainFrame.h"

#include "app/booking/CardRouter.h"
#include "app/checkin/CheckinDlg.h"
#include "app/cardreader/CardReader.h"
#include "app/mainframe/MainViews.h"
#include "app/password/KennwortDlg.h"
#include "app/search/SuchenDlg.h"
#include "controls/frame/MainChildFrame.h"
#include "controls/look/LookTables.h"
#include "core/groups/Gruppen.h"
#include "core/lang/LangString.h"
#include "core/lang/Language.h"
#include "core/settings/GlobalDaten.h"

namespace {

constexpr UINT ID_MITARBEITER = 32775, ID_EINSTELLUNGEN = 32779, ID_PLANUNG = 32823, ID_ZURUECK = 32807,
               ID_PREVIEW = 32840, ID_MONATSLISTE = 32853, ID_CHECKINOUT = 32860, ID_JETZTSUCHEN = 32873,
               ID_LISTE = 32809, ID_ZEITJOURNAL = 32884, ID_STATISTIK = 32777, ID_BEENDEN = 32781,
               ID_SPRACHE = 32935;
constexpr UINT kCaptionStringId = 128;
constexpr UINT_PTR kCardReaderTimer = 110;

// Empty until set. Each use tests its function pointer first, so the frame also works without a
// bar.
NavigationBarHooks g_navigationBar;

}  // namespace

void SetNavigationBarHooks(const NavigationBarHooks& hooks)
{
    g_navigationBar = hooks;
}

IMPLEMENT_DYNAMIC(CMainFrame, CNewFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CNewFrame)
ON_WM_CREATE()
ON_COMMAND(ID_MITARBEITER, &CMainFrame::OnMitarbeiter)
ON_COMMAND(ID_EINSTELLUNGEN, &CMainFrame::OnEinstellungen)
ON_COMMAND(ID_PLANUNG, &CMainFrame::OnPlanung)
ON_COMMAND(ID_ZURUECK, &CMainFrame::OnZurueck)
ON_UPDATE_COMMAND_UI(ID_ZURUECK, &CMainFrame::OnUpdateZurueck)
ON_COMMAND(ID_PREVIEW, &CMainFrame::OnPreview)
ON_COMMAND(ID_MONATSLISTE, &CMainFrame::OnMonatsliste)
ON_COMMAND(ID_CHECKINOUT, &CMainFrame::OnCheckInOut)
ON_MESSAGE(WM_CARDNUMBER, &CMainFrame::OnCardNumber)
ON_WM_TIMER()
ON_COMMAND(ID_JETZTSUCHEN, &CMainFrame::OnJetztSuchen)
ON_UPDATE_COMMAND_UI(ID_JETZTSUCHEN, &CMainFrame::OnUpdateJetztSuchen)
ON_COMMAND(ID_LISTE, &CMainFrame::OnListe)
ON_COMMAND(ID_ZEITJOURNAL, &CMainFrame::OnZeitjournal)
ON_COMMAND(ID_STATISTIK, &CMainFrame::OnStatistik)
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_COMMAND(ID_BEENDEN, &CMainFrame::OnBeenden)
ON_COMMAND(ID_SPRACHE, &CMainFrame::OnSprache)
ON_COMMAND(ID_APP_ABOUT, &CMainFrame::OnInfo)
ON_COMMAND(ID_HELP_MANUAL, &CMainFrame::OnManual)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    m_bCreateSideBar = FALSE;  // the navigation bar takes the side bar's place
    SetMenuIcon(ID_APP_ABOUT, 22);
    SetMenuIcon(kPeriodMonthButtonId, 26);
    SetMenuIcon(ID_HELP_MANUAL, 39);
}

CMainFrame::~CMainFrame()
{
    // The bar object has to outlive its window, so it is released with the frame object and not in
    // OnDestroy, where the child windows still exist.
    if (m_pDlgBar && g_navigationBar.release) g_navigationBar.release(m_pDlgBar);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // Names CWnd's version on purpose: it skips the frame classes in between, whose handling would
    // translate the frame's accelerator table.
    return CWnd::PreTranslateMessage(pMsg);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CNewFrame::OnCreate(lpCreateStruct) == -1) return -1;
    if (g_navigationBar.create) {
        m_pDlgBar = g_navigationBar.create(this);
        // A bar that was asked for but not made fails the whole creation: -1 makes Windows destroy
        // the frame, and LoadFrame reports failure. m_bCreated is then still FALSE, so OnDestroy
        // leaves the stored view alone.
        if (!m_pDlgBar) return -1;
    }
    m_bCreated = TRUE;
    SetTimer(kCardReaderTimer, kCardReaderCheckMs, nullptr);
    return 0;
}

void CMainFrame::OnDestroy()
{
    // A frame that never stood keeps the view the last run left.
    KillTimer(kCardReaderTimer);
    if (m_bCreated) {
        CGlobalDaten settings;
        settings.SetInt("LastChild", m_nCurrentView);
    }
    CNewFrame::OnDestroy();
}

BOOL CMainFrame::SwitchView(int n)
{
    // The check-in/out view is the one view that can be shown without unlocking the terminal.
    if (n != kCheckInView && !UnlockTerminal(this)) return FALSE;
    // Showing the current view again, as after a language change, adds no history entry.
    if (n != m_nCurrentView) m_arrHistory.push_back(m_nCurrentView);
    if (!m_pChildFrame) return FALSE;
    // The new view shows the groups as they are stored now, also after another station's change.
    GetArbeitsgruppen()->LoadIfChanged();
    GetMitarbeitergruppen()->LoadIfChanged();
    CMainChildDlg* view = MakeMainView(n);
    if (!view) return FALSE;
    // The child frame owns the view only once SetView has succeeded; until then a failed view must
    // be deleted here. The current index is set after that, so it keeps naming the view that is
    // really shown.
    if (!m_pChildFrame->SetView(view, "")) {
        delete view;
        return FALSE;
    }
    m_nCurrentView = n;
    SetCaption();
    return TRUE;
}

void CMainFrame::SetCaption()
{
    CLangString caption;
    caption.LoadString(kCaptionStringId);
    m_strTitle = caption;
    SetWindowText(caption);
}

void CMainFrame::OnMitarbeiter() { SwitchView(kEmployeeView); }
void CMainFrame::OnEinstellungen() { SwitchView(kOptionsView); }
void CMainFrame::OnPlanung() { SwitchView(kPlannerView); }
void CMainFrame::OnPreview() { SwitchView(kPreviewView); }
void CMainFrame::OnMonatsliste() { SwitchView(kMonthView); }
void CMainFrame::OnCheckInOut() { SwitchView(kCheckInView); }
void CMainFrame::OnListe() { SwitchView(kListView); }
void CMainFrame::OnZeitjournal() { SwitchView(kJournalView); }
void CMainFrame::OnStatistik() { SwitchView(kStatisticsView); }

void CMainFrame::OnZurueck()
{
    // The command can arrive without the menu state having been updated, and back() on an empty
    // vector is undefined.
    if (m_arrHistory.empty()) return;
    const int last = m_arrHistory.back();
    m_arrHistory.pop_back();
    SwitchView(last);
}

void CMainFrame::OnUpdateZurueck(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_arrHistory.empty());
}

LRESULT CMainFrame::OnCardNumber(WPARAM wParam, LPARAM lParam)
{
    // A booked employee's row is redrawn while the check-in/out view is current.
    CCardRouter& router = GetCardRouter();
    // The callback captures this frame, so it is set for this one call and cleared afterwards; the
    // router keeps no pointer to the frame. It checks the current view when it runs, not when it
    // is set.
    router.m_onBooked = [this](DWORD employeeId) {
        if (m_nCurrentView != kCheckInView || !m_pChildFrame) return;
        if (auto* view = dynamic_cast<CCheckinDlg*>(m_pChildFrame->m_pView)) RefreshCheckinRow(view, employeeId);
    };
    router.OnCardNumber(this, wParam, lParam);
    router.m_onBooked = nullptr;
    return 0;
}

// A lost card reader is opened again; the check-in/out view shows whether it is there. The
// shared settings are read again where they changed (in modal loops too), so that the copy an
// idle station works with over a damaged file is the firm's current one.
void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCardReaderTimer) {
        CNewFrame::OnTimer(nIDEvent);
        return;
    }
    CGlobalDaten().ReadAgainIfChanged();
    CheckCardReader();
    if (m_nCurrentView == kCheckInView && m_pChildFrame)
        if (auto* view = dynamic_cast<CCheckinDlg*>(m_pChildFrame->m_pView)) view->ShowReaderState();
}

CString CMainFrame::SearchText()
{
    // Without a bar the text is empty, which also keeps the search command disabled in
    // OnUpdateJetztSuchen.
    if (m_pDlgBar && g_navigationBar.searchText) return g_navigationBar.searchText(m_pDlgBar);
    return CString();
}

void CMainFrame::OnJetztSuchen()
{
    if (!UnlockTerminal(this)) return;
    g_strSearchText = SearchText();
    CSuchenDlg dlg(this);
    if (dlg.DoModal() == IDOK && dlg.m_nMitarbeiter > 0) {
        // The employee is stored before the command is posted, since OnMitarbeiter makes a new
        // employee view, even if one is already shown. Posting lets this handler and its dialog
        // finish first.
        g_nCurrentMitarbeiter = dlg.m_nMitarbeiter;
        PostMessage(WM_COMMAND, ID_MITARBEITER);
    }
}

void CMainFrame::OnUpdateJetztSuchen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!SearchText().IsEmpty());
}

void CMainFrame::OnBeenden()
{
    // The general exit command closes the main window, so this way out also meets the password
    // check in OnClose.
    PostMessage(WM_COMMAND, ID_APP_EXIT);
}

// Every way out of the program passes here; a locked terminal asks the password first.
void CMainFrame::OnClose()
{
    if (!UnlockTerminal(this)) return;
    CNewFrame::OnClose();
}

void CMainFrame::OnSprache()
{
    if (!ChooseLanguage("lang_quendal.ini", this)) return;
    // The groups are loaded anew before the view is rebuilt, so that the new view is made with the
    // reloaded ones.
    GetArbeitsgruppen()->Load();
    GetMitarbeitergruppen()->Load();
    SwitchView(m_nCurrentView);
    m_wndStatusBar.TranslateIndicators();
    if (m_pDlgBar && g_navigationBar.reload) g_navigationBar.reload(m_pDlgBar);
    // SwitchView sets the caption only when it succeeds; this call renews it in the new language
    // also when the view could not be rebuilt.
    SetCaption();
}

void CMainFrame::OnInfo()
{
    if (UnlockTerminal(this)) CNewFrame::OnAppAbout();
}

void CMainFrame::OnManual()
{
    if (UnlockTerminal(this)) CNewFrame::OnHelpManual();
}

BOOL CMainFrame::HasViewFrame()
{
    // The pointer alone is not enough: the child frame's window may already be gone while the
    // pointer is still set, so the handle is tested too.
    return m_pChildFrame && ::IsWindow(m_pChildFrame->m_hWnd);
}

void CMainFrame::UpdateViewControls()
{
    if (HasViewFrame()) m_pChildFrame->UpdateViewControls();
}

BOOL CMainFrame::IsViewActive()
{
    return HasViewFrame() && m_pChildFrame->IsViewActive();
}

BOOL StartMainWindow(CWinApp& app)
{
    auto* frame = new CMainFrame;
    // Set before LoadFrame, so code that runs during creation already finds the main window. It is
    // cleared on failure because the pointer would then name a deleted object.
    app.m_pMainWnd = frame;
    // A frame whose creation failed has deleted itself with its window.
    if (!frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        app.m_pMainWnd = nullptr;
        return FALSE;
    }
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    CGlobalDaten settings;
    const FirstViewPlan plan = PlanFirstView(settings);
    g_bTerminalLock = plan.bTerminalLock;
    frame->SwitchView(plan.nFirstView);
    if (!plan.bAskPassword) return TRUE;
    // The prompt's modal loop comes before the loop's first idle time: the view's controls, the
    // toolbar and the status bar's key panes get their idle update first.
    frame->UpdateViewControls();
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    if (!AskPassword(frame)) return FALSE;
    // A negative index means that the plan has no second view; the first one then stays after the
    // password.
    if (plan.nSecondView >= 0) frame->SwitchView(plan.nSecondView);
    return TRUE;
}
