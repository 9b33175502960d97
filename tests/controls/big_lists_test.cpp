// The lists that replace the owner-drawn row drawing: the check-in list (line mark-up, two lines,
// icons, the check click), the coloured report list (column bands, selection, prefixes, bars) and
// the picture list (its path table, pictures shrunk into their box, the converter's row).
#include "controls/biglist/BigListCtrl.h"
#include "controls/biglist/LineMarkup.h"
#include "controls/colorlist/NewListCtrl4.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "controls/spare/NewJpgListCtrl.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/WidgetTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds list controls in a small window tree, fills them with marked-up cells, renders them to an
// image and checks pixels. ListWindows holds the tree and resets the look settings; ListOwner
// plays the parent, which gives the row height and records posted checks. The tests locate a cell
// with Row or Cell, then ask InkIn for the extent of a colour, CountIn for its amount or At for
// one exact pixel. Order matters: the row height has to be set before a list is created and the
// icon strip's id before its first draw.
constexpr UINT kListId = 1015;
constexpr UINT kIconStrip = 910;
constexpr COLORREF kIconColors[] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 160, 0)};

// The owner of a list: answers WM_MEASUREITEM with its row height and hears the posted checks.
class ListOwner : public CWnd
{
public:
    // Asked for when the owner-drawn list is created, so a test has to set it before Make; 0
    // leaves the question to the base class.
    int rowHeight = 36;
    std::vector<std::pair<WPARAM, LPARAM>> checks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM && rowHeight) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(rowHeight);
            return TRUE;
        }
        // Recorded and still passed on. wParam is the list's control id and lParam the row.
        if (message == WM_BIGLIST_CHECKED) checks.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct ListWindows : ::testing::Test
{
    CWnd top;
    ListOwner owner;

    void SetUp() override
    {
        VisualStyleLevel(2);
        // Theme colours outlive a test and some tests change them, so the tables are reset both
        // before and after each one.
        ResetLookTables();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 520, 360, nullptr, nullptr));
        ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 520, 360), &top, 100));
    }
    void TearDown() override
    {
        // Destroying the top window destroys the owner and the list below it, while their C++
        // objects still exist as fixture members.
        top.DestroyWindow();
        PumpPending();
        ResetLookTables();
    }
    // A report list with owner-drawn rows and columns of the given widths.
    void Make(CNewListCtrl3& list, std::vector<int> widths, CRect rect = R(0, 0, 500, 300))
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, rect,
                                &owner, kListId));
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
        list.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        list.SetColumnCount(static_cast<int>(widths.size()));
        for (size_t i = 0; i < widths.size(); ++i) list.SetColumnWidth(static_cast<int>(i), widths[i]);
    }
    // The result is in the list's client coordinates, which the tests also use as pixel
    // coordinates in the image from Render.
    static CRect Cell(CListCtrl& list, int row, int column)
    {
        CRect r;
        list.GetSubItemRect(row, column, LVIR_LABEL, r);
        return r;
    }
    static CRect Row(CListCtrl& list, int row)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        return r;
    }
};

// Whether a pixel shows the colour: each channel within tolerance of it. Smoothed text has few
// pixels of its full colour, so black text is found as "dark" (kDark) instead.
// kInk is any pixel that is not white, for the extent of text on a white cell.
constexpr COLORREF kDark = CLR_NONE;
// RGB() leaves the top byte 0, so neither this value nor kDark can be a real colour. Shows has to
// test for both before it compares channels.
constexpr COLORREF kInk = 0xFE000000;
bool Shows(const QImage& image, int x, int y, COLORREF color, int tolerance)
{
    const QColor p = image.pixelColor(x, y);
    // The brightest channel decides: (90, 100, 140) is dark, (0, 0, 160) is not, as 160 is above
    // 0x90 = 144. The tolerance plays no part for the two special values.
    if (color == kDark) return std::max({p.red(), p.green(), p.blue()}) <= 0x90;
    if (color == kInk) return p != QColor(Qt::white);
    return std::abs(p.red() - int(GetRValue(color))) <= tolerance &&
           std::abs(p.green() - int(GetGValue(color))) <= tolerance &&
           std::abs(p.blue() - int(GetBValue(color))) <= tolerance;
}

