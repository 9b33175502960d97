// CNewListCtrl3: the list every view and dialog shows. It draws the rows of an owner-drawn report
// list with a small cell mark-up ("<b>", "<tab>", "<green>", "<red>", "<icon>N", "<proz>N") and
// row kinds ("<group>", "<subgroup>", "<line>"), and strips its mark-up for sorting, widths,
// printing and export through GetPlainText.
#pragma once

#include "controls/lists/NewListCtrl2.h"

#include <vector>

class CListPrintCells;
class CPageDocument;
struct ListRowLook;

class CNewListCtrl3 : public CNewListCtrl2
{
    DECLARE_DYNAMIC(CNewListCtrl3)

public:
    CNewListCtrl3();
    ~CNewListCtrl3() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    CString GetPlainText(int row, int column) override;
    // This class's plain text of a raw cell text: its leading mark-up cut, the text of a rule row
    // and of a "<proz>" cell empty.
    static CString CutCellMarkup(CString text);
    // Every tag starts with "<": a cell text that does not is plain.
    static bool StartsWithTag(const CString& text) { return !text.IsEmpty() && text[0] == '<'; }
    void PrintRow(CDC* pDC, const CRect& rect, const int* widths, int gap, int row, BOOL bShade) override;
    int MeasureText(CDC* pDC, const CString& text) override;
    int GetCellWidth(int row, int column) override;

    // Empties the row colours (mode 0) and deletes all rows.
    void DeleteAllRows();
    void SetRowColors(int row, COLORREF background, COLORREF text);
    COLORREF GetRowBackColor(int row) const;
    COLORREF GetRowTextColor(int row) const;

    // Sum of the integers of the column's plain texts with "." and "," removed; 0 for a column
    // outside the list.
    int SumColumn(int column);
    // Draws the row (plain texts, its image) on white into a bitmap as wide as the row and makes
    // pImages from it; returns the hot spot (row's left + 2, row's top + the header's height).
    CPoint CreateRowDragImage(int row, CImageList* pImages);

    // ---- output: defined with the page document and the print job in the reports library -----
    // Lays the list out as pages into pDoc (tenths of a millimetre); FALSE for an empty list.
    BOOL PrintToDocument(CPageDocument* pDoc, LPCTSTR title, int left, int top, int right, int bottom,
                         BOOL bColors, BOOL bGrid, int stretchColumn, BOOL bLandscape);
    // The same from cells of this list read before, so that several documents share one read.
    BOOL PrintToDocument(CPageDocument* pDoc, const CListPrintCells& cells, LPCTSTR title, int left, int top,
                         int right, int bottom, BOOL bColors, BOOL bGrid, int stretchColumn, BOOL bLandscape);
    // Prints the list on a printer chosen by the user; FALSE when empty, cancelled or a page failed.
    BOOL PrintList(LPCTSTR title, BOOL bLandscape, int left, int top, int right, int bottom, BOOL bColors,
                   BOOL bGrid);

    // ---- export ------------------------------------------------------------------------------
    // The quoted CSV file of the list; FALSE (with the file-error box) when it cannot be written.
    BOOL ExportCsv(LPCTSTR path);
    BOOL ExportCsvPlain(LPCTSTR path);
    BOOL ExportHtml(LPCTSTR path, LPCTSTR title);

    int m_bAutoDelete = 0;
    COLORREF m_groupBackColor;
    COLORREF m_groupTextColor;
    COLORREF m_selectBackColor;
    COLORREF m_selectTextColor;

protected:
    void PostNcDestroy() override;
    // One cell of an ordinary row in the row's colours.
    void DrawCell(CDC* pDC, int row, int column, const ListRowLook& look, const CRect& label0,
                  const CRect& icon0, const CRect& bounds);
    // The keyboard focus of a drawn row, as the plain lists show it: a dotted frame round the
    // row from its left edge to the right end of its last column, inside the grid lines.
    void DrawRowFocus(const DRAWITEMSTRUCT& dis);

    CFont m_boldFont;
    CImageList m_checkImages;
    std::vector<COLORREF> m_rowBackColors;
    std::vector<COLORREF> m_rowTextColors;
    int m_nRowColorMode = 0;  // 0 off, 1 every row its own colours, 2 only the first cell's background
    int m_nCheckBoxState = -1;
};
