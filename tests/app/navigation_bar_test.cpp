// The main frame's navigation bar in a frame as the program makes it: filled from menu 138, its
// clicks, Return and "Los" reaching the frame, the search text, the date line on a fixed clock and
// its minute timer, the layout at several heights; and the side bar a plain frame gets through
// its hooks.
#include "app/navbar/MyDlgBar.h"
#include "app/search/SuchenDlg.h"

#include "controls/frame/MainChildFrame.h"
#include "controls/frame/NewFrame.h"
#include "controls/look/LookTables.h"
#include "controls/mainview/MainChildDlg.h"
#include "controls/navigation/NewDialogBar.h"
#include "core/lang/Language.h"
#include "platform/base/Time.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kFirstViewCommand = 32775;
constexpr UINT kLastViewCommand = 32884;

// The main frame's shape: no side bar of its own, the navigation bar made in its creation, the
// search text handed on as the search command does it.
class BarFrame : public CNewFrame
{
public:
    BarFrame() { m_bCreateSideBar = FALSE; }
    CMyDlgBar bar;
    std::vector<UINT> heard;
    CString searched;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CNewFrame::OnCreate(lpCreateStruct) == -1) return -1;
        return CreateNavigationBar(bar, this) ? 0 : -1;
    }
    afx_msg void OnView(UINT nID) { heard.push_back(nID); }
    afx_msg void OnSearch()
    {
        g_strSearchText = bar.m_strSearch;
        heard.push_back(ID_JETZTSUCHEN);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarFrame, CNewFrame)
ON_WM_CREATE()
ON_COMMAND(ID_JETZTSUCHEN, &BarFrame::OnSearch)
ON_COMMAND_RANGE(kFirstViewCommand, kLastViewCommand, &BarFrame::OnView)
END_MESSAGE_MAP()

void Click(CWnd* w, CPoint p)
{
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// A point inside item i of a group.
CPoint ItemPoint(CNewGroupCtrl* g, int item)
{
    int y = 32;
    for (int i = 0; i < item; ++i) y += g->m_itemHeight[i];
    return CPoint(40, y + 3);
}

CRect RectIn(CWnd* parent, CWnd* w)
{
    CRect r;
    w->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

class NavigationBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLookTables();
        CurrentLanguage(0);
        SetThemeColor(4, 0xF4E8DC);
        SetThemeColor(7, 0x9C7048);
        SetThemeColor(9, 0x6E4A2C);
        SetMenuIcon(32860, 12);
        SetMenuIcon(32781, 20);
        SetTestClock(2008, 9, 15, 15, 20, 42);  // a Monday
        g_strSearchText.Empty();
    }
    void TearDown() override
    {
        if (::IsWindow(hFrame)) ::DestroyWindow(hFrame);
        PumpPending();
        ClearTestClock();
        CurrentLanguage(0);
        GetLanguageTable().Clear();
        SetSideBarHooks(SideBarHooks{});
        ResetLookTables();
        g_strSearchText.Empty();
    }
    BarFrame* MakeFrame(int cx = 800, int cy = 600)
    {
        auto* f = new BarFrame;
        if (!f->Create(nullptr, "Velmorant", WS_OVERLAPPEDWINDOW, CRect(0, 0, cx, cy))) return nullptr;
        hFrame = f->m_hWnd;
        f->ShowWindow(SW_SHOW);
        f->RecalcLayout();
        PumpPending();
        return f;
    }
    HWND hFrame = nullptr;
};

