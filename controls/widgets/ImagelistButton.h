// CImagelistButton: a square owner-drawn button that shows one image of a bitmap strip on a plain
// background (a work group's symbol, the picture of the check-in confirmation).
#pragma once

#include "controls/widgets/WidgetSupport.h"
#include "platform/ui/afxwin.h"

class CImagelistButton : public CSelfDeleting<CButton>
{
public:
    CImagelistButton();

    // A size above 0 becomes the image size; an existing window is resized to size x size.
    void SetImageSize(int size);
    // Index below 0: no image. An existing window is repainted at once.
    void SetImage(int index);
    void SetBackColor(COLORREF color) { m_backColor = color; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CImageList m_imageList;  // cut from the strips on the first paint, kept from then on
    int m_nImageSize = 32;
    UINT m_nStripId;
    UINT m_nSecondStripId = 0;  // appended after the first strip; 0 none
    COLORREF m_backColor;
    int m_nImage = 0;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
