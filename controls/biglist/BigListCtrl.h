// CBigListCtrl: the large list of the check-in/out view. Rows are 36 pixels high (the owner
// answers WM_MEASUREITEM), each shows a 32 x 32 icon at its left and up to two lines of text per
// cell; a line's tags ("<b>", "<u>", "<link>", "<big>", "<red>", "<green>", "<black>", "<gray>",
// "<strikeout>") apply to the whole line.
#pragma once

#include "controls/lists/NewListCtrl3.h"

// Posted to the parent when a click toggled a row's check mark: wParam the list's control id,
// lParam the row.
inline constexpr UINT WM_BIGLIST_CHECKED = WM_USER + 103;

class CBigListCtrl : public CNewListCtrl3
{
    DECLARE_DYNAMIC(CBigListCtrl)

public:
    // Token kinds of NextMarkupToken: a word, or one of the nine tags.
    enum MarkupToken {
        kWord = 0,
        kBold,
        kUnderline,
        kLink,
        kBig,
        kRed,
        kGreen,
        kBlack,
        kGray,
        kStrikeOut,
    };

    CBigListCtrl();
    ~CBigListCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The first line without the nine tags (matched in their exact case).
    CString GetPlainText(int row, int column) override;
    int GetCellWidth(int row, int column) override;
    // The first line and, after a blank, the second one, both without the tags.
    CString GetExportText(int row, int column);

    // ---- output ------------------------------------------------------------------------------
    // Lays all rows out into g_PageDocument below a title and a header band (margins in mm); 0
    // without recording anything when the list has no rows. Defined in the reports library.
    int PrintToGlobalDocument(LPCTSTR title, int left, int top, int right, int bottom);
    // The quoted CSV file of the column titles and the export texts of all cells; 0 (with the
    // file-error box) when it cannot be written.
    int WriteCsvFile(LPCTSTR path);

    // Draws one line of mark-up into rect (narrowed by 4 pixels left and right) with flags.
    void DrawMarkupText(const CString& line, CDC* pDC, UINT flags, const CRect& rect);
    // Cuts the next token off remaining; FALSE when nothing is left. Unknown tags and a "<"
    // without ">" come back as error words.
    static BOOL NextMarkupToken(CString& remaining, int& kind, CString& token);

    int m_bBottomLine = 1;
    COLORREF m_backColor = 0xFFFFFF;
    COLORREF m_linkColor;
    // The check column in client coordinates: a click between them (both included) toggles the
    // first selected row's check mark.
    int m_nCheckLeft = 0;
    int m_nCheckRight = 0;
    // The icon strip (32 x 32 images); read on the first draw only.
    UINT m_nIconBitmapId;

protected:
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CImageList m_icons;
    BOOL m_bIconsTried = FALSE;
};
