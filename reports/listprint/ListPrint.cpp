// List printing: CNewListCtrl3::PrintToDocument lays a report list out as pages of a page document
// (tenths of a millimetre), CNewListCtrl3::PrintList prints it on a printer chosen by the user (device
// units). Both share one layout (the font fitted to the width, a page estimate that may tighten the
// rows, a header repeated on every page); the two back-ends differ in fonts, measuring and drawing.
#include "reports/listprint/ListPrint.h"

#include "controls/colorlist/NewListCtrl4.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/NewListCtrl3.h"
#include "controls/widgets/WidgetSupport.h"
#include "core/lang/LangString.h"
#include "core/text/Look.h"
#include "core/ui/UiServices.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/printjob/PrintJob.h"
#include "reports/progress/OutputProgress.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <typeinfo>
#include <vector>

inline constexpr UINT IDS_PAGE_OF_PAGES = 29043;  // "Seite %d von %d"

ListRowKind GetListRowKind(const CString& column0)
{
    if (!CNewListCtrl3::StartsWithTag(column0)) return kListRowData;
    if (::strncasecmp(column0, "<group>", 7) == 0) return kListRowGroup;
    if (::strncasecmp(column0, "<subgroup>", 10) == 0) return kListRowSubgroup;
    if (::strncasecmp(column0, "<line>", 6) == 0) return kListRowRule;
    return kListRowData;
}

CString FitTextToWidth(const CString& text, int width, const std::function<int(const CString&)>& measure)
{
    if (measure(text) <= width) return text;
    static const char kMark[] = "...";
    // The longest start that fits beside the mark; binary search, as the widths only grow.
    int lo = 0, hi = text.GetLength();
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (measure(text.Left(mid) + kMark) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    CString start = text.Left(lo);
    start.TrimRight();
    return start + kMark;
}

ListCellMarkup ParseListCell(const CString& raw, BOOL bPercent)
{
    ListCellMarkup cell;
    cell.text = raw;
    // Every prefix starts with "<".
    if (!CNewListCtrl3::StartsWithTag(raw)) return cell;
    cell.bBold = CutLeadingTag(cell.text, "<b>");
    cell.bIndent = CutLeadingTag(cell.text, "<tab>");
    if (CutLeadingTag(cell.text, "<green>"))
        cell.nColor = 1;
    else if (CutLeadingTag(cell.text, "<red>"))
        cell.nColor = 2;
    else if (CutLeadingTag(cell.text, "<gray>"))
        cell.nColor = 3;
    if (bPercent) cell.bPercent = CutLeadingTag(cell.text, "<proz>");
    return cell;
}

CListPrintCells::CListPrintCells(CNewListCtrl3& list)
    : m_nRows(std::max(list.GetItemCount(), 0)), m_nColumns(std::max(list.GetColumnCount(), 0))
{
    // The plain text of these classes is the raw text with its mark-up cut; a list of another class
    // may make it otherwise and is asked cell by cell.
    const bool cutsMarkup = typeid(list) == typeid(CNewListCtrl3) || typeid(list) == typeid(CNewListCtrl4);
    constexpr int kRowsARead = 256;
    const size_t cells = static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nColumns);
    m_raw.reserve(cells);
    m_plainOf.reserve(cells);
    for (int first = 0; first < m_nRows; first += kRowsARead) {
        const int end = std::min(first + kRowsARead, m_nRows);
        list.GetCellTexts(first, end - first, m_raw);
        for (int row = first; row < end; ++row) {
            for (int i = 0; i < m_nColumns; ++i) {
                const CString& raw = m_raw[Index(row, i)];
                if (cutsMarkup && !CNewListCtrl3::StartsWithTag(raw)) {
                    m_plainOf.push_back(-1);
                    continue;
                }
                m_plainOf.push_back(static_cast<int>(m_plain.size()));
                m_plain.push_back(cutsMarkup ? CNewListCtrl3::CutCellMarkup(raw) : list.GetPlainText(row, i));
            }
            COutputProgress::Advance();
        }
    }
}

