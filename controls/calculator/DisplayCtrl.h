// CDisplayCtrl: the calculator's display, an owner-drawn button that shows its text in the
// character images of a bitmap (digits, ":", ".", "-"; anything else blank) inside a sunk frame.
#pragma once

#include "platform/ui/afxwin.h"

class CDisplayCtrl : public CButton
{
public:
    CDisplayCtrl() = default;

    // Cuts the character images (m_nCharWidth wide, the bitmap's height high) with the mask colour.
    BOOL LoadImages(UINT nBitmapId, COLORREF mask);
    CDisplayCtrl& SetRightAlign(BOOL bRight)
    {
        m_bRightAlign = bRight;
        return *this;
    }
    // The image of a character: 0-9 the digits, 10 ":", 11 ".", 13 "-", 12 (blank) the rest.
    static int ImageOf(char c);
    // The images drawn for a text in a display that holds fit characters, right-aligned or not.
    static CString PaddedText(const CString& text, int fit, BOOL bRightAlign);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    int m_nCharWidth = 12;
    int m_nCharHeight = 22;
    BOOL m_bRightAlign = FALSE;
    CImageList m_images;
    int m_nCharsFit = 0;  // (width - 10) / character width, at the last paint
};
