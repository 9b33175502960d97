// The tab control: its items, its geometry, owner-drawn tabs, and which changes its parent hears.
#include "TestWindows.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The control's id, which its notifications and draw requests carry to the parent.
constexpr UINT kTab = 40;

// Records the notifications and draw requests of the tab control and, on demand, vetoes a change
// of tab.
class TabParent : public CWnd
{
public:
    std::vector<Heard> heard;
    // When set, TCN_SELCHANGING is answered with TRUE, which keeps the current tab selected.
    bool refuse = false;
    std::vector<DRAWITEMSTRUCT> drawn;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // Recorded before it is answered, so a refused change is listed too.
        heard.push_back({static_cast<UINT>(hdr->idFrom), hdr->code});
        if (hdr->code == TCN_SELCHANGING) {
            *pResult = refuse;
            // TRUE marks the notification as handled, so the value in *pResult counts as the
            // answer.
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The structure is copied because the pointer is only good while the message is being
        // handled. Nothing is painted here.
        if (message == WM_DRAWITEM) drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct TabControl : ::testing::Test
{
    CWnd top;
    TabParent parent;
    CTabCtrl tab;

    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 400, 300), &top, 100));
        ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, R(10, 10, 330, 230), &parent, kTab));
        // The data values are 11 plus the index; the owner-draw test relies on that to match each
        // request to its tab.
        tab.InsertItem(0, "Adresse", 11);
        tab.InsertItem(1, "Gruppen", 12);
        tab.InsertItem(2, "Memo", 13);
        tab.SetCurSel(0);
        // Drops whatever was heard during the set-up.
        parent.heard.clear();
    }
    void TearDown() override
    {
        // Destroying the top window takes the parent and the tab control with it.
        top.DestroyWindow();
        PumpPending();
    }
    // Clicks the middle of the tab as GetItemRect reports it, so a wrong rectangle would also make
    // the click tests fail.
    void ClickTab(int index)
    {
        CRect r;
        ASSERT_TRUE(tab.GetItemRect(index, &r));
        const CPoint c = r.CenterPoint();
        QTest::mouseClick(WidgetOf(tab.m_hWnd), Qt::LeftButton, {}, QPoint(c.x, c.y));
    }
};

TEST_F(TabControl, OnlyTheUsersChoiceOfAnotherTabIsHeardAndTheParentMayRefuseIt)
{
    const Heard changing{kTab, TCN_SELCHANGING}, change{kTab, TCN_SELCHANGE};
    struct Case
    {
        const char* what;
        std::function<void(TabControl&)> act;
        std::vector<Heard> expected;
        int selected;
    };
    // All cases start on tab 0 of three. Changes made by the program are silent; a change by the
    // user is announced with TCN_SELCHANGING and, unless refused, followed by TCN_SELCHANGE.
    const Case cases[] = {
        {"TCM_SETCURSEL", [](TabControl& t) { t.tab.SetCurSel(2); }, {}, 2},
        {"inserting and deleting tabs",
         [](TabControl& t) {
             t.tab.InsertItem(3, "neu");
             // Also brings the control back to three tabs, which the cases after this one count
             // on.
             t.tab.DeleteItem(3);
         },
         {},
         0},
        {"a click on another tab", [](TabControl& t) { t.ClickTab(1); }, {changing, change}, 1},
        {"a click on the current tab", [](TabControl& t) { t.ClickTab(0); }, {}, 0},
        {"a click refused at TCN_SELCHANGING",
         [](TabControl& t) {
             t.parent.refuse = true;
             // Only the question is heard, since the refusal stops the change before
             // TCN_SELCHANGE.
             t.ClickTab(2);
         },
         {changing},
         0},
        {"the right arrow key",
         [](TabControl& t) { QTest::keyClick(WidgetOf(t.tab.m_hWnd), Qt::Key_Right); },
         {changing, change},
         1},
        {"the left arrow key on the first tab",
         [](TabControl& t) { QTest::keyClick(WidgetOf(t.tab.m_hWnd), Qt::Key_Left); },
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tab.SetCurSel(0);
        // The arrow keys go to the control's widget, so it is given the focus first.
        tab.SetFocus();
        parent.refuse = false;
        // Cleared last, so the resets above do not count as part of the case.
        parent.heard.clear();
        c.act(*this);
        EXPECT_EQ(parent.heard, c.expected);
        EXPECT_EQ(tab.GetCurSel(), c.selected);
    }
}

TEST_F(TabControl, ItemsKeepTextAndDataAndTheSelectionFollowsDeletions)
{
    char text[32] = {};
    TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, text, sizeof text, 0, 0};
    ASSERT_TRUE(tab.GetItem(1, &item));
    EXPECT_STREQ(text, "Gruppen");
    EXPECT_EQ(item.lParam, 12);
    EXPECT_FALSE(tab.GetItem(3, &item));
    // A short buffer gets the text cut, with its zero.
    char shortText[4] = {};
    TCITEM cut{TCIF_TEXT, 0, 0, shortText, sizeof shortText, 0, 0};
    ASSERT_TRUE(tab.GetItem(0, &cut));
    // Four bytes hold three characters and the closing zero, so "Adresse" becomes "Adr".
    EXPECT_STREQ(shortText, "Adr");

    tab.SetCurSel(2);
    ASSERT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(tab.GetItemCount(), 2);
    EXPECT_EQ(tab.GetCurSel(), 1);  // "Memo" moved down with its tab
    ASSERT_TRUE(tab.DeleteItem(1));
    EXPECT_EQ(tab.GetCurSel(), -1);  // the selected tab went
    EXPECT_EQ(tab.SetCurSel(5), -1);
    // Only "Gruppen" is left at this point, so the appended tab gets index 1 and not the 9 asked
    // for.
    EXPECT_EQ(tab.InsertItem(9, "hinten"), 1);  // past the end: appended
    EXPECT_TRUE(tab.DeleteAllItems());
    EXPECT_EQ(tab.GetItemCount(), 0);
}

