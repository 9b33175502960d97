/*
 * Shows the window text as a row of images, one per character, cut from a single bitmap. Until
 * LoadImages has succeeded only the frame and background appear. Each paint works out how many
 * characters fit, pads the text with PaddedText and maps every character through ImageOf.
 */
#include "controls/calculator/DisplayCtrl.h"

BOOL CDisplayCtrl::LoadImages(UINT nBitmapId, COLORREF mask)
{
    // The old list goes first, so that images can be loaded again.
    m_images.DeleteImageList();
    if (!m_images.Create(nBitmapId, m_nCharWidth, 0, mask)) return FALSE;
    IMAGEINFO info{};
    if (m_images.GetImageInfo(0, &info)) m_nCharHeight = info.rcImage.bottom - info.rcImage.top;
    return TRUE;
}

int CDisplayCtrl::ImageOf(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    switch (c) {
        case ':':
            return 10;
        case '.':
            return 11;
        case '-':
            return 13;
        // "E", "r" and "o" are the letters needed for the calculator's "Error".
        case 'E':
            return 14;
        case 'r':
            return 15;
        case 'o':
            return 16;
        default:
            return 12;
    }
}

CString CDisplayCtrl::PaddedText(const CString& text, int fit, BOOL bRightAlign)
{
    CString shown = text;
    // Padding only adds blanks: with fit 5, "12" gets three in front, while a text longer than fit
    // comes back uncut.
    if (bRightAlign)
        while (shown.GetLength() < fit) shown.Insert(0, ' ');
    return shown;
}

void CDisplayCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect r = lpDrawItemStruct->rcItem;
    pDC->FillSolidRect(r, RGB(0, 0, 0));
    pDC->FillSolidRect(r.left, r.top, r.Width(), 1, RGB(128, 128, 128));
    pDC->FillSolidRect(r.left, r.top, 1, r.Height(), RGB(128, 128, 128));
    pDC->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, RGB(255, 255, 255));
    pDC->FillSolidRect(r.right - 1, r.top, 1, r.Height(), RGB(255, 255, 255));

    // Ten pixels are kept free for the frame and margins: a width of 154 gives 144 / 12 = 12
    // characters.
    m_nCharsFit = (r.Width() - 10) / m_nCharWidth;
    CString text;
    GetWindowText(text);
    const CString shown = PaddedText(text, m_nCharsFit, m_bRightAlign);
    if (!m_images.GetSafeHandle()) return;
    // The whole row, blanks included, is centred; 12 characters in a width of 154 start 5 pixels
    // in.
    const int x0 = r.left + (r.Width() - shown.GetLength() * m_nCharWidth) / 2;
    const int y = r.top + (r.Height() - m_nCharHeight) / 2;
    for (int i = 0; i < shown.GetLength(); ++i)
        m_images.Draw(pDC, ImageOf(shown[i]), CPoint(x0 + i * m_nCharWidth, y), ILD_TRANSPARENT);
}
