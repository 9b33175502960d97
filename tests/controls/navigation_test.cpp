// The navigation list and its groups: filled from a menu, laid out and collapsed, clicks that
// post commands to the parent, scrolling, limits; the side bar that holds one; the converter row.
#include "controls/converter/DialogConverter.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "controls/navigation/NewDialogBar.h"
#include "core/lang/LanguageTable.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/controls/MarkupTestSupport.h"
#include "tests/controls/ResourceBlobs.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kMenu = 60138;

// The navigation menu of the program's shape, with a top-level command, a separator and a nested
// pop-up that the list leaves out.
std::vector<char> NavigationMenu()
{
    return MenuBlob({{0, 500, "Direkt"},
                     {MF_POPUP, 0, "Velmorant"},
                     {0, 32775, "Mitarbeiter"},
                     {MF_SEPARATOR, 0, ""},
                     {MF_POPUP, 0, "Mehr"},
                     {MF_END, 600, "Versteckt"},
                     {0, 32809, "Liste"},
                     {0, 32860, "Check-In/Out"},
                     {MF_END, 32823, "Planung"},
                     {MF_POPUP, 0, "Auswertung"},
                     {0, 32853, "Monatsliste"},
                     {0, 32884, "Zeitjournal"},
                     {MF_END, 32777, "Statistik"},
                     {MF_POPUP | MF_END, 0, "Optionen"},
                     {0, 32779, "Einstellungen"},
                     {MF_END, 32781, "Beenden"}});
}

class RegisteredMenu
{
public:
    RegisteredMenu(UINT id, std::vector<char> blob) : m_bytes(std::move(blob))
    {
        m_entry = {RT_MENU, id, m_bytes.data(), m_bytes.size()};
        RegisterResources(&m_entry, 1);
    }
    ~RegisteredMenu() { UnregisterResources(&m_entry, 1); }

private:
    std::vector<char> m_bytes;
    RESOURCE_ENTRY m_entry{};
};

// A parent that records the commands it is posted (no control handle) and may destroy a window
// from its handler.
class CommandParent : public CWnd
{
public:
    std::vector<UINT> commands;
    CWnd* destroyOnCommand = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0) {
            commands.push_back(LOWORD(wParam));
            if (destroyOnCommand) std::exchange(destroyOnCommand, nullptr)->DestroyWindow();
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisualStyleLevel(2);
        ResetLookTables();
        SetThemeColor(11, 0xFFFFFF);
        SetThemeColor(16, 0xD9E9ED);
        SetMenuIcon(32775, 3);
        SetMenuIcon(32809, 7);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr));
        ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 400, 600), &top, 100));
    }
    void TearDown() override
    {
        if (top.m_hWnd) top.DestroyWindow();
        PumpPending();
        ResetLookTables();
        CurrentLanguage(0);
        GetLanguageTable().Clear();
    }
    // A self-deleting list of the given client size in the parent, filled from the menu.
    CNewGroupList* MakeList(int cx, int cy, bool load = true)
    {
        auto* list = new CNewGroupList;
        list->m_bAutoDelete = TRUE;
        list->SetItemBitmap(102);
        list->SetHeaderResources(101, 103);
        if (!list->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, cx, cy), &parent, 40002)) return nullptr;
        if (load) list->LoadFromMenu(kMenu);
        PumpPending();
        return list;
    }
    static void Click(CWnd* w, CPoint down, CPoint up)
    {
        w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    }
    // A point inside item i of a group (its text column, 32 pixels below the top and on).
    static CPoint ItemPoint(CNewGroupCtrl* g, int item)
    {
        int y = 32;
        for (int i = 0; i < item; ++i) y += g->m_itemHeight[i];
        return CPoint(40, y + 3);
    }
    static CPoint TogglePoint(CNewGroupCtrl* g)
    {
        CRect r;
        g->GetClientRect(&r);
        return CPoint(r.right - 12, 10);
    }

    RegisteredMenu menu{kMenu, NavigationMenu()};
    CWnd top;
    CommandParent parent;
};