ListPrintSpacing EstimateListPages(const std::vector<int>& kinds, BOOL bFooter, int areaHeight,
                                   int lineHeight, int titleHeight)
{
    ListPrintSpacing sp;
    const int h = lineHeight;
    sp.ruleHeight = h / 8;
    const int rowHeight = h * 3 / 2;
    const int compactRowHeight = h * 5 / 4;
    const int normalHeader = 3 * rowHeight + sp.ruleHeight + titleHeight;
    const int normalSpace = areaHeight - normalHeader;
    const int compactHeader = 3 * compactRowHeight + normalHeader + titleHeight;
    const int compactSpace = areaHeight - compactHeader;
    long long normalSum = 0, compactSum = 0;
    int n = 0;
    for (int kind : kinds) {
        if (kind == kListRowRule) {
            normalSum += sp.ruleHeight;
            compactSum += sp.ruleHeight;
        } else {
            normalSum += rowHeight;
            compactSum += compactRowHeight;
            ++n;
        }
    }
    if (bFooter) {
        normalSum += sp.ruleHeight + 2 * rowHeight;
        compactSum += sp.ruleHeight + 2 * compactRowHeight;
        n += 2;
    }
    const int normalPages = normalSpace > 0 ? static_cast<int>(normalSum / normalSpace) + 1 : 1;
    const int compactPages = compactSpace > 0 ? static_cast<int>(compactSum / compactSpace) + 1 : 1;
    if (compactPages < normalPages) {
        sp.pages = compactPages;
        int height = compactRowHeight;
        if (n > 0)
            height = compactRowHeight +
                     static_cast<int>((static_cast<long long>(compactSpace) * compactPages - compactSum) /
                                      (n + 3));
        // An area shorter than the compact header would shrink the rows below the compact height,
        // to nothing or less: the rows never get tighter than compact.
        sp.rowHeight = std::min(std::max(height, compactRowHeight), rowHeight);
    } else {
        sp.pages = normalPages;
        sp.rowHeight = rowHeight;
    }
    sp.rowHeight = std::max(sp.rowHeight, 1);
    return sp;
}

namespace {

constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// A date, a time, an amount or a count: a text with a digit and no word, though a unit or a
// currency of up to three letters ("EUR", "Std") may stand by the number.
bool IsFigure(const CString& text)
{
    bool digit = false;
    int letters = 0;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0;
        letters = letter ? letters + 1 : 0;
        if (letters > 3) return false;
        digit = digit || (c >= '0' && c <= '9');
    }
    return digit;
}

// Takes need from the widest columns first, each down to its floor at most, so that the column
// with the most to give gives first and columns of one width give alike. What could not be taken
// is returned.
long long GiveWidestFirst(std::vector<int>& widths, const std::vector<int>& floors, long long need)
{
    const size_t n = widths.size();
    while (need > 0) {
        int top = -1;
        for (size_t i = 0; i < n; ++i)
            if (widths[i] > floors[i]) top = std::max(top, widths[i]);
        if (top < 0) break;
        // The level the widest can come down to before another column joins them or one of them
        // reaches its floor.
        int next = 0;
        long long count = 0;
        for (size_t i = 0; i < n; ++i) {
            if (widths[i] <= floors[i]) continue;
            if (widths[i] == top) {
                ++count;
                next = std::max(next, floors[i]);
            } else {
                next = std::max(next, widths[i]);
            }
        }
        const long long step = top - next;
        if (step * count < need) {
            for (size_t i = 0; i < n; ++i)
                if (widths[i] == top && widths[i] > floors[i]) widths[i] = next;
            need -= step * count;
            continue;
        }
        long long each = need / count, extra = need % count;
        for (size_t i = 0; i < n; ++i) {
            if (widths[i] != top || widths[i] <= floors[i]) continue;
            widths[i] -= static_cast<int>(each + (extra > 0 ? 1 : 0));
            --extra;
        }
        need = 0;
    }
    return need;
}

// The shared layout over a back-end that measures and draws.
class ListLayout
{
public:
    ListLayout(CNewListCtrl3* pList, const CListPrintCells& cells, const CRect& area, BOOL bColors, BOOL bGrid)
        : m_pList(pList), m_cells(cells), m_area(area), m_bColors(bColors), m_bGrid(bGrid)
    {
        m_nListRows = cells.GetRowCount();
        m_nColumns = cells.GetColumnCount();
        m_bFooter = pList->HasFooter();
        m_nRows = m_nListRows + (m_bFooter ? 3 : 0);
        for (int i = 0; i < m_nColumns; ++i) {
            m_align.push_back(CNewListCtrl2::TextAlignOf(pList->GetColumnFormat(i)));
            m_footer.push_back(FooterText(i));
        }
    }
    virtual ~ListLayout() = default;

