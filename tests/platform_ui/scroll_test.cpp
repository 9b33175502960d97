// The standard scroll bars of a window.
#include "TestWindows.h"

#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Child window that records its scroll and size messages. By default it ignores scroll requests,
// which shows that the bar does not move by itself; with `follow` set it answers them by setting
// the position.
class Scrolled : public CWnd
{
public:
    std::vector<std::pair<UINT, UINT>> vscroll;  // code, position
    std::vector<std::pair<int, int>> sizes;
    bool follow = false;  // moves the bar as asked, as a window normally does

protected:
    // The message is recorded before `follow` is looked at, so the list is complete in both modes.
    // Page codes are recorded but move nothing.
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*)
    {
        vscroll.emplace_back(code, pos);
        if (!follow) return;
        int p = GetScrollPos(SB_VERT);
        if (code == SB_LINEDOWN) SetScrollPos(SB_VERT, p + 1);
        if (code == SB_LINEUP) SetScrollPos(SB_VERT, p - 1);
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) SetScrollPos(SB_VERT, static_cast<int>(pos));
    }
    afx_msg void OnSize(UINT, int cx, int cy) { sizes.emplace_back(cx, cy); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Scrolled, CWnd)
ON_WM_VSCROLL()
ON_WM_SIZE()
END_MESSAGE_MAP()

struct ScrollBars : ::testing::Test
{
    CWnd top;
    Scrolled win;
    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
        ASSERT_TRUE(
            win.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, R(0, 0, 200, 150), &top, 1));
        // Drops the sizes reported during creation, so that the tests see only those caused by
        // their own changes.
        win.sizes.clear();
    }
    void TearDown() override
    {
        // Destroys the child with its parent while both CWnd members still exist.
        top.DestroyWindow();
        PumpPending();
    }
    // Looks the bar up on each call; the tests use it on a window with a single bar.
    QScrollBar* Bar() { return WidgetOf(win.m_hWnd)->findChild<QScrollBar*>(); }
    QPoint Part(QStyle::SubControl part) { return ScrollBarPart(Bar(), part).center(); }
};

TEST_F(ScrollBars, ScrollInfoIsKeptWithThePositionInsideTheRange)
{
    CRect rc;
    win.GetClientRect(&rc);
    // The vertical bar takes 17 pixels of the window's 200, leaving 183.
    EXPECT_EQ(rc.Width(), 200 - 17);
    // Fields in order: size, mask, minimum 0, maximum 99, page 10, position 50, track position.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 50, 0};
    win.SetScrollInfo(SB_VERT, &si);
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(win.GetScrollInfo(SB_VERT, &got));
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 99);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 50);
    // Returns the position before the call, 50, and not the one now set.
    EXPECT_EQ(win.SetScrollPos(SB_VERT, 200), 50);
    // 200 is cut to the highest position that still shows a full page: 99 - 10 + 1 = 90.
    EXPECT_EQ(win.GetScrollPos(SB_VERT), 90);  // the last page begins at 90
    EXPECT_EQ(win.GetScrollLimit(SB_VERT), 90);
    win.SetScrollPos(SB_VERT, -5);
    EXPECT_EQ(win.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(Bar()->maximum(), 90);
    EXPECT_EQ(Bar()->pageStep(), 10);
}

