// The check-in list laid out into the portrait page document: the largest font from 10 down to
// 6 pt at which the columns fit (scaled and wrapped below that), a title block and a grey header
// band on each page, cells with their colour, bold and strike-out tags, a rule under every row.
#include "reports/biglistprint/BigListPrint.h"

#include "controls/biglist/BigListCtrl.h"
#include "controls/widgets/WidgetSupport.h"
#include "core/lang/LangString.h"
#include "core/text/Tokenizer.h"
#include "reports/pagedoc/PageDocument.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kPageText = 245;  // "Seite %d von %d"
// Page size in 0.1 mm, so 210 by 297 mm: A4 upright.
constexpr int kPageWidth = 2100;
constexpr int kPageHeight = 2970;
constexpr UINT kHeaderFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
constexpr COLORREF kGrey = 0xC0C0C0;

// The index of a tag here is its PrintTag value: StripPrintTags sets flags[i] for kPrintTags[i],
// so both lists must keep the same order.
const char* const kPrintTags[kPrintTagCount] = {"<big>",  "<small>", "<b>",     "<strikeout>", "<gray>",
                                                 "<line>", "<page>",  "<bggray>", "<bottom>",    "<right>"};
// Tags that FitList takes out before it measures a cell. TakeLineLook handles the same six when
// the cell is drawn; a tag known to only one of them would make measured and printed text differ.
const char* const kCellTags[] = {"<strikeout>", "<gray>", "<b>", "<red>", "<green>", "<big>"};

// Width of a "0" in the regular font, used as the unit of cell padding so that the padding shrinks
// with the font size.
int ZeroWidth(int size)
{
    return CPageDocument::GetTextWidthExact("0", size, FALSE);
}

// Works on its own copy of the line, so the caller can still look for tags in the original, as
// FitList does for "<b>".
CString WithoutCellTags(CString line)
{
    for (const char* tag : kCellTags) line.Replace(tag, "");
    return line;
}

// Returns copies of the fields, because the tokenizer that holds them ends with this function.
std::vector<CString> SplitLines(const CString& text, const char* separator = "\n")
{
    const CTokenizer fields(text, separator);
    return std::vector<CString>(fields.m_fields.GetData(), fields.m_fields.GetData() + fields.m_nCount);
}

// A cell line's look from the tags at its start, in their fixed order; the tags are cut off.
struct LineLook
{
    COLORREF color = 0;
    BOOL bold = FALSE;
    BOOL strikeOut = FALSE;
};

// The order of the tests is the order the tags must have in the text. A later colour replaces an
// earlier one, so "<gray><red>x" prints red, and a struck line is never bold: "<strikeout><b>x"
// loses its "<b>" but stays regular.
LineLook TakeLineLook(CString& line)
{
    line.Replace("<big>", "");
    LineLook look;
    if (CutLeadingTag(line, "<strikeout>")) look.strikeOut = TRUE;
    if (CutLeadingTag(line, "<gray>")) look.color = 0x505050;
    if (CutLeadingTag(line, "<b>")) look.bold = !look.strikeOut;
    if (CutLeadingTag(line, "<red>")) look.color = 0x0000C0;
    if (CutLeadingTag(line, "<green>")) look.color = 0x5C00;
    return look;
}

// Number of lines the text takes at this width. FitList reserves row height with it and LayOut
// advances by it, so both must pass the width in the same unit.
int WrappedLines(const CString& line, int width, BOOL bold)
{
    CStringArray lines;
    return CPageDocument::WrapText(line, width, lines, TRUE, bold);
}

// The font size and the column widths at which the list fits the area, and each row's height
// in line heights.
struct ListFit
{
    int size = 10;
    std::vector<int> widths;
    std::vector<int> lineCounts;
};

