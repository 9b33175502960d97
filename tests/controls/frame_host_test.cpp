// The frame and its view host: switching views with their menus, toolbars and titles, commands
// offered to the view first, translated prompts, the status bar's progress pane, the toolbar's
// button widths.
#include "controls/bars/IE4Bar.h"
#include "controls/bars/NewStatusBar.h"
#include "controls/frame/MainChildFrame.h"
#include "controls/frame/NewFrame.h"
#include "controls/lists/NewListCtrl3.h"
#include "controls/look/LookTables.h"
#include "controls/mainview/MainChildDlg.h"
#include "controls/services/WindowUiServices.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "platform/base/Resources.h"
#include "platform/ui/menu/internal/PopupMenu.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/controls/ResourceBlobs.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The ids are grouped by kind: 70xx dialog templates, 71xx menus, 72xx commands, 73xx toolbars.
// kMissingTemplate must stay unregistered, because the failing switch depends on its template not
// being found.
constexpr UINT kViewA = 7001, kViewB = 7002, kMissingTemplate = 7099;
constexpr UINT kMenuA = 7101, kMenuB = 7102, kDropMenu = 7103;
constexpr UINT kToolbar = 7301;
constexpr UINT kCmdNew = 7201, kCmdEnd = 7202, kCmdList = 7203, kCmdSwitch = 7204, kCmdFrameOnly = 7205,
               kCmdDropped = 7206;

// Writes the RT_TOOLBAR layout: version, button width, button height, item count, then one command
// id per item. An id of 0 is a separator and still counts as an item, so {kCmdNew, 0, kCmdList,
// kCmdEnd} gives four items with kCmdList at index 2.
std::vector<char> ToolbarBlob(std::initializer_list<WORD> ids)
{
    Blob b;
    b.Word(1);
    b.Word(16);
    b.Word(15);
    b.Word(static_cast<WORD>(ids.size()));
    for (WORD id : ids) b.Word(id);
    return b.bytes;
}

// Serialises the model field by field as an extended dialog template (version 1, signature
// 0xFFFF). The order and width of each write are the format itself, so a field left out shifts
// everything after it.
std::vector<char> ViewBlob(const char* label)
{
    DIALOG_TEMPLATE_MODEL t = DialogModel({Item("Static", label, 10, SS_LEFT, 10, 10, 120, 12)}, 300, 160);
    // A view sits inside the child frame, so the template needs WS_CHILD. DS_SETFONT announces the
    // font fields, which is why point size, weight, italic, charset and face name have to follow
    // the title.
    t.style = WS_CHILD | DS_SETFONT;
    Blob b;
    b.Word(1);
    b.Word(0xFFFF);
    b.Dword(0);
    b.Dword(t.exStyle);
    b.Dword(t.style);
    b.Word(static_cast<WORD>(t.items.size()));
    for (short v : {t.x, t.y, t.cx, t.cy}) b.Word(static_cast<WORD>(v));
    b.Word(0);
    b.Text("");
    b.Text("");
    b.Word(t.pointSize);
    b.Word(0);
    b.bytes.push_back(0);
    b.bytes.push_back(0);
    b.Text(t.faceName);
    for (const DIALOG_ITEM_MODEL& item : t.items) {
        b.Dword(0);
        b.Dword(item.exStyle);
        b.Dword(item.style);
        for (short v : {item.x, item.y, item.cx, item.cy}) b.Word(static_cast<WORD>(v));
        b.Dword(static_cast<DWORD>(item.id));
        b.Text(item.className);
        b.Text(item.text);
        b.Word(0);
    }
    return b.bytes;
}

