// The field panel: rows from the window text, the font fitted to the height, hit tests that the
// owner reads after the click, the link cursor, and what the paint shows.
#include "controls/fieldpanel/FieldCtrl.h"
#include "controls/look/LookTables.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/WidgetTestSupport.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kPanelId = 10;

class PanelDialog : public CDialog
{
public:
    std::function<void(UINT)> onClick;
    std::vector<UINT> clicked;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam && HIWORD(wParam) == BN_CLICKED) {
            clicked.push_back(LOWORD(wParam));
            if (onClick) onClick(LOWORD(wParam));
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

// "Abq" in the fitting font: the row height and inset the layout works with at a size.
struct Measured
{
    int rowHeight, inset;
};
Measured MeasureAt(CDC* pDC, int tenths)
{
    CFont font;
    font.CreatePointFont(tenths, "MS Sans Serif", pDC);
    CFont* old = pDC->SelectObject(&font);
    const CSize abq = pDC->GetTextExtent("Abq", 3);
    pDC->SelectObject(old);
    return {abq.cy + abq.cy / 4, abq.cx / 2};
}

class FieldPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLookTables();
        VisualStyleLevel(2);
    }
    void TearDown() override
    {
        if (dlg.m_hWnd) dlg.DestroyWindow();
        PumpPending();
        VisualStyleLevel(2);
    }
    // A dialog with one owner-drawn button of text, sized in pixels, taken over by the panel.
    void Create(const char* text, int width, int height, CFieldCtrl* pPanel = nullptr)
    {
        CFieldCtrl& target = pPanel ? *pPanel : panel;
        ASSERT_TRUE(dlg.CreateIndirect(DialogModel({Item("Button", text, kPanelId, BS_OWNERDRAW, 0, 0, 50, 50)})));
        ::SetWindowPos(::GetDlgItem(dlg.m_hWnd, kPanelId), nullptr, 0, 0, width, height, SWP_NOZORDER);
        ASSERT_TRUE(target.SubclassDlgItem(kPanelId, &dlg));
        target.SetupFromText();
    }
    QImage Paint() { return Render(panel.m_hWnd); }
    QWidget* Widget() { return WidgetOf(panel.m_hWnd); }
    int Pitch() const { return panel.m_nRowHeight + panel.m_nRowGap; }
    // A point in the middle of row i's value text area.
    QPoint OnValue(int i) const
    {
        const int f = panel.m_bShowTitle ? 1 : 0;
        return QPoint(panel.m_nLabelWidth + 10, (i + f) * Pitch() + panel.m_nRowGap + panel.m_nRowHeight / 2);
    }

    PanelDialog dlg;
    CFieldCtrl panel;
};

TEST_F(FieldPanel, SetupTakesTitleAndLabelsFromTheWindowText)
{
    struct Case
    {
        const char* text;
        int rows;
        BOOL showTitle;
        const char* title;
        const char* label0;
        BOOL bold0;
    };
    const Case cases[] = {
        {"Mitarbeiter\nNummer:\nName:", 2, TRUE, "Mitarbeiter", "Nummer:", FALSE},
        {"NO\nNummer:", 1, FALSE, "NO", "Nummer:", FALSE},
        {"<b>Telefon:", 0, TRUE, "<b>Telefon:", "", FALSE},  // no line feed: all title, no rows
        {"x\n<b>Telefon:", 1, TRUE, "x", "Telefon:", TRUE},
        {"x\nTel<b>efon:<b>", 1, TRUE, "x", "Telefon:", TRUE},
        {"x\n\n<line>", 2, TRUE, "x", "", FALSE},
        {"", 0, TRUE, "", "", FALSE},
    };
    ASSERT_NO_FATAL_FAILURE(Create("", 200, 100));
    for (const Case& c : cases) {
        panel.m_bBold[0] = TRUE;  // a row without "<b>" loses the flag
        panel.SetWindowText(c.text);
        panel.m_bRelayout = FALSE;
        panel.SetupFromText();
        EXPECT_EQ(panel.m_nRowCount, c.rows) << c.text;
        EXPECT_EQ(panel.m_bShowTitle, c.showTitle) << c.text;
        EXPECT_STREQ(panel.m_strTitle, c.title) << c.text;
        if (c.rows) {
            EXPECT_STREQ(panel.m_strLabels[0], c.label0) << c.text;
            EXPECT_EQ(panel.m_bBold[0], c.bold0) << c.text;
        }
        EXPECT_TRUE(panel.m_bRelayout) << c.text;
    }

    // Values stay through a new set-up; more than 100 lines give 100 rows.
    panel.m_strValues[3] = "4711";
    CString many = "Titel";
    for (int i = 0; i < 120; ++i) many += "\nZeile";
    panel.SetWindowText(many);
    panel.SetupFromText();
    EXPECT_EQ(panel.m_nRowCount, kFieldRows);
    EXPECT_STREQ(panel.GetRowValue(3), "4711");
}