// The smallest rectangle of pixels showing the colour inside area; empty when none.
CRect InkIn(const QImage& image, COLORREF color, const CRect& area, int tolerance = 0x30)
{
    // Starts inside out, so the first hit sets all four sides: a single pixel at (5, 7) gives (5,
    // 7, 6, 8). Without a hit it stays inside out, counts as empty and becomes the zero rectangle.
    CRect r(area.right, area.bottom, area.left, area.top);
    for (int y = std::max<int>(0, area.top); y < std::min<int>(image.height(), area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(image.width(), area.right); ++x)
            if (Shows(image, x, y, color, tolerance)) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.IsRectEmpty() ? CRect() : r;
}

int CountIn(const QImage& image, COLORREF color, const CRect& area, int tolerance = 0x30)
{
    int n = 0;
    for (int y = std::max<int>(0, area.top); y < std::min<int>(image.height(), area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(image.width(), area.right); ++x)
            if (Shows(image, x, y, color, tolerance)) ++n;
    return n;
}

// ---- check-in list ---------------------------------------------------------------------------

struct BigList : ListWindows
{
    // Serves the icon strip through the global bitmap loader as long as the fixture lives: three
    // solid 32-pixel images with the mask colour in a 2 x 2 corner. Declared before the list so
    // that the loader outlasts it.
    StripResources strips{{{kIconStrip, {32, {kIconColors[0], kIconColors[1], kIconColors[2]}, kImageMaskColor}}}};
    CBigListCtrl list;

    void Fill(std::vector<std::vector<const char*>> rows)
    {
        Make(list, {200, 150, 100});
        // Set before the first draw, because the strip is cut then and not again.
        list.m_nIconBitmapId = kIconStrip;
        for (size_t r = 0; r < rows.size(); ++r) {
            // Rows take the icons 0, 1, 2 in turn, and a row needs at least its first cell.
            const int row = list.AddItem(rows[r][0], static_cast<int>(r % 3));
            for (size_t c = 1; c < rows[r].size(); ++c) list.SetCellText(row, static_cast<int>(c), rows[r][c]);
        }
    }
};

TEST(BigListMarkup, TokensOfALine)
{
    struct Case
    {
        const char* line;
        std::vector<std::pair<int, const char*>> tokens;
    };
    // Kind 0 is plain text. A leading space becomes a token of its own, tags are recognised
    // without regard to letter case and keep their spelling, and an unknown or unclosed tag turns
    // into an error text of kind 0.
    const Case cases[] = {
        {"Lager <b>2", {{0, "Lager "}, {CBigListCtrl::kBold, "<b>"}, {0, "2"}}},
        {" x", {{0, " "}, {0, "x"}}},
        {"<BIG><Link>a", {{CBigListCtrl::kBig, "<BIG>"}, {CBigListCtrl::kLink, "<Link>"}, {0, "a"}}},
        {"</b>x", {{0, "(error: unknown token \"</b>\")"}, {0, "x"}}},
        {"a <b", {{0, "a "}, {0, "(error: missing endtag)"}}},
        {"<strikeout><gray>", {{CBigListCtrl::kStrikeOut, "<strikeout>"}, {CBigListCtrl::kGray, "<gray>"}}},
    };
    for (const Case& c : cases) {
        CString rest = c.line, token;
        int kind = -1;
        std::vector<std::pair<int, std::string>> got;
        while (CBigListCtrl::NextMarkupToken(rest, kind, token)) got.emplace_back(kind, std::string(token));
        std::vector<std::pair<int, std::string>> want;
        // Copied into std::string so that the comparison looks at characters and not at pointers.
        for (const auto& [k, t] : c.tokens) want.emplace_back(k, t);
        EXPECT_EQ(got, want) << c.line;
    }
}

TEST_F(BigList, PlainAndExportTextsKeepTwoLinesAtMost)
{
    Fill({{"<b>Lager 2\n<gray>seit 08:00"}, {"eins\nzwei\ndrei"}, {"<B>Lager"}, {"<red>x<green>"}});
    struct Case
    {
        int row;
        const char* plain;
        const char* exported;
    };
    // The plain text is the first line alone; the export text joins the first two with a space and
    // drops a third.
    const Case cases[] = {
        {0, "Lager 2", "Lager 2 seit 08:00"},
        {1, "eins", "eins zwei"},
        {2, "<B>Lager", "<B>Lager"},  // tags are stripped only in their own letter case
        {3, "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(list.GetPlainText(c.row, 0)), c.plain) << c.row;
        EXPECT_EQ(std::string(list.GetExportText(c.row, 0)), c.exported) << c.row;
    }
}

TEST_F(BigList, BoldFirstLineAndGraySecondLineFourteenPixelsLower)
{
    // The line at the row's bottom is not white and would count as kInk, so it is turned off.
    list.m_bBottomLine = 0;
    Fill({{"<b>Lager\nLager"}, {"Lager"}, {"<red>Lager<green>"}, {"eins\nzwei\n<red>drei"},
          {"<b>Lager\n<gray>Lager"}});
    const QImage image = Render(list.m_hWnd);
    auto text = [&](int row) {  // the cell's text area, right of the icon
        CRect r = Cell(list, row, 0);
        // Skips the icon, which takes the pixels 2 to 33 of the row.
        r.left += 40;
        return r;
    };
    CRect upper = text(0), lower = text(0);
    // The first line starts 4 pixels below the row's top and the second 14 below that, so the cut
    // is at 18.
    upper.bottom = lower.top = Row(list, 0).top + 4 + 14;
    const CRect first = InkIn(image, kInk, upper);
    const CRect second = InkIn(image, kInk, lower);
    const CRect plain = InkIn(image, kInk, text(1));
    ASSERT_FALSE(first.IsRectEmpty());
    ASSERT_FALSE(second.IsRectEmpty());
    // Both lines hold the same word, so the distance of their ink is the distance of the lines.
    EXPECT_EQ(second.top - first.top, 14);
    EXPECT_EQ(first.left, Row(list, 0).left + 40 + 4);
    EXPECT_GT(first.Width(), plain.Width());  // the first line bold, the second not
    EXPECT_EQ(second.Width(), plain.Width());
    EXPECT_EQ(first.top - Row(list, 0).top, plain.top - Row(list, 1).top);
    // Of several colour tags the last one wins, wherever it stands.
    EXPECT_GT(CountIn(image, 0x209000, text(2)), 0);
    // A COLORREF has red in its low byte: 0xC0 is a red, 0x209000 a green. Here <green> stands
    // after <red>, so no red may be left.
    EXPECT_EQ(CountIn(image, 0xC0, text(2)), 0);
    // A third line is not drawn.
    EXPECT_EQ(CountIn(image, 0xC0, text(3)), 0);
    EXPECT_GT(CountIn(image, kDark, text(3)), 0);
    // The gray second line: gray below the first line, nothing dark.
    CRect gray = text(4);
    gray.top = Row(list, 4).top + 4 + 14;
    EXPECT_GT(CountIn(image, 0x808080, gray, 0x10), 0);
    // Looks for pixels with all three channels at 0x40 or less, which black text would leave.
    EXPECT_EQ(CountIn(image, 0, gray, 0x40), 0);
}

TEST_F(BigList, IconsBackgroundAndBottomLine)
{
    SetThemeColor(33, RGB(10, 20, 30));
    Fill({{"a"}, {"b"}, {"c"}});
    list.SelectItem(1);
    const QImage image = Render(list.m_hWnd);
    for (int row = 0; row < 3; ++row) {
        const CRect r = Row(list, row);
        // The icon starts 2 pixels in from the row's corner, and 10 further is well past the 2 x 2
        // patch of mask colour.
        EXPECT_EQ(At(image, r.left + 2 + 10, r.top + 2 + 10), kIconColors[row]) << row;
        // The mask colour stays transparent: the row's fill shows through.
        const COLORREF fill = row == 1 ? RGB(10, 20, 30) : 0xFFFFFF;
        EXPECT_EQ(At(image, r.left + 2, r.top + 2), fill) << row;
        EXPECT_EQ(At(image, r.left + 1, r.top + 1), fill) << row;
        // The columns end at 200 + 150 + 100 = 450, so x = 480 lies right of the last one.
        EXPECT_EQ(At(image, 480, r.bottom - 1), 0xC4C4C4u) << row;  // the fill and line reach the right edge
        EXPECT_EQ(At(image, 480, r.bottom - 2), fill) << row;
    }
}

TEST_F(BigList, IconsAreCutOnceAndOutliveARefill)
{
    Fill({{"a"}, {"b"}});
    Render(list.m_hWnd);
    // The loader does not know the id 4242, so cutting the strip a second time would lose the
    // icons.
    list.m_nIconBitmapId = 4242;  // too late: the strip is cut on the first draw
    // The view's refresh: all rows again, in another order.
    list.DeleteAllRows();
    list.AddItem("c", 2);
    list.AddItem("d", 0);
    const QImage image = Render(list.m_hWnd);
    EXPECT_EQ(At(image, Row(list, 0).left + 12, Row(list, 0).top + 12), kIconColors[2]);
    EXPECT_EQ(At(image, Row(list, 1).left + 12, Row(list, 1).top + 12), kIconColors[0]);
}

TEST_F(BigList, AnIconStripThatDoesNotLoadLeavesOnlyTheBackground)
{
    Fill({{"<b>Lager", "zwei"}});
    list.m_nIconBitmapId = 4242;
    const QImage image = Render(list.m_hWnd);
    // Without the strip the row gets neither its text nor, as checked next, the 0xC4C4C4 line at
    // its bottom.
    EXPECT_EQ(CountIn(image, 0, Row(list, 0)), 0);
    EXPECT_EQ(At(image, 480, Row(list, 0).bottom - 1), 0xFFFFFFu);
}

TEST_F(BigList, WidthsMeasureTheBigAndBoldFontsAndTheIcon)
{
    Fill({{"<big>Lager", "<b>Lager", "Lager"}, {"Lager"}});
    const int regular = MeasurePointText(&list, "Lager", 80, "MS Sans Serif", false);
    EXPECT_EQ(list.GetCellWidth(0, 1), MeasurePointText(&list, "Lager", 80, "MS Sans Serif", true));
    EXPECT_GT(list.GetCellWidth(0, 1), regular);
    // The first column adds 36 pixels for the icon. <big> asks for size 100 in place of 80, and
    // not for bold.
    EXPECT_EQ(list.GetCellWidth(0, 0) - 36, MeasurePointText(&list, "Lager", 100, "MS Sans Serif", false));
    // Without those tags the base list measures.
    EXPECT_EQ(list.GetCellWidth(0, 2), list.CNewListCtrl3::GetCellWidth(0, 2));
    // The base class is called by its qualified name, which bypasses the override under test.
    EXPECT_EQ(list.GetCellWidth(1, 0), list.CNewListCtrl3::GetCellWidth(1, 0) + 36);
}

TEST_F(BigList, AClickInTheCheckColumnTogglesTheSelectedRowAndTellsTheParent)
{
    Fill({{"a"}, {"b"}, {"c"}});
    list.m_nCheckLeft = 0;
    list.m_nCheckRight = 30;
    QWidget* w = WidgetOf(list.m_hWnd);
    // dy counts from the row's top. The list posts its notice to the parent, so the queue is
    // pumped before the test looks at what arrived.
    auto click = [&](int x, int row, int dy) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, Row(list, row).top + dy));
        PumpPending();
    };
    click(10, 1, 5);  // selects row 1, then toggles it
    EXPECT_TRUE(list.GetCheck(1));
    // Offsets 5 and 15 from the row's top count as hits; 1 and 16, tried below, do not.
    click(30, 1, 15);  // both edges included
    EXPECT_FALSE(list.GetCheck(1));
    ASSERT_EQ(owner.checks.size(), 2u);
    EXPECT_EQ(owner.checks[0], std::make_pair(WPARAM(kListId), LPARAM(1)));
    EXPECT_EQ(owner.checks[1], std::make_pair(WPARAM(kListId), LPARAM(1)));
    owner.checks.clear();
    click(10, 2, 1);   // too near the row's top
    click(10, 2, 16);  // too low
    click(31, 2, 5);   // right of the column
    EXPECT_TRUE(owner.checks.empty());
    EXPECT_FALSE(list.GetCheck(2));
}