// The resources of two views while the fixture lives.
class Resources
{
public:
    Resources()
    {
        Add(RT_DIALOG, kViewA, ViewBlob("Ansicht A"));
        Add(RT_DIALOG, kViewB, ViewBlob("Ansicht B"));
        // A pop-up's items follow it directly, and MF_END marks the last entry of a level. Here
        // "&Ende" closes the first pop-up, "&Hilfe" closes the bar and "Info" closes the second
        // pop-up.
        Add(RT_MENU, kMenuA,
            MenuBlob({{MF_POPUP, 0, "&Datei"},
                      {0, kCmdNew, "&Neu"},
                      {MF_SEPARATOR, 0, ""},
                      {0, kCmdSwitch, "Wechseln"},
                      {MF_END, kCmdEnd, "&Ende\tAlt+F4"},
                      {MF_POPUP | MF_END, 0, "&Hilfe"},
                      {MF_END, kCmdFrameOnly, "Info"}}));
        Add(RT_MENU, kMenuB, MenuBlob({{MF_POPUP | MF_END, 0, "&Liste"}, {MF_END, kCmdList, "Liste"}}));
        // The outer pop-up "x" is only a holder: what the drop-down shows is its submenu, so
        // position 0 of the open menu is "&Neu".
        Add(RT_MENU, kDropMenu, MenuBlob({{MF_POPUP | MF_END, 0, "x"}, {MF_END, kCmdDropped, "&Neu"}}));
        Add(RT_TOOLBAR, kToolbar, ToolbarBlob({kCmdNew, 0, kCmdList, kCmdEnd}));
        // The text before the line break is the status bar prompt, the text after it the button
        // label and tooltip. kCmdEnd deliberately gets no string, which the switching test uses to
        // check the label of a button without text.
        String(kCmdNew, "Neuen Eintrag anlegen\nNeu");
        String(kCmdList, "Liste zeigen\nListe");
        String(AFX_IDS_IDLEMESSAGE, "Bereit");
        // Both blob.data() and &entry point into m_blobs, so pointers are filled in and entries
        // registered only after the last push_back. Adding another entry later would let the
        // vector grow and move the registered ones.
        for (auto& [entry, blob] : m_blobs) entry.data = blob.data();
        for (auto& [entry, blob] : m_blobs) RegisterResources(&entry, 1);
    }
    // Runs while m_blobs still exists, so each entry is unregistered at the same address it was
    // registered with, before its bytes are freed.
    ~Resources()
    {
        for (auto& [entry, blob] : m_blobs) UnregisterResources(&entry, 1);
    }

private:
    void Add(WORD type, UINT id, std::vector<char> blob)
    {
        const std::size_t size = blob.size();
        m_blobs.push_back({RESOURCE_ENTRY{type, id, nullptr, size}, std::move(blob)});
    }
    // The entry's size leaves out the terminating zero that the blob still holds: "Neuen Eintrag
    // anlegen\nNeu" is registered with size 25 over 26 bytes.
    void String(UINT id, const char* text)
    {
        std::vector<char> blob(text, text + std::strlen(text) + 1);
        m_blobs.push_back({RESOURCE_ENTRY{RT_STRING, id, nullptr, std::strlen(text)}, std::move(blob)});
    }
    std::vector<std::pair<RESOURCE_ENTRY, std::vector<char>>> m_blobs;
};

// Counted up in the constructors and down in the destructors of both view classes, so a test can
// tell whether a replaced view is really gone. TearDown expects it back at 0.
int g_viewsAlive = 0;
// Set at the end of ViewA::OnSwitch. It outlives the test that set it, so a test reading it has to
// clear it first.
bool g_aliveAfterSwitch = false;

// A view that states its template, menu and toolbar in its constructor, before SetView sees it,
// and records the commands it receives. It pairs kCmdList with a drop-down menu; ViewB names the
// same toolbar without that pair, so the two differ in the button's style.
class ViewA : public CMainChildDlg
{
public:
    std::vector<UINT> heard;
    // Filled in by ShowA. OnSwitch dereferences it unchecked, so a ViewA made in another way must
    // not be sent kCmdSwitch.
    CMainChildFrame* host = nullptr;
    ViewA()
    {
        m_nTemplateId = kViewA;
        m_nMenuId = kMenuA;
        m_nToolbarId = kToolbar;
        AddToolbarMenu(kCmdList, kDropMenu);
        ++g_viewsAlive;
    }
    ~ViewA() override { --g_viewsAlive; }
    afx_msg void OnNew() { heard.push_back(kCmdNew); }
    afx_msg void OnDropped() { heard.push_back(kCmdDropped); }
    // Replaces this view from its own handler, then goes on using its members.
    afx_msg void OnSwitch();
    DECLARE_MESSAGE_MAP()
};

class ViewB : public CMainChildDlg
{
public:
    // The template id is a parameter so that a test can pass kMissingTemplate and get a view whose
    // creation fails. The class has no message map of its own, so it leaves the test commands
    // unhandled.
    ViewB(UINT templateId = kViewB)
    {
        m_nTemplateId = templateId;
        m_nMenuId = kMenuB;
        m_nToolbarId = kToolbar;
        ++g_viewsAlive;
    }
    ~ViewB() override { --g_viewsAlive; }
};

