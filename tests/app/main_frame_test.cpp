// The main window: start-up on a fresh folder, view switching with its history, a view that
// cannot be made, the terminal lock, the accelerator rule through the real frame and card numbers.
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainViews.h"
#include "app/navbar/MyDlgBar.h"

#include "app/booking/CardRouter.h"
#include "app/booking/KommenDlg.h"
#include "app/cardreader/CardReader.h"
#include "app/password/KennwortDlg.h"
#include "app/search/SuchenDlg.h"
#include "app/shell/QuendalApp.h"
#include "controls/frame/MainChildFrame.h"
#include "controls/look/LookTables.h"
#include "controls/messagebox/MyMessageBoxDlg.h"
#include "controls/services/WindowUiServices.h"
#include "core/files/Folders.h"
#include "core/groups/Gruppen.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "controls/bars/IE4Bar.h"
#include "core/store/VarBase.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_base/ChildWait.h"
#include "tests/platform_base/PtyPair.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "platform/ui/menu/internal/MenuBar.h"
#include "platform/ui/menu/internal/PopupMenu.h"
#include "tests/platform_ui/StepScript.h"
#include "tests/platform_ui/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace {

constexpr UINT ID_NEXT = 32922;

std::vector<UINT> g_viewCommands;

// A view that notes the commands offered to it (the employee view's next-employee key).
class CNotingView : public CEmptyMainView
{
public:
    CNotingView() : CEmptyMainView(137, 139, 139, 143, 138) {}

protected:
    afx_msg void OnNext() { g_viewCommands.push_back(ID_NEXT); }
    afx_msg void OnNextPane() { g_viewCommands.push_back(ID_NEXT_PANE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotingView, CEmptyMainView)
ON_COMMAND(ID_NEXT, &CNotingView::OnNext)
ON_COMMAND(ID_NEXT_PANE, &CNotingView::OnNextPane)
END_MESSAGE_MAP()

// A window that takes card numbers in place of the booking.
class CCardTaker : public CWnd
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> cards;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CARDNUMBER) cards.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        m_oldBase = GetBaseFolder();
        m_oldRecordFile = g_VarBase.m_strPath;
        SetBaseFolder(m_tmp.Path().c_str());
        std::filesystem::create_directories(m_tmp.Path("daten"));
        g_VarBase.m_strPath = GetDataFilePath("quendal.vdt");
        g_bTerminalLock = 0;
        g_viewCommands.clear();
        SetThemeTables();  // the program's pictures and colours, as start-up sets them
    }
    void TearDown() override
    {
        ExpectNoStepWaiting();
        if (CWnd* main = theTestApp().m_pMainWnd; main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        theTestApp().Reset();
        for (int n = 0; n < kMainViewCount; ++n) RegisterMainView(n, nullptr);
        SetNavigationBarHooks({});
        GetCardRouter().m_pCardReceiver = nullptr;
        g_bTerminalLock = 0;
        SetBaseFolder(m_oldBase);
        g_VarBase.m_strPath = m_oldRecordFile;
        ResetLookTables();
        PumpPending();
        // The main window's end asked the program to quit; the next test's modal loops must run.
        platform::ui::ClearQuit();
    }
    CMainFrame* Start()
    {
        if (!StartMainWindow(theTestApp())) return nullptr;
        PumpPending();
        return dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    }
    static CString FirstMenuTitle(CMainFrame* frame)
    {
        char text[64] = {};
        ::GetMenuString(::GetMenu(frame->m_hWnd), 0, text, sizeof text, MF_BYPOSITION);
        return text;
    }
    static CMainChildDlg* View(CMainFrame* frame) { return frame->m_pChildFrame->m_pView; }
    static void Command(CMainFrame* frame, UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        PumpPending();
    }
    // Answers the password prompt with Escape or the given text; counts the prompts. A wrong
    // text's message is answered (counted too), then the prompt cancelled.
    void AnswerPrompt(const char* password = nullptr, bool wrong = false)
    {
        LaterOn<CKennwortDlg>("the password prompt", [this, password, wrong](CKennwortDlg& dlg) {
            ++m_prompts;
            if (!password) {
                PressKey(Qt::Key_Escape);
                return;
            }
            if (wrong)
                LaterOn<CMyMessageBoxDlg>("the wrong password's message", [this](CMyMessageBoxDlg&) {
                    ++m_boxes;
                    PressKey(Qt::Key_Return);
                });
            ::SetWindowText(::GetDlgItem(dlg.m_hWnd, 1099), password);
            ClickItem(dlg.m_hWnd, IDOK);
            if (wrong && ::IsWindow(dlg.m_hWnd)) PressKey(Qt::Key_Escape);
        });
    }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CString m_oldBase, m_oldRecordFile;
    int m_prompts = 0;
    int m_boxes = 0;
    // While it runs, a dialog other than the prompt and its message fails the test and is ended.
    std::unique_ptr<QTimer> m_onlyPrompts;
    void AllowOnlyPrompts()
    {
        m_onlyPrompts = std::make_unique<QTimer>();
        QObject::connect(m_onlyPrompts.get(), &QTimer::timeout, [] {
            auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(ActiveDialog()));
            if (!dlg || dynamic_cast<CKennwortDlg*>(dlg) || dynamic_cast<CMyMessageBoxDlg*>(dlg)) return;
            ADD_FAILURE() << "opened on a locked terminal: " << static_cast<const char*>(TextOf(dlg->m_hWnd));
            dlg->EndDialog(IDCANCEL);
        });
        m_onlyPrompts->start(5);
    }
};