TEST_F(FieldPanel, FindRowIgnoresCaseAndColonsAndGetRowValueIgnoresTheRowCount)
{
    ASSERT_NO_FATAL_FAILURE(Create("no\nNummer:\nName:\nStra:sse", 200, 100));
    EXPECT_FALSE(panel.m_bShowTitle);
    const std::pair<const char*, int> finds[] = {
        {"name", 1}, {"Name:", 1}, {"NUMMER", 0}, {"strasse:", 2}, {"stadt", -1}, {"", -1}, {"nam", -1}};
    for (const auto& [text, row] : finds) EXPECT_EQ(panel.FindRow(text), row) << text;

    panel.m_strValues[99] = "letzte";
    EXPECT_STREQ(panel.GetRowValue(99), "letzte");  // beyond the rows in use, still read
    EXPECT_STREQ(panel.GetRowValue(-1), "");
    EXPECT_STREQ(panel.GetRowValue(100), "");
}

// The font falls from 11 pt in steps of 1 pt until the lines fit, never below 8 pt, and draws
// at most at 10 pt; the spread gap lies between 0 and half a row height.
TEST_F(FieldPanel, FontIsFittedToTheHeight)
{
    ASSERT_NO_FATAL_FAILURE(Create("Titel\nNummer:\nName:\nStrasse:\nStadt:", 200, 100));
    GdiCanvas canvas(200, 400);
    CDC* pDC = &canvas.dc;
    auto needed = [&](int tenths) {  // the height that five lines need at a size, gap unspread
        const Measured m = MeasureAt(pDC, tenths);
        return (m.rowHeight + m.rowHeight / 4) * 5 + 2 * (m.rowHeight / 4);
    };
    const int roomy = needed(110) + 40;
    struct Case
    {
        int height;
        int drawnSize;
        int measuredSize;  // the size whose "Abq" gives row height and inset
    };
    const Case cases[] = {
        {roomy, 100, 110},         {needed(110), 100, 110},    {needed(110) - 1, 100, 100},
        {needed(100), 100, 100},   {needed(100) - 1, 90, 90},  {needed(80), 80, 80},
        {needed(80) - 1, 80, 80},  {10, 80, 80},
    };
    for (const Case& c : cases) {
        panel.m_nLabelWidth = 0;
        panel.RecalcLayout(pDC, CRect(0, 0, 200, c.height));
        const Measured m = MeasureAt(pDC, c.measuredSize);
        EXPECT_EQ(panel.m_nFontSize, c.drawnSize) << c.height;
        EXPECT_EQ(panel.m_nRowHeight, m.rowHeight) << c.height;
        EXPECT_EQ(panel.m_nInset, m.inset) << c.height;
        EXPECT_FALSE(panel.m_bRelayout);
        EXPECT_GE(panel.m_nRowGap, 0) << c.height;
        EXPECT_LE(panel.m_nRowGap, panel.m_nRowHeight / 2) << c.height;
        const bool fits = c.height >= needed(80);
        if (fits) {
            EXPECT_LE((panel.m_nRowHeight + panel.m_nRowGap) * 5 + 2 * (m.rowHeight / 4), c.height) << c.height;
            EXPECT_GT(panel.m_nLabelWidth, 2 * panel.m_nInset) << c.height;
        } else {
            EXPECT_EQ(panel.m_nLabelWidth, 0) << c.height;  // too small: the last label width stays
        }
    }

    // A single line whose spare room is smaller than two gaps keeps a gap of 0, not a negative one
    // that would put the row above the panel.
    panel.SetWindowText("no\nName:");
    panel.SetupFromText();
    const Measured m = MeasureAt(pDC, 110);
    const int gap = m.rowHeight / 4;
    panel.RecalcLayout(pDC, CRect(0, 0, 200, m.rowHeight + 3 * gap));
    EXPECT_EQ(panel.m_nFontSize, 100);
    EXPECT_EQ(panel.m_nRowGap, 0);

    // Without rows the size stays at the base, capped for drawing.
    panel.SetWindowText("Nur Titel");
    panel.SetupFromText();
    panel.RecalcLayout(pDC, CRect(0, 0, 200, 5));
    EXPECT_EQ(panel.m_nFontSize, 100);
}