    // Steps of the layout: the size, widths, metrics and estimate, then every row. FALSE when a page
    // could not be started.
    BOOL Run(int startSize, int stretchColumn);

protected:
    // The raw text of a cell of the list's rows or of the three footer rows.
    const CString& RawCell(int row, int column) const
    {
        static const CString kEmpty, kRule("<line>");
        if (row < m_nListRows) return ListCell(row, column);
        if (row == m_nListRows + 1 && column == 0) return kRule;
        if (row == m_nListRows + 2) return m_footer[static_cast<size_t>(column)];
        return kEmpty;
    }
    UINT Align(int column) const { return m_align[static_cast<size_t>(column)]; }
    const CString& ListCell(int row, int column) const { return m_cells.Raw(row, column); }
    const CString& PlainCell(int row, int column) const { return m_cells.Plain(row, column); }
    // The room a cell's "<tab>" takes before its text, so that the column holds the moved text too.
    int IndentOf(const CString& raw) const { return HasIndent(raw) ? 3 * m_e : 0; }
    static bool HasIndent(const CString& raw) { return ParseListCell(raw, FALSE).bIndent != FALSE; }
    // Right-aligned columns hold numbers and keep the width they need while others can give.
    BOOL IsNumberColumn(int column) const
    {
        return Align(column) == DT_RIGHT;
    }
    // The widths at the size set: per column the widest of its title, its cells and its footer
    // text, and apart the widest of its figures (dates, times, amounts) and its footer text,
    // both without inset.
    void MeasureColumns(std::vector<int>& widths, std::vector<int>& figures)
    {
        widths.assign(static_cast<size_t>(m_nColumns), 0);
        figures.assign(static_cast<size_t>(m_nColumns), 0);
        for (int i = 0; i < m_nColumns; ++i) {
            int w = TitleWidth(i);
            int figure = 0;
            WidenToCells(i, w, figure);
            // The sum row is the list's figures.
            if (m_bFooter) {
                const int footer = FooterWidth(FooterText(i));
                w = std::max(w, footer);
                figure = std::max(figure, footer);
            }
            widths[static_cast<size_t>(i)] = w;
            figures[static_cast<size_t>(i)] = figure;
        }
    }
    // Widens widest to every cell of the column and widestFigure to its figures, each with its
    // indent, at the size set; the back-end's CellWidth measures each cell.
    virtual void WidenToCells(int column, int& widest, int& widestFigure)
    {
        for (int row = 0; row < m_nListRows; ++row) {
            COutputProgress::Advance(0);
            const CString& raw = ListCell(row, column);
            const CString& plain = PlainCell(row, column);
            const int cell = CellWidth(raw, plain);
            if (cell < 0) continue;
            const int width = cell + IndentOf(raw);
            widest = std::max(widest, width);
            if (IsFigure(plain)) widestFigure = std::max(widestFigure, width);
        }
    }
    // The text as it fits the width in the back-end's font: whole, or cut at its end with a mark.
    CString Fitted(const CString& text, int width, BOOL bBold)
    {
        return FitTextToWidth(text, width, [&](const CString& t) { return TextWidth(t, bBold); });
    }
    // The title, the page label and the two header rows.
    int HeaderHeight() const { return m_nTitleHeight + 3 * m_spacing.rowHeight; }
    // One pass over the rows; without bDraw only the pages are counted (m_nPage ends on the last
    // one). FALSE when a page could not be started.
    BOOL LayRows(BOOL bDraw);
    CString FooterText(int column)
    {
        return m_bFooter ? m_pList->GetFooter()->GetColumnText(column) : CString();
    }
    int SumWidths() const
    {
        long long sum = 0;
        for (int w : m_widths) sum += w;
        return static_cast<int>(std::min<long long>(sum, 0x3fffffff));
    }
    // A group or subgroup row's band: the row, inset by 1 with the grid.
    CRect Band() const
    {
        CRect band(m_area.left, m_y, m_area.right, m_y + m_spacing.rowHeight);
        if (m_bGrid) band.DeflateRect(1, 1);
        return band;
    }
    // Every data cell starts black; its colour prefix applies with the colour flag.
    COLORREF CellColor(const ListCellMarkup& markup) const
    {
        static const COLORREF colors[] = {RGB(0, 0, 0), RGB(0, 120, 0), RGB(120, 0, 0), RGB(80, 80, 80)};
        return m_bColors ? colors[markup.nColor] : RGB(0, 0, 0);
    }
    // Per-column frames from top to bottom, x starting at the area's left + 1.
    void RowFrames(int top, int bottom)
    {
        int x = m_area.left + 1;
        for (int i = 0; i < m_nColumns; ++i) {
            const int w = m_widths[static_cast<size_t>(i)];
            const int right = i == m_nColumns - 1 ? m_area.right - 1 : x + w;
            Frame(x - 1, top, right, bottom);
            x += w;
        }
    }

    // The back-end.
    virtual void SetSize(int size) = 0;
    virtual int ZeroWidth() = 0;
    virtual int TitleWidth(int column) = 0;
    virtual int CellWidth(const CString& raw, const CString& plain) = 0;  // without indent; -1: not measured
    virtual int FooterWidth(const CString& text) = 0;
    virtual int LineHeight() = 0;
    virtual int TextWidth(const CString& text, BOOL bBold) = 0;  // in the regular or bold font
    virtual int TitleHeight() = 0;
    virtual BOOL PageBreak() = 0;
    virtual void Header() = 0;
    virtual void GridRow() = 0;
    virtual void GroupRow(const CString& text) = 0;
    virtual void SubgroupRow(const CString& text) = 0;
    virtual void RuleRow() = 0;
    virtual void DataCell(int column, CRect cell, const CString& raw) = 0;
    virtual void Frame(int left, int top, int right, int bottom) = 0;
    // Step 5: the stretch column, then every column proportionally.
    virtual void Narrow(int stretchColumn);

    CNewListCtrl3* m_pList;
    const CListPrintCells& m_cells;
    CRect m_area;
    BOOL m_bColors;
    BOOL m_bGrid;
    int m_nListRows = 0;
    int m_nRows = 0;
    int m_nColumns = 0;
    BOOL m_bFooter = FALSE;

    std::vector<UINT> m_align;      // DT_LEFT, DT_CENTER or DT_RIGHT per column
    std::vector<CString> m_footer;  // the sum row's texts

