// The page document's metrics, measuring, breaking, recording and pages.
#include "reports/pagedoc/PageDocument.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

// Copies the MFC array into standard strings, in order, so that a whole list can be compared and
// printed at once. Empty strings stay as entries of their own, which the wrapping tests rely on
// for blank lines.
std::vector<std::string> Lines(const CStringArray& lines)
{
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) v.emplace_back(static_cast<LPCTSTR>(lines[i]));
    return v;
}

// Lists the kinds in the order recorded. Page breaks are items too and appear in the list, so one
// comparison checks both number and order.
std::vector<int> Kinds(const CPageDocument& doc)
{
    std::vector<int> kinds;
    for (int i = 0; i < doc.GetItemCount(); ++i) kinds.push_back(doc.GetItem(i).m_nKind);
    return kinds;
}

// Widths are in thousandths of the font size. A code without a character counts 500 in both faces,
// so a umlaut lost from the table would show up as a wrong width and not as zero.
TEST(HelveticaMetrics, PublishedWidthsOfBothFaces)
{
    struct Row
    {
        // An int, because the metric must accept a byte however char is signed: -4 and 0xFC (252 =
        // 256 - 4) are the same letter and share one width.
        int code;
        int regular;
        int bold;
    };
    const Row rows[] = {
        {' ', 278, 278},
        {'!', 278, 333},
        {'"', 355, 474},
        {39, 191, 238},  // the straight quote of Windows-1252
        {'0', 556, 556},
        {'9', 556, 556},
        {':', 278, 333},
        {'?', 556, 611},
        {'@', 1015, 975},
        {'A', 667, 722},
        {'J', 500, 556},
        {'M', 833, 833},
        {'W', 944, 944},
        {'Z', 611, 611},
        {'^', 469, 584},
        {96, 333, 333},  // the grave accent
        {'a', 556, 556},
        {'b', 556, 611},
        {'i', 222, 278},
        {'m', 833, 889},
        {'r', 333, 389},
        {'w', 722, 778},
        {'z', 500, 500},
        {'{', 334, 389},
        {'~', 584, 584},
        // Above 127, as signed or unsigned bytes: the umlauts, sharp s, euro, ellipsis, quotes.
        {0xC4, 667, 722},
        {0xD6, 778, 778},
        {0xDC, 722, 722},
        {0xDF, 611, 611},
        {-4, 556, 611},  // 0xFC
        {0xFC, 556, 611},
        {0x80, 556, 556},
        {0x85, 1000, 1000},
        {0x93, 333, 500},
        {0xA0, 278, 278},
        {0xE9, 556, 556},
        {0xB5, 556, 611},  // micro sign
        // Control characters, DEL and the codes without a character.
        {31, 500, 500},
        {0, 500, 500},
        {127, 500, 500},
        {0x81, 500, 500},
        {0x9D, 500, 500},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetHelveticaCharWidth(row.code, FALSE), row.regular) << row.code;
        EXPECT_EQ(GetHelveticaCharWidth(row.code, TRUE), row.bold) << row.code;
    }
}

TEST(HelveticaMetrics, TextWidthsInTenthsOfAMillimetre)
{
    struct Case
    {
        const char* text;
        int size;
        BOOL bold;
        int units;
        int width;  // factor 35.4
        int exact;  // factor 35.28
    };
    const Case cases[] = {
        {"Ab", 10, FALSE, 1223, 43, 43},
        {"", 10, FALSE, 0, 0, 0},
        {"M\xFCller", 10, FALSE, 2722, 96, 96},
        {"M\xFCller", 10, TRUE, 2945, 104, 103},
        // Bold umlauts are wider than the 500 of a character without a width.
        {"\xC4\xD6\xDC\xDF\xC4\xD6\xDC\xDF", 12, TRUE, 5666, 240, 239},
        {"WWWWWWWWWW", 10, FALSE, 9440, 334, 333},  // the two factors part
        {"12:30", 8, TRUE, 2557, 72, 72},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPageDocument::GetTextWidthUnits(c.text, c.bold), c.units) << c.text;
        EXPECT_EQ(CPageDocument::GetTextWidth(c.text, c.size, c.bold), c.width) << c.text;
        EXPECT_EQ(CPageDocument::GetTextWidthExact(c.text, c.size, c.bold), c.exact) << c.text;
    }
}

