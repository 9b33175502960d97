/*
 * An owner-drawn button that paints a panel of label and value rows under an optional title band.
 * SetupFromText reads the title and labels from the window text; it and OnSize only set
 * m_bRelayout, and the next DrawItem runs RecalcLayout, since measuring needs a device context.
 * The measures left there (row height, gap, label width, inset) are shared by DrawItem and
 * HitTest, so a hit test answers for the panel as last laid out. The mouse handlers use HitTest
 * for the link cursor and the clicked row.
 */
#include "controls/fieldpanel/FieldCtrl.h"

#include "controls/look/LookTables.h"
#include "core/text/Look.h"
#include "core/text/Tokenizer.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFieldCtrl, CButton)

BEGIN_MESSAGE_MAP(CFieldCtrl, CButton)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
constexpr int kHandCursorRole = 0;
constexpr int kSmallestFittedSize = 80;
constexpr int kLargestDrawnSize = 100;

// A copy of font in weight and underline.
void Variant(const CFont& font, LONG weight, BYTE underline, CFont& out)
{
    LOGFONT lf{};
    font.GetLogFont(&lf);
    lf.lfWeight = weight;
    lf.lfUnderline = underline;
    out.CreateFontIndirect(&lf);
}

// Both sides of a comparison go through this, so "Name:" and "name" match.
CString Key(CString text)
{
    text.MakeLower();
    text.Remove(':');
    return text;
}
}  // namespace

CFieldCtrl::CFieldCtrl()
    : m_hLinkCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(GetThemeBitmapId(kHandCursorRole))))
{
    std::fill(std::begin(m_bFrameAttached), std::end(m_bFrameAttached), TRUE);
    // DrawItem takes any index from 0 up as an image, so a row without an icon needs -1.
    std::fill(std::begin(m_nIcon), std::end(m_nIcon), -1);
    std::fill(std::begin(m_valueBackColor), std::end(m_valueBackColor), RGB(255, 255, 255));
    std::fill(std::begin(m_valueTextColor), std::end(m_valueTextColor), RGB(0, 0, 0));
}

CFieldCtrl::~CFieldCtrl() = default;

// The first line is the title, the others are labels: "Customer", "<b>Name" and "City" on three
// lines give two rows, the first of them bold. Lines beyond kFieldRows are dropped, and an empty
// text gives no rows. Values, links and icons stay as they are, tied to their row numbers.
void CFieldCtrl::SetupFromText()
{
    CString text;
    GetWindowText(text);
    CTokenizer pieces(text, "\n");
    m_nRowCount = std::clamp(pieces.m_nCount - 1, 0, kFieldRows);
    m_strTitle = pieces.GetAt(0);
    m_bShowTitle = m_strTitle.CompareNoCase("no") != 0;
    for (int i = 0; i < m_nRowCount; ++i) {
        CString label = pieces.GetAt(i + 1);
        m_bBold[i] = label.Find("<b>") >= 0;
        label.Replace("<b>", "");
        m_strLabels[i] = label;
    }
    m_bRelayout = TRUE;
}

// Among equal labels the first row wins; the -1 for no match can go straight to GetRowValue, which
// answers it with an empty string.
int CFieldCtrl::FindRow(LPCTSTR text) const
{
    const CString key = Key(text);
    for (int i = 0; i < m_nRowCount; ++i)
        if (Key(m_strLabels[i]) == key) return i;
    return -1;
}

CString CFieldCtrl::GetRowValue(int index) const
{
    if (index < 0 || index >= kFieldRows) return CString();
    return m_strValues[index];
}

