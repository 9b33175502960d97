// A report list recorded into the page document, printed on the PDF printer and exported as CSV.
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/NewListCtrl3.h"
#include "core/text/Look.h"
#include "core/ui/UiServices.h"
#include "platform/base/SafeFile.h"
#include "reports/listprint/ListPrint.h"
#include "reports/pagedoc/PageDocument.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/reports/PdfPrintTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

struct TextItem
{
    int page;
    std::string text;
    CRect rect;
    int size;
    BOOL bold;
    COLORREF color;
};

class ListOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedMin = g_nMinPrintFontSize;
        savedLevel = VisualStyleLevel();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED, 0, 0, 600, 400, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 300), &top, 10));
        doc.Reset();
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        g_nMinPrintFontSize = savedMin;
        VisualStyleLevel(savedLevel);
        top.DestroyWindow();
        GetRecordingUiServices().Reset();
    }
    void Columns(const std::vector<const char*>& titles, int rightColumn = -1)
    {
        list.SetColumnCount(static_cast<int>(titles.size()));
        for (int i = 0; i < static_cast<int>(titles.size()); ++i)
            list.SetColumn(i, titles[static_cast<size_t>(i)], i == rightColumn ? LVCFMT_RIGHT : LVCFMT_LEFT,
                           kColText);
    }
    void Row(const std::vector<const char*>& cells)
    {
        const int row = list.AddItem(cells[0], -1);
        for (int i = 1; i < static_cast<int>(cells.size()); ++i)
            list.SetCellText(row, i, cells[static_cast<size_t>(i)]);
    }
    void Footer(const std::vector<const char*>& texts)
    {
        ASSERT_TRUE(strip.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 300, 500, 320), &top, 11));
        list.SetFooter(&strip);
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            strip.SetColumnText(i, texts[static_cast<size_t>(i)], FALSE);
    }
    BOOL Print(LPCTSTR title = "Liste", BOOL bGrid = TRUE, int stretch = -1, int margins = 0)
    {
        return list.PrintToDocument(&doc, title, margins, margins, margins, margins, TRUE, bGrid, stretch,
                                    FALSE);
    }
    std::vector<TextItem> Texts() const
    {
        std::vector<TextItem> out;
        int page = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            const CPageItem& item = doc.GetItem(i);
            if (item.m_nKind == kPageItemPageBreak) ++page;
            if (item.m_nKind == kPageItemText)
                out.push_back({page, std::string(item.m_strText), item.m_rect, item.m_nSize, item.m_bBold,
                               item.m_color});
        }
        return out;
    }
    // The first text item of the text (on the page); it stays valid for the rest of the test.
    const TextItem* Find(const std::string& text, int page = -1) const
    {
        static std::deque<TextItem> found;  // a later find never moves an earlier one
        for (const TextItem& t : Texts())
            if (t.text == text && (page < 0 || t.page == page)) {
                found.push_back(t);
                return &found.back();
            }
        return nullptr;
    }
    int CountKind(int kind) const
    {
        int n = 0;
        for (int i = 0; i < doc.GetItemCount(); ++i) n += doc.GetItem(i).m_nKind == kind;
        return n;
    }
    std::vector<const CPageItem*> Filled(COLORREF color) const
    {
        std::vector<const CPageItem*> out;
        for (int i = 0; i < doc.GetItemCount(); ++i)
            if (doc.GetItem(i).m_nKind == kPageItemFilledRect && doc.GetItem(i).m_color == color)
                out.push_back(&doc.GetItem(i));
        return out;
    }

    int savedMin = 6;
    int savedLevel = 1;
    CWnd top;
    CNewListCtrl3 list;
    CColumnWnd strip;
    CPageDocument doc;
};

TEST_F(ListOutput, EmptyListRecordsNothing)
{
    Columns({"Name"});
    EXPECT_FALSE(Print());
    EXPECT_EQ(0, doc.GetItemCount());
}

TEST_F(ListOutput, OnePageWithHeaderBandRowsAndSums)
{
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Stunden"}, 1);
    Row({"Anna", "12"});
    Row({"<b>Bernd", "<red>7"});
    Footer({"Summe", "19"});
    ASSERT_TRUE(Print("Monatsliste"));
    EXPECT_EQ(1, doc.GetPageCount());

    const TextItem* title = Find("Monatsliste");
    ASSERT_TRUE(title);
    EXPECT_EQ(14, title->size);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(CPoint(0, 0), title->rect.TopLeft());
    const TextItem* label = Find("Seite 1 von 1");
    ASSERT_TRUE(label);
    EXPECT_EQ(12, label->size);
    EXPECT_EQ(UINT(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX), doc.GetItem(1).m_nFormat);

    // Column titles bold on the grey band; a right-aligned column keeps its alignment.
    const TextItem* hours = Find("Stunden");
    ASSERT_TRUE(hours && hours->bold);
    const auto bands = Filled(RGB(230, 230, 230));
    ASSERT_EQ(1u, bands.size());
    EXPECT_EQ(hours->rect.top, bands[0]->m_rect.top);
    EXPECT_EQ(0, bands[0]->m_rect.left);
    EXPECT_EQ(2100, bands[0]->m_rect.right);

    const TextItem* bernd = Find("Bernd");
    ASSERT_TRUE(bernd);
    EXPECT_TRUE(bernd->bold);
    const TextItem* seven = Find("7");
    ASSERT_TRUE(seven);
    EXPECT_EQ(RGB(120, 0, 0), seven->color);
    EXPECT_FALSE(seven->bold);
    EXPECT_EQ(RGB(0, 0, 0), Find("Anna")->color);
    // The sum row after the rows, below the last one.
    const TextItem* sum = Find("19");
    ASSERT_TRUE(sum);
    EXPECT_GT(sum->rect.top, seven->rect.top);
    EXPECT_EQ(seven->rect.left, sum->rect.left);
}

