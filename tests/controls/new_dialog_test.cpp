// The dialog base: translation and the widening of short controls, and the painted background.
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "core/lang/LanguageTable.h"
#include "core/text/Look.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <cstdlib>
#include <vector>

namespace {

// Languages 0 (German, the templates' own) and 2 (English) over one template.
class TranslatedDialog : public ::testing::Test
{
protected:
    // Each row is keyed by its first field, the German text, and the fields follow the language
    // numbers from 0, so language 2 takes the third: "Ja" becomes "Yes, always". The rows are
    // loaded once for the suite; the tests only switch the current language.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(
            LoadTestLanguageTable("item=Ja#ja#Yes, always#oui#si#si#tak\n"
                                  "item=Nein#nee#Nope#non#no#no#nie\n"
                                  "item=Name:#naam#Full name of the person:#nom#nombre#nome#imie\n"
                                  "item=Hoch#hoog#A very tall control text#haut#alto#alto#wysoki\n"
                                  "item=Wahl#keuze#A choice of many things#choix#x#x#x\n"
                                  "item=Breit#breed#Wider#large#x#x#x\n"
                                  "item=<text>Kurz#kort#<text>Much longer text#court#x#x#x\n"
                                  "item=Titel#titel#Window title#titre#x#x#x\n"));
    }
    static void TearDownTestSuite() { GetLanguageTable().Clear(); }
    // Runs after a failed assertion too, when the dialog may still be open. After a full pass the
    // window is already gone and the second DestroyWindow does nothing. Language 0 is put back
    // because the setting outlives the fixture.
    void TearDown() override
    {
        dlg.DestroyWindow();
        CurrentLanguage(0);
    }
    // The control's rectangle in the dialog's client coordinates; GetWindowRect alone gives screen
    // coordinates.
    CRect Rect(int id)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, id), &r);
        dlg.ScreenToClient(&r);
        return r;
    }
    CString Text(int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }
    // A fresh device context holds the system font, so the dialog's own font has to be selected or
    // the widths would not match what the controls show. The old font goes back before the context
    // is released.
    int Measure(const char* text)
    {
        CClientDC dc(&dlg);
        CFont* old = dc.SelectObject(dlg.GetFont());
        const int w = dc.GetTextExtent(text, static_cast<int>(strlen(text))).cx;
        dc.SelectObject(old);
        return w;
    }
    // The current language and the main view flag must be set before this call, since texts and
    // widths are checked right after creation. The ASSERT leaves only this helper, not the test
    // that called it.
    void Make(BOOL mainView)
    {
        dlg.m_bMainView = mainView;
        // Positions and sizes are in dialog units. The items stand in separate rows (0 to 10, 12
        // to 22, 24 to 32 and so on), so no neighbour limits how far one of them can grow to the
        // right.
        DIALOG_TEMPLATE_MODEL t = DialogModel({
            Item("Button", "Ja", 10, BS_AUTOCHECKBOX, 0, 0, 20, 10),
            Item("Button", "Nein", 11, BS_AUTOCHECKBOX, 0, 12, 10, 10),
            Item("Static", "Name:", 12, SS_LEFT, 0, 24, 20, 8),
            Item("Static", "Hoch", 13, SS_LEFT, 0, 36, 20, 20),
            Item("ComboBox", "Wahl", 14, CBS_DROPDOWN, 0, 60, 20, 12),
            Item("Static", "Breit", 15, SS_LEFT, 0, 76, 100, 8),
            Item("Button", "<text>Kurz", 16, BS_OWNERDRAW, 0, 88, 20, 10),
        });
        t.caption = "Titel";
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    }
    CNewDialog dlg;
};

