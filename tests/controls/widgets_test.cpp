#include "controls/look/LookTables.h"
#include "controls/widgets/ImagelistButton.h"
#include "controls/widgets/MyTabCtrl.h"
#include "controls/widgets/NewCheckBox.h"
#include "tests/controls/WidgetTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Image buttons ---------------------------------------------------------------------------------

constexpr UINT kSymbols = 142, kMoreSymbols = 143;
constexpr COLORREF kBack = RGB(10, 20, 30);

TEST_F(MarkupWindows, ImageButtonShowsOneImageOfItsStripsOnItsBackground)
{
    StripResources strips{{{kSymbols, {8, {RGB(255, 0, 0), RGB(0, 0, 255)}, kImageMaskColor}},
                           {kMoreSymbols, {8, {RGB(0, 255, 0)}}}}};
    CImagelistButton button;
    ASSERT_TRUE(button.Create("<img>", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(5, 5, 60, 60), &parent, 3));
    button.m_nStripId = kSymbols;
    button.m_nSecondStripId = kMoreSymbols;
    button.SetBackColor(kBack);
    button.SetImageSize(8);
    CRect r;
    button.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, R(5, 5, 13, 13));  // resized in place

    button.SetImage(1);
    QImage shown = Render(button.m_hWnd);
    EXPECT_EQ(At(shown, 4, 4), RGB(0, 0, 255));
    EXPECT_EQ(At(shown, 0, 0), kBack);  // the mask colour shows the back colour
    button.SetImage(2);                 // the first image of the second strip
    EXPECT_EQ(At(Render(button.m_hWnd), 4, 4), RGB(0, 255, 0));
    button.SetImage(-1);
    EXPECT_EQ(At(Render(button.m_hWnd), 4, 4), kBack);
    EXPECT_EQ(button.m_imageList.GetImageCount(), 3);

    // Built once: a later size change resizes the window, not the images.
    button.SetImageSize(16);
    button.SetImage(1);
    shown = Render(button.m_hWnd);
    EXPECT_EQ(shown.size(), QSize(16, 16));
    EXPECT_EQ(At(shown, 12, 12), kBack);

    // Strip id 0 paints nothing, not even the background.
    button.m_nStripId = 0;
    GdiCanvas canvas(16, 16);
    DrawOnto(canvas, button, 0);
    EXPECT_TRUE(canvas.Ink().IsRectEmpty());
    button.DestroyWindow();
}

// Check boxes -----------------------------------------------------------------------------------

constexpr UINT kCheckStrip = 104;  // look role 1
const std::vector<COLORREF> kStateColors = {RGB(250, 0, 0), RGB(0, 250, 0), RGB(0, 0, 250),
                                            RGB(90, 0, 0),  RGB(0, 90, 0),  RGB(0, 0, 90)};

// Hears the click through its message map, as a dialog does: whether a control handle came
// with it, and the state then.
class CheckParent : public CWnd
{
public:
    CNewCheckBox* box = nullptr;
    std::vector<int> statesSeen;
    int withHandle = 0;

protected:
    afx_msg void OnBox()
    {
        if (GetCurrentMessage()->lParam)
            ++withHandle;
        else
            statesSeen.push_back(box->m_nState);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CheckParent, CWnd)
ON_BN_CLICKED(9, &CheckParent::OnBox)
END_MESSAGE_MAP()

class CheckBoxTest : public MarkupWindows
{
protected:
    StripResources strips{{{kCheckStrip, {13, kStateColors, 0xFF00FF}}}};
    CheckParent host;
    CNewCheckBox box;

    void SetUp() override
    {
        MarkupWindows::SetUp();
        ASSERT_TRUE(host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 300, 100), &top, 300));
        ASSERT_TRUE(box.Create("Aktiv", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(10, 10, 110, 26), &host, 9));
        host.box = &box;
    }
    void TearDown() override
    {
        host.DestroyWindow();
        MarkupWindows::TearDown();
    }
    std::vector<int> ClickTimes(int n)
    {
        host.statesSeen.clear();
        for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
            QTest::mouseClick(WidgetOf(box.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
            PumpUntil([&] { return host.statesSeen.size() == i; });
        }
        return host.statesSeen;
    }
};

