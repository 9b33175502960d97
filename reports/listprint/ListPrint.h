// The pieces of list printing that both paths share (CNewListCtrl3::PrintToDocument and
// CNewListCtrl3::PrintList are declared with the list).
#pragma once

#include "platform/base/LargePages.h"
#include "platform/base/afx.h"
#include "platform/ui/defs/Geometry.h"
#include "reports/printjob/PrintProblem.h"

#include <functional>
#include <vector>

enum ListRowKind {
    kListRowData = 0,
    kListRowGroup,     // "<group>"
    kListRowSubgroup,  // "<subgroup>"
    kListRowRule,      // "<line>"
};

// The kind of a row by the start of its column-0 raw text, without regard to case.
ListRowKind GetListRowKind(const CString& column0);

// A data cell's prefixes, each recognised once in this order: "<b>", "<tab>", one colour
// ("<green>", "<red>", "<gray>"), then "<proz>" when bPercent is set.
struct ListCellMarkup
{
    CString text;  // the rest
    BOOL bBold = FALSE;
    BOOL bIndent = FALSE;
    int nColor = 0;  // 0 none, 1 green, 2 red, 3 gray
    BOOL bPercent = FALSE;
};
ListCellMarkup ParseListCell(const CString& raw, BOOL bPercent);

// The text whole when measure() finds it no wider than width, else its longest start that fits with
// "..." after it: a printed cell is cut at its end, never at its start.
CString FitTextToWidth(const CString& text, int width, const std::function<int(const CString&)>& measure);

// The page estimate of a printout and the row height it leaves.
struct ListPrintSpacing
{
    int pages = 1;
    int rowHeight = 0;  // at least the compact height (line height x 5 / 4) and at least 1
    int ruleHeight = 0;
};
// kinds: one entry per list row (kListRowRule for "<line>" rows, any other value else); the
// footer adds its rule and two rows. Heights in the units of areaHeight.
ListPrintSpacing EstimateListPages(const std::vector<int>& kinds, BOOL bFooter, int areaHeight,
                                   int lineHeight, int titleHeight);

class CNewListCtrl3;
class CPrintJob;

// The cells of a list as its printouts read them: the raw text (GetCellText) and the plain text
// (GetPlainText) of every column of every row, read once, so that the print command lays out both
// page documents from one read.
class CListPrintCells
{
public:
    // Reads the list, one step of the output progress a row.
    explicit CListPrintCells(CNewListCtrl3& list);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    const CString& Raw(int row, int column) const { return m_raw[Index(row, column)]; }
    const CString& Plain(int row, int column) const
    {
        const size_t k = Index(row, column);
        const int plain = m_plainOf[k];
        return plain < 0 ? m_raw[k] : m_plain[static_cast<size_t>(plain)];
    }

private:
    size_t Index(int row, int column) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(column);
    }

    int m_nRows = 0;
    int m_nColumns = 0;
    // Filled whole, so on huge pages.
    std::vector<CString, platform::CLargeAllocator<CString>> m_raw;  // row by row
    std::vector<int, platform::CLargeAllocator<int>> m_plainOf;  // per cell its entry in m_plain, -1: the raw text
    std::vector<CString> m_plain;
};

// Tells the user, in the chosen language, that a printout failed.
void ReportListPrintFailure(UINT textId);
// Asks for the printer and opens the first page; a first page the printer refuses is reported.
// FALSE (nothing printed) when cancelled or refused.
BOOL StartListPrintJob(CPrintJob& job, const CString& name, BOOL bLandscape);
// The area inside the margins in millimetres (CPrintJob::GetMarginRect), the whole page when all
// four are 0.
CRect GetListPrintArea(CPrintJob& job, int left, int top, int right, int bottom);
// Restores the printer context's state, ends the job and reports a failed page (pageFailure) or a
// job that could not be ended. TRUE when neither happened.
BOOL FinishListPrintJob(CPrintJob& job, int savedDC, BOOL bPagesOk, UINT pageFailure);