TEST_F(TranslatedDialog, ShortControlsWidenToTheirTranslatedText)
{
    struct Expect
    {
        int language;
        BOOL mainView;
        bool translated;
        bool widened;
    };
    // Translation depends on the language alone, widening on the main view flag as well: the third
    // case translates every text but keeps the template's widths.
    for (const Expect& e :
         {Expect{0, FALSE, false, false}, Expect{2, FALSE, true, true}, Expect{2, TRUE, true, false}}) {
        // The trace number joins both inputs: 0 for German, 20 for English, 21 for English in a
        // main view.
        SCOPED_TRACE(e.language * 10 + e.mainView);
        CurrentLanguage(e.language);
        Make(e.mainView);
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(caption, e.translated ? "Window title" : "Titel");
        EXPECT_EQ(Text(12), e.translated ? "Full name of the person:" : "Name:");
        // One "0" in the dialog's font is the slack added to a widened text, so the expected
        // widths follow whatever font is in use.
        const int zero = Measure("0");
        if (e.widened) {
            // A check box needs 15 pixels more than a label: a text 60 wide with a "0" of 6 gives
            // 81, where a label would get 66.
            EXPECT_EQ(Rect(10).Width(), Measure("Yes, always") + zero + 15);  // a check box
            EXPECT_EQ(Rect(12).Width(), Measure("Full name of the person:") + zero);
            EXPECT_EQ(Rect(16).Width(), Measure("Much longer text") + zero);  // without its tag
        }
        // German, main views, a text of the same length, a tall control, a combo box and a
        // control wide enough keep their widths.
        CRect unit(0, 0, 20, 20);
        // Turns the template's 20 units into pixels by the dialog's font. It needs the created
        // window, and the result serves items 10, 12, 13 and 14, which all have that width.
        dlg.MapDialogRect(&unit);
        if (!e.widened) {
            EXPECT_EQ(Rect(10).Width(), unit.Width());
            EXPECT_EQ(Rect(12).Width(), unit.Width());
        }
        EXPECT_EQ(Rect(13).Width(), unit.Width());
        // Checked beside the width to show that the tall control was translated and still not
        // widened.
        EXPECT_EQ(Text(13), e.translated ? "A very tall control text" : "Hoch");
        EXPECT_EQ(Rect(14).Width(), unit.Width());
        CRect ten(0, 0, 10, 10);
        dlg.MapDialogRect(&ten);
        // "Nein" and "Nope" both have four characters, so the control stays at 10 units whatever
        // the two texts measure.
        EXPECT_EQ(Rect(11).Width(), ten.Width());
        EXPECT_EQ(Text(11), e.translated ? "Nope" : "Nein");
        CRect hundred(0, 0, 100, 8);
        dlg.MapDialogRect(&hundred);
        EXPECT_EQ(Rect(15).Width(), hundred.Width());
        // The same dialog object is created again in the next pass, so its window has to go first.
        dlg.DestroyWindow();
    }
}