TEST_F(ListOutput, HeaderRepeatsOnEveryPageAndTheSumsComeOnceAtTheEnd)
{
    g_nMinPrintFontSize = 6;
    Columns({"Nr", "Text"});
    for (int i = 0; i < 150; ++i) {
        CString n;
        n.Format("%d", i);
        Row({n, "x"});
    }
    list.SetCellText(60, 0, "<group>Abteilung");
    Footer({"Summe", ""});
    ASSERT_TRUE(Print("Liste"));
    const int pages = doc.GetPageCount();
    ASSERT_GE(pages, 2);
    for (int page = 0; page < pages; ++page) {
        CString label;
        label.Format("Seite %d von %d", page + 1, pages);
        const TextItem* title = Find("Liste", page);
        ASSERT_TRUE(title) << page;
        EXPECT_EQ(RGB(0, 0, 0), title->color) << page;
        EXPECT_TRUE(Find(std::string(label), page)) << page;
        EXPECT_EQ(RGB(0, 0, 0), Find("Text", page)->color) << page;
    }
    const TextItem* group = Find("Abteilung");
    ASSERT_TRUE(group);
    EXPECT_EQ(list.m_groupTextColor, group->color);
    EXPECT_TRUE(group->bold);
    int sums = 0;
    for (const TextItem& t : Texts()) sums += t.text == "Summe";
    EXPECT_EQ(1, sums);
    EXPECT_EQ(pages - 1, Find("Summe")->page);
    // Every row above the area's bottom.
    for (const TextItem& t : Texts()) EXPECT_LT(t.rect.bottom, 2970) << t.text;
}

// The font: from 12 up to the minimum, shrinking down to it when the columns are too wide.
TEST_F(ListOutput, FontSizeFitsTheWidthBetweenTheStartAndTheMinimum)
{
    struct Case
    {
        int minimum;
        int cellChars;
        int expected;  // 0: between the minimum and 12, exclusive
    } cases[] = {{14, 5, 14}, {14, 120, 14}, {6, 5, 12}, {6, 120, 6}, {6, 60, 0}};
    for (const Case& c : cases) {
        doc.Reset();
        list.DeleteAllRows();
        g_nMinPrintFontSize = c.minimum;
        Columns({"A", "B"});
        const std::string cell(static_cast<size_t>(c.cellChars), 'W');
        Row({cell.c_str(), "x"});
        ASSERT_TRUE(Print());
        const TextItem* x = Find("x");
        ASSERT_TRUE(x);
        if (c.expected)
            EXPECT_EQ(c.expected, x->size) << c.minimum << "/" << c.cellChars;
        else
            EXPECT_TRUE(x->size > 6 && x->size < 12) << x->size;
        // Whatever the size, the cells stay inside the page.
        EXPECT_LE(x->rect.right, 2100);
    }
}

TEST_F(ListOutput, TooWideListNarrowsTheStretchColumnOrAllColumns)
{
    g_nMinPrintFontSize = 6;
    Columns({"Kurz", "Lang", "Ende"});
    const std::string wide(200, 'W');
    Row({"abc", wide.c_str(), "xyz"});
    ASSERT_TRUE(Print("L", TRUE, 1));
    const int shortLeft = Find("xyz")->rect.left;
    const CRect first = Find("abc")->rect;
    const int e = CPageDocument::GetTextWidth("0", 6, FALSE);
    // Column 0 keeps its fitted width, column 1 takes the overflow: the last column ends inside.
    EXPECT_EQ(CPageDocument::GetTextWidth("Kurz", 6, TRUE) + 2 * e, first.Width() + 2 * e);
    const int lastWidth = CPageDocument::GetTextWidth("Ende", 6, TRUE) + 2 * e;
    EXPECT_EQ(2100 - e - lastWidth + e, shortLeft);

    // Without a stretch column the widest text gives up the width: the short ones keep theirs.
    doc.Reset();
    ASSERT_TRUE(Print("L", TRUE, -1));
    EXPECT_EQ(Find("abc")->rect.Width(), first.Width());
    EXPECT_LE(Find("xyz")->rect.right, 2100 - e);
}

TEST_F(ListOutput, PercentBarsInsteadOfText)
{
    g_nMinPrintFontSize = 6;
    Columns({"Anteil"});
    for (const char* v : {"<proz>0", "<proz>-30", "<proz>250"}) Row({v});
    ASSERT_TRUE(Print());
    for (const TextItem& t : Texts()) EXPECT_EQ(std::string::npos, t.text.find("proz")) << t.text;
    const auto green = Filled(RGB(50, 224, 100));
    const auto red = Filled(RGB(224, 80, 80));
    ASSERT_EQ(2u, green.size());
    ASSERT_EQ(1u, red.size());
    const CRect zero = green[0]->m_rect;
    const CRect full = green[1]->m_rect;
    EXPECT_EQ(5, zero.Width());
    // The text rectangle is the cell less e on each side: 250 % stops 2 short of its right edge.
    const int e = CPageDocument::GetTextWidth("0", 12, FALSE);
    const int cellWidth = CPageDocument::GetTextWidth("XXXXXXXXXX", 12, TRUE) + 2 * e;
    const int t = cellWidth - 2 * e;
    EXPECT_EQ(e, zero.left);
    EXPECT_EQ(t - 2, full.Width());
    EXPECT_EQ(30 * t / 100, red[0]->m_rect.Width());
    // A sixth of the row height off at the top and the bottom.
    EXPECT_LT(zero.Height(), CPageDocument::GetLineHeight(12) * 3 / 2);
}

// A list whose plain texts are its own rather than its mark-up cut.
class UpperCaseList : public CNewListCtrl3
{
public:
    CString GetPlainText(int row, int column) override
    {
        CString text = GetCellText(row, column);
        text.MakeUpper();
        return text;
    }
};