void ViewA::OnSwitch()
{
    // Taken before the new view exists. With one view alive it is 1, and after the switch the
    // count must be 2: the new ViewB plus this view, still undeleted. Had SetView deleted this
    // view at once, the count would be 1 again.
    const int before = g_viewsAlive;
    ASSERT_TRUE(host->SetView(new ViewB, "B"));
    heard.push_back(kCmdSwitch);
    g_aliveAfterSwitch = g_viewsAlive == before + 1 && heard.back() == kCmdSwitch;
}

BEGIN_MESSAGE_MAP(ViewA, CMainChildDlg)
ON_COMMAND(kCmdNew, &ViewA::OnNew)
ON_COMMAND(kCmdDropped, &ViewA::OnDropped)
ON_COMMAND(kCmdSwitch, &ViewA::OnSwitch)
END_MESSAGE_MAP()

class TestFrame : public CNewFrame
{
public:
    std::vector<UINT> heard;
    afx_msg void OnNew() { heard.push_back(kCmdNew); }
    afx_msg void OnFrameOnly() { heard.push_back(kCmdFrameOnly); }
    DECLARE_MESSAGE_MAP()
};

// kCmdNew is mapped here as well as in ViewA, so whichever object records it shows who was asked
// first. kCmdFrameOnly is mapped only here and has to pass through the view unhandled.
BEGIN_MESSAGE_MAP(TestFrame, CNewFrame)
ON_COMMAND(kCmdNew, &TestFrame::OnNew)
ON_COMMAND(kCmdFrameOnly, &TestFrame::OnFrameOnly)
END_MESSAGE_MAP()

