/*
 * Draws a two-part headline with an optional picture on an owner-drawn button. Setting the window
 * text only clears m_bSplit; the next DrawItem splits the text again, loads the picture if it has
 * none yet, and places title and subtitle by m_nStyle. DrawItem paints the whole client area, so
 * erasing is skipped. The image list is kept from paint to paint and released with the window.
 */
#include "controls/spare/NewHeadlineCtrl.h"

#include "controls/look/LookTables.h"

BEGIN_MESSAGE_MAP(CNewHeadlineCtrl, CButton)
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr int kInset = 4;
constexpr int kPictureGap = 8;
constexpr int kSubtitleGap = 16;
constexpr int kSubtitleDrop = 2;
constexpr UINT kTextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT;
}  // namespace

CNewHeadlineCtrl::CNewHeadlineCtrl() : m_backColor(GetThemeColor(39)), m_textColor(GetThemeColor(40)) {}

CNewHeadlineCtrl::~CNewHeadlineCtrl() = default;

LRESULT CNewHeadlineCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A new text is split again at the next paint.
    if (message == WM_SETTEXT) m_bSplit = FALSE;
    return CButton::WindowProc(message, wParam, lParam);
}

void CNewHeadlineCtrl::Split()
{
    CString text;
    GetWindowText(text);
    // "News\r\nToday" gives the title "News" and the subtitle "Today"; a text without a line feed
    // is all title.
    const int feed = text.Find('\n');
    m_strTitle = feed < 0 ? text : text.Left(feed);
    m_strSubtitle = feed < 0 ? CString() : text.Mid(feed + 1);
    // The split is at the line feed, so the carriage return of a "\r\n" pair is still at the
    // title's end.
    m_strTitle.TrimRight("\r");
    m_bSplit = TRUE;
}

void CNewHeadlineCtrl::LoadPicture()
{
    // Called at each paint, but works only until the image list exists. After a failed load the
    // next paint tries again.
    if (!m_nBitmapId || m_picture.GetSafeHandle()) return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(m_nBitmapId)) return;
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
    // The list is made in the bitmap's own size, so the whole bitmap becomes its single image.
    if (!m_picture.Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 1)) return;
    m_picture.Add(&bitmap, kImageMaskColor);
    m_pictureSize = CSize(bm.bmWidth, bm.bmHeight);
}

void CNewHeadlineCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    if (!m_bSplit) Split();
    LoadPicture();

    const int saved = pDC->SaveDC();
    pDC->FillSolidRect(&client, m_backColor);
    CRect text = client;
    text.DeflateRect(kInset, 0);
    if (m_picture.GetSafeHandle()) {
        m_picture.Draw(pDC, 0, CPoint(client.left, client.top), ILD_TRANSPARENT);
        // A picture 32 pixels wide moves the text to 44 pixels from the left: 4 inset, 32 picture,
        // 8 gap.
        text.left += m_pictureSize.cx + kPictureGap;
    }
    CFont titleNormal, titleFont, subtitleFont;
    CreatePointFontPair(pDC, 100, "Ms Sans Serif", titleNormal, titleFont);
    subtitleFont.CreatePointFont(80, "Ms Sans Serif", pDC);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_textColor);

    pDC->SelectObject(&titleFont);
    const CSize title = pDC->GetTextExtent(m_strTitle);
    CRect titleRect = text;
    if (m_nStyle == 1) {
        // In a client height of 40 a title 16 high runs from 12 to 28.
        titleRect.top = client.top + (client.Height() - title.cy) / 2;
        titleRect.bottom = titleRect.top + title.cy;
    } else {
        titleRect.bottom = titleRect.top + title.cy;
    }
    pDC->DrawText(m_strTitle, &titleRect, kTextFormat);

    pDC->SelectObject(&subtitleFont);
    const CSize subtitle = pDC->GetTextExtent(m_strSubtitle);
    CRect subRect = text;
    if (m_nStyle == 1) {
        // The subtitle starts 16 pixels after the measured end of the title, so the title must be
        // measured in its own font first.
        subRect.left = text.left + title.cx + kSubtitleGap;
        subRect.top = titleRect.bottom - subtitle.cy;  // on the title's line, sharing its base
    } else {
        subRect.top = titleRect.bottom + kSubtitleDrop;
    }
    subRect.bottom = subRect.top + subtitle.cy;
    if (!m_strSubtitle.IsEmpty()) pDC->DrawText(m_strSubtitle, &subRect, kTextFormat);
    // Deselects the local fonts before they are destroyed.
    pDC->RestoreDC(saved);
}

BOOL CNewHeadlineCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CNewHeadlineCtrl::OnDestroy()
{
    if (m_picture.GetSafeHandle()) m_picture.DeleteImageList();
    CButton::OnDestroy();
}