// The height is the number of lines times the line height, and the line height is not proportional
// to the size, so it can't be scaled from another one. "x" with two line feeds is three lines of
// 31, hence 93, and even an empty text takes one line. The width uses the factor 35.28: bold "XX"
// at 14 is 1334 units or 65.89, hence 65, where 35.4 would give 66.
TEST(PageTextMeasure, LineHeightsAndBlockHeights)
{
    const std::pair<int, int> heights[] = {{6, 24}, {8, 31}, {10, 42}, {11, 45}, {14, 56}};
    for (auto [size, height] : heights) EXPECT_EQ(CPageDocument::GetLineHeight(size), height) << size;

    struct Case
    {
        const char* text;
        int size;
        BOOL bold;
        int height;
        int width;  // rect.right - rect.left afterwards
    };
    const Case cases[] = {
        {"a\nb", 10, FALSE, 84, 19},       {"", 10, FALSE, 42, 0},
        {"ab\r\ncdef", 10, FALSE, 84, 66},  // the widest line counts, not its first thousand units
        {"x\n\n", 8, FALSE, 93, 14},        // empty lines count
        {"XX", 14, TRUE, 56, 65},
    };
    for (const Case& c : cases) {
        // Much wider than the texts, so that a right edge left unchanged is noticed. The height
        // comes back only as the result; the bottom edge stays as it was.
        CRect rect(100, 200, 5000, 300);
        EXPECT_EQ(CPageDocument::MeasureText(c.text, rect, c.size, c.bold), c.height) << c.text;
        EXPECT_EQ(rect.left, 100);
        EXPECT_EQ(rect.Width(), c.width) << c.text;
        EXPECT_EQ(rect.top, 200);
        EXPECT_EQ(rect.bottom, 300);
    }
}

// A line is broken when its text reaches the width less 556. "aa bb" has 2502 units: at 3058
// exactly 2502 are free and it breaks, at 3059 it fits. Breaks come after a blank, hyphen, comma
// or plus, which stays on the earlier line. Without word wrap and without a line feed the text
// remains one line however wide. A closing line feed adds no line and an empty text has none,
// unlike in MeasureText.
TEST(PageTextMeasure, WrapTextBreaksByWidth)
{
    struct Case
    {
        const char* text;
        int width;  // font units; two blanks (556) are kept free
        BOOL wordWrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 1000, FALSE, {"aaa bbb ccc"}},
        {"ab\ncd", 100000, FALSE, {"ab", "cd"}},
        {"Arbeits-zeit", 5000, TRUE, {"Arbeits-", "zeit"}},
        {"1,2", 1800, TRUE, {"1,", "2"}},
        {"1+2", 1800, TRUE, {"1+", "2"}},
        {"aa bb", 2800, TRUE, {"aa ", "bb"}},  // the blank stays at the end of its line
        {"aa bb", 3058, TRUE, {"aa ", "bb"}},  // exactly the free width breaks
        {"aa bb", 3059, TRUE, {"aa bb"}},
        {"x mmmmmmmmmm y", 2000, TRUE, {"x ", "mmmmmmmmmm ", "y"}},  // a wide word is not cut
        {"aa bb\ncc", 2800, FALSE, {"aa ", "bb", "cc"}},  // at a line feed width counts even unwrapped
        {"a\r\nb", 100000, TRUE, {"a", "b"}},
        {"a\n\nb", 100000, TRUE, {"a", "", "b"}},
        {"ab\n", 100000, TRUE, {"ab"}},
        {"", 1000, TRUE, {}},
    };
    for (const Case& c : cases) {
        CStringArray lines;
        // An old entry must not survive: WrapText replaces the contents of the array and does not
        // append to them.
        lines.Add("left over");
        const int n = CPageDocument::WrapText(c.text, c.width, lines, c.wordWrap, FALSE);
        EXPECT_EQ(Lines(lines), c.lines) << c.text << " at " << c.width;
        EXPECT_EQ(n, static_cast<int>(c.lines.size())) << c.text;
    }
}