// A widened control grows into the free room beside it: a push button or centred label rightwards
// and leftwards for what its right neighbour leaves, a left-aligned text only rightwards, a
// right-aligned one leftwards first; always inside what holds it and the dialog, never over a
// control it did not overlap before.
TEST(WidenedControl, TakesTheRoomBesideItAndCoversNoOtherControl)
{
    const CRect client(0, 0, 400, 300);
    // 60 pixels wide, so a wanted width of 100 means finding 40 more.
    const CRect control(200, 100, 260, 114);
    // Growth stops 4 pixels short of a neighbour: here at 261, which gives 1 pixel on the right
    // and leaves 39 for the left, hence 161 to 261.
    const CRect rightNeighbour(265, 100, 315, 114);
    struct Case
    {
        const char* what;
        WidenSide side;
        // The wanted width, not a promise: between neighbours ending at 180 and starting at 265
        // only 184 to 261 is free, so 77 of 100 are given. A width of 60 or less changes nothing.
        int width;
        // Only siblings sharing rows with the control limit it. Bottom edges are exclusive, so one
        // ending at 100 or starting at 114 merely touches it. One that already overlaps is no
        // limit, while a frame around it confines it to 4 pixels inside, 190 to 280 becoming 194
        // to 276.
        std::vector<CRect> siblings;
        // The dialog's edges keep the same 4 pixels. A width of 250 stops at 396 and takes the
        // rest leftwards to 146; a right-aligned 300 stops at 4 on the left and takes the
        // remaining 44 on the right, up to 304.
        CRect expected;
    } const cases[] = {
        {"free room on the right", WidenSide::kRightThenLeft, 100, {}, CRect(200, 100, 300, 114)},
        {"a neighbour on the right: the rest leftwards",
         WidenSide::kRightThenLeft,
         100,
         {rightNeighbour},
         CRect(161, 100, 261, 114)},
        {"neighbours on both sides: the room between",
         WidenSide::kRightThenLeft,
         100,
         {rightNeighbour, CRect(150, 102, 180, 112)},
         CRect(184, 100, 261, 114)},
        {"no room at all",
         WidenSide::kRightThenLeft,
         100,
         {CRect(262, 100, 300, 114), CRect(150, 100, 198, 114)},
         control},
        {"neighbours above and below",
         WidenSide::kRightThenLeft,
         100,
         {CRect(265, 80, 315, 100), CRect(150, 114, 315, 130)},
         CRect(200, 100, 300, 114)},
        {"a control it overlapped already",
         WidenSide::kRightThenLeft,
         100,
         {CRect(250, 105, 320, 110)},
         CRect(200, 100, 300, 114)},
        {"a frame holding it",
         WidenSide::kRightThenLeft,
         100,
         {CRect(190, 90, 280, 130)},
         CRect(194, 100, 276, 114)},
        {"the dialog's edge", WidenSide::kRightThenLeft, 250, {}, CRect(146, 100, 396, 114)},
        {"not wider than it is", WidenSide::kRightThenLeft, 60, {CRect(262, 100, 300, 114)}, control},
        {"a left-aligned text keeps its left edge",
         WidenSide::kRight,
         100,
         {rightNeighbour},
         CRect(200, 100, 261, 114)},
        {"a right-aligned text keeps its right edge",
         WidenSide::kLeftThenRight,
         100,
         {},
         CRect(160, 100, 260, 114)},
        {"a right-aligned text at the dialog's edge",
         WidenSide::kLeftThenRight,
         300,
         {},
         CRect(4, 100, 304, 114)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect got = WidenedControlRect(control, c.width, c.siblings, client, c.side);
        EXPECT_EQ(got, c.expected) << got.left << ".." << got.right;
    }
}

// The side a widened control grows to, by its kind and style and the column it stands in: a text
// that begins at the control's left edge keeps it, a push button grows leftwards from the right
// edge its column shares (the browse and next buttons of the import), else rightwards and then
// leftwards, as a check box does where the room on its right is short, and a right-aligned label
// keeps the right edge by the field it names.
TEST(WidenedControl, GrowsToTheSideItsKindStyleAndColumnKeep)
{
    // Its right edge, 302, is what the siblings below are compared with; its rows, 108 to 122,
    // decide whether a sibling counts as column or as row.
    const CRect rect(248, 108, 302, 122);
    const CRect above(248, 90, 302, 104);      // the same column, both edges
    const CRect endingAbove(200, 90, 302, 104);  // a wider control ending where it ends
    const CRect startingAbove(248, 90, 330, 104);  // one starting where it starts, ending elsewhere
    const CRect beside(180, 108, 244, 122);    // in its row
    struct Case
    {
        const char* what;
        // Matched without regard to case, as "BUTTON" and "STATIC" among the cases show.
        const char* className;
        // Button kinds and label alignments are numbers in the low bits, not single flags:
        // BS_AUTOCHECKBOX is 3 and contains the bit of BS_DEFPUSHBUTTON, which is 1. They have to
        // be masked out and compared whole, with bits such as WS_TABSTOP ignored.
        DWORD style;
        // A shared right edge turns a push button leftwards only if the sibling stands in other
        // rows: 200 to 302 above it counts, 200 to 302 in its own row does not.
        std::vector<CRect> siblings;
        WidenSide side;
    } const cases[] = {
        {"a push button alone", "Button", BS_PUSHBUTTON, {}, WidenSide::kRightThenLeft},
        {"a default push button alone", "Button", BS_DEFPUSHBUTTON, {beside}, WidenSide::kRightThenLeft},
        {"a push button under a button of its column", "Button", BS_PUSHBUTTON, {above}, WidenSide::kLeftThenRight},
        {"a push button under a control ending where it ends", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP,
         {endingAbove}, WidenSide::kLeftThenRight},
        {"a push button under one starting where it starts", "Button", BS_PUSHBUTTON, {startingAbove},
         WidenSide::kRightThenLeft},
        {"a push button ending where a control of its row ends", "Button", BS_PUSHBUTTON,
         {CRect(200, 110, 302, 120)}, WidenSide::kRightThenLeft},
        {"a check box", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, {above}, WidenSide::kRightThenLeft},
        {"a plain check box", "Button", BS_CHECKBOX, {}, WidenSide::kRightThenLeft},
        {"a radio button", "Button", BS_AUTORADIOBUTTON, {}, WidenSide::kRightThenLeft},
        {"a group box", "Button", BS_GROUPBOX, {above}, WidenSide::kRight},
        {"an owner-drawn button", "Button", BS_OWNERDRAW, {above}, WidenSide::kRight},
        {"a left-aligned label", "Static", SS_LEFT, {above}, WidenSide::kRight},
        {"a centred label", "Static", SS_CENTER, {}, WidenSide::kRightThenLeft},
        {"a right-aligned label", "Static", SS_RIGHT, {}, WidenSide::kLeftThenRight},
        {"a right-aligned label with more style", "STATIC", SS_RIGHT | SS_NOPREFIX | WS_GROUP, {},
         WidenSide::kLeftThenRight},
        {"an edit", "Edit", ES_RIGHT, {above}, WidenSide::kRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(WidenSideOf(c.className, c.style, rect, c.siblings)), static_cast<int>(c.side))
            << c.what << " (0 rightwards, 1 rightwards then leftwards, 2 leftwards then rightwards)";
}

// Background painting ----------------------------------------------------------------------------

constexpr COLORREF kBack = RGB(200, 100, 50), kBox = RGB(20, 200, 20), kFrame = RGB(0, 0, 200),
                   kInk = RGB(90, 0, 90);

// Gives four colour roles values that differ clearly, so that a single pixel tells which role
// painted it. The colours and the style level are global and are put back after each test.
class PaintedDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset has to come before the colours, or it would undo them.
        ResetLookTables();
        SetThemeColor(3, kBack);
        SetThemeColor(4, kBox);
        SetThemeColor(6, kFrame);
        SetThemeColor(5, kInk);
        savedLevel = VisualStyleLevel();
        dlg = std::make_unique<CNewDialog>();
    }
    void TearDown() override
    {
        dlg->DestroyWindow();
        VisualStyleLevel(savedLevel);
        g_bViewEdgeLine = TRUE;
        ResetLookTables();
    }
    // The dialog's background alone, as its WM_ERASEBKGND paints it.
    QImage Paint(std::vector<DIALOG_ITEM_MODEL> items)
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The size of 200 by 120 is in dialog units.
        EXPECT_TRUE(dlg->CreateIndirect(DialogModel(std::move(items), 200, 120), nullptr));
        return Render(dlg->m_hWnd);
    }
    // QRgb keeps red in the high byte and COLORREF in the low one, so the channels are repacked
    // before comparing.
    static COLORREF Px(const QImage& image, int x, int y)
    {
        const QRgb c = image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
    int savedLevel = 1;
    std::unique_ptr<CNewDialog> dlg;
};