// A click on a value reaches the owner, which reads the row in its click handler; clicks on the
// title band, the gap above a row, the label column and the right inset give -1.
TEST_F(FieldPanel, AClickOnAValueIsRememberedForTheOwner)
{
    ASSERT_NO_FATAL_FAILURE(Create("Titel\nNummer:\nName:\nE-Mail:", 240, 120));
    panel.m_strValues[0] = "17";
    panel.m_strValues[1] = "Berta Sommer";
    panel.m_strValues[2] = "berta@example.org";
    Paint();  // the layout is made by the paint
    ASSERT_GT(Pitch(), 0);
    CString read;
    dlg.onClick = [&](UINT) { read = panel.GetRowValue(panel.m_nClickedRow); };

    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(Widget(), Qt::LeftButton, {}, OnValue(i));
        PumpPending();
        EXPECT_EQ(panel.m_nClickedRow, i);
        EXPECT_STREQ(read, panel.m_strValues[i]);
    }
    EXPECT_EQ(dlg.clicked, (std::vector<UINT>{kPanelId, kPanelId, kPanelId}));

    const int x = panel.m_nLabelWidth + 10;
    const int rowOneTop = 2 * Pitch() + panel.m_nRowGap;  // row 1 with the title shown
    const QPoint misses[] = {
        {x, panel.m_nRowHeight / 2},                          // title band
        {x, rowOneTop - 1},                                   // the gap above row 1
        {panel.m_nLabelWidth, OnValue(1).y()},                // the label column's edge
        {panel.m_nInset + 1, OnValue(1).y()},                 // on the label
        {240 - panel.m_nInset, OnValue(1).y()},               // the right inset
        {x, OnValue(2).y() + Pitch()},                        // below the last row
    };
    for (const QPoint& p : misses) {
        panel.m_nClickedRow = 5;
        QTest::mouseClick(Widget(), Qt::LeftButton, {}, p);
        PumpPending();
        EXPECT_EQ(panel.m_nClickedRow, -1) << p.x() << "," << p.y();
    }
    // The row's first line still counts as gap; the next one is on the row.
    EXPECT_EQ(panel.HitTest(x, rowOneTop), -1);
    EXPECT_EQ(panel.HitTest(x, rowOneTop + 1), 1);

    // Without the title the first row starts at the top.
    panel.m_bShowTitle = FALSE;
    EXPECT_EQ(panel.HitTest(x, panel.m_nRowGap + 1), 0);
    EXPECT_EQ(panel.HitTest(x, panel.m_nRowGap), -1);
}

