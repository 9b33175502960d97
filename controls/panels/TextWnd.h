// CTextWnd: a flat panel with one line (or a word-wrapped block) of text on a solid background,
// optionally with a 16 x 16 image in front: the converter's "<textwnd>", "<bluewnd>" and
// "<headwnd>" panels.
#pragma once

#include "controls/widgets/WidgetSupport.h"

class CTextWnd : public CSelfDeleting<CButton>
{
public:
    CTextWnd();
    ~CTextWnd() override;

    // Becomes the window text and repaints at once, unless it is the text already shown.
    void SetText(LPCTSTR text);
    void SetTextById(UINT stringId);
    // A size with its unit: "Bytes", "KB", "MB" or "GB", two decimals from MB on.
    void SetBytes(unsigned count);
    // Sets the text format; the value with no decimals for a whole number, else with two.
    void SetNumber(double value, UINT format, BOOL wholeNumber);
    void SetInt(int value);
    void SetLong(LONG value);
    // Returns the previous format.
    UINT SetFormat(UINT format);
    // 16 x 16 images of the bitmap (0x800080 transparent) in place of the current ones; 0 only
    // removes them. Nothing new when the bitmap does not load.
    void SetImageList(UINT bitmapId);
    // -1: no image. Repaints at once.
    void SetImage(int index);
    CString GetText() const;
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    UINT m_nFormat = 0;  // DrawText flags added to the fixed ones
    COLORREF m_textColor;
    COLORREF m_backColor;
    int m_bBold = 0;
    CImageList m_imageList;
    int m_nImage = -1;
    UINT m_nContextMenuId = 0;  // the first pop-up of this menu resource on a right click; 0 none
    int m_bWordWrap = 0;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    DECLARE_MESSAGE_MAP()
};