TEST(PageTextMeasure, WrapTextUsesTheBoldWidths)
{
    // "ii ii" is 1166 units regular and 1390 bold; 1900 leaves 1344 free.
    CStringArray lines;
    EXPECT_EQ(CPageDocument::WrapText("ii ii", 1900, lines, TRUE, FALSE), 1);
    EXPECT_EQ(CPageDocument::WrapText("ii ii", 1900, lines, TRUE, TRUE), 2);
}

// The height is the number of wrapped lines times the line height, so an empty text needs 0. A
// width of 100 at size 10 is 100 * 10000 / (10 * 35.28) = 2834 units, of which 2278 are free. "aa
// bb" needs 2502, so each word gets a line: 3 * 42 = 126. The rectangle starts at 50 to show that
// its width counts and not its right edge, which would leave room for two lines. Its height of 10
// plays no part.
TEST(PageTextMeasure, WrappedTextHeights)
{
    struct Case
    {
        const char* text;
        int width;  // 0.1 mm
        int size;
        int height;
    };
    const Case cases[] = {
        {"XXX", 1000, 11, 45},       // one line: the views' line height
        {"aa bb cc", 100, 10, 126},  // 2834 units, three lines
        {"aa bb cc", 2000, 10, 42},
        {"", 1000, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPageDocument::GetWrappedTextHeight(c.text, CRect(50, 0, 50 + c.width, 10), c.size, FALSE),
                  c.height)
            << c.text << " in " << c.width;
}

// Each item copies the current colour when it is recorded, so a later change reaches only the
// items after it.
TEST(PageRecording, ItemsTakeTheColoursSetBeforeThem)
{
    CPageDocument doc;
    doc.SetLineColor(RGB(255, 0, 0));
    doc.SetTextColor(RGB(0, 0, 255));
    doc.AddLine(500, 100, 100, 100);
    doc.SetLineColor(RGB(0, 128, 0));
    doc.AddRect(10, 20, 30, 40);
    doc.AddFilledRect(1, 2, 3, 4, RGB(9, 9, 9));
    // Carriage returns are dropped while recording; the item keeps only the line feed.
    doc.AddText("a\r\nb", CRect(5, 6, 7, 8), DT_RIGHT | DT_WORDBREAK, 12, TRUE, 90);
    // An empty text and a null pointer record no item, which is why only four kinds are expected
    // below.
    doc.AddText("", CRect(5, 6, 7, 8), 0, 10, FALSE, 0);
    doc.AddText(nullptr, CRect(5, 6, 7, 8), 0, 10, FALSE, 0);
    doc.SetTextColor(RGB(1, 2, 3));

    // Fatal on failure, because the lines below index items 0 to 3 and need them to exist.
    ASSERT_EQ(Kinds(doc),
              (std::vector<int>{kPageItemLine, kPageItemRect, kPageItemFilledRect, kPageItemText}));
    const CPageItem& line = doc.GetItem(0);
    EXPECT_EQ(line.m_rect, CRect(500, 100, 100, 100));  // not normalised
    EXPECT_EQ(line.m_color, RGB(255, 0, 0));
    EXPECT_EQ(line.m_nLineWidth, 1);
    EXPECT_EQ(doc.GetItem(1).m_color, RGB(0, 128, 0));
    EXPECT_EQ(doc.GetItem(2).m_color, RGB(9, 9, 9));
    EXPECT_EQ(doc.GetItem(2).m_rect, CRect(1, 2, 3, 4));
    const CPageItem& text = doc.GetItem(3);
    EXPECT_STREQ(text.m_strText, "a\nb");
    EXPECT_EQ(text.m_color, RGB(0, 0, 255));
    EXPECT_EQ(text.m_rect, CRect(5, 6, 7, 8));
    EXPECT_EQ(text.m_nFormat, DT_RIGHT | DT_WORDBREAK);
    EXPECT_EQ(text.m_nSize, 12);
    EXPECT_EQ(text.m_bBold, TRUE);
    EXPECT_EQ(text.m_nAngle, 90);
    EXPECT_STREQ(text.m_strFontName, "Arial");
}

// A page starts behind the break that ends the page before it, so there is one page more than
// there are breaks, and an empty document still has one. In line, break, break, text the pages
// start at 0, 2 and 3; the middle one holds nothing but its closing break.
TEST(PageRecording, PagesAreCutAtPageBreaks)
{
    struct Case
    {
        std::vector<int> kinds;  // recorded in order
        int pages;
        std::vector<int> starts;  // GetPageStartIndex(0 .. pages)
    };
    const Case cases[] = {
        {{}, 1, {0, 0}},
        {{kPageItemLine, kPageItemRect}, 1, {0, 2}},
        {{kPageItemLine, kPageItemPageBreak, kPageItemPageBreak, kPageItemText}, 3, {0, 2, 3, 4}},
        {{kPageItemText, kPageItemPageBreak}, 2, {0, 2, 2}},  // a closing break opens an empty page
        {{kPageItemPageBreak}, 2, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        CPageDocument doc;
        // A kind without a branch of its own would be recorded as a rectangle; the comparison of
        // the kinds after the loop would then fail.
        for (int kind : c.kinds) {
            if (kind == kPageItemPageBreak)
                doc.AddPageBreak();
            else if (kind == kPageItemText)
                doc.AddText("x", CRect(0, 0, 10, 10), 0, 10, FALSE, 0);
            else if (kind == kPageItemLine)
                doc.AddLine(0, 0, 10, 10);
            else
                doc.AddRect(0, 0, 10, 10);
        }
        EXPECT_EQ(Kinds(doc), c.kinds);
        EXPECT_EQ(doc.GetPageCount(), c.pages) << c.kinds.size();
        std::vector<int> starts;
        // Runs one past the last page: that start index is the item count, so the end of every
        // page can be read as the start of the next.
        for (int page = 0; page <= c.pages; ++page) starts.push_back(doc.GetPageStartIndex(page));
        EXPECT_EQ(starts, c.starts) << c.kinds.size();
        // Page numbers outside the document are clamped, to 0 below and to the item count above.
        EXPECT_EQ(doc.GetPageStartIndex(-1), 0);
        EXPECT_EQ(doc.GetPageStartIndex(c.pages + 5), doc.GetItemCount());
    }
}

TEST(PageRecording, ResetBringsBackTheStartState)
{
    CPageDocument doc;
    doc.SetLineColor(RGB(255, 0, 0));
    doc.SetTextColor(RGB(0, 0, 255));
    doc.AddLine(0, 0, 1, 1);
    doc.AddPageBreak();
    // Page size, zoom and output rectangle are all moved off their start values, so that a field
    // left out of Reset can't go unnoticed.
    doc.m_rcPage.SetRect(0, 0, 2970, 2100);
    doc.FitToRect(CRect(0, 0, 100, 100));
    doc.m_bClipPdfText = doc.m_bPageRange = doc.m_bPrinting = TRUE;

    doc.Reset();
    EXPECT_EQ(doc.GetItemCount(), 0);
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(doc.m_rcPage, CRect(0, 0, 2100, 2970));
    EXPECT_EQ(doc.m_dZoom, 1.0);
    EXPECT_TRUE(doc.m_rcOutput.IsRectEmpty());
    EXPECT_FALSE(doc.m_bClipPdfText || doc.m_bPageRange || doc.m_bPrinting);
    // The current colours are seen only through new items: both must be black again.
    doc.AddLine(0, 0, 1, 1);
    doc.AddText("t", CRect(), 0, 10, FALSE, 0);
    EXPECT_EQ(doc.GetItem(0).m_color, 0u);
    EXPECT_EQ(doc.GetItem(1).m_color, 0u);
}

// Items recorded after a reset are new ones, though they take the place of the items before: no
// field of an earlier item shows through. An item stays where it is while many more are recorded.
TEST(PageRecording, ItemsAfterAResetAreNewAndItemsKeepTheirPlace)
{
    CPageDocument doc;
    // NewItem appends an item and returns it for filling in. The pointer must hold while the
    // document grows; after a Reset the place is given to a new item.
    CPageItem* first = doc.NewItem();
    first->m_nKind = kPageItemText;
    first->m_rect.SetRect(1, 2, 3, 4);
    first->m_color = RGB(1, 2, 3);
    first->m_strText = "ein Text, zu lang fuer den kurzen Puffer";
    char face[] = "Courier";
    first->m_strFontName = face;
    face[0] = 'X';  // the item keeps the name, not the caller's buffer
    EXPECT_STREQ(first->m_strFontName, "Courier");
    // Names compare by their characters and not by address: this one was built from another
    // buffer.
    EXPECT_TRUE(first->m_strFontName == CPageFontName(std::string("Courier").c_str()));
    EXPECT_TRUE(first->m_strFontName != CPageFontName());
    first->m_nSize = 30;
    first->m_bBold = TRUE;
    first->m_nAngle = 90;
    first->m_nFormat = DT_RIGHT;
    first->m_nImageId = 7;
    first->m_nLineWidth = 5;
    first->m_dwRop = 0;
    constexpr int kMany = 100000;  // more than a block holds
    // The left edge carries the index, so the last item can be recognised. The count starts at 1
    // because the item above is number 0.
    for (int i = 1; i < kMany; ++i) doc.AddText("x", CRect(i, 0, i + 1, 1), 0, 10, FALSE, 0);
    EXPECT_EQ(&doc.GetItem(0), first);
    EXPECT_EQ(doc.GetItem(kMany - 1).m_rect.left, kMany - 1);

    doc.Reset();
    // The first round takes over the place of the fully filled item, the second that of an item
    // changed only in its text.
    for (int round = 0; round < 2; ++round) {
        CPageItem* item = doc.NewItem();
        const CPageItem fresh;
        EXPECT_EQ(item->m_nKind, fresh.m_nKind);
        EXPECT_EQ(item->m_rect, fresh.m_rect);
        EXPECT_EQ(item->m_color, fresh.m_color);
        EXPECT_STREQ(item->m_strText, "");
        EXPECT_STREQ(item->m_strFontName, "Arial");
        EXPECT_EQ(item->m_nSize, fresh.m_nSize);
        EXPECT_EQ(item->m_bBold, fresh.m_bBold);
        EXPECT_EQ(item->m_nAngle, fresh.m_nAngle);
        EXPECT_EQ(item->m_nFormat, fresh.m_nFormat);
        EXPECT_EQ(item->m_nImageId, fresh.m_nImageId);
        EXPECT_EQ(item->m_nLineWidth, fresh.m_nLineWidth);
        EXPECT_EQ(item->m_dwRop, fresh.m_dwRop);
        EXPECT_EQ(doc.GetItemCount(), 1);
        item->m_strText = "wieder beschrieben";
        doc.Reset();
    }
    // AddLine sets no text, so the text written in the last round would show here if the place
    // were not cleared.
    doc.AddLine(0, 0, 1, 1);
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_STREQ(doc.GetItem(0).m_strText, "");
}

// Both documents are globals shared with other tests, hence the reset at the start and at the end.
TEST(PageRecording, ResettingBothDocumentsBetweenPrintCommands)
{
    // A print command that filled both documents, then one for the portrait layout only.
    ResetPageDocuments(TRUE);
    g_PageDocument.AddLine(0, 0, 10, 10);
    g_PageDocument.AddPageBreak();
    g_LandscapeDocument.AddRect(0, 0, 10, 10);
    EXPECT_EQ(g_bLandscapeDocument, TRUE);
    EXPECT_EQ(g_LandscapeDocument.m_rcPage, CRect(0, 0, 2970, 2100));

    // The argument sets only the flag. Both documents are emptied either way, and the landscape
    // one keeps its landscape page.
    ResetPageDocuments(FALSE);
    EXPECT_EQ(g_bLandscapeDocument, FALSE);
    EXPECT_EQ(g_PageDocument.GetItemCount(), 0);
    EXPECT_EQ(g_LandscapeDocument.GetItemCount(), 0);
    EXPECT_EQ(g_PageDocument.m_rcPage, CRect(0, 0, 2100, 2970));
    EXPECT_EQ(g_LandscapeDocument.m_rcPage, CRect(0, 0, 2970, 2100));
    g_PageDocument.AddText("x", CRect(0, 0, 10, 10), 0, 10, FALSE, 0);
    // One page: the break recorded before the reset no longer counts.
    EXPECT_EQ(g_PageDocument.GetPageCount(), 1);

    // A reset of the landscape document alone makes its page portrait again.
    g_LandscapeDocument.Reset();
    EXPECT_EQ(g_LandscapeDocument.m_rcPage, CRect(0, 0, 2100, 2970));
    ResetPageDocuments(FALSE);
}

// A document whose allocations fail from a chosen one on, as when memory runs out.
class StarvedDocument : public CPageDocument
{
public:
    // Large enough that recording works normally until a test sets a lower number.
    int allocationsLeft = 1000;

protected:
    // Runs for each item to be recorded. A count of 3 lets three calls pass and the fourth throws.
    // The count goes on falling below zero, so every later call fails too until it is set again.
    void ReserveItem() override
    {
        if (allocationsLeft-- <= 0) throw std::bad_alloc();
        CPageDocument::ReserveItem();
    }
};

TEST(PageRecording, RunningOutOfMemoryThrowsAndKeepsTheItemsBefore)
{
    StarvedDocument doc;
    doc.allocationsLeft = 3;
    doc.SetLineColor(RGB(255, 0, 0));
    doc.AddLine(1, 2, 3, 4);
    doc.AddPageBreak();
    doc.AddText("eins", CRect(0, 0, 100, 50), 0, 10, FALSE, 0);

    // Runs one recording that must fail. The std::bad_alloc from ReserveItem has to arrive as the
    // MFC exception, and the count of 3 shows that no half-made item stays behind.
    const auto fails = [&](const char* what, auto record) {
        bool thrown = false;
        try {
            record();
        } catch (CMemoryException* e) {
            // MFC throws its exceptions as pointers, so the handler has to release the object
            // itself.
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << what;
        EXPECT_EQ(doc.GetItemCount(), 3) << what;
    };
    fails("text", [&] { doc.AddText("zwei", CRect(0, 0, 100, 50), 0, 10, FALSE, 0); });
    fails("line", [&] { doc.AddLine(5, 6, 7, 8); });
    fails("filled rectangle", [&] { doc.AddFilledRect(5, 6, 7, 8, 0); });
    fails("page break", [&] { doc.AddPageBreak(); });

    EXPECT_EQ(Kinds(doc), (std::vector<int>{kPageItemLine, kPageItemPageBreak, kPageItemText}));
    EXPECT_EQ(doc.GetItem(0).m_rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(doc.GetItem(0).m_color, RGB(255, 0, 0));
    EXPECT_STREQ(doc.GetItem(2).m_strText, "eins");
    // Only the recorded break counts; the failed one has opened no page.
    EXPECT_EQ(doc.GetPageCount(), 2);

    // With memory back, recording goes on after the items kept.
    doc.allocationsLeft = 1;
    doc.AddText("drei", CRect(0, 0, 100, 50), 0, 10, FALSE, 0);
    EXPECT_EQ(doc.GetItemCount(), 4);
    EXPECT_STREQ(doc.GetItem(3).m_strText, "drei");
}

}  // namespace
