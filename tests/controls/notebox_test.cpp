#include "controls/look/LookTables.h"
#include "controls/notebox/FlatButton.h"
#include "controls/notebox/NoteBox.h"
#include "tests/controls/WidgetTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF kFill = RGB(255, 255, 192);
constexpr COLORREF kInk = RGB(0, 0, 160);

// What DrawNoteBox should come to: the box, then the text as given in the font as given.
void DrawReference(GdiCanvas& canvas, const CRect& rect, const char* text, UINT format, BOOL bold)
{
    canvas.dc.FillSolidRect(&rect, kFill);
    CFont font;
    font.CreatePointFont(80, "Ms Sans Serif", &canvas.dc);
    LOGFONT lf{};
    font.GetLogFont(&lf);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    CFont used;
    used.CreateFontIndirect(&lf);
    CFont* old = canvas.dc.SelectObject(&used);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(kInk);
    CRect box = rect;
    canvas.dc.DrawText(text, &box, format);
    canvas.dc.SelectObject(old);
}

TEST(NoteBox, PrefixesPickWeightAndAlignmentAndAWideTextWraps)
{
    struct Case
    {
        const char* text;
        UINT format;
        const char* shown;
        UINT expected;
        BOOL bold;
    };
    const Case cases[] = {
        {"Von:", DT_VCENTER, "Von:", DT_VCENTER | DT_SINGLELINE, FALSE},
        {"<b><c>Zeitraum", DT_VCENTER, "Zeitraum", DT_CENTER | DT_SINGLELINE, TRUE},
        {"<c><b>Zeitraum", DT_VCENTER, "<b>Zeitraum", DT_CENTER | DT_SINGLELINE, FALSE},
        {"<b><r>Bis:", DT_VCENTER, "Bis:", DT_RIGHT | DT_SINGLELINE, TRUE},
        {"<B>Von", DT_VCENTER, "<B>Von", DT_VCENTER | DT_SINGLELINE, FALSE},  // exact case only
        {"A&B", 0, "A&B", DT_SINGLELINE, FALSE},                              // no prefix characters
        {"Ein langer Hinweis auf mehreren Zeilen", DT_VCENTER, "Ein langer Hinweis auf mehreren Zeilen",
         DT_VCENTER | DT_WORDBREAK, FALSE},
        {"<c>Ein langer Hinweis in der Mitte", DT_VCENTER, "Ein langer Hinweis in der Mitte",
         DT_CENTER | DT_WORDBREAK, FALSE},
        {"", DT_VCENTER, "", DT_VCENTER | DT_SINGLELINE, FALSE},
    };
    const CRect rect(2, 2, 98, 46);
    for (const Case& c : cases) {
        GdiCanvas drawn(100, 48), expected(100, 48);
        DrawNoteBox(&drawn.dc, rect, c.text, kFill, kInk, c.format, 8, "Ms Sans Serif", nullptr, FALSE,
                    FALSE);
        DrawReference(expected, rect, c.shown, c.expected | DT_NOPREFIX, c.bold);
        EXPECT_TRUE(drawn.SamePixels(expected)) << c.text;
    }
}

TEST(NoteBox, RoundedTopTextOnlyAndAGivenFont)
{
    GdiCanvas rounded(40, 20);
    DrawNoteBox(&rounded.dc, CRect(0, 0, 40, 20), "", kFill, kInk, 0, 8, "Ms Sans Serif", nullptr, TRUE,
                FALSE);
    EXPECT_NE(rounded.At(0, 0), kFill);  // the top corners are round
    EXPECT_EQ(rounded.At(20, 0), kFill);
    EXPECT_EQ(rounded.At(0, 19), kFill);  // the bottom ones square
    EXPECT_EQ(rounded.At(39, 19), kFill);

    GdiCanvas textOnly(40, 20);
    DrawNoteBox(&textOnly.dc, CRect(0, 0, 40, 20), "x", kFill, kInk, 0, 8, "Ms Sans Serif", nullptr, FALSE,
                TRUE);
    EXPECT_EQ(CountColor(textOnly, kFill, CRect(0, 0, 40, 20)), 0);
    EXPECT_FALSE(textOnly.Ink().IsRectEmpty());

    // A LOGFONT given wins over the point size and face.
    CFont big;
    big.CreatePointFont(200, "Ms Sans Serif");
    LOGFONT lf{};
    big.GetLogFont(&lf);
    GdiCanvas small(200, 40), large(200, 40);
    DrawNoteBox(&small.dc, CRect(0, 0, 200, 40), "Wort", kFill, kInk, 0, 8, "Ms Sans Serif", nullptr, FALSE,
                TRUE);
    DrawNoteBox(&large.dc, CRect(0, 0, 200, 40), "Wort", kFill, kInk, 0, 8, "Ms Sans Serif", &lf, FALSE,
                TRUE);
    EXPECT_GT(large.Ink().Width(), 2 * small.Ink().Width());
}

