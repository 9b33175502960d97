/*
 * Draws the rows of an owner-drawn list with an icon and marked-up text, and supplies the same
 * cells as plain text for measuring and CSV export. DrawItem splits each cell into at most two
 * lines and hands them to DrawMarkupText, which collects tokens from NextMarkupToken before it
 * draws anything. The text getters share the line splitting but strip the tags by replacement
 * instead of parsing them. Clicks in the check column toggle a row's check mark and are reported
 * to the parent by a posted message.
 */
#include "controls/biglist/BigListCtrl.h"

#include "controls/biglist/LineMarkup.h"
#include "controls/lists/ListCsv.h"
#include "controls/look/LookTables.h"
#include "controls/widgets/ImageStrip.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CBigListCtrl, CNewListCtrl3)

BEGIN_MESSAGE_MAP(CBigListCtrl, CNewListCtrl3)
ON_NOTIFY_REFLECT(NM_CLICK, &CBigListCtrl::OnClick)
END_MESSAGE_MAP()

namespace {

constexpr int kIconSize = 32;
constexpr int kIconIndent = 2;
constexpr int kTextIndent = 40;
constexpr int kSecondLineDrop = 14;
constexpr int kIconWidthInColumn = 36;
constexpr COLORREF kBottomLineColor = 0xC4C4C4;
constexpr int kSelectedRowRole = 33;
constexpr int kLinkRole = 44;
constexpr int kIconStripRole = 7;

// The tags in token-kind order (kind = index + 1).
constexpr const char* kTags[] = {"<b>",   "<u>",     "<link>",  "<big>",      "<red>",
                                 "<green>", "<black>", "<gray>", "<strikeout>"};

CString WithoutTags(CString text)
{
    for (const char* tag : kTags) text.Replace(tag, "");
    return text;
}

// The first two lines of a cell (the second empty when there is none); TRUE when it has more than
// one line.
bool SplitLines(const CString& raw, CString& first, CString& second)
{
    const int nl = raw.Find('\n');
    if (nl < 0) {
        first = raw;
        second.Empty();
        return false;
    }
    first = raw.Left(nl);
    second = raw.Mid(nl + 1);
    const int next = second.Find('\n');
    if (next >= 0) second = second.Left(next);
    return true;
}

}  // namespace

// The link colour and the icon strip's id are taken from the theme once, here; the selection
// colour is looked up at each draw.
CBigListCtrl::CBigListCtrl() : m_linkColor(GetThemeColor(kLinkRole)), m_nIconBitmapId(GetThemeBitmapId(kIconStripRole))
{
}

CBigListCtrl::~CBigListCtrl() = default;

BOOL CBigListCtrl::NextMarkupToken(CString& remaining, int& kind, CString& token)
{
    // The kind stays kWord unless a known tag is found, so both error texts are drawn like
    // ordinary words and show up in the cell.
    kind = kWord;
    switch (CutMarkupPiece(remaining, token)) {
        case MarkupPiece::kNone:
            return FALSE;
        case MarkupPiece::kWord:
            return TRUE;
        case MarkupPiece::kMissingEnd:
            token = "(error: missing endtag)";
            return TRUE;
        case MarkupPiece::kTag:
            break;
    }
    for (int i = 0; i < static_cast<int>(std::size(kTags)); ++i)
        if (token.CompareNoCase(kTags[i]) == 0) {
            // Relies on kTags and the MarkupToken enum having the same order: "<link>" at index 2
            // becomes 3, which is kLink. A new tag needs its place in both.
            kind = i + 1;
            return TRUE;
        }
    // Format writes into token, so the tag it prints has to come from a copy.
    const CString tag = token;
    token.Format("(error: unknown token \"%s\")", tag);
    return TRUE;
}

// The font and colour are settled only after the whole line is read, so a tag also affects the
// words before it. Among several colour tags the last one wins: "<red>a<green>b" is drawn all in
// green. Colours are in COLORREF order, with red in the lowest byte, hence 0xC0 for red.
void CBigListCtrl::DrawMarkupText(const CString& line, CDC* pDC, UINT flags, const CRect& rect)
{
    CString text, token, rest = line;
    int kind = kWord;
    bool bold = false, underline = false, big = false, strikeOut = false;
    COLORREF color = 0;
    while (NextMarkupToken(rest, kind, token)) {
        switch (kind) {
            case kWord: text += token; break;
            case kBold: bold = true; break;
            case kUnderline: underline = true; break;
            case kLink: underline = true; color = m_linkColor; break;
            case kBig: big = true; break;
            case kRed: color = 0xC0; break;
            case kGreen: color = 0x209000; break;
            case kBlack: color = 0; break;
            case kGray: color = 0x808080; break;
            case kStrikeOut: strikeOut = true; break;
        }
    }
    CFont font;
    CreatePointTextFont(font, pDC, big ? 100 : 80, "MS Shell Dlg", bold, underline, strikeOut);
    CRect r = rect;
    r.DeflateRect(4, 0);
    if (!big) r.top += 2;
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(color);
    // DT_NOPREFIX keeps an "&" in the text visible instead of turning it into an underline.
    pDC->DrawText(text, &r, flags | DT_NOPREFIX);
    // The local font must be out of the device context before it is destroyed at the end of this
    // method.
    pDC->SelectObject(old);
}

void CBigListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    // An item id of -1, which stands for no item, turns negative in the cast.
    if (row < 0) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int saved = pDC->SaveDC();
    const CRect area = RowAreaToClientRight(this, lpDrawItemStruct->rcItem);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&area, selected ? GetThemeColor(kSelectedRowRole) : m_backColor);

    // The strip is loaded on the first draw and tried just once, so a failed load is not repeated
    // for every painted row. With a bitmap id of 0 this block is skipped and rows show their text
    // without an icon.
    if (!m_icons.GetSafeHandle() && m_nIconBitmapId) {
        if (!m_bIconsTried) {
            m_bIconsTried = TRUE;
            AddImageStrip(m_icons, m_nIconBitmapId, kIconSize);
        }
        if (!m_icons.GetSafeHandle()) {
            // Without its icons a row shows its background only.
            pDC->RestoreDC(saved);
            return;
        }
    }
    const int image = GetCellImage(row, 0);
    if (image >= 0 && m_icons.GetSafeHandle())
        m_icons.Draw(pDC, image, CPoint(area.left + kIconIndent, area.top + kIconIndent), ILD_TRANSPARENT);

    const int columns = GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        CRect r;
        if (!GetSubItemRect(row, column, LVIR_LABEL, r)) continue;
        r.DeflateRect(0, 2);
        if (column == 0) r.left += kTextIndent;
        const UINT align = TextAlignOf(GetColumnFormat(column));
        CString first, second;
        if (!SplitLines(GetCellText(row, column), first, second)) {
            // A cell with a single line may wrap within the row; with two lines each is kept to
            // one line, because the second starts at a fixed 14 pixels below the first.
            DrawMarkupText(first, pDC, align | DT_WORDBREAK, r);
            continue;
        }
        DrawMarkupText(first, pDC, align | DT_SINGLELINE, r);
        r.top += kSecondLineDrop;
        DrawMarkupText(second, pDC, align | DT_SINGLELINE, r);
    }

    // Drawn after the texts, on the last pixel row of the area, so that they cannot cover it.
    if (m_bBottomLine) pDC->FillSolidRect(area.left, area.bottom - 1, area.Width(), 1, kBottomLineColor);
    pDC->RestoreDC(saved);
    // Comes after RestoreDC, so the focus frame is drawn with the device context's original
    // settings rather than those left by the text drawing.
    if (lpDrawItemStruct->itemState & ODS_FOCUS) ::DrawFocusRect(lpDrawItemStruct->hDC, &area);
}

CString CBigListCtrl::GetPlainText(int row, int column)
{
    CString first, second;
    SplitLines(GetCellText(row, column), first, second);
    return WithoutTags(first);
}

CString CBigListCtrl::GetExportText(int row, int column)
{
    CString first, second;
    SplitLines(GetCellText(row, column), first, second);
    CString text = WithoutTags(first);
    if (!second.IsEmpty()) text += " " + WithoutTags(second);
    return text;
}

int CBigListCtrl::WriteCsvFile(LPCTSTR path)
{
    return WriteListCsv(*this, path, [this](int row, int column) { return GetExportText(row, column); }) ? 1 : 0;
}

// Tags are looked for in the whole raw cell, but the big or bold measurement covers the first
// line's plain text only. Cells without these two tags are left to the base class. Column 0 gets
// 36 pixels more for the icon.
int CBigListCtrl::GetCellWidth(int row, int column)
{
    const CString raw = GetCellText(row, column);
    const bool big = raw.Find("<big>") >= 0;
    const bool bold = raw.Find("<b>") >= 0;
    int width;
    if (big || bold)
        width = MeasurePointText(this, GetPlainText(row, column), big ? 100 : 80, "MS Sans Serif", bold);
    else
        width = CNewListCtrl3::GetCellWidth(row, column);
    return column == 0 ? width + kIconWidthInColumn : width;
}

void CBigListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The click's point, in client coordinates, as the list reports it.
    const CPoint pt = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->ptAction;
    // The click has to pass two tests: its x within the check column, and its y from 2 to 15
    // pixels below the top of the first selected row. With that row's top at 72, y from 74 to 87
    // toggles it and 88 does not.
    if (pt.x < m_nCheckLeft || pt.x > m_nCheckRight) return;
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    CRect r;
    if (!GetItemRect(row, &r, LVIR_BOUNDS)) return;
    const int below = pt.y - r.top;
    if (below < 2 || below > 15) return;
    // A check state other than 1 becomes checked, and 1 becomes unchecked.
    SetCheck(row, GetCheck(row) != 1);
    RedrawItems(row, row);
    // Posted rather than sent, so the parent handles it after this click handler has returned.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_BIGLIST_CHECKED, static_cast<WPARAM>(GetDlgCtrlID()), static_cast<LPARAM>(row));
}
