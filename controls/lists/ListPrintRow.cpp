// Printing one row of a report list into a context, the page header and row rectangles of the
// simple printout, and the drag image of a row.
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/NewListCtrl3.h"
#include "controls/widgets/WidgetSupport.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF kShade = RGB(230, 230, 230);
constexpr COLORREF kTitleBand = RGB(0, 0, 128);
constexpr COLORREF kGroupBand = RGB(164, 204, 255);
constexpr COLORREF kGreen = RGB(0, 144, 32);
constexpr COLORREF kRed = RGB(192, 0, 0);
constexpr COLORREF kDragMask = RGB(128, 0, 128);
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX prints an ampersand as
// itself instead of underlining the next character.
constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// The prefixes a printed data cell cuts: "<b>" and "<tab>" without effect, then a colour.
BOOL CutCellMarkup(CString& text, COLORREF& color)
{
    // The order of the cuts is the order the tags must stand in: "<b><tab><red>5" prints a red 5,
    // while in "<red><b>5" the "<b>" stays in the printed text. Without a colour tag the answer is
    // FALSE and color is left untouched.
    CutLeadingTag(text, "<b>");
    CutLeadingTag(text, "<tab>");
    if (CutLeadingTag(text, "<green>")) {
        color = kGreen;
        return TRUE;
    }
    if (CutLeadingTag(text, "<red>")) {
        color = kRed;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

UINT CNewListCtrl2::TextAlignOf(int columnFormat)
{
    switch (columnFormat & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT:
            return DT_RIGHT;
        case LVCFMT_CENTER:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

BOOL CNewListCtrl2::CreatePrintFont(CFont& font, CDC* pDC, int points, int weight, BOOL bUnderline,
                                    LPCTSTR face)
{
    font.DeleteObject();
    LOGFONT lf{};
    // CreatePointFontIndirect reads lfHeight in tenths of a point and converts it for the context,
    // so 12 points go in as 120.
    lf.lfHeight = points * 10;
    lf.lfWeight = weight;
    lf.lfUnderline = bUnderline ? 1 : 0;
    // The copy stops one byte short of the buffer, and the structure was zeroed above, so a face
    // name that is too long is cut but still terminated.
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return font.CreatePointFontIndirect(&lf, pDC);
}

// Prints one line of cells: row -1 takes the column titles, all centred, row -2 the footer texts,
// and other values the cells of that row. widths needs an entry for each column reached. With
// bMarkup FALSE the tags of a data cell are printed as text.
void CNewListCtrl2::PrintCells(CDC* pDC, const CRect& rect, const int* widths, int gap, int row,
                               COLORREF text, BOOL bMarkup)
{
    pDC->SetTextColor(text);
    int x = rect.left;
    for (int i = 0; i < m_nColumnCount && x < rect.right; ++i) {
        // With rect from 0 to 100, widths of 60 and a gap of 5, the first cell spans 0 to 60 and
        // the second 65 to 100 instead of 125; a third would start at 130, so the loop ends before
        // it.
        CRect cell(x, rect.top, std::min<int>(x + widths[i], rect.right), rect.bottom);
        x += widths[i] + gap;
        UINT align = TextAlignOf(GetColumnFormat(i));
        CString value;
        if (row == -1) {
            value = GetColumnTitle(i);
            align = DT_CENTER;
        } else if (row == -2) {
            value = m_pFooter ? m_pFooter->GetColumnText(i) : CString();
        } else {
            value = GetCellText(row, i);
            // color has no value until CutCellMarkup answers TRUE, so it may be used only in that
            // case.
            if (COLORREF color; bMarkup && CutCellMarkup(value, color)) pDC->SetTextColor(color);
        }
        // A cell the page edge narrows is cut at its end with a mark, never at its start.
        if (!value.IsEmpty()) pDC->DrawText(value, &cell, align | kCellFormat | DT_END_ELLIPSIS);
        // A coloured cell must not pass its colour on to the next one.
        if (row >= 0) pDC->SetTextColor(text);
    }
}

void CNewListCtrl2::PrintRow(CDC* pDC, const CRect& rect, const int* widths, int gap, int row, BOOL bShade)
{
    if (!pDC || !widths) return;
    // The colours, background mode and selected objects changed below go back to the caller's
    // state through the matching RestoreDC.
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    COLORREF text = RGB(0, 0, 0);
    if (row == -1 || row == -2) {
        pDC->FillSolidRect(&rect, kTitleBand);
        text = RGB(255, 255, 255);
    } else if (bShade) {
        pDC->FillSolidRect(&rect, kShade);
    }
    PrintCells(pDC, rect, widths, gap, row, text, FALSE);
    pDC->RestoreDC(saved);
}

// Adds group, subgroup and separator rows and cell mark-up to the base printing. The text of the
// first column alone decides the kind of row, and a group's text runs across the full width. For
// data rows bShade has no effect here.
void CNewListCtrl3::PrintRow(CDC* pDC, const CRect& rect, const int* widths, int gap, int row, BOOL bShade)
{
    // Titles, footer and null arguments go to the base method, which repeats the null check.
    if (row < 0 || !pDC || !widths) {
        CNewListCtrl2::PrintRow(pDC, rect, widths, gap, row, bShade);
        return;
    }
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    CString first = GetCellText(row, 0);
    const BOOL group = CutLeadingTag(first, "<group>");
    if (group || CutLeadingTag(first, "<subgroup>")) {
        if (group) pDC->FillSolidRect(&rect, kGroupBand);
        CRect band(rect);
        if (!first.IsEmpty()) pDC->DrawText(first, &band, DT_LEFT | kCellFormat);
    } else if (first.Left(6).CompareNoCase("<line>") == 0) {
        CPen pen(PS_SOLID, 4, kGroupBand);
        pDC->SelectObject(&pen);
        const int y = (rect.top + rect.bottom) / 2;
        pDC->MoveTo(rect.left, y);
        pDC->LineTo(rect.right, y);
        // The stock pen replaces the local one before that is destroyed at the end of this block;
        // RestoreDC comes too late for it, and a pen still selected could not be deleted.
        pDC->SelectStockObject(BLACK_PEN);
    } else {
        PrintCells(pDC, rect, widths, gap, row, RGB(0, 0, 0), TRUE);
    }
    pDC->RestoreDC(saved);
}

void CNewListCtrl2::PrintPageHeader(CDC* pDC, const CRect& rect, int page, int pages, LPCTSTR title,
                                    int fontSize)
{
    if (!pDC) return;
    const int saved = pDC->SaveDC();
    CFont font;
    CreatePrintFont(font, pDC, fontSize, FW_BOLD, FALSE, "Arial");
    pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    CRect r(rect);
    pDC->DrawText(title ? title : "", &r, DT_LEFT | kCellFormat);
    CString label;
    label.Format("Seite %d/%d", page, pages);
    r = rect;
    pDC->DrawText(label, &r, DT_RIGHT | kCellFormat);
    // This also deselects the font, which is destroyed only afterwards, on leaving the method.
    pDC->RestoreDC(saved);
}

void CNewListCtrl2::GetPrintRowRect(CRect& result, int index, int left, int top, int right, int bottom,
                                    int rowHeight)
{
    (void)bottom;
    // Each row ends where the next begins: with top 100 and rowHeight 20, index 2 covers 140 to
    // 160. Nothing is clipped at the bottom, so the caller has to stop at the end of the page.
    result.SetRect(left, top + index * rowHeight, right, top + (index + 1) * rowHeight);
}

// Draws the row into a bitmap of its own and rebuilds pImages with that single picture. The answer
// is the picture's offset for dragging; a null list, a bad row or a missing rectangle gives (0, 0)
// and leaves pImages unchanged.
CPoint CNewListCtrl3::CreateRowDragImage(int row, CImageList* pImages)
{
    CRect bounds;
    if (!pImages || row < 0 || row >= GetItemCount() || !GetItemRect(row, &bounds, LVIR_BOUNDS))
        return CPoint(0, 0);
    const int width = std::max(bounds.Width(), 1);
    const int height = std::max(bounds.Height(), 1);
    CClientDC screen(this);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    CFont* oldFont = GetFont() ? mem.SelectObject(GetFont()) : nullptr;
    mem.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(RGB(0, 0, 0));
    CImageList* small = GetImageList(LVSIL_SMALL);
    const int image = GetItemImage(row);
    if (small && image >= 0) {
        CRect icon;
        GetItemRect(row, &icon, LVIR_ICON);
        small->Draw(&mem, image, CPoint(icon.left - bounds.left, icon.top - bounds.top), ILD_TRANSPARENT);
    }
    for (int c = 0; c < std::max(m_nColumnCount, 1); ++c) {
        CRect cell;
        if (c == 0)
            GetItemRect(row, &cell, LVIR_LABEL);
        else
            GetSubItemRect(row, c, LVIR_LABEL, cell);
        // The list's rectangles are in client coordinates, whereas the bitmap starts at the row's
        // top left corner.
        cell.OffsetRect(-bounds.left, -bounds.top);
        const CString text = " " + GetPlainText(row, c) + " ";
        mem.DrawText(text, &cell, TextAlignOf(GetColumnFormat(c)) | kCellFormat);
    }
    if (oldFont) mem.SelectObject(oldFont);
    // The bitmap has to leave the memory context before Add reads it below, as an image list
    // cannot take a bitmap that is still selected.
    mem.SelectObject(oldBitmap);
    pImages->DeleteImageList();
    pImages->Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 1);
    // Only pixels in the mask colour turn transparent; the white background differs from it and
    // stays part of the picture.
    pImages->Add(&bitmap, kDragMask);
    CHeaderCtrl* header = GetHeaderCtrl();
    CRect headerRect;
    if (header && header->GetSafeHwnd()) header->GetWindowRect(&headerRect);
    // Row positions count from the client area's top, header included, and the header's height is
    // added on top of that.
    return CPoint(bounds.left + 2, bounds.top + headerRect.Height());
}