// Stands for the header: the dialog takes the box's place from this static and hides it.
const DIALOG_ITEM_MODEL kHeader = Item("Static", "", kHeaderPlaceholderId, SS_LEFT, 20, 20, 100, 40);

TEST_F(PaintedDialog, WithoutHeaderTheBoxColourFillsAll)
{
    // The level that shades the background when there is a header; without one even this level
    // must fill flat.
    VisualStyleLevel(3);
    const QImage image = Paint({});
    for (QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1), QPoint(50, 50)})
        EXPECT_EQ(Px(image, p.x(), p.y()), kBox) << p.x() << "," << p.y();
}

TEST_F(PaintedDialog, HeaderBoxIsRoundedOverTheBackground)
{
    // Level 2 leaves the background unshaded, so the pixel beside the box can be compared exactly.
    VisualStyleLevel(2);
    const QImage image = Paint({kHeader});
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, kHeaderPlaceholderId)));
    const CRect h = dlg->m_headerRect;
    // With an empty rectangle the points below would fall together and tell nothing.
    ASSERT_FALSE(h.IsRectEmpty());
    EXPECT_EQ(Px(image, 2, 2), kBack);                                 // around the box
    EXPECT_EQ(Px(image, h.CenterPoint().x, h.CenterPoint().y), kBox);  // inside
    EXPECT_EQ(Px(image, h.left, h.CenterPoint().y), kFrame);           // its outline
    EXPECT_EQ(Px(image, h.left, h.top), kBack);                        // a rounded corner
}