bool SameItems(const CPageDocument& a, const CPageDocument& b)
{
    if (a.GetItemCount() != b.GetItemCount()) return false;
    for (int i = 0; i < a.GetItemCount(); ++i) {
        const CPageItem& x = a.GetItem(i);
        const CPageItem& y = b.GetItem(i);
        if (x.m_nKind != y.m_nKind || x.m_rect != y.m_rect || x.m_color != y.m_color || x.m_strText != y.m_strText ||
            x.m_strFontName != y.m_strFontName || x.m_nSize != y.m_nSize || x.m_bBold != y.m_bBold ||
            x.m_nFormat != y.m_nFormat || x.m_nLineWidth != y.m_nLineWidth)
            return false;
    }
    return true;
}

// The print command reads the cells once for both documents: every raw and plain text as the list
// gives it cell by cell (its own plain texts for a list that makes them), and each document laid
// out from the one read as by a print of its own.
TEST_F(ListOutput, CellsReadOnceAreTheListsOwnAndLayOutEveryDocument)
{
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Stunden", "Notiz"}, 1);
    const std::string longNote(1500, 'n');  // longer than a cell's buffer
    const std::vector<std::vector<const char*>> rows = {
        {"<group>Lager", "", ""},       {"<SUBGROUP>Frühschicht", "", ""},   {"<B><tab>Anna", "<green>8,50", "<5 Std"},
        {"Bernd", "<proz>40", longNote.c_str()}, {"<line>", "", ""}, {"<red>Carla", "<Gray>7,00", "<icon>3Notiz"},
        {"", "<b>", "<tab"}};
    for (const auto& row : rows) Row(row);
    list.AddItem("Dora", -1);  // a row without further cells

    UpperCaseList upper;
    ASSERT_TRUE(upper.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 300), &top, 12));
    upper.SetColumnCount(3);
    for (const auto& row : rows) {
        const int r = upper.AddItem(row[0], -1);
        for (int i = 1; i < 3; ++i) upper.SetCellText(r, i, row[static_cast<size_t>(i)]);
    }
    for (CNewListCtrl3* l : {static_cast<CNewListCtrl3*>(&list), static_cast<CNewListCtrl3*>(&upper)}) {
        const CListPrintCells cells(*l);
        ASSERT_EQ(cells.GetRowCount(), l->GetItemCount());
        ASSERT_EQ(cells.GetColumnCount(), 3);
        for (int r = 0; r < cells.GetRowCount(); ++r)
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(cells.Raw(r, i), l->GetCellText(r, i)) << r << "/" << i;
                EXPECT_EQ(cells.Plain(r, i), l->GetPlainText(r, i)) << r << "/" << i;
            }
    }

    const CListPrintCells cells(list);
    for (const BOOL landscape : {FALSE, TRUE}) {
        CPageDocument alone, shared;
        ASSERT_TRUE(list.PrintToDocument(&alone, "Liste", 0, 0, 0, 0, TRUE, TRUE, -1, landscape));
        ASSERT_TRUE(list.PrintToDocument(&shared, cells, "Liste", 0, 0, 0, 0, TRUE, TRUE, -1, landscape));
        EXPECT_GT(shared.GetItemCount(), 8 * 3);
        EXPECT_TRUE(SameItems(alone, shared)) << (landscape ? "landscape" : "portrait");
    }
}

TEST_F(ListOutput, TwoLineTitleMakesTheHeaderTallerWithTheLabelOnItsLastLine)
{
    Columns({"A"});
    Row({"eins"});
    ASSERT_TRUE(Print("Eine Zeile"));
    const int oneLine = Find("eins")->rect.top;
    const CRect oneLabel = Find("Seite 1 von 1")->rect;
    doc.Reset();
    ASSERT_TRUE(Print("Erste Zeile\nZweite Zeile"));
    const int lineHeight = CPageDocument::GetLineHeight(14);
    EXPECT_EQ(oneLine + lineHeight, Find("eins")->rect.top);
    const CRect label = Find("Seite 1 von 1")->rect;
    EXPECT_EQ(oneLabel.bottom + lineHeight, label.bottom);
    EXPECT_EQ(2 * lineHeight - 2, label.bottom);
}

TEST_F(ListOutput, GridAtTheStyledLevelUnderlinesRowsAndRuleRowsTakeNoSpace)
{
    VisualStyleLevel(2);
    Columns({"A", "B"});
    Row({"eins", "1"});
    Row({"<line>", ""});
    Row({"zwei", "2"});
    ASSERT_TRUE(Print());
    EXPECT_EQ(0, CountKind(kPageItemRect));
    EXPECT_EQ(3, CountKind(kPageItemLine));
    const int rowHeight = Find("zwei")->rect.top - Find("eins")->rect.top;
    EXPECT_EQ(CPageDocument::GetLineHeight(12) * 3 / 2, rowHeight);

    // Without the grid: no frames, and the rule row draws its line and takes its height.
    doc.Reset();
    ASSERT_TRUE(Print("Liste", FALSE));
    EXPECT_EQ(1, CountKind(kPageItemLine));
    EXPECT_EQ(rowHeight + CPageDocument::GetLineHeight(12) / 8,
              Find("zwei")->rect.top - Find("eins")->rect.top);

    // The older look frames every cell of every row and of the header's two rows.
    VisualStyleLevel(1);
    doc.Reset();
    ASSERT_TRUE(Print());
    EXPECT_EQ(2 * (2 + 3), CountKind(kPageItemRect));
}

// Columns narrowed to the page: text columns give up width first and numbers stay whole; a text
// that still does not fit is cut at its end with "...", so no printed text runs past its cell.
TEST_F(ListOutput, NarrowedColumnsCutTextsAtTheirEndAndKeepNumbersWhole)
{
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Betrag", "Bemerkung"}, 1);
    const std::string name(120, 'W'), note(80, 'M');
    Row({name.c_str(), "100,00", note.c_str()});
    Row({"Anna", "-1.234,56", "ok"});
    for (int stretch : {-1, 0, 2}) {
        SCOPED_TRACE(stretch);
        doc.Reset();
        ASSERT_TRUE(Print("Liste", TRUE, stretch));
        for (const TextItem& t : Texts())
            EXPECT_LE(CPageDocument::GetTextWidthExact(t.text.c_str(), t.size, t.bold), t.rect.Width()) << t.text;
        EXPECT_TRUE(Find("100,00"));
        EXPECT_TRUE(Find("-1.234,56"));
        bool cutName = false;
        for (const TextItem& t : Texts())
            cutName = cutName || (t.text.rfind("WWW", 0) == 0 && t.text.size() > 3 && t.text.ends_with("..."));
        EXPECT_TRUE(cutName);
    }
}

