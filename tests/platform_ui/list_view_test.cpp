// The list view and its header: which changes the parent hears and in what order, check boxes,
// owner-drawn rows, geometry after a column drag, sorting, scrolling, and handlers that tear the
// list down from inside its notifications.
#include "TestWindows.h"

#include <QDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr UINT kList = 50;

// One LVN_ITEMCHANGED as the parent heard it.
struct Change
{
    int item;
    UINT oldState;
    UINT newState;
    bool operator==(const Change& o) const
    {
        return item == o.item && oldState == o.oldState && newState == o.newState;
    }
};

std::ostream& operator<<(std::ostream& os, const Change& c)
{
    return os << c.item << ":" << std::hex << c.oldState << "->" << c.newState << std::dec;
}

class ListParent : public CWnd
{
public:
    std::vector<Heard> heard;
    std::vector<Change> changes;
    std::vector<DRAWITEMSTRUCT> drawn;
    int rowHeight = 0;  // the answer to WM_MEASUREITEM; 0 leaves the default
    bool refuseChanging = false;
    std::function<void(UINT code)> onNotify;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        heard.push_back({static_cast<UINT>(hdr->idFrom), hdr->code});
        if (hdr->code == LVN_ITEMCHANGED) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
        }
        if (hdr->code == LVN_ITEMCHANGING && refuseChanging) {
            *pResult = TRUE;
            return TRUE;
        }
        if (onNotify) onNotify(hdr->code);
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM && rowHeight) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(rowHeight);
            return TRUE;
        }
        if (message == WM_DRAWITEM) drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A list whose handler of WM_HSCROLL reads the scroll position after the default, as a footer
// strip following the columns does.
class FooterList : public CListCtrl
{
public:
    std::vector<int> positions;

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
        positions.push_back(GetScrollPos(SB_HORZ));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FooterList, CListCtrl)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

struct ListView : ::testing::Test
{
    CWnd top;
    ListParent* parent = new ListParent;  // may be destroyed by a handler
    FooterList list;

    // The vertical scroll bar's range end, which follows the list's layout.
    int VerticalRangeEnd()
    {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
        ::GetScrollInfo(list.m_hWnd, SB_VERT, &si);
        return si.nMax;
    }
    // Every row's texts, column 0 first.
    void ExpectTexts(const std::vector<std::vector<CString>>& expected)
    {
        ASSERT_EQ(list.GetItemCount(), static_cast<int>(expected.size()));
        for (size_t row = 0; row < expected.size(); ++row)
            for (size_t sub = 0; sub < expected[row].size(); ++sub)
                EXPECT_STREQ(list.GetItemText(static_cast<int>(row), static_cast<int>(sub)), expected[row][sub])
                    << row << "/" << sub;
    }

    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr));
        ASSERT_TRUE(parent->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 420, 320), &top, 100));
    }
    void Make(DWORD style, DWORD exStyle = 0, int rows = 5)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | style, R(10, 10, 310, 210),
                                parent, kList));
        list.SetExtendedStyle(exStyle);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Stunden", LVCFMT_RIGHT, 80);
        list.InsertColumn(2, "Gruppe", LVCFMT_LEFT, 60);
        for (int i = 0; i < rows; ++i) {
            const CString name = CString("Zeile ") + CString(std::to_string(i).c_str());
            list.InsertItem(i, name);
            list.SetItemText(i, 1, "8,5");
            list.SetItemText(i, 2, i % 2 ? "Büro" : "Lager");
            list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        }
        Clear();
    }
    void Clear()
    {
        parent->heard.clear();
        parent->changes.clear();
    }
    void TearDown() override
    {
        top.DestroyWindow();
        PumpPending();
        delete parent;
    }
    CPoint CenterOf(int row, int sub, int area = LVIR_LABEL)
    {
        CRect r;
        EXPECT_TRUE(list.GetSubItemRect(row, sub, area, r));
        return r.CenterPoint();
    }
    void Click(CPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(WidgetOf(list.m_hWnd), button, mods, QPoint(p.x, p.y));
    }
    // The events of a real double click: press, release, double click, release.
    void DoubleClick(CPoint p)
    {
        QWidget* w = WidgetOf(list.m_hWnd);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(p.x, p.y));
        QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(p.x, p.y));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(p.x, p.y));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(WidgetOf(list.m_hWnd), key, mods);
    }
    HWND Header() { return list.GetHeaderCtrl()->m_hWnd; }
    // The user drags the divider at the right edge of a column by dx pixels.
    void DragDivider(int col, int dx)
    {
        CRect r;
        ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(col, &r));
        const int y = r.Height() / 2;
        ::SendMessage(Header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right, y));
        ::SendMessage(Header(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + dx / 2, y));
        ::SendMessage(Header(), WM_LBUTTONUP, 0, MAKELPARAM(r.right + dx, y));
    }
    std::vector<int> Selected()
    {
        std::vector<int> out;
        POSITION pos = list.GetFirstSelectedItemPosition();
        while (pos) out.push_back(list.GetNextSelectedItem(pos));
        return out;
    }
};