TEST_F(CheckBoxTest, ClicksCycleTheStateAndTheParentHearsThemAfterTheChange)
{
    EXPECT_EQ(ClickTimes(4), (std::vector<int>{1, 0, 1, 0}));
    box.m_bThreeStates = TRUE;
    box.m_nState = 0;
    EXPECT_EQ(ClickTimes(4), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(host.withHandle, 0);  // the button's own notification stays with the box

    // Two clicks before the loop wakes: two notifications, each reading the state as it is then.
    box.m_bThreeStates = FALSE;
    box.m_nState = 0;
    host.statesSeen.clear();
    QTest::mouseClick(WidgetOf(box.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(WidgetOf(box.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    PumpUntil([&] { return host.statesSeen.size() == 2; });
    EXPECT_EQ(host.statesSeen, (std::vector<int>{0, 0}));

    // A third state given to a two-state box goes back to unchecked.
    box.m_bThreeStates = FALSE;
    box.m_nState = 2;
    EXPECT_EQ(ClickTimes(1), std::vector<int>{0});
}

TEST_F(CheckBoxTest, ImagesOfTheStatesAndTheDisabledLook)
{
    box.SetTextColor(RGB(0, 0, 0));
    box.SetBackColor(RGB(255, 255, 200));
    struct Case
    {
        int state;
        UINT itemState;
        int image;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 0, 2}, Case{1, ODS_DISABLED, 4}, Case{0, ODS_DISABLED, 3}}) {
        box.m_nState = c.state;
        GdiCanvas canvas(100, 16);
        DrawOnto(canvas, box, c.itemState);
        EXPECT_EQ(canvas.At(6, 6), kStateColors[c.image]) << c.state << " " << c.itemState;
        EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255)) << "the mask colour is not drawn";
        const COLORREF ink = c.itemState ? GetThemeColor(24) : RGB(0, 0, 0);
        EXPECT_GT(CountColor(canvas, ink, CRect(20, 0, 100, 16)), 0);
        EXPECT_GT(CountColor(canvas, RGB(255, 255, 200), CRect(20, 0, 100, 16)), 0);  // opaque text
    }
}

// The focus frame leaves a column of background on each side of the text, also after its last
// letter (the local settings' autostart box ran its "n" into the frame), and stays inside the box.
TEST_F(CheckBoxTest, TheFocusFrameLeavesRoomBesideTheText)
{
    LOGFONT lf{};  // the font of a dialog in "MS Shell Dlg" 8
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "MS Shell Dlg");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    box.SetFont(&font);
    box.SetTextColor(RGB(0, 0, 0));
    box.SetBackColor(RGB(255, 255, 255));
    for (const char* text : {"Programm automatisch mit der Desktop-Sitzung starten",
                             "Iniciar el programa autom\xE1ticamente con la sesi\xF3n de escritorio",
                             "Start the program automatically with the desktop session", "Aktiv", "W"}) {
        SCOPED_TRACE(text);
        box.SetWindowText(text);
        box.MoveWindow(10, 10, 400, 16);
        GdiCanvas plain(400, 16), focused(400, 16);
        DrawOnto(plain, box, 0);
        DrawOnto(focused, box, ODS_FOCUS);
        int frameLeft = 400, frameRight = -1, inkLeft = 400, inkRight = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < 400; ++x) {
                if (focused.At(x, y) != plain.At(x, y)) {
                    frameLeft = std::min(frameLeft, x);
                    frameRight = std::max(frameRight, x);
                }
                const COLORREF c = plain.At(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 170) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        ASSERT_GE(frameRight, 0) << "no focus frame";
        ASSERT_GE(inkRight, 0) << "no text";
        EXPECT_GE(inkLeft - frameLeft, 2) << "the frame at " << frameLeft << ", the text from " << inkLeft;
        EXPECT_GE(frameRight - inkRight, 2) << "the frame at " << frameRight << ", the text to " << inkRight;
    }
}

// A data exchange of the class library's shape.
struct FakeExchange
{
    CWnd* dialog;
    BOOL m_bSaveAndValidate;
    HWND PrepareCtrl(int id) { return ::GetDlgItem(dialog->m_hWnd, id); }
};