TEST_F(TabControl, ItemRectsHitTestsAndTheDisplayAreaAgree)
{
    CRect r0, r1;
    ASSERT_TRUE(tab.GetItemRect(0, &r0));
    ASSERT_TRUE(tab.GetItemRect(1, &r1));
    EXPECT_EQ(r1.left, r0.right);  // one row, side by side
    EXPECT_EQ(r1.top, r0.top);
    TCHITTESTINFO hit{r1.CenterPoint(), 0};
    EXPECT_EQ(tab.HitTest(&hit), 1);
    EXPECT_EQ(hit.flags, TCHT_ONITEM);
    // Inside the control, which is 320 by 220, but far below the row of tabs.
    hit.pt = CPoint(300, 200);
    EXPECT_EQ(tab.HitTest(&hit), -1);
    EXPECT_EQ(hit.flags, TCHT_NOWHERE);

    // The display area lies below the tabs, and adjusting back gives the window again.
    CRect client;
    tab.GetClientRect(&client);
    CRect display = client;
    // FALSE turns the window rectangle into the display area, and TRUE below turns it back.
    tab.AdjustRect(FALSE, &display);
    EXPECT_GE(display.top, r0.bottom);
    EXPECT_LT(display.Width(), client.Width());
    tab.AdjustRect(TRUE, &display);
    EXPECT_EQ(display, client);

    // Owner-drawn tabs take the size they are given.
    tab.ModifyStyle(0, TCS_OWNERDRAWFIXED);
    tab.SetItemSize(CSize(70, 25));
    // Measured on the last tab, to show that the size applies beyond the first one.
    ASSERT_TRUE(tab.GetItemRect(2, &r0));
    EXPECT_EQ(r0.Width(), 70);
    EXPECT_EQ(r0.Height(), 25);
}

TEST_F(TabControl, AnOwnerDrawnTabControlAsksItsParentToDrawEachTab)
{
    tab.ModifyStyle(0, TCS_OWNERDRAWFIXED);
    tab.SetCurSel(1);
    // Drops earlier draw requests, so exactly one per tab is left from the rendering below.
    parent.drawn.clear();
    Render(tab.m_hWnd);
    ASSERT_EQ(parent.drawn.size(), 3u);
    std::vector<UINT> ids, selected;
    for (const DRAWITEMSTRUCT& d : parent.drawn) {
        EXPECT_EQ(d.CtlType, ODT_TAB);
        EXPECT_EQ(d.CtlID, kTab);
        EXPECT_EQ(d.hwndItem, tab.m_hWnd);
        // For itemID 2 this is 13, the value given to "Memo" in SetUp.
        EXPECT_EQ(d.itemData, 11 + d.itemID);  // the tab's lParam
        CRect r;
        tab.GetItemRect(static_cast<int>(d.itemID), &r);
        EXPECT_EQ(CRect(d.rcItem), r);
        ids.push_back(d.itemID);
        if (d.itemState & ODS_SELECTED) selected.push_back(d.itemID);
    }
    EXPECT_EQ(ids, (std::vector<UINT>{0, 2, 1}));  // the selected tab last, over its neighbours
    EXPECT_EQ(selected, std::vector<UINT>{1});
    for (const DRAWITEMSTRUCT& d : parent.drawn) EXPECT_FALSE(d.itemState & ODS_FOCUS) << d.itemID;

    // With the focus the selected tab is told so and the control marks it over what the parent drew.
    const QImage unfocused = Render(tab.m_hWnd);
    tab.SetFocus();
    parent.drawn.clear();
    const QImage focused = Render(tab.m_hWnd);
    ASSERT_EQ(parent.drawn.size(), 3u);
    // Compares both ways: tab 1 must have ODS_FOCUS and the other tabs must not.
    for (const DRAWITEMSTRUCT& d : parent.drawn) EXPECT_EQ(d.itemID == 1, (d.itemState & ODS_FOCUS) != 0) << d.itemID;
    CRect r1;
    tab.GetItemRect(1, &r1);
    // The parent only records the requests and paints nothing, so the difference in the picture
    // has to come from the control's own focus mark.
    EXPECT_NE(focused.copy(r1.left, r1.top, r1.Width(), r1.Height()),
              unfocused.copy(r1.left, r1.top, r1.Width(), r1.Height()));
}

}  // namespace
