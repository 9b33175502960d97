/*
 * Draws report rows that consist of a file picture and cells of marked-up words. A row stores only
 * an index into m_pictures; PictureIndex hands the index out, and LoadedPicture reads the file
 * when the row is first drawn. DrawItem paints the background, then the picture, then passes each
 * cell to DrawMarkupCell, which lays out all words before it draws them. GetPlainText and
 * GetCellWidth give the same cells without their tags, as text and as a width.
 */
#include "controls/spare/NewJpgListCtrl.h"

#include "controls/biglist/LineMarkup.h"
#include "controls/look/LookTables.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CNewJpgListCtrl, CNewListCtrl3)

BEGIN_MESSAGE_MAP(CNewJpgListCtrl, CNewListCtrl3)
ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

namespace {

constexpr int kPictureInset = 4;
constexpr int kTextIndent = 40;
constexpr int kIconWidthInColumn = 36;
constexpr int kMinRowHeight = 18;
constexpr int kSelectedRowRole = 33;
constexpr int kLinkRole = 44;
constexpr const char* kFace = "MS Sans Serif";

// "<br>" is not in this table because GetPlainText ends the text there instead of removing the
// tag.
constexpr const char* kPlainTags[] = {"<b>",   "</b>",  "<link>",  "</link>", "<u>",
                                      "</u>",  "<red>", "<green>", "<black>", "<gray>"};

// One laid-out word of a cell.
struct Word
{
    CString text;
    // Position before the alignment shift, which is known only once the whole line is laid out.
    int x;
    int width;
    int line;
    int font;  // bit 0 bold, bit 1 underlined
    COLORREF color;
};

}  // namespace

CNewJpgListCtrl::CNewJpgListCtrl() : m_linkColor(GetThemeColor(kLinkRole)) {}

CNewJpgListCtrl::~CNewJpgListCtrl() = default;

int CNewJpgListCtrl::PictureIndex(LPCTSTR path)
{
    const CString p = path ? path : "";
    if (p.IsEmpty()) return -1;
    // Entries are only appended here, never removed or reordered, so an index stored in a row
    // keeps meaning the same file. Two rows with one path share one loaded picture.
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (m_pictures[i].path.CompareNoCase(p) == 0) return static_cast<int>(i);
    m_pictures.push_back({p, nullptr, false});
    return static_cast<int>(m_pictures.size()) - 1;
}

CString CNewJpgListCtrl::GetPicturePath(int index) const
{
    if (index < 0 || index >= GetPictureCount()) return CString();
    return m_pictures[static_cast<size_t>(index)].path;
}

int CNewJpgListCtrl::AddPictureItem(LPCTSTR text, LPCTSTR path, int row)
{
    return AddItem(text, PictureIndex(path), row);
}

void CNewJpgListCtrl::SetItemPicture(int row, LPCTSTR path)
{
    SetItemImage(row, PictureIndex(path));
}

CSize CNewJpgListCtrl::FitIntoBox(int width, int height)
{
    // An empty or negative size gives 0 x 0. Otherwise 64 x 48 becomes 32 x 24, and 100 x 2
    // becomes 32 x 1, where the division alone would give 0.
    if (width <= 0 || height <= 0) return CSize(0, 0);
    if (width <= kPictureBox && height <= kPictureBox) return CSize(width, height);
    // The longer side becomes the box's; the other keeps the proportion (at least one pixel).
    if (width >= height) return CSize(kPictureBox, std::max(1, height * kPictureBox / width));
    return CSize(std::max(1, width * kPictureBox / height), kPictureBox);
}

CImage* CNewJpgListCtrl::LoadedPicture(int index)
{
    if (index < 0 || index >= GetPictureCount()) return nullptr;
    Picture& p = m_pictures[static_cast<size_t>(index)];
    if (!p.tried) {
        // Set before the load, so a missing or unreadable file is tried once and not at each
        // paint. To try again, the flag must be cleared.
        p.tried = true;
        auto image = std::make_unique<CImage>();
        if (SUCCEEDED(image->Load(p.path)) && !image->IsNull()) p.image = std::move(image);
    }
    // The table keeps ownership. The image lies on the heap, so the pointer holds even when the
    // vector grows.
    return p.image.get();
}

void CNewJpgListCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // At 18 or below the height already in the structure is left as it is.
    if (m_nRowHeight > kMinRowHeight) lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nRowHeight);
}

