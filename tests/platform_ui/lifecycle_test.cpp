// Objects that outlive their windows, windows that outlive their objects, and controls that
// delete themselves while their own handler runs.
#include "TestWindows.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

std::vector<std::string> g_events;

// Destroys its window from its own click handler and deletes itself in PostNcDestroy.
class SelfDeletingButton : public CButton
{
public:
    ~SelfDeletingButton() override { g_events.push_back("destructor"); }
    int marker = 0;

protected:
    afx_msg void OnClicked()
    {
        g_events.push_back("clicked");
        DestroyWindow();
        // Still this object: its deletion waits until the handler has returned.
        marker = 42;
        g_events.push_back(m_hWnd == nullptr && marker == 42 ? "after destroy, detached"
                                                             : "after destroy, attached");
    }
    void PostNcDestroy() override
    {
        g_events.push_back("PostNcDestroy");
        delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfDeletingButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, &SelfDeletingButton::OnClicked)
END_MESSAGE_MAP()

// The other pattern of the program: delete in OnDestroy after the default handling.
class DeleteOnDestroy : public CStatic
{
public:
    bool m_bDeleteOnDestroy = true;
    ~DeleteOnDestroy() override { g_events.push_back("destructor"); }

protected:
    afx_msg void OnDestroy()
    {
        CStatic::OnDestroy();
        if (m_bDeleteOnDestroy) delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DeleteOnDestroy, CStatic)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// Objects alive now: a handler asks it before touching its members, so a use after free shows
// as a failure rather than as undefined behaviour.
std::set<const void*> g_live;

// Touches its members after its click has been handled by the parent.
class ProbeButton : public CButton
{
public:
    ProbeButton() { g_live.insert(this); }
    ~ProbeButton() override
    {
        g_live.erase(this);
        g_events.push_back("button destructor");
    }
    int clicks = 0;

protected:
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point)
    {
        CButton::OnLButtonUp(nFlags, point);  // the click: BN_CLICKED to the parent
        const bool alive = g_live.count(this) != 0;
        g_events.push_back(alive ? "button alive after the click" : "button gone after the click");
        if (alive) ++clicks;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeButton, CButton)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A dialog closed by its button, deleting itself (and so its button member) in PostNcDestroy.
class ClosingDialog : public CWnd
{
public:
    ClosingDialog() { g_live.insert(this); }
    ~ClosingDialog() override
    {
        g_live.erase(this);
        g_events.push_back("dialog destructor");
    }
    ProbeButton m_ok;

protected:
    afx_msg void OnOk()
    {
        g_events.push_back("BN_CLICKED");
        DestroyWindow();
    }
    void PostNcDestroy() override
    {
        g_events.push_back("dialog PostNcDestroy");
        delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClosingDialog, CWnd)
ON_BN_CLICKED(7, &ClosingDialog::OnOk)
END_MESSAGE_MAP()

// Destroys its parent from its own mouse handler, then looks at itself and at the parent.
class ParentClosingButton : public CButton
{
public:
    ParentClosingButton() { g_live.insert(this); }
    ~ParentClosingButton() override
    {
        g_live.erase(this);
        g_events.push_back("button destructor");
    }
    const void* m_parentObject = nullptr;

protected:
    afx_msg void OnLButtonUp(UINT, CPoint)
    {
        GetParent()->DestroyWindow();
        const bool alive = g_live.count(this) && g_live.count(m_parentObject);
        g_events.push_back(alive ? "both alive in the handler" : "deleted in the handler");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentClosingButton, CButton)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A window deleting itself (and its button member) in PostNcDestroy.
class SelfDeletingHost : public CWnd
{
public:
    SelfDeletingHost() { g_live.insert(this); }
    ~SelfDeletingHost() override
    {
        g_live.erase(this);
        g_events.push_back("host destructor");
    }
    ParentClosingButton m_button;

protected:
    void PostNcDestroy() override
    {
        g_events.push_back("host PostNcDestroy");
        delete this;
    }
};

// A top window that tells when it is finished.
class FinishedTop : public CWnd
{
protected:
    void PostNcDestroy() override { g_events.push_back("top PostNcDestroy"); }
};

// Destroys the top window of its chain of parents from its own handler.
class TopClosingWnd : public CWnd
{
public:
    CWnd* m_top = nullptr;

protected:
    afx_msg LRESULT OnCloseTop(WPARAM, LPARAM)
    {
        m_top->DestroyWindow();
        g_events.push_back("top destroyed in the handler");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TopClosingWnd, CWnd)
ON_MESSAGE(WM_APP, &TopClosingWnd::OnCloseTop)
END_MESSAGE_MAP()

struct Lifecycle : ::testing::Test
{
    CWnd top;
    void SetUp() override
    {
        g_events.clear();
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        top.DestroyWindow();
        PumpPending();
    }
};

TEST_F(Lifecycle, AControlDestroyingItselfInItsClickHandlerIsDeletedWhenTheHandlerHasReturned)
{
    auto* button = new SelfDeletingButton;
    ASSERT_TRUE(button->Create("x", WS_CHILD | WS_VISIBLE, R(10, 10, 60, 30), &top, 5));
    const HWND h = button->m_hWnd;
    QWidget* w = WidgetOf(h);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g_events, (std::vector<std::string>{"clicked", "after destroy, detached", "PostNcDestroy",
                                                  "destructor"}));
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(::GetDlgItem(top.m_hWnd, 5), nullptr);
}

TEST_F(Lifecycle, AParentDestroyingItselfFromAChildsNotificationOutlivesTheChildsHandler)
{
    auto* dialog = new ClosingDialog;
    ASSERT_TRUE(
        dialog->CreateEx(0, nullptr, "dlg", WS_OVERLAPPED | WS_VISIBLE, 20, 20, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(
        dialog->m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, R(10, 10, 80, 30), dialog, 7));
    const HWND hDialog = dialog->m_hWnd;
    QTest::mouseClick(WidgetOf(dialog->m_ok.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"BN_CLICKED", "button alive after the click", "dialog PostNcDestroy",
                                        "dialog destructor", "button destructor"}));
    EXPECT_FALSE(::IsWindow(hDialog));
    EXPECT_TRUE(g_live.empty());
}

// No handler of the parent is on the stack: the child's own handler keeps the parent object
// (and so the child, its member) alive until it returns.
TEST_F(Lifecycle, AControlDestroyingItsParentInItsOwnHandlerOutlivesTheHandler)
{
    auto* host = new SelfDeletingHost;
    ASSERT_TRUE(host->CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 20, 20, 200, 100, nullptr, nullptr));
    host->m_button.m_parentObject = host;
    ASSERT_TRUE(host->m_button.Create("x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, R(10, 10, 80, 30), host, 8));
    const HWND hHost = host->m_hWnd;
    QTest::mouseClick(WidgetOf(host->m_button.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g_events, (std::vector<std::string>{"both alive in the handler", "host PostNcDestroy",
                                                  "host destructor", "button destructor"}));
    EXPECT_FALSE(::IsWindow(hHost));
    EXPECT_TRUE(g_live.empty());
}

// However many windows lie between, a window destroyed from a handler below it is finished
// when that handler has returned.
TEST_F(Lifecycle, AWindowDestroyedFromAHandlerFarBelowItIsFinishedWhenTheHandlerReturns)
{
    for (int depth : {1, 6, 7, 12}) {  // the handler's window's ancestors
        SCOPED_TRACE(depth);
        g_events.clear();
        FinishedTop chainTop;
        ASSERT_TRUE(chainTop.CreateEx(0, nullptr, "chain", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                      nullptr));
        std::vector<std::unique_ptr<CWnd>> between;
        CWnd* parent = &chainTop;
        for (int i = 1; i < depth; ++i) {
            between.push_back(std::make_unique<CWnd>());
            ASSERT_TRUE(between.back()->Create(nullptr, "between", WS_CHILD | WS_VISIBLE, R(1, 1, 250, 150), parent,
                                               100 + i));
            parent = between.back().get();
        }
        TopClosingWnd closer;
        closer.m_top = &chainTop;
        ASSERT_TRUE(closer.Create(nullptr, "closer", WS_CHILD | WS_VISIBLE, R(1, 1, 20, 20), parent, 99));
        closer.SendMessage(WM_APP);
        EXPECT_EQ(g_events, (std::vector<std::string>{"top destroyed in the handler", "top PostNcDestroy"}));
        EXPECT_EQ(chainTop.m_hWnd, nullptr);
    }
}

TEST_F(Lifecycle, WithoutAHandlerOnTheStackPostNcDestroyRunsAtOnce)
{
    auto* button = new SelfDeletingButton;
    ASSERT_TRUE(button->Create("x", WS_CHILD | WS_VISIBLE, R(10, 10, 60, 30), &top, 5));
    button->DestroyWindow();
    EXPECT_EQ(g_events, (std::vector<std::string>{"PostNcDestroy", "destructor"}));
}

TEST_F(Lifecycle, AControlDeletingItselfInOnDestroyLeavesNoWindowBehind)
{
    auto* label = new DeleteOnDestroy;
    ASSERT_TRUE(label->Create("x", WS_CHILD | WS_VISIBLE, R(0, 0, 20, 20), &top, 6));
    const HWND h = label->m_hWnd;
    top.DestroyWindow();  // destroys the child with it
    EXPECT_EQ(g_events, std::vector<std::string>{"destructor"});
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(Lifecycle, AnObjectGoingAwayTakesItsWindowWithIt)
{
    HWND h;
    {
        CButton b;
        ASSERT_TRUE(b.Create("x", WS_CHILD | WS_VISIBLE, R(0, 0, 20, 20), &top, 7));
        h = b.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(::GetWindow(top.m_hWnd, GW_CHILD), nullptr);
}

TEST_F(Lifecycle, AWindowOfNoObjectGetsATemporaryObjectOfItsClass)
{
    HWND h = ::CreateWindowEx(0, "button", "b", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 20, 20, top.m_hWnd,
                              reinterpret_cast<HMENU>(8), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    CWnd* temp = CWnd::FromHandle(h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(temp, CWnd::FromHandle(h));
    ASSERT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CButton)));
    static_cast<CButton*>(temp)->SetCheck(1);
    EXPECT_EQ(::IsDlgButtonChecked(top.m_hWnd, 8), 1u);
}

class Refuses : public CWnd
{
public:
    int destroys = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    afx_msg void OnDestroy()
    {
        ++destroys;
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Refuses, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(Lifecycle, OnCreateAnsweringMinusOneDestroysTheNewWindow)
{
    Refuses w;
    EXPECT_FALSE(w.Create(nullptr, nullptr, WS_CHILD, R(0, 0, 10, 10), &top, 9));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(w.destroys, 1);
    EXPECT_EQ(::GetDlgItem(top.m_hWnd, 9), nullptr);
    EXPECT_FALSE(w.CreateEx(0, "NoSuchClass", nullptr, WS_CHILD, 0, 0, 1, 1, top.m_hWnd, nullptr));
    EXPECT_EQ(::GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

}  // namespace
