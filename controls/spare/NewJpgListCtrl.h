// CNewJpgListCtrl: a report list with a picture per row. A row's image index is an index into the
// list's table of picture files (-1 none); each picture is shrunk into 32 x 32 pixels at the row's
// left. Cells carry a small mark-up of their own ("<b>", "</b>", "<u>", "</u>", "<link>",
// "</link>", "<br>", "<red>", "<green>", "<black>", "<gray>") and wrap at the cell's width.
#pragma once

#include "controls/lists/NewListCtrl3.h"

#include <memory>
#include <vector>

class CImage;

class CNewJpgListCtrl : public CNewListCtrl3
{
    DECLARE_DYNAMIC(CNewJpgListCtrl)

public:
    static constexpr int kPictureBox = 32;

    CNewJpgListCtrl();
    ~CNewJpgListCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The first line without the mark-up tags (matched in their exact case).
    CString GetPlainText(int row, int column) override;
    int GetCellWidth(int row, int column) override;

    // The index of path in the picture table (without regard to case), appended when new; -1 for
    // an empty path.
    int PictureIndex(LPCTSTR path);
    CString GetPicturePath(int index) const;
    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }
    // A row with its picture (the image index from the picture table).
    int AddPictureItem(LPCTSTR text, LPCTSTR path, int row = -1);
    void SetItemPicture(int row, LPCTSTR path);

    // The size a picture of width x height is drawn at: shrunk to fit the 32 x 32 box, keeping its
    // proportions, never enlarged.
    static CSize FitIntoBox(int width, int height);

    // Draws a cell's mark-up into rect: 8-point "MS Sans Serif", the text block centred for two
    // lines, words wrapped at the width, lines aligned by align (DT_LEFT, DT_CENTER, DT_RIGHT).
    void DrawMarkupCell(CDC* pDC, const CString& text, const CRect& rect, UINT align);

    COLORREF m_rowBackColor = 0xFFFFFF;
    COLORREF m_linkColor;
    // The row height answered to WM_MEASUREITEM when above 18 pixels.
    int m_nRowHeight = 0;

protected:
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()

    struct Picture
    {
        CString path;
        std::unique_ptr<CImage> image;  // loaded on its first draw
        bool tried = false;
    };
    CImage* LoadedPicture(int index);

    std::vector<Picture> m_pictures;
};
