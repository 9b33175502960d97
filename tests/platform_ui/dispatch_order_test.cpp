// The order in which windows receive the messages of their life, as one table.
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

// Runs each row of one table as its own test on a parent window P and a child window C. A row may
// first prepare a state; then the shared log is emptied, the row's action runs, and the whole log
// must equal the expected list. Both windows write to the same log, so the order between parent
// and child is checked as well as the order within one window. The expected lists use only
// messages named here.
const std::vector<UINT> kWatched = {
    WM_NCCREATE,   WM_CREATE, WM_SIZE,       WM_MOVE,    WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
    WM_ERASEBKGND, WM_PAINT,  WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY,         WM_PARENTNOTIFY};

struct World
{
    // Declared before the windows that hold its address: members are destroyed in reverse order,
    // so the log outlives both, and the child goes before its parent.
    std::vector<LoggedMessage> log;
    LogWnd parent{"P", &log, kWatched};
    LogWnd child{"C", &log, kWatched};

    void MakeChild(DWORD style)
    {
        // The corners give a child of 100 by 50 at (10, 20), numbers the table relies on. The
        // parent must already have its window.
        ASSERT_TRUE(child.Create(nullptr, "child", style, R(10, 20, 110, 70), &parent, 7));
    }
};

struct OrderCase
{
    const char* name;
    std::function<void(World&)> prepare;  // not logged
    std::function<void(World&)> act;      // logged
    std::vector<LoggedMessage> expected;
};

void Visible(World& w)
{
    w.MakeChild(WS_CHILD | WS_VISIBLE);
}

const OrderCase kCases[] = {
    {"creation",
     nullptr,
     [](World& w) { w.MakeChild(WS_CHILD | WS_VISIBLE); },
     {{"C", WM_NCCREATE}, {"C", WM_CREATE}, {"C", WM_SIZE}, {"C", WM_MOVE}, {"P", WM_PARENTNOTIFY}}},
    {"paint erases before it paints",
     Visible,
     [](World& w) {
         // Has the child's size; render() draws at once, without an event loop.
         QImage img(100, 50, QImage::Format_ARGB32);
         WidgetOf(w.child.m_hWnd)->render(&img);
     },
     {{"C", WM_ERASEBKGND}, {"C", WM_PAINT}}},
    // The parent paints the child's area beneath it first: Qt composes children over their parent.
    {"invalidate without erase paints without erasing",
     [](World& w) {
         Visible(w);
         // The parent is created hidden. Showing it and pumping gets the first paints over with
         // before the log is cleared.
         w.parent.ShowWindow(SW_SHOWNA);
         PumpPending();
     },
     [](World& w) {
         w.child.Invalidate(FALSE);
         w.child.UpdateWindow();
     },
     {{"P", WM_ERASEBKGND}, {"P", WM_PAINT}, {"C", WM_PAINT}}},
    {"resize",
     Visible,
     [](World& w) { w.child.SetWindowPos(nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER); },
     {{"C", WM_WINDOWPOSCHANGING}, {"C", WM_WINDOWPOSCHANGED}, {"C", WM_SIZE}}},
    {"move",
     Visible,
     [](World& w) { w.child.MoveWindow(30, 40, 100, 50); },
     {{"C", WM_WINDOWPOSCHANGING}, {"C", WM_WINDOWPOSCHANGED}, {"C", WM_MOVE}}},
    {"the same place sends no size or move",
     Visible,
     [](World& w) { w.child.MoveWindow(10, 20, 100, 50); },
     {{"C", WM_WINDOWPOSCHANGING}, {"C", WM_WINDOWPOSCHANGED}}},
    {"a scroll bar added at run time changes the client size",
     Visible,
     [](World& w) { w.child.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED); },
     {{"C", WM_WINDOWPOSCHANGING}, {"C", WM_WINDOWPOSCHANGED}, {"C", WM_SIZE}}},
    {"show and hide only on a change",
     [](World& w) { w.MakeChild(WS_CHILD); },
     [](World& w) {
         w.child.ShowWindow(SW_SHOW);
         // Already visible, so this call logs nothing: three calls, two messages.
         w.child.ShowWindow(SW_SHOW);
         w.child.ShowWindow(SW_HIDE);
     },
     {{"C", WM_SHOWWINDOW}, {"C", WM_SHOWWINDOW}}},
    {"destroying a parent: WM_DESTROY parent first, WM_NCDESTROY children first",
     Visible,
     [](World& w) { w.parent.DestroyWindow(); },
     {{"P", WM_DESTROY}, {"C", WM_DESTROY}, {"C", WM_NCDESTROY}, {"P", WM_NCDESTROY}}},
    {"destroying a child tells the parent first",
     Visible,
     [](World& w) { w.child.DestroyWindow(); },
     {{"P", WM_PARENTNOTIFY}, {"C", WM_DESTROY}, {"C", WM_NCDESTROY}}},
};

class DispatchOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(DispatchOrder, MessagesArriveInOrder)
{
    World w;
    ASSERT_TRUE(w.parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr));
    if (GetParam().prepare) GetParam().prepare(w);
    // Drops what creating the parent and preparing have logged.
    w.log.clear();
    GetParam().act(w);
    EXPECT_EQ(w.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Life, DispatchOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                             std::string n = info.param.name;
                             // GoogleTest allows no blanks or punctuation in test names, so "show
                             // and hide only on a change" becomes
                             // "show_and_hide_only_on_a_change".
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