class ProbedTextCtrl : public CNewTextCtrl
{
public:
    explicit ProbedTextCtrl(bool* gone) : m_gone(gone) {}
    ~ProbedTextCtrl() override { *m_gone = true; }

private:
    bool* m_gone;
};

TEST_F(MarkupWindows, NoteBoxControlPaintsItsWindowTextAndDeletesItselfWithItsWindow)
{
    bool gone = false;
    auto* ctrl = new ProbedTextCtrl(&gone);
    ctrl->m_bAutoDelete = TRUE;
    ASSERT_TRUE(ctrl->Create("<b>Zeitraum wählen", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, 120, 24),
                             &parent, 5));
    ctrl->SetFillColor(kFill);
    ctrl->SetTextColor(kInk);
    ctrl->m_nFormat = DT_VCENTER;

    GdiCanvas expected(120, 24);
    DrawNoteBox(&expected.dc, CRect(0, 0, 120, 24), "<b>Zeitraum wählen", kFill, kInk, DT_VCENTER, 8,
                "Ms Sans Serif", nullptr, FALSE, FALSE);
    const QImage shown = Render(ctrl->m_hWnd);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), expected.Image());

    ctrl->DestroyWindow();
    PumpPending();
    EXPECT_TRUE(gone);
}

// Flat buttons ----------------------------------------------------------------------------------

constexpr UINT kSharedIcons = 102;  // look role 6
constexpr COLORREF kIconColor = RGB(200, 0, 0);

class FlatButtonTest : public MarkupWindows
{
protected:
    StripResources strips{
        {{kSharedIcons, {16, {kIconColor, RGB(0, 150, 0)}, RGB(0, 0, 255)}}}};  // a blue corner
    CNewButtonCtrl2 button;