// Tries 10, 9, 8, 7 and 6 pt and stops at the first size whose columns fit beside one "0" of spare
// width. If even 6 pt is too wide, the columns are scaled down and the row heights are counted
// again with wrapped text.
ListFit FitList(CBigListCtrl& list, int areaWidth)
{
    const int columns = list.GetColumnCount();
    const int rows = list.GetItemCount();
    const int r = ZeroWidth(11);
    ListFit fit;
    int size = 11;
    int sum = 0;
    do {
        --size;
        fit.widths.assign(static_cast<size_t>(columns), 0);
        // Every row is at least two line heights: one for the text and half of one above and below
        // it. Widths and counts are reset for each size tried.
        fit.lineCounts.assign(static_cast<size_t>(rows), 2);
        for (int i = 0; i < columns; ++i) {
            int width = CPageDocument::GetTextWidth(list.GetColumnTitle(i), size, FALSE);
            for (int row = 0; row < rows; ++row) {
                const std::vector<CString> lines = SplitLines(list.GetCellText(row, i));
                for (const CString& line : lines)
                    width = std::max(width, CPageDocument::GetTextWidth(WithoutCellTags(line), size, FALSE) + 2 * r);
                int& count = fit.lineCounts[static_cast<size_t>(row)];
                // The same half lines of padding apply to cells of several lines: three lines give
                // a count of 4.
                if (lines.size() >= 2) count = std::max(count, static_cast<int>(lines.size()) + 1);
            }
            fit.widths[static_cast<size_t>(i)] = width + 2 * ZeroWidth(size);
        }
        sum = 0;
        for (int w : fit.widths) sum += w;
    } while (sum > areaWidth - ZeroWidth(size) && size > 6);
    fit.size = size;

    // Reached only when the loop ended at 6 pt without a fit. The factor is the available width
    // divided by the sum, and rounding each column down keeps the total inside the area.
    if (sum > areaWidth - ZeroWidth(6)) {
        const double factor = static_cast<double>(areaWidth - ZeroWidth(6)) / (sum == 0 ? 1 : sum);
        for (int& w : fit.widths) w = static_cast<int>(w * factor);
        // Converts a width on the page into the unit passed to WrapText, which depends on the font
        // size: at 6 pt the factor is about 47.25, so a width of 100 becomes 4725. LayOut uses the
        // same formula with its own size.
        const double scale = 1000.0 / (6 * 3.5273);
        for (int row = 0; row < rows; ++row) {
            int& count = fit.lineCounts[static_cast<size_t>(row)];
            for (int i = 0; i < columns; ++i) {
                const int width = static_cast<int>((fit.widths[static_cast<size_t>(i)] - ZeroWidth(6)) * scale);
                // Starts at 1 for the padding, then adds the wrapped lines of each line in the
                // cell: two lines that wrap into 2 and 1 give 4. The tallest cell decides the row.
                int total = 1;
                for (const CString& line : SplitLines(list.GetCellText(row, i)))
                    total += WrappedLines(WithoutCellTags(line), width, line.Find("<b>") >= 0);
                count = std::max(count, total);
            }
            count = std::max(count, 2);
        }
    }
    return fit;
}

