// Notifications from a child to its parent, their reflection back to the child, message-map
// inheritance, and subclassing a child.
#include "TestWindows.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Clicks buttons and sends WM_NOTIFY by hand, then checks who hears a notification and in what
// order: the child that reflects it, the parent, or both. The parent classes and the reflecting
// buttons append to one shared list, so comparing the list proves the order as well, and the
// fixture empties it before each test. BN_CLICKED comes from real mouse input, while NM_CLICK is
// made up by the fixture, whose return value shows whose result won. The last two tests set an
// object that subclasses an existing window against one that is only attached to it, with a list
// kept in the object itself.
std::vector<std::string> g_heard;

class NotifyParent : public CWnd
{
public:
    // Differs from the 9 that ReflectButton answers, so the value returned by SendNmClick tells
    // which side handled the message.
    LRESULT notifyResult = 5;

protected:
    afx_msg void OnClicked10() { g_heard.push_back("parent BN_CLICKED 10"); }
    afx_msg void OnClicked11() { g_heard.push_back("parent BN_CLICKED 11 (base map)"); }
    afx_msg void OnNotifyClick(NMHDR* hdr, LRESULT* result)
    {
        g_heard.push_back("parent NM_CLICK " + std::to_string(hdr->idFrom));
        *result = notifyResult;
    }
    DECLARE_MESSAGE_MAP()
};

// Entries match on both code and control id: NM_CLICK is handled for control 10 but not for 11.
BEGIN_MESSAGE_MAP(NotifyParent, CWnd)
ON_BN_CLICKED(10, &NotifyParent::OnClicked10)
ON_BN_CLICKED(11, &NotifyParent::OnClicked11)
ON_NOTIFY(NM_CLICK, 10, &NotifyParent::OnNotifyClick)
END_MESSAGE_MAP()

// A derived map: its own entry for 10 wins, 11 comes from the base.
class DerivedParent : public NotifyParent
{
protected:
    afx_msg void OnClicked10Derived() { g_heard.push_back("derived BN_CLICKED 10"); }
    DECLARE_MESSAGE_MAP()
};

// The second argument links this map to its base. A search that finds no entry here goes on in
// NotifyParent, which is how control 11 is still handled; naming CWnd instead would lose it.
BEGIN_MESSAGE_MAP(DerivedParent, NotifyParent)
ON_BN_CLICKED(10, &DerivedParent::OnClicked10Derived)
END_MESSAGE_MAP()

class ReflectButton : public CButton
{
public:
    BOOL passOn = FALSE;  // for the _EX forms: FALSE lets the parent hear it too

protected:
    afx_msg void OnClickedReflect() { g_heard.push_back("child BN_CLICKED"); }
    afx_msg void OnNotifyReflect(NMHDR*, LRESULT* result)
    {
        g_heard.push_back("child NM_CLICK");
        *result = 9;
    }
    DECLARE_MESSAGE_MAP()
};

// With the plain reflect macros the handlers return nothing and count as having dealt with the
// notification, so it ends at the child.
BEGIN_MESSAGE_MAP(ReflectButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, &ReflectButton::OnClickedReflect)
ON_NOTIFY_REFLECT(NM_CLICK, &ReflectButton::OnNotifyReflect)
END_MESSAGE_MAP()

class ReflectExButton : public CButton
{
protected:
    // The _EX forms return a BOOL: FALSE means not finished and sends the notification on to the
    // parent, TRUE would stop it here.
    afx_msg BOOL OnClickedReflect()
    {
        g_heard.push_back("child BN_CLICKED (ex)");
        return FALSE;
    }
    // The result is left untouched, so the value the sender gets back is the one the parent sets
    // afterwards.
    afx_msg BOOL OnNotifyReflect(NMHDR*, LRESULT*)
    {
        g_heard.push_back("child NM_CLICK (ex)");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectExButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &ReflectExButton::OnClickedReflect)
ON_NOTIFY_REFLECT_EX(NM_CLICK, &ReflectExButton::OnNotifyReflect)
END_MESSAGE_MAP()

struct Notify : ::testing::Test
{
    CWnd top;
    void SetUp() override
    {
        // The list is global and outlives each fixture, so entries of an earlier test would
        // otherwise show up in this one.
        g_heard.clear();
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        top.DestroyWindow();
        PumpPending();
    }
    LRESULT SendNmClick(CWnd& parent, HWND from, UINT id)
    {
        // The header can live on the stack because SendMessage returns only after the handlers
        // have run. Its window handle names the child to which the notification can be reflected.
        NMHDR hdr{from, id, NM_CLICK};
        return parent.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&hdr));
    }
};