TEST_F(NavigationTest, FillsOneGroupPerPopupWithTheCommandsTranslatedAndTheirIcons)
{
    ASSERT_TRUE(LoadTestLanguageTable("item=Velmorant#x#Velmorant EN#x#x#x#x\n"
                                      "item=Mitarbeiter#x#Employees#x#x#x#x\n"
                                      "item=Optionen#x#Options#x#x#x#x\n"));
    struct Case
    {
        int language;
        const char* title0;
        const char* item0;
        const char* title2;
    };
    for (const Case& c : {Case{0, "Velmorant", "Mitarbeiter", "Optionen"},
                          Case{2, "Velmorant EN", "Employees", "Options"}}) {
        SCOPED_TRACE(c.language);
        CurrentLanguage(c.language);
        CNewGroupList* list = MakeList(200, 560);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetGroupCount(), 3);  // the top-level command gives no group
        CNewGroupCtrl* g = list->GetGroup(0);
        EXPECT_STREQ(g->m_strTitle, c.title0);
        EXPECT_STREQ(list->GetGroup(2)->m_strTitle, c.title2);
        EXPECT_TRUE(g->m_bAutoDelete);
        EXPECT_EQ(g->GetDlgCtrlID(), 0);
        EXPECT_EQ(list->GetGroup(2)->GetDlgCtrlID(), 2);
        // Separator and nested pop-up left out.
        ASSERT_EQ(g->m_nCount, 4);
        EXPECT_STREQ(g->m_itemText[0], c.item0);
        EXPECT_STREQ(g->m_itemText[1], "Liste");  // no row: German stays
        const int commands[] = {32775, 32809, 32860, 32823};
        const int icons[] = {3, 7, -1, -1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(g->m_itemCommand[i], commands[i]);
            EXPECT_EQ(g->m_itemImage[i], icons[i]);
        }
        EXPECT_EQ(list->GetGroup(1)->m_nCount, 3);
        EXPECT_NE(g->m_itemImages.GetSafeHandle(), nullptr);
        EXPECT_EQ(g->m_headerImages.GetImageCount(), 2);
        list->DestroyWindow();
    }
}

TEST_F(NavigationTest, StacksTheGroupsAndMovesThoseBelowWhenOneCollapses)
{
    CNewGroupList* list = MakeList(200, 560);
    ASSERT_NE(list, nullptr);
    auto expectStack = [&](const char* what) {
        SCOPED_TRACE(what);
        int y = 10;
        for (int i = 0; i < list->GetGroupCount(); ++i) {
            CNewGroupCtrl* g = list->GetGroup(i);
            CRect placed;
            g->GetWindowRect(&placed);
            list->ScreenToClient(&placed);
            EXPECT_EQ(list->m_groupRects[i], R(10, y, 190, y + g->GetHeight())) << i;
            EXPECT_EQ(placed, list->m_groupRects[i]) << i;
            y += g->GetHeight() + 10;
        }
        EXPECT_EQ(list->GetContentHeight(), y);
    };
    expectStack("open");
    CNewGroupCtrl* g1 = list->GetGroup(1);
    // 3 items of one line: (16 + 6) each, and 36.
    EXPECT_EQ(g1->GetHeight(), 3 * 22 + 36);
    const int belowBefore = list->m_groupRects[2].top;

    Click(g1, TogglePoint(g1), TogglePoint(g1));
    PumpPending();
    EXPECT_EQ(g1->GetHeight(), 24);
    EXPECT_EQ(list->m_groupRects[2].top, belowBefore - (3 * 22 + 36 - 24));
    expectStack("collapsed");

    Click(g1, TogglePoint(g1), TogglePoint(g1));
    PumpPending();
    EXPECT_EQ(list->m_groupRects[2].top, belowBefore);
    expectStack("open again");
}