TEST_F(BigList, CheckInListPicture)
{
    owner.rowHeight = 36;
    Make(list, {60, 200, 130, 90});
    list.m_nIconBitmapId = kIconStrip;
    list.SetColumn(0, "Nr.", LVCFMT_LEFT, kColNumber);
    list.SetColumn(1, "Mitarbeiter", LVCFMT_LEFT, 0);
    list.SetColumn(2, "Anwesend seit", LVCFMT_CENTER, 0);
    list.SetColumn(3, "Stunden", LVCFMT_CENTER, 0);
    const char* rows[][4] = {
        {"1", "<b>Anna Berger\n<gray>Lager", "<green>08:00", "<b>6:15"},
        {"2", "<b>Jonas Keller\n<gray>Büro", "<red>abwesend", "0:00"},
        {"3", "<b><link>Marie Vogt\n<gray><strikeout>Versand", "<big>07:45", "<b>6:30"},
    };
    for (int r = 0; r < 3; ++r) {
        list.AddItem(rows[r][0], r == 1 ? 1 : 0);
        for (int c = 1; c < 4; ++c) list.SetCellText(r, c, rows[r][c]);
    }
    list.SelectItem(0);
    const QImage image = Render(list.m_hWnd);
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("big_list.png"))));
}

// ---- coloured report list --------------------------------------------------------------------