class FrameHost : public ::testing::Test
{
protected:
    // The resources member is constructed before SetUp runs, so templates, menus and strings are
    // registered when the frame is created. Icon 7 is assigned before any view menu is built,
    // because it ends up in the item data.
    void SetUp() override
    {
        ResetLookTables();
        CurrentLanguage(0);
        SetMenuIcon(kCmdNew, 7);
        frame = new TestFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Velmorant", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CRect(0, 0, 800, 560)));
        // TearDown works through this handle alone: it can be tested with IsWindow even if the
        // frame has already been destroyed, which the frame pointer cannot.
        hFrame = frame->m_hWnd;
        frame->ShowWindow(SW_SHOW);
        child = frame->m_pChildFrame;
        ASSERT_NE(child, nullptr);
    }
    void TearDown() override
    {
        if (::IsWindow(hFrame)) ::DestroyWindow(hFrame);
        // Handles what the destruction left in the queue before the views are counted. The counter
        // is then forced to 0, so a view left behind fails this test without failing the next ones
        // too.
        PumpPending();
        EXPECT_EQ(g_viewsAlive, 0) << "views left behind";
        g_viewsAlive = 0;
        CurrentLanguage(0);
        GetLanguageTable().Clear();
        ResetLookTables();
    }
    // On success the child frame takes over the view, and the returned pointer is good only until
    // the next SetView. Calling this again replaces the earlier view, as the translation test does
    // for each language.
    ViewA* ShowA(LPCTSTR title = "Mitarbeiter")
    {
        auto* v = new ViewA;
        v->host = child;
        EXPECT_TRUE(child->SetView(v, title));
        return v;
    }
    HMENU Bar() const { return ::GetMenu(hFrame); }
    CString ItemText(HMENU menu, int pos) const
    {
        char text[200] = {};
        ::GetMenuString(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
        return text;
    }
    // Looks the item up by position, because separators and pop-ups have no command id to search
    // by. Only type, data and id are requested; the other fields stay zero.
    MENUITEMINFO Info(HMENU menu, int pos) const
    {
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
        ::GetMenuItemInfo(menu, static_cast<UINT>(pos), TRUE, &info);
        return info;
    }
    UINT BandCount() { return frame->m_wndReBar.GetReBarCtrl().GetBandCount(); }

    Resources resources;
    TestFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMainChildFrame* child = nullptr;
};

TEST_F(FrameHost, SwitchingReplacesViewMenuToolbarAndTitle)
{
    ViewA* a = ShowA();
    EXPECT_EQ(child->m_pView, a);
    EXPECT_TRUE(a->IsWindowVisible());
    CString title;
    child->GetWindowText(title);
    EXPECT_EQ(title, "Mitarbeiter");

    // The view's menu is the frame's, every item owner-drawn with its icon, kind and level.
    const HMENU bar = Bar();
    ASSERT_EQ(bar, child->m_frameMenu.GetSafeHmenu());
    ASSERT_EQ(::GetMenuItemCount(bar), 2);
    const HMENU file = ::GetSubMenu(bar, 0);
    struct Case
    {
        HMENU menu;
        int pos;
        DWORD data;
    };
    // The high word is the icon, 0xFFFF for none; the next byte is the kind and the low byte the
    // level. So 0xFFFF0201 is a pop-up on the bar without icon, 0x00070000 the command with icon 7
    // from SetUp, and 0xFFFF0100 the separator at position 1.
    for (const Case& c : {Case{bar, 0, 0xFFFF0201}, Case{file, 0, 0x00070000}, Case{file, 1, 0xFFFF0100},
                          Case{file, 3, 0xFFFF0000}}) {
        const MENUITEMINFO info = Info(c.menu, c.pos);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << c.pos;
        EXPECT_EQ(info.dwItemData, c.data) << std::hex << info.dwItemData;
    }
    EXPECT_EQ(ItemText(file, 3), "&Ende\tAlt+F4");
    // Each pop-up item has an id of its own, so measuring finds its own text.
    EXPECT_NE(Info(bar, 0).wID, Info(bar, 1).wID);
    EXPECT_EQ(child->GetMenuItemText(&child->m_frameMenu, Info(bar, 1).wID), "&Hilfe");

    // The toolbar in the rebar, labels after the line break, the drop-down on its command.
    CIE4Bar* toolbar = child->m_pToolbar;
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(child->m_nToolbarId, kToolbar);
    EXPECT_EQ(BandCount(), 1u);
    ASSERT_EQ(toolbar->GetCount(), 4);
    EXPECT_EQ(toolbar->GetButtonText(0), "Neu");
    EXPECT_EQ(toolbar->GetButtonText(2), "Liste");
    // kCmdEnd has no string resource, so its button falls back to this fixed label.
    EXPECT_EQ(toolbar->GetButtonText(3), "NO TEXT");
    EXPECT_TRUE(toolbar->GetButtonStyle(2) & TBSTYLE_DROPDOWN);
    EXPECT_FALSE(toolbar->GetButtonStyle(0) & TBSTYLE_DROPDOWN);
    // The handle is kept because the toolbar object may not be touched after the switch, while
    // IsWindow can still be asked about a destroyed window.
    const HWND oldToolbar = toolbar->m_hWnd;

    // The next view, with the same toolbar: the old view goes, menu and toolbar are built anew.
    EXPECT_TRUE(child->SetView(new ViewB, "Liste"));
    EXPECT_EQ(g_viewsAlive, 1);
    EXPECT_FALSE(::IsMenu(bar));
    ASSERT_EQ(Bar(), child->m_frameMenu.GetSafeHmenu());
    EXPECT_EQ(ItemText(Bar(), 0), "&Liste");
    EXPECT_FALSE(::IsWindow(oldToolbar));
    ASSERT_NE(child->m_pToolbar, nullptr);
    EXPECT_EQ(BandCount(), 1u);
    // This is why the toolbar is rebuilt although its id stays the same: ViewB has no pair for
    // kCmdList, and a reused bar would keep ViewA's drop-down style.
    EXPECT_FALSE(child->m_pToolbar->GetButtonStyle(2) & TBSTYLE_DROPDOWN);
    child->GetWindowText(title);
    EXPECT_EQ(title, "Liste");

    // No view: the view and its toolbar go.
    EXPECT_TRUE(child->SetView(nullptr, nullptr));
    EXPECT_EQ(g_viewsAlive, 0);
    EXPECT_EQ(child->m_pToolbar, nullptr);
    EXPECT_EQ(BandCount(), 0u);
}

TEST_F(FrameHost, FailingViewKeepsTheOldViewMenuAndToolbar)
{
    ViewA* a = ShowA();
    const HMENU bar = Bar();
    CIE4Bar* toolbar = child->m_pToolbar;
    // Creation fails because no template 7099 is registered. SetView must find that out before it
    // takes anything of the old view down, which the handle and pointer comparisons below check.
    auto* broken = new ViewB(kMissingTemplate);
    EXPECT_FALSE(child->SetView(broken, "kaputt"));
    delete broken;  // still the caller's
    EXPECT_EQ(child->m_pView, a);
    EXPECT_TRUE(::IsWindow(a->m_hWnd));
    EXPECT_EQ(Bar(), bar);
    EXPECT_TRUE(::IsMenu(bar));
    EXPECT_EQ(child->m_pToolbar, toolbar);
    EXPECT_TRUE(::IsWindow(toolbar->m_hWnd));
    EXPECT_EQ(BandCount(), 1u);
    CString title;
    child->GetWindowText(title);
    EXPECT_EQ(title, "Mitarbeiter");
}

TEST_F(FrameHost, CommandsReachTheViewBeforeTheFrame)
{
    ViewA* a = ShowA();
    frame->SendMessage(WM_COMMAND, kCmdNew);
    frame->SendMessage(WM_COMMAND, kCmdFrameOnly);
    // The view's record is read before the next SetView, which deletes the view. SendMessage
    // returns after the handler has run, so no pumping is needed.
    EXPECT_EQ(a->heard, std::vector<UINT>{kCmdNew});
    EXPECT_EQ(frame->heard, std::vector<UINT>{kCmdFrameOnly});
    // Without a view the frame has them.
    child->SetView(nullptr, nullptr);
    frame->SendMessage(WM_COMMAND, kCmdNew);
    EXPECT_EQ(frame->heard, (std::vector<UINT>{kCmdFrameOnly, kCmdNew}));
}

TEST_F(FrameHost, ViewHandlerThatReplacesItsOwnViewEndsCleanly)
{
    ViewA* a = ShowA();
    // Posted twice before the loop wakes: the second reaches the new view, which has no handler.
    frame->PostMessage(WM_COMMAND, kCmdSwitch);
    frame->PostMessage(WM_COMMAND, kCmdSwitch);
    // Both conditions are needed: inside the handler ViewB may already be installed while ViewA is
    // still alive and the count is 2.
    ASSERT_TRUE(PumpUntil([&] { return g_viewsAlive == 1 && dynamic_cast<ViewB*>(child->m_pView); }));
    // Lets the second posted command arrive as well. If it still reached a ViewA, another view
    // would be created.
    PumpPending();
    EXPECT_EQ(g_viewsAlive, 1);
    ASSERT_NE(dynamic_cast<ViewB*>(child->m_pView), nullptr);
    (void)a;  // gone now
}

TEST_F(FrameHost, ViewOutlivesItsOwnHandlerWhenReplacedFromIt)
{
    ViewA* a = ShowA();
    (void)a;
    g_aliveAfterSwitch = false;
    // Sent rather than posted, and nothing is pumped afterwards, so the replaced view has to be
    // deleted by the time this call returns.
    frame->SendMessage(WM_COMMAND, kCmdSwitch);
    EXPECT_TRUE(g_aliveAfterSwitch);
    // The handler ran to its end with its view still there; the view went after it returned.
    EXPECT_EQ(g_viewsAlive, 1);
    ASSERT_NE(dynamic_cast<ViewB*>(child->m_pView), nullptr);
}

TEST_F(FrameHost, MenusAndPromptsAreTranslatedUnlessGerman)
{
    // An item line has seven fields separated by '#'. The first is the German text used as key,
    // and language 2 takes the third, so "&Datei" becomes "&File". The line break inside the
    // prompt is written as backslash and n, which keeps the entry on one line.
    ASSERT_TRUE(LoadTestLanguageTable("item=&Datei#x#&File#x#x#x#x\n"
                                      "item=&Neu#x#&New#x#x#x#x\n"
                                      "item=Neu#x#New#x#x#x#x\n"
                                      "item=Neuen Eintrag anlegen\\nNeu#x#Add an entry\\nNew#x#x#x#x\n"));
    struct Case
    {
        int language;
        const char *menu, *item, *prompt, *label;
    };
    for (const Case& c : {Case{0, "&Datei", "&Neu", "Neuen Eintrag anlegen", "Neu"},
                          Case{2, "&File", "&New", "Add an entry", "New"}}) {
        SCOPED_TRACE(c.language);
        // Has to come before ShowA: the texts are translated while the view's menu and toolbar are
        // built.
        CurrentLanguage(c.language);
        ShowA();
        EXPECT_EQ(ItemText(Bar(), 0), c.menu);
        EXPECT_EQ(ItemText(::GetSubMenu(Bar(), 0), 0), c.item);
        CString prompt;
        frame->GetMessageString(kCmdNew, prompt);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_EQ(child->m_pToolbar->GetButtonText(0), c.label);
        EXPECT_EQ(child->m_pToolbar->RequestToolTipText(kCmdNew), c.label);
        // The prompt of a menu item under the mouse reaches the status bar.
        frame->SendMessage(WM_SETMESSAGESTRING, kCmdNew);
        EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), c.prompt);
    }
}