    void SetUp() override
    {
        MarkupWindows::SetUp();
        ResetLookTables();
        ASSERT_TRUE(
            button.Create("OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(10, 10, 110, 34), &parent, 1));
    }
    void TearDown() override
    {
        button.DestroyWindow();
        MarkupWindows::TearDown();
        ResetLookTables();
    }
};

TEST_F(FlatButtonTest, FramedLookTakesItsColoursFromTheLookTable)
{
    GdiCanvas canvas(100, 24);
    DrawOnto(canvas, button, 0);
    EXPECT_EQ(canvas.At(0, 12), GetThemeColor(25));                             // frame
    EXPECT_EQ(canvas.At(50, 2), GetThemeColor(20));                             // fill
    EXPECT_GT(CountColor(canvas, GetThemeColor(21), CRect(30, 4, 70, 20)), 0);  // text

    // Disabled: frame 22, fill 23, text 24.
    GdiCanvas off(100, 24);
    DrawOnto(off, button, ODS_DISABLED);
    EXPECT_EQ(off.At(0, 12), GetThemeColor(22));
    EXPECT_EQ(off.At(50, 2), GetThemeColor(23));
    EXPECT_GT(CountColor(off, GetThemeColor(24), CRect(30, 4, 70, 20)), 0);

    // The focus rings the button in role 51 and draws the frame one pixel in, at the focus
    // change and at every later paint while it lasts; the change that takes it away draws none.
    for (UINT action : {static_cast<UINT>(ODA_FOCUS), static_cast<UINT>(ODA_DRAWENTIRE)}) {
        GdiCanvas focus(100, 24);
        DrawOnto(focus, button, ODS_FOCUS, action);
        EXPECT_EQ(focus.At(0, 12), GetThemeColor(51)) << action;
        EXPECT_EQ(focus.At(1, 12), GetThemeColor(25)) << action;
    }
    GdiCanvas left(100, 24);
    DrawOnto(left, button, 0, ODA_FOCUS);
    EXPECT_EQ(left.At(0, 12), GetThemeColor(25));

    // Pressed: the grey line inside the top-left edge, and the caption two pixels lower right.
    GdiCanvas pressed(100, 24);
    DrawOnto(pressed, button, ODS_SELECTED);
    EXPECT_EQ(pressed.At(20, 1), 0xBEBEBE);
    EXPECT_EQ(pressed.At(1, 12), 0xBEBEBE);
    EXPECT_EQ(InkOf(pressed, GetThemeColor(21)).TopLeft(),
              InkOf(canvas, GetThemeColor(21)).TopLeft() + CSize(2, 2));
}

TEST_F(FlatButtonTest, CaptionPrefixesLeftBigAndBold)
{
    auto draw = [&](const char* caption) {
        button.SetWindowText(caption);
        auto canvas = std::make_unique<GdiCanvas>(100, 24);
        DrawOnto(*canvas, button, 0);
        return canvas;
    };
    // "<big>" alone keeps the button's own font; with "<b>" the text is 10-point bold.
    EXPECT_TRUE(draw("<big>OK")->SamePixels(*draw("OK")));
    EXPECT_TRUE(draw("<BIG>ok")->SamePixels(*draw("ok")));
    EXPECT_GT(draw("<big><b>OK")->Ink().Height(), 0);
    EXPECT_GT(CountColor(*draw("<big><b>OKOK"), GetThemeColor(21), CRect(0, 0, 100, 24)),
              CountColor(*draw("<b>OKOK"), GetThemeColor(21), CRect(0, 0, 100, 24)));
    // A tag outside the three stays in the text.
    EXPECT_FALSE(draw("<u>OK")->SamePixels(*draw("OK")));

    // "<left>" with an icon: the icon at 4, the text from 24 + 4.
    button.m_nIconIndex = 0;
    auto left = draw("<left>OK");
    EXPECT_EQ(left->At(6, 6), kIconColor);
    EXPECT_EQ(left->At(3, 4), GetThemeColor(20));
    const int textLeft = InkOf(*left, GetThemeColor(21)).left;  // the text rectangle starts at 28
    EXPECT_GE(textLeft, 28);
    EXPECT_LE(textLeft, 30);

    // Centred: the icon 20 pixels left of the centred text's rectangle start.
    auto centred = draw("OK");
    const int cx = centred->dc.GetTextExtent("OK", 2).cx;
    EXPECT_EQ(InkOf(*centred, kIconColor).left, (100 - cx) / 2 - 20);
}

TEST_F(FlatButtonTest, DisabledIconIsEmbossedOnceAndKept)
{
    button.m_nIconIndex = 0;
    GdiCanvas canvas(100, 24);
    DrawOnto(canvas, button, ODS_DISABLED);
    ASSERT_NE(button.m_greyIcon.GetSafeHandle(), nullptr);
    EXPECT_EQ(button.m_greyIcon.GetSize(), CSize(16, 16));
    EXPECT_EQ(CountColor(canvas, kIconColor, CRect(0, 0, 100, 24)), 0);
    // Every pixel of neither the corner's colour nor white in the shadow colour (a solid icon
    // hides its highlight copy), the corner patch in the fill colour.
    const int x0 = (100 - canvas.dc.GetTextExtent("OK", 2).cx) / 2 - 20, y0 = 4;
    EXPECT_EQ(canvas.At(x0 + 5, y0 + 5), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.At(x0 + 15, y0 + 15), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.At(x0 + 1, y0 + 1), button.m_fillColor);
    EXPECT_EQ(canvas.At(x0 + 16, y0 + 16), GetThemeColor(23));
    EXPECT_EQ(canvas.At(x0, y0), button.m_fillColor);

    // Kept when the icon changes later.
    const HGDIOBJ grey = button.m_greyIcon.GetSafeHandle();
    button.m_nIconIndex = 1;
    DrawOnto(canvas, button, ODS_DISABLED);
    EXPECT_EQ(button.m_greyIcon.GetSafeHandle(), grey);
}

TEST_F(FlatButtonTest, LinkLookIsBoldUnderlinedWithoutFrameAndChangesColourWhileHot)
{
    button.m_bLinkLook = TRUE;
    button.m_fillColor = RGB(240, 240, 255);
    button.m_textColor = GetThemeColor(44);
    button.m_hoverTextColor = GetThemeColor(45);
    ASSERT_NE(GetThemeColor(44), GetThemeColor(45));
    GdiCanvas cold(100, 24), hot(100, 24);
    DrawOnto(cold, button, 0);
    EXPECT_EQ(cold.At(0, 12), RGB(240, 240, 255));  // no frame
    EXPECT_GT(CountColor(cold, GetThemeColor(44), CRect(0, 0, 100, 24)), 0);
    button.m_bHot = TRUE;
    DrawOnto(hot, button, 0);
    EXPECT_EQ(CountColor(hot, GetThemeColor(44), CRect(0, 0, 100, 24)), 0);
    EXPECT_GT(CountColor(hot, GetThemeColor(45), CRect(0, 0, 100, 24)), 0);
    EXPECT_EQ(hot.At(1, 12), RGB(240, 240, 255));  // no hover rings on a link
    button.m_bHot = FALSE;
}

TEST_F(FlatButtonTest, HoverTracksThePointerHoldsTheCaptureAndAClickEndsIt)
{
    QWidget* widget = WidgetOf(button.m_hWnd);
    MovePointer(widget, QPoint(50, 12));
    PumpPending();
    EXPECT_TRUE(button.m_bHot);
    EXPECT_EQ(CWnd::GetCapture(), &button);
    const QImage shown = Render(button.m_hWnd);
    EXPECT_EQ(At(shown, 1, 12), GetThemeColor(26));  // outer hover ring
    const COLORREF a = GetThemeColor(26), b = GetThemeColor(20);
    EXPECT_EQ(At(shown, 2, 12), RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                                    (GetBValue(a) + GetBValue(b)) / 2));

    // Off the button (the capture still sends the move here): cold, capture released.
    MovePointer(widget, QPoint(150, 12));
    PumpPending();
    EXPECT_FALSE(button.m_bHot);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(At(Render(button.m_hWnd), 1, 12), GetThemeColor(20));

    // A click: hot on the press, cold after the release, the parent hears it.
    MovePointer(widget, QPoint(50, 12));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(50, 12));
    PumpPending();
    EXPECT_FALSE(button.m_bHot);
    EXPECT_EQ(parent.clicked, std::vector<UINT>{1});