TEST_F(FieldPanel, TheLinkCursorShowsOverLinkValuesOnly)
{
    ASSERT_NO_FATAL_FAILURE(Create("no\nName:\nE-Mail:", 240, 80));
    ASSERT_NE(panel.m_hLinkCursor, nullptr);
    panel.m_nLink[1] = 1;
    Paint();
    MovePointer(Widget(), OnValue(1));
    EXPECT_EQ(::GetCursor(), panel.m_hLinkCursor);
    MovePointer(Widget(), OnValue(0));
    EXPECT_NE(::GetCursor(), panel.m_hLinkCursor);
    MovePointer(Widget(), QPoint(panel.m_nInset + 1, OnValue(1).y()));  // the link row's label
    EXPECT_NE(::GetCursor(), panel.m_hLinkCursor);
}

// An owner whose click handler destroys the self-deleting panel: the click unwinds safely.
TEST_F(FieldPanel, AClickHandlerMayDestroyTheSelfDeletingPanel)
{
    auto* heap = new CFieldCtrl;
    heap->m_bAutoDelete = TRUE;
    ASSERT_NO_FATAL_FAILURE(Create("no\nName:", 200, 40, heap));
    heap->m_strValues[0] = "x";
    const HWND h = heap->m_hWnd;
    Render(h);
    int clickedRow = -2;
    dlg.onClick = [&](UINT) {
        clickedRow = heap->m_nClickedRow;
        heap->DestroyWindow();
    };
    QTest::mouseClick(WidgetOf(h), Qt::LeftButton, {}, QPoint(heap->m_nLabelWidth + 5, 20));
    PumpPending();
    EXPECT_EQ(clickedRow, 0);
    EXPECT_FALSE(::IsWindow(h));
}

// What the paint shows: title band, rows underlined or boxed, bold and link values wider than
// regular ones, the value colour, a transparent icon, a separator row, rounded corners by level.
TEST_F(FieldPanel, PaintShowsTitleRowsAndAttributes)
{
    const COLORREF iconColor = RGB(0, 200, 0), mask = RGB(128, 0, 128);
    StripResources strips({{990, StripPicture{16, {iconColor}, mask}}});
    ASSERT_NO_FATAL_FAILURE(Create("Mitarbeiter\nNummer:\n<b>Name:\nE-Mail:\n<line>\nTelefon:", 260, 170));
    ASSERT_TRUE(panel.m_iconList.Create(990, 16, 0, mask));
    const char* same = "Wert Wert";
    for (int i : {0, 1, 2, 4}) panel.m_strValues[i] = same;
    panel.m_nLink[2] = 1;
    panel.m_valueTextColor[2] = panel.m_linkColor;
    panel.m_valueTextColor[0] = RGB(200, 0, 0);
    panel.m_nIcon[4] = 0;
    QImage image = Paint();
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("field_panel.png"))));

    const int pitch = Pitch(), gap = panel.m_nRowGap, inset = panel.m_nInset;
    auto rowBottom = [&](int i) { return (i + 2) * pitch; };
    auto rowTop = [&](int i) { return (i + 1) * pitch + gap; };
    auto inkWidth = [&](int i, COLORREF color) {
        int lo = INT_MAX, hi = -1;
        for (int y = rowTop(i); y < rowBottom(i) - 1; ++y)
            for (int x = panel.m_nLabelWidth; x < 260 - inset; ++x)
                if (Near(At(image, x, y), color)) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi < 0 ? 0 : hi - lo + 1;
    };

    EXPECT_EQ(At(image, 130, pitch / 4 + 1), panel.m_titleBandColor);
    EXPECT_EQ(At(image, 130, panel.m_nRowHeight + 1), panel.m_backColor);  // the band ends at the row height
    for (int i : {0, 1, 2, 4}) {
        EXPECT_EQ(At(image, inset, rowBottom(i) - 1), panel.m_valueLineColor) << i;
        EXPECT_EQ(At(image, 260 - inset - 1, rowBottom(i) - 1), panel.m_valueLineColor) << i;
        EXPECT_EQ(At(image, 260 - inset, rowBottom(i) - 1), panel.m_backColor) << i;
    }
    // The separator row: a line in the label colour at the middle of its text area.
    EXPECT_EQ(At(image, 130, 4 * pitch + gap + panel.m_nRowHeight / 2), panel.m_labelColor);
    EXPECT_EQ(At(image, 130, 5 * pitch - 1), panel.m_backColor);  // and no underline

    const int regular = inkWidth(0, RGB(200, 0, 0));
    EXPECT_GT(regular, 0);
    EXPECT_GT(inkWidth(1, RGB(0, 0, 0)), regular);  // bold
    // The link row: its text in the link colour with an underline below the glyphs.
    EXPECT_GT(inkWidth(2, panel.m_linkColor), 0);

    // The icon at the left of the value area, its mask corner showing the panel through.
    const int iconX = panel.m_nLabelWidth + (2 * inset) / 3;
    const int iconY = rowTop(4) + (rowBottom(4) - 16 - rowTop(4)) / 2;
    EXPECT_EQ(At(image, iconX + 8, iconY + 8), iconColor);
    EXPECT_EQ(At(image, iconX, iconY), panel.m_backColor);
    EXPECT_EQ(At(image, iconX - 1, iconY + 8), panel.m_backColor);

    // Corners: the frame at the corner pixel only with square corners.
    EXPECT_NE(At(image, 0, 0), panel.m_frameColor);
    VisualStyleLevel(1);
    image = Paint();
    EXPECT_EQ(At(image, 0, 0), panel.m_frameColor);
    EXPECT_EQ(At(image, 259, 169), panel.m_frameColor);
}