    int m_nSize = 12;
    int m_e = 0;
    std::vector<int> m_widths;
    std::vector<int> m_figures;  // the widest figure or sum of each column, with inset
    int m_h = 0;
    ListPrintSpacing m_spacing;
    int m_nTitleHeight = 0;
    int m_nPage = 1;
    int m_nPages = 1;  // counted by a pass before the drawing one
    int m_y = 0;
};

void ListLayout::Narrow(int stretchColumn)
{
    const int room = m_area.Width() - m_e;
    int sum = SumWidths();
    if (sum <= room) return;
    if (stretchColumn >= 0 && stretchColumn < m_nColumns) {
        int& w = m_widths[static_cast<size_t>(stretchColumn)];
        const int overflow = sum - room;
        if (w > overflow) {
            w -= overflow;
        } else {
            w = CPageDocument::GetTextWidth(m_pList->GetColumnTitle(stretchColumn), m_nSize, FALSE);
        }
        sum = SumWidths();
    }
    if (sum > room) {
        // Texts give up width, the widest first: first each down to room for six digits, then
        // down to room for a mark. Numbers, and the dates and times of the other columns, keep
        // their width while a text can give.
        std::vector<int> floors(m_widths.size());
        for (int pass = 0; pass < 2 && sum > room; ++pass) {
            for (int i = 0; i < m_nColumns; ++i) {
                const size_t k = static_cast<size_t>(i);
                const int figure = std::min(m_figures[k], m_widths[k]);
                const int text = std::min(m_widths[k], (pass == 0 ? 8 : 3) * m_e);
                floors[k] = IsNumberColumn(i) ? m_widths[k] : std::max(figure, text);
            }
            GiveWidestFirst(m_widths, floors, sum - room);
            sum = SumWidths();
        }
    }
    if (sum > room) {
        // Then every column, the widest first, down to room for a mark.
        std::vector<int> floors(m_widths.size());
        for (size_t k = 0; k < m_widths.size(); ++k) floors[k] = std::min(m_widths[k], 3 * m_e);
        GiveWidestFirst(m_widths, floors, sum - room);
        sum = SumWidths();
    }
    if (sum > room) {
        const long long divisor = sum == 0 ? 1 : sum;
        for (int& w : m_widths) w = static_cast<int>(static_cast<long long>(w) * room / divisor);
    }
}

BOOL ListLayout::Run(int startSize, int stretchColumn)
{
    // A minimum of 0 or less would fit the font down to nothing.
    const int minSize = std::max(g_nMinPrintFontSize, 1);
    m_nSize = std::max(startSize, minSize);
    for (;;) {
        SetSize(m_nSize);
        m_e = ZeroWidth();
        MeasureColumns(m_widths, m_figures);
        for (int i = 0; i < m_nColumns; ++i) {
            m_widths[static_cast<size_t>(i)] += 2 * m_e;
            if (m_figures[static_cast<size_t>(i)] > 0) m_figures[static_cast<size_t>(i)] += 2 * m_e;
        }
        if (SumWidths() <= m_area.Width() - m_e || m_nSize <= minSize) break;
        --m_nSize;
    }
    Narrow(stretchColumn);

    m_h = LineHeight();
    m_nTitleHeight = TitleHeight();
    std::vector<int> kinds(static_cast<size_t>(m_nListRows));
    for (int row = 0; row < m_nListRows; ++row)
        kinds[static_cast<size_t>(row)] =
            GetListRowKind(ListCell(row, 0)) == kListRowRule ? kListRowRule : kListRowData;
    m_spacing = EstimateListPages(kinds, m_bFooter, m_area.Height(), m_h, m_nTitleHeight);

    LayRows(FALSE);
    m_nPages = m_nPage;
    return LayRows(TRUE);
}

BOOL ListLayout::LayRows(BOOL bDraw)
{
    m_nPage = 1;
    BOOL bNewPage = TRUE;
    m_y = m_area.top;
    const int rowHeight = m_spacing.rowHeight;
    for (int row = 0; row < m_nRows; ++row) {
        if (bDraw) COutputProgress::Advance();
        const CString& column0 = RawCell(row, 0);
        const ListRowKind kind = GetListRowKind(column0);
        const int height = kind == kListRowRule ? m_spacing.ruleHeight : rowHeight;
        if (m_y + height >= m_area.bottom) {
            ++m_nPage;
            bNewPage = TRUE;
            m_y = m_area.top;
            if (bDraw && !PageBreak()) return FALSE;
        }
        if (bNewPage) {
            if (bDraw) {
                const int top = m_y;
                Header();
                m_y = top;
            }
            m_y += HeaderHeight();
            bNewPage = FALSE;
        }
        if (bDraw && m_bGrid) GridRow();
        switch (kind) {
            case kListRowGroup:
                if (bDraw) GroupRow(column0.Mid(7));
                m_y += rowHeight;
                break;
            case kListRowSubgroup:
                if (bDraw) SubgroupRow(column0.Mid(10));
                m_y += rowHeight;
                break;
            case kListRowRule:
                if (!m_bGrid) {
                    if (bDraw) RuleRow();
                    m_y += m_spacing.ruleHeight;
                }
                break;
            case kListRowData: {
                if (bDraw) {
                    int x = m_area.left;
                    for (int i = 0; i < m_nColumns; ++i) {
                        const int w = m_widths[static_cast<size_t>(i)];
                        DataCell(i, CRect(x, m_y, x + w, m_y + rowHeight), RawCell(row, i));
                        x += w;
                    }
                }
                m_y += rowHeight;
                break;
            }
        }
    }
    return TRUE;
}