// A click on a drop-down button opens its menu under the button, prepared as the frame's menus
// and measured through the child frame; the chosen command reaches the view.
TEST_F(FrameHost, ToolbarDropDownOpensItsMenuAndTheCommandReachesTheView)
{
    using namespace platform::ui;
    ASSERT_TRUE(LoadTestLanguageTable("item=&Neu#x#&New#x#x#x#x\n"));
    CurrentLanguage(2);
    SetMenuIcon(kCmdDropped, 5);
    ViewA* view = ShowA();
    CIE4Bar* toolbar = child->m_pToolbar;
    ASSERT_NE(toolbar, nullptr);
    const int button = toolbar->CommandToIndex(kCmdList);
    ASSERT_GE(button, 0);
    CRect r;
    toolbar->GetItemRect(button, &r);
    // The click needs the button in client coordinates and the position check needs it in screen
    // coordinates, so the rectangle is copied before conversion.
    CRect screen = r;
    toolbar->ClientToScreen(&screen);

    bool ran = false;
    // The button press below does not return until the menu closes, so the checks and the choice
    // are queued beforehand and run from the menu's own loop. The ran flag proves that they did
    // run.
    QTimer::singleShot(0, [&] {
        ran = true;
        ASSERT_EQ(PopupMenuLevelCount(), 1);
        EXPECT_NE(child->m_pTrackedMenu, nullptr);
        EXPECT_TRUE(toolbar->SendMessage(TB_ISBUTTONPRESSED, kCmdList, 0));
        const HMENU popup = PopupMenuOfLevel(0);
        EXPECT_EQ(ItemText(popup, 0), "&New");
        const MENUITEMINFO info = Info(popup, 0);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        EXPECT_EQ(info.dwItemData, MakeMenuItemData(5, kMenuKindCommand, FALSE));
        const QPoint at = PopupMenuWidget(0)->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(at.x(), screen.left);
        EXPECT_EQ(at.y(), screen.bottom);
        QTest::mouseClick(PopupMenuWidget(0), Qt::LeftButton, Qt::NoModifier, PopupMenuItemRect(0, 0).center());
    });
    toolbar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    EXPECT_TRUE(ran);
    EXPECT_EQ(PopupMenuLevelCount(), 0);
    EXPECT_EQ(child->m_pTrackedMenu, nullptr);
    EXPECT_FALSE(toolbar->SendMessage(TB_ISBUTTONPRESSED, kCmdList, 0));
    // The chosen command arrives through the message queue after the menu has closed, so the view
    // may not have heard it yet when the press returns.
    ASSERT_TRUE(PumpUntil([&] { return !view->heard.empty(); }));
    EXPECT_EQ(view->heard, std::vector<UINT>{kCmdDropped});
    EXPECT_TRUE(frame->heard.empty());
}

