/*
 * Splits the window text into entries, gives each a rectangle, and uses those rectangles both for
 * painting and for finding the entry under the mouse. Layout works lazily: a new text or size only
 * clears m_bLayoutValid, and the next DrawItem or HitTest builds the rectangles again. Mouse moves
 * set the hover and take the capture, and losing the capture clears the hover. The entry m_nFixed
 * is bold and takes neither hover nor click.
 */
#include "controls/spare/LinkButtonCtrl.h"

#include "controls/look/LookTables.h"

BEGIN_MESSAGE_MAP(CLinkButtonCtrl, CButton)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr int kHandCursorRole = 0;
constexpr int kMinStretched = 10;

}  // namespace

CLinkButtonCtrl::CLinkButtonCtrl()
    : m_frameColor(GetThemeColor(46)),
      m_fillColor(GetThemeColor(39)),
      m_textColor(GetThemeColor(40)),
      m_hoverFillColor(GetThemeColor(48)),
      m_hoverTextColor(GetThemeColor(49)),
      m_hHandCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(GetThemeBitmapId(kHandCursorRole))))
{
}

CLinkButtonCtrl::~CLinkButtonCtrl() = default;

LRESULT CLinkButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The entries come from the window text, so a text set from outside must drop the layout too.
    if (message == WM_SETTEXT) m_bLayoutValid = FALSE;
    return CButton::WindowProc(message, wParam, lParam);
}

// Fills m_texts, m_rects, m_nCount and m_nStretched from the current text. Entries past the limit
// of kMaxLinkEntries are dropped.
void CLinkButtonCtrl::Layout(CDC* pDC, const CRect& client)
{
    CString text;
    GetWindowText(text);
    m_nCount = 0;
    m_nStretched = -1;
    const int length = text.GetLength();
    // With <= an empty text still yields one empty entry, and "a|" yields "a" and an empty one.
    for (int pos = 0; pos <= length && m_nCount < kMaxLinkEntries;) {
        int end = text.Find('|', pos);
        if (end < 0) end = length;
        CString entry = text.Mid(pos, end - pos);
        entry.Trim(" ");
        // When several entries carry the tag, the last one is the one stretched.
        if (CutLeadingTag(entry, "<center>")) m_nStretched = m_nCount;
        m_texts[m_nCount++] = entry;
        pos = end + 1;
    }

    CPointFontPair fonts(pDC, 80, "Ms Sans Serif");
    // Measured in bold, the face of the fixed entry, so a width holds whichever entry is fixed.
    // One blank is added on each side.
    CFont* old = pDC->SelectObject(&fonts.bold);
    const int blank = pDC->GetTextExtent(" ", 1).cx;
    int widths[kMaxLinkEntries];
    int total = 0, others = 0;
    for (int i = 0; i < m_nCount; ++i) {
        widths[i] = pDC->GetTextExtent(m_texts[i]).cx + 2 * blank;
        total += widths[i];
        if (i != m_nStretched) others += widths[i];
    }
    pDC->SelectObject(old);

    const int room = client.Width();
    if (m_nStretched >= 0) {
        // When the others already fill the control, this entry still gets 10 pixels and the row
        // runs past the right edge.
        widths[m_nStretched] = std::max(kMinStretched, room - others);
    } else if (total > 0) {
        // Shares in proportion to the text: widths 30 and 60 in a room of 180 become 60 and 120.
        // The product is taken in 64 bits so that it cannot overflow an int.
        for (int i = 0; i < m_nCount; ++i) widths[i] = static_cast<int>(static_cast<long long>(widths[i]) * room / total);
    }
    int x = client.left;
    for (int i = 0; i < m_nCount; ++i) {
        m_rects[i].SetRect(x, client.top, x + widths[i], client.bottom);
        x += widths[i];
    }
    // Whatever the shares left over by rounding goes to the last entry.
    if (m_nCount > 0 && (m_nStretched < 0 || x < client.right)) m_rects[m_nCount - 1].right = client.right;
    m_bLayoutValid = TRUE;
}

void CLinkButtonCtrl::EnsureLayout()
{
    // Without a window there is no DC to measure with, so the layout stays invalid and the old
    // count stands.
    if (m_bLayoutValid || !m_hWnd) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    Layout(&dc, client);
}

int CLinkButtonCtrl::HitTest(CPoint point)
{
    EnsureLayout();
    for (int i = 0; i < m_nCount; ++i)
        if (m_rects[i].PtInRect(point)) return i;
    return -1;
}

void CLinkButtonCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    if (!m_bLayoutValid) Layout(pDC, client);
    CPointFontPair fonts(pDC, 80, "Ms Sans Serif");
    // RestoreDC puts the old pen and fonts back before the local ones are destroyed at the end of
    // the function.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    CPen frame(PS_SOLID, 1, m_frameColor);
    pDC->SelectObject(&frame);
    for (int i = 0; i < m_nCount; ++i) {
        const bool hover = i == m_nHover && i != m_nFixed;
        CBrush fill(hover ? m_hoverFillColor : m_fillColor);
        pDC->SelectObject(&fill);
        pDC->Rectangle(&m_rects[i]);
        pDC->SelectObject(i == m_nFixed ? &fonts.bold : &fonts.normal);
        pDC->SetTextColor(hover ? m_hoverTextColor : m_textColor);
        CRect text = m_rects[i];
        pDC->DrawText(m_texts[i], &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // Takes the entry's brush out of the DC, since it is destroyed at the end of each pass.
        pDC->SelectStockObject(WHITE_BRUSH);
    }
    pDC->RestoreDC(saved);
}

void CLinkButtonCtrl::RedrawEntry(int nEntry)
{
    if (nEntry >= 0 && nEntry < m_nCount) InvalidateRect(&m_rects[nEntry], FALSE);
}

BOOL CLinkButtonCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CLinkButtonCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    int entry = HitTest(point);
    // The fixed entry counts as no entry here, so it gets no hand cursor and ends the hover of its
    // neighbour.
    if (entry == m_nFixed) entry = -1;
    if (entry >= 0) {
        // With the capture, moves outside the control still arrive, which is how leaving it is
        // noticed.
        if (::GetCapture() != m_hWnd) SetCapture();
        if (m_hHandCursor) ::SetCursor(m_hHandCursor);
    }
    if (entry != m_nHover) {
        const int old = m_nHover;
        m_nHover = entry;
        RedrawEntry(old);
        RedrawEntry(entry);
        UpdateWindow();
    }
    // Off every entry the capture goes (and, through WM_CAPTURECHANGED, the hover with it).
    if (entry < 0 && ::GetCapture() == m_hWnd && !(nFlags & MK_LBUTTON)) ReleaseCapture();
    CButton::OnMouseMove(nFlags, point);
}

void CLinkButtonCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int entry = HitTest(point);
    // Stored before the base class handles the release, so the parent finds the entry in
    // m_nClicked when BN_CLICKED arrives.
    if (entry >= 0 && entry != m_nFixed) m_nClicked = entry;
    CButton::OnLButtonUp(nFlags, point);
}

void CLinkButtonCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // The hover ends however the capture was lost, be it by ReleaseCapture in OnMouseMove or by
    // another window taking it.
    if (m_nHover >= 0) {
        const int old = m_nHover;
        m_nHover = -1;
        RedrawEntry(old);
    }
    CButton::OnCaptureChanged(pWnd);
}

void CLinkButtonCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    m_bLayoutValid = FALSE;
}