// ---- the page document ---------------------------------------------------------------------------

class DocumentLayout : public ListLayout
{
public:
    DocumentLayout(CNewListCtrl3* pList, const CListPrintCells& cells, CPageDocument* pDoc, const CRect& area,
                   CString title, BOOL bColors, BOOL bGrid)
        : ListLayout(pList, cells, area, bColors, bGrid), m_pDoc(pDoc), m_strTitle(std::move(title))
    {
        m_bStyled = VisualStyleLevel() >= 2;
    }

protected:
    void SetSize(int) override {}
    int ZeroWidth() override { return CPageDocument::GetTextWidth("0", m_nSize, FALSE); }
    int TitleWidth(int column) override
    {
        return CPageDocument::GetTextWidth(m_pList->GetColumnTitle(column), m_nSize, TRUE);
    }
    int CellWidth(const CString& raw, const CString& plain) override
    {
        const int units = CellUnits(raw, plain);
        return units < 0 ? -1 : CPageDocument::GetUnitsWidth(units, m_nSize);
    }
    // The widths of the cells scale with the size: the widest of each column at every size follow
    // from its widest in font units, measured once.
    void WidenToCells(int column, int& widest, int& widestFigure) override
    {
        if (m_cellUnits.empty()) MeasureCellUnits();
        const ColumnUnits& units = m_cellUnits[static_cast<size_t>(column)];
        for (int indent = 0; indent < 2; ++indent) {
            const int room = indent ? 3 * m_e : 0;
            if (units.widest[indent] >= 0)
                widest = std::max(widest, CPageDocument::GetUnitsWidth(units.widest[indent], m_nSize) + room);
            if (units.figure[indent] >= 0)
                widestFigure =
                    std::max(widestFigure, CPageDocument::GetUnitsWidth(units.figure[indent], m_nSize) + room);
        }
    }
    int FooterWidth(const CString& text) override
    {
        return CPageDocument::GetTextWidth(text, m_nSize, FALSE);
    }
    int LineHeight() override { return CPageDocument::GetLineHeight(m_nSize); }
    int TextWidth(const CString& text, BOOL bBold) override
    {
        return CPageDocument::GetTextWidthExact(text, m_nSize, bBold);
    }
    int TitleHeight() override
    {
        CRect rect(m_area);
        return CPageDocument::MeasureText(m_strTitle, rect, 14, TRUE);
    }
    BOOL PageBreak() override
    {
        m_pDoc->AddPageBreak();
        return TRUE;
    }
    void Header() override
    {
        const int rowHeight = m_spacing.rowHeight;
        m_pDoc->SetTextColor(RGB(0, 0, 0));
        m_pDoc->AddText(m_strTitle, CRect(m_area.left, m_y, m_area.right, m_y + m_nTitleHeight), DT_NOPREFIX,
                        14, TRUE, 0);
        m_y += m_nTitleHeight;
        CLangString label;
        label.Format(IDS_PAGE_OF_PAGES, m_nPage, m_nPages);
        m_pDoc->AddText(label, CRect(m_area.left, m_area.top, m_area.right, m_y - 2),
                        DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX, m_nSize, FALSE, 0);
        m_y += rowHeight;
        m_pDoc->AddFilledRect(m_area.left, m_y, m_area.right, m_y + rowHeight + 2, RGB(230, 230, 230));
        int x = m_area.left;
        for (int i = 0; i < m_nColumns; ++i) {
            const int w = m_widths[static_cast<size_t>(i)];
            m_pDoc->AddText(Fitted(m_pList->GetColumnTitle(i), w - 2 * m_e, TRUE),
                            CRect(x + m_e, m_y, x + w - m_e, m_y + rowHeight),
                            Align(i) | kCellFormat, m_nSize, TRUE, 0);
            x += w;
        }
        if (m_bGrid && !m_bStyled) {
            RowFrames(m_y + 1, m_y + rowHeight);
            RowFrames(m_y + rowHeight, m_y + 2 * rowHeight);
        }
        m_y += 2 * rowHeight;
    }
    void GridRow() override
    {
        const int rowHeight = m_spacing.rowHeight;
        if (!m_bStyled)
            RowFrames(m_y - 1, m_y + rowHeight);
        else
            m_pDoc->AddLine(m_area.left, m_y + rowHeight, m_area.right, m_y + rowHeight);
    }
    void GroupRow(const CString& text) override
    {
        const CRect band = Band();
        m_pDoc->AddFilledRect(band.left, band.top, band.right, band.bottom, m_pList->m_groupBackColor);
        m_pDoc->SetTextColor(m_pList->m_groupTextColor);
        m_pDoc->AddText(text, CRect(band.left + m_e, band.top, band.right, band.bottom),
                        DT_LEFT | kCellFormat, m_nSize, TRUE, 0);
    }
    void SubgroupRow(const CString& text) override
    {
        CRect band = Band();
        if (m_bGrid) {
            band.right -= 1;
            m_pDoc->AddFilledRect(band.left, band.top, band.right, band.bottom, RGB(255, 255, 255));
        }
        m_pDoc->SetTextColor(RGB(0, 0, 0));
        m_pDoc->AddText(text, CRect(band.left + m_e, band.top, band.right, band.bottom),
                        DT_LEFT | kCellFormat, m_nSize, FALSE, 0);
    }
    void RuleRow() override
    {
        const int y = m_y + m_spacing.ruleHeight / 2;
        m_pDoc->AddLine(m_area.left, y, m_area.right, y);
    }
    void DataCell(int column, CRect cell, const CString& raw) override
    {
        const ListCellMarkup markup = ParseListCell(raw, TRUE);
        const COLORREF color = CellColor(markup);
        m_pDoc->SetTextColor(color);
        if (markup.bIndent) cell.left += 3 * m_e;
        CRect text(cell);
        text.DeflateRect(m_e, 0);
        if (markup.bPercent) {
            const int v = std::atoi(markup.text);
            const int t = text.Width();
            int bar = static_cast<int>(static_cast<long long>(std::abs(v)) * t / 100);
            bar = std::min(std::max(bar, 5), t - 2);
            if (bar > 0) {
                const int inset = cell.Height() / 6;
                m_pDoc->AddFilledRect(text.left, cell.top + inset, text.left + bar, cell.bottom - inset,
                                      v >= 0 ? RGB(50, 224, 100) : RGB(224, 80, 80));
            }
            return;
        }
        m_pDoc->AddText(Fitted(markup.text, text.Width(), markup.bBold), text,
                        Align(column) | kCellFormat, m_nSize,
                        markup.bBold, 0);
    }
    void Frame(int left, int top, int right, int bottom) override
    {
        m_pDoc->AddRect(left, top, right, bottom);
    }

private:
    // A cell's width in bold font units ("<proz>" cells as ten "X"); -1 for a group row's.
    static int CellUnits(const CString& raw, const CString& plain)
    {
        if (GetListRowKind(raw) == kListRowGroup) return -1;
        const bool percent = CNewListCtrl3::StartsWithTag(raw) && ::strncasecmp(raw, "<proz>", 6) == 0;
        return CPageDocument::GetTextWidthUnits(percent ? "XXXXXXXXXX" : plain.GetString(), TRUE);
    }
    // Per column the widest cell and the widest figure in font units, without [0] and with [1]
    // an indent; -1 for none.
    struct ColumnUnits
    {
        int widest[2] = {-1, -1};
        int figure[2] = {-1, -1};
    };
    void MeasureCellUnits()
    {
        m_cellUnits.assign(static_cast<size_t>(m_nColumns), ColumnUnits());
        for (int row = 0; row < m_nListRows; ++row) {
            for (int i = 0; i < m_nColumns; ++i) {
                COutputProgress::Advance(0);
                const CString& raw = ListCell(row, i);
                const CString& plain = PlainCell(row, i);
                const int units = CellUnits(raw, plain);
                if (units < 0) continue;
                ColumnUnits& column = m_cellUnits[static_cast<size_t>(i)];
                const int indent = HasIndent(raw) ? 1 : 0;
                column.widest[indent] = std::max(column.widest[indent], units);
                if (IsFigure(plain)) column.figure[indent] = std::max(column.figure[indent], units);
            }
        }
    }

