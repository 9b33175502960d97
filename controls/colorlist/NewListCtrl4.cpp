/*
 * Paints a report list in which the columns have background and text colours of their own.
 * DrawItem goes through a row cell by cell: tags at the start of the cell text are cut off in a
 * fixed order and choose indent, font, colour or bar, then the cell is filled and drawn.
 * OnEraseBkgnd lays the same background colours as bands behind the rows. Both read
 * m_columnBackColors and use white past its end.
 */
#include "controls/colorlist/NewListCtrl4.h"

#include "controls/biglist/LineMarkup.h"
#include "controls/look/LookTables.h"
#include "controls/widgets/WidgetSupport.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CNewListCtrl4, CNewListCtrl3)

BEGIN_MESSAGE_MAP(CNewListCtrl4, CNewListCtrl3)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kSelectBackRole = 51;
constexpr int kSelectTextRole = 52;
constexpr int kIndent = 20;
constexpr COLORREF kGrayText = 0x6E6E6E;
// COLORREF keeps red in the low byte, so 0xA4 is red 164 without green or blue.
constexpr COLORREF kRedText = 0xA4;
constexpr COLORREF kBarColor = 0xC0C0C0;
constexpr int kMinBar = 5;

}  // namespace

CNewListCtrl4::CNewListCtrl4()
{
    std::fill(std::begin(m_columnBackColors), std::end(m_columnBackColors), 0xFFFFFF);
    std::fill(std::begin(m_columnTextColors), std::end(m_columnTextColors), 0);
}

void CNewListCtrl4::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    // An itemID of (UINT)-1, meaning no item, becomes -1 and ends here, as does a call that
    // reports a focus change alone.
    if (row < 0 || !(lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    CFont* font = GetFont();
    if (font) pDC->SelectObject(font);  // cells without "<b>" are drawn in the list's font
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (!m_boldFont.GetSafeHandle() && font) CreateBoldTwin(*font, m_boldFont);
    CImageList* images = GetImageList(LVSIL_SMALL);

    const int columns = GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        const bool colored = column < kColoredColumns;
        const COLORREF back = selected  ? GetThemeColor(kSelectBackRole)
                              : colored ? m_columnBackColors[column]
                                        : 0xFFFFFF;
        COLORREF text = selected ? GetThemeColor(kSelectTextRole) : colored ? m_columnTextColors[column] : 0;
        const UINT align = TextAlignOf(GetColumnFormat(column));

        CString cell = GetCellText(row, column);
        // The order matters, as a tag is found only at the start of what is left:
        // "<tab><b><red>Sum" gives an indented, bold, red "Sum".
        const bool indented = CutLeadingTag(cell, "<tab>");
        const bool bold = CutLeadingTag(cell, "<b>");
        if (CutLeadingTag(cell, "<gray>"))
            text = kGrayText;
        else if (CutLeadingTag(cell, "<red>"))
            text = kRedText;
        const bool bar = CutLeadingTag(cell, "<proz>");
        const int percent = bar ? std::atoi(cell) : 0;
        const CString padded = " " + cell + " ";

        CFont* oldFont = nullptr;
        if (bold && m_boldFont.GetSafeHandle()) oldFont = pDC->SelectObject(&m_boldFont);

        if (column == 0) {
            CRect icon;
            // With an indent the image takes the label's left edge, and the label then starts 20
            // pixels further right.
            GetSubItemRect(row, 0, indented ? LVIR_LABEL : LVIR_ICON, icon);
            pDC->FillSolidRect(&icon, back);
            const int image = GetCellImage(row, 0);
            if (image >= 0 && images)
                images->Draw(pDC, image, icon.TopLeft(), selected ? ILD_BLEND50 : ILD_TRANSPARENT);
        }
        CRect label;
        GetSubItemRect(row, column, LVIR_LABEL, label);
        if (indented) label.left += kIndent;
        pDC->FillSolidRect(&label, back);
        CRect area = label;
        if (column > 0) area.DeflateRect(3, 0);

        // In an area 100 wide, 40 percent gives 40 pixels, 2 percent is raised to 5 and 150
        // percent is cut to 100; an area 3 wide gets 3.
        if (bar) {
            // A bar never leaves its cell.
            const int width = std::min(std::max(area.Width() * percent / 100, kMinBar), std::max(area.Width(), 0));
            pDC->FillSolidRect(area.left, area.top + 2, width, area.Height() - 4, kBarColor);
        } else {
            pDC->SetTextColor(text);
            pDC->DrawText(padded, &area, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (oldFont) pDC->SelectObject(oldFont);
    }
    pDC->RestoreDC(saved);
    DrawRowFocus(*lpDrawItemStruct);
}

// The control erases first, then the bands go over its background; TRUE reports the erasing as
// done.
BOOL CNewListCtrl4::OnEraseBkgnd(CDC* pDC)
{
    Default();
    const int columns = GetColumnCount();
    if (columns <= 0) return TRUE;
    CRect client;
    GetClientRect(&client);
    int top = client.top;
    if (CHeaderCtrl* header = GetHeaderCtrl(); header && header->m_hWnd && header->IsWindowVisible()) {
        CRect h;
        header->GetWindowRect(&h);
        top += h.Height();
    }
    // The bands follow the horizontal scrolling: at position 30, widths of 100 and 50 give bands
    // from -30 to 70 and from 70 to 120.
    int x = -GetScrollPos(SB_HORZ);
    for (int column = 0; column < columns; ++column) {
        const int width = GetColumnWidth(column);
        const COLORREF color = column < kColoredColumns ? m_columnBackColors[column] : 0xFFFFFF;
        pDC->FillSolidRect(x, top, width, client.bottom - top, color);
        x += width;
    }
    return TRUE;
}