TEST_F(MainWindow, StartsOnAFreshFolderWithTheLastViewAndRemembersTheViewAtTheEnd)
{
    {
        CGlobalDaten settings;
        settings.SetInt("LastChild", 6);
    }
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(6, frame->m_nCurrentView);
    ASSERT_NE(nullptr, View(frame));
    EXPECT_EQ(196u, View(frame)->m_nTemplateId);
    EXPECT_TRUE(::IsWindowVisible(View(frame)->m_hWnd));
    EXPECT_STREQ("&Liste", FirstMenuTitle(frame));
    EXPECT_STREQ("Velmorant", TextOf(frame->m_hWnd));
    EXPECT_EQ(std::vector<int>{0}, frame->m_arrHistory);  // the first switch leaves 0 behind
    EXPECT_NE(nullptr, frame->GetAccelerators());
    EXPECT_TRUE(Render(frame->m_hWnd).save(QDir::current().filePath(QStringLiteral("main_window.png"))));

    Command(frame, 32853);
    frame->DestroyWindow();
    CGlobalDaten settings;
    EXPECT_EQ(4, settings.GetInt("LastChild", 0));
}

TEST_F(MainWindow, SwitchesWithBackHistoryAndRebuildsMenuAndToolbarEachTime)
{
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(0, frame->m_nCurrentView);
    EXPECT_TRUE(frame->m_arrHistory.empty());

    struct Step
    {
        UINT command;
        int view;
        const char* menu;
        UINT toolbar;
    };
    const Step steps[] = {
        {32860, 5, "&Mitarbeiter", 179}, {32775, 0, "&Mitarbeiter", 139}, {32807, 5, "&Mitarbeiter", 179},
        {32807, 0, "&Mitarbeiter", 139}, {32779, 1, "&Optionen", 149}, {32884, 7, "&Zeit", 184},
    };
    std::vector<int> shown;
    for (const Step& s : steps) {
        CMainChildDlg* before = View(frame);
        Command(frame, s.command);
        shown.push_back(frame->m_nCurrentView);
        EXPECT_NE(before, View(frame)) << s.command;
        EXPECT_STREQ(s.menu, FirstMenuTitle(frame)) << s.command;
        EXPECT_EQ(s.toolbar, frame->m_pChildFrame->m_nToolbarId) << s.command;
        EXPECT_EQ(s.toolbar != 0, frame->m_pChildFrame->m_pToolbar != nullptr) << s.command;
    }
    EXPECT_EQ((std::vector<int>{5, 0, 5, 0, 1, 7}), shown);
    EXPECT_EQ((std::vector<int>{0, 5, 0, 1}), frame->m_arrHistory);

    // The current view again: made anew, the history stays.
    CMainChildDlg* before = View(frame);
    Command(frame, 32884);
    EXPECT_NE(before, View(frame));
    EXPECT_EQ(4u, frame->m_arrHistory.size());

    // Back is disabled on an empty history and does nothing when sent anyway.
    frame->m_arrHistory.clear();
    CTestCmdUI state;
    state.m_nID = 32807;
    EXPECT_TRUE(frame->OnCmdMsg(32807, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_FALSE(state.m_bEnabled);
    Command(frame, 32807);
    EXPECT_EQ(7, frame->m_nCurrentView);
}

// The view switched to shows the groups as stored now, after another station saved them.
TEST_F(MainWindow, AViewSwitchReadsTheGroupsAnotherStationSaved)
{
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    GetArbeitsgruppen()->Load();
    GetMitarbeitergruppen()->Load();
    m_tmp.WriteFile("daten/arbeitsgruppen.txt", "8;Arbeitszeit;0;1;\r\n3;Montage;0;0;\r\n");
    m_tmp.WriteFile("daten/mitarbeitergruppen.txt", "6;Standardgruppe;0;0;\r\n2;Lager;0;0;\r\n");
    Command(frame, 32860);
    EXPECT_EQ(GetArbeitsgruppen()->GetName(1), "Montage");
    EXPECT_EQ(GetMitarbeitergruppen()->GetName(1), "Lager");
}

// Whether the frame's route enables a command, and its tick.
using BarState = std::pair<BOOL, int>;
struct BarSwitchState : CTestCmdUI
{
    int checked = -1;
    void SetCheck(int check) override { checked = check; }
};

int MenuItemByText(HMENU menu, const char* text)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char item[64] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
        if (std::string(item) == text) return i;
    }
    return -1;
}