    CPageDocument* m_pDoc;
    CString m_strTitle;
    BOOL m_bStyled = FALSE;
    std::vector<ColumnUnits> m_cellUnits;
};

// ---- the printer ---------------------------------------------------------------------------------

class PrinterLayout : public ListLayout
{
public:
    PrinterLayout(CNewListCtrl3* pList, const CListPrintCells& cells, CPrintJob& job, const CRect& area,
                  CString title, BOOL bColors, BOOL bGrid)
        : ListLayout(pList, cells, area, bColors, bGrid),
          m_job(job),
          m_pDC(job.GetPrinterDC()),
          m_strTitle(std::move(title))
    {
        MakeFont(m_titleFont, 14, FW_BOLD, FALSE);
        m_pen.CreatePen(PS_SOLID, 1, RGB(80, 80, 80));
        m_pDC->SetBkMode(TRANSPARENT);
    }
    ~PrinterLayout() override
    {
        // Deselect before the fonts go (a failed page has already deleted the context).
        if (!m_pDC->GetSafeHdc()) return;
        m_pDC->SelectStockObject(SYSTEM_FONT);
        m_pDC->SelectStockObject(BLACK_PEN);
        m_pDC->SelectStockObject(WHITE_BRUSH);
    }

protected:
    void MakeFont(CFont& font, int size, int weight, BOOL bUnderline)
    {
        CNewListCtrl2::CreatePrintFont(font, m_pDC, size, weight, bUnderline, "MS Sans Serif");
    }
    void SetSize(int size) override
    {
        m_pDC->SelectStockObject(SYSTEM_FONT);
        MakeFont(m_regularFont, size, FW_NORMAL, FALSE);
        MakeFont(m_boldFont, size, FW_BOLD, FALSE);
        MakeFont(m_underlineFont, size, FW_NORMAL, TRUE);
        m_pDC->SelectObject(&m_boldFont);
    }
    int ZeroWidth() override { return m_pDC->GetTextExtent(CString("0")).cx; }
    int TitleWidth(int column) override { return m_pDC->GetTextExtent(m_pList->GetColumnTitle(column)).cx; }
    int CellWidth(const CString&, const CString& plain) override { return m_pList->MeasureText(m_pDC, plain); }
    int FooterWidth(const CString& text) override { return m_pDC->GetTextExtent(text).cx; }
    int LineHeight() override { return m_pDC->GetTextExtent(CString("0")).cy; }
    int TextWidth(const CString& text, BOOL bBold) override
    {
        CFont* old = m_pDC->SelectObject(bBold ? &m_boldFont : &m_regularFont);
        const int width = m_pDC->GetTextExtent(text).cx;
        m_pDC->SelectObject(old);
        return width;
    }
    int TitleHeight() override
    {
        CFont* old = m_pDC->SelectObject(&m_titleFont);
        CRect rect(m_area);
        const int height = m_pDC->DrawText(m_strTitle, &rect, DT_CALCRECT | DT_NOPREFIX);
        m_pDC->SelectObject(old);
        return height;
    }
    BOOL PageBreak() override
    {
        if (!m_job.NewPage()) return FALSE;
        m_pDC->SetBkMode(TRANSPARENT);
        return TRUE;
    }
    void Header() override
    {
        const int rowHeight = m_spacing.rowHeight;
        m_pDC->SetTextColor(RGB(0, 0, 0));
        m_pDC->SelectObject(&m_titleFont);
        CRect rect(m_area.left, m_y, m_area.right, m_area.bottom);
        m_pDC->DrawText(m_strTitle, &rect, DT_NOPREFIX);
        m_y += m_nTitleHeight;
        CString label;
        label.Format("Seite %d von %d", m_nPage, m_nPages);
        m_pDC->SelectObject(&m_regularFont);
        rect.SetRect(m_area.left, m_area.top, m_area.right, m_y - 2);
        m_pDC->DrawText(label, &rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        m_y += rowHeight;
        m_pDC->FillSolidRect(CRect(m_area.left, m_y, m_area.right, m_y + rowHeight + 2), RGB(192, 192, 192));
        m_pDC->SetTextColor(RGB(0, 0, 0));
        m_pDC->SelectObject(&m_underlineFont);
        int x = m_area.left;
        for (int i = 0; i < m_nColumns; ++i) {
            const int w = m_widths[static_cast<size_t>(i)];
            CRect cell(x, m_y, x + w, m_y + rowHeight);
            const CString title = Fitted(m_pList->GetColumnTitle(i), w, FALSE);
            m_pDC->SelectObject(&m_underlineFont);
            m_pDC->DrawText(title, &cell, DT_CENTER | kCellFormat);
            x += w;
        }
        if (m_bGrid) {
            RowFrames(m_y + 1, m_y + rowHeight);
            RowFrames(m_y + rowHeight, m_y + 2 * rowHeight);
        }
        m_y += 2 * rowHeight;
    }
    void GridRow() override { RowFrames(m_y - 1, m_y + m_spacing.rowHeight); }
    void GroupRow(const CString& text) override
    {
        CRect band = Band();
        m_pDC->FillSolidRect(band, m_pList->m_groupBackColor);
        m_pDC->SetTextColor(m_bColors ? m_pList->m_groupTextColor : RGB(0, 0, 0));
        m_pDC->SelectObject(&m_boldFont);
        band.left += m_e;
        m_pDC->DrawText(text, &band, DT_LEFT | kCellFormat);
    }
    void SubgroupRow(const CString& text) override
    {
        CRect band = Band();
        if (m_bGrid) {
            band.right -= 1;
            m_pDC->FillSolidRect(band, RGB(255, 255, 255));
        }
        m_pDC->SetTextColor(RGB(0, 0, 0));
        m_pDC->SelectObject(&m_regularFont);
        band.left += m_e;
        m_pDC->DrawText(text, &band, DT_LEFT | kCellFormat);
    }
    void RuleRow() override
    {
        const int y = m_y + m_spacing.ruleHeight / 2;
        CGdiObject* old = m_pDC->SelectStockObject(BLACK_PEN);
        m_pDC->MoveTo(m_area.left, y);
        m_pDC->LineTo(m_area.right, y);
        m_pDC->SelectObject(old);
    }
    void DataCell(int column, CRect cell, const CString& raw) override
    {
        const ListCellMarkup markup = ParseListCell(raw, FALSE);
        const COLORREF color = CellColor(markup);
        m_pDC->SetTextColor(color);
        m_pDC->SelectObject(markup.bBold ? &m_boldFont : &m_regularFont);
        if (markup.bIndent) cell.left += 3 * m_e;
        cell.DeflateRect(m_e, 0);
        if (markup.text.IsEmpty()) return;
        m_pDC->DrawText(Fitted(markup.text, cell.Width(), markup.bBold), &cell,
                        Align(column) | kCellFormat);
    }
    void Frame(int left, int top, int right, int bottom) override
    {
        CPen* oldPen = m_pDC->SelectObject(&m_pen);
        CGdiObject* oldBrush = m_pDC->SelectStockObject(NULL_BRUSH);
        m_pDC->Rectangle(left, top, right, bottom);
        m_pDC->SelectObject(oldBrush);
        m_pDC->SelectObject(oldPen);
    }
    void Narrow(int) override { ListLayout::Narrow(-1); }

private:
    CPrintJob& m_job;
    CDC* m_pDC;
    CString m_strTitle;
    CFont m_titleFont;
    CFont m_regularFont;
    CFont m_boldFont;
    CFont m_underlineFont;
    CPen m_pen;
};

}  // namespace