// Ten drop-down pairs at most; a pair whose command is not on the bar is kept but marks no
// button, and asking for a command without pair or without button shows nothing.
TEST_F(FrameHost, ToolbarKeepsTenDropDownPairs)
{
    using platform::ui::PopupMenuLevelCount;
    ShowA();
    CIE4Bar* toolbar = child->m_pToolbar;
    ASSERT_NE(toolbar, nullptr);
    // The view's pair on kCmdList holds the first slot.
    for (UINT extra = 1; extra < kMaxDropDowns; ++extra)
        EXPECT_TRUE(toolbar->AddDropDown(8000 + extra, kDropMenu)) << extra;
    // The loop above used 8001 to 8009, which fills slots 1 to 9 behind the view's own pair.
    // kCmdNew is on the bar, so only the full table can be the reason for refusing it.
    EXPECT_FALSE(toolbar->AddDropDown(kCmdNew, kDropMenu)) << "an eleventh pair";
    EXPECT_EQ(toolbar->m_dropDownCommands[0], kCmdList);
    EXPECT_EQ(toolbar->m_dropDownCommands[kMaxDropDowns - 1], 8000u + kMaxDropDowns - 1);
    for (int k = 0; k < toolbar->GetCount(); ++k) {
        const bool dropDown = toolbar->GetItemID(k) == kCmdList;
        EXPECT_EQ((toolbar->GetButtonStyle(k) & TBSTYLE_DROPDOWN) != 0, dropDown) << k;
        // With this style the whole button opens the menu instead of a separate arrow part, which
        // is why a click in the button's centre is enough in the drop-down test.
        EXPECT_EQ((toolbar->GetButtonStyle(k) & BTNS_WHOLEDROPDOWN) != 0, dropDown) << k;
    }
    // The drop-down button draws its arrow: dark pixels in its right part, none in the others'.
    const QImage bar = Render(toolbar->m_hWnd);
    auto darkInRightPart = [&](int k) {  // where the arrow's triangle stands, at mid height
        CRect r;
        toolbar->GetItemRect(k, &r);
        const int mid = r.top + r.Height() / 2 - 1;
        int n = 0;
        for (int y = mid; y < mid + 3; ++y)
            for (int x = r.right - 9; x < r.right - 4; ++x)
                if (qGray(bar.pixel(x, y)) < 64) ++n;
        return n;
    };
    const int list = toolbar->CommandToIndex(kCmdList);
    // The window is five pixels wide and three rows high. A triangle of rows 5, 3 and 1 darkens 9
    // of its 15 pixels.
    EXPECT_EQ(darkInRightPart(list), 9);
    for (int k = 0; k < toolbar->GetCount(); ++k)
        if (k != list && !(toolbar->GetButtonStyle(k) & TBSTYLE_SEP)) EXPECT_EQ(darkInRightPart(k), 0) << k;
    EXPECT_FALSE(toolbar->ShowDropDown(kCmdNew, child)) << "no pair";
    EXPECT_FALSE(toolbar->ShowDropDown(8001, child)) << "no button";
    EXPECT_EQ(PopupMenuLevelCount(), 0);
}

