/*
 * Shows text, and optionally an image, on a button window that paints itself. The setters for
 * numbers, sizes and string ids turn their value into text and end in SetText, which stores it as
 * the window text and repaints. DrawItem reads it back through GetText, so the control keeps no
 * second copy. Colours, format, bold and word wrap are plain fields that wait for the next paint.
 */
#include "controls/panels/TextWnd.h"

#include "controls/widgets/ImageStrip.h"
#include "core/lang/LangString.h"

namespace {
constexpr int kImageSize = 16;
constexpr int kImageColumn = 19;

}  // namespace

BEGIN_MESSAGE_MAP(CTextWnd, CButton)
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CTextWnd::CTextWnd() : m_textColor(::GetSysColor(COLOR_WINDOWTEXT)), m_backColor(::GetSysColor(COLOR_WINDOW))
{
}

CTextWnd::~CTextWnd() = default;

void CTextWnd::SetText(LPCTSTR text)
{
    // Setting the same text again ends here and costs no repaint.
    if (GetText() == (text ? text : "")) return;
    SetWindowText(text ? text : "");
    RepaintNow(this);
}

void CTextWnd::SetTextById(UINT stringId)
{
    CLangString text;
    text.LoadString(stringId);
    SetText(text);
}

// Each step divides only above 1024: 1024 stays "1024 Bytes", 3072 gives "3 KB", and 1572864
// passes 1536 KB to become "1.50 MB".
void CTextWnd::SetBytes(unsigned count)
{
    double v = count;
    const char* unit = "Bytes";
    BOOL fraction = FALSE;
    if (v > 1024) {
        v /= 1024;
        unit = "KB";
    }
    if (v > 1024) {
        v /= 1024;
        unit = "MB";
        fraction = TRUE;
    }
    if (v > 1024) {
        v /= 1024;
        unit = "GB";
    }
    CString text;
    text.Format(fraction ? "%.2lf %s" : "%.0lf %s", v, unit);
    SetText(text);
}

void CTextWnd::SetNumber(double value, UINT format, BOOL wholeNumber)
{
    // Stored before SetText, so that its repaint already uses the new format.
    m_nFormat = format;
    CString text;
    text.Format(wholeNumber ? "%.0lf" : "%.2lf", value);
    SetText(text);
}

void CTextWnd::SetInt(int value)
{
    CString text;
    text.Format("%d", value);
    SetText(text);
}

void CTextWnd::SetLong(LONG value)
{
    CString text;
    text.Format("%ld", value);
    SetText(text);
}

UINT CTextWnd::SetFormat(UINT format)
{
    const UINT previous = m_nFormat;
    m_nFormat = format;
    return previous;
}

void CTextWnd::SetImageList(UINT bitmapId)
{
    // The old images go first, so 0 leaves none; m_nImage keeps its value, and DrawItem skips the
    // image while there is no list.
    if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
    if (bitmapId != 0) AddImageStrip(m_imageList, bitmapId, kImageSize);
}

void CTextWnd::SetImage(int index)
{
    m_nImage = index;
    RepaintNow(this);
}

CString CTextWnd::GetText() const
{
    CString text;
    if (m_hWnd) GetWindowText(text);
    return text;
}

void CTextWnd::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = pDC->SaveDC();
    CFont bold;
    if (CFont* font = GetFont()) {
        pDC->SelectObject(font);
        if (m_bBold) {
            CreateBoldTwin(*font, bold);
            pDC->SelectObject(&bold);
        }
    }

    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, m_backColor);
    r.DeflateRect(3, 1);
    if (m_nImage >= 0 && m_imageList.GetSafeHandle()) {
        m_imageList.SetBkColor(m_backColor);
        // Centres the image: in a client area 24 high, r runs from 1 to 23, so the image starts at
        // 1 + (22 - 16) / 2 = 4.
        m_imageList.Draw(pDC, m_nImage, CPoint(r.left, r.top + (r.Height() - kImageSize) / 2),
                         ILD_TRANSPARENT);
        r.left += kImageColumn;
    }

    const CString text = GetText();
    if (!text.IsEmpty()) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_textColor);
        const UINT fixed =
            m_bWordWrap ? DT_WORDBREAK | DT_NOPREFIX : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        // m_nFormat can add flags but cannot take the fixed ones away.
        pDC->DrawText(text, &r, fixed | m_nFormat);
    }
    pDC->RestoreDC(saved);
}

BOOL CTextWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CTextWnd::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    CFrameWnd* frame = GetParentFrame();
    CMenu menu;
    if (m_nContextMenuId == 0 || !frame || !menu.LoadMenu(m_nContextMenuId)) {
        CButton::OnContextMenu(pWnd, pos);
        return;
    }
    // The frame owns the pop-up and so receives the chosen command.
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTBUTTON, pos.x, pos.y, frame);
    menu.DestroyMenu();
}