TEST_F(NavigationTest, GroupMeasuresWrappedAndEmptyTextsAndRefusesThe51stItem)
{
    CNewGroupList* list = MakeList(160, 560, false);
    ASSERT_NE(list, nullptr);
    const int g = list->AddGroup("Gruppe");
    ASSERT_EQ(g, 0);
    CNewGroupCtrl* group = list->GetGroup(g);
    EXPECT_EQ(list->AddItem(g, "", -1, 1), 0);
    EXPECT_EQ(list->AddItem(g, "Ein recht langer Eintrag, der umbrechen muss", -1, 2), 1);
    EXPECT_EQ(list->AddItem(g, "Kurz", -1, 3), 2);
    EXPECT_EQ(list->AddItem(5, "falsch", -1, 4), -1);
    list->Refresh();
    PumpPending();
    const int line = group->m_charSize.cy;
    EXPECT_EQ(group->m_itemHeight[0], 22);
    EXPECT_GE(group->m_itemHeight[1], 2 * line + 6);
    EXPECT_EQ(group->GetHeight(), group->m_itemHeight[0] + group->m_itemHeight[1] + 22 + 36);

    EXPECT_TRUE(group->RemoveItem(0));
    EXPECT_FALSE(group->RemoveItem(2));
    ASSERT_EQ(group->m_nCount, 2);
    EXPECT_EQ(group->m_itemCommand[0], 2);
    EXPECT_EQ(group->m_itemCommand[1], 3);

    for (int i = group->m_nCount; i < kMaxGroupItems; ++i) EXPECT_EQ(list->AddItem(g, "x", -1, 10 + i), i);
    EXPECT_EQ(list->AddItem(g, "zu viel", -1, 99), -1);

    for (int i = 1; i < kMaxGroups; ++i) EXPECT_EQ(list->AddGroup("g"), i);
    EXPECT_EQ(list->AddGroup("21."), -1);
    EXPECT_EQ(list->GetGroupCount(), kMaxGroups);

    CNewGroupCtrl windowless;
    EXPECT_EQ(windowless.GetHeight(), 0);
}

// Only a press and a release on the same item post; the list posts the item's command (or its own
// id) to its parent and ignores indexes that name no item.
TEST_F(NavigationTest, AClickOnAnItemPostsItsCommandToTheParent)
{
    CNewGroupList* list = MakeList(200, 560);
    ASSERT_NE(list, nullptr);
    CNewGroupCtrl* g0 = list->GetGroup(0);
    CNewGroupCtrl* g1 = list->GetGroup(1);
    struct Case
    {
        const char* what;
        CNewGroupCtrl* group;
        int down, up;  // items; -1 for the header
        BOOL postItems;
        std::vector<UINT> posted;
    };
    const Case cases[] = {
        {"item 1 of group 0", g0, 1, 1, TRUE, {32809}},
        {"item 2 of group 1", g1, 2, 2, TRUE, {32777}},
        {"pressed on one, released on another", g0, 0, 1, TRUE, {}},
        {"the pane's own id", g0, 3, 3, FALSE, {40002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.commands.clear();
        list->m_bPostItemCommands = c.postItems;
        Click(c.group, ItemPoint(c.group, c.down), ItemPoint(c.group, c.up));
        PumpPending();
        EXPECT_EQ(parent.commands, c.posted);
        EXPECT_EQ(c.group->m_nHot, c.up);
    }
    list->m_bPostItemCommands = TRUE;

    parent.commands.clear();
    // A release that had no press here (a press elsewhere dragged in), and a second release.
    g0->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ItemPoint(g0, 0).x, ItemPoint(g0, 0).y));
    Click(g0, ItemPoint(g0, 0), ItemPoint(g0, 0));
    g0->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ItemPoint(g0, 0).x, ItemPoint(g0, 0).y));
    // Indexes that name no item or group.
    list->SendMessage(WM_GROUP_ITEM_CLICKED, 0, 4);
    list->SendMessage(WM_GROUP_ITEM_CLICKED, 0, -1);
    list->SendMessage(WM_GROUP_ITEM_CLICKED, 3, 0);
    list->SendMessage(WM_GROUP_TOGGLE, 7, 0);
    PumpPending();
    EXPECT_EQ(parent.commands, std::vector<UINT>{32775});
    EXPECT_EQ(list->GetGroup(0)->m_bCollapsed, 0);
}