template <typename Button>
void Click(Button& b)
{
    QTest::mouseClick(WidgetOf(b.m_hWnd), Qt::LeftButton, {}, QPoint(3, 3));
}

TEST_F(Notify, AClickReachesTheParentWhenTheChildDoesNotReflectIt)
{
    NotifyParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    CButton b;
    ASSERT_TRUE(b.Create("b", WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &parent, 10));
    Click(b);
    EXPECT_EQ(g_heard, std::vector<std::string>{"parent BN_CLICKED 10"});
    // 5 is notifyResult, so the parent's handler supplied the answer.
    EXPECT_EQ(SendNmClick(parent, b.m_hWnd, 10), 5);
    EXPECT_EQ(g_heard.back(), "parent NM_CLICK 10");
}

TEST_F(Notify, AReflectedHandlerTakesTheNotificationFromTheParent)
{
    NotifyParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    ReflectButton b;
    ASSERT_TRUE(b.Create("b", WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &parent, 10));
    Click(b);
    // 9 comes from the child; the parent, which would have answered 5, adds nothing to the list
    // either.
    EXPECT_EQ(SendNmClick(parent, b.m_hWnd, 10), 9);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"child BN_CLICKED", "child NM_CLICK"}));
}

TEST_F(Notify, AnExReflectedHandlerAnsweringFalseLetsTheParentHearItAfterTheChild)
{
    NotifyParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    ReflectExButton b;
    ASSERT_TRUE(b.Create("b", WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &parent, 10));
    Click(b);
    EXPECT_EQ(SendNmClick(parent, b.m_hWnd, 10), 5);
    // Each notification runs through child and parent before the next is sent, so the entries
    // alternate.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"child BN_CLICKED (ex)", "parent BN_CLICKED 10",
                                                 "child NM_CLICK (ex)", "parent NM_CLICK 10"}));
}

TEST_F(Notify, ADerivedMessageMapOverridesItsOwnEntriesAndInheritsTheRest)
{
    DerivedParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    CButton b10, b11;
    ASSERT_TRUE(b10.Create("a", WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &parent, 10));
    ASSERT_TRUE(b11.Create("b", WS_CHILD | WS_VISIBLE, R(50, 0, 90, 20), &parent, 11));
    Click(b10);
    Click(b11);
    // Only one entry per click: the derived handler for 10 replaces the base one and does not run
    // in addition to it.
    EXPECT_EQ(g_heard,
              (std::vector<std::string>{"derived BN_CLICKED 10", "parent BN_CLICKED 11 (base map)"}));
}

// ---- subclassing

class Subclass : public CButton
{
public:
    std::vector<UINT> seen;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt)
    {
        seen.push_back(WM_LBUTTONDOWN);
        // The button's own press handling runs in the base; without this call the click would not
        // complete and no BN_CLICKED would follow.
        CButton::OnLButtonDown(nFlags, pt);
    }
    afx_msg void OnClickedReflect() { seen.push_back(BN_CLICKED); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Subclass, CButton)
ON_WM_LBUTTONDOWN()
ON_CONTROL_REFLECT(BN_CLICKED, &Subclass::OnClickedReflect)
END_MESSAGE_MAP()

