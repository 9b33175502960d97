// CNewListCtrl2: the report list of the library. Columns carry a value type that drives sorting,
// widths come from templates, character counts or the content and are spread over the client
// width, and a CColumnWnd strip can follow the columns as a footer of sums. Everything here is
// independent of drawing; CNewListCtrl3 draws the rows.
#pragma once

#include "platform/ui/afxwin.h"

#include <vector>

class CColumnWnd;
class CPrintJob;

// Posted to the parent when a row's selected state changes: wParam the row (or -1 when it lost
// the selection), lParam the list's control id.
inline constexpr UINT WM_LIST_SELCHANGED = WM_USER + 102;
// Posted by the list to itself after WM_SIZE: wParam the new width, lParam the new height.
inline constexpr UINT WM_LIST_RELAYOUT = WM_USER + 104;

// Column value types: the key taken from the plain cell text and its order.
enum ListColumnType {
    kColText = 0,         // text, ascending, ties equal
    kColNumber = 1,       // "," read as ".", ascending; ties by item data ascending
    kColDate = 2,         // ascending, empty first
    kColTime = 3,         // hour, then minute
    kColMonthDay = 4,     // month, then day; the year ignored
    kColNumberDesc = 5,   // descending; ties by item data descending
    kColDateDesc = 6,     // descending, empty last
    kColTrailingNum = 7,  // the trailing digits, ascending; ties as texts
    kColTrailingNumDesc = 8,
    kColDateTime = 9,  // "date time", ascending
    kColDateTimeDesc = 10,
};

class CNewListCtrl2 : public CListCtrl
{
    DECLARE_DYNAMIC(CNewListCtrl2)

public:
    CNewListCtrl2();
    ~CNewListCtrl2() override;

    // ---- virtual slots, in this order --------------------------------------------------------
    // The cell text without mark-up; sorting, sums, widths, printing and export read cells only
    // through it.
    virtual CString GetPlainText(int row, int column);
    // Prints one row into rect of pDC, cells widths[i] wide separated by gap; row -1 is the
    // column-title row, -2 the footer row.
    virtual void PrintRow(CDC* pDC, const CRect& rect, const int* widths, int gap, int row, BOOL bShade);
    // The width of text in the context's current font, in device units.
    virtual int MeasureText(CDC* pDC, const CString& text);
    // The width of the plain text in the list's font.
    virtual int GetCellWidth(int row, int column);
    virtual void SetColumnCount(int count);

    // ---- set-up -------------------------------------------------------------------------------
    BOOL AttachDlgItem(UINT id, CWnd* pDialog);
    void SetSmallImages(UINT bitmapId, int colorDepth);
    void SetLargeImages(UINT bitmapId, int colorDepth, int width, int height);
    void SetContextMenu(UINT menuId, CWnd* pTarget);

    // ---- columns ------------------------------------------------------------------------------
    BOOL SetColumn(int column, LPCTSTR title, int format, int type);
    BOOL SetColumnById(int column, UINT stringId, int format, int type);
    BOOL SetColumnTitles(UINT firstStringId);
    void SetColumnFormat(int column, int format);
    void SetColumnType(int column, int type);
    CString GetColumnTitle(int column);
    int GetColumnFormat(int column);
    int GetColumnCount() const { return m_nColumnCount; }
    int GetColumnTypeOf(int column) const;

    // ---- rows and cells -----------------------------------------------------------------------
    int AddItem(LPCTSTR text, int image, int row = -1);
    int AddItemById(UINT stringId, int image, int row = -1);
    void SetCellText(int row, int column, LPCTSTR text);
    void SetCellTextById(int row, int column, UINT stringId);
    void SetCell(int row, int column, LPCTSTR text, int image);
    void SetCellImage(int row, int column, int image);
    void SetItemImage(int row, int image);
    int GetCellImage(int row, int column);
    int GetItemImage(int row);
    CString GetCellText(int row, int column);
    // The cells of rows first .. first + rows - 1, row by row, every column of the list, appended
    // to texts (a vector of CString): each as GetCellText gives it, read with one message.
    template <class Texts>
    void GetCellTexts(int first, int rows, Texts& texts)
    {
        const size_t start = texts.size();
        const size_t wanted =
            static_cast<size_t>(rows > 0 ? rows : 0) * static_cast<size_t>(m_nColumnCount > 0 ? m_nColumnCount : 0);
        if (m_hWnd && wanted > 0) GetItemTexts(first, rows, m_nColumnCount, kCellTextMax, texts);
        texts.resize(start + wanted);  // rows that are not there read as empty
    }
    // The longest cell text that GetCellText gives, and its terminator.
    static constexpr int kCellTextMax = 1023;
    int FindItemData(DWORD_PTR value);
    int GetNextSelectedItem(int* pRow);
    void SelectItem(int row);
    void EnsureItemVisible(int row, BOOL bSelect);
    void EnsureLastItemVisible();
    BOOL IsItemSelected(int row);
    void SetItemSelected(int row, BOOL on);

