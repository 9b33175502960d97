#include "controls/sheet/BgTabCtrl.h"

#include "controls/look/LookTables.h"

BEGIN_MESSAGE_MAP(CBgTabCtrl, CTabCtrl)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// The selected tab reaches this far below its rectangle, over the pane's edge.
constexpr int kSelectedReach = 2;

bool InTable(int nTab)
{
    return nTab >= 0 && nTab < kBgTabColours;
}

// The edge of a tab that is not selected: its fill a quarter darker.
COLORREF EdgeOf(COLORREF fill)
{
    return RGB(GetRValue(fill) * 3 / 4, GetGValue(fill) * 3 / 4, GetBValue(fill) * 3 / 4);
}
}  // namespace

CBgTabCtrl::CBgTabCtrl() : m_stripColor(GetThemeColor(18))
{
    for (int i = 0; i < kBgTabColours; ++i) {
        m_tabTextColors[i] = GetThemeColor(19);
        m_tabFillColors[i] = GetThemeColor(4);
    }
}

CBgTabCtrl::~CBgTabCtrl() = default;

COLORREF CBgTabCtrl::TabFill(int nTab) const
{
    return m_tabFillColors[InTable(nTab) ? nTab : 0];
}

COLORREF CBgTabCtrl::TabText(int nTab) const
{
    return m_tabTextColors[InTable(nTab) ? nTab : 0];
}

BOOL CBgTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    if (GetItemCount() == 0) return TRUE;
    CRect client, first;
    GetClientRect(&client);
    GetItemRect(0, &first);
    const int stripBottom = first.bottom + kSelectedReach;
    if (!m_bFramedStrip) {
        pDC->FillSolidRect(client.left, client.top, client.Width(), stripBottom - client.top, m_stripColor);
        pDC->FillSolidRect(client.left, stripBottom, client.Width(), client.bottom - stripBottom, TabFill(0));
        return TRUE;
    }
    CPen pen(PS_SOLID, 1, m_stripColor);
    CBrush brush(m_stripColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(client.left, first.bottom, client.right, client.bottom);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    return TRUE;
}

void CBgTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int nTab = static_cast<int>(lpDrawItemStruct->itemID);
    const CRect tab = lpDrawItemStruct->rcItem;
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CRect body = tab;
    if (selected) body.bottom += kSelectedReach;

    // The selected tab merges with the pane below and has bold text; the others are framed, so
    // it stands out even when every page has the same colour.
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, 1, selected ? TabFill(nTab) : EdgeOf(TabFill(nTab)));
    CBrush brush(TabFill(nTab));
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    pDC->Rectangle(&body);

    char text[200] = {};
    TCITEM item{TCIF_TEXT, 0, 0, text, static_cast<int>(sizeof text), -1, 0};
    if (m_hWnd) GetItem(nTab, &item);
    // The owner-draw context does not carry the control's font.
    CFont bold;
    if (CFont* font = GetFont()) {
        pDC->SelectObject(font);
        LOGFONT lf{};
        if (selected && font->GetLogFont(&lf)) {
            lf.lfWeight = FW_BOLD;
            if (bold.CreateFontIndirect(&lf)) pDC->SelectObject(&bold);
        }
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(TabText(nTab));
    CRect textRect = tab;
    pDC->DrawText(text, static_cast<int>(strlen(text)), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->RestoreDC(saved);
}