// An indented cell is measured with its indent: on a page with room to spare it prints whole, on
// both paths.
TEST_F(ListOutput, IndentedCellsPrintWholeWhereThePageHasRoom)
{
    Columns({"Nr", "Mitarbeiter", "Datum"});
    Row({"1", "<tab>Kraus GmbH", "05.12.2011"});
    Row({"2", "<b><tab>M\xFCller, Hans-Peter", "06.12.2011"});
    Row({"3", "Schmidt", "07.12.2011"});
    ASSERT_TRUE(Print());
    EXPECT_TRUE(Find("Kraus GmbH"));
    EXPECT_TRUE(Find("M\xFCller, Hans-Peter"));
    const TextItem* moved = Find("Kraus GmbH");
    const TextItem* plain = Find("Schmidt");
    ASSERT_TRUE(moved && plain);
    EXPECT_GT(moved->rect.left, plain->rect.left);  // still indented
}

// Only numbers, too many for the page: each is whole or its start with "...", never another number.
TEST_F(ListOutput, NumbersTooWideForThePageAreCutAtTheirEnd)
{
    g_nMinPrintFontSize = 6;
    // The first column of a list view is always left-aligned: a short text; then 15 numbers.
    list.SetColumnCount(16);
    list.SetColumn(0, "Nr", LVCFMT_LEFT, kColText);
    for (int i = 1; i < 16; ++i) list.SetColumn(i, "Wert", LVCFMT_RIGHT, kColText);
    std::vector<const char*> cells(16, "1.234.567,89");
    cells[0] = "1";
    Row(cells);
    ASSERT_TRUE(Print());
    int numbers = 0;
    for (const TextItem& t : Texts()) {
        if (t.bold || t.text.rfind("Seite", 0) == 0 || t.text == "1") continue;  // titles, the first column
        ++numbers;
        EXPECT_TRUE(t.text == "1.234.567,89" || (t.text.ends_with("...") && t.text.rfind("1.2", 0) == 0)) << t.text;
        EXPECT_LE(CPageDocument::GetTextWidthExact(t.text.c_str(), t.size, t.bold), t.rect.Width()) << t.text;
    }
    EXPECT_EQ(15, numbers);
}

// A journal of eleven rows with one long note: the note gives the width the page lacks, so every
// number, date, time and name prints whole and only the note is cut at its end. When a name is
// long too, both texts give, the wider first, and the figures still print whole.
TEST_F(ListOutput, TheWidestTextGivesFirstAndFiguresStayWhole)
{
    const char* titles[] = {"Nr",    "Mitarbeiter", "Datum",  "Zeit",     "Stunden",
                            "Pause", "Lohn",        "Betrag", "Bemerkung"};
    const std::string note = "Lieferung " + std::string(90, 'x');
    const std::string longName = "Schmidt-" + std::string(52, 'y');
    struct Case
    {
        int minimum;
        int margins;
        bool longNameToo;
    } cases[] = {{6, 10, false}, {8, 10, false}, {10, 0, false}, {6, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + " " + std::to_string(c.margins) +
                     (c.longNameToo ? " long" : ""));
        doc.Reset();
        list.DeleteAllRows();
        g_nMinPrintFontSize = c.minimum;
        list.SetColumnCount(9);
        for (int i = 0; i < 9; ++i)
            list.SetColumn(i, titles[i], i >= 4 && i <= 7 ? LVCFMT_RIGHT : LVCFMT_LEFT, kColText);
        std::vector<std::string> days, names;
        for (int i = 1; i <= 11; ++i) {
            days.push_back((i < 10 ? "0" : "") + std::to_string(i) + ".06.2012");
            names.push_back(i == 3 && c.longNameToo ? longName : i % 2 ? "M\xFCller, Hans" : "Kraus GmbH");
            Row({std::to_string(i).c_str(), names.back().c_str(), days.back().c_str(), "08:00 - 16:30",
                 "8:00", "0:30", "12,50", "100,00 EUR", i == 5 ? note.c_str() : "Lager"});
        }
        ASSERT_TRUE(Print("Journal", TRUE, -1, c.margins));
        for (const TextItem& t : Texts())
            EXPECT_LE(CPageDocument::GetTextWidthExact(t.text.c_str(), t.size, t.bold), t.rect.Width())
                << t.text;
        for (int i = 0; i < 11; ++i) {
            EXPECT_TRUE(Find(days[static_cast<size_t>(i)])) << days[static_cast<size_t>(i)];
            if (names[static_cast<size_t>(i)] != longName) {
                EXPECT_TRUE(Find(names[static_cast<size_t>(i)])) << names[static_cast<size_t>(i)];
            }
        }
        for (const char* whole : {"11", "08:00 - 16:30", "8:00", "0:30", "12,50", "100,00 EUR", "Lager", "Nr",
                                  "Datum", "Zeit", "Stunden", "Betrag"})
            EXPECT_TRUE(Find(whole)) << whole;
        const std::vector<TextItem> texts = Texts();
        const TextItem* cut = nullptr;
        for (const TextItem& t : texts)
            if (t.text.rfind("Lieferung x", 0) == 0) cut = &t;
        ASSERT_TRUE(cut);
        EXPECT_TRUE(cut->text.ends_with("xx...")) << cut->text;
        if (c.longNameToo) {
            const TextItem* name = nullptr;
            for (const TextItem& t : texts)
                if (t.text.rfind("Schmidt-y", 0) == 0) name = &t;
            ASSERT_TRUE(name);
            EXPECT_TRUE(name->text.ends_with("...")) << name->text;
            // Both came down to one width, so neither holds more of its text than the other's room.
            EXPECT_NEAR(name->rect.Width(), cut->rect.Width(), 2);
        }
    }
}