TEST_F(ListView, ChangesByCodeAndByTheUserSendWhatWindowsSends)
{
    const Heard changing{kList, LVN_ITEMCHANGING}, changed{kList, LVN_ITEMCHANGED}, click{kList, NM_CLICK},
        dblclk{kList, NM_DBLCLK}, rclick{kList, NM_RCLICK}, key{kList, LVN_KEYDOWN},
        column{kList, LVN_COLUMNCLICK}, hClick{0, HDN_ITEMCLICK}, begin{0, HDN_BEGINTRACK},
        track{0, HDN_TRACK}, hChanging{0, HDN_ITEMCHANGING}, hChanged{0, HDN_ITEMCHANGED},
        end{0, HDN_ENDTRACK}, divider{0, HDN_DIVIDERDBLCLICK};
    Make(LVS_SINGLESEL | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT);
    struct Case
    {
        const char* what;
        std::function<void(ListView&)> act;
        std::vector<Heard> expected;
    };
    const Case cases[] = {
        {"SetItemState by code",
         [](ListView& t) { t.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); },
         {changing, changed}},
        {"SetItemState to the state it has",
         [](ListView& t) { t.list.SetItemState(1, 0, LVIS_SELECTED); },
         {}},
        {"SetItemText of a sub-item, inserting and deleting rows",
         [](ListView& t) {
             t.list.SetItemText(0, 1, "9");
             t.list.InsertItem(5, "neu");
             t.list.DeleteItem(5);
         },
         {}},
        {"DeleteAllItems", [](ListView& t) { t.list.DeleteAllItems(); }, {}},
        {"SetColumnWidth, SetColumn and the column order by code",
         [](ListView& t) {
             t.list.SetColumnWidth(1, 120);
             LVCOLUMN col{LVCF_TEXT, 0, 0, const_cast<LPSTR>("Std."), 0, 0, 0, 0};
             t.list.SetColumn(1, &col);
             int order[] = {2, 0, 1};
             t.list.SetColumnOrderArray(3, order);
         },
         {}},
        {"a click on a row", [](ListView& t) { t.Click(t.CenterOf(2, 1)); }, {changing, changed, click}},
        {"a click below the rows", [](ListView& t) { t.Click(CPoint(50, 180)); }, {click}},
        {"a double click on a row",
         [](ListView& t) { t.DoubleClick(t.CenterOf(2, 0)); },
         {changing, changed, click, dblclk}},
        {"a right click on a row",
         [](ListView& t) { t.Click(t.CenterOf(3, 0), Qt::RightButton); },
         {changing, changed, rclick}},
        {"the down arrow", [](ListView& t) { t.Key(Qt::Key_Down); }, {key, changing, changed}},
        {"a click on a column title",
         [](ListView& t) {
             CRect r;
             t.list.GetHeaderCtrl()->GetItemRect(1, &r);
             QTest::mouseClick(WidgetOf(t.Header()), Qt::LeftButton, {},
                               QPoint(r.CenterPoint().x, r.CenterPoint().y));
         },
         {hClick, column}},
        {"the user dragging a divider",
         [](ListView& t) { t.DragDivider(0, 30); },
         {begin, track, hChanging, hChanged, track, hChanging, hChanged, end}},
        {"a double click on a divider",
         [](ListView& t) {
             CRect r;
             t.list.GetHeaderCtrl()->GetItemRect(0, &r);
             ::SendMessage(t.Header(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.right, 5));
         },
         {divider}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (list.GetItemCount() < 5) list.InsertItem(list.GetItemCount(), "neu");
        list.SetFocus();
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        PumpPending();
        Clear();
        c.act(*this);
        EXPECT_EQ(parent->heard, c.expected);
    }
}

