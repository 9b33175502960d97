/*
 * Runs a report list on top of the common list-view control: columns with value types, cell
 * access, sorting, width layout and a footer strip that follows the columns. SetColumnCount comes
 * first, because it sizes the type and base-width vectors that the column setters index. The width
 * setters fill the base widths, and LayoutColumns spreads them over the client width, again after
 * each resize, until the user drags a divider. Sorting takes one key per distinct item data value
 * through GetPlainText and compares those. Scrolling and column changes are copied to the footer,
 * while selection changes and command keys are posted to the parent.
 */
#include "controls/lists/NewListCtrl2.h"

#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/ListDateSort.h"
#include "controls/lists/ListSortKeys.h"
#include "controls/look/LookTables.h"
#include "controls/widgets/WidgetSupport.h"
#include "core/lang/LangString.h"
#include "core/text/Look.h"
#include "core/text/Money.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CNewListCtrl2, CListCtrl)

BEGIN_MESSAGE_MAP(CNewListCtrl2, CListCtrl)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_LIST_RELAYOUT, &CNewListCtrl2::OnRelayout)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CNewListCtrl2::OnColumnClick)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CNewListCtrl2::OnItemChanged)
ON_NOTIFY_REFLECT(NM_RCLICK, &CNewListCtrl2::OnRightClick)
END_MESSAGE_MAP()

namespace {

constexpr int kTitleTextMax = 80;   // buffer: 79 characters and the terminator
// ApplyBaseWidths adds this to column 0 and GetColumnWidthChars takes it off again, so both must
// use the same value.
constexpr int kCheckBoxWidth = 20;

// The depth is 256 for a number of colours but 24 for bits per pixel; any other value gives a
// 4-bit list.
UINT ImageColorFlag(int colorDepth)
{
    if (colorDepth == 256) return ILC_COLOR8;
    if (colorDepth == 24) return ILC_COLOR24;
    return ILC_COLOR4;
}

// The keys of one sort, taken once per row; the comparison finds them by item data. A value
// that several rows carry reads the first of them, as a search by item data would.
template <class Key>
struct RowKeys
{
    // Holds positions in keys, not pointers, so the entries stay right while the vector grows.
    std::unordered_map<LPARAM, size_t> index;
    std::vector<Key> keys;

    // keys.size() is read before the push, so it is the position the new key will get. Rows with
    // data 7, 7, 9 give the index 7 to 0 and 9 to 1 and two keys; makeKey does not run for the
    // second 7.
    template <class MakeKey>
    void Take(CListCtrl& list, MakeKey makeKey)
    {
        const int count = list.GetItemCount();
        keys.reserve(static_cast<size_t>(count));
        for (int row = 0; row < count; ++row) {
            const auto data = static_cast<LPARAM>(list.GetItemData(row));
            if (index.emplace(data, keys.size()).second) keys.push_back(makeKey(row, data));
        }
    }
    // Null for a value that no row carried when Take ran. The pointer holds only while keys is
    // unchanged.
    const Key* Find(LPARAM data) const
    {
        const auto it = index.find(data);
        return it == index.end() ? nullptr : &keys[it->second];
    }
};

// type must be set before Take, whose key maker reads it. The object lives on the stack of
// SortByColumn, which is enough because SortItems returns only when the sort is done.
struct KeyedSort : RowKeys<ListSortKey>
{
    int type = 0;
    int columnCount = 0;
    BOOL tieBreak = TRUE;

    // The list passes back the address given to SortItems as its third argument, which is how this
    // static function reaches the keys. An unknown item data value compares as a default key.
    static int CALLBACK Compare(LPARAM a, LPARAM b, LPARAM self)
    {
        const auto* s = reinterpret_cast<const KeyedSort*>(self);
        static const ListSortKey empty;
        const ListSortKey* ka = s->Find(a);
        const ListSortKey* kb = s->Find(b);
        return CompareListSortKeys(ka ? *ka : empty, kb ? *kb : empty, s->type, s->columnCount, s->tieBreak);
    }
};

// The date keys of one sort by CompareListRowsByDate.
struct KeyedDateSort : RowKeys<ListDateKey>
{
    static int CALLBACK Compare(LPARAM a, LPARAM b, LPARAM self)
    {
        const auto* s = reinterpret_cast<const KeyedDateSort*>(self);
        const ListDateKey* ka = s->Find(a);
        const ListDateKey* kb = s->Find(b);
        return ka && kb ? CompareListDateKeys(*ka, *kb) : 0;
    }
};

}  // namespace

