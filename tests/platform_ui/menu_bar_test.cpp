// The menu bar at the keyboard and the mouse: mnemonics shared by several items, the arrows
// along the bar and inside a pop-up, F10 and Alt alone, Esc back to the bar, and the mouse
// moving from one open pop-up to the next.
#include "StepScript.h"
#include "TestWindows.h"
#include "platform/ui/menu/internal/MenuBar.h"
#include "platform/ui/menu/internal/PopupMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using platform::ui::MenuBarHotItem;
using platform::ui::MenuBarItemRect;
using platform::ui::MenuBarWidget;
using platform::ui::PopupMenuHotItem;
using platform::ui::PopupMenuLevelCount;
using platform::ui::PopupMenuOfLevel;

namespace {

constexpr UINT kNew = 0x7201, kOff = 0x7202, kPrint = 0x7203, kCsv = 0x7204, kFields = 0x7205,
               kList = 0x7206, kUndo = 0x7207;

class BarFrame : public CFrameWnd
{
public:
    BarFrame() { m_bAutoMenuEnable = FALSE; }  // the items have no handlers
    std::vector<UINT> commands;
    std::vector<WPARAM> keys;  // WM_KEYDOWN that reached the frame

protected:
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == WM_COMMAND && HIWORD(w) == 0) commands.push_back(LOWORD(w));
        if (m == WM_KEYDOWN) keys.push_back(w);
        return CFrameWnd::WindowProc(m, w, l);
    }
};

struct MenuBarKeys : ::testing::Test
{
    BarFrame* frame = new BarFrame;
    HWND hFrame = nullptr;
    HMENU bar = ::CreateMenu();
    HMENU view = nullptr;

    void SetUp() override
    {
        // "&Datei" "&Ausgabe" "&Bearbeiten" "&Ansicht": two items share the mnemonic A.
        HMENU file = ::CreatePopupMenu();
        ::AppendMenu(file, MF_STRING, kNew, "&Neu");
        ::AppendMenu(file, MF_STRING, kOff, "&Aus");
        HMENU output = ::CreatePopupMenu();
        ::AppendMenu(output, MF_STRING, kPrint, "&Drucken");
        ::AppendMenu(output, MF_STRING, kCsv, "&CSV-Datei");
        HMENU edit = ::CreatePopupMenu();
        ::AppendMenu(edit, MF_STRING, kUndo, "&Rückgängig");
        view = ::CreatePopupMenu();
        ::AppendMenu(view, MF_STRING, kFields, "&Felder");
        ::AppendMenu(view, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(view, MF_STRING, kList, "&Liste");
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(output), "&Ausgabe");
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Bearbeiten");
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&Ansicht");
        ASSERT_TRUE(frame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
        hFrame = frame->m_hWnd;
        ASSERT_TRUE(::SetMenu(hFrame, bar));
        frame->ShowWindow(SW_SHOW);
        ::SetFocus(hFrame);
        PumpPending();
    }
    void TearDown() override
    {
        if (::IsWindow(hFrame)) ::DestroyWindow(hFrame);
        if (::IsMenu(bar)) ::DestroyMenu(bar);
        PumpPending();
    }
    // A key pressed and released at the frame, as the window system delivers it.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const char* typed = "")
    {
        const QString text = QString::fromLatin1(typed);
        QWidget* w = WidgetOf(hFrame);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &press);
        if (!::IsWindow(hFrame)) return;
        QKeyEvent release(QEvent::KeyRelease, key, key == Qt::Key_Alt ? Qt::AltModifier : mods, text);
        QApplication::sendEvent(WidgetOf(hFrame), &release);
    }
    // The bar item whose pop-up is open (-1 for none).
    int OpenItem() const
    {
        if (PopupMenuLevelCount() != 1) return -1;
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
            if (::GetSubMenu(bar, i) == PopupMenuOfLevel(0)) return i;
        return -1;
    }
    std::function<bool()> Opened(int item, int hot = 0)
    {
        return [this, item, hot] { return OpenItem() == item && PopupMenuHotItem(0) == hot; };
    }
    std::function<bool()> BarOnly(int item)
    {
        return [this, item] { return PopupMenuLevelCount() == 0 && MenuBarHotItem(hFrame) == item; };
    }
};

TEST_F(MenuBarKeys, ASharedMnemonicMovesOnToTheNextItemWithItAndTheArrowsMoveAlongTheBar)
{
    StepScript s;
    s.Then(Opened(1), [&] { Key(Qt::Key_A, Qt::AltModifier, "a"); });  // "Ausgabe", then again
    s.Then(Opened(3), [&] { Key(Qt::Key_A, Qt::NoModifier, "a"); });    // "Ansicht" has no A item
    s.Then(Opened(1), [&] { Key(Qt::Key_Right); });
    s.Then(Opened(2), [&] { Key(Qt::Key_Left); });
    s.Then(Opened(1), [&] { Key(Qt::Key_Left); });
    s.Then(Opened(0), [&] { Key(Qt::Key_Left); });  // round to the last
    s.Then(Opened(3), [&] { Key(Qt::Key_End); });
    s.Then(Opened(3, 2), [&] { Key(Qt::Key_Home); });
    s.Then(Opened(3, 0), [&] { Key(Qt::Key_Return); });
    ASSERT_TRUE(s.Run([&] { Key(Qt::Key_A, Qt::AltModifier, "a"); }));
    PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kFields});
    EXPECT_EQ(MenuBarHotItem(hFrame), -1);
}