TEST_F(PaintedDialog, LevelThreeShadesTheBackgroundUnlessItIsWhite)
{
    VisualStyleLevel(3);
    QImage image = Paint({kHeader});
    // Column 2 lies left of the header box, so it shows the background from top to bottom: the
    // theme colour in the first row, white in the last.
    EXPECT_EQ(Px(image, 2, 0), kBack);
    EXPECT_EQ(Px(image, 2, image.height() - 1), RGB(255, 255, 255));
    dlg->DestroyWindow();

    // Changed while no dialog is open; the second dialog then paints from a white base.
    SetThemeColor(3, RGB(255, 255, 255));
    CNewDialog white;
    ASSERT_TRUE(white.CreateIndirect(DialogModel({kHeader}, 200, 120), nullptr));
    image = Render(white.m_hWnd);
    for (int y : {0, image.height() / 2, image.height() - 1}) EXPECT_EQ(Px(image, 2, y), RGB(255, 255, 255));
    white.DestroyWindow();
}

TEST_F(PaintedDialog, MainViewDrawsItsLeftEdge)
{
    VisualStyleLevel(2);
    dlg->m_bMainView = TRUE;
    const QImage image = Paint({});
    // Columns 0 and 1 together show that the line is one pixel wide, and the last column that the
    // right side has none.
    EXPECT_EQ(Px(image, 0, 30), kFrame);
    EXPECT_EQ(Px(image, 1, 30), kBox);
    EXPECT_EQ(Px(image, image.width() - 1, 30), kBox);
}

TEST_F(PaintedDialog, DisabledStaticsAreGreyOnTheBoxColour)
{
    VisualStyleLevel(2);
    // Called only to create the dialog; its picture is dropped, as each static is rendered by
    // itself below.
    Paint({Item("Static", "Aus", 10, SS_LEFT | WS_DISABLED, 0, 0, 60, 10),
           Item("Static", "An", 11, SS_LEFT, 0, 20, 60, 10)});
    // Text is smoothed: the inkiest pixel (farthest from the box colour) tells the text colour.
    auto dist = [](COLORREF a, COLORREF b) {
        // Sum of the channel differences. The byte values are promoted to int, so they may go
        // negative before abs. From kInk to kBox it is 70 + 200 + 70 = 340.
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    // Also counts the pixels of exactly the box colour. A control without any text would return
    // kBox itself.
    auto inkiest = [&](int id, int* boxPixels) {
        const QImage image = Render(::GetDlgItem(dlg->m_hWnd, id));
        COLORREF best = kBox;
        *boxPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const COLORREF c = Px(image, x, y);
                if (c == kBox) ++*boxPixels;
                // Smoothed edges are blends of text and box colour and so lie nearer the box than
                // the text does; the farthest pixel is the purest ink.
                if (dist(c, kBox) > dist(best, kBox)) best = c;
            }
        return best;
    };
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    int box = 0;
    const COLORREF off = inkiest(10, &box);
    EXPECT_GT(box, 0);
    // Compares distances instead of asking for equality, since thin smoothed strokes may never
    // reach the full text colour.
    EXPECT_LT(dist(off, grey), dist(off, kInk));
    const COLORREF on = inkiest(11, &box);
    EXPECT_LT(dist(on, kInk), dist(on, grey));
}

}  // namespace