void ReportListPrintFailure(UINT textId)
{
    ReportPrintFailureText(textId);
}

BOOL StartListPrintJob(CPrintJob& job, const CString& name, BOOL bLandscape)
{
    if (!job.StartDoc(name, bLandscape)) return FALSE;
    if (!job.NewPage()) {
        ReportListPrintFailure(IDS_PRINT_FIRST_PAGE);
        return FALSE;
    }
    return TRUE;
}

CRect GetListPrintArea(CPrintJob& job, int left, int top, int right, int bottom)
{
    if (left || top || right || bottom)
        return CPrintJob::GetMarginRect(job.GetPrinterDC(), left, top, right, bottom);
    return job.GetPageRect();
}

BOOL FinishListPrintJob(CPrintJob& job, int savedDC, BOOL bPagesOk, UINT pageFailure)
{
    if (job.GetPrinterDC()) job.GetPrinterDC()->RestoreDC(savedDC);
    const BOOL ended = job.EndDoc();
    if (!bPagesOk) {
        ReportListPrintFailure(pageFailure);
        return FALSE;
    }
    if (!ended) {
        ReportPrintFailure(IDS_PRINT_NOT_ENDED, job.GetFailure());
        return FALSE;
    }
    return TRUE;
}

BOOL CNewListCtrl3::PrintToDocument(CPageDocument* pDoc, LPCTSTR title, int left, int top, int right,
                                    int bottom, BOOL bColors, BOOL bGrid, int stretchColumn, BOOL bLandscape)
{
    if (!pDoc || GetItemCount() <= 0) return FALSE;
    COutputProgress progress(2 * GetItemCount());  // the cells read, the rows laid out
    const CListPrintCells cells(*this);
    return PrintToDocument(pDoc, cells, title, left, top, right, bottom, bColors, bGrid, stretchColumn, bLandscape);
}