// The employee view's menus by keyboard: Alt+A again moves on from "Ausgabe" to "Ansicht", S
// twice picks "Symbolleiste" after "Statistik"; the bar switches hide and show the bars, ticked
// as they show, also over a view switch that builds the toolbar anew.
TEST_F(MainWindow, TheViewMenuIsReachedByKeyboardAndItsBarSwitchesHideAndShowTheBars)
{
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(0, frame->m_nCurrentView);
    const HMENU bar = ::GetMenu(frame->m_hWnd);
    const int output = MenuItemByText(bar, "&Ausgabe"), view = MenuItemByText(bar, "&Ansicht");
    ASSERT_GE(output, 0);
    ASSERT_GT(view, output);
    const HMENU viewMenu = ::GetSubMenu(bar, view);
    const int statistics = MenuItemByText(viewMenu, "&Statistik"),
              toolbarItem = MenuItemByText(viewMenu, "&Symbolleiste");
    const auto open = [&](int item) {
        return [&, item] {
            return platform::ui::PopupMenuLevelCount() == 1 &&
                   platform::ui::PopupMenuOfLevel(0) == ::GetSubMenu(bar, item);
        };
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = WidgetOf(::GetFocus());
        QTest::keyClick(w ? w : QApplication::focusWidget(), k, mods);
    };
    UINT toolbarState = 0, statusState = 0;
    StepScript keys;
    keys.Then(open(output), [&] { key(Qt::Key_A, Qt::AltModifier); });
    keys.Then(open(view), [&] {
        toolbarState = ::GetMenuState(viewMenu, ID_VIEW_TOOLBAR, MF_BYCOMMAND);
        statusState = ::GetMenuState(viewMenu, ID_VIEW_STATUS_BAR, MF_BYCOMMAND);
        key(Qt::Key_S);
    });
    keys.Then([&] { return platform::ui::PopupMenuHotItem(0) == statistics; }, [&] { key(Qt::Key_S); });
    keys.Then([&] { return platform::ui::PopupMenuHotItem(0) == toolbarItem; }, [&] { key(Qt::Key_Return); });
    ASSERT_TRUE(keys.Run([&] { key(Qt::Key_A, Qt::AltModifier); }));
    PumpPending();
    EXPECT_EQ(0u, toolbarState & MF_GRAYED);
    EXPECT_NE(0u, toolbarState & MF_CHECKED);
    EXPECT_EQ(0u, statusState & MF_GRAYED);
    EXPECT_NE(0u, statusState & MF_CHECKED);
    EXPECT_FALSE(frame->m_wndReBar.IsWindowVisible());

    const auto state = [&](UINT id) {
        BarSwitchState ui;
        ui.m_nID = id;
        const BOOL handled = frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return BarState(handled && ui.m_bEnabled, ui.checked);
    };
    Command(frame, 32860);  // another view: its toolbar is built into the hidden band
    ASSERT_NE(nullptr, frame->m_pChildFrame->m_pToolbar);
    EXPECT_FALSE(frame->m_wndReBar.IsWindowVisible());
    Command(frame, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame->m_wndStatusBar.IsWindowVisible());
    EXPECT_EQ(BarState(TRUE, 0), state(ID_VIEW_TOOLBAR));
    EXPECT_EQ(BarState(TRUE, 0), state(ID_VIEW_STATUS_BAR));
    // The child frame takes the whole client area without the bars.
    CRect client, child;
    frame->GetClientRect(&client);
    frame->m_pChildFrame->GetWindowRect(&child);
    EXPECT_EQ(client.Height(), child.Height());

    Command(frame, ID_VIEW_TOOLBAR);
    Command(frame, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(frame->m_wndReBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
    EXPECT_EQ(BarState(TRUE, 1), state(ID_VIEW_TOOLBAR));
    EXPECT_EQ(BarState(TRUE, 1), state(ID_VIEW_STATUS_BAR));
}

TEST_F(MainWindow, AViewThatCannotBeMadeKeepsTheShownViewMenuAndToolbar)
{
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    CMainChildDlg* view = View(frame);
    const HMENU menu = ::GetMenu(frame->m_hWnd);
    CIE4Bar* toolbar = frame->m_pChildFrame->m_pToolbar;
    ASSERT_NE(nullptr, toolbar);

    RegisterMainView(2, [] { return static_cast<CMainChildDlg*>(new CEmptyMainView(31999, 165, 172, 0, 138)); });
    RegisterMainView(8, [] { return static_cast<CMainChildDlg*>(nullptr); });
    for (int n : {2, 8, 9, -1}) {
        EXPECT_FALSE(frame->SwitchView(n)) << n;
        EXPECT_EQ(0, frame->m_nCurrentView);
        EXPECT_EQ(view, View(frame));
        EXPECT_EQ(menu, ::GetMenu(frame->m_hWnd));
        EXPECT_EQ(toolbar, frame->m_pChildFrame->m_pToolbar);
        EXPECT_TRUE(::IsWindowVisible(view->m_hWnd));
    }
    // Each failure left the current view on the history, so Back re-creates it.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), frame->m_arrHistory);
    Command(frame, 32807);
    EXPECT_EQ(0, frame->m_nCurrentView);
    EXPECT_NE(view, View(frame));
}

TEST_F(MainWindow, ALockedTerminalAsksThePasswordForEveryWayAwayFromCheckingIn)
{
    {
        CGlobalDaten settings;
        ASSERT_TRUE(settings.SetStartPassword("Geheim"));
        settings.SetInt(StationKey("Mode_%s"), 1);
    }
    InstallNavigationBar();
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    // Search is offered only with a text in the bar's field.
    ::SetWindowText(::GetDlgItem(::GetDlgItem(frame->m_hWnd, IDW_NAVIGATION_BAR), IDC_SEARCH_FIELD), "Berger");
    PumpPending();
    EXPECT_EQ(5, frame->m_nCurrentView);
    EXPECT_TRUE(g_bTerminalLock);
    EXPECT_EQ(0, m_prompts);

    Command(frame, 32860);  // staying on the check-in/out view never asks
    EXPECT_EQ(0, m_prompts);

    // Cancelled: the view, the lock and the window stay; nothing else opens.
    AllowOnlyPrompts();
    const HWND view = View(frame)->m_hWnd;
    int asked = 0;
    for (UINT command : {32775u, 32807u, 32781u, ID_APP_EXIT, ID_APP_ABOUT, ID_HELP_MANUAL, 32873u}) {
        AnswerPrompt();
        Command(frame, command);
        // 32781 only posts the exit: its prompt may open after the pending events were handled.
        PumpUntil([&] { return m_prompts > asked; });
        ++asked;
        EXPECT_EQ(5, frame->m_nCurrentView) << command;
        EXPECT_EQ(view, View(frame)->m_hWnd) << command;
        EXPECT_TRUE(g_bTerminalLock) << command;
    }
    AnswerPrompt();
    frame->SendMessage(WM_CLOSE);
    PumpUntil([&] { return m_prompts > asked; });
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));
    EXPECT_EQ(8, m_prompts);

    // A wrong password: its message, and the check-in view stays.
    AnswerPrompt("falsch", true);
    Command(frame, 32779);
    EXPECT_EQ(9, m_prompts);
    EXPECT_EQ(1, m_boxes);
    EXPECT_EQ(5, frame->m_nCurrentView);
    EXPECT_TRUE(g_bTerminalLock);

    // The right password (letter case aside) unlocks for the rest of the run.
    m_onlyPrompts.reset();
    AnswerPrompt("GEHEIM");
    Command(frame, 32779);
    EXPECT_EQ(10, m_prompts);
    EXPECT_EQ(1, m_boxes);
    EXPECT_EQ(1, frame->m_nCurrentView);
    EXPECT_FALSE(g_bTerminalLock);
    Command(frame, 32860);
    Command(frame, 32775);
    EXPECT_EQ(10, m_prompts);
    EXPECT_EQ(0, frame->m_nCurrentView);
}