TEST_F(ListView, TheOldSelectionGoesBeforeTheNewOneComesForAClickAndForAnArrowKey)
{
    Make(LVS_SINGLESEL, LVS_EX_FULLROWSELECT);
    list.SetFocus();
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Clear();
    Click(CenterOf(2, 2));
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_EQ(parent->changes, (std::vector<Change>{{0, both, 0}, {2, 0, both}}));
    EXPECT_EQ(list.GetSelectionMark(), 2);
    Clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(parent->changes, (std::vector<Change>{{2, both, 0}, {3, 0, both}}));
    // A refused change leaves both rows as they were.
    Clear();
    parent->refuseChanging = true;
    Key(Qt::Key_Up);
    EXPECT_TRUE(parent->changes.empty());
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    // A single-selection list keeps one row selected when code selects another.
    parent->refuseChanging = false;
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

TEST_F(ListView, KeysAndClicksOfAMultipleSelection)
{
    Make(LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT, 8);
    list.SetFocus();
    Click(CenterOf(1, 0));
    Click(CenterOf(3, 0), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    Click(CenterOf(5, 0), Qt::LeftButton, Qt::ShiftModifier);  // from the mark, 3
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5}));
    // A right click on a selected row keeps the selection; on another row it selects that one.
    Click(CenterOf(4, 0), Qt::RightButton);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5}));
    Click(CenterOf(7, 0), Qt::RightButton);
    EXPECT_EQ(Selected(), std::vector<int>{7});
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelectedCount(), 8U);
    Key(Qt::Key_Home);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    Key(Qt::Key_End);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 7);
    Click(CPoint(200, 190));  // below the rows: nothing stays selected
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListView, CheckBoxesToggleByAClickOnTheBoxAndBySpace)
{
    Make(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list.SetFocus();
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetCheck(3);
    Clear();
    EXPECT_FALSE(list.GetCheck(1));
    EXPECT_TRUE(list.GetCheck(3));
    const UINT unchecked = INDEXTOSTATEIMAGEMASK(1), checked = INDEXTOSTATEIMAGEMASK(2);
    // The box of row 2: its check changes, the selection stays on row 1.
    UINT flags = 0;
    const CPoint box(8, CenterOf(2, 0, LVIR_BOUNDS).y);
    EXPECT_EQ(list.HitTest(box, &flags), 2);
    EXPECT_EQ(flags, LVHT_ONITEMSTATEICON);
    Click(box);
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_EQ(parent->changes, (std::vector<Change>{{2, unchecked, checked}}));
    EXPECT_EQ(Selected(), std::vector<int>{1});
    // Space toggles the focused row.
    Clear();
    Key(Qt::Key_Space);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(parent->changes, (std::vector<Change>{{1, unchecked | LVIS_SELECTED | LVIS_FOCUSED,
                                                     checked | LVIS_SELECTED | LVIS_FOCUSED}}));
    Key(Qt::Key_Space);
    EXPECT_FALSE(list.GetCheck(1));
    // A refused change keeps the check.
    parent->refuseChanging = true;
    Click(box);
    EXPECT_TRUE(list.GetCheck(2));
}

TEST_F(ListView, OwnerDrawnRowsTakeTheirHeightFromTheParentAndAreDrawnOneByOne)
{
    parent->rowHeight = 36;
    Make(LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT, 20);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CRect r0, r1;
    ASSERT_TRUE(list.GetItemRect(0, &r0, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &r1, LVIR_BOUNDS));
    EXPECT_EQ(r0.Height(), 36);
    EXPECT_EQ(r1.top, r0.bottom);
    CRect client;
    list.GetClientRect(&client);
    CRect header;
    list.GetHeaderCtrl()->GetClientRect(&header);
    EXPECT_EQ(r0.top, header.Height());
    EXPECT_EQ(list.GetCountPerPage(), (client.Height() - header.Height()) / 36);

    parent->drawn.clear();
    Render(list.m_hWnd);
    // One WM_DRAWITEM per row shown, the partly shown one included, with the row's bounds.
    ASSERT_EQ(static_cast<int>(parent->drawn.size()), list.GetCountPerPage() + 1);
    const DRAWITEMSTRUCT& d = parent->drawn[1];
    EXPECT_EQ(d.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(d.itemID, 1U);
    EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_TRUE(d.itemState & ODS_SELECTED);
    EXPECT_EQ(d.itemData, 101U);
    EXPECT_EQ(CRect(d.rcItem), r1);
}

TEST_F(ListView, AParentAnsweringNoHeightStillGetsRowsOfOnePixelAtLeast)
{
    parent->rowHeight = 0;
    // WM_MEASUREITEM passes through with its default; a zero answer must not give empty rows.
    struct ZeroParent : ListParent
    {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_MEASUREITEM) {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 0;
                return TRUE;
            }
            return ListParent::WindowProc(message, wParam, lParam);
        }
    };
    ZeroParent zero;
    ASSERT_TRUE(zero.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 200), &top, 101));
    CListCtrl l;
    ASSERT_TRUE(
        l.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, R(0, 0, 150, 150), &zero, 7));
    l.InsertColumn(0, "a", LVCFMT_LEFT, 50);
    l.InsertItem(0, "x");
    CRect r;
    ASSERT_TRUE(l.GetItemRect(0, &r, LVIR_BOUNDS));
    EXPECT_GE(r.Height(), 1);
    EXPECT_GT(l.GetCountPerPage(), 0);
    Render(l.m_hWnd);
    l.DestroyWindow();
    zero.DestroyWindow();
}