CNewListCtrl2::CNewListCtrl2() = default;
CNewListCtrl2::~CNewListCtrl2() = default;

// ---- virtual slots ---------------------------------------------------------------------------

CString CNewListCtrl2::GetPlainText(int row, int column)
{
    // Without mark-up to strip, the plain text is the cell text; a derived list overrides this,
    // and sorting, sums and auto-fit follow.
    return GetCellText(row, column);
}

int CNewListCtrl2::MeasureText(CDC* pDC, const CString& text)
{
    return pDC ? pDC->GetTextExtent(text).cx : 0;
}

int CNewListCtrl2::GetCellWidth(int row, int column)
{
    return GetStringWidth(GetPlainText(row, column));
}

void CNewListCtrl2::SetColumnCount(int count)
{
    // A negative count is treated as 0, which keeps the casts to size_t below valid.
    count = std::max(count, 0);
    // When the list grows, the strip gets its cells before the columns are inserted; when it
    // shrinks, it loses them only after the columns are gone. Header notifications in between
    // reach OnNotify, which addresses footer cells by column index. The footer texts are cleared
    // even if the count stays the same.
    if (m_pFooter && count >= m_nColumnCount) {
        m_pFooter->SetColumnCount(count);
        for (int i = 0; i < count; ++i) m_pFooter->SetColumnText(i, "", FALSE);
    }
    // Types and base widths are reset even for an unchanged count, so callers set both again
    // afterwards. Until then the widths add up to 0 and LayoutColumns does nothing.
    m_columnTypes.assign(static_cast<size_t>(count), 0);
    m_baseWidths.assign(static_cast<size_t>(count), 0);
    // Columns made anew are laid out by the width setters again: a divider the user dragged
    // belonged to the old ones, and a new column would otherwise stay 0 pixels wide.
    m_bColumnResized = 0;
    if (count == m_nColumnCount || !m_hWnd) {
        m_nColumnCount = count;
        return;
    }
    // Taken before the loop, which changes m_nColumnCount. Columns are deleted from the end so the
    // remaining indices stay valid: going from 5 to 3 deletes column 4, then column 3.
    const BOOL fewer = count < m_nColumnCount;
    while (m_nColumnCount > count) DeleteColumn(--m_nColumnCount);
    if (m_pFooter && fewer) {
        m_pFooter->SetColumnCount(count);
        for (int i = 0; i < count; ++i) m_pFooter->SetColumnText(i, "", FALSE);
    }
    // New columns start with no title and width 0; SetColumn and one of the width setters fill
    // them in.
    while (m_nColumnCount < count) {
        InsertColumn(m_nColumnCount, "", LVCFMT_LEFT, 0, m_nColumnCount);
        ++m_nColumnCount;
    }
}

// ---- set-up ----------------------------------------------------------------------------------

BOOL CNewListCtrl2::AttachDlgItem(UINT id, CWnd* pDialog)
{
    // The styles below need the window handle, so they are set only once subclassing has
    // succeeded.
    if (!SubclassDlgItem(id, pDialog)) return FALSE;
    // Keeps the selection visible while another control has the focus.
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    return TRUE;
}

void CNewListCtrl2::SetSmallImages(UINT bitmapId, int colorDepth)
{
    // The old images go first because Create expects an object without a list. On the paths
    // without new images the control is given null, so it does not keep the deleted handle.
    m_smallImages.DeleteImageList();
    if (bitmapId == 0 || !m_hWnd) {
        if (m_hWnd) SetImageList(nullptr, LVSIL_SMALL);
        return;
    }
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) {
        SetImageList(nullptr, LVSIL_SMALL);
        return;
    }
    UINT flags = ImageColorFlag(colorDepth);
    BITMAP info{};
    // The depth of the loaded bitmap outranks colorDepth: with 24 bits or more, a 4- or 8-bit list
    // would lose colours.
    if (bitmap.GetBitmap(&info) && info.bmBitsPixel >= 24) flags = ILC_COLOR24;
    // Add cuts the bitmap into 16-pixel-wide images, so one 64 pixels wide gives four. Pixels in
    // kImageMaskColor become transparent.
    m_smallImages.Create(16, 16, flags | ILC_MASK, 4, 4);
    m_smallImages.Add(&bitmap, kImageMaskColor);
    SetImageList(&m_smallImages, LVSIL_SMALL);
}