// Left-aligned columns of dates beside a long name, more and more of them until the page runs
// short: while the name can still give, every date prints whole, so the first date cut finds
// the name down to its least.
TEST_F(ListOutput, DatesInLeftAlignedColumnsStayWholeWhileTheNameCanGive)
{
    g_nMinPrintFontSize = 6;
    const std::string name = "Wagner-" + std::string(60, 'y');
    bool someCut = false;
    for (int dates = 4; dates <= 40; ++dates) {
        SCOPED_TRACE(std::to_string(dates) + " date columns");
        doc.Reset();
        list.DeleteAllRows();
        list.SetColumnCount(dates + 1);
        list.SetColumn(0, "Mitarbeiter", LVCFMT_LEFT, kColText);
        for (int i = 1; i <= dates; ++i) list.SetColumn(i, "Datum", LVCFMT_LEFT, kColText);
        std::vector<const char*> cells(static_cast<size_t>(dates + 1), "05.06.2012");
        cells[0] = name.c_str();
        Row(cells);
        ASSERT_TRUE(Print("Liste", TRUE, -1, 10));
        const auto texts = Texts();
        const TextItem* nameCell = nullptr;
        const TextItem* cutDate = nullptr;
        for (const TextItem& t : texts) {
            if (t.text.rfind("W", 0) == 0 || t.text == "...") nameCell = &t;
            if (t.text.rfind("05.", 0) == 0 && t.text != "05.06.2012") cutDate = &t;
        }
        ASSERT_TRUE(nameCell);
        if (cutDate) {
            // The first page that runs short of the dates: the name gave all it could before.
            someCut = true;
            EXPECT_LT(nameCell->rect.Width(), cutDate->rect.Width())
                << "a date cut to " << cutDate->text << " while the name keeps " << nameCell->text;
            EXPECT_LE(nameCell->text.size(), 4u) << nameCell->text;
            break;
        }
    }
    EXPECT_TRUE(someCut) << "the page never ran short";
}

// A bold column title that sets its column's width prints whole in the PDF at every size and
// place on the page: the cell's edges are not cut to whole points before the writer fits the text
// to them.
TEST_F(ListOutput, ABoldTitleThatSetsItsWidthPrintsWholeInThePdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<const char*> titles = {"Stunden", "Pause",     "Mitarbeiter",
                                             "Betrag",  "Bemerkung", "Lohn"};
    for (int size : {12, 14})
        for (int margin = 0; margin < 10; ++margin) {
            SCOPED_TRACE(std::to_string(size) + " pt, margin " + std::to_string(margin));
            doc.Reset();
            list.DeleteAllRows();
            g_nMinPrintFontSize = size;
            Columns(titles, 0);
            Row({"1", "2", "3", "4", "5", "6"});
            ASSERT_TRUE(Print("Titel", TRUE, -1, margin));
            doc.m_bClipPdfText = TRUE;
            const QString pdf = dir.filePath(QStringLiteral("titel.pdf"));
            ASSERT_TRUE(doc.SavePdf(FromQString(pdf), FALSE));
            const QStringList words =
                pdffiles::PageText(pdf, 1).split(QRegularExpression(QStringLiteral("\\s+")));
            for (const char* title : titles) EXPECT_TRUE(words.contains(QString::fromLatin1(title))) << title;
        }
}

// The narrowed list with bold umlauts saved through the PDF writer and read back: the numbers
// and the umlauts whole, the long text cut at its end, the file sound.
TEST_F(ListOutput, ANarrowedListSavedAsPdfReadsBackWhole)
{
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Betrag", "Kurz"}, 1);
    const std::string name(150, 'W');
    Row({name.c_str(), "100,00", "x"});
    Row({"Anna", "-1.234,56", "y"});
    Row({"Bernd", "<b>\xC4\xD6\xDC\xDF\xC4\xD6\xDC\xDF", "z"});  // right-aligned
    ASSERT_TRUE(Print());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(doc.SavePdf(FromQString(pdf), FALSE));
    EXPECT_EQ(QStringLiteral("OK"), pdffiles::Check(pdf));
    const QString text = pdffiles::PageText(pdf, 1);
    for (const QString& whole : {QStringLiteral("100,00"), QStringLiteral("-1.234,56"),
                                 QStringLiteral("\u00c4\u00d6\u00dc\u00df\u00c4\u00d6\u00dc\u00df")})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(whole) +
                                       QStringLiteral("(\\s|$)"))
                        .match(text)
                        .hasMatch())
            << whole.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("WWW+\\.\\.\\.")).match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(pdffiles::PageImage(pdf, 1, 100).save(QDir::current().filePath(QStringLiteral("list-narrowed.png"))));
}

// Bold umlauts are measured by their real widths: a right-aligned cell of them gets the room it
// needs (5666 units in Helvetica-Bold) and prints whole.
TEST_F(ListOutput, BoldUmlautsGetTheirWholeWidth)
{
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Kurz"}, 1);
    Row({"Anna", "<b>\xC4\xD6\xDC\xDF\xC4\xD6\xDC\xDF"});
    ASSERT_TRUE(Print());
    const TextItem* cell = Find("\xC4\xD6\xDC\xDF\xC4\xD6\xDC\xDF");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->bold);
    EXPECT_GE(cell->rect.Width(), 5666 * cell->size * 35.28 / 10000);
}

// "Seite k von N": N is the number of pages the printout really has, whatever the rows.
TEST_F(ListOutput, EveryPageLabelCountsThePagesOfThePrintout)
{
    g_nMinPrintFontSize = 6;
    for (int rows : {20, 45, 73, 120, 400, 2000}) {
        for (const char* title : {"Liste", "Zwei\nZeilen"}) {
            SCOPED_TRACE(std::to_string(rows) + " " + title);
            doc.Reset();
            list.DeleteAllRows();
            Columns({"Nr", "Text"});
            for (int i = 0; i < rows; ++i) {
                CString n;
                n.Format("%d", i);
                Row({n, i % 10 == 9 ? "<line>" : "x"});
            }
            ASSERT_TRUE(Print(title, rows % 2 == 0));
            const int pages = doc.GetPageCount();
            for (int page = 0; page < pages; ++page) {
                CString label;
                label.Format("Seite %d von %d", page + 1, pages);
                EXPECT_TRUE(Find(std::string(label), page)) << label;
            }
        }
    }
}