TEST_F(ListView, HitTestsAndSubItemRectanglesFollowAColumnDragAndTheOrder)
{
    Make(0, 0);
    DragDivider(0, 40);
    EXPECT_EQ(list.GetColumnWidth(0), 140);
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
    EXPECT_EQ(cell.left, 140);
    EXPECT_EQ(cell.right, 220);
    ASSERT_TRUE(list.GetSubItemRect(1, 0, LVIR_BOUNDS, cell));  // sub-item 0: the whole row
    EXPECT_EQ(cell.left, 0);
    EXPECT_EQ(cell.right, 280);

    struct Case
    {
        int x;
        bool fullRow;
        int item;
        int subItem;
    };
    const int y = CenterOf(1, 0).y;
    for (const Case c : {Case{150, false, -1, 1}, Case{150, true, 1, 1}, Case{139, false, 1, 0},
                         Case{230, true, 1, 2}, Case{285, true, -1, -1}}) {
        SCOPED_TRACE(c.x);
        list.SetExtendedStyle(c.fullRow ? LVS_EX_FULLROWSELECT : 0);
        EXPECT_EQ(list.HitTest(CPoint(c.x, y)), c.item);
        LVHITTESTINFO info{{c.x, y}, 0, -1, 0};
        const int sub = list.SubItemHitTest(&info);
        EXPECT_EQ(sub, c.subItem < 0 ? -1 : 1);
        if (c.subItem >= 0) {
            EXPECT_EQ(info.iSubItem, c.subItem);
        }
    }
    // Shown in the order 2, 0, 1: column 2 comes first.
    int order[] = {2, 0, 1};
    ASSERT_TRUE(list.SetColumnOrderArray(3, order));
    ASSERT_TRUE(list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell));
    EXPECT_EQ(cell.left, 0);
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_LABEL, cell));
    EXPECT_EQ(cell.left, 200);
    LVHITTESTINFO info{{30, y}, 0, -1, 0};
    EXPECT_EQ(list.SubItemHitTest(&info), 1);
    EXPECT_EQ(info.iSubItem, 2);
}

int CALLBACK ByGroupThenNothing(LPARAM a, LPARAM b, LPARAM)
{
    return static_cast<int>(a % 2) - static_cast<int>(b % 2);
}

int CALLBACK AlwaysAfter(LPARAM, LPARAM, LPARAM)
{
    return 1;
}

// Looks both rows up during the sort, as the program's comparisons do.
int CALLBACK ByFoundText(LPARAM a, LPARAM b, LPARAM list)
{
    auto* l = reinterpret_cast<CListCtrl*>(list);
    LVFINDINFO fa{LVFI_PARAM, nullptr, a, {0, 0}, 0}, fb{LVFI_PARAM, nullptr, b, {0, 0}, 0};
    const int ia = l->FindItem(&fa), ib = l->FindItem(&fb);
    return l->GetItemText(ib, 0).Compare(l->GetItemText(ia, 0));  // descending
}