struct ColorList : ListWindows
{
    CNewListCtrl4 list;
};

TEST_F(ColorList, ColumnBandsReachBelowTheLastRowAndFollowTheScrolling)
{
    // The columns add up to 600 pixels in a list 400 wide, which leaves room to scroll.
    // Unscrolled, the bands change at x = 150 and x = 350.
    Make(list, {150, 200, 250}, R(0, 0, 400, 300));
    list.m_columnBackColors[1] = 0xF4FFEA;
    list.m_columnBackColors[2] = 0xEAF4FF;
    list.AddItem("a", -1);
    list.AddItem("b", -1);
    const int below = Row(list, 1).bottom + 20;
    QImage image = Render(list.m_hWnd);
    EXPECT_EQ(At(image, 149, below), 0xFFFFFFu);
    EXPECT_EQ(At(image, 150, below), 0xF4FFEAu);
    EXPECT_EQ(At(image, 349, below), 0xF4FFEAu);
    EXPECT_EQ(At(image, 350, below), 0xEAF4FFu);
    // Not above the bottom of the header.
    CRect header;
    list.GetHeaderCtrl()->GetWindowRect(&header);
    EXPECT_NE(At(image, 200, header.Height() - 1), 0xF4FFEAu);

    // Everything moves left by 30, so the edges go from 150 to 120 and from 350 to 320. The
    // position is asserted first, because a scroll cut short would move them by less.
    list.Scroll(CSize(30, 0));
    PumpPending();
    ASSERT_EQ(list.GetScrollPos(SB_HORZ), 30);
    image = Render(list.m_hWnd);
    EXPECT_EQ(At(image, 119, below), 0xFFFFFFu);
    EXPECT_EQ(At(image, 120, below), 0xF4FFEAu);
    EXPECT_EQ(At(image, 320, below), 0xEAF4FFu);
}