// An idle locked terminal keeps its copy of the settings current while the file reads sound: a
// password another station (a second process) set is the one its lock goes by once the file is
// damaged, never the one the terminal started with.
TEST_F(MainWindow, AnIdleTerminalOverDamagedSettingsGoesByThePasswordSetSinceAtAnotherStation)
{
    {
        CGlobalDaten settings;
        ASSERT_TRUE(settings.SetStartPassword("alt"));
        settings.SetInt(StationKey("Mode_%s"), 1);
        settings.KeepStartSettings();  // as the start does
    }
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(g_bTerminalLock);
    ASSERT_TRUE(InChildProcess([] { return CGlobalDaten().SetStartPassword("neu") != FALSE; }));
    QTest::qWait(2 * static_cast<int>(kCardReaderCheckMs));  // idle: only the frame's own timers run
    const std::string path = m_tmp.Path("daten/data.ini");
    std::string damaged = m_tmp.ReadFile("daten/data.ini");
    ASSERT_EQ(0u, damaged.find("[GLOBAL]")) << damaged;
    damaged.insert(7, "E");
    m_tmp.WriteFile("daten/data.ini", damaged);

    AnswerPrompt("alt", true);
    Command(frame, 32779);
    EXPECT_EQ(1, m_prompts);
    EXPECT_EQ(1, m_boxes) << "the password replaced at the other station opened the lock";
    EXPECT_TRUE(g_bTerminalLock);
    AnswerPrompt("neu");
    Command(frame, 32779);
    EXPECT_EQ(2, m_prompts);
    EXPECT_FALSE(g_bTerminalLock);
    EXPECT_EQ(damaged, m_tmp.ReadFile("daten/data.ini"));
    CString told;
    TakeSettingsRefusal(told);
}

