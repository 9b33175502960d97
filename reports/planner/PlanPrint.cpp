// One month of the plan recorded into a page document, in 0.1 mm.
#include "reports/pagedoc/PageDocument.h"
#include "reports/planner/PlanCtrl.h"

#include <algorithm>

namespace {

constexpr const char* kWeekdayLetters[7] = {"M", "D", "M", "D", "F", "S", "S"};
constexpr COLORREF kPrintLineColor = RGB(128, 128, 128);
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// Height of a one-line title in the bold size 14 that PrintMonth uses; PrintRowsPerPage takes it
// off the page before it counts rows.
int TitleHeight()
{
    CRect r(0, 0, 0, 0);
    return CPageDocument::MeasureText("XX", r, 14, TRUE);
}

// A note as it fits a bar of width (0.1 mm) at size: whole, or cut at its end with "...", or
// nothing when not even that fits; as the row names are cut on the screen.
CString FitNote(const CString& note, int width, int size)
{
    if (CPageDocument::GetTextWidth(note, size, FALSE) <= width) return note;
    // The note is shortened one character at a time and measured together with its dots, as
    // letters differ in width: "Urlaub" tries "Urlau...", then "Urla...", down to "U...".
    for (int n = note.GetLength() - 1; n > 0; --n) {
        const CString cut = note.Left(n) + "...";
        if (CPageDocument::GetTextWidth(cut, size, FALSE) <= width) return cut;
    }
    return CPageDocument::GetTextWidth("...", size, FALSE) <= width ? CString("...") : CString();
}

int RowHeight(const CRect& content)
{
    // At least 1, because PrintRowsPerPage divides by this height.
    return std::max(CPageDocument::GetWrappedTextHeight("XXX", content, 11, FALSE), 1);
}

}  // namespace

int CPlanCtrl::PrintRowsPerPage(int contentHeight)
{
    // Below the title and the day header, every row of a page ends above the bottom margin.
    const int r = RowHeight(CRect(0, 0, 2100, 2970));
    // A page holds the title, one row height of space, the day header and the rows: title + r *
    // (rows + 2). With a height of 2970, a title of 60 and r = 50, 2860 / 50 gives 57, less 1 is
    // 56 rows, and they end at 60 + 50 * 58 = 2960.
    return std::max((contentHeight - TitleHeight() - r) / r - 1, 1);
}