// The bar is docked left with its id; its list stands where the placeholder was, in the box
// colour, with the groups and items of menu 138 and their menu icons; the texts are the
// string table's and the search field posts the search command.
TEST_F(NavigationBar, FillsItsListFromMenu138InThePlaceholdersRectangle)
{
    BarFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMyDlgBar& bar = frame->bar;
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(IDW_NAVIGATION_BAR));
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_ALIGN_LEFT);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetBarOwner(), frame);

    CNewGroupList& list = bar.m_wndGroups;
    ASSERT_NE(list.m_hWnd, nullptr);
    EXPECT_EQ(list.GetDlgCtrlID(), static_cast<int>(IDC_NAVIGATION_LIST));
    CWnd* place = bar.GetDlgItem(IDC_LIST_PLACE);
    ASSERT_NE(place, nullptr);
    EXPECT_FALSE(place->IsWindowVisible());
    const CRect placeRect = RectIn(&bar, place);
    const CRect listRect = RectIn(&bar, &list);
    EXPECT_EQ(listRect.TopLeft(), placeRect.TopLeft());
    EXPECT_EQ(listRect.Width(), placeRect.Width());
    EXPECT_EQ(list.m_backColor, 0xF4E8DCu);

    struct Group
    {
        const char* title;
        std::vector<UINT> commands;
    };
    const Group groups[] = {{"Velmorant", {32775, 32809, 32860, 32823}},
                            {"Auswertung", {32853, 32884, 32777}},
                            {"Optionen", {32779, 32781}}};
    ASSERT_EQ(list.GetGroupCount(), 3);
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(groups[g].title);
        CNewGroupCtrl* group = list.GetGroup(g);
        EXPECT_STREQ(group->m_strTitle, groups[g].title);
        ASSERT_EQ(group->m_nCount, static_cast<int>(groups[g].commands.size()));
        for (int i = 0; i < group->m_nCount; ++i) {
            EXPECT_EQ(static_cast<UINT>(group->m_itemCommand[i]), groups[g].commands[i]);
            EXPECT_EQ(group->m_itemImage[i], GetMenuIcon(groups[g].commands[i]));
        }
    }
    EXPECT_EQ(list.GetGroup(0)->m_itemImage[2], 12);

    EXPECT_STREQ(TextOf(bar.GetDlgItem(IDC_SEARCH_LABEL)->m_hWnd), "<big>Suchen nach:");
    EXPECT_STREQ(TextOf(bar.GetDlgItem(ID_JETZTSUCHEN)->m_hWnd), "Los");
    EXPECT_EQ(bar.m_wndSearch.m_nCommand, ID_JETZTSUCHEN);
    EXPECT_EQ(bar.m_wndDateTime.m_fillColor, 0xF4E8DCu);
    EXPECT_EQ(bar.m_wndDateTime.m_textColor, 0x3C3C3Cu);
    EXPECT_EQ(CSearchEdit().m_nCommand, 57664u);
    // The bar's bitmap statics show their pictures, as a dialog's do.
    CWnd* picture = bar.GetDlgItem(1071);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

// Items of every group, and the button "Los", reach the frame's commands; two clicks queued
// before the loop wakes arrive both, in order.
TEST_F(NavigationBar, ClicksOnItemsAndTheButtonReachTheFrame)
{
    BarFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CNewGroupList& list = frame->bar.m_wndGroups;
    ASSERT_EQ(list.GetGroupCount(), 3);
    Click(list.GetGroup(0), ItemPoint(list.GetGroup(0), 1));
    Click(list.GetGroup(1), ItemPoint(list.GetGroup(1), 2));
    EXPECT_TRUE(frame->heard.empty());  // posted, not yet delivered
    PumpPending();
    EXPECT_EQ(frame->heard, (std::vector<UINT>{32809, 32777}));

    frame->heard.clear();
    ClickItem(frame->bar.m_hWnd, ID_JETZTSUCHEN);
    PumpPending();
    EXPECT_EQ(frame->heard, std::vector<UINT>{ID_JETZTSUCHEN});
}

// Typing keeps the bar's search text; Return in the field posts the search command, which the
// frame answers with the text; an empty field still posts it.
TEST_F(NavigationBar, ReturnInTheSearchFieldPostsTheSearchWithTheTypedText)
{
    BarFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMyDlgBar& bar = frame->bar;
    bar.m_wndSearch.SetFocus();
    QTest::keyClicks(WidgetOf(bar.m_wndSearch.m_hWnd), QStringLiteral("Hub"));
    EXPECT_STREQ(bar.m_strSearch, "Hub");
    PressKey(Qt::Key_Return);
    PumpPending();
    EXPECT_EQ(frame->heard, std::vector<UINT>{ID_JETZTSUCHEN});
    EXPECT_STREQ(g_strSearchText, "Hub");

    frame->heard.clear();
    QTest::keyClick(WidgetOf(bar.m_wndSearch.m_hWnd), Qt::Key_Backspace);
    EXPECT_STREQ(bar.m_strSearch, "Hu");
    bar.m_wndSearch.SetWindowText("");
    EXPECT_STREQ(bar.m_strSearch, "");
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Return);
    PumpPending();
    EXPECT_EQ(frame->heard, (std::vector<UINT>{ID_JETZTSUCHEN, ID_JETZTSUCHEN}));
    EXPECT_STREQ(g_strSearchText, "");
}