TEST_F(ListView, SortingByACallbackIsStableAndSurvivesAComparisonThatIsNoOrder)
{
    Make(0, 0, 9);
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    auto data = [&] {
        std::vector<int> out;
        for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(static_cast<int>(list.GetItemData(i)));
        return out;
    };
    ASSERT_TRUE(list.SortItems(&ByGroupThenNothing, 0));
    EXPECT_EQ(data(), (std::vector<int>{100, 102, 104, 106, 108, 101, 103, 105, 107}));
    EXPECT_EQ(list.GetItemText(2, 0), "Zeile 4");  // the cells and the state go with the row
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);

    ASSERT_TRUE(list.SortItems(&AlwaysAfter, 0));
    std::vector<int> all = data();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108}));

    ASSERT_TRUE(list.SortItems(&ByFoundText, reinterpret_cast<DWORD_PTR>(&list)));
    EXPECT_EQ(data(), (std::vector<int>{108, 107, 106, 105, 104, 103, 102, 101, 100}));
}

TEST_F(ListView, EnsureVisibleTopIndexAndRowsPerPageAgree)
{
    Make(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 60);
    const int perPage = list.GetCountPerPage();
    ASSERT_GT(perPage, 3);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_TRUE(list.EnsureVisible(30, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 30 - perPage + 1);
    EXPECT_TRUE(list.EnsureVisible(31 - perPage, FALSE));  // already shown: no scroll
    EXPECT_EQ(list.GetTopIndex(), 30 - perPage + 1);
    EXPECT_TRUE(list.EnsureVisible(5, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 5);
    EXPECT_FALSE(list.EnsureVisible(60, FALSE));
    CRect r;
    ASSERT_TRUE(list.GetItemRect(5, &r, LVIR_BOUNDS));
    CRect header;
    list.GetHeaderCtrl()->GetClientRect(&header);
    EXPECT_EQ(r.top, header.Height());
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 5);

    // Page Down goes to the page's last row first, then a page further; End scrolls to the end.
    list.SetFocus();
    list.SetItemState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 5 + perPage - 1);
    EXPECT_EQ(list.GetTopIndex(), 5);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 5 + 2 * perPage - 1);
    Key(Qt::Key_End);
    EXPECT_EQ(list.GetTopIndex(), 60 - perPage);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(ListView, TheHorizontalScrollPositionReachesTheListsOwnHandler)
{
    Make(0, LVS_EX_FULLROWSELECT);
    list.SetColumnWidth(2, 400);  // 580 wide in a list of less than 300
    CRect before;
    ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, before));
    list.Scroll(CSize(50, 0));
    EXPECT_EQ(list.GetScrollPos(SB_HORZ), 50);
    EXPECT_EQ(list.positions, std::vector<int>{50});
    CRect after;
    ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, after));
    EXPECT_EQ(after.left, before.left - 50);
    CRect header;
    list.GetHeaderCtrl()->GetWindowRect(&header);
    list.ScreenToClient(&header);
    EXPECT_EQ(header.left, -50);
    // The right arrow and the bar's own actions go the same way.
    list.SetFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(list.positions.back(), 60);
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0));
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.positions.back(), 580 - client.Width());
    // Narrowing the columns brings the position back inside the range.
    list.SetColumnWidth(2, 10);
    EXPECT_EQ(list.GetScrollPos(SB_HORZ), 0);
}

TEST_F(ListView, AClickHandlerMayEmptyTheListOrDestroyItsParent)
{
    Make(0, LVS_EX_FULLROWSELECT);
    parent->onNotify = [&](UINT code) {
        if (code == NM_CLICK) list.DeleteAllItems();
    };
    Click(CenterOf(1, 0));
    EXPECT_EQ(list.GetItemCount(), 0);
    DoubleClick(CPoint(40, 40));
    PumpPending();

    list.InsertItem(0, "a");
    parent->onNotify = [&](UINT code) {
        if (code == NM_CLICK || code == NM_RCLICK) parent->DestroyWindow();
    };
    const CPoint p = CenterOf(0, 0);
    Click(p);
    PumpPending();
    EXPECT_FALSE(::IsWindow(list.m_hWnd));
}