// One pass of the layout; with record unset only the pages are counted. Returns the page count.
int LayOut(CBigListCtrl& list, const ListFit& fit, const CString& title, const CRect& area, BOOL record,
           int pageCount)
{
    // Both passes run the same position arithmetic, and record only guards the drawing. Anything
    // that changes y or page must stay outside those guards, or the counted total would no longer
    // match the recorded pages.
    CPageDocument& doc = g_PageDocument;
    const int size = fit.size;
    const int w0 = ZeroWidth(size);
    const int q = CPageDocument::GetLineHeight(size);
    const int h = q * 3 / 2;
    const double scale = 1000.0 / (size * 3.5273);
    const int columns = list.GetColumnCount();
    const int rows = list.GetItemCount();

    int y = area.top;
    int page = 1;
    bool header = true;
    for (int row = 0; row < rows; ++row) {
        const int lineCount = fit.lineCounts[static_cast<size_t>(row)];
        const int rowHeight = lineCount * q;
        // A row is not split: if it would reach the bottom edge it moves to a new page, where the
        // header block below resets y to the top.
        if (y + rowHeight >= area.bottom) {
            if (record) doc.AddPageBreak();
            ++page;
            header = true;
        }
        if (header) {
            y = area.top;
            if (!title.IsEmpty())
                y += PrintTabbedText(title, 12, CRect(area.left, y, area.right, area.bottom), !record, page, pageCount);
            // Only measured, never drawn: it leaves one blank 11 pt line between the title and the
            // header band on the first page.
            if (page == 1) y += PrintTabbedText(" ", 11, CRect(area.left, y, area.right, area.bottom), TRUE, page, pageCount);
            if (record) {
                doc.AddFilledRect(area.left, y, area.right, y + h + 2, kGrey);
                doc.SetTextColor(0);
                int x = area.left;
                for (int i = 0; i < columns; ++i) {
                    const int width = fit.widths[static_cast<size_t>(i)];
                    doc.AddText(list.GetColumnTitle(i), CRect(x, y, x + width, y + h), kHeaderFormat, size, TRUE, 0);
                    x += width;
                }
            }
            // The band is h + 2 high and y moves on by 2 * h, which leaves a gap before the first
            // row. With a line height of 40, h is 60, the band 62 and the step 120.
            y += 2 * h;
            header = false;
        }
        if (record) {
            int x = area.left;
            for (int i = 0; i < columns; ++i) {
                const int width = fit.widths[static_cast<size_t>(i)];
                const UINT align = CNewListCtrl2::TextAlignOf(list.GetColumnFormat(i));
                // Half a line of padding at the top and bottom, matching the extra line that
                // FitList counted into the row.
                int top = y + q / 2;
                int bottom = y + lineCount * q - q / 2;
                for (CString line : SplitLines(list.GetCellText(row, i))) {
                    const LineLook look = TakeLineLook(line);
                    doc.SetTextColor(look.color);
                    // Counted on the text without its tags and with the look it is drawn in,
                    // because n decides both the number of strike-out lines and where the next
                    // line of the cell starts.
                    const int n = WrappedLines(line, static_cast<int>((width - w0) * scale), look.bold);
                    doc.AddText(line, CRect(x + w0 / 2, top, x + width - w0 / 2, bottom),
                                align | DT_WORDBREAK | DT_NOPREFIX, size, look.bold, 0);
                    if (look.strikeOut) {
                        doc.SetLineColor(0);
                        // One stroke through the middle of each wrapped line, across the full
                        // column width.
                        for (int k = 0; k < n; ++k) doc.AddLine(x, top + q / 2 + k * q, x + width, top + q / 2 + k * q);
                    }
                    top += n * q;
                    bottom += n * q;
                }
                x += width;
            }
            // Set again for every row, since a struck cell leaves the line colour black.
            doc.SetLineColor(kGrey);
            doc.AddLine(area.left, y + rowHeight, area.right, y + rowHeight);
        }
        y += rowHeight;
    }
    // Rows that passed the page test end above the bottom edge, so only a last row placed directly
    // under a fresh header can get here. The extra page carries just the title and is counted in
    // both passes.
    if (y > area.bottom) {
        if (record) {
            doc.AddPageBreak();
            PrintTabbedText(title, 10, CRect(area.left, area.top, area.right, area.bottom), FALSE, page + 1, pageCount);
        }
        ++page;
    }
    doc.SetTextColor(0);
    return page;
}

}  // namespace

// Writes 1 or 0 to every flag, so the caller may pass an uninitialised array.
void StripPrintTags(CString& text, int flags[kPrintTagCount])
{
    for (int i = 0; i < kPrintTagCount; ++i) flags[i] = text.Replace(kPrintTags[i], "") > 0 ? 1 : 0;
}