    // ---- sorting ------------------------------------------------------------------------------
    // column >= 0 becomes the sort column (-1 keeps it); pfnCompare null sorts with CompareItems.
    void SortByColumn(int column, PFNLVCOMPARE pfnCompare = nullptr);
    static int CALLBACK CompareItems(LPARAM itemData1, LPARAM itemData2, LPARAM list);
    int GetSortColumn() const { return m_nSortColumn; }

    // ---- widths -------------------------------------------------------------------------------
    void SetColumnWidthTemplates(int stretchColumn, const LPCTSTR* templates);
    void SetColumnWidthChars(int stretchColumn, const int* chars);
    void AutoFitColumns(int stretchColumn);
    void SetEqualColumnWidths();
    int GetColumnWidthChars(int column);
    // Spreads the base widths over width (the client width when negative).
    void LayoutColumns(int width);

    // ---- look and behaviour -------------------------------------------------------------------
    void EnableGridLines();
    void EnableCheckBoxes(BOOL on);
    BOOL HasCheckBoxes() const { return m_bCheckBoxes; }
    void AddExtendedStyle(DWORD bits);
    void EnableOneClickActivate();
    void EnableSortHeader(BOOL on);
    void EnableMultiSelect(BOOL on);

    // ---- footer -------------------------------------------------------------------------------
    void SetFooter(CColumnWnd* pStrip);
    BOOL HasFooter() const { return m_pFooter != nullptr; }
    CColumnWnd* GetFooter() const { return m_pFooter; }
    // mode 0 sum, 1 average, 2 count.
    void SetFooterSum(int column, int mode, LPCTSTR unit);

    // ---- simple printouts (defined with the print job in the reports library) -----------------
    // Every row on a printer chosen by the user, in "Arial" at fontSize points, with the footer
    // row after the last; margins in millimetres (all 0: the printable area). FALSE for an empty
    // list, a cancelled printer choice or a page that could not be started (reported).
    BOOL PrintListSimple(LPCTSTR title, BOOL bLandscape, int fontSize, int left, int top, int right,
                         int bottom);
    // The same for the rows first to last only, without the footer row.
    BOOL PrintRowRange(int first, int last, LPCTSTR title, BOOL bLandscape, int fontSize, int left, int top,
                       int right, int bottom);
    // The same layout on a started job whose first page is open, at the job's font size, the area's
    // top moved down by yOffset on every page; returns the height used on the last page plus yOffset.
    int PrintIntoJob(int yOffset, LPCTSTR title, CPrintJob* pJob, int left, int top, int right, int bottom);
    // The title left and "Seite page/pages" right in rect, bold "Arial" at fontSize points.
    void PrintPageHeader(CDC* pDC, const CRect& rect, int page, int pages, LPCTSTR title, int fontSize);
    // Row index of a printout whose rows start at top.
    static void GetPrintRowRect(CRect& result, int index, int left, int top, int right, int bottom,
                                int rowHeight);

    // DT_RIGHT, DT_CENTER or DT_LEFT by a list-view column format.
    static UINT TextAlignOf(int columnFormat);
    // A font of the face at points for pDC (a printer's or the screen's resolution).
    static BOOL CreatePrintFont(CFont& font, CDC* pDC, int points, int weight, BOOL bUnderline, LPCTSTR face);

    // A solid line 2 units wide in 0x800000 across rect at its vertical middle.
    static void DrawRuleLine(CDC* pDC, const CRect& rect);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Public switches.
    int m_bOwnerDrawnContextMenu = 0;
    UINT m_nDeleteCommand = 0;
    UINT m_nReturnCommand = 0;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The cells of a printed row from rect's left, cut at its right edge, in text colour; titles
    // (row -1, centred), footer texts (-2) or raw cell texts, with bMarkup their prefixes cut.
    void PrintCells(CDC* pDC, const CRect& rect, const int* widths, int gap, int row, COLORREF text,
                    BOOL bMarkup);

    // Column 0 gains the check-box width, then the layout runs and the list and footer repaint.
    void ApplyBaseWidths();

    CImageList m_smallImages;
    CImageList m_largeImages;
    int m_nColumnCount = 0;
    std::vector<int> m_columnTypes;
    std::vector<int> m_baseWidths;
    int m_nStretchColumn = -1;
    int m_nSortColumn = 0;
    int m_bCheckBoxes = 0;
    CColumnWnd* m_pFooter = nullptr;
    UINT m_nContextMenu = 0;
    CWnd* m_pContextTarget = nullptr;
    int m_bTieBreak = 1;
    int m_bGridLines = 0;
    int m_bColumnResized = 0;
};