TEST_F(ColorList, ASelectedRowTakesTheSelectionColoursInEveryColumn)
{
    SetThemeColor(51, RGB(40, 50, 60));
    SetThemeColor(52, RGB(250, 240, 0));
    Make(list, {100, 100, 100});
    for (int c = 0; c < 3; ++c) {
        // Each column gets its own colours, so a cell painted in its neighbour's would be noticed.
        list.m_columnBackColors[c] = RGB(200, 100 + c, 0);
        list.m_columnTextColors[c] = RGB(0, 0, 100 + c);
    }
    for (const char* t : {"eins", "zwei"}) {
        const int row = list.AddItem(t, -1);
        list.SetCellText(row, 1, "<red>rot");
        list.SetCellText(row, 2, "<gray>grau");
    }
    list.SelectItem(1);
    const QImage image = Render(list.m_hWnd);
    for (int c = 0; c < 3; ++c) {
        const CRect sel = Cell(list, 1, c), other = Cell(list, 0, c);
        EXPECT_EQ(At(image, sel.right - 2, sel.top + 1), RGB(40, 50, 60)) << c;
        EXPECT_EQ(At(image, other.right - 2, other.top + 1), RGB(200, 100 + c, 0)) << c;
    }
    EXPECT_GT(CountIn(image, RGB(250, 240, 0), Cell(list, 1, 0), 0x40), 0);
    // Colour prefixes still win over the selection's text colour; the unselected row shows them too.
    EXPECT_GT(CountIn(image, 0xA4, Cell(list, 0, 1)), 0);
    EXPECT_GT(CountIn(image, 0x6E6E6E, Cell(list, 0, 2)), 0);
    EXPECT_GT(CountIn(image, RGB(0, 0, 100), Cell(list, 0, 0), 0x40), 0);
}