// With the PDF printer as the default printer, margins of 0 still keep every item off its 1/6-inch
// unprintable strip (42.3, rounded up to 43 tenths of a millimetre).
TEST_F(ListOutput, MarginsAreNeverSmallerThanThePrintersStrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(dir.filePath(QStringLiteral("x.pdf"))).constData(), 1);
    EXPECT_EQ(CRect(43, 43, 43, 43), GetPrinterHardwareMargins());
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Stunden"}, 1);
    for (int i = 0; i < 80; ++i) Row({"Anna", "8,00"});
    for (BOOL landscape : {FALSE, TRUE}) {
        SCOPED_TRACE(landscape);
        doc.Reset();
        ASSERT_TRUE(list.PrintToDocument(&doc, "Liste", 0, 0, 0, 0, TRUE, TRUE, -1, landscape));
        const int width = landscape ? 2970 : 2100, height = landscape ? 2100 : 2970;
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            const CPageItem& item = doc.GetItem(i);
            if (item.m_nKind == kPageItemPageBreak) continue;
            const CRect r = item.m_rect;
            EXPECT_GE(std::min(r.left, r.right), 43) << i;
            EXPECT_GE(std::min(r.top, r.bottom), 43) << i;
            EXPECT_LE(std::max(r.left, r.right), width - 43) << i;
            EXPECT_LE(std::max(r.top, r.bottom), height - 43) << i;
        }
    }
    ::unsetenv("QUENDAL_PRINT_TO_PDF");
    // Larger margins stand as they are.
    doc.Reset();
    ASSERT_TRUE(Print("Liste", TRUE, -1, 10));
    EXPECT_EQ(CPoint(100, 100), Find("Liste")->rect.TopLeft());
}

// The page estimate and the row height it leaves.
TEST(ListPageEstimate, NormalCompactAndTooSmallAreas)
{
    const int h = 60;  // line height: rows 90, compact 75, rule 7
    const int title = 80;
    const int normalHeader = 3 * 90 + 7 + title;
    struct Case
    {
        int rows;
        int area;
        int pages;
        int minRow, maxRow;
    } cases[] = {
        {40, normalHeader + 40 * 90 + 1, 1, 90, 90},  // fits at normal spacing
        // 3 pages at normal spacing, 2 at compact: stretched between compact and normal
        {60, 2970, 2, 76, 90},
        // the area is shorter than the compact header: never below compact, never 0
        {20, 500, 1, 75, 90},
        {20, 10, 1, 75, 90},
    };
    for (const Case& c : cases) {
        const std::vector<int> kinds(static_cast<size_t>(c.rows), kListRowData);
        const ListPrintSpacing sp = EstimateListPages(kinds, FALSE, c.area, h, title);
        EXPECT_EQ(c.pages, sp.pages) << c.rows << "/" << c.area;
        EXPECT_GE(sp.rowHeight, c.minRow) << c.rows << "/" << c.area;
        EXPECT_LE(sp.rowHeight, c.maxRow) << c.rows << "/" << c.area;
        EXPECT_EQ(7, sp.ruleHeight);
    }
    // A line height of 0 still gives rows a height.
    EXPECT_GE(EstimateListPages({kListRowData}, TRUE, 100, 0, 0).rowHeight, 1);
}

TEST_F(ListOutput, MarginsTooLargeForTheHeaderStillPrintEveryRowOnItsOwnPage)
{
    g_nMinPrintFontSize = 6;
    Columns({"A"});
    for (const char* t : {"eins", "zwei", "drei"}) Row({t});
    // 140 mm top and bottom leave 1.7 cm, less than the header.
    ASSERT_TRUE(list.PrintToDocument(&doc, "Liste", 10, 140, 10, 140, TRUE, TRUE, -1, FALSE));
    for (const char* t : {"eins", "zwei", "drei"}) {
        const TextItem* item = Find(t);
        ASSERT_TRUE(item) << t;
        EXPECT_GT(item->rect.Height(), 0) << t;
    }
}

// ---- direct printing ---------------------------------------------------------------------------