void CNewListCtrl2::SetLargeImages(UINT bitmapId, int colorDepth, int width, int height)
{
    m_largeImages.DeleteImageList();
    CBitmap bitmap;
    if (!m_hWnd || !bitmap.LoadBitmap(bitmapId)) return;
    // Here the caller gives the image size, and the bitmap is cut into pieces of that width.
    m_largeImages.Create(width, height, ImageColorFlag(colorDepth) | ILC_MASK, 4, 4);
    m_largeImages.Add(&bitmap, kImageMaskColor);
    SetImageList(&m_largeImages, LVSIL_NORMAL);
}

void CNewListCtrl2::SetContextMenu(UINT menuId, CWnd* pTarget)
{
    m_nContextMenu = menuId;
    m_pContextTarget = pTarget;
}

// ---- columns ---------------------------------------------------------------------------------

BOOL CNewListCtrl2::SetColumn(int column, LPCTSTR title, int format, int type)
{
    // The range test also guards the index into m_columnTypes, which SetColumnCount sizes to the
    // column count.
    if (column < 0 || column >= m_nColumnCount) return FALSE;
    m_columnTypes[static_cast<size_t>(column)] = type;
    LVCOLUMN col{};
    col.mask = LVCF_FMT | LVCF_TEXT;
    col.fmt = format;
    // The structure wants a writable pointer, but setting a column only reads the text.
    col.pszText = const_cast<LPTSTR>(title ? title : "");
    if (m_pFooter) m_pFooter->SetColumnAlign(column, TextAlignOf(format));
    return CListCtrl::SetColumn(column, &col);
}

BOOL CNewListCtrl2::SetColumnById(int column, UINT stringId, int format, int type)
{
    CLangString title;
    title.LoadString(stringId);
    return SetColumn(column, title, format, type);
}

BOOL CNewListCtrl2::SetColumnTitles(UINT firstStringId)
{
    // Column i takes string firstStringId + i, so with 500 as the first, column 2 gets 502. A
    // string that cannot be loaded leaves its column as it was. The others become left-aligned
    // text columns, so formats and types have to be set after this call.
    for (int i = 0; i < m_nColumnCount; ++i) {
        CLangString title;
        if (title.LoadString(firstStringId + static_cast<UINT>(i)))
            SetColumn(i, title, LVCFMT_LEFT, kColText);
    }
    return TRUE;
}

void CNewListCtrl2::SetColumnFormat(int column, int format)
{
    // Only the format is in the mask, so title and value type stay as they are.
    if (column < 0 || column >= m_nColumnCount) return;
    LVCOLUMN col{};
    col.mask = LVCF_FMT;
    col.fmt = format;
    CListCtrl::SetColumn(column, &col);
    if (m_pFooter) m_pFooter->SetColumnAlign(column, TextAlignOf(format));
}

void CNewListCtrl2::SetColumnType(int column, int type)
{
    if (column >= 0 && column < m_nColumnCount) m_columnTypes[static_cast<size_t>(column)] = type;
}

int CNewListCtrl2::GetColumnTypeOf(int column) const
{
    // Checked against the vector itself; a column outside it sorts as text.
    if (column < 0 || column >= static_cast<int>(m_columnTypes.size())) return kColText;
    return m_columnTypes[static_cast<size_t>(column)];
}

CString CNewListCtrl2::GetColumnTitle(int column)
{
    char buffer[kTitleTextMax] = {};
    LVCOLUMN col{};
    col.mask = LVCF_TEXT;
    col.pszText = buffer;
    col.cchTextMax = kTitleTextMax;
    if (!GetColumn(column, &col)) return CString();
    return CString(buffer);
}

int CNewListCtrl2::GetColumnFormat(int column)
{
    LVCOLUMN col{};
    col.mask = LVCF_FMT;
    if (!GetColumn(column, &col)) return LVCFMT_LEFT;
    // The mask drops the image and other flag bits, leaving a value that can be compared with
    // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER.
    return col.fmt & LVCFMT_JUSTIFYMASK;
}

// ---- rows and cells --------------------------------------------------------------------------