TEST_F(ScrollBars, AnEmptyRangeHidesTheBarAndAWiderClientAreaIsReported)
{
    win.SetScrollRange(SB_VERT, 0, 0);
    EXPECT_FALSE(win.GetStyle() & WS_VSCROLL);
    // Exactly one size message, with the 17 pixels of the bar given back to the client area.
    EXPECT_EQ(win.sizes, (std::vector<std::pair<int, int>>{{200, 150}}));
    EXPECT_FALSE(Bar()->isVisibleTo(WidgetOf(win.m_hWnd)));

    // A range again: the bar comes back (also to a window created without one).
    win.SetScrollRange(SB_VERT, 0, 500);
    EXPECT_TRUE(win.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(win.sizes.back(), std::make_pair(183, 150));

    // A page covering the range hides it, unless it is to stay disabled.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0, 0};
    // The range 0 to 9 has ten positions and the page covers ten, so nothing can be scrolled.
    // SIF_DISABLENOSCROLL keeps the bar visible but disabled; the same values without it hide the
    // bar.
    win.SetScrollInfo(SB_VERT, &si);
    EXPECT_TRUE(win.GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(Bar()->isEnabled());
    si.fMask = SIF_RANGE | SIF_PAGE;
    win.SetScrollInfo(SB_VERT, &si);
    EXPECT_FALSE(win.GetStyle() & WS_VSCROLL);

    win.ShowScrollBar(SB_HORZ);
    CRect rc;
    win.GetClientRect(&rc);
    // The full width of 200 is back because the vertical bar is hidden; the horizontal one takes
    // its 17 pixels from the height.
    EXPECT_EQ(rc, R(0, 0, 200, 150 - 17));
}

TEST_F(ScrollBars, ClicksOnTheBarBecomeScrollCodesAndTheWindowMovesIt)
{
    win.SetScrollRange(SB_VERT, 0, 100);
    win.SetScrollPos(SB_VERT, 10);
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Part(QStyle::SC_ScrollBarAddLine));
    // A click gives the line code and then SB_ENDSCROLL. Both carry position 0, since only the
    // thumb codes report one.
    EXPECT_EQ(win.vscroll, (std::vector<std::pair<UINT, UINT>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(win.GetScrollPos(SB_VERT), 10);  // nobody moved it
    // The Qt bar must not run ahead of the window: its value stays at 10 until the window sets
    // another.
    EXPECT_EQ(Bar()->value(), 10);

    win.follow = true;
    win.vscroll.clear();
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Part(QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(win.vscroll.front(), std::make_pair(SB_LINEUP, 0u));
    EXPECT_EQ(win.GetScrollPos(SB_VERT), 9);
    EXPECT_EQ(Bar()->value(), 9);

    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Part(QStyle::SC_ScrollBarAddPage));
    // The list still holds the two entries of the previous click, so the page click begins at
    // index 2.
    EXPECT_EQ(win.vscroll[2].first, SB_PAGEDOWN);
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenEndsWithItsPosition)
{
    win.follow = true;
    win.SetScrollRange(SB_VERT, 0, 100);
    // Taken before the drag, because the slider's centre moves along with the position.
    const QPoint thumb = Part(QStyle::SC_ScrollBarSlider);
    QTest::mousePress(Bar(), Qt::LeftButton, {}, thumb);
    QTest::mouseMove(Bar(), thumb + QPoint(0, 40));
    QTest::mouseRelease(Bar(), Qt::LeftButton, {}, thumb + QPoint(0, 40));
    // At least one track message, the final position and the end code; the indexing below depends
    // on it.
    ASSERT_GE(win.vscroll.size(), 3u);
    EXPECT_EQ(win.vscroll.front().first, SB_THUMBTRACK);
    const UINT tracked = win.vscroll.front().second;
    EXPECT_GT(tracked, 0u);
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    win.GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS);
    // The track position stays readable after the release and equals the one in the message.
    EXPECT_EQ(static_cast<UINT>(si.nTrackPos), tracked);
    const auto n = win.vscroll.size();
    // The last two messages have a fixed order: the final thumb position, then the end of
    // scrolling.
    EXPECT_EQ(win.vscroll[n - 2], std::make_pair(SB_THUMBPOSITION, tracked));
    EXPECT_EQ(win.vscroll[n - 1].first, SB_ENDSCROLL);
    EXPECT_EQ(win.GetScrollPos(SB_VERT), static_cast<int>(tracked));
}

TEST_F(ScrollBars, TheBarsOfADisabledTopLevelWindowTakeNoClicks)
{
    win.SetScrollRange(SB_VERT, 0, 100);
    // Only the top window is disabled, not the child that owns the bar, so the block has to reach
    // down to it.
    top.EnableWindow(FALSE);  // as a modal dialog does to its owner
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Part(QStyle::SC_ScrollBarAddLine));
    EXPECT_TRUE(win.vscroll.empty());
    top.EnableWindow(TRUE);
    // The same click works again, which shows that it did hit the arrow and was held back by the
    // disabled window.
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Part(QStyle::SC_ScrollBarAddLine));
    EXPECT_FALSE(win.vscroll.empty());
}

}  // namespace

// A combo box's scroll styles are its drop-down list's: the field itself has no bar beside it.
TEST_F(ScrollBars, AComboBoxKeepsItsScrollStylesForItsList)
{
    for (DWORD kind : {DWORD(CBS_DROPDOWN), DWORD(CBS_DROPDOWNLIST)}) {
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | kind, R(0, 160, 150, 260), &top, 7));
        CRect window, client;
        combo.GetWindowRect(&window);
        combo.GetClientRect(&client);
        // Equal widths mean that no bar takes room from the field, although WS_VSCROLL stays in
        // the style checked below.
        EXPECT_EQ(window.Width(), client.Width()) << kind;
        EXPECT_EQ(nullptr, WidgetOf(combo.m_hWnd)->findChild<QScrollBar*>()) << kind;
        EXPECT_TRUE(combo.GetStyle() & WS_VSCROLL);
        combo.DestroyWindow();
    }
}