// A start password: the options view stands behind the prompt; the right password shows the
// remembered view, cancelling ends the start and leaves the options view remembered.
TEST_F(MainWindow, AStartPasswordIsAskedInFrontOfTheOptionsViewThenTheRememberedViewShows)
{
    {
        CGlobalDaten settings;
        ASSERT_TRUE(settings.SetStartPassword("Geheim"));
        settings.SetInt("LastChild", 4);
    }
    int behind = -1;
    LaterOn<CKennwortDlg>("the password prompt", [&behind](CKennwortDlg& dlg) {
        if (auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd)) behind = frame->m_nCurrentView;
        ::SetWindowText(::GetDlgItem(dlg.m_hWnd, 1099), "geheim");
        ClickItem(dlg.m_hWnd, IDOK);
    });
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(1, behind);
    EXPECT_EQ(4, frame->m_nCurrentView);
    EXPECT_EQ((std::vector<int>{0, 1}), frame->m_arrHistory);
    EXPECT_FALSE(g_bTerminalLock);
    frame->DestroyWindow();
    PumpPending();
    platform::ui::ClearQuit();

    AnswerPrompt();
    EXPECT_FALSE(StartMainWindow(theTestApp()));
    EXPECT_EQ(1, m_prompts);
    // The library ends a failed start by destroying the main window.
    ASSERT_NE(nullptr, theTestApp().m_pMainWnd);
    theTestApp().m_pMainWnd->DestroyWindow();
    PumpPending();
    CGlobalDaten settings;
    EXPECT_EQ(1, settings.GetInt("LastChild", 0));
}

// Behind the start password the frame shows what its idle update gives, though the loop has had
// no idle time yet: the key panes only for a lock that is on, the toolbar's buttons enabled as
// the view says.
TEST_F(MainWindow, BehindTheStartPasswordTheBarsShowTheirUpdatedState)
{
    {
        CGlobalDaten settings;
        ASSERT_TRUE(settings.SetStartPassword("Geheim"));
    }
    struct Shown
    {
        std::vector<bool> panes;  // CAP, NUM, SCRL
        std::vector<UINT> buttons;
    };
    auto look = [](CMainFrame& frame) {
        Shown shown;
        CStatusBar& bar = frame.m_wndStatusBar;
        for (UINT id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
            UINT paneId = 0, style = 0;
            int width = 0;
            bar.GetPaneInfo(bar.CommandToIndex(id), paneId, style, width);
            shown.panes.push_back(!(style & SBPS_DISABLED));
        }
        if (CIE4Bar* toolbar = frame.m_pChildFrame->m_pToolbar)
            for (int i = 0; i < toolbar->GetCount(); ++i) shown.buttons.push_back(toolbar->GetButtonStyle(i));
        return shown;
    };
    Shown behind, updated;
    LaterOn<CKennwortDlg>("the password prompt", [&](CKennwortDlg&) {
        auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        behind = look(*frame);
        PumpPending();
        QWidget* w = WidgetOf(frame->m_wndStatusBar.m_hWnd);
        QWidget* top = w->window();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage();
        EXPECT_FALSE(screen.isNull());
        EXPECT_TRUE(screen.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size()))
                        .save(QDir::current().filePath(QStringLiteral("startup_password_status_bar.png"))));
        frame->UpdateViewControls();
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        updated = look(*frame);
        PressKey(Qt::Key_Escape);
    });
    EXPECT_FALSE(StartMainWindow(theTestApp()));
    ASSERT_EQ(behind.panes.size(), 3u);
    EXPECT_EQ(behind.panes,
              (std::vector<bool>{(::GetKeyState(VK_CAPITAL) & 1) != 0, (::GetKeyState(VK_NUMLOCK) & 1) != 0,
                                 (::GetKeyState(VK_SCROLL) & 1) != 0}));
    EXPECT_FALSE(behind.buttons.empty());
    EXPECT_EQ(behind.buttons, updated.buttons);
    ASSERT_NE(nullptr, theTestApp().m_pMainWnd);
    theTestApp().m_pMainWnd->DestroyWindow();
    PumpPending();
}