int CNewListCtrl2::AddItem(LPCTSTR text, int image, int row)
{
    // Each new row starts with item data 0. Sorting finds keys by item data, so rows need distinct
    // values before a sort; rows sharing one value share one key.
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // A negative row appends at the end.
    item.iItem = row < 0 ? GetItemCount() : row;
    item.pszText = const_cast<LPTSTR>(text ? text : "");
    item.iImage = image;
    item.lParam = 0;
    return InsertItem(&item);
}

int CNewListCtrl2::AddItemById(UINT stringId, int image, int row)
{
    CLangString text;
    text.LoadString(stringId);
    return AddItem(text, image, row);
}

void CNewListCtrl2::SetCellText(int row, int column, LPCTSTR text)
{
    SetItemText(row, column, text ? text : "");
}

void CNewListCtrl2::SetCellTextById(int row, int column, UINT stringId)
{
    CLangString text;
    text.LoadString(stringId);
    SetCellText(row, column, text);
}

void CNewListCtrl2::SetCell(int row, int column, LPCTSTR text, int image)
{
    SetCellText(row, column, text);
    // A negative image leaves the cell's present image alone instead of clearing it.
    if (image >= 0) SetCellImage(row, column, image);
}

void CNewListCtrl2::SetCellImage(int row, int column, int image)
{
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.iImage = image;
    SetItem(&item);
}

void CNewListCtrl2::SetItemImage(int row, int image)
{
    SetCellImage(row, 0, image);
}

int CNewListCtrl2::GetCellImage(int row, int column)
{
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    return GetItem(&item) ? item.iImage : -1;
}

int CNewListCtrl2::GetItemImage(int row)
{
    // The row's own image, -1 ("none") included; 0 only when the list cannot give it.
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return GetItem(&item) ? item.iImage : 0;
}

CString CNewListCtrl2::GetCellText(int row, int column)
{
    char buffer[kCellTextMax];
    buffer[0] = '\0';  // a row that is not there leaves the buffer as it is
    GetItemText(row, column, buffer, kCellTextMax);
    return CString(buffer);
}

// Gives the first row with this value, or -1. The list is searched from the top, so the cost grows
// with the number of rows.
int CNewListCtrl2::FindItemData(DWORD_PTR value)
{
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = static_cast<LPARAM>(value);
    return FindItem(&find, -1);
}

// pRow carries the position between calls: start it at -1 and loop until the return value is -1.
// With rows 1 and 3 of 5 selected, the calls give 1, 3, -1. A null pRow asks for the first
// selected row.
int CNewListCtrl2::GetNextSelectedItem(int* pRow)
{
    const int count = GetItemCount();
    const int start = pRow ? std::max(*pRow, -1) : -1;
    // On this path *pRow keeps its value, while a search that runs out sets it to -1. A loop must
    // therefore test the return value, since another call after -1 may start from the top.
    if (pRow && start >= count - 1) return -1;
    int found = -1;
    for (int row = start + 1; row < count; ++row)
        if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
            found = row;
            break;
        }
    if (pRow) *pRow = found;
    return found;
}

void CNewListCtrl2::SelectItem(int row)
{
    // A negative row passes this test and clears the selection and focus of all rows; a row past
    // the end changes nothing.
    if (!m_hWnd || row >= GetItemCount()) return;
    constexpr UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
    // Others lose their states first, so the parent hears the loss before the new selection.
    for (int i = 0; m_hWnd && i < GetItemCount(); ++i)
        if (i != row && (GetItemState(i, mask) & mask)) SetItemState(i, 0, mask);
    // The window and the row count are checked again because SetItemState sends its notifications
    // at once, and a handler may have closed the list or removed rows.
    if (m_hWnd && row >= 0 && row < GetItemCount()) SetItemState(row, mask, mask);
    if (m_hWnd) UpdateWindow();
}

void CNewListCtrl2::EnsureItemVisible(int row, BOOL bSelect)
{
    if (row < 0 || row >= GetItemCount()) return;
    const int top = GetTopIndex();
    // Scrolls only when the row is out of view. With top row 10 and 8 rows per page, rows 10 to 17
    // stay where they are.
    if (row < top || row >= top + GetCountPerPage()) EnsureVisible(row, FALSE);
    if (bSelect) SelectItem(row);
}

void CNewListCtrl2::EnsureLastItemVisible()
{
    // An empty list passes -1, which EnsureItemVisible ignores.
    EnsureItemVisible(GetItemCount() - 1, FALSE);
}