TEST_F(ColorList, PrefixesCountOnlyInTheirOrder)
{
    Make(list, {60, 160});
    auto add = [&](const char* cell) {
        const int row = list.AddItem("", -1);
        list.SetCellText(row, 1, cell);
        return row;
    };
    const int indented = add("<tab><b><red>12:30");
    const int plain = add("<red>12:30");
    const int bold = add("<b><red>12:30");
    const int wrongOrder = add("<b><tab>x");
    const int textOnly = add("x");
    const QImage image = Render(list.m_hWnd);
    EXPECT_GT(CountIn(image, 0xA4, Cell(list, indented, 1)), 0);
    const CRect a = InkIn(image, kInk, Cell(list, indented, 1));
    const CRect b = InkIn(image, kInk, Cell(list, plain, 1));
    const CRect c = InkIn(image, kInk, Cell(list, bold, 1));
    ASSERT_FALSE(a.IsRectEmpty());
    ASSERT_FALSE(b.IsRectEmpty());
    // Compared with the bold row and not the plain one, as the same bold glyphs make the ink start
    // alike and leave just the indent.
    EXPECT_EQ(a.left - c.left, 20);  // indented
    EXPECT_EQ(a.Width(), c.Width());
    // Bold: heavier strokes (the digits are as wide as the plain ones).
    EXPECT_GT(CountIn(image, kInk, Cell(list, bold, 1)), CountIn(image, kInk, Cell(list, plain, 1)));
    // "<tab>" after "<b>" is text.
    EXPECT_GT(InkIn(image, kInk, Cell(list, wrongOrder, 1)).Width(),
              3 * InkIn(image, kInk, Cell(list, textOnly, 1)).Width());
}