BOOL CNewListCtrl3::PrintToDocument(CPageDocument* pDoc, const CListPrintCells& cells, LPCTSTR title, int left,
                                    int top, int right, int bottom, BOOL bColors, BOOL bGrid, int stretchColumn,
                                    BOOL bLandscape)
{
    if (!pDoc || cells.GetRowCount() <= 0) return FALSE;
    const CRect area = GetPageAreaInsideMargins(bLandscape ? CRect(0, 0, 2970, 2100) : CRect(0, 0, 2100, 2970),
                                                left, top, right, bottom);
    COutputProgress progress(cells.GetRowCount());  // the rows laid out
    DocumentLayout layout(this, cells, pDoc, area, title ? title : "", bColors, bGrid);
    pDoc->SetLineColor(RGB(230, 230, 230));
    layout.Run(12, stretchColumn);
    return TRUE;
}

BOOL CNewListCtrl3::PrintList(LPCTSTR title, BOOL bLandscape, int left, int top, int right, int bottom,
                              BOOL bColors, BOOL bGrid)
{
    if (GetItemCount() <= 0) return FALSE;
    CPrintJob job;
    job.SetFontSize(12);
    job.SetFitToWidth(1);
    job.SetOption(1);
    const CString name = title ? title : "";
    if (!StartListPrintJob(job, name, bLandscape)) return FALSE;
    CDC* pDC = job.GetPrinterDC();
    const int saved = pDC->SaveDC();
    const CRect area = GetListPrintArea(job, left, top, right, bottom);
    BOOL ok;
    {
        const CListPrintCells cells(*this);
        PrinterLayout layout(this, cells, job, area, name, bColors, bGrid);
        ok = layout.Run(job.GetFontSize(), -1);
    }
    return FinishListPrintJob(job, saved, ok, IDS_PRINT_FURTHER_PAGE);
}