BOOL CNewListCtrl2::IsItemSelected(int row)
{
    return (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void CNewListCtrl2::SetItemSelected(int row, BOOL on)
{
    // Touches only the selected bit of this row; unlike SelectItem, it leaves the focus and the
    // other rows alone.
    SetItemState(row, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// ---- sorting ---------------------------------------------------------------------------------

void CNewListCtrl2::SortByColumn(int column, PFNLVCOMPARE pfnCompare)
{
    if (column >= 0) m_nSortColumn = column;
    if (!m_hWnd) return;
    // Here the function's address only selects the date sort and is not called by it. The keys
    // come from the sort column and the column to its right.
    if (pfnCompare == &CompareListRowsByDate) {
        const int column = std::max(m_nSortColumn, 0);
        KeyedDateSort sort;
        sort.Take(*this, [&](int row, LPARAM) {
            return MakeListDateKey(GetPlainText(row, column), GetPlainText(row, column + 1));
        });
        SortItems(&KeyedDateSort::Compare, reinterpret_cast<DWORD_PTR>(&sort));
        return;
    }
    // A comparison of the caller's own receives this list as its third argument, not a set of
    // keys.
    if (pfnCompare && pfnCompare != &CNewListCtrl2::CompareItems) {
        SortItems(pfnCompare, reinterpret_cast<DWORD_PTR>(this));
        return;
    }
    // Null and CompareItems both end here. Each key is built once per row instead of twice per
    // comparison, with the same key and comparison functions that CompareItems uses, so a change
    // to one must be made to the other.
    KeyedSort sort;
    sort.type = GetColumnTypeOf(m_nSortColumn);
    sort.columnCount = m_nColumnCount;
    sort.tieBreak = m_bTieBreak;
    sort.Take(*this, [&](int row, LPARAM data) {
        return MakeListSortKey(GetPlainText(row, m_nSortColumn), sort.type, data);
    });
    SortItems(&KeyedSort::Compare, reinterpret_cast<DWORD_PTR>(&sort));
}

// The third argument must be the list itself. Each call searches both rows by item data and builds
// their keys again; a row that is not found counts as empty text.
int CALLBACK CNewListCtrl2::CompareItems(LPARAM itemData1, LPARAM itemData2, LPARAM list)
{
    auto* self = reinterpret_cast<CNewListCtrl2*>(list);
    if (!self) return 0;
    const int column = self->m_nSortColumn;
    const int type = self->GetColumnTypeOf(column);
    auto keyOf = [&](LPARAM data) {
        const int row = self->FindItemData(static_cast<DWORD_PTR>(data));
        return MakeListSortKey(row < 0 ? CString() : self->GetPlainText(row, column), type, data);
    };
    return CompareListSortKeys(keyOf(itemData1), keyOf(itemData2), type, self->m_nColumnCount,
                               self->m_bTieBreak);
}

// ---- widths ----------------------------------------------------------------------------------

namespace {
// Measuring four digits and dividing gives an average digit width, rounded down to whole pixels.
int CharWidthOf(const CListCtrl& list)
{
    return list.GetStringWidth("0000") / 4;
}
}  // namespace

void CNewListCtrl2::SetColumnWidthTemplates(int stretchColumn, const LPCTSTR* templates)
{
    if (!templates) {
        AutoFitColumns(stretchColumn);
        return;
    }
    // templates needs an entry for each column; a null entry counts as empty text. The allowance
    // is 30 pixels for column 0 and 14 for the others.
    for (int i = 0; i < m_nColumnCount; ++i)
        m_baseWidths[static_cast<size_t>(i)] =
            GetStringWidth(templates[i] ? templates[i] : "") + (i == 0 ? 30 : 14);
    m_nStretchColumn = stretchColumn;
    ApplyBaseWidths();
}

void CNewListCtrl2::SetColumnWidthChars(int stretchColumn, const int* chars)
{
    if (!chars) {
        AutoFitColumns(stretchColumn);
        return;
    }
    const int charWidth = CharWidthOf(*this);
    // With a digit width of 7, ten characters give 70 + 30 = 100 pixels in column 0 and 84
    // elsewhere. chars must hold a value for each column.
    for (int i = 0; i < m_nColumnCount; ++i)
        m_baseWidths[static_cast<size_t>(i)] = charWidth * chars[i] + (i == 0 ? 30 : 14);
    m_nStretchColumn = stretchColumn;
    ApplyBaseWidths();
}

// The widest of the title, all cells and the footer text decides, so the rows and footer sums
// should be in place before the call. Cells are measured through the virtual GetCellWidth.
void CNewListCtrl2::AutoFitColumns(int stretchColumn)
{
    const int rows = GetItemCount();
    for (int c = 0; c < m_nColumnCount; ++c) {
        int width = GetStringWidth(GetColumnTitle(c)) + 20;
        for (int r = 0; r < rows; ++r) width = std::max(width, GetCellWidth(r, c) + 20);
        if (m_pFooter) width = std::max(width, GetStringWidth(m_pFooter->GetColumnText(c) + "XX"));
        m_baseWidths[static_cast<size_t>(c)] = width;
    }
    m_nStretchColumn = stretchColumn;
    ApplyBaseWidths();
}

void CNewListCtrl2::SetEqualColumnWidths()
{
    m_nStretchColumn = -1;
    if (m_nColumnCount <= 0) return;
    CRect client;
    GetClientRect(&client);
    // At least 5 pixels each. A client width of 500 with three columns gives 166 each, as the
    // division rounds down.
    for (int& w : m_baseWidths) w = std::max(client.Width() / m_nColumnCount, 5);
    ApplyBaseWidths();
}

void CNewListCtrl2::ApplyBaseWidths()
{
    // This adds to the stored widths, so it must run just once after they have been filled anew,
    // as each width setter does. Check boxes have to be switched on before the widths are set, or
    // column 0 gets no room for them.
    if (m_bCheckBoxes && !m_baseWidths.empty()) m_baseWidths[0] += kCheckBoxWidth;
    LayoutColumns(-1);
    if (!m_hWnd) return;
    Update(0);
    if (m_pFooter) RepaintNow(m_pFooter);
}

int CNewListCtrl2::GetColumnWidthChars(int column)
{
    // Reverses SetColumnWidthChars: 100 pixels in column 0 less 14 and 16 leave 70, which is ten
    // characters of width 7. It reads the column's present width, so stretching or dragging
    // changes the result.
    int width = GetColumnWidth(column) - 14;
    if (column == 0) width -= 16 + (m_bCheckBoxes ? kCheckBoxWidth : 0);
    return std::max(width, 0) / std::max(CharWidthOf(*this), 1);
}

void CNewListCtrl2::LayoutColumns(int width)
{
    // After the user has dragged a divider, the widths are left alone until SetColumnCount clears
    // the flag.
    if (m_baseWidths.empty() || m_bColumnResized || !m_hWnd) return;
    const int sum = std::accumulate(m_baseWidths.begin(), m_baseWidths.end(), 0);
    if (sum == 0) return;
    if (width < 0) {
        CRect client;
        GetClientRect(&client);
        width = client.Width();
    }
    // A minimised window reports width 0; the columns then keep their widths.
    if (width == 0) return;
    const int count = static_cast<int>(m_baseWidths.size());
    for (int i = 0; i < count; ++i) {
        const int base = m_baseWidths[static_cast<size_t>(i)];
        int w = base;
        // Spare room is shared out only if the base widths leave some; otherwise they apply as
        // they are and the list scrolls. For bases 100, 50, 50 and width 400, stretch column -1
        // scales them to 200, 100, 100. With stretch column 1, only that one grows, to 400 + 50 -
        // 200 - 2 = 248.
        if (sum < width) {
            if (m_nStretchColumn == -1)
                w = static_cast<int>(static_cast<double>(base) * width / sum);
            else if (i == m_nStretchColumn)
                w = std::max(width + base - sum - 2, 0);
        }
        // Skipping equal widths saves needless header notifications and repaints. The footer is
        // set in either case, because an unchanged column sends no notification for OnNotify to
        // pass on.
        if (GetColumnWidth(i) != w) SetColumnWidth(i, w);
        if (m_pFooter) m_pFooter->SetColumnWidth(i, w);
    }
    // The footer starts where the list now shows its columns: at the left when they fit, at the
    // list's scroll position when they still overflow.
    if (m_pFooter) m_pFooter->m_nOffset = GetScrollPos(SB_HORZ);
}

// ---- look and behaviour ----------------------------------------------------------------------

void CNewListCtrl2::EnableGridLines()
{
    AddExtendedStyle(LVS_EX_GRIDLINES);
    m_bGridLines = 1;
    if (m_pFooter) m_pFooter->SetSeparators(TRUE);
}

// Changes the style and the flag the width code reads, but does not lay the columns out again.
void CNewListCtrl2::EnableCheckBoxes(BOOL on)
{
    const DWORD style = GetExtendedStyle();
    SetExtendedStyle(on ? (style | LVS_EX_CHECKBOXES) : (style & ~LVS_EX_CHECKBOXES));
    m_bCheckBoxes = on ? 1 : 0;
}

void CNewListCtrl2::AddExtendedStyle(DWORD bits)
{
    SetExtendedStyle(GetExtendedStyle() | bits);
}

void CNewListCtrl2::EnableOneClickActivate()
{
    AddExtendedStyle(LVS_EX_ONECLICKACTIVATE);
}

void CNewListCtrl2::EnableSortHeader(BOOL on)
{
    // Returns early when the header is already in the wanted state. The list style is read when
    // the header is created, so for a live header the HDS_BUTTONS bit has to be changed as well.
    const BOOL sortable = (GetStyle() & LVS_NOSORTHEADER) == 0;
    if ((on != FALSE) == (sortable != FALSE)) return;
    CHeaderCtrl* header = GetHeaderCtrl();
    if (on) {
        ModifyStyle(LVS_NOSORTHEADER, 0);
        if (header) header->ModifyStyle(0, HDS_BUTTONS);
    } else {
        ModifyStyle(0, LVS_NOSORTHEADER);
        if (header) header->ModifyStyle(HDS_BUTTONS, 0);
    }
}

void CNewListCtrl2::EnableMultiSelect(BOOL on)
{
    if (on)
        ModifyStyle(LVS_SINGLESEL, 0);
    else
        ModifyStyle(0, LVS_SINGLESEL);
}

// ---- footer ----------------------------------------------------------------------------------

void CNewListCtrl2::SetFooter(CColumnWnd* pStrip)
{
    // Only the pointer is kept and the strip is not deleted here, so it must stay valid until
    // another strip or null is set. Count, alignment and widths are copied at once; later changes
    // reach the strip through the column methods and OnNotify.
    m_pFooter = pStrip;
    if (!m_pFooter) return;
    m_pFooter->SetColumnCount(m_nColumnCount);
    for (int i = 0; i < m_nColumnCount && m_hWnd; ++i) {
        m_pFooter->SetColumnAlign(i, TextAlignOf(GetColumnFormat(i)));
        m_pFooter->SetColumnWidth(i, GetColumnWidth(i));
    }
    if (m_bGridLines) m_pFooter->SetSeparators(TRUE);
}

void CNewListCtrl2::SetFooterSum(int column, int mode, LPCTSTR unit)
{
    if (!m_pFooter) return;
    const int rows = GetItemCount();
    CString text;
    if (mode == 0 || mode == 1) {
        CString unitText = unit ? unit : "";
        // Without a given unit, the first cell with a space after its first character supplies it:
        // "12.50 EUR" gives "EUR", the part after the last space.
        const BOOL takeUnit = unitText.IsEmpty();
        double sum = 0;
        BOOL decimal = FALSE;
        for (int r = 0; r < rows; ++r) {
            const CString cell = GetPlainText(r, column);
            if (cell.IsEmpty()) continue;
            // atof stops at the first character that is not part of the number, so a unit behind
            // it does no harm. Rounding after each addition keeps binary fractions from building
            // up over many rows.
            sum = RoundTo2Decimals(sum + std::atof(cell));
            if (cell.Find('.') >= 0) decimal = TRUE;
            if (takeUnit && unitText.IsEmpty() && cell.Find(' ', 1) >= 1)
                unitText = cell.Mid(cell.ReverseFind(' ') + 1);
        }
        // Divides by all rows, empty cells included: 10, an empty cell and 20 average 10.
        if (mode == 1 && rows > 0) sum /= rows;
        // One cell with a point is enough for two decimals: "1.5" and "2" add up to "3.50".
        if (decimal)
            text.Format("%.2lf %s", RoundTo2Decimals(sum), static_cast<LPCTSTR>(unitText));
        else
            text.Format("%ld %s", static_cast<long>(sum), static_cast<LPCTSTR>(unitText));
        if (mode == 1) text = "\xD8 " + text;
    } else if (mode == 2) {
        text.Format("%d %s", rows, unit ? unit : "");
    } else {
        return;
    }
    m_pFooter->SetColumnText(column, text, TRUE);
}

void CNewListCtrl2::DrawRuleLine(CDC* pDC, const CRect& rect)
{
    if (!pDC) return;
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, 2, RGB(0, 0, 128));
    pDC->SelectObject(&pen);
    const int y = (rect.top + rect.bottom) / 2;
    pDC->MoveTo(rect.left, y);
    pDC->LineTo(rect.right, y);
    // Puts the former pen back before the local one is destroyed, since a pen must not be deleted
    // while selected.
    pDC->RestoreDC(saved);
}

// ---- messages --------------------------------------------------------------------------------

BOOL CNewListCtrl2::PreTranslateMessage(MSG* pMsg)
{
    // Catches the keys before dialog handling, where Return would press the default button. The
    // window test leaves keys typed into a child, such as a label editor, alone. A command of 0
    // lets the key pass.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        const UINT command = pMsg->wParam == VK_DELETE   ? m_nDeleteCommand
                             : pMsg->wParam == VK_RETURN ? m_nReturnCommand
                                                         : 0;
        if (command) {
            if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, command, 0);
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

BOOL CNewListCtrl2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The header is a child of the list, so its notifications arrive here, in an ANSI or a wide
    // form. The start of a drag is enough to stop the automatic layout.
    if (hdr->code == HDN_BEGINTRACK || hdr->code == HDN_BEGINTRACKW) m_bColumnResized = 1;
    const UINT code = hdr->code;
    // Width changes made by LayoutColumns come through here as well as those made by dragging.
    const int column = (code == HDN_ITEMCHANGED || code == HDN_ITEMCHANGEDW)
                           ? reinterpret_cast<const NMHEADER*>(lParam)->iItem
                           : -1;
    const BOOL result = CListCtrl::OnNotify(wParam, lParam, pResult);
    // A divider the user dragged: the footer cell follows the column.
    if (column >= 0 && m_pFooter && m_hWnd) {
        m_pFooter->SetColumnWidth(column, GetColumnWidth(column));
        RepaintNow(m_pFooter);
    }
    return result;
}

void CNewListCtrl2::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    if (!m_pFooter || !m_hWnd) return;
    // Read after the base class has scrolled, so the footer gets the new position.
    m_pFooter->m_nOffset = GetScrollPos(SB_HORZ);
    RepaintNow(m_pFooter);
}

void CNewListCtrl2::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    // While the left button is held, as in dragging the thumb, the whole list is redrawn, because
    // on Windows XP scrolling can leave stray grid lines behind.
    if (m_hWnd && m_bGridLines && IsWindowsXP() && (::GetKeyState(VK_LBUTTON) & 0x8000)) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CNewListCtrl2::OnDestroy()
{
    CListCtrl::OnDestroy();
    m_smallImages.DeleteImageList();
}

void CNewListCtrl2::OnSize(UINT nType, int cx, int cy)
{
    CListCtrl::OnSize(nType, cx, cy);
    // Posted, not done here: new column widths can show or hide a scroll bar and so resize the
    // list again in the middle of this message.
    PostMessage(WM_LIST_RELAYOUT, static_cast<WPARAM>(cx), static_cast<LPARAM>(cy));
}

LRESULT CNewListCtrl2::OnRelayout(WPARAM wParam, LPARAM)
{
    if (m_nColumnCount > 0 && !m_baseWidths.empty()) LayoutColumns(static_cast<int>(wParam));
    return 0;
}

void CNewListCtrl2::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Repeated clicks do not reverse the order; whether it ascends or descends depends on the
    // column's type.
    SortByColumn(nm->iSubItem, nullptr);
    *pResult = 0;
}

void CNewListCtrl2::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    *pResult = 0;
    // Goes on only if the selected bit itself changed, so moves of the focus and changes of text
    // or image post nothing.
    if (!(nm->uChanged & LVIF_STATE) || !((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED)) return;
    if (CWnd* parent = GetParent()) {
        // Moving the selection from row 2 to row 5 with SelectItem posts -1 first and then 5, so a
        // parent should not take -1 as the final state.
        const WPARAM row =
            (nm->uNewState & LVIS_SELECTED) ? static_cast<WPARAM>(nm->iItem) : static_cast<WPARAM>(-1);
        parent->PostMessage(WM_LIST_SELCHANGED, row, static_cast<LPARAM>(GetDlgCtrlID()));
    }
}