class ListPrinting : public ListOutput
{
protected:
    void SetUp() override
    {
        ListOutput::SetUp();
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("liste.pdf"));
        ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(file).constData(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("QUENDAL_PRINT_TO_PDF");
        theTestApp().Reset();
        ListOutput::TearDown();
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(ListPrinting, RowsAndPageFooterOnThePdfPrinter)
{
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Stunden"}, 1);
    for (int i = 0; i < 120; ++i) {
        CString name;
        name.Format("Mitarbeiter%03d", i);
        Row({name, i == 5 ? "<proz>50" : "8"});
    }
    list.SetCellText(3, 0, "<group>Abteilung Nord");
    Footer({"Summe", "960"});
    ASSERT_TRUE(list.PrintList("Stundenliste", FALSE, 0, 0, 0, 0, TRUE, TRUE));
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());
    const int pages = pdffiles::PageCount(file);
    ASSERT_GE(pages, 2);
    const QString first = pdffiles::PageText(file, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Stundenliste"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Seite 1 von"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Mitarbeiter000")));
    EXPECT_TRUE(first.contains(QStringLiteral("Abteilung Nord")));
    // The direct path prints the mark-up it does not know as text; wider than its column (measured
    // without the mark-up), it is cut at its end with a mark.
    EXPECT_TRUE(first.contains(QStringLiteral("<proz>..."))) << first.toStdString();
    const QString last = pdffiles::PageText(file, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("Mitarbeiter119")));
    EXPECT_TRUE(last.contains(QStringLiteral("960")));
    EXPECT_TRUE(last.contains(QStringLiteral("Seite %1 von").arg(pages))) << last.toStdString();
}

TEST_F(ListPrinting, IndentedCellsPrintWholeOnThePrinter)
{
    Columns({"Nr", "Mitarbeiter", "Datum"});
    Row({"1", "<tab>Kraus GmbH", "05.12.2011"});
    Row({"2", "Schmidt", "07.12.2011"});
    ASSERT_TRUE(list.PrintList("Liste", FALSE, 0, 0, 0, 0, TRUE, TRUE));
    const QString text = pdffiles::PageText(file, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Kraus GmbH"))) << text.toStdString();
}

// On the printer too "Seite k von N" counts the pages the PDF has.
TEST_F(ListPrinting, PageLabelsCountThePrintedPages)
{
    g_nMinPrintFontSize = 6;
    Columns({"Name", "Stunden"}, 1);
    for (int rows : {73, 300}) {
        SCOPED_TRACE(rows);
        list.DeleteAllRows();
        for (int i = 0; i < rows; ++i) Row({"Mitarbeiter", "100,00"});
        ASSERT_TRUE(list.PrintList("Stundenliste", FALSE, 0, 0, 0, 0, TRUE, rows == 73));
        const int pages = pdffiles::PageCount(file);
        ASSERT_GE(pages, 2);
        if (rows == 73) EXPECT_TRUE(pdffiles::PageImage(file, 1, 100).save(QDir::current().filePath(QStringLiteral("list-print.png"))));
        for (int page : {1, pages}) {
            const QString text = pdffiles::PageText(file, page);
            EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pages))) << text.toStdString();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\s)100,00(\\s|$)")).match(text).hasMatch());
        }
    }
}

TEST_F(ListPrinting, EmptyListAsksForNoPrinterAndAFailedJobIsReported)
{
    // A PDF that cannot take its place (a folder stands there): the job fails at its end, and the
    // user is told.
    const QString blocked = dir.filePath(QStringLiteral("ordner.pdf"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(blocked).constData(), 1);
    Columns({"Name"});
    EXPECT_FALSE(list.PrintList("Liste", FALSE, 0, 0, 0, 0, TRUE, TRUE));
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());

    Row({"Anna"});
    EXPECT_FALSE(list.PrintList("Liste", FALSE, 0, 0, 0, 0, TRUE, TRUE));
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[0].kind);
    EXPECT_NE(std::string::npos, std::string(calls[0].text).find("Druckfehler"));
}

// ---- CSV ---------------------------------------------------------------------------------------

class ListCsv : public ListOutput
{
protected:
    void SetUp() override
    {
        ListOutput::SetUp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("liste.csv"));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ListCsv, BytesOfCellsAndRowKinds)
{
    struct Case
    {
        const char* cell;
        const char* written;
    } cases[] = {
        {"Anna", "\"Anna\""},
        {"", "\"\""},
        {"<b><red>7", "\"7\""},
        {"sagt \"ja\"", "\"sagt \"\"ja\"\"\""},
        {"a;b", "\"a;b\""},
        {"zwei\nZeilen", "\"zwei\r\nZeilen\""},
        {"schon\r\nCRLF", "\"schon\r\nCRLF\""},
        {"<group>Nord", "\"Nord\""},
        {"<subgroup>Team", "\"Team\""},
        {"<line>", "\"\""},
        {"<proz>40", "\"\""},
    };
    Columns({"Name", "Wert"});
    std::string expected = "\"Name\";\"Wert\"\r\n";
    for (const Case& c : cases) {
        Row({c.cell, "1"});
        expected += std::string(c.written) + ";\"1\"\r\n";
    }
    ASSERT_TRUE(list.ExportCsv(FromQString(path)));
    EXPECT_EQ(expected, ReadBytes(path));
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());

    // The plain export: no quotes, ";" inside a text becomes ",".
    ASSERT_TRUE(list.ExportCsvPlain(FromQString(path)));
    const std::string plain = ReadBytes(path);
    EXPECT_EQ(0u, plain.find("Name;Wert\r\nAnna;1\r\n;1\r\n7;1\r\nsagt \"ja\";1\r\na,b;1\r\n"));
}

// Python's output for a script run on a file; "<failed>" when it does not run.
QString Python(const char* script, const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), file});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<failed>") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Read back by Python's csv module, both forms give every record with its cells whole: line
// breaks, quotes and semicolons inside cells included.
TEST_F(ListCsv, BothFormsReadBackRecordByRecordWithPythonsCsvModule)
{
    Columns({"Name", "Notiz"});
    Row({"Anna", "zwei\nZeilen"});
    Row({"Bernd", "\"zitiert\" am Anfang"});
    Row({"Carl", "a;b"});
    Row({"D\xE4nemark", "sagt \"ja\""});
    Row({"Emil", "schon\r\nCRLF"});
    const char* script =
        "import csv, json, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), delimiter=';'))\n"
        "print(json.dumps(rows))\n";
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "quoted");
        ASSERT_TRUE(plain ? list.ExportCsvPlain(FromQString(path)) : list.ExportCsv(FromQString(path)));
        const QString out = Python(script, path);
        const QJsonArray rows = QJsonDocument::fromJson(out.toUtf8()).array();
        ASSERT_EQ(6, rows.size()) << out.toStdString();
        const std::vector<std::pair<QString, QString>> expected = {
            {QStringLiteral("Name"), QStringLiteral("Notiz")},
            {QStringLiteral("Anna"), QStringLiteral("zwei\r\nZeilen")},
            {QStringLiteral("Bernd"), QStringLiteral("\"zitiert\" am Anfang")},
            {QStringLiteral("Carl"), plain ? QStringLiteral("a,b") : QStringLiteral("a;b")},
            {QStringLiteral("D\u00e4nemark"), QStringLiteral("sagt \"ja\"")},
            {QStringLiteral("Emil"), QStringLiteral("schon\r\nCRLF")},
        };
        for (int i = 0; i < 6; ++i) {
            const QJsonArray row = rows[i].toArray();
            ASSERT_EQ(2, row.size()) << i;
            EXPECT_EQ(expected[static_cast<size_t>(i)].first, row[0].toString()) << i;
            EXPECT_EQ(expected[static_cast<size_t>(i)].second, row[1].toString()) << i;
        }
    }
}