// Sizes are tenths of a point. Starting at the base size, it goes down one point at a time until
// the rows fit or the size is no longer above 8 points. With a row height of 20, a gap of 5, 4
// lines and a client height of 130, spare is 130 - 100 - 10 = 20 and the gap grows to 5 + 10 / 4 =
// 7. At a height of 200 it would be 25 and is held at 10, half the row height.
void CFieldCtrl::RecalcLayout(CDC* pDC, const CRect& client)
{
    const int saved = pDC->SaveDC();
    const int lines = Lines();
    m_nFontSize = m_nBaseFontSize;
    for (;;) {
        CFont font;
        font.CreatePointFont(m_nFontSize, "MS Sans Serif", pDC);
        CFont* old = pDC->SelectObject(&font);
        const CSize abq = pDC->GetTextExtent("Abq", 3);
        m_nInset = abq.cx / 2;
        m_nRowHeight = abq.cy + abq.cy / 4;
        m_nRowGap = m_nRowHeight / 4;
        bool again = false;
        if (m_nRowCount > 0) {
            const int spare = client.Height() - (m_nRowHeight + m_nRowGap) * lines - 2 * m_nRowGap;
            if (spare < 0) {
                if (m_nFontSize > kSmallestFittedSize) {
                    m_nFontSize -= 10;
                    again = true;
                }
            } else {
                int widest = 0;
                for (int i = 0; i < m_nRowCount; ++i) widest = std::max(widest, pDC->GetTextExtent(m_strLabels[i]).cx);
                // The spread never takes the gap below 0: a single line with little spare would
                // otherwise start above the panel.
                m_nRowGap = std::clamp(m_nRowGap + (spare - 2 * m_nRowGap) / lines, 0, m_nRowHeight / 2);
                m_nLabelWidth = widest + 2 * m_nInset;
            }
        }
        // The font lives for one turn of the loop, so it has to leave the DC before it is
        // destroyed.
        pDC->SelectObject(old);
        if (!again) break;
    }
    // Applied after measuring: rows that fitted at 12 points keep that spacing but are drawn at
    // 10.
    m_nFontSize = std::min(m_nFontSize, kLargestDrawnSize);
    pDC->RestoreDC(saved);
    m_bRelayout = FALSE;
}

void CFieldCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect client;
    GetClientRect(&client);
    if (m_bRelayout) RecalcLayout(pDC, client);
    const int saved = pDC->SaveDC();
    const int L = client.left, T = client.top, R = client.right;
    const int pitch = m_nRowHeight + m_nRowGap;
    const int f = m_bShowTitle ? 1 : 0;

    CFont regular, title, bold, underlined;
    regular.CreatePointFont(m_nFontSize, "MS Shell Dlg", pDC);
    CFont titleBase;
    titleBase.CreatePointFont(m_nFontSize + 10, "MS Shell Dlg", pDC);
    Variant(titleBase, FW_BOLD, FALSE, title);
    Variant(regular, FW_BOLD, FALSE, bold);
    Variant(regular, FW_NORMAL, TRUE, underlined);

    // Slot 0 decides: windows in later slots count only while the first is filled.
    const bool attached = m_pAttached[0] != nullptr;
    if (attached) {
        CPen framePen(PS_SOLID, 1, m_frameColor);
        for (int i = 0; i < kFieldAttached; ++i) {
            CWnd* pWnd = m_pAttached[i];
            if (!pWnd || !pWnd->m_hWnd) continue;
            CRect r;
            pWnd->GetWindowRect(&r);
            ScreenToClient(&r);
            // A framed window's frame is left out of the area too, so the panel's fill that
            // follows does not paint over it.
            if (m_bFrameAttached[i]) {
                CPen* oldPen = pDC->SelectObject(&framePen);
                pDC->SelectStockObject(NULL_BRUSH);
                r.InflateRect(1, 1);
                pDC->Rectangle(&r);
                pDC->SelectObject(oldPen);
            }
            pDC->ExcludeClipRect(&r);
        }
    }

    {
        CPen pen(PS_SOLID, 1, m_frameColor);
        CBrush brush(m_backColor);
        pDC->SelectObject(&pen);
        pDC->SelectObject(&brush);
        if (VisualStyleLevel() > 1)
            pDC->RoundRect(&client, CPoint(8, 8));
        else
            pDC->Rectangle(&client);
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectStockObject(WHITE_BRUSH);
    }

    pDC->SetBkMode(TRANSPARENT);
    if (m_bShowTitle) {
        CPen pen(PS_SOLID, 1, m_titleBandColor);
        CBrush brush(m_titleBandColor);
        pDC->SelectObject(&pen);
        pDC->SelectObject(&brush);
        pDC->Rectangle(L + 1, T + 1, R - 1, T + m_nRowHeight);
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectStockObject(WHITE_BRUSH);
        pDC->SelectObject(&title);
        pDC->SetTextColor(m_titleTextColor);
        CRect band(L + 1 + m_nInset, T + 1, R - 1, T + m_nRowHeight);
        pDC->DrawText(m_strTitle, &band, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    CPen valuePen(PS_SOLID, 1, m_valueLineColor);
    CPen labelPen(PS_SOLID, 1, m_labelColor);
    for (int i = 0; i < m_nRowCount; ++i) {
        pDC->SelectObject(&regular);
        pDC->SelectObject(&valuePen);
        // The title takes up a full pitch. With a pitch of 27, a gap of 7 and a title, row 0 runs
        // from 34 to 54, the row height of 20 below its gap.
        const int top = T + (i + f) * pitch + m_nRowGap;
        const int bottom = T + (i + f + 1) * pitch;
        const CString& label = m_strLabels[i];
        // A separator uses up a row number, as does the blank row of an empty label below, whose
        // value is not drawn either.
        if (label.CompareNoCase("<line>") == 0) {
            const int y = T + (i + f) * pitch + m_nRowGap + m_nRowHeight / 2;
            pDC->SelectObject(&labelPen);
            pDC->MoveTo(L + m_nInset, y);
            pDC->LineTo(R - m_nInset, y);
            continue;
        }
        if (label.IsEmpty()) continue;
        pDC->SetTextColor(m_labelColor);
        CRect labelRect(L + m_nInset, top, L + m_nLabelWidth, bottom);
        pDC->DrawText(label, &labelRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (m_bValueUnderline) {
            pDC->MoveTo(L + m_nInset, bottom - 1);
            pDC->LineTo(R - m_nInset, bottom - 1);
        } else {
            CBrush fill(m_valueBackColor[i]);
            CBrush* oldBrush = pDC->SelectObject(&fill);
            pDC->Rectangle(L + m_nLabelWidth, top, R - m_nInset, bottom);
            pDC->SelectObject(oldBrush);
        }
        CRect valueRect(L + m_nLabelWidth + (2 * m_nInset) / 3, top, R - 2 * m_nInset, bottom);
        if (m_nIcon[i] >= 0 && m_iconList.GetSafeHandle()) {
            m_iconList.Draw(pDC, m_nIcon[i], CPoint(valueRect.left, top + (bottom - m_nIconSize - top) / 2),
                            ILD_TRANSPARENT);
            valueRect.left += m_nIconSize + 4;
        }
        pDC->SetTextColor(m_valueTextColor[i]);
        pDC->SelectObject(m_nLink[i] > 0 ? &underlined : (m_bBold[i] ? &bold : &regular));
        pDC->DrawText(m_strValues[i], &valueRect, m_nValueFormat[i] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // Takes the local fonts and pens out of the DC before they are destroyed.
    pDC->RestoreDC(saved);

    if (attached)
        for (CWnd* pWnd : m_pAttached)
            if (pWnd && pWnd->m_hWnd) pWnd->Invalidate();
}

// Only the value column counts. With a pitch of 27, a gap of 7 and a title, y = 40 becomes 13 and
// gives row 0, while y = 30 becomes 3, inside the gap, and gives -1. A point on the title turns
// negative; the division rounds towards 0 and the negative remainder fails the gap test, so it
// gives -1 as well.
int CFieldCtrl::HitTest(int x, int y) const
{
    CRect client;
    GetClientRect(&client);
    if (!(m_nLabelWidth < x && x < client.right - m_nInset)) return -1;
    const int pitch = m_nRowHeight + m_nRowGap;
    if (m_bShowTitle) y -= pitch;
    if (pitch == 0) return -1;
    const int index = y / pitch;
    const int remainder = y - index * pitch;
    if (remainder <= m_nRowGap || index < 0 || index >= m_nRowCount) return -1;
    return index;
}

void CFieldCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    m_bRelayout = TRUE;
}

BOOL CFieldCtrl::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here, as DrawItem fills the panel itself; erasing first would flicker.
    return TRUE;
}

void CFieldCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    const int row = HitTest(point.x, point.y);
    if (row >= 0 && m_nLink[row] > 0 && m_hLinkCursor) ::SetCursor(m_hLinkCursor);
    CButton::OnMouseMove(nFlags, point);
}

void CFieldCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Stored before the base starts the click, so a handler of the button's click can read the
    // row; -1 when the point is on no value.
    m_nClickedRow = HitTest(point.x, point.y);
    CButton::OnLButtonDown(nFlags, point);
}