TEST(ToolbarButtonWidth, ScreenSharedOutWithinLimits)
{
    struct Case
    {
        int screen, buttons, separators, expected;
    };
    // The width per button is held between 30 and 100: 1280 over 9 buttons is about 142 and
    // becomes 100, 300 over 20 is 15 and becomes 30. For 800 over 20 the share is 40, and four
    // separators bring it down to 38. A screen width of 0 gives 50, and no buttons gives 100.
    for (const Case& c : {Case{1280, 9, 2, 100}, Case{800, 20, 4, 38}, Case{0, 9, 2, 50}, Case{800, 0, 3, 100},
                          Case{300, 20, 0, 30}, Case{10, 1, 5, 100}}) {
        EXPECT_EQ(ToolbarButtonWidthLimit(c.screen, c.buttons, c.separators), c.expected)
            << c.screen << " " << c.buttons << " " << c.separators;
    }
}

TEST(StatusBarProgress, ServesTheUiServicesOnceTheStatusBarExists)
{
    CWindowUiServices services;
    // No status bar exists yet, so the service refuses. The same object is asked again after the
    // frame is destroyed and has to refuse again, so it may not hold on to the old pane.
    EXPECT_FALSE(services.BeginProgress(7, FALSE));
    Resources resources;
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Velmorant", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 400)));
    const HWND hFrame = frame->m_hWnd;
    CStatusCtrl& pane = frame->m_wndStatusBar.m_paneCtrl;
    ASSERT_TRUE(::IsWindow(pane.m_hWnd));
    EXPECT_EQ(frame->m_wndStatusBar.m_nProgressPane, 1);

    ASSERT_TRUE(services.BeginProgress(7, TRUE));
    EXPECT_FALSE(services.BeginProgress(3, FALSE)) << "one progress at a time";
    ASSERT_TRUE(::IsWindow(pane.m_progress.m_hWnd));
    std::vector<int> shown;
    for (int step = 0; step <= 7; ++step) {
        services.StepProgress(step);
        shown.push_back(pane.m_progress.GetPos());
    }
    // Steps are scaled to a bar of 20 and rounded down: step 1 of 7 is 20 / 7 = 2, step 2 is 40 /
    // 7 = 5, and step 7 reaches exactly 20.
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 5, 8, 11, 14, 17, 20}));
    services.EndProgress();
    EXPECT_FALSE(::IsWindow(pane.m_progress.m_hWnd));
    services.EndProgress();  // nothing running: nothing happens
    // Starting again shows that EndProgress released the service. A total of 0 is accepted, but
    // there is nothing to scale by, so the position stays at 0.
    ASSERT_TRUE(services.BeginProgress(0, FALSE));
    services.StepProgress(5);  // no total: no change
    EXPECT_EQ(pane.m_progress.GetPos(), 0);
    services.EndProgress();

    ::DestroyWindow(hFrame);
    PumpPending();
    EXPECT_FALSE(services.BeginProgress(7, FALSE));
}