TEST_F(Notify, SubclassingAChildKeepsItsIdPlaceStyleAndPlaceAmongItsSiblings)
{
    NotifyParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    // Children made without objects, as a dialog template makes them.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    // The target is made between two siblings so that a change of its place in the order would
    // show. For a child window the menu argument carries the control id.
    HWND first = ::CreateWindowEx(0, "Static", "s", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(9), nullptr, nullptr);
    HWND target = ::CreateWindowEx(WS_EX_STATICEDGE, "Button", "check", style, 12, 34, 56, 18, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(10), nullptr, nullptr);
    HWND last = ::CreateWindowEx(0, "Edit", "e", WS_CHILD | WS_VISIBLE, 0, 60, 50, 20, parent.m_hWnd,
                                 reinterpret_cast<HMENU>(12), nullptr, nullptr);
    CRect before;
    ::GetWindowRect(target, &before);

    Subclass sub;
    // Finds the child by its id and takes over the existing window; no new one is made, hence the
    // same handle below.
    ASSERT_TRUE(sub.SubclassDlgItem(10, &parent));
    EXPECT_EQ(sub.m_hWnd, target);
    EXPECT_EQ(sub.GetDlgCtrlID(), 10);
    CRect after;
    sub.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    // The whole style word is compared, so a bit added or dropped while subclassing would fail
    // here.
    EXPECT_EQ(sub.GetStyle(), style);
    EXPECT_EQ(sub.GetExStyle(), WS_EX_STATICEDGE);
    // Walks the sibling chain from the parent's first child: first, target, last.
    EXPECT_EQ(::GetWindow(parent.m_hWnd, GW_CHILD), first);
    EXPECT_EQ(::GetWindow(first, GW_HWNDNEXT), target);
    EXPECT_EQ(::GetWindow(target, GW_HWNDNEXT), last);
    EXPECT_EQ(CWnd::FromHandle(target), &sub);
    CString text;
    sub.GetWindowText(text);
    EXPECT_EQ(text, "check");

    // Its messages now go through the object's map, and the class's own behaviour still runs.
    Click(sub);
    // The press is heard first through the message map, then the click that the button reports
    // comes back by reflection.
    EXPECT_EQ(sub.seen, (std::vector<UINT>{WM_LBUTTONDOWN, BN_CLICKED}));
    EXPECT_EQ(sub.GetCheck(), 1);
    EXPECT_TRUE(g_heard.empty());  // reflected: the parent did not hear it

    // A second object cannot take a window that has one.
    Subclass other;
    EXPECT_FALSE(other.SubclassWindow(target));

    // Gives the window back alive and leaves the object empty, so the next click no longer reaches
    // sub.
    EXPECT_EQ(sub.UnsubclassWindow(), target);
    EXPECT_EQ(sub.m_hWnd, nullptr);
    QTest::mouseClick(WidgetOf(target), Qt::LeftButton, {}, QPoint(3, 3));  // a plain window again
    EXPECT_EQ(g_heard, std::vector<std::string>{"parent BN_CLICKED 10"});
    // The first click checked the box and this second one cleared it, 1 back to 0: the state
    // belongs to the window and survives the object's leaving.
    EXPECT_EQ(::IsDlgButtonChecked(parent.m_hWnd, 10), 0u);
}

TEST_F(Notify, AttachingWithoutSubclassingLeavesTheMessagesWithTheWindow)
{
    NotifyParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    HWND h = ::CreateWindowEx(0, "Button", "b", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent.m_hWnd,
                              reinterpret_cast<HMENU>(10), nullptr, nullptr);
    Subclass attached;
    // Attach only records the object for the handle and does not put it into the window's message
    // path, so OnLButtonDown is not called, in contrast to the subclassed button above.
    ASSERT_TRUE(attached.Attach(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &attached);
    QTest::mouseClick(WidgetOf(h), Qt::LeftButton, {}, QPoint(3, 3));
    // The window's own messages stay with it; notifications reflected by the parent find the object.
    EXPECT_EQ(attached.seen, std::vector<UINT>{BN_CLICKED});
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(attached.Detach(), h);
    // This lookup returns only attached objects and makes no temporary one, so null proves that
    // the link is gone.
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_TRUE(::IsWindow(h));
}

}  // namespace