// Works in two passes, because right and centred lines can be shifted only when their full width
// is known. The first pass cuts the text into pieces, lets tags change the state and gives each
// word a position; the second draws line by line.
void CNewJpgListCtrl::DrawMarkupCell(CDC* pDC, const CString& text, const CRect& rect, UINT align)
{
    CFont fonts[4];
    // The index carries the style, bit 0 bold and bit 1 underlined, so fonts[3] has both.
    for (int f = 0; f < 4; ++f) CreatePointTextFont(fonts[f], pDC, 80, kFace, (f & 1) != 0, (f & 2) != 0);
    CFont* old = pDC->SelectObject(&fonts[0]);
    const int lineHeight = pDC->GetTextExtent("Abq").cy;

    std::vector<Word> words;
    bool bold = false, underline = false;
    // textColor is the colour outside links and color the one in use; "</link>" returns to
    // textColor, so red text goes on red after a link.
    COLORREF textColor = 0, color = 0;
    int x = rect.left, line = 0;
    auto place = [&](const CString& word) {
        const int font = (bold ? 1 : 0) | (underline ? 2 : 0);
        pDC->SelectObject(&fonts[font]);
        const int width = pDC->GetTextExtent(word).cx;
        // With a cell from 0 to 100, a word 30 wide at x 80 would end at 110 and goes to the next
        // line. A word at the start of a line stays there even when too wide, since a new line
        // would give it no more room; the clipping cuts it.
        if (x > rect.left && x + width > rect.right) {
            ++line;
            x = rect.left;
        }
        words.push_back({word, x, width, line, font, color});
        x += width;
    };
    CString rest = text, piece;
    for (MarkupPiece kind; (kind = CutMarkupPiece(rest, piece)) != MarkupPiece::kNone;) {
        if (kind == MarkupPiece::kWord) {
            place(piece);
            continue;
        }
        if (kind == MarkupPiece::kMissingEnd) {
            // The error is shown in the cell itself and ends the layout; the words placed before
            // it are still drawn.
            place("(error: missing endtag)");
            break;
        }
        const CString tag = piece;
        if (tag.CompareNoCase("<b>") == 0) bold = true;
        else if (tag.CompareNoCase("</b>") == 0) bold = false;
        else if (tag.CompareNoCase("<u>") == 0) underline = true;
        else if (tag.CompareNoCase("</u>") == 0) underline = false;
        else if (tag.CompareNoCase("<link>") == 0) underline = true, color = m_linkColor;
        else if (tag.CompareNoCase("</link>") == 0) underline = false, color = textColor;
        else if (tag.CompareNoCase("<br>") == 0) ++line, x = rect.left;
        else if (tag.CompareNoCase("<red>") == 0) textColor = color = 0x0000FF;
        else if (tag.CompareNoCase("<green>") == 0) textColor = color = 0x008C00;
        else if (tag.CompareNoCase("<black>") == 0) textColor = color = 0;
        else if (tag.CompareNoCase("<gray>") == 0) textColor = color = 0xC0C0C0;
        else {
            CString error;
            error.Format("(error: unknown token \"%s\")", tag);
            place(error);
        }
    }

    // The block counts as two lines however many there are: in a cell 40 high with lines of 13 the
    // first starts at 7. A single line therefore sits in the upper half, and further lines run
    // down until clipped.
    const int top = rect.top + (rect.Height() - 2 * lineHeight) / 2;
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rect);
    pDC->SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < words.size();) {
        size_t end = i;
        while (end < words.size() && words[end].line == words[i].line) ++end;
        // Words are stored from left to right, so the last one of the line marks its right end.
        const int used = words[end - 1].x + words[end - 1].width - rect.left;
        // A line using 60 of 100 pixels moves by 40 when right-aligned and by 20 when centred.
        const int shift = (align & DT_RIGHT)    ? rect.Width() - used
                          : (align & DT_CENTER) ? (rect.Width() - used) / 2
                                                : 0;
        for (; i < end; ++i) {
            const Word& w = words[i];
            pDC->SelectObject(&fonts[w.font]);
            pDC->SetTextColor(w.color);
            pDC->TextOut(w.x + shift, top + w.line * lineHeight, w.text);
        }
    }
    pDC->RestoreDC(saved);
    // The DC was saved with one of the local fonts selected, so RestoreDC brings that font back;
    // the caller's must be selected before the local ones are destroyed.
    pDC->SelectObject(old);
}

void CNewJpgListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    // An item id of all one bits, which stands for no item, turns into -1 here.
    if (row < 0) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = pDC->SaveDC();
    const CRect area = RowAreaToClientRight(this, lpDrawItemStruct->rcItem);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;

    CImage* picture = LoadedPicture(GetCellImage(row, 0));
    CRect shown;
    if (picture) {
        const CSize size = FitIntoBox(picture->GetWidth(), picture->GetHeight());
        // Centres the picture in its 32 x 32 box: one of 32 x 24 lies 4 pixels from the row's left
        // and 8 from its top.
        shown = CRect(CPoint(area.left + kPictureInset + (kPictureBox - size.cx) / 2,
                             area.top + kPictureInset + (kPictureBox - size.cy) / 2),
                      size);
    }
    // The fill keeps off the picture.
    const int unclipped = pDC->SaveDC();
    if (picture) pDC->ExcludeClipRect(&shown);
    pDC->FillSolidRect(&area, selected ? GetThemeColor(kSelectedRowRole) : m_rowBackColor);
    // The exclusion must end before the picture is drawn, or the picture would be clipped away
    // itself.
    pDC->RestoreDC(unclipped);
    if (picture) {
        // HALFTONE averages the source pixels, which keeps a shrunken picture smooth.
        pDC->SetStretchBltMode(HALFTONE);
        picture->Draw(pDC->m_hDC, shown);
    }

    const int columns = GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        CRect r;
        if (!GetSubItemRect(row, column, LVIR_LABEL, r)) continue;
        // The first column starts behind the picture: 4 inset, 32 box and 4 gap make 40.
        if (column == 0) r.left = area.left + kTextIndent;
        r.DeflateRect(0, 4);
        DrawMarkupCell(pDC, GetCellText(row, column), r, TextAlignOf(GetColumnFormat(column)));
    }
    pDC->RestoreDC(saved);
}

CString CNewJpgListCtrl::GetPlainText(int row, int column)
{
    CString text = GetCellText(row, column);
    for (const char* tag : kPlainTags) text.Replace(tag, "");
    // Only the first line is kept: "<b>One</b><br>Two" gives "One".
    for (const char* end : {"<br>", "\n"})
        if (const int at = text.Find(end); at >= 0) text = text.Left(at);
    return text;
}

int CNewJpgListCtrl::GetCellWidth(int row, int column)
{
    // One "<b>" anywhere makes the whole text count as bold, so a partly bold cell comes out
    // rather too wide than too narrow.
    const int width = GetCellText(row, column).Find("<b>") >= 0
                          ? MeasurePointText(this, GetPlainText(row, column), 80, kFace, true)
                          : CNewListCtrl3::GetCellWidth(row, column);
    return column == 0 ? width + kIconWidthInColumn : width;
}