// A disabled menu item under the mouse ("Gehen" with nobody checked in) stays readable on the
// selection fill, and its icon is grey.
TEST_F(MainWindow, AHighlightedDisabledMenuItemIsReadableWithAGreyIcon)
{
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    Command(frame, 32860);
    ASSERT_EQ(5, frame->m_nCurrentView);
    HMENU employees = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    ASSERT_EQ(::GetMenuItemID(employees, 4), 32864u);
    QImage shown;
    QRect item;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        ASSERT_EQ(platform::ui::PopupMenuLevelCount(), 1);
        QWidget* w = platform::ui::PopupMenuWidget(0);
        item = platform::ui::PopupMenuItemRect(0, 4);
        QTest::mouseMove(w, item.center());
        PumpPending();
        shown = QImage(w->size(), QImage::Format_ARGB32);
        w->render(&shown);
        shown.save(QDir::current().filePath(QStringLiteral("menu_disabled_highlighted.png")));
        ::EndMenu();
    });
    CMenu::FromHandle(employees)->TrackPopupMenu(TPM_LEFTALIGN, 100, 100, frame);
    ASSERT_TRUE(ran);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(::GetMenuState(employees, 32864, MF_BYCOMMAND) & MF_GRAYED);
    // The selection fill under the item, the label's ink darker than the light grey of 31.
    const QColor fill = shown.pixelColor(item.right() - 3, item.center().y());
    EXPECT_EQ(RGB(fill.red(), fill.green(), fill.blue()), GetThemeColor(33));
    int ink = 0, coloured = 0;
    for (int y = item.top() + 1; y < item.bottom(); ++y) {
        for (int x = item.left() + 32; x < item.left() + 90; ++x)
            ink += shown.pixelColor(x, y).lightness() < 140;
        for (int x = item.left() + 4; x < item.left() + 20; ++x) {
            const QColor c = shown.pixelColor(x, y);
            coloured +=
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 45;
        }
    }
    EXPECT_GT(ink, 15) << "a label that can be read";
    EXPECT_EQ(coloured, 0) << "an icon in grey";
}

TEST_F(MainWindow, AnUnlockedTerminalWithoutPasswordFreesItselfOnTheFirstGuardedCommand)
{
    {
        CGlobalDaten settings;
        settings.SetInt(StationKey("Mode_%s"), 1);
    }
    for (UINT command : {32775u, 32779u}) {
        CMainFrame* frame = Start();
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(5, frame->m_nCurrentView);
        ASSERT_TRUE(g_bTerminalLock);
        Command(frame, 32860);
        EXPECT_TRUE(g_bTerminalLock) << command;  // staying never unlocks
        Command(frame, command);
        EXPECT_FALSE(g_bTerminalLock) << command;
        frame->DestroyWindow();
        PumpPending();
    }
}

TEST_F(MainWindow, AcceleratorsOnlyReachTheEmployeeViewThroughTheShellRule)
{
    RegisterMainView(0, [] { return static_cast<CMainChildDlg*>(new CNotingView); });
    RegisterMainView(5, [] { return static_cast<CMainChildDlg*>(new CNotingView); });
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    frame->SetActiveWindow();
    PumpPending();
    ASSERT_TRUE(frame->IsViewActive());
    MSG key{nullptr, WM_KEYDOWN, VK_RIGHT, 0, 0, POINT{0, 0}};
    auto frameTakes = [&] {
        key.hwnd = View(frame)->m_hWnd;
        const BOOL taken = frame->PreTranslateMessage(&key);
        PumpPending();
        return taken;
    };
    auto shellTakes = [&] {
        key.hwnd = View(frame)->m_hWnd;
        const BOOL taken = TranslateShellKey(theTestApp(), &key);
        PumpPending();
        return taken;
    };

    // The frame never translates its table on its own, in any view.
    EXPECT_FALSE(frameTakes());
    Command(frame, 32860);
    EXPECT_FALSE(frameTakes());
    EXPECT_TRUE(g_viewCommands.empty());

    // Through the shell: view 0 gets the key's command, view 5 does not.
    EXPECT_FALSE(shellTakes());
    Command(frame, 32775);
    EXPECT_TRUE(shellTakes());
    EXPECT_EQ(std::vector<UINT>{ID_NEXT}, g_viewCommands);
}