// The date line shows the time of the initialisation and changes only with the minute timer.
TEST_F(NavigationBar, DateLineFollowsTheClockOnlyOnItsTimer)
{
    BarFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CWnd* line = frame->bar.GetDlgItem(IDC_DATE_TIME);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(TextOf(line->m_hWnd), "Montag, 15.09   15:20 Uhr");

    SetTestClock(2008, 9, 16, 0, 1, 0);
    PumpPending();
    EXPECT_STREQ(TextOf(line->m_hWnd), "Montag, 15.09   15:20 Uhr");
    frame->bar.SendMessage(WM_TIMER, kDateTimeTimer, 0);
    EXPECT_STREQ(TextOf(line->m_hWnd), "Dienstag, 16.09   00:01 Uhr");

    // Texts renewed (as after a language change) take the clock too.
    SetTestClock(2008, 9, 21, 9, 5, 0);
    frame->bar.UpdateTexts();
    EXPECT_STREQ(TextOf(line->m_hWnd), "Sonntag, 21.09   09:05 Uhr");
}

// In French the first group takes the first word of the translated title when it has several;
// otherwise it keeps its translated title, as in every other language.
TEST_F(NavigationBar, FirstGroupTakesTheFrenchTitlesFirstWord)
{
    struct Case
    {
        int language;
        const char* frenchTitle;
        const char* group0;
        const char* label;
    };
    const Case cases[] = {
        {3, "Temps Velmorant", "Temps", "<big>Chercher:"},
        {3, "Velmorant-Zeit", "Velmorant-Zeit", "<big>Chercher:"},
        {2, "Temps Velmorant", "Velmorant EN", "<big>Search for:"},
        {0, "Temps Velmorant", "Velmorant", "<big>Suchen nach:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frenchTitle);
        SCOPED_TRACE(c.language);
        const CString lines = CString("item=Velmorant#x#Velmorant EN#") + c.frenchTitle + "#x#x#x\n" +
                              "item=Auswertung#x#Reports#Rapports#x#x#x\n" +
                              "item=<big>Suchen nach:#x#<big>Search for:#<big>Chercher:#x#x#x\n";
        ASSERT_TRUE(LoadTestLanguageTable(lines));
        CurrentLanguage(c.language);
        BarFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(frame->bar.m_wndGroups.GetGroup(0)->m_strTitle, c.group0);
        EXPECT_STREQ(TextOf(frame->bar.GetDlgItem(IDC_SEARCH_LABEL)->m_hWnd), c.label);
        ::DestroyWindow(hFrame);
        PumpPending();
    }
}

// The list ends 30 pixels above the bar's bottom, or below its last group when that comes first;
// the rounded box around it is 20 pixels longer while the bar allows.
TEST_F(NavigationBar, ListAndItsBoxFollowTheBarsHeight)
{
    BarFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CMyDlgBar& bar = frame->bar;
    CWnd* box = bar.GetDlgItem(IDC_LIST_BOX);
    ASSERT_NE(box, nullptr);
    const int listTop = RectIn(&bar, &bar.m_wndGroups).top;
    const int boxTop = RectIn(&bar, box).top;
    const int width = RectIn(&bar, &bar.m_wndGroups).Width();
    const int content = bar.m_wndGroups.GetContentHeight();
    ASSERT_GT(content, 100);
    for (const int cy :
         {listTop + content + 200, listTop + content + 30, listTop + content - 40, listTop + 10, 20}) {
        SCOPED_TRACE(cy);
        bar.MoveWindow(0, 0, 200, cy);
        const int h = std::max(0, std::min(cy - listTop - 30, content));
        const CRect list = RectIn(&bar, &bar.m_wndGroups);
        EXPECT_EQ(list.top, listTop);
        EXPECT_EQ(list.Width(), width);
        EXPECT_EQ(list.Height(), h);
        EXPECT_EQ(RectIn(&bar, box).Height(), std::max(0, std::min(cy - boxTop - 20, h + 20)));
    }
}

// The bar as the program shows it, saved beside the test program.
TEST_F(NavigationBar, DrawsTheBar)
{
    BarFrame* frame = MakeFrame(800, 640);
    ASSERT_NE(frame, nullptr);
    CMyDlgBar& bar = frame->bar;
    bar.m_wndSearch.SetWindowText("Hub");
    PumpPending();
    const QImage image = Render(bar.m_hWnd);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("navigation_bar.png"))));
    auto at = [&](CPoint p) {
        const QColor c = image.pixelColor(p.x, p.y);
        return RGB(c.red(), c.green(), c.blue());
    };
    const CRect searchBox = RectIn(&bar, bar.GetDlgItem(IDC_SEARCH_BOX));
    const CRect listBox = RectIn(&bar, bar.GetDlgItem(IDC_LIST_BOX));
    EXPECT_EQ(at(CPoint(2, 2)), 0x9C7048u);                                           // bar
    EXPECT_EQ(at(CPoint(searchBox.left + 3, searchBox.CenterPoint().y)), 0xF4E8DCu);  // box fill
    EXPECT_EQ(at(CPoint(searchBox.left, searchBox.CenterPoint().y)), 0x6E4A2Cu);      // box frame
    EXPECT_EQ(at(CPoint(listBox.CenterPoint().x, listBox.bottom - 3)), 0xF4E8DCu);
    EXPECT_EQ(at(CPoint(listBox.CenterPoint().x, listBox.bottom + 3)), 0x9C7048u);
}

