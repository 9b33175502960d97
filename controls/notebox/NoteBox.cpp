/*
 * Paints a filled box with text whose leading tags choose bold and alignment. DrawNoteBox does the
 * work on a saved DC, and CNewTextCtrl passes it the window text and its own colour and font
 * fields at each DrawItem. A changed field therefore shows only at the next paint.
 */
#include "controls/notebox/NoteBox.h"

namespace {
constexpr int kCornerSize = 5;
constexpr int kRoundedBand = 6;
}  // namespace

void DrawNoteBox(CDC* pDC, RECT rect, LPCTSTR text, COLORREF fill, COLORREF textColour, UINT format,
                 int pointSize, LPCTSTR faceName, const LOGFONT* font, BOOL roundedTop, BOOL textOnly)
{
    const int saved = pDC->SaveDC();
    CBrush brush;
    brush.CreateSolidBrush(fill);
    CPen pen(PS_SOLID, 1, fill);
    pDC->SelectObject(&brush);
    pDC->SelectObject(&pen);
    if (!textOnly) {
        if (roundedTop) {
            pDC->RoundRect(&rect, CPoint(kCornerSize, kCornerSize));
            // Squares the lower corners: for a box with top 0 this rectangle starts at 6, below
            // the rounded top corners.
            pDC->Rectangle(rect.left, rect.top + kRoundedBand, rect.right, rect.bottom);
        } else {
            pDC->Rectangle(&rect);
        }
    }

    CFont normal, bold;
    if (font)
        normal.CreateFontIndirect(font);
    else
        normal.CreatePointFont(pointSize * 10, faceName ? faceName : "", pDC);
    CreateBoldTwin(normal, bold);

    CString body(text ? text : "");
    // "<b>" must be cut first: in "<b><c>Hi" the "<c>" leads only once it is gone.
    pDC->SelectObject(CutLeadingTag(body, "<b>", TRUE) ? &bold : &normal);
    if (CutLeadingTag(body, "<c>", TRUE))
        format = DT_CENTER;
    else if (CutLeadingTag(body, "<r>", TRUE))
        format = DT_RIGHT;

    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(textColour);
    CRect box(rect);
    const BOOL wide = pDC->GetTextExtent(body).cx > box.Width();
    pDC->DrawText(body, &box, format | DT_NOPREFIX | (wide ? DT_WORDBREAK : DT_SINGLELINE));
    // Deselects the local pen, brush and fonts before their destructors delete them.
    pDC->RestoreDC(saved);
}

BEGIN_MESSAGE_MAP(CNewTextCtrl, CButton)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CNewTextCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    DrawNoteBox(pDC, client, text, m_fillColor, m_textColor, m_nFormat, m_nPointSize, m_faceName, nullptr,
                m_bRoundedTop, FALSE);
}

BOOL CNewTextCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