TEST_F(ListView, AHandlerOfTheSelectionChangeMayDestroyTheParentMidwayThroughAKey)
{
    Make(LVS_SINGLESEL, LVS_EX_FULLROWSELECT);
    list.SetFocus();
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The old row's deselection comes first; the parent goes there, before the new row's turn.
    parent->onNotify = [&](UINT code) {
        if (code == LVN_ITEMCHANGED) parent->DestroyWindow();
    };
    Clear();
    Key(Qt::Key_Down);
    PumpPending();
    EXPECT_FALSE(::IsWindow(list.m_hWnd));
    EXPECT_EQ(parent->changes.size(), 1U);
}

TEST_F(ListView, AReportWithCheckBoxesAndAGrid)
{
    Make(LVS_SHOWSELALWAYS, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, 6);
    list.SetCheck(0);
    list.SetCheck(3);
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const QImage image = Render(list.m_hWnd);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("listview.png"))));
    // The checked box of row 0 has dark pixels inside it; row 1's box is empty inside.
    CRect row0, row1;
    list.GetItemRect(0, &row0, LVIR_BOUNDS);
    list.GetItemRect(1, &row1, LVIR_BOUNDS);
    auto darkInBox = [&](const CRect& row) {
        int n = 0;
        for (int x = 3; x < 13; ++x)
            for (int y = row.top + 3; y < row.bottom - 3; ++y)
                if (qGray(image.pixel(x + 1, y + 1)) < 80) ++n;  // +1: the border
        return n;
    };
    EXPECT_GT(darkInBox(row0), 5);
    EXPECT_EQ(darkInBox(row1), 0);
}

// The focus frame of a row shows whole: its lower edge lies above the grid line that ends the row.
TEST_F(ListView, TheFocusFrameOfARowShowsInsideTheGrid)
{
    Make(0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, 3);
    list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    ::SetFocus(nullptr);
    const QImage off = Render(list.m_hWnd);
    list.SetFocus();
    const QImage on = Render(list.m_hWnd);
    const QRect place = RowPlaceInPicture(list.m_hWnd, 1);
    EXPECT_TRUE(place.contains(Differing(off, on)));
    EXPECT_GT(DifferingOnLine(off, on, place.bottom() - 1, place.left(), place.right()), place.width() / 4);
}

}  // namespace

namespace {

TEST_F(ListView, OwnerDrawnRowsGetTheGridOverThem)
{
    parent->rowHeight = 20;
    Make(LVS_OWNERDRAWFIXED, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, 4);
    const QImage image = Render(list.m_hWnd);
    CRect r0;
    ASSERT_TRUE(list.GetItemRect(0, &r0, LVIR_BOUNDS));
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const QRgb grid = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    const int mid = r0.top + r0.Height() / 2;
    // +1: the border
    EXPECT_EQ(image.pixel(40 + 1, r0.bottom - 1 + 1), grid);  // under the row
    EXPECT_EQ(image.pixel(99 + 1, mid + 1), grid);            // at column 0's right edge
    EXPECT_NE(image.pixel(40 + 1, mid + 1), grid);            // inside the row
}

}  // namespace

namespace {

// With sub-item images a sub-item's icon takes room only when it has an image: a cell without
// one is label all over, so an owner-drawn row fills its whole width.
TEST_F(ListView, ASubItemWithoutAnImageIsLabelAllOver)
{
    Make(LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES, 2);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
    list.SetImageList(&images, LVSIL_SMALL);
    ASSERT_TRUE(list.SetItem(1, 1, LVIF_IMAGE, nullptr, 0, 0, 0, 0));
    CRect bounds, label;
    ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, bounds));
    ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_LABEL, label));
    EXPECT_EQ(bounds.left, label.left);
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_LABEL, label));
    EXPECT_EQ(bounds.left + 16, label.left);  // the image's room
    list.SetImageList(nullptr, LVSIL_SMALL);
}

}  // namespace