TEST_F(CheckBoxTest, DataExchangeTalksOnlyToTheLibrarysCheckBox)
{
    FakeExchange load{&host, FALSE}, save{&host, TRUE};
    int value = 2;
    DDX_NewCheckBox(&load, 9, value);
    EXPECT_EQ(box.m_nState, 2);
    box.m_nState = 1;
    DDX_NewCheckBox(&save, 9, value);
    EXPECT_EQ(value, 1);

    CButton plain;
    ASSERT_TRUE(plain.Create("x", WS_CHILD | BS_AUTOCHECKBOX, R(0, 40, 50, 56), &host, 10));
    plain.SetCheck(1);
    value = 7;
    DDX_NewCheckBox(&save, 10, value);
    EXPECT_EQ(value, 7);
    DDX_NewCheckBox(&load, 10, value);
    EXPECT_EQ(plain.GetCheck(), 1);
    DDX_NewCheckBox(&load, 99, value);  // no such control
    EXPECT_EQ(value, 7);

    // A box that keeps the system drawing (a "<check>" caption) shows the state loaded, and a
    // click keeps both in step.
    CNewCheckBox drawn;
    ASSERT_TRUE(drawn.Create("Lohn", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, R(10, 60, 110, 76), &host, 11));
    value = 1;
    DDX_NewCheckBox(&load, 11, value);
    EXPECT_EQ(drawn.GetCheck(), 1);
    QTest::mouseClick(WidgetOf(drawn.m_hWnd), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(PumpUntil([&] { return drawn.m_nState == 0; }));
    EXPECT_EQ(drawn.GetCheck(), 0);
    DDX_NewCheckBox(&save, 11, value);
    EXPECT_EQ(value, 0);
    drawn.DestroyWindow();
}

// Tab strips ------------------------------------------------------------------------------------

class TabTest : public MarkupWindows
{
protected:
    CMyTabCtrl tabs;
    void SetUp() override
    {
        MarkupWindows::SetUp();
        ASSERT_TRUE(tabs.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, 400, 30), &parent, 12));
    }
    void Paint() { Render(tabs.m_hWnd); }
};

TEST_F(TabTest, CaptionsSplitAtRunsOfBarsAndTabsAreLaidOutInBold)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"Arbeitszeiten||Gesamtlöhne", {"Arbeitszeiten", "Gesamtlöhne"}},
        {"|A|B|", {"A", "B"}},
        {"Eins", {"Eins"}},
    };
    for (const Case& c : cases) {
        tabs.SetTabs(c.text);
        Paint();
        ASSERT_EQ(tabs.m_nTabCount, static_cast<int>(c.captions.size())) << c.text;
        for (size_t i = 0; i < c.captions.size(); ++i)
            EXPECT_EQ(std::string(tabs.m_captions[i]), c.captions[i]);
    }
    std::string many;
    for (int i = 0; i < 25; ++i) many += "T" + std::to_string(i) + "|";
    tabs.SetTabs(many.c_str());
    Paint();
    EXPECT_EQ(tabs.m_nTabCount, 20);

    tabs.SetTabs("");  // ignored
    CString text;
    tabs.GetWindowText(text);
    EXPECT_EQ(std::string(text), many);

    tabs.SetTabs("Ab|Cde");
    Paint();
    const CSize ab = TextSize("Ab", 8, FW_BOLD), cde = TextSize("Cde", 8, FW_BOLD);
    EXPECT_EQ(tabs.m_tabRects[0], R(16, 30 - ab.cy - 8, 16 + ab.cx + 20, 29));
    EXPECT_EQ(tabs.m_tabRects[1], R(36 + ab.cx, 30 - cde.cy - 8, 56 + ab.cx + cde.cx, 29));
}