TEST_F(ColorList, PercentBarsTakeTheirShareOfTheTextArea)
{
    Make(list, {60, 206});  // a text area of 200 pixels
    struct Case
    {
        const char* cell;
        int width;
    };
    // Percent of 200 pixels: 40 gives 80. 1 would give 2 and 0 nothing, but 5 pixels is the least,
    // and 150 is cut to the full 200. A bold tag in front does not hinder the bar.
    const Case cases[] = {{"<proz>40", 80}, {"<proz>1", 5}, {"<proz>0", 5}, {"<b><proz>100", 200}, {"<proz>150", 200}};
    for (const Case& c : cases) {
        const int row = list.AddItem("", -1);
        list.SetCellText(row, 1, c.cell);
    }
    const QImage image = Render(list.m_hWnd);
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const CRect cell = Cell(list, row, 1);
        const CRect bar = InkIn(image, 0xC0C0C0, cell);
        EXPECT_EQ(bar.Width(), cases[row].width) << cases[row].cell;
        EXPECT_EQ(bar.left, cell.left + 3) << cases[row].cell;
        EXPECT_EQ(bar.Height(), cell.Height() - 4) << cases[row].cell;
        // The bar's 0xC0 is lighter than the 0x90 limit for dark, so it is not counted as text
        // itself.
        EXPECT_EQ(CountIn(image, kDark, cell), 0) << cases[row].cell;  // no text
    }
}

// ---- picture list ----------------------------------------------------------------------------

TEST(PictureList, PathTableIgnoresCaseAndEmptyPathsHaveNoPicture)
{
    // The path table works without a window. A path that comes again in other letter case gets the
    // old index, and the first spelling is the one kept.
    CNewJpgListCtrl list;
    EXPECT_EQ(list.PictureIndex("C:\\Bilder\\Anna.JPG"), 0);
    EXPECT_EQ(list.PictureIndex("b.png"), 1);
    EXPECT_EQ(list.PictureIndex("c:\\bilder\\anna.jpg"), 0);
    EXPECT_EQ(list.PictureIndex("B.PNG"), 1);
    EXPECT_EQ(list.PictureIndex(""), -1);
    EXPECT_EQ(list.PictureIndex(nullptr), -1);
    EXPECT_EQ(list.GetPictureCount(), 2);
    EXPECT_EQ(std::string(list.GetPicturePath(0)), "C:\\Bilder\\Anna.JPG");
    EXPECT_TRUE(list.GetPicturePath(2).IsEmpty());
}

TEST(PictureList, PicturesShrinkIntoTheirBoxKeepingProportions)
{
    struct Case
    {
        int w, h, cx, cy;
    };
    // The box is 32 x 32 and pictures only shrink. 10 x 100 would be 3.2 wide and becomes 3; 33 x
    // 1 would be 0.97 high and comes out as 1, not 0; a picture with a zero side gives 0 x 0.
    const Case cases[] = {
        {64, 32, 32, 16}, {20, 10, 20, 10}, {10, 100, 3, 32}, {32, 32, 32, 32}, {33, 1, 32, 1}, {0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        const CSize s = CNewJpgListCtrl::FitIntoBox(c.w, c.h);
        EXPECT_EQ(s, CSize(c.cx, c.cy)) << c.w << " x " << c.h;
    }
}

struct PictureListWindows : ListWindows
{
    CNewJpgListCtrl list;
    QTemporaryDir dir;

    // The suffix of the name picks the file format. PNG keeps colours exactly, so a test can look
    // for them with tolerance 0. EXPECT is used because a fatal ASSERT cannot stand in a function
    // that returns a value.
    CString Picture(const char* name, int w, int h, QColor color)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(img.save(path));
        return CString(path.toLatin1().constData());
    }
};

