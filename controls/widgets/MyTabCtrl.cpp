/*
 * Draws a strip of tabs and handles the mouse on it. The window text is the one source of the
 * captions; Layout turns it into captions and rectangles, which painting and HitTest share.
 * Measuring text needs a device context, so SetTabs and OnSize only mark the layout stale and the
 * next DrawItem rebuilds it. Until that paint HitTest finds no tab, so the mouse handlers never
 * work with outdated rectangles.
 */
#include "controls/widgets/MyTabCtrl.h"

#include "controls/look/DrawHelpers.h"
#include "controls/look/LookTables.h"
#include "core/lang/LangString.h"

namespace {
constexpr int kHandCursorRole = 0;
constexpr int kFirstTabLeft = 16;
constexpr int kTabPadding = 20;
constexpr int kTabTextHeightPadding = 8;
constexpr int kCaptionIndent = 8;
}  // namespace

BEGIN_MESSAGE_MAP(CMyTabCtrl, CButton)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMyTabCtrl::CMyTabCtrl()
    : m_tabFill(GetThemeColor(56)),
      m_tabTextColor(GetThemeColor(57)),
      m_backColor(GetThemeColor(0)),
      m_selectedTextColor(GetThemeColor(1)),
      m_separatorColor(GetThemeColor(55)),
      m_outlineColor(GetThemeColor(54)),
      m_hHandCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(GetThemeBitmapId(kHandCursorRole))))
{
}

CMyTabCtrl::~CMyTabCtrl() = default;

// The index is stored unchecked. One outside the tabs, such as -1, leaves no tab selected, as
// DrawItem tests the range before it uses the index.
void CMyTabCtrl::SetCurSel(int index)
{
    if (index == m_nSelected) return;
    m_nSelected = index;
    RepaintNow(this);
}

int CMyTabCtrl::HitTest(int x, int y)
{
    if (m_bLayoutStale || m_nTabCount == 0) return -1;
    // Neighbouring rectangles share an edge, but PtInRect leaves out the right and bottom edges,
    // so a point on it belongs to the right-hand tab.
    for (int i = 0; i < m_nTabCount; ++i)
        if (m_tabRects[i].PtInRect(CPoint(x, y))) return i;
    return -1;
}

void CMyTabCtrl::SetTabs(LPCTSTR tabs)
{
    if (!tabs || !*tabs) return;
    SetWindowText(tabs);
    // Must come before RepaintNow, which paints at once and would draw the old captions. The
    // selection and the tab colours stay with their indexes.
    m_bLayoutStale = TRUE;
    RepaintNow(this);
}

void CMyTabCtrl::SetTabsById(UINT stringId)
{
    CLangString text;
    text.LoadString(stringId);
    SetTabs(text);
}

// Does not repaint; the colour shows at the next paint.
void CMyTabCtrl::SetTabColor(int index, COLORREF color)
{
    if (index >= 0 && index < kMaxTabs) m_tabColors[index] = color;
}

// Measures with the font selected in pDC. In a client 30 high, a first caption of 50 x 13 gives a
// tab from x 16 to 86 and y 9 to 29, and the next tab starts at 86.
void CMyTabCtrl::Layout(CDC* pDC, const CRect& client)
{
    m_nTabCount = 0;
    CString text;
    if (m_hWnd) GetWindowText(text);
    const int length = text.GetLength();
    int x = client.left + kFirstTabLeft;
    for (int pos = 0; pos < length && m_nTabCount < kMaxTabs;) {
        while (pos < length && text[pos] == '|') ++pos;  // a run of separators counts as one
        const int start = pos;
        while (pos < length && text[pos] != '|') ++pos;
        // Only separators were left, as at the end of "A|B|": no empty tab is added.
        if (pos == start) break;
        CString& caption = m_captions[m_nTabCount];
        caption = text.Mid(start, pos - start);
        const CSize extent = pDC->GetTextExtent(caption);
        const int width = extent.cx + kTabPadding;
        m_tabRects[m_nTabCount].SetRect(x, client.bottom - extent.cy - kTabTextHeightPadding, x + width,
                                        client.bottom - 1);
        x += width;
        ++m_nTabCount;
    }
    m_bLayoutStale = FALSE;
}

void CMyTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);

    CFont font, bold;
    CreatePointFontPair(pDC, 80, "MS Shell Dlg", font, bold);

    // RestoreDC on both ways out deselects the local fonts and pens before they are destroyed.
    const int saved = pDC->SaveDC();
    pDC->SelectObject(&bold);
    pDC->FillSolidRect(&client, m_backColor);
    // Laid out with the bold font, so each tab has room for its caption when selected, and a new
    // selection needs no new layout.
    if (m_bLayoutStale) Layout(pDC, client);
    if (m_nTabCount == 0) {
        pDC->RestoreDC(saved);
        return;
    }

    // The base line, raised around the selected tab; a selection outside the tabs leaves it flat.
    const int base = client.bottom - 1;
    const BOOL hasSelected = m_nSelected >= 0 && m_nSelected < m_nTabCount;
    CPen outline(PS_SOLID, 1, m_outlineColor);
    pDC->SelectObject(&outline);
    pDC->MoveTo(client.left, base);
    if (hasSelected) {
        const CRect& sel = m_tabRects[m_nSelected];
        pDC->LineTo(sel.left, base);
        pDC->LineTo(sel.left, sel.top - 2);
        pDC->LineTo(sel.right - 1, sel.top - 2);
        pDC->LineTo(sel.right - 1, base);
    }
    pDC->LineTo(client.right - 1, base);

    CPen separator(PS_SOLID, 1, m_separatorColor);
    pDC->SelectObject(&separator);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_nTabCount; ++i) {
        const CRect& tab = m_tabRects[i];
        const COLORREF own = m_tabColors[i];
        if (i != m_nSelected) {
            if (own != 0 && m_selectedFill != 0)
                DrawGradientRect(pDC, tab, own, m_selectedFill, 0);
            else
                pDC->FillSolidRect(&tab, own != 0 ? own : m_tabFill);
            // No separator at the first tab, nor right of the selected one, where the outline
            // already stands. With tab 1 of 0-3 selected, only tab 3 gets one.
            if (i > 0 && i != m_nSelected + 1) {
                pDC->MoveTo(tab.left, client.bottom - 3);
                pDC->LineTo(tab.left, tab.top + 1);
            }
        } else {
            // Keeps inside the outline: for a tab from 16 to 86 the outline stands at x 16 and 85,
            // and the fill covers 17 to 84.
            const CRect fill(tab.left + 1, tab.top - 1, tab.right - 1, tab.bottom + 1);
            if (own != 0 && m_selectedFill != 0)
                DrawGradientRect(pDC, fill, own, m_selectedFill, 0);
            else if (own != 0 || m_selectedFill != 0)
                pDC->FillSolidRect(&fill, own != 0 ? own : m_selectedFill);
        }
        const BOOL selected = i == m_nSelected;
        pDC->SelectObject(selected ? &bold : &font);
        pDC->SetTextColor(selected ? m_selectedTextColor : m_tabTextColor);
        CRect caption(tab.left + kCaptionIndent, tab.top, tab.right, tab.bottom - 2);
        pDC->DrawText(m_captions[i], &caption, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
    }
    pDC->RestoreDC(saved);
}

BOOL CMyTabCtrl::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the whole client area, so erasing first would only flicker.
    return TRUE;
}

void CMyTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    m_bLayoutStale = TRUE;
}

void CMyTabCtrl::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitTest(point.x, point.y);
    // Selected before Default hands the press to the button, so the parent's BN_CLICKED handler
    // already reads the new index.
    if (hit >= 0 && hit != m_nSelected) SetCurSel(hit);
    Default();
}

void CMyTabCtrl::OnMouseMove(UINT, CPoint point)
{
    const int hit = HitTest(point.x, point.y);
    if (hit >= 0 && hit != m_nSelected && m_hHandCursor) ::SetCursor(m_hHandCursor);
    Default();
}