// The lines share one grid whose number of slots is the largest field count of any line, and an
// empty field lets the one before it run on over its slot.
int PrintTabbedText(const CString& text, int size, const CRect& rect, BOOL bMeasureOnly, int page, int pageCount)
{
    const std::vector<CString> lines = SplitLines(text);
    size_t cols = 1;
    std::vector<std::vector<CString>> fields;
    for (const CString& line : lines) {
        fields.push_back(SplitLines(line, "\t"));
        cols = std::max(cols, fields.back().size());
    }
    const int columnWidth = rect.Width() / static_cast<int>(cols);
    // Line height of the size two points larger, so that a "<big>" field still fits its line.
    const int lineHeight = CPageDocument::GetLineHeight(size + 2);
    const int height = lineHeight * static_cast<int>(lines.size());
    // Returns the same height as a recorded block and leaves the document untouched, which the
    // counting pass of LayOut relies on.
    if (bMeasureOnly) return height;

    CPageDocument& doc = g_PageDocument;
    for (size_t k = 0; k < fields.size(); ++k) {
        const std::vector<CString>& line = fields[k];
        const int top = rect.top + static_cast<int>(k) * lineHeight;
        const int bottom = top + lineHeight;
        // Each slot belongs to the last non-empty field at or before it; a field spans its slots.
        std::vector<size_t> owner(cols, 0);
        // With four slots and the fields "A", "", "B" the owners are 0, 0, 2, 2: A spans two slots
        // and B the rest.
        for (size_t slot = 0, last = 0; slot < cols; ++slot) {
            if (slot < line.size() && !line[slot].IsEmpty()) last = slot;
            owner[slot] = last;
        }
        for (size_t f = 0; f < line.size(); ++f) {
            if (line[f].IsEmpty()) continue;
            size_t end = f;
            while (end + 1 < cols && owner[end + 1] == f) ++end;
            const int left = rect.left + static_cast<int>(f) * columnWidth;
            // The last field runs to the edge of rect and so takes up the rounding remainder: a
            // width of 1000 in three slots gives 333 each, but the last field ends at 1000, not
            // 999. Other fields stop one unit before the next slot.
            const int right = (f == line.size() - 1 || end + 1 >= cols) ? rect.right
                                                                          : rect.left + static_cast<int>(end + 1) * columnWidth - 1;
            CString field = line[f];
            int tags[kPrintTagCount];
            StripPrintTags(field, tags);
            const CRect box(left, top, right, bottom);
            // A "<line>" field becomes a rule a third of the way down the line; its text and other
            // tags are dropped.
            if (tags[kTagLine]) {
                doc.SetLineColor(0);
                doc.AddLine(left, top + lineHeight / 3, right, top + lineHeight / 3);
                continue;
            }
            // The page text replaces whatever else the field held, while its other tags still
            // apply.
            if (tags[kTagPage]) {
                CLangString format;
                format.LoadString(kPageText);
                field.Format(format, page, pageCount);
            }
            // Recorded before the text, so that the text lies on top of the grey.
            if (tags[kTagBgGray]) doc.AddFilledRect(left, top, right, bottom, 0xE6E6E6);
            // "<small>" wins over "<big>" when both are set: at size 12 the results are 10 and 14.
            const int fieldSize = tags[kTagSmall] ? size - 2 : tags[kTagBig] ? size + 2 : size;
            doc.SetTextColor(tags[kTagGray] ? 0x505050 : 0);
            const UINT format = (tags[kTagRight] ? DT_RIGHT : DT_LEFT) | (tags[kTagBottom] ? DT_BOTTOM : DT_VCENTER) |
                                DT_SINGLELINE | DT_NOPREFIX;
            doc.AddText(field, box, format, fieldSize, tags[kTagBold], 0);
        }
    }
    doc.SetTextColor(0);
    return height;
}

// Returns 0 for an empty list without touching the document, otherwise 1. The first LayOut pass
// finds the page total that the title's "<page>" field needs, and the second records the pages
// with it. A null title prints no title block.
int CBigListCtrl::PrintToGlobalDocument(LPCTSTR title, int left, int top, int right, int bottom)
{
    if (GetItemCount() == 0) return 0;
    const CRect area = GetPageAreaInsideMargins(CRect(0, 0, kPageWidth, kPageHeight), left, top, right, bottom);
    const CString heading = title ? title : "";
    const ListFit fit = FitList(*this, area.Width());
    const int pages = LayOut(*this, fit, heading, area, FALSE, 0);
    LayOut(*this, fit, heading, area, TRUE, pages);
    return 1;
}