TEST_F(TabTest, ClicksSelectTabsAndAlwaysNotifyAndAResizeStalesTheLayout)
{
    tabs.SetTabs("Arbeitszeiten|Gesamtlöhne");
    EXPECT_EQ(tabs.HitTest(30, 25), -1);  // not laid out before the first paint
    Paint();
    const CPoint second = tabs.m_tabRects[1].CenterPoint();
    EXPECT_EQ(tabs.HitTest(second.x, second.y), 1);
    EXPECT_EQ(tabs.HitTest(5, 25), -1);

    QWidget* widget = WidgetOf(tabs.m_hWnd);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(second.x, second.y));
    PumpPending();
    EXPECT_EQ(tabs.m_nSelected, 1);
    EXPECT_EQ(parent.clicked, std::vector<UINT>{12});
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(second.x, second.y));  // the selected one
    PumpPending();
    EXPECT_EQ(tabs.m_nSelected, 1);
    EXPECT_EQ(parent.clicked, (std::vector<UINT>{12, 12}));

    tabs.SetCurSel(0);  // by code: no notification
    PumpPending();
    EXPECT_EQ(parent.clicked.size(), 2u);

    tabs.MoveWindow(0, 0, 300, 40);
    EXPECT_EQ(tabs.HitTest(second.x, second.y), -1);
    Paint();
    EXPECT_EQ(tabs.HitTest(tabs.m_tabRects[1].left + 1, 35), 1);
}

TEST_F(TabTest, SelectedTabIsRaisedOnTheBaseLineOthersFilledAndSeparated)
{
    tabs.m_backColor = RGB(255, 255, 255);
    tabs.m_tabFill = RGB(200, 200, 200);
    tabs.m_outlineColor = RGB(0, 0, 128);
    tabs.m_separatorColor = RGB(128, 0, 0);
    tabs.SetTabs("Aa|Bb|Cc|Dd");
    tabs.SetCurSel(1);
    Paint();
    const QImage shown = Render(tabs.m_hWnd);
    const CRect* t = tabs.m_tabRects;
    EXPECT_EQ(At(shown, 2, 29), RGB(0, 0, 128));                        // base line
    EXPECT_EQ(At(shown, t[1].left, t[1].top), RGB(0, 0, 128));          // up the selected tab's left
    EXPECT_EQ(At(shown, t[1].left + 3, t[1].top - 2), RGB(0, 0, 128));  // across its top
    EXPECT_EQ(At(shown, t[1].left + 3, 29), RGB(255, 255, 255));        // open below it, no fill
    EXPECT_EQ(At(shown, t[0].left + 3, t[0].top + 2), RGB(200, 200, 200));
    EXPECT_EQ(At(shown, t[3].left, t[3].top + 4), RGB(128, 0, 0));  // separator before tab 3
    EXPECT_NE(At(shown, t[2].left, t[2].top + 4), RGB(128, 0, 0));  // none right after the selected

    // Own colours: a plain fill without a selected fill, the selected fill on the selected tab.
    tabs.SetTabColor(0, RGB(0, 200, 0));
    tabs.SetTabColor(20, RGB(1, 2, 3));  // ignored
    tabs.m_selectedFill = 0;
    EXPECT_EQ(At(Render(tabs.m_hWnd), t[0].left + 3, t[0].top + 2), RGB(0, 200, 0));
    tabs.m_selectedFill = RGB(250, 250, 0);
    const QImage filled = Render(tabs.m_hWnd);
    EXPECT_EQ(At(filled, t[1].left + 3, t[1].top + 2), RGB(250, 250, 0));
    EXPECT_EQ(At(filled, t[0].left + 3, t[0].bottom - 1), RGB(250, 250, 0));  // gradient's last row

    // A selection beyond the tabs (here where a longer strip had a tab) leaves the base line
    // flat and draws every tab plainly.
    tabs.SetTabs("A|B|C|D|E|F|G|H|I|J");
    Paint();
    const CRect stale = t[7];
    tabs.SetTabs("Aa|Bb|Cc|Dd");
    tabs.SetCurSel(7);
    const QImage flat = Render(tabs.m_hWnd);
    EXPECT_EQ(At(flat, t[1].left + 3, 29), RGB(0, 0, 128));
    EXPECT_EQ(At(flat, stale.left + 3, stale.top - 2), RGB(255, 255, 255));
    EXPECT_EQ(At(flat, stale.left + 3, 29), RGB(0, 0, 128));
}

}  // namespace