// The HTML page says its character set and shows every text as text: Python's HTML parser finds
// the texts as data and no element that a cell or the title brought in.
TEST_F(ListCsv, HtmlTextsAreEscapedAndThePageSaysItsEncoding)
{
    Columns({"Name & Co", "<Wert>"}, 1);
    Row({"<group>Nord <i>", ""});
    Row({"<b>M\xFCller & <script>x</script>", "<red>\"5\" < 7"});
    Footer({"Summe <b>", "12 > 7"});
    ASSERT_TRUE(list.ExportHtml(FromQString(path), "Liste <b>&</b>"));
    const std::string html = ReadBytes(path);
    EXPECT_NE(std::string::npos, html.find("charset=windows-1252"));
    const char* script =
        "import json, sys\n"
        "from html.parser import HTMLParser\n"
        "class P(HTMLParser):\n"
        "    def __init__(self):\n"
        "        super().__init__(convert_charrefs=True)\n"
        "        self.tags = set(); self.data = []\n"
        "    def handle_starttag(self, tag, attrs): self.tags.add(tag)\n"
        "    def handle_data(self, data): self.data.append(data.replace('\\xa0', ' ').strip())\n"
        "p = P(); p.feed(open(sys.argv[1], encoding='cp1252').read())\n"
        "print(json.dumps({'tags': sorted(p.tags), 'data': [d for d in p.data if d]}))\n";
    const QString out = Python(script, path);
    const QJsonObject result = QJsonDocument::fromJson(out.toUtf8()).object();
    QStringList tags;
    for (const auto& t : result[QStringLiteral("tags")].toArray()) tags << t.toString();
    // The page's own elements only: the cells' "<i>", "<script>" and the title's "<b>" are texts.
    EXPECT_EQ(QStringList({QStringLiteral("b"), QStringLiteral("body"), QStringLiteral("font"), QStringLiteral("head"),
                           QStringLiteral("html"), QStringLiteral("meta"), QStringLiteral("p"), QStringLiteral("table"),
                           QStringLiteral("td"), QStringLiteral("title"), QStringLiteral("tr")}),
              tags)
        << out.toStdString();
    QStringList data;
    for (const auto& d : result[QStringLiteral("data")].toArray()) data << d.toString();
    for (const QString& text :
         {QStringLiteral("Liste <b>&</b>"), QStringLiteral("Name & Co"), QStringLiteral("<Wert>"), QStringLiteral("Nord <i>"),
          QStringLiteral("M\u00fcller & <script>x</script>"), QStringLiteral("\"5\" < 7"), QStringLiteral("Summe <b>"),
          QStringLiteral("12 > 7")})
        EXPECT_TRUE(data.contains(text)) << text.toStdString() << "\n" << out.toStdString();
}

TEST_F(ListCsv, EmptyListWritesTheTitleLineAndReplacesAnOldFile)
{
    Columns({"A;1", "B"});
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content that is longer\r\n");
    }
    ASSERT_TRUE(list.ExportCsv(FromQString(path)));
    EXPECT_EQ("\"A;1\";\"B\"\r\n", ReadBytes(path));
}

TEST_F(ListCsv, FailedWritesAnswerFalseShowTheBoxAndKeepTheOldFile)
{
    Columns({"A"});
    Row({"x"});
    const QString missing = dir.filePath(QStringLiteral("fehlt/liste.csv"));
    EXPECT_FALSE(list.ExportCsv(FromQString(missing)));
    auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UiCallKind::ShowMessageBox, calls[0].kind);
    EXPECT_NE(std::string::npos, std::string(calls[0].text).find("fehlt/liste.csv"));
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), calls[0].type);

    // The rename over the old file fails: the old bytes stay, no temporary file is left.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    const auto previous = SetSafeRenameFunction([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    EXPECT_FALSE(list.ExportCsv(FromQString(path)));
    EXPECT_FALSE(list.ExportHtml(FromQString(path), "Liste"));
    SetSafeRenameFunction(previous);
    EXPECT_EQ("alt", ReadBytes(path));
    EXPECT_EQ(1u, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size());
    EXPECT_EQ(2u, GetRecordingUiServices().TakeCalls().size());
}

TEST_F(ListCsv, HtmlPageOfRowsAndSums)
{
    Columns({"Name", "Std"}, 1);
    Row({"<group>Nord", ""});
    Row({"<b>Anna", "<green>8"});
    Row({"<line>", ""});
    Row({"", ""});
    Footer({"Summe", "8"});
    ASSERT_TRUE(list.ExportHtml(FromQString(path), "Liste"));
    const std::string html = ReadBytes(path);
    const std::string f = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>";
    for (const std::string& line : {
             std::string("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                         "charset=windows-1252\">\r\n<title>\r\nListe\r\n</title>\r\n"),
             "<tr bgcolor=#90c0f0><td colspan=2>&nbsp;<b>" + f + "Nord</font></b></td></tr>\r\n",
             "<td align=left>&nbsp;" + f + "<b>Anna</b></font>&nbsp;</td>\r\n",
             std::string("<td align=right>&nbsp;<font size=2 face=\"Ms Sans Serif,Arial\" "
                         "color=#20c080>8</font>&nbsp;"
                         "</td>\r\n"),
             std::string("<tr bgcolor=#f0f0f0><td colspan=2><hr size=1 color=#000000></td></tr>\r\n"),
             std::string("<tr><td colspan=2>&nbsp;</td></tr>\r\n"),
             "<td align=right>&nbsp;" + f +
                 "8</font>&nbsp;</td>\r\n</tr>\r\n</table></p>\r\n</body>\r\n</html>\r\n",
         })
        EXPECT_NE(std::string::npos, html.find(line)) << line;
}

}  // namespace