// Two clicks queued before the loop wakes, and the parent's handler of the first destroys the
// (self-deleting) list; a list destroyed while its group's click is queued posts nothing.
TEST_F(NavigationTest, AHandlerThatDestroysTheListEndsCleanly)
{
    CNewGroupList* list = MakeList(200, 560);
    ASSERT_NE(list, nullptr);
    HWND hList = list->m_hWnd;
    HWND hGroup = list->GetGroup(0)->m_hWnd;
    parent.destroyOnCommand = list;
    Click(CWnd::FromHandle(hGroup), CPoint(40, 35), CPoint(40, 35));
    Click(CWnd::FromHandle(hGroup), CPoint(40, 35), CPoint(40, 35));
    PumpPending();
    // Both commands were posted before the list went; they reach the parent that lives on.
    EXPECT_EQ(parent.commands, (std::vector<UINT>{32775, 32775}));
    EXPECT_FALSE(::IsWindow(hList));
    EXPECT_FALSE(::IsWindow(hGroup));

    parent.commands.clear();
    list = MakeList(200, 560);
    ASSERT_NE(list, nullptr);
    hGroup = list->GetGroup(0)->m_hWnd;
    Click(CWnd::FromHandle(hGroup), CPoint(40, 35), CPoint(40, 35));
    list->DestroyWindow();
    PumpPending();
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(NavigationTest, ScrollsWhenTheGroupsDoNotFitAndNotOtherwise)
{
    CNewGroupList* fits = MakeList(200, 560);
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->m_nMaxScroll, 0);
    fits->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(fits->m_nScrollPos, 0);
    EXPECT_FALSE(fits->GetStyle() & WS_VSCROLL);
    fits->DestroyWindow();

    CNewGroupList* list = MakeList(200, 150);
    ASSERT_NE(list, nullptr);
    CRect client;
    list->GetClientRect(&client);
    EXPECT_LT(client.Width(), 200) << "the scroll bar takes its width";
    EXPECT_EQ(list->m_nMaxScroll, list->GetContentHeight() - client.Height());
    ASSERT_GT(list->m_nMaxScroll, 20);
    const int top0 = list->m_groupRects[0].top;
    struct Step
    {
        const char* what;
        UINT message;
        WPARAM wParam;
        int expected;  // -1: the maximum
    };
    const Step steps[] = {
        {"line up at 0", WM_VSCROLL, SB_LINEUP, 0},
        {"wheel towards the user", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 10},
        {"line down", WM_VSCROLL, SB_LINEDOWN, 20},
        {"page up", WM_VSCROLL, SB_PAGEUP, 10},
        {"wheel away", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0},
        {"thumb beyond the end", WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5000), -1},
        {"line down at the end", WM_VSCROLL, SB_LINEDOWN, -1},
        {"end of scrolling", WM_VSCROLL, SB_ENDSCROLL, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        list->SendMessage(s.message, s.wParam, 0);
        const int expected = s.expected < 0 ? list->m_nMaxScroll : s.expected;
        EXPECT_EQ(list->m_nScrollPos, expected);
        EXPECT_EQ(list->GetScrollPos(SB_VERT), expected);
        EXPECT_EQ(list->m_groupRects[0].top, top0 - expected);
        CRect placed;
        list->GetGroup(0)->GetWindowRect(&placed);
        list->ScreenToClient(&placed);
        EXPECT_EQ(placed.top, top0 - expected);
    }

    // Scrolled to the bottom, two groups go: the next layout lowers the position to the new maximum.
    EXPECT_TRUE(list->RemoveGroup(2));
    EXPECT_TRUE(list->RemoveGroup(1));
    EXPECT_FALSE(list->RemoveGroup(1));
    PumpPending();
    list->GetClientRect(&client);
    EXPECT_EQ(list->m_nMaxScroll, std::max(0, list->GetContentHeight() - client.Height()));
    EXPECT_EQ(list->m_nScrollPos, list->m_nMaxScroll);
    EXPECT_EQ(list->m_groupRects[0].top, 10 - list->m_nScrollPos);

    list->RemoveAll();
    PumpPending();
    EXPECT_EQ(list->GetGroupCount(), 0);
    EXPECT_EQ(list->GetContentHeight(), 10);
    EXPECT_EQ(list->m_nScrollPos, 0);
}

