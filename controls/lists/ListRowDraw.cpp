// CNewListCtrl3's drawing of one owner-drawn row: group, subgroup and separator rows, and
// ordinary rows cell by cell with their mark-up.
#include "controls/lists/NewListCtrl3.h"

#include "controls/look/LookTables.h"
#include "controls/widgets/WidgetSupport.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGreenText = 0x209000;
// A COLORREF holds red in its lowest byte, so 0xC0 is a dark red and not a blue.
constexpr COLORREF kRedText = 0xC0;
constexpr COLORREF kBarPositive = 0x64E032;
constexpr COLORREF kBarNegative = 0x5050E0;
constexpr COLORREF kDropLine = 0xA05014;
constexpr int kIndent = 20;
constexpr int kCheckImageWidth = 13;

void FillArea(CDC* dc, const CRect& r, COLORREF color)
{
    if (!r.IsRectEmpty()) dc->FillSolidRect(&r, color);
}

}  // namespace

// The colours a row is drawn in and how its images are drawn.
struct ListRowLook
{
    COLORREF back;
    COLORREF text;
    UINT imageStyle;
};

// Chooses the row's colours, creates the check images and bold font when first needed, and then
// lets the tag of column 0 decide between a band, a separator line and single cells. The drop mark
// comes after the row's content, and the focus frame last, so that neither is painted over.
void CNewListCtrl3::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& dis = *lpDrawItemStruct;
    // A negative itemID stands for no row, and a change of focus alone repaints nothing here.
    if (static_cast<int>(dis.itemID) < 0 || !(dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    CDC* dc = CDC::FromHandle(dis.hDC);
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const int row = static_cast<int>(dis.itemID);
    const BOOL selected = (dis.itemState & ODS_SELECTED) != 0;

    ListRowLook look{kWhite, 0, ILD_TRANSPARENT};
    // Selection wins over row colours. Mode 1 colours the whole row through the look, while mode 2
    // is applied in DrawCell to the image area of column 0.
    if (selected)
        look = {m_selectBackColor, m_selectTextColor, ILD_BLEND50};
    else if (m_nRowColorMode == 1)
        look = {GetRowBackColor(row), GetRowTextColor(row), ILD_TRANSPARENT};

    // A negative state means the style has not been read yet. The answer is then kept, so a later
    // change of the check box style shows only once the state is negative again.
    if (m_nCheckBoxState < 0) {
        m_nCheckBoxState = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? 1 : 0;
        if (m_nCheckBoxState && !m_checkImages.GetSafeHandle())
            m_checkImages.Create(GetThemeBitmapId(1), kCheckImageWidth, 1, kImageMaskColor);
    }
    if (!m_boldFont.GetSafeHandle()) {
        LOGFONT lf{};
        CFont* font = GetFont();
        if (!font) font = dc->GetCurrentFont();  // no font set: the one the row is drawn in
        if (font && font->GetLogFont(&lf)) {
            lf.lfWeight = FW_BOLD;
            m_boldFont.CreateFontIndirect(&lf);
        }
    }
    CImageList* images = GetImageList(LVSIL_SMALL);
    const int columns = std::max(GetColumnCount(), 1);
    CRect label0, icon0, bounds, lastLabel;
    GetItemRect(row, &label0, LVIR_LABEL);
    GetItemRect(row, &icon0, LVIR_ICON);
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    if (columns > 1)
        GetSubItemRect(row, columns - 1, LVIR_LABEL, lastLabel);
    else
        lastLabel = label0;
    // Runs from the label of column 0 to the right edge of the last column, leaving out the icon
    // area, which is filled separately.
    const CRect extent(label0.left, dis.rcItem.top, lastLabel.right, dis.rcItem.bottom);
    CFont* bold = m_boldFont.GetSafeHandle() ? &m_boldFont : nullptr;

    CString first = GetCellText(row, 0);
    const BOOL group = CutLeadingTag(first, "<group>");
    const BOOL subgroup = !group && CutLeadingTag(first, "<subgroup>");
    if (group || subgroup) {
        if (!selected)
            look = group ? ListRowLook{m_groupBackColor, m_groupTextColor, ILD_TRANSPARENT}
                         : ListRowLook{look.back, 0, ILD_TRANSPARENT};
        FillArea(dc, icon0, look.back);
        const int image = GetCellImage(row, 0);
        if (images && image >= 0) images->Draw(dc, image, icon0.TopLeft(), look.imageStyle);
        FillArea(dc, extent, look.back);
        CFont* old = group && bold ? dc->SelectObject(bold) : nullptr;
        dc->SetTextColor(look.text);
        CString text = " " + first + " ";
        CRect r = extent;
        dc->DrawText(text, -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (old) dc->SelectObject(old);
    } else if (first.GetLength() >= 6 && first.Left(6).CompareNoCase("<line>") == 0) {
        CPen pen(PS_SOLID, 1, selected ? m_selectBackColor : m_groupBackColor);
        dc->SelectObject(&pen);
        const int y = (icon0.top + icon0.bottom) / 2;
        dc->MoveTo(icon0.left + 1, y);
        dc->LineTo(extent.right, y);
    } else {
        for (int c = 0; c < columns; ++c) DrawCell(dc, row, c, look, label0, icon0, bounds);
    }

    // The drop target is marked by a dotted line along its top edge, 5 pixels in from either end.
    if (GetItemState(row, LVIS_DROPHILITED) & LVIS_DROPHILITED) {
        CPen pen(PS_DOT, 1, kDropLine);
        dc->SelectObject(&pen);
        dc->MoveTo(bounds.left + 5, bounds.top);
        dc->LineTo(lastLabel.right - 5, bounds.top);
    }
    // Restoring comes before the focus frame, so the frame is drawn with the context's own colours
    // and not with those of the last cell.
    dc->RestoreDC(saved);
    DrawRowFocus(dis);
}

void CNewListCtrl3::DrawRowFocus(const DRAWITEMSTRUCT& dis)
{
    if (!(dis.itemState & ODS_FOCUS)) return;
    const int row = static_cast<int>(dis.itemID);
    const int columns = std::max(GetColumnCount(), 1);
    CRect bounds, last;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    if (columns > 1)
        GetSubItemRect(row, columns - 1, LVIR_LABEL, last);
    else
        GetItemRect(row, &last, LVIR_LABEL);
    CRect frame(bounds.left, dis.rcItem.top, last.right, dis.rcItem.bottom);
    // The grid, drawn over the rows, takes their last pixel row and column.
    if (GetExtendedStyle() & LVS_EX_GRIDLINES) frame.DeflateRect(0, 0, 1, 1);
    ::DrawFocusRect(dis.hDC, &frame);
}

// Cuts the tags in a fixed order, "<b>", "<tab>", then one of colour or icon, and paints the
// backgrounds before the content. What is left is drawn as repeated icons, as a percentage bar or
// as text.
void CNewListCtrl3::DrawCell(CDC* dc, int row, int column, const ListRowLook& look, const CRect& label0,
                             const CRect& icon0, const CRect& bounds)
{
    const UINT align = TextAlignOf(GetColumnFormat(column));
    CString text = GetCellText(row, column);
    // The tag is cut first, so it never shows as text even when there is no bold font to draw
    // with.
    const BOOL isBold = CutLeadingTag(text, "<b>") && m_boldFont.GetSafeHandle();
    const BOOL indent = CutLeadingTag(text, "<tab>");
    COLORREF color = m_nRowColorMode == 1 ? GetRowTextColor(row) : look.text;
    BOOL iconCell = FALSE;
    CImageList* images = GetImageList(LVSIL_SMALL);
    if (CutLeadingTag(text, "<green>"))
        color = kGreenText;
    else if (CutLeadingTag(text, "<red>"))
        color = kRedText;
    else if (images && GetCellImage(row, column) >= 0 && CutLeadingTag(text, "<icon>"))
        iconCell = TRUE;
    const CString padded = " " + text + " ";
    CFont* old = isBold ? dc->SelectObject(&m_boldFont) : nullptr;
    dc->SetTextColor(color);

    if (column == 0) {
        if (m_nCheckBoxState == 1 && m_checkImages.GetSafeHandle()) {
            // An indented cell moves one place to the right: the check box takes the icon's place,
            // and the image below the label's.
            const CPoint at = (indent ? icon0.TopLeft() : bounds.TopLeft()) + CPoint(1, 1);
            m_checkImages.Draw(dc, GetCheck(row) ? 1 : 0, at, ILD_TRANSPARENT);
        }
        CRect area = indent ? label0 : icon0;
        FillArea(dc, area, look.back);
        if (m_nRowColorMode == 2) {
            CRect grown = area;
            grown.InflateRect(1, 1);
            FillArea(dc, grown, GetRowBackColor(row));
        }
        const int image = GetCellImage(row, 0);
        if (images && image >= 0) images->Draw(dc, image, area.TopLeft(), look.imageStyle);
    }
    CRect label = label0;
    if (column > 0) GetSubItemRect(row, column, LVIR_LABEL, label);
    // In column 0 the indent also keeps the fill below off the image just drawn at the label's
    // left edge, as long as that is no wider than 20 pixels.
    if (indent) label.left += kIndent;
    FillArea(dc, label, look.back);
    CRect area = label;
    if (column > 0) area.DeflateRect(3, 0);

    if (iconCell) {
        // The text is a count: "3" draws the image at offsets 0, 16 and 32, and a text without a
        // leading number draws none.
        const int count = std::atoi(text);
        const int image = GetCellImage(row, column);
        for (int i = 0; i < count; ++i)
            images->Draw(dc, image, area.TopLeft() + CPoint(16 * i, 0), look.imageStyle);
    } else if (padded.Left(7).CompareNoCase(" <proz>") == 0) {
        // The blank put before the text makes the prefix 7 characters long, so the number starts
        // at position 7.
        const int percent = std::atoi(padded.Mid(7));
        const int width = area.Width();
        // In an area 200 wide, -30 gives a bar of 60 in the negative colour, 1 is raised from 2 to
        // 5, and 100 is held at 198. The upper limit is applied last, so an area of 2 or less gets
        // no bar.
        const int bar = std::min(std::max(width * std::abs(percent) / 100, 5), width - 2);
        if (bar > 0)
            dc->FillSolidRect(CRect(area.left, area.top + 2, area.left + bar, area.bottom - 2),
                              percent >= 0 ? kBarPositive : kBarNegative);
    } else {
        CRect r = area;
        dc->DrawText(padded, -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (old) dc->SelectObject(old);
}