    // Disabled: no click reaches the parent.
    button.EnableWindow(FALSE);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(50, 12));
    PumpPending();
    EXPECT_EQ(parent.clicked.size(), 1u);
}

// A parent that destroys the button from its click handler (as a dialog's OK does), and notes
// who holds the mouse then (a modal loop started there needs the mouse free).
class DestroyingParent : public CWnd
{
public:
    CWnd* victim = nullptr;
    bool captured = true;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam && HIWORD(wParam) == BN_CLICKED && victim) {
            captured = CWnd::GetCapture() != nullptr;
            victim->DestroyWindow();
            victim = nullptr;
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

class ProbedButton : public CNewButtonCtrl2
{
public:
    explicit ProbedButton(bool* gone) : m_gone(gone) {}
    ~ProbedButton() override { *m_gone = true; }

private:
    bool* m_gone;
};

TEST_F(MarkupWindows, FlatButtonDestroyedByItsOwnClickHandlerGoesCleanly)
{
    DestroyingParent host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 200));
    bool gone = false;
    auto* button = new ProbedButton(&gone);
    button->m_bAutoDelete = TRUE;
    ASSERT_TRUE(button->Create("OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(10, 10, 90, 34), &host, 1));
    host.victim = button;
    QWidget* widget = WidgetOf(button->m_hWnd);
    MovePointer(widget, QPoint(20, 10));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(20, 10));
    PumpPending();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    host.DestroyWindow();
}

}  // namespace