// Rows added with redraw off lay the list out once: the scroll bar follows when redraw comes
// back, when the list is shown, or when a question about its geometry comes first.
// A row inserted with its cells' texts in one step is the row inserted and then filled cell by
// cell: texts, data, the rows after it, and no layout while redraw is off.
TEST_F(ListView, ARowInsertedWithItsTextsIsTheRowFilledCellByCell)
{
    Make(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 3);
    list.SetRedraw(FALSE);
    const LPCTSTR texts[] = {"7,25", nullptr, "Notiz"};
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 1;
    item.pszText = const_cast<LPTSTR>("Neu");
    item.lParam = 42;
    ASSERT_EQ(list.InsertRow(&item, texts, 3), 1);
    item.iItem = 99;  // past the end: appended, as by LVM_INSERTITEM
    ASSERT_EQ(list.InsertRow(&item, texts, 0), 4);
    EXPECT_EQ(VerticalRangeEnd(), 2) << "no layout while redraw is off";
    list.SetRedraw(TRUE);
    EXPECT_EQ(VerticalRangeEnd(), 4);
    ExpectTexts({{"Zeile 0", "8,5", "Lager", ""},
                 {"Neu", "7,25", "", "Notiz"},
                 {"Zeile 1", "8,5", "Büro", ""},
                 {"Zeile 2", "8,5", "Lager", ""},
                 {"Neu", "", "", ""}});
    EXPECT_EQ(list.GetItemData(1), 42u);
    EXPECT_EQ(list.GetItemData(2), 101u);
    EXPECT_TRUE(parent->changes.empty());
}

// Rows inserted together go in one after the other, each at its own index, as many inserts
// would put them; a refused row stops the rest, and the answer says how many went in.
TEST_F(ListView, RowsInsertedTogetherGoInInTurnAndStopAtTheFirstRefused)
{
    Make(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 3);
    list.SetRedraw(FALSE);
    const LPCTSTR first[] = {"1", nullptr, "x"};
    const auto row = [](int at, const char* text, const LPCTSTR* texts, int subItems, LPARAM data) {
        LVINSERTROW r{};
        r.item.mask = LVIF_TEXT | LVIF_PARAM;
        r.item.iItem = at;
        r.item.pszText = const_cast<LPTSTR>(text);
        r.item.lParam = data;
        r.subItemTexts = texts;
        r.subItems = subItems;
        return r;
    };
    LVINSERTROW rows[] = {row(0, "A", first, 3, 1), row(2, "B", nullptr, 0, 2), row(0, "refused", nullptr, 0, 3),
                          row(9, "C", nullptr, 0, 4)};
    rows[2].item.iSubItem = 1;
    EXPECT_EQ(list.InsertRows(rows, 4), 2);
    EXPECT_EQ(list.InsertRows(nullptr, 3), 0);
    EXPECT_EQ(VerticalRangeEnd(), 2) << "no layout while redraw is off";
    list.SetRedraw(TRUE);
    EXPECT_EQ(VerticalRangeEnd(), 4);
    ExpectTexts({{"A", "1", "", "x"},
                 {"Zeile 0", "8,5", "Lager", ""},
                 {"B", "", "", ""},
                 {"Zeile 1", "8,5", "Büro", ""},
                 {"Zeile 2", "8,5", "Lager", ""}});
    EXPECT_EQ(list.GetItemData(0), 1u);
    EXPECT_EQ(list.GetItemData(2), 2u);

    // With their lengths given, the texts are taken as long as those, not to their zero bytes.
    const char buffer[] = "Dx\0ein Text, der länger ist als fünfzehn Zeichen\0";
    const LPCTSTR cut[] = {buffer + 3, nullptr, buffer + 3};
    const int lengths[] = {1, static_cast<int>(std::strlen(buffer + 3)), 7, 3};
    LVINSERTROW measured = row(1, buffer, cut, 3, 5);
    measured.textLengths = lengths;
    EXPECT_EQ(list.InsertRows(&measured, 1), 1);
    ExpectTexts({{"A", "1", "", "x"},
                 {"D", "ein Text, der länger ist als fünfzehn Zeichen", "", "ein"},
                 {"Zeile 0", "8,5", "Lager", ""},
                 {"B", "", "", ""},
                 {"Zeile 1", "8,5", "Büro", ""},
                 {"Zeile 2", "8,5", "Lager", ""}});
}

