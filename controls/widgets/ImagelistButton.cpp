/*
 * Shows one image from a bitmap strip on a plain background. The image list is built at the first
 * paint, from the strip ids and image size set by then; later paints only pick the image by
 * m_nImage.
 */
#include "controls/widgets/ImagelistButton.h"

#include "controls/look/LookTables.h"
#include "controls/widgets/ImageStrip.h"

namespace {
constexpr int kStripRole = 7;
constexpr int kBackRole = 4;
}  // namespace

BEGIN_MESSAGE_MAP(CImagelistButton, CButton)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CImagelistButton::CImagelistButton()
    : m_nStripId(GetThemeBitmapId(kStripRole)), m_backColor(GetThemeColor(kBackRole))
{
}

void CImagelistButton::SetImageSize(int size)
{
    if (size <= 0) return;
    m_nImageSize = size;
    // Before the window exists only the size is stored.
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, size, size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CImagelistButton::SetImage(int index)
{
    m_nImage = index;
    RepaintNow(this);
}

void CImagelistButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (m_nStripId == 0) return;
    if (!m_imageList.GetSafeHandle()) {
        if (!AddImageStrip(m_imageList, m_nStripId, m_nImageSize)) return;
        // The second strip's images are numbered on from the first's: after 10 images they start
        // at index 10.
        if (m_nSecondStripId != 0) AddImageStrip(m_imageList, m_nSecondStripId, m_nImageSize);
    }
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_backColor);
    // A negative index leaves just the background.
    if (m_nImage >= 0) {
        m_imageList.SetBkColor(m_backColor);
        m_imageList.Draw(pDC, m_nImage, CPoint(0, 0), ILD_NORMAL);
    }
}

BOOL CImagelistButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