TEST_F(NavigationTest, ConverterMakesAGroupListOfAGroupButton)
{
    CNewDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(DialogModel({Item("Button", "<group>", 1050, BS_PUSHBUTTON, 5, 5, 100, 120)})));
    auto* list = dynamic_cast<CNewGroupList*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, 1050)));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->m_bAutoDelete);
    EXPECT_EQ(list->GetStyle() & 0xF, static_cast<DWORD>(BS_OWNERDRAW));
    CString caption;
    list->GetWindowText(caption);
    EXPECT_STREQ(caption, "<group>");
    dlg.DestroyWindow();
    PumpPending();
}

// The side bar: its list fills the bar and is filled from the navigation menu; its commands go to
// the bar's owner.
TEST_F(NavigationTest, SideBarHoldsTheListAndPassesItsCommandsToItsOwner)
{
    CNewDialogBar* bar = CreateSideDialogBar(&parent);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(IDW_SIDE_DIALOG_BAR));
    EXPECT_TRUE(bar->GetBarStyle() & CBRS_ALIGN_LEFT);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_GT(bar->CalcFixedLayout(FALSE, FALSE).cx, 100);
    bar->MoveWindow(0, 0, 180, 500);
    CNewGroupList* list = bar->GetGroupList();
    ASSERT_EQ(list->GetDlgCtrlID(), static_cast<int>(IDC_SIDE_GROUP_LIST));
    CRect placed;
    list->GetWindowRect(&placed);
    bar->ScreenToClient(&placed);
    EXPECT_EQ(placed, R(1, 1, 180, 499));  // height 500 - 2
    EXPECT_EQ(list->m_backColor, GetThemeColor(7));

    bar->SetNavigationMenu(kMenu);
    PumpPending();
    EXPECT_EQ(bar->GetNavigationMenu(), kMenu);
    ASSERT_EQ(list->GetGroupCount(), 3);
    CNewGroupCtrl* g2 = list->GetGroup(2);
    Click(g2, ItemPoint(g2, 1), ItemPoint(g2, 1));
    PumpPending();
    EXPECT_EQ(parent.commands, std::vector<UINT>{32781});

    // The frame empties the list on a view without navigation and loads another menu later.
    list->RemoveAll();
    bar->SetNavigationMenu(kMenu);
    PumpPending();
    EXPECT_EQ(list->GetGroupCount(), 3);
    bar->DestroyWindow();  // deletes itself
    PumpPending();
}

// The navigation list as the program shows it, saved beside the test program.
TEST_F(NavigationTest, DrawsTheNavigationList)
{
    SetMenuIcon(32860, 12);
    SetMenuIcon(32781, 20);
    CNewDialogBar* bar = CreateSideDialogBar(&parent);
    ASSERT_NE(bar, nullptr);
    bar->MoveWindow(0, 0, 180, 420);
    bar->SetNavigationMenu(kMenu);
    PumpPending();
    CNewGroupList* list = bar->GetGroupList();
    CNewGroupCtrl* g1 = list->GetGroup(1);
    Click(g1, TogglePoint(g1), TogglePoint(g1));
    PumpPending();
    CNewGroupCtrl* g0 = list->GetGroup(0);
    g0->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ItemPoint(g0, 1).x, ItemPoint(g0, 1).y));
    PumpPending();
    EXPECT_EQ(g0->m_nHot, 1);

    const QImage image = Render(bar->m_hWnd);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("navigation.png"))));
    auto at = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return RGB(c.red(), c.green(), c.blue());
    };
    // Bar background around the list's margin, header colour, white item area.
    EXPECT_EQ(at(5, 5), GetThemeColor(7));
    const CRect r0 = list->m_groupRects[0];
    EXPECT_EQ(at(1 + r0.left + 5, 1 + r0.top + 5), 0xD9E9EDu);
    EXPECT_EQ(at(1 + r0.left + 3, 1 + r0.top + 28), 0xFFFFFFu);
    // The collapsed group shows only its header: the next group starts 24 + 10 below it.
    EXPECT_EQ(list->m_groupRects[2].top, list->m_groupRects[1].top + 34);
    ::ReleaseCapture();
    bar->DestroyWindow();
    PumpPending();
}

}  // namespace