TEST_F(FrameHost, RendersFrameWithViewToolbarAndStatusBar)
{
    ShowA();
    frame->RecalcLayout();
    frame->SendMessage(WM_SETMESSAGESTRING, kCmdNew);
    PumpPending();
    const QImage image = Render(hFrame);
    ASSERT_FALSE(image.isNull());
    // Leaves the picture in the current directory for viewing, replacing one from an earlier run;
    // the test does not compare it with a reference.
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("frame_host.png"))));
    // The bars and the view share the client area without overlap.
    CRect rebar, status, pane;
    frame->m_wndReBar.GetWindowRect(&rebar);
    frame->m_wndStatusBar.GetWindowRect(&status);
    child->GetWindowRect(&pane);
    EXPECT_GT(rebar.Height(), 30);
    // All three rectangles are in screen coordinates and their bottom edge is exclusive, so equal
    // values mean that the windows touch without overlapping.
    EXPECT_LE(rebar.bottom, pane.top);
    EXPECT_LE(pane.bottom, status.top);
}

// A report list in a hosted view: a right click opens its menu prepared by the child frame
// (owner-drawn, icons, translated), measured and drawn through the frame while it is open, and
// the chosen command reaches the list's target, the view.
TEST_F(FrameHost, ListContextMenuInAHostedViewIsTheFramesOwnerDrawnTranslatedMenu)
{
    using namespace platform::ui;
    ASSERT_TRUE(LoadTestLanguageTable("item=&Neu#x#&New#x#x#x#x\n"));
    CurrentLanguage(2);
    ViewA* view = ShowA();
    CNewListCtrl3 list;
    // The control id 50 has to match idFrom and the WM_NOTIFY parameter below, which stand in for
    // the list's own notification.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), view, 50));
    list.SetColumnCount(1);
    list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
    list.SetColumnWidth(0, 200);
    list.AddItem("Anna", -1);
    list.AddItem("Bert", -1);
    list.SetContextMenu(kMenuA, view);
    list.m_bOwnerDrawnContextMenu = 1;
    // Starts the mark on row 0, so finding it on row 1 afterwards shows that the right click moved
    // it.
    list.SetSelectionMark(0);

    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        ASSERT_EQ(PopupMenuLevelCount(), 1);
        EXPECT_NE(child->m_pTrackedMenu, nullptr);
        const HMENU popup = PopupMenuOfLevel(0);
        EXPECT_EQ(ItemText(popup, 0), "&New");
        const MENUITEMINFO info = Info(popup, 0);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        // The icon is the 7 that SetUp gave kCmdNew, so the context menu gets the same item data
        // as the frame's own menu.
        EXPECT_EQ(info.dwItemData, MakeMenuItemData(7, kMenuKindCommand, FALSE));
        // Measured by the frame: its item and separator heights.
        EXPECT_EQ(PopupMenuItemRect(0, 0).height(), std::max(::GetSystemMetrics(SM_CYMENU), 20));
        EXPECT_EQ(PopupMenuItemRect(0, 1).height(), 10);
        // Drawn by the frame: the text area of an item that is not highlighted in colour 28.
        QWidget* w = PopupMenuWidget(0);
        QImage image(w->size(), QImage::Format_ARGB32);
        w->render(&image);
        // Position 2 is "Wechseln", after "&Neu" and the separator. The pixel is taken three in
        // from the right edge at mid height, beyond the short text, so it shows the background.
        const QRect item = PopupMenuItemRect(0, 2);
        const QRgb px = image.pixel(item.right() - 3, item.center().y());
        // QRgb and COLORREF store red and blue in opposite order, so the channels are taken apart
        // and put together with RGB before comparing.
        EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), GetThemeColor(28));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, PopupMenuItemRect(0, 0).center());
    });
    CRect r;
    list.GetItemRect(1, &r, LVIR_LABEL);
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = list.m_hWnd;
    nm.hdr.idFrom = 50;
    nm.hdr.code = NM_RCLICK;
    nm.iItem = 1;
    nm.ptAction = r.CenterPoint();
    // The notification goes to the view because it is the list's parent. The call returns only
    // when the menu has closed, so the queued checks above have run by then.
    view->SendMessage(WM_NOTIFY, 50, reinterpret_cast<LPARAM>(&nm));
    EXPECT_TRUE(ran);
    EXPECT_EQ(PopupMenuLevelCount(), 0);
    EXPECT_EQ(child->m_pTrackedMenu, nullptr);
    EXPECT_EQ(list.GetSelectionMark(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !view->heard.empty(); }));
    EXPECT_EQ(view->heard, std::vector<UINT>{kCmdNew});
    // The frame maps kCmdNew too, so its empty record shows that the command went to the view
    // alone.
    EXPECT_TRUE(frame->heard.empty());
    // The list is a local object inside the view's window, so its window is destroyed here, before
    // the object leaves scope and TearDown destroys the view.
    list.DestroyWindow();
}

}  // namespace