// Typing into the navigation bar's search field while the employee view is current: the arrow
// keys move the caret in the field and never reach the view as next or previous employee.
TEST_F(MainWindow, KeysTypedIntoTheSearchFieldStayInTheField)
{
    RegisterMainView(0, [] { return static_cast<CMainChildDlg*>(new CNotingView); });
    InstallNavigationBar();
    theTestApp().preTranslate = [](MSG* pMsg) { return TranslateShellKey(theTestApp(), pMsg); };
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    frame->SetActiveWindow();
    PumpPending();
    ASSERT_TRUE(frame->IsViewActive());
    const HWND field = ::GetDlgItem(::GetDlgItem(frame->m_hWnd, IDW_NAVIGATION_BAR), IDC_SEARCH_FIELD);
    ASSERT_NE(nullptr, field);
    ::SetFocus(field);
    PumpPending();
    QWidget* w = WidgetOf(field);
    QTest::keyClicks(w, QStringLiteral("ab"));
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClicks(w, QStringLiteral("X"));
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyClicks(w, QStringLiteral("c"));
    PumpPending();
    EXPECT_STREQ("aXbc", TextOf(field));
    EXPECT_TRUE(g_viewCommands.empty());
    // A frame key that edits nothing still reaches the frame from the field.
    QTest::keyClick(w, Qt::Key_F6);
    PumpPending();
    EXPECT_EQ(std::vector<UINT>{ID_NEXT_PANE}, g_viewCommands);
    g_viewCommands.clear();

    // Away from the field the same key is the view's again.
    ::SetFocus(View(frame)->m_hWnd);
    PumpPending();
    QTest::keyClick(WidgetOf(::GetFocus()), Qt::Key_Right);
    PumpPending();
    EXPECT_EQ(std::vector<UINT>{ID_NEXT}, g_viewCommands);
}

TEST_F(MainWindow, CardNumbersGoToTheRouter)
{
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    CCardTaker taker;
    ASSERT_TRUE(taker.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 1, 1), frame, 1));
    GetCardRouter().m_pCardReceiver = &taker;
    frame->PostMessage(WM_CARDNUMBER, 3, 4711);
    frame->PostMessage(WM_CARDNUMBER, 1, 815);
    PumpPending();
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{3, 4711}, {1, 815}}), taker.cards);
    GetCardRouter().m_pCardReceiver = nullptr;
    taker.DestroyWindow();
}

// A USB reader pulled and put back under the same device name while the program runs: the main
// window's own periodic check opens it again, and the next swipe reaches the router.
TEST_F(MainWindow, TheRunningFrameOpensAPulledReaderAgainOnceItIsBack)
{
    const std::string device = m_tmp.Path("ttyUSB0");
    auto plugIn = [&](const PtyPair& pty) {
        ::unlink(device.c_str());
        ASSERT_EQ(::symlink(pty.Device().c_str(), device.c_str()), 0);
    };
    m_env.Set("QUENDAL_COM5", device.c_str());
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    CCardTaker taker;
    ASSERT_TRUE(taker.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 1, 1), frame, 1));
    GetCardRouter().m_pCardReceiver = &taker;

    CMagnetLeser& reader = GetCardReader();
    auto first = std::make_unique<PtyPair>();
    plugIn(*first);
    ASSERT_TRUE(reader.Open(5, FALSE));
    first.reset();  // pulled
    ::unlink(device.c_str());
    ASSERT_TRUE(PumpUntil([&] { return !reader.IsRunning(); }));
    ASSERT_TRUE(reader.IsLost());

    PtyPair second;  // put back
    plugIn(second);
    EXPECT_TRUE(PumpUntil([&] { return !reader.IsLost() && reader.IsRunning(); }, 4 * kCardReaderCheckMs));
    ASSERT_TRUE(second.Write("31\r"));
    EXPECT_TRUE(PumpUntil([&] { return !taker.cards.empty(); }));
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{5, 31}}), taker.cards);
    reader.Close();
    GetCardRouter().m_pCardReceiver = nullptr;
    taker.DestroyWindow();
}

TEST_F(MainWindow, AFrameThatCannotBeMadeEndsStartUpAndKeepsTheRememberedView)
{
    {
        CGlobalDaten settings;
        settings.SetInt("LastChild", 7);
    }
    NavigationBarHooks hooks;
    hooks.create = [](CFrameWnd*) { return static_cast<CControlBar*>(nullptr); };
    SetNavigationBarHooks(hooks);
    EXPECT_FALSE(StartMainWindow(theTestApp()));
    EXPECT_EQ(nullptr, theTestApp().m_pMainWnd);
    CGlobalDaten settings;
    EXPECT_EQ(7, settings.GetInt("LastChild", 0));
}

}  // namespace