// Rows inserted after all were deleted take over the old rows' storage: they carry nothing of
// them, neither texts beyond their own nor images, states or data.
TEST_F(ListView, RowsInsertedAfterAllWereDeletedCarryNothingOfTheOldRows)
{
    Make(LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES, 3);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
    list.SetImageList(&images, LVSIL_SMALL);
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(list.SetItem(row, 0, LVIF_IMAGE, nullptr, 0, 0, 0, 0));
        ASSERT_TRUE(list.SetItem(row, 2, LVIF_IMAGE, nullptr, 0, 0, 0, 0));
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemText(row, 1, "ein Text, der länger ist als fünfzehn Zeichen");
    }
    ASSERT_TRUE(list.DeleteAllItems());
    list.InsertItem(0, "neu");
    const LPCTSTR texts[] = {"kurz"};
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = 1;
    item.pszText = const_cast<LPTSTR>("zwei");
    ASSERT_EQ(list.InsertRow(&item, texts, 1), 1);
    item.mask = LVIF_PARAM;  // no text, no image: a row without cells
    item.iItem = 2;
    ASSERT_EQ(list.InsertRow(&item, nullptr, 0), 2);
    ExpectTexts({{"neu", "", ""}, {"zwei", "kurz", ""}, {"", "", ""}});
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.GetItemData(row), 0u) << row;
        EXPECT_EQ(list.GetItemState(row, LVIS_SELECTED), 0u) << row;
        for (int sub = 0; sub < 3; ++sub) {
            LVITEM got{};
            got.mask = LVIF_IMAGE;
            got.iItem = row;
            got.iSubItem = sub;
            ASSERT_TRUE(list.GetItem(&got));
            EXPECT_EQ(got.iImage, -1) << row << "/" << sub;
        }
    }
    list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(ListView, RowsAddedWithRedrawOffAreLaidOutOnceRedrawReturnsOrTheGeometryIsAsked)
{
    Make(LVS_SINGLESEL, LVS_EX_FULLROWSELECT, 0);
    auto range = [&] {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
        ::GetScrollInfo(list.m_hWnd, SB_VERT, &si);
        return si.nMax;
    };
    auto fill = [&](int rows) {
        list.SetRedraw(FALSE);
        list.DeleteAllItems();
        for (int i = 0; i < rows; ++i) {
            list.InsertItem(i, "Zeile");
            list.SetItemText(i, 1, "8,5");
        }
    };
    fill(80);
    EXPECT_EQ(range(), 0) << "no layout while redraw is off";
    list.SetRedraw(TRUE);
    EXPECT_EQ(range(), 79);

    fill(40);
    EXPECT_EQ(list.GetItemCount(), 40);
    const int perPage = list.GetCountPerPage();  // a question of geometry: laid out first
    EXPECT_EQ(range(), 39);
    ASSERT_TRUE(list.EnsureVisible(39, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 40 - perPage);
    list.SetRedraw(TRUE);

    list.ShowWindow(SW_HIDE);
    fill(70);
    list.ShowWindow(SW_SHOW);
    EXPECT_EQ(range(), 69);
    list.SetRedraw(TRUE);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

// Many cells read with one message are each what reading it alone gives: cut to the buffer, empty
// where a row has no such sub-item, nothing for rows past the end.
TEST_F(ListView, CellsReadAtOnceAreEachTheCellReadAlone)
{
    Make(LVS_SINGLESEL, 0, 3);
    list.SetItemText(1, 2, std::string(40, 'x').c_str());
    list.InsertItem(3, "kurz");  // no further cells
    constexpr int kLen = 16;
    std::vector<CString> texts{"davor"};
    EXPECT_EQ(list.GetItemTexts(1, 9, 4, kLen, texts), 3);
    ASSERT_EQ(texts.size(), 1U + 3 * 4);
    EXPECT_EQ(texts[0], "davor");
    for (int row = 1; row < 4; ++row)
        for (int sub = 0; sub < 4; ++sub) {
            char buffer[kLen] = "";
            list.GetItemText(row, sub, buffer, kLen);
            EXPECT_STREQ(texts[static_cast<size_t>(1 + (row - 1) * 4 + sub)], buffer) << row << "/" << sub;
        }
    EXPECT_EQ(texts[1 + 2].GetLength(), kLen - 1);  // row 1, sub-item 2: cut
    EXPECT_EQ(list.GetItemTexts(4, 2, 4, kLen, texts), 0);
    EXPECT_EQ(texts.size(), 1U + 3 * 4);
}