// Box mode: each value in a box of its own back colour; attached windows get a frame and are not
// painted over.
TEST_F(FieldPanel, BoxedValuesAndAttachedWindows)
{
    ASSERT_NO_FATAL_FAILURE(Create("no\nNummer:\nName:", 240, 90));
    panel.m_bValueUnderline = FALSE;
    panel.m_valueBackColor[1] = RGB(255, 255, 200);
    CWnd child;
    ASSERT_TRUE(child.Create("Static", "", WS_CHILD | WS_VISIBLE, R(180, 60, 220, 80), &panel, 50));
    panel.m_pAttached[0] = &child;
    QImage image = Paint();
    const int pitch = Pitch(), gap = panel.m_nRowGap, inset = panel.m_nInset;
    const int top1 = pitch + gap, bottom1 = 2 * pitch;
    const int mid1 = (top1 + bottom1) / 2;
    EXPECT_EQ(At(image, panel.m_nLabelWidth, mid1), panel.m_valueLineColor);   // box left edge
    EXPECT_EQ(At(image, 240 - inset - 1, mid1), panel.m_valueLineColor);       // box right edge
    EXPECT_EQ(At(image, 240 - inset - 3, mid1), RGB(255, 255, 200));           // its fill
    EXPECT_EQ(At(image, 240 - inset - 3, gap + 2), RGB(255, 255, 255));        // row 0's default fill
    EXPECT_EQ(At(image, panel.m_nLabelWidth - 1, mid1), panel.m_backColor);
    EXPECT_EQ(At(image, inset, bottom1 - 1), panel.m_backColor);               // no underline

    // The frame one pixel outside the window survives the panel's fill (the window paints itself).
    EXPECT_EQ(At(image, 179, 70), panel.m_frameColor);
    EXPECT_EQ(At(image, 220, 70), panel.m_frameColor);
    EXPECT_EQ(At(image, 200, 59), panel.m_frameColor);
    EXPECT_EQ(At(image, 178, 70), panel.m_backColor);
    panel.m_bFrameAttached[0] = FALSE;
    image = Paint();
    EXPECT_EQ(At(image, 179, 70), panel.m_backColor);
    child.DestroyWindow();
}

}  // namespace