// A view with a navigation menu, as the library's frame shows it in its side bar.
class NavigationView : public CMainChildDlg
{
public:
    NavigationView()
    {
        m_nTemplateId = IDD_SIDE_DIALOG_BAR;
        m_nNavigationMenuId = IDR_NAVIGATION_MENU;
    }
};

class PlainFrame : public CNewFrame
{
public:
    std::vector<UINT> heard;

protected:
    afx_msg void OnView(UINT nID) { heard.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlainFrame, CNewFrame)
ON_COMMAND_RANGE(kFirstViewCommand, kLastViewCommand, &PlainFrame::OnView)
END_MESSAGE_MAP()

// With the hooks installed a plain frame makes its side bar, which shows the view's navigation
// menu and passes the clicks to the frame; with its flag cleared (the main frame) it makes none.
TEST_F(NavigationBar, PlainFrameShowsTheSideBarThroughItsHooks)
{
    InstallSideDialogBar();
    auto* frame = new PlainFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Velmorant", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    hFrame = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    auto* side = dynamic_cast<CNewDialogBar*>(frame->m_pSideBar);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(frame->m_pChildFrame->m_pNavigationBar, side);
    EXPECT_TRUE(side->IsWindowVisible());
    EXPECT_EQ(side->GetDlgCtrlID(), static_cast<int>(IDW_SIDE_DIALOG_BAR));

    ASSERT_TRUE(frame->m_pChildFrame->SetView(new NavigationView, "Mitarbeiter"));
    PumpPending();
    EXPECT_EQ(side->GetNavigationMenu(), IDR_NAVIGATION_MENU);
    CNewGroupList* list = side->GetGroupList();
    ASSERT_EQ(list->GetGroupCount(), 3);
    // A second view with the same menu keeps the list as it stands.
    CNewGroupCtrl* first = list->GetGroup(0);
    ASSERT_TRUE(frame->m_pChildFrame->SetView(new NavigationView, "Mitarbeiter"));
    EXPECT_EQ(list->GetGroup(0), first);

    Click(list->GetGroup(2), ItemPoint(list->GetGroup(2), 0));
    PumpPending();
    EXPECT_EQ(frame->heard, std::vector<UINT>{32779});

    // The frame goes first and releases its bar afterwards.
    ::DestroyWindow(hFrame);
    PumpPending();

    BarFrame* main = MakeFrame();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->m_pSideBar, nullptr);
    EXPECT_EQ(main->m_pChildFrame->m_pNavigationBar, nullptr);
}

}  // namespace
