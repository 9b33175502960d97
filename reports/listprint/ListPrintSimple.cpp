// The simple printouts of a report list: rows of equal height in "Arial", a page header with the
// title and "Seite n/m", a rule, the column titles and the rows with every second one shaded,
// printed row by row through CNewListCtrl2::PrintRow on a print job.
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/NewListCtrl2.h"
#include "reports/listprint/ListPrint.h"
#include "reports/printjob/PrintJob.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kRuleColor = RGB(0, 0, 128);
// Where shrinking to fit stops. A printout asked for at a smaller size is still measured at that
// size, once, and not enlarged.
constexpr int kSmallestSize = 6;

// Lays out and prints one run of rows on the open page of a job. Fit must run before Print, since
// it creates the font and sets the widths, gap and row height that Print reads. The list and the
// job are borrowed and must outlive it.
class SimplePrintout
{
public:
    SimplePrintout(CNewListCtrl2* pList, CPrintJob& job, const CRect& area, CString title, int first,
                   int last, BOOL bFooter)
        : m_pList(pList),
          m_job(job),
          m_pDC(job.GetPrinterDC()),
          m_area(area),
          m_strTitle(std::move(title)),
          m_nFirst(first),
          m_nLast(last),
          m_bFooter(bFooter && pList->HasFooter())
    {
        m_nColumns = pList->GetColumnCount();
    }
    // The stock font takes the place of m_font in the printer context, because a GDI font must not
    // be deleted while it is selected. The check covers a context that is already gone.
    ~SimplePrintout()
    {
        if (m_pDC->GetSafeHdc()) m_pDC->SelectStockObject(SYSTEM_FONT);
    }

    // The widths at size, the size dropping while the columns are too wide and bFit is set.
    void Fit(int size, BOOL bFit)
    {
        m_nSize = std::max(size, 1);
        for (;;) {
            Measure();
            // Up to 10 units of excess width are tolerated. Every smaller size measures all cells
            // again, so going from 10 to 6 takes five passes over the list.
            if (!bFit || TotalWidth() <= m_area.Width() + 10 || m_nSize <= kSmallestSize) break;
            --m_nSize;
        }
        // Measure has left the font of the final size selected, so this is its height. A fifth is
        // added as leading: 40 becomes 48.
        m_nRowHeight = m_pDC->GetTextExtent(CString("aBq")).cy;
        m_nRowHeight += m_nRowHeight / 5;
        if (m_nRowHeight <= 0) m_nRowHeight = 10;
    }

    // The pages from the one that is open; a later page that cannot be started is skipped.
    // FALSE when a page was skipped.
    BOOL Print(int yOffset)
    {
        const int top = m_area.top + yOffset;
        // Three row heights go to the page header, the rule and the column titles. A height of
        // 1000 with rows of 48 gives 20 - 3 = 17 items a page; at least 1 keeps the division below
        // valid.
        const int perPage = std::max((m_area.bottom - top) / m_nRowHeight - 3, 1);
        // The footer counts as one more item after the last row. 40 rows and a footer make 41
        // items, at 17 a page (41 + 16) / 17 = 3 pages.
        const int items = m_nLast - m_nFirst + 1 + (m_bFooter ? 1 : 0);
        const int pages = (items + perPage - 1) / perPage;
        BOOL ok = TRUE;
        CPen rule(PS_SOLID, 2, kRuleColor);
        for (int page = 0; page < pages; ++page) {
            const int begin = page * perPage;
            const int end = std::min(begin + perPage, items);
            if (page > 0 && !m_job.NewPage()) {
                ok = FALSE;
                // The rows of a skipped page are left out, not moved on, and the later pages keep
                // their numbers.
                continue;
            }
            m_pDC->SelectObject(&m_font);
            m_pDC->SetBkMode(TRANSPARENT);
            CRect r;
            CNewListCtrl2::GetPrintRowRect(r, 0, m_area.left, top, m_area.right, m_area.bottom, m_nRowHeight);
            m_pList->PrintPageHeader(m_pDC, r, page + 1, pages, m_strTitle, m_nSize);
            CNewListCtrl2::GetPrintRowRect(r, 1, m_area.left, top, m_area.right, m_area.bottom, m_nRowHeight);
            CPen* old = m_pDC->SelectObject(&rule);
            m_pDC->MoveTo(r.left, r.CenterPoint().y);
            m_pDC->LineTo(r.right, r.CenterPoint().y);
            // The old pen goes back at once, so that rule is not selected when it is destroyed on
            // return.
            m_pDC->SelectObject(old);
            CNewListCtrl2::GetPrintRowRect(r, 2, m_area.left, top, m_area.right, m_area.bottom, m_nRowHeight);
            // Row -1 stands for the column titles, -2 further down for the footer.
            m_pList->PrintRow(m_pDC, r, m_widths.data(), m_nGap, -1, FALSE);
            for (int i = begin; i < end; ++i) {
                CNewListCtrl2::GetPrintRowRect(r, 3 + i - begin, m_area.left, top, m_area.right,
                                               m_area.bottom, m_nRowHeight);
                const int row = m_nFirst + i;
                // Shading follows i over the whole printout, not the page: with 17 items a page,
                // the second page starts at i = 17 with a shaded row.
                if (row <= m_nLast)
                    m_pList->PrintRow(m_pDC, r, m_widths.data(), m_nGap, row, i % 2 == 1);
                else
                    m_pList->PrintRow(m_pDC, r, m_widths.data(), m_nGap, -2, FALSE);
            }
            // Data rows only, without the footer: in the example above, min(41, 40) - 34 = 6. A
            // skipped page leaves the count of the page printed before it.
            m_nLastPageRows = std::min(end, m_nLast - m_nFirst + 1) - begin;
        }
        return ok;
    }