TEST_F(PictureListWindows, RowsShowTheirPictureCentredInTheBoxAndTheirMarkup)
{
    // Set before Make, which creates the list. 40 is the 32-pixel picture box with 4 pixels above
    // and below.
    owner.rowHeight = 40;
    Make(list, {200, 150});
    const CString wide = Picture("breit.png", 64, 32, QColor(0, 200, 200));
    const CString small = Picture("klein.PNG", 10, 20, QColor(120, 0, 200));
    list.AddPictureItem("<b>Anna</b> <red>rot", wide);
    list.AddPictureItem("zwei", small);
    list.AddPictureItem("<gray>drei", "");
    list.AddPictureItem("vier", "fehlt.png");
    list.SetCellText(0, 1, "<link>x</link>y");
    EXPECT_EQ(list.GetCellImage(0, 0), 0);
    EXPECT_EQ(list.GetCellImage(2, 0), -1);
    EXPECT_EQ(std::string(list.GetPlainText(0, 0)), "Anna rot");
    EXPECT_EQ(std::string(list.GetPlainText(0, 1)), "xy");

    const QImage image = Render(list.m_hWnd);
    const CRect r0 = Row(list, 0), r1 = Row(list, 1);
    // The box starts at (4, 4). 64 x 32 shrinks to 32 x 16 and moves down by (32 - 16) / 2 = 8,
    // hence rows 12 to 28. The 10 x 20 picture keeps its size and moves by (11, 6) to (15, 10).
    EXPECT_EQ(InkIn(image, RGB(0, 200, 200), r0, 0), CRect(r0.left + 4, r0.top + 12, r0.left + 36, r0.top + 28));
    EXPECT_EQ(InkIn(image, RGB(120, 0, 200), r1, 0), CRect(r1.left + 15, r1.top + 10, r1.left + 25, r1.top + 30));
    EXPECT_GT(CountIn(image, 0x0000FF, Cell(list, 0, 0)), 0);            // "<red>"
    EXPECT_GT(CountIn(image, GetThemeColor(44), Cell(list, 0, 1)), 0);  // the link
    EXPECT_GT(CountIn(image, 0xC0C0C0, Cell(list, 2, 0)), 0);
    EXPECT_TRUE(InkIn(image, RGB(0, 200, 200), Row(list, 2), 0).IsRectEmpty());  // a row without picture
    EXPECT_GT(CountIn(image, kDark, Cell(list, 3, 0)), 0);  // a picture that does not load: the text stays
    // Text starts behind the box and its margins: 4 + 32 + 4 = 40.
    EXPECT_GE(InkIn(image, kDark, Cell(list, 1, 0)).left, r1.left + 40);
}

TEST_F(PictureListWindows, ADialogWithPictureListsConvertsItsListViews)
{
    // On the heap and deleted by the test at the end. The list belongs to itself through
    // m_bAutoDelete, so its pointer must not be used or deleted after DestroyWindow.
    auto* dlg = new CNewDialog;
    dlg->m_bPictureLists = TRUE;
    ASSERT_TRUE(dlg->CreateIndirect(
        DialogModel({Item("SysListView32", "", 30, LVS_REPORT | LVS_OWNERDRAWFIXED | WS_BORDER, 0, 0, 200, 120),
                     Item("Button", "<colwnd>", 31, BS_OWNERDRAW, 0, 122, 200, 12)}),
        nullptr));
    auto* list = dynamic_cast<CNewJpgListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg->m_hWnd, 30)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_bAutoDelete, TRUE);
    EXPECT_EQ(dlg->m_nPictureListId, 30u);
    EXPECT_TRUE(list->HasFooter());  // paired with the strip below it
    list->SetColumnCount(1);
    list->AddItem("a", -1);
    list->AddItem("b", -1);
    // No ListOwner answers here, so the height of 40 has to come from the program's own classes.
    EXPECT_EQ(Row(*list, 1).top - Row(*list, 0).top, 40);
    dlg->DestroyWindow();  // the list deletes itself with its window
    delete dlg;
    PumpPending();
}

}  // namespace
