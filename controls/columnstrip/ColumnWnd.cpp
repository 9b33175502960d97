/*
 * Draws a row of text cells that stand under the columns of a list. The layout setters and
 * CopyListWidths fill arrays indexed by column, and DrawItem later walks through them from left to
 * right, adding up the widths and shifting the cells left by m_nOffset. A changed width, alignment
 * or count therefore shows at the next paint. Tags stay in the stored texts and are cut from a
 * copy while drawing. When m_pLayout is set, painting also records the texts it draws.
 */
#include "controls/columnstrip/ColumnWnd.h"

#include "controls/look/LookTables.h"
#include "core/lang/LangString.h"

#include <algorithm>

namespace {
constexpr int kBackRole = 36;
constexpr int kLineRole = 37;
constexpr int kTextRole = 38;
constexpr COLORREF kRed = 0xC0;
constexpr COLORREF kGreen = 0x7800;

// The list view's messages that CopyListWidths asks.
constexpr UINT kListGetColumnWidth = 0x1000 + 29;
constexpr UINT kListGetHeader = 0x1000 + 31;
constexpr UINT kHeaderGetItemCount = 0x1200 + 0;

BOOL ValidColumn(int column)
{
    return column >= 0 && column < kMaxColumnCells;
}
}  // namespace

// Turns the edges into the position and size that MoveWindow takes; a null pointer or a window not
// yet created is ignored.
void MoveWindowToRect(CWnd* pWnd, const RECT& rect, BOOL bRepaint)
{
    if (pWnd && pWnd->m_hWnd)
        pWnd->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

BEGIN_MESSAGE_MAP(CColumnWnd, CButton)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CColumnWnd::CColumnWnd()
    : m_backColor(GetThemeColor(kBackRole)),
      m_textColor(GetThemeColor(kTextRole)),
      m_lineColor(GetThemeColor(kLineRole))
{
    // Until its colours are set, a highlighted cell looks like the others. These are copies, so a
    // later SetColors does not change them.
    std::fill(std::begin(m_highlightText), std::end(m_highlightText), m_textColor);
    std::fill(std::begin(m_highlightBack), std::end(m_highlightBack), m_backColor);
}

CColumnWnd::~CColumnWnd() = default;

void CColumnWnd::SetColors(COLORREF background, COLORREF text)
{
    m_backColor = background;
    m_textColor = text;
}

void CColumnWnd::SetColumnCount(int count)
{
    m_nColumnCount = std::clamp(count, 0, kMaxColumnCells);
}

void CColumnWnd::SetColumnWidth(int column, int width)
{
    if (ValidColumn(column)) m_widths[column] = width;
}

void CColumnWnd::SetColumnAlign(int column, UINT align)
{
    if (ValidColumn(column)) m_aligns[column] = align;
}

void CColumnWnd::SetColumnText(int column, LPCTSTR text, BOOL bRepaint)
{
    if (!ValidColumn(column)) return;
    // A null text empties the cell.
    m_texts[column] = text ? text : "";
    if (bRepaint) RepaintNow(this);
}

void CColumnWnd::SetColumnTextId(int column, UINT stringId, BOOL bRepaint)
{
    CLangString text;
    text.LoadString(stringId);
    SetColumnText(column, text, bRepaint);
}

CString CColumnWnd::GetColumnText(int column) const
{
    return ValidColumn(column) ? m_texts[column] : CString();
}

// The footer flag also makes DrawItem fill highlighted cells over their whole width.
void CColumnWnd::SetFooterStyle()
{
    m_bFooterStyle = 1;
    m_nFrameStyle = 0;
    m_bSeparators = 1;
}

// The frame style changes even when a window is missing and nothing is moved. Style 1 has no top
// edge, as the window above borders there.
BOOL CColumnWnd::AttachBelow(CWnd* pWnd)
{
    m_nFrameStyle = 1;
    CWnd* parent = GetParent();
    if (!pWnd || !pWnd->m_hWnd || !m_hWnd || !parent) return TRUE;
    CRect own, above;
    GetWindowRect(&own);
    pWnd->GetWindowRect(&above);
    // MoveWindow expects the parent's client coordinates. If pWnd then ends at 200 and this strip
    // is 18 high, it goes from 200 to 218.
    parent->ScreenToClient(&above);
    MoveWindowToRect(this, CRect(above.left, above.bottom, above.right, above.bottom + own.Height()), TRUE);
    return TRUE;
}

// Without a list the old count and widths stay, though the offset is already 0; a list without a
// header gives count 0. The values are asked by window message, so pList need not be a CListCtrl
// object.
int CColumnWnd::CopyListWidths(CWnd* pList)
{
    m_nOffset = 0;
    if (!pList || !pList->m_hWnd) return m_nColumnCount;
    const auto header = reinterpret_cast<HWND>(pList->SendMessage(kListGetHeader));
    const int count = header ? static_cast<int>(::SendMessage(header, kHeaderGetItemCount, 0, 0)) : 0;
    SetColumnCount(count);
    for (int i = 0; i < m_nColumnCount; ++i)
        m_widths[i] = static_cast<int>(pList->SendMessage(kListGetColumnWidth, static_cast<WPARAM>(i)));
    return m_nColumnCount;
}

void CColumnWnd::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = pDC->SaveDC();
    if (CFont* own = GetFont()) pDC->SelectObject(own);
    CRect client;
    GetClientRect(&client);
    // Emptied at the start, so the layout describes the latest paint alone.
    if (m_pLayout) m_pLayout->clear();

    CPen line(PS_SOLID, 1, m_lineColor);
    CBrush back;
    back.CreateSolidBrush(m_backColor);
    pDC->SelectObject(&line);
    if (m_nFrameStyle == 2) {
        pDC->SelectObject(&back);
        pDC->Rectangle(&client);
    } else if (m_nFrameStyle == 1) {
        pDC->MoveTo(client.left, client.top);
        pDC->LineTo(client.left, client.bottom - 1);
        pDC->LineTo(client.right - 1, client.bottom - 1);
        // LineTo leaves out its end point, so the right edge aims one pixel above the top to
        // include the top pixel.
        pDC->LineTo(client.right - 1, client.top - 1);
        pDC->FillSolidRect(client.left + 1, client.top, client.Width() - 2, client.Height() - 1, m_backColor);
    } else {
        pDC->FillSolidRect(&client, m_backColor);
    }

    CFont normal, bold;
    CreatePointFontPair(pDC, 80, "Ms Shell Dlg", normal, bold);

    if (m_nColumnCount > 0) {
        // Measured before the normal or bold font is selected for the cells, so the margin does
        // not change from cell to cell.
        const int margin = pDC->GetTextExtent("a", 1).cx;
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_textColor);
        int cellLeft = client.left, cellRight = client.left;
        for (int i = 0; i < m_nColumnCount; ++i) {
            if (i == 0) {
                cellRight = client.left + m_widths[0];
            } else {
                // The one-pixel gap leaves room for the separator without moving the right edges
                // off the sums of the widths: 100 and 50 give cells from 0 to 100 and from 101 to
                // 150.
                cellLeft = cellRight + 1;
                cellRight += m_widths[i];
            }
            CRect area(cellLeft + margin - m_nOffset, client.top, cellRight - margin - m_nOffset,
                       client.bottom);
            // Cells scrolled out of view are skipped after cellRight has been advanced, so the
            // following ones keep their place.
            if (area.left >= client.right || area.right <= client.left) continue;

            const BOOL highlighted = m_highlight[i] != 0;
            if (highlighted && m_bFooterStyle)
                pDC->FillSolidRect(cellLeft - m_nOffset, client.top, cellRight - cellLeft, client.Height(),
                                   m_highlightBack[i]);
            // Without the footer style the highlight colour lies just behind the text, through the
            // opaque background mode.
            if (highlighted) {
                pDC->SetBkMode(OPAQUE);
                pDC->SetBkColor(m_highlightBack[i]);
                pDC->SetTextColor(m_highlightText[i]);
            }
            CString text = m_texts[i];
            // "<b>" must come first: "<b><red>12" is a bold red "12", while "<red><b>12" shows
            // "<b>12" in red.
            const BOOL isBold = CutLeadingTag(text, "<b>");
            pDC->SelectObject(isBold ? &bold : &normal);
            COLORREF color = highlighted ? m_highlightText[i] : m_textColor;
            if (CutLeadingTag(text, "<red>")) color = kRed;
            if (CutLeadingTag(text, "<green>")) color = kGreen;
            pDC->SetTextColor(color);
            if (!text.IsEmpty()) {
                CRect box = area;
                pDC->DrawText(text, &box, m_aligns[i] | DT_SINGLELINE | DT_VCENTER);
                if (m_pLayout)
                    m_pLayout->push_back(
                        {MarkupPieceKind::Word, text, area, isBold ? FW_BOLD : FW_NORMAL, FALSE, 8, color});
            }
            if (highlighted) pDC->SetBkMode(TRANSPARENT);
            pDC->SetTextColor(m_textColor);
            // The line falls into the gap, at x 100 in the example above when the offset is 0; the
            // last cell gets none.
            if (m_bSeparators && i < m_nColumnCount - 1) {
                pDC->MoveTo(area.right + margin, area.top);
                pDC->LineTo(area.right + margin, area.bottom);
            }
        }
    }
    if (m_bFooterStyle) {
        pDC->MoveTo(client.left, client.top);
        pDC->LineTo(client.right + 1, client.top);
    }
    // Takes the pen, brush and fonts out of the DC before their local objects are destroyed, since
    // GDI does not delete a selected object properly.
    pDC->RestoreDC(saved);
}

// DrawItem covers the whole client area, so erasing first would just add flicker.
BOOL CColumnWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