void CPlanCtrl::PrintMonth(CPageDocument& doc, int month, const CString& title, BOOL landscape, const int margins[4])
{
    if (month < 1 || month > 12) return;
    // The day kinds are kept for one year at a time; without this the shading below could be that
    // of another year.
    if (m_nDayKindsYear != m_nYear) UpdateDayKinds();
    CRect content = landscape ? CRect(0, 0, 2970, 2100) : CRect(0, 0, 2100, 2970);
    if (margins[0] || margins[1] || margins[2] || margins[3]) {
        // Margins come as left, top, right, bottom in mm: a right margin of 15 moves content.right
        // from 2100 to 1950.
        content.left = margins[0] * 10;
        content.top += margins[1] * 10;
        content.right -= margins[2] * 10;
        content.bottom -= margins[3] * 10;
    }
    const int left = content.left, top = content.top;
    const int N = CPageDocument::GetTextWidth("XXXXXXXXXXXXXXXXXXXXXXXXX", 8, FALSE);
    const int R = RowHeight(content);
    // Always a 31st of the width beside the names, so a day has the same column in each month;
    // shorter months end further left.
    const int D = (content.right - left - N) / 31;
    const int P = PrintRowsPerPage(content.Height());
    const int rowCount = m_rows.GetCount();
    // Rounded up: 57 rows at 56 a page give 112 / 56 = 2 pages. Without rows one page with an
    // empty grid remains.
    const int pages = std::max((rowCount + P - 1) / P, 1);
    const int days = DaysInMonth(month, m_nYear);
    // 0 stands for Monday, the first of the weekday letters. A negative result is raised to 0, as
    // it would index before the array.
    const int firstWeekday = std::max(CDate(1, month, m_nYear).GetDayOfWeek(), 0);
    const CDate monthStart(1, month, m_nYear);
    const CDate monthEnd(days, month, m_nYear);
    CString monthTitle;
    monthTitle.Format("%s %04d", GetMonthName(month - 1).GetString(), m_nYear);

    int first = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0) doc.AddPageBreak();
        CRect measured = content;
        // An empty title is measured as "X", because the month title still needs the height of
        // that line.
        const int t = CPageDocument::MeasureText(title.IsEmpty() ? "X" : title.GetString(), measured, 14, TRUE);
        doc.SetTextColor(RGB(0, 0, 0));
        doc.AddText(title, content, 0, 14, TRUE, 0);
        doc.AddText(monthTitle, content, DT_RIGHT, 14, TRUE, 0);
        const int G = top + t + R;
        // The day lines and the shading reach the bottom of the page's last row.
        const int gridBottom = G + R * (P + 1);
        doc.SetLineColor(kPrintLineColor);
        doc.AddLine(left, top + t + 10, content.right, top + t + 10);
        doc.AddLine(left + N, G, left + N, gridBottom);
        doc.SetTextColor(RGB(140, 140, 140));
        for (int d = 1; d <= days; ++d) {
            const int x0 = left + N + (d - 1) * D, x1 = x0 + D;
            const int kind = GetDayKind(month, d);
            if (kind == kPlanFreeWeekday) doc.AddFilledRect(x0 + 1, G + 1, x1, gridBottom, kPlanFreeWeekdayColor);
            if (kind == kPlanHoliday) doc.AddFilledRect(x0 + 1, G + 1, x1, gridBottom, kPlanHolidayColor);
            doc.AddLine(x1, G, x1, gridBottom);
            // If the month starts on a Wednesday (2), day 6 gives (2 + 5) % 7 = 0, a Monday.
            doc.AddText(kWeekdayLetters[(firstWeekday + d - 1) % 7], CRect(x0, G, x1, G + R / 2), kCentred, 8, FALSE, 0);
            CString number;
            number.Format("%d", d);
            doc.AddText(number, CRect(x0, G + R / 2, x1, G + R), kCentred, 8, FALSE, 0);
        }
        int last = first;
        for (int k = 0; k < P; ++k) {
            const int i = first + k;
            const int y = G + R * (k + 1);
            // Drawn before the row check, so that the unused rows of the last page get their lines
            // too.
            doc.AddLine(left, y, left + N + days * D, y);
            if (i >= rowCount) continue;
            last = i;
            // Set again for each row, since the day header and the bars of the row above leave
            // their own text colours.
            doc.SetTextColor(RGB(0, 0, 0));
            doc.AddText(m_rows.GetText(i), CRect(left + 30, y, left + N - 30, y + R),
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, 10, FALSE, 0);
            const DWORD employee = m_rows.GetValue(i);
            for (const CPlanItem* bar : m_bars) {
                if (bar->m_nEmployeeId != employee || !PlanRangeTouchesYear(bar->m_dateFrom, bar->m_dateTo, m_nYear)) continue;
                if (bar->m_dateFrom > monthEnd || bar->m_dateTo < monthStart) continue;
                // A bar is cut to the printed month: 28 January to 3 February becomes days 28 to
                // 31 in January and 1 to 3 in February. Both end days belong to the absence, hence
                // toDay * D for the right edge.
                const int fromDay = bar->m_dateFrom < monthStart ? 1 : bar->m_dateFrom.Day();
                const int toDay = bar->m_dateTo > monthEnd ? days : bar->m_dateTo.Day();
                const CRect box(left + N + (fromDay - 1) * D + 10, y + 10, left + N + toDay * D - 10, y + R - 10);
                doc.AddFilledRect(box.left, box.top, box.right, box.bottom, bar->m_fillColor);
                doc.AddRect(box.left, box.top, box.right, box.bottom);
                doc.SetTextColor(bar->m_textColor);
                // Measured at the size it is drawn in; a bar too narrow even for the dots stays
                // without text.
                const CString note = FitNote(bar->m_strText, box.Width(), 10);
                if (!note.IsEmpty()) doc.AddText(note, box, kCentred, 10, FALSE, 0);
            }
        }
        doc.AddLine(left, gridBottom, left + N + days * D, gridBottom);
        first = last + 1;
    }
}