    int RowHeight() const { return m_nRowHeight; }
    int LastPageRows() const { return std::max(m_nLastPageRows, 0); }

private:
    void Measure()
    {
        // m_font may still be selected from the previous size, and must be out of the context
        // before it is created anew.
        m_pDC->SelectStockObject(SYSTEM_FONT);
        CNewListCtrl2::CreatePrintFont(m_font, m_pDC, m_nSize, FW_NORMAL, FALSE, "Arial");
        m_pDC->SelectObject(&m_font);
        const int a = m_pDC->GetTextExtent(CString("A")).cx;
        m_nGap = a;
        m_widths.assign(static_cast<size_t>(m_nColumns), 0);
        for (int c = 0; c < m_nColumns; ++c) {
            int w = m_pList->MeasureText(m_pDC, m_pList->GetColumnTitle(c));
            for (int row = m_nFirst; row <= m_nLast; ++row)
                w = std::max(w, m_pList->MeasureText(m_pDC, m_pList->GetCellText(row, c)));
            if (m_bFooter)
                w = std::max(w, m_pList->MeasureText(m_pDC, m_pList->GetFooter()->GetColumnText(c)));
            // Each column is as wide as its widest title, cell or footer text plus half an "A";
            // the gap between columns is a whole "A".
            m_widths[static_cast<size_t>(c)] = w + a / 2;
        }
    }
    int TotalWidth() const
    {
        long long sum = 0;
        for (int w : m_widths) sum += w;
        if (m_nColumns > 1) sum += static_cast<long long>(m_nGap) * (m_nColumns - 1);
        // Summed in 64 bits and capped, so that very wide columns cannot overflow the int.
        return static_cast<int>(std::min<long long>(sum, 0x3fffffff));
    }

    CNewListCtrl2* m_pList;
    CPrintJob& m_job;
    CDC* m_pDC;
    CRect m_area;
    CString m_strTitle;
    int m_nFirst;
    int m_nLast;
    BOOL m_bFooter;
    int m_nColumns = 0;
    CFont m_font;
    int m_nSize = 10;
    int m_nGap = 0;
    std::vector<int> m_widths;
    int m_nRowHeight = 10;
    int m_nLastPageRows = 0;
};

// A printout of its own job: rows first to last, the footer row with bFooter.
BOOL PrintOwnJob(CNewListCtrl2* pList, int first, int last, BOOL bFooter, LPCTSTR title, BOOL bLandscape,
                 int fontSize, int left, int top, int right, int bottom)
{
    CPrintJob job;
    job.SetFontSize(fontSize);
    job.SetFitToWidth(TRUE);
    const CString name = title ? title : "";
    if (!StartListPrintJob(job, name, bLandscape)) return FALSE;
    CDC* pDC = job.GetPrinterDC();
    const int saved = pDC->SaveDC();
    BOOL ok;
    {
        // The block destroys the printout, and with it the font, while the printer context still
        // exists and before the job is ended.
        SimplePrintout printout(pList, job, GetListPrintArea(job, left, top, right, bottom), name, first, last,
                                bFooter);
        printout.Fit(job.GetFontSize(), job.GetFitToWidth());
        ok = printout.Print(0);
    }
    return FinishListPrintJob(job, saved, ok, IDS_PRINT_PAGE_SKIPPED);
}

}  // namespace

BOOL CNewListCtrl2::PrintListSimple(LPCTSTR title, BOOL bLandscape, int fontSize, int left, int top,
                                    int right, int bottom)
{
    const int count = GetItemCount();
    if (count <= 0) return FALSE;
    return PrintOwnJob(this, 0, count - 1, HasFooter(), title, bLandscape, fontSize, left, top, right,
                       bottom);
}

BOOL CNewListCtrl2::PrintRowRange(int first, int last, LPCTSTR title, BOOL bLandscape, int fontSize, int left,
                                  int top, int right, int bottom)
{
    // The range is clipped to the list: -3 to 50 in a list of 10 rows prints 0 to 9. An empty list
    // gives last = -1 and prints nothing.
    first = std::max(first, 0);
    last = std::min(last, GetItemCount() - 1);
    if (first > last) return FALSE;
    return PrintOwnJob(this, first, last, FALSE, title, bLandscape, fontSize, left, top, right, bottom);
}

// Prints the whole list into a job the caller has started and still has to end. Returns the offset
// below the printed rows, measured like yOffset from the top of the area, or yOffset unchanged
// when nothing can be printed.
int CNewListCtrl2::PrintIntoJob(int yOffset, LPCTSTR title, CPrintJob* pJob, int left, int top, int right,
                                int bottom)
{
    const int count = GetItemCount();
    if (!pJob || !pJob->GetPrinterDC() || count <= 0) return yOffset;
    CDC* pDC = pJob->GetPrinterDC();
    const int saved = pDC->SaveDC();
    int used;
    {
        SimplePrintout printout(this, *pJob, GetListPrintArea(*pJob, left, top, right, bottom), title ? title : "",
                                0, count - 1, TRUE);
        // No shrinking here: the text keeps the font size of the job.
        printout.Fit(pJob->GetFontSize(), FALSE);
        if (!printout.Print(yOffset)) ReportListPrintFailure(IDS_PRINT_PAGE_SKIPPED);
        // Three heading rows and one for the footer, which is counted even without a footer. 6
        // rows of 48 give (6 + 4) * 48 + 1 = 481 beyond yOffset.
        used = (printout.LastPageRows() + 4) * printout.RowHeight() + yOffset + 1;
    }
    if (pJob->GetPrinterDC()) pJob->GetPrinterDC()->RestoreDC(saved);
    return used;
}