// The program's road of a swipe: card lines written at the reader's device reach the running main
// window and book the right employees in the record file; a second card swiped while the first
// one's confirmation counts down is booked after it, and the first card swiped again is dropped.
TEST_F(MainWindow, SwipesOnTheReadersLineBookTheRunningProgram)
{
    DWORD ids[2] = {};
    const char* cards[2] = {"17", "18"};
    for (int i = 0; i < 2; ++i) {
        CMitarbeiter m;
        m.m_strFields[1] = i == 0 ? "Berger" : "Lange";
        m.m_strCardNumber = cards[i];
        ASSERT_TRUE(m.Insert());
        ids[i] = m.GetRecordId();
    }
    CGlobalDaten().SetInt("CheckinSekunden", 2);
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);

    PtyPair pty;
    m_env.Set("QUENDAL_COM1", pty.Device().c_str());
    CMagnetLeser reader;
    ASSERT_TRUE(reader.Open(1, FALSE));
    auto present = [](DWORD id) {
        CMitarbeiter m;
        return m.LoadById(id) && !m.GetCheckinDate().IsEmpty();
    };
    // While the first confirmation counts down: the second employee, then the first again.
    LaterOn<CKommenDlg>("the first confirmation", [&](CKommenDlg&) { pty.Write("18\r17\r"); });
    ASSERT_TRUE(pty.Write("17\r"));
    EXPECT_TRUE(PumpUntil([&] { return present(ids[0]) && present(ids[1]); }, 10000));
    // The router is idle only when no card waits: a repeat taken in would be booked (checked
    // out) before then.
    EXPECT_TRUE(PumpUntil([] { return !GetCardRouter().IsBusy() && GetCardRouter().GetWaitingCount() == 0; }, 10000));
    EXPECT_TRUE(present(ids[0]));
    EXPECT_TRUE(present(ids[1]));
    CZeitItem entry;
    EXPECT_FALSE(entry.GetNext());
    reader.Close();
}

// Start-up with the reader switched on and its port missing: the error box, shown while the
// main window appears, is painted on the screen with its text.
TEST_F(MainWindow, TheReadersErrorBoxAtStartUpIsPaintedWithItsText)
{
    m_env.Set("QUENDAL_COM3", m_tmp.Path("fehlt").c_str());
    CUiServices* const before = SetUiServices(nullptr);
    InstallWindowUiServices();
    ASSERT_TRUE(StartMainWindow(theTestApp()));  // no turn of the loop in between, as at start-up
    QImage shown;
    LaterOn<CMyMessageBoxDlg>("the reader's error", [&](CMyMessageBoxDlg& box) {
        PumpPending();
        QWidget* w = WidgetOf(box.m_hWnd);
        shown = QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage();
        PressKey(Qt::Key_Return);
    });
    EXPECT_FALSE(GetCardReader().Open(3, FALSE));
    SetUiServices(before == &GetRecordingUiServices() ? nullptr : before);
    ASSERT_FALSE(shown.isNull());
    shown.save(QDir::current().filePath(QStringLiteral("startup_reader_error.png")));
    int dark = 0, light = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int l = shown.pixelColor(x, y).lightness();
            if (l < 60) ++dark;
            else if (l > 200) ++light;
        }
    EXPECT_GT(light, dark * 3) << "a box mostly light, not a black rectangle";
    EXPECT_GT(dark, 50) << "with its text";
    GetCardReader().Close();
}

// The program's frame carries the navigation bar at its left, and the frame reads its search
// field.
TEST_F(MainWindow, TheNavigationBarStandsAtTheLeftAndFeedsTheSearch)
{
    InstallNavigationBar();
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    auto* bar = dynamic_cast<CMyDlgBar*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, IDW_NAVIGATION_BAR)));
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->IsWindowVisible());
    CRect barRect, frameRect;
    bar->GetWindowRect(&barRect);
    frame->GetWindowRect(&frameRect);
    EXPECT_LE(barRect.left - frameRect.left, 10);
    ::SetWindowText(::GetDlgItem(bar->m_hWnd, IDC_SEARCH_FIELD), "Berger");
    PumpPending();
    EXPECT_EQ(bar->m_strSearch, "Berger");
}

// The search through the bar: an empty field's Return does nothing; one hit opens the employee
// view on that employee without a dialog.
TEST_F(MainWindow, TheSearchCommandOpensTheOneEmployeeFoundAndNothingOnAnEmptyField)
{
    CMitarbeiter m;
    m.m_strFields[2] = "Berger";
    ASSERT_TRUE(m.Insert());
    InstallNavigationBar();
    CMainFrame* frame = Start();
    ASSERT_NE(nullptr, frame);
    Command(frame, 32779);
    auto* bar = dynamic_cast<CMyDlgBar*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, IDW_NAVIGATION_BAR)));
    ASSERT_NE(nullptr, bar);

    bool dialogSeen = false;
    auto watch = [&] {
        Later([&] {
            if (auto* dlg = dynamic_cast<CSuchenDlg*>(CWnd::FromHandlePermanent(ActiveDialog()))) {
                dialogSeen = true;
                dlg->EndDialog(IDCANCEL);
            }
        });
    };
    g_nCurrentMitarbeiter = 0;
    watch();
    Command(frame, ID_JETZTSUCHEN);  // as the field's Return sends it
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(1, frame->m_nCurrentView);

    ::SetWindowText(::GetDlgItem(bar->m_hWnd, IDC_SEARCH_FIELD), "BERG");
    PumpPending();
    watch();
    Command(frame, ID_JETZTSUCHEN);
    PumpPending();
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(0, frame->m_nCurrentView);
    EXPECT_EQ(static_cast<int>(m.GetRecordId()), g_nCurrentMitarbeiter);
    g_nCurrentMitarbeiter = 0;
}
