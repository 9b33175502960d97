// The button bar as the converter makes it: buttons from the text, their layout, clicks that
// post commands, and its drawing.
#include "controls/buttonbar/ButtonBar.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBar = 10;

class CommandDialog : public CNewDialog
{
public:
    std::vector<std::pair<UINT, LPARAM>> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0) commands.emplace_back(static_cast<UINT>(wParam), lParam);
        return CNewDialog::OnCommand(wParam, lParam);
    }
};

class ButtonBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisualStyleLevel(2);
        ResetLookTables();
    }
    void TearDown() override
    {
        if (dlg.m_hWnd) dlg.DestroyWindow();
        PumpPending();
    }
    CButtonBar* Make(const char* caption, short cx = 200)
    {
        if (!dlg.CreateIndirect(DialogModel({Item("Button", caption, kBar, BS_OWNERDRAW, 0, 0, cx, 14)})))
            return nullptr;
        return dynamic_cast<CButtonBar*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, kBar)));
    }
    void Click(CButtonBar& bar, CPoint down, CPoint up)
    {
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
        PumpPending();
    }

    CommandDialog dlg;
};

TEST_F(ButtonBarTest, BuildsItsButtonsFromTheTextAndLaysThemOut)
{
    CButtonBar* bar = Make("<buttonbar>Datei|<b>Bearbeiten|Hilfe");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->m_bAutoDelete);
    ASSERT_EQ(bar->m_nCount, 3);
    EXPECT_STREQ(bar->m_texts[1], "Bearbeiten");
    EXPECT_EQ(bar->m_bBold[0], FALSE);
    EXPECT_EQ(bar->m_bBold[1], TRUE);
    CString text;
    bar->GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());

    bar->SetMenu(2, 500);
    CRect client;
    bar->GetClientRect(&client);
    const int padding = 4 * TextSize("A", 8, FW_BOLD).cx;
    struct Case
    {
        int alignment;
        int firstLeft;  // -1: the last ends one pixel before the right edge
    };
    for (const Case& c : {Case{0, 0}, Case{2, -1}}) {
        SCOPED_TRACE(c.alignment);
        bar->m_nAlignment = c.alignment;
        bar->m_bLayoutDirty = TRUE;
        bar->HitTest(CPoint(0, 0));
        // Every label is measured bold; a button with a menu is 16 wider.
        EXPECT_EQ(bar->m_rects[0].Width(), TextSize("Datei", 8, FW_BOLD).cx + padding);
        EXPECT_EQ(bar->m_rects[2].Width(), TextSize("Hilfe", 8, FW_BOLD).cx + padding + 16);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar->m_rects[i].top, 0);
            EXPECT_EQ(bar->m_rects[i].bottom, client.bottom);
            if (i > 0) {
                EXPECT_EQ(bar->m_rects[i].left, bar->m_rects[i - 1].right + 1);
            }
        }
        if (c.firstLeft >= 0) {
            EXPECT_EQ(bar->m_rects[0].left, c.firstLeft);
        } else {
            EXPECT_EQ(bar->m_rects[2].right, client.right - 1);
        }
    }

    bar->SetButtons("1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22");
    EXPECT_EQ(bar->m_nCount, 20);
    EXPECT_STREQ(bar->m_texts[19], "20");
}

// A click posts WM_COMMAND to the parent only for an enabled button with a command and no menu,
// released over the button it was pressed on.
TEST_F(ButtonBarTest, ClickPostsTheCommandOfAnEnabledButtonWithoutMenu)
{
    CButtonBar* bar = Make("<buttonbar>Eins|Zwei|Drei");
    ASSERT_NE(bar, nullptr);
    bar->HitTest(CPoint(0, 0));
    struct Case
    {
        const char* what;
        UINT command;
        UINT menu;
        BOOL enabled;
        int releaseOn;
        bool posted;
    };
    const Case cases[] = {
        {"plain", 700, 0, TRUE, 0, true},
        {"disabled", 700, 0, FALSE, 0, false},
        {"menu", 700, 500, TRUE, 0, false},
        {"no command", 0, 0, TRUE, 0, false},
        {"released elsewhere", 700, 0, TRUE, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->SetCommand(0, c.command);
        bar->SetMenu(0, c.menu);
        bar->EnableButton(0, c.enabled);
        bar->HitTest(CPoint(0, 0));
        dlg.commands.clear();
        Click(*bar, bar->m_rects[0].CenterPoint(), bar->m_rects[c.releaseOn].CenterPoint());
        EXPECT_EQ(dlg.commands.size(), c.posted ? 1u : 0u);
        if (c.posted && !dlg.commands.empty()) {
            EXPECT_EQ(dlg.commands[0].first, 700u);
        }
        EXPECT_EQ(bar->m_nPressed, -1);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    // Enabling by command reaches every button that has it; indexes outside are ignored.
    bar->SetMenu(0, 0);
    bar->SetCommand(2, 700);
    bar->SetCommand(7, 700);
    bar->EnableCommand(700, FALSE);
    EXPECT_TRUE(bar->m_bDisabled[0] && bar->m_bDisabled[2] && !bar->m_bDisabled[1]);
}

// Hot fill under the pointer only while enabled; the arrow of a menu button after its label.
TEST_F(ButtonBarTest, DrawsTheHotButtonAndTheMenuArrow)
{
    CButtonBar* bar = Make("<buttonbar>Eins|Zwei", 160);
    ASSERT_NE(bar, nullptr);
    bar->SetMenu(1, 500);
    bar->HitTest(CPoint(0, 0));
    bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(bar->m_rects[0].left + 2, 2));
    EXPECT_EQ(bar->m_nHot, 0);
    QImage image = Render(bar->m_hWnd);
    EXPECT_EQ(At(image, bar->m_rects[0].left + 2, 2), bar->m_hotColor);
    EXPECT_EQ(At(image, bar->m_rects[1].left + 2, 2), bar->m_backColor);
    const CRect& menu = bar->m_rects[1];
    int black = 0;
    for (int y = menu.top; y < menu.bottom; ++y)
        for (int x = menu.right - 16; x < menu.right; ++x) black += At(image, x, y) == 0;
    EXPECT_GT(black, 6);  // the arrow (the label stays left of the reserve)

    bar->EnableButton(0, FALSE);
    image = Render(bar->m_hWnd);
    EXPECT_EQ(At(image, bar->m_rects[0].left + 2, 2), bar->m_backColor);
}

}  // namespace