TEST_F(MenuBarKeys, F10AndAltAloneGiveTheKeysToTheBarAndEscGoesBackStepByStep)
{
    Key(Qt::Key_F10);
    EXPECT_EQ(MenuBarHotItem(hFrame), 0);
    EXPECT_EQ(PopupMenuLevelCount(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(MenuBarHotItem(hFrame), 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(MenuBarHotItem(hFrame), 0);
    Key(Qt::Key_Left);  // round to the last
    EXPECT_EQ(MenuBarHotItem(hFrame), 3);
    Key(Qt::Key_End);
    EXPECT_EQ(MenuBarHotItem(hFrame), 3);
    Key(Qt::Key_Home);
    EXPECT_EQ(MenuBarHotItem(hFrame), 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(MenuBarHotItem(hFrame), -1);
    // Keys reach the window again; Alt with another key is no Alt alone.
    Key(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(frame->keys.back(), WPARAM('X'));
    QWidget* w = WidgetOf(hFrame);
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(w, &altDown);
    Key(Qt::Key_Shift, Qt::AltModifier);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(w, &altUp);
    EXPECT_EQ(MenuBarHotItem(hFrame), -1);

    // Alt alone; a mnemonic without Alt opens its item; Esc closes the pop-up and keeps the item
    // highlighted on the bar, and a second Alt leaves the bar.
    StepScript s;
    s.Then(Opened(3), [&] { Key(Qt::Key_Escape); });
    s.Then(BarOnly(3), [&] { Key(Qt::Key_Down); });
    s.Then(Opened(3), [&] { Key(Qt::Key_Escape); });
    ASSERT_TRUE(s.Run([&] {
        Key(Qt::Key_Alt);
        EXPECT_EQ(MenuBarHotItem(hFrame), 0);
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);  // "Bearbeiten": the next A after it is "Ansicht"
        Key(Qt::Key_A, Qt::NoModifier, "a");
    }));
    PumpPending();
    EXPECT_EQ(MenuBarHotItem(hFrame), 3);
    Key(Qt::Key_Alt);
    EXPECT_EQ(MenuBarHotItem(hFrame), -1);
    EXPECT_TRUE(frame->commands.empty());
}

// F10 in an edit field reaches the bar as it does in the frame.
TEST_F(MenuBarKeys, F10InAnEditReachesTheBar)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 30), frame, 100));
    edit.SetFocus();
    PumpPending();
    QTest::keyClick(WidgetOf(edit.m_hWnd), Qt::Key_F10);
    EXPECT_EQ(MenuBarHotItem(hFrame), 0);
    QTest::keyClick(WidgetOf(::GetFocus()), Qt::Key_Escape);
    EXPECT_EQ(MenuBarHotItem(hFrame), -1);
    EXPECT_TRUE(frame->commands.empty());
}

// Alt held while the mouse clicks is no Alt alone: its release leaves the bar out; Alt alone
// then still reaches it.
TEST_F(MenuBarKeys, AClickWhileAltIsHeldKeepsTheBarOut)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 30), frame, 100));
    edit.SetFocus();
    PumpPending();
    QWidget* field = WidgetOf(edit.m_hWnd);
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(field, &altDown);
    QTest::mouseClick(field, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(WidgetOf(::GetFocus()), &altUp);
    PumpPending();
    EXPECT_EQ(MenuBarHotItem(hFrame), -1);
    QTest::keyClick(WidgetOf(::GetFocus()), Qt::Key_Alt);
    EXPECT_EQ(MenuBarHotItem(hFrame), 0);
    QTest::keyClick(WidgetOf(::GetFocus()), Qt::Key_Escape);
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(MenuBarKeys, TheMouseMovesTheOpenPopupAlongTheBar)
{
    QWidget* barWidget = MenuBarWidget(hFrame);
    ASSERT_TRUE(barWidget);
    const auto moveTo = [&](int item) {
        const QPoint p = MenuBarItemRect(hFrame, item).center();
        QMouseEvent me(QEvent::MouseMove, p, barWidget->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(barWidget, &me);
    };
    StepScript s;
    s.Then([&] { return OpenItem() == 0 && PopupMenuHotItem(0) == -1; }, [&] { moveTo(2); });
    s.Then([&] { return OpenItem() == 2 && PopupMenuHotItem(0) == -1; }, [&] { Key(Qt::Key_Escape); });
    s.Then(BarOnly(2), [&] { Key(Qt::Key_Escape); });
    ASSERT_TRUE(s.Run([&] {
        const QPoint p = MenuBarItemRect(hFrame, 0).center();
        QTest::mouseClick(barWidget, Qt::LeftButton, Qt::NoModifier, p);
    }));
    EXPECT_EQ(MenuBarHotItem(hFrame), -1);
}

}  // namespace
