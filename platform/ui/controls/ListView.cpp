/*
 * Implements a report-style list view as a window class, with CListCtrl as the object that turns
 * method calls into LVM_ messages for it. ListProc receives the messages and works on the
 * ListState kept in the window's record: rows live there, while column widths, titles and order
 * live in a child header window. Changes to rows or columns end in Changed, which lays out the
 * scroll bars and header and repaints, or defers that while redraw is off. Notifications run the
 * parent's code synchronously, and that code may alter or destroy the list, so the state is
 * fetched again after them.
 */
#include "platform/ui/controls/ListView.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/bars/internal/BarText.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/controls/internal/HeaderLayout.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <algorithm>
#include <cstring>

using namespace platform::ui;

namespace {

// Control id of the header child; it is the idFrom of the header's notifications, which
// OnHeaderNotify passes on to the list's parent.
constexpr UINT kHeaderId = 0;
constexpr int kStateImageWidth = 16;  // the check box column of LVS_EX_CHECKBOXES
// Horizontal room around a cell's text: PaintRow leaves half of it, 3 pixels, on each side, and
// AutoWidth adds the whole.
constexpr int kCellPadding = 6;
constexpr int kLineScroll = 10;  // pixels per horizontal line step
// The state image index sits in bits 12 to 15 of an item's state. With check boxes, index 1
// (0x1000) is unchecked and index 2 (0x2000) is checked.
constexpr UINT kCheckMask = LVIS_STATEIMAGEMASK;
// The state bits a caller may set. ChangeState and InsertRow drop all others before storing.
constexpr UINT kUserStates =
    LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

// One text and small-image index of a row; an image of -1 means the cell has none.
struct Cell
{
    CString text;
    int image = -1;
};

// One item with its sub-items. The data value, state and indent belong to the row as a whole, so
// they are read and written the same way whatever cells exist.
struct Row
{
    std::vector<Cell> cells;  // by sub-item; grown on demand
    LPARAM lParam = 0;
    UINT state = 0;
    int indent = 0;
};

// What the list itself keeps about a column: the sub-item it shows and an image index. The header
// keeps the rest, so this vector and the header's items must be inserted into and erased from at
// the same index.
struct Column
{
    int subItem = 0;
    int image = -1;
};

// Everything a list window remembers, owned by its WindowRecord. Row indices held here (top and
// mark) have to be adjusted whenever rows are inserted, removed or reordered.
struct ListState : ControlState
{
    HWND header = nullptr;
    std::vector<Column> columns;  // by column index (the header's item index)
    std::vector<Row> rows;
    DWORD exStyle = 0;
    // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE. These are bare handles that the list
    // does not destroy; LVM_SETIMAGELIST returns the one it replaces.
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    // CLR_DEFAULT is kept as it is and turned into the system colour at each use, so a list
    // without its own colour follows the system's.
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    int rowHeight = 0;  // 0: from the font and images
    int top = 0;        // first row shown
    int hpos = 0;       // horizontal scroll position, pixels
    // The row a Shift selection extends from, -1 for none. LVM_SETSELECTIONMARK stores any number,
    // so users of it check ValidRow first.
    int mark = -1;      // selection mark
    // Set by a button press and cleared by its release, so that a release without a press sends no
    // NM_CLICK.
    bool clickPending = false;
    bool rclickPending = false;
    // True while UpdateScroll runs; keeps a WM_SIZE caused by its own scroll bar changes from
    // starting it again.
    bool layingOut = false;
    // The rows the last LVM_DELETEALLITEMS removed: the rows inserted next take over their cells'
    // storage instead of allocating their own (a list is mostly emptied to be filled again).
    std::vector<Row> spare;
    bool layoutPending = false;  // rows changed while redraw was off: scroll bars and header not yet laid out
};

// Returns the list's state, creating it on first use, or null when the window has no record. The
// pointer is good only until other code runs: after a notification it must be fetched anew, since
// the window may be gone.
ListState* State(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return nullptr;
    // The cast below relies on the control slot of such a window holding nothing but a ListState.
    if (!rec->control) rec->control = std::make_unique<ListState>();
    return static_cast<ListState*>(rec->control.get());
}

int Count(const ListState& st)
{
    return static_cast<int>(st.rows.size());
}

bool ValidRow(const ListState& st, int i)
{
    return i >= 0 && i < Count(st);
}

// The writing access: extends the row so that the cell exists. Growing may move the cells, so
// references taken earlier from the same row become invalid. sub must not be negative.
Cell& CellOf(Row& row, int sub)
{
    if (static_cast<int>(row.cells.size()) <= sub) row.cells.resize(static_cast<size_t>(sub) + 1);
    return row.cells[static_cast<size_t>(sub)];
}

// The reading access: leaves the row as it is and answers null for a cell that was never stored,
// which readers treat as empty text and no image.
const Cell* FindCell(const Row& row, int sub)
{
    return sub >= 0 && sub < static_cast<int>(row.cells.size()) ? &row.cells[static_cast<size_t>(sub)]
                                                                : nullptr;
}

// Gives 0 without an image list, so callers can add the result without asking first.
int ImageWidth(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    return list && ImageList_GetIconSize(list, &cx, &cy) ? cx : 0;
}

int ImageHeight(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    return list && ImageList_GetIconSize(list, &cx, &cy) ? cy : 0;
}

// Width of the state part at the left of column 0. A state image list takes precedence over the
// built-in check box width; 0 means there is no such part.
int StateWidth(const ListState& st)
{
    if (st.images[LVSIL_STATE]) return ImageWidth(st.images[LVSIL_STATE]);
    return (st.exStyle & LVS_EX_CHECKBOXES) ? kStateImageWidth : 0;
}

// The client y at which the rows begin: 0 when the header is absent or switched off by style.
int HeaderBottom(HWND h, const ListState& st)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec || (rec->style & LVS_NOCOLUMNHEADER) || !st.header) return 0;
    return HeaderHeight(st.header);
}

// A height fixed by the parent wins; otherwise the tallest of text and images decides. A 13 pixel
// font gives 16, and 16 pixel small icons raise that to 17.
int RowHeight(const WindowRecord& rec, const ListState& st)
{
    if (st.rowHeight > 0) return st.rowHeight;
    int h = ControlFontHeight(rec) + 3;
    h = std::max(h, ImageHeight(st.images[LVSIL_SMALL]) + 1);
    h = std::max(h, ImageHeight(st.images[LVSIL_STATE]) + 1);
    if (st.exStyle & LVS_EX_CHECKBOXES) h = std::max(h, kStateImageWidth + 1);
    return h;
}

int ColumnCount(const ListState& st)
{
    return static_cast<int>(st.columns.size());
}

// Asks the header, which is the only place widths are stored, so a width the user drags needs no
// copying here.
int ColumnWidth(const ListState& st, int col)
{
    HDITEM hdi{HDI_WIDTH, 0, nullptr, nullptr, 0, 0, 0, 0, 0};
    return ::SendMessage(st.header, HDM_GETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hdi))
               ? hdi.cxy
               : 0;
}

int ColumnFormat(const ListState& st, int col)
{
    HDITEM hdi{HDI_FORMAT, 0, nullptr, nullptr, 0, 0, 0, 0, 0};
    ::SendMessage(st.header, HDM_GETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hdi));
    // The left, right and centre values of HDF_ and LVCFMT_ are equal, so masking is all the
    // translation needed. If the header does not answer, fmt is still 0, which means left.
    return hdi.fmt & LVCFMT_JUSTIFYMASK;
}

// The column's left and right in client coordinates (scrolled), from the header's layout.
RECT ColumnSpan(const ListState& st, int col)
{
    RECT r{0, 0, 0, 0};
    ::SendMessage(st.header, HDM_GETITEMRECT, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&r));
    // The header is itself shifted by the scroll position, so its item rectangles are unscrolled.
    // A column at 100 to 180 with hpos 30 becomes 70 to 150. Top and bottom stay 0 for the caller
    // to fill.
    return RECT{r.left - st.hpos, 0, r.right - st.hpos, 0};
}

int TotalWidth(const ListState& st)
{
    int w = 0;
    for (int c = 0; c < ColumnCount(st); ++c) w += ColumnWidth(st, c);
    return w;
}

// The column showing a sub-item, or -1.
int ColumnOfSubItem(const ListState& st, int sub)
{
    // When two columns show the same sub-item, the one with the lower column index is found.
    for (int c = 0; c < ColumnCount(st); ++c)
        if (st.columns[static_cast<size_t>(c)].subItem == sub) return c;
    return -1;
}

// Whole rows that fit below the header: a client height of 200 with a header of 20 and rows of 17
// gives 10. It can be 0 in a small window, which is why callers that page by it raise it to 1.
int RowsPerPage(HWND h, const WindowRecord& rec, const ListState& st)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    return std::max(0, static_cast<int>(rc.bottom) - HeaderBottom(h, st)) / std::max(1, RowHeight(rec, st));
}

// Works for rows that are not in view too: those before top get a y above the header's bottom.
int RowTop(HWND h, const WindowRecord& rec, const ListState& st, int i)
{
    return HeaderBottom(h, st) + (i - st.top) * RowHeight(rec, st);
}

bool Redrawing(const WindowRecord& rec)
{
    return rec.redraw;
}

// Asks for erasing as well, because the area below the last row and right of the columns is
// painted only by WM_ERASEBKGND.
void Invalidate(HWND h)
{
    ::InvalidateRect(h, nullptr, TRUE);
}

// Shifts the header left by the scroll position and widens it by the same amount, so that it still
// reaches the client's right edge: width 300 with hpos 40 gives x -40 and width 340. A header of
// height 0 is hidden.
void PlaceHeader(HWND h, const ListState& st)
{
    if (!st.header) return;
    RECT rc;
    ::GetClientRect(h, &rc);
    const int height = HeaderBottom(h, st);
    ::SetWindowPos(st.header, nullptr, -st.hpos, 0, rc.right + st.hpos, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(st.header, height > 0 ? SW_SHOWNA : SW_HIDE);
}

// The scroll bars follow the rows (vertical, in rows) and the columns (horizontal, in pixels).
void UpdateScroll(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    ListState* st = State(h);
    // Setting scroll bars can change the client area and so send WM_SIZE, whose handler calls this
    // function; the flag ends that recursion.
    if (!rec || !st || st->layingOut || (rec->style & LVS_NOSCROLL)) return;
    st->layingOut = true;
    for (int pass = 0; pass < 2; ++pass) {  // a bar that comes or goes changes the other's page
        const int perPage = std::max(1, RowsPerPage(h, *rec, *st));
        // Keeps the last page full: with 100 rows and 10 per page, top is at most 90. This also
        // pulls top back after rows were deleted.
        st->top = std::clamp(st->top, 0, std::max(0, Count(*st) - perPage));
        // Range 0 to 99 with page 10 lets the thumb reach 90, the same limit as the clamp above.
        // Windows removes a bar whose page covers its whole range.
        SCROLLINFO v{sizeof(SCROLLINFO),
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     std::max(0, Count(*st) - 1),
                     static_cast<UINT>(perPage),
                     st->top,
                     0};
        ::SetScrollInfo(h, SB_VERT, &v, TRUE);
        RECT rc;
        ::GetClientRect(h, &rc);
        const int total = TotalWidth(*st);
        // The same rule in pixels: columns of 500 in a client width of 300 allow positions from 0
        // to 200.
        st->hpos = std::clamp(st->hpos, 0, std::max(0, total - static_cast<int>(rc.right)));
        SCROLLINFO hz{sizeof(SCROLLINFO),
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      std::max(0, total - 1),
                      static_cast<UINT>(std::max<LONG>(1, rc.right)),
                      st->hpos,
                      0};
        ::SetScrollInfo(h, SB_HORZ, &hz, TRUE);
    }
    // Placed after both passes, when the scroll position and the client width have their final
    // values.
    PlaceHeader(h, *st);
    st->layingOut = false;
}

// While redraw is off a change only marks the layout as due: a fill of many rows lays the list
// out once, when redraw comes back on, when the list is shown, or before anything reads it.
void Changed(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    ListState* st = State(h);
    if (!rec || !st) return;
    // Rows can be out of step with top, hpos and the scroll bars from here until the pending
    // layout is done; ListProc sees to that before handling a message that depends on them.
    if (!Redrawing(*rec)) {
        st->layoutPending = true;
        return;
    }
    st->layoutPending = false;
    UpdateScroll(h);
    Invalidate(h);
}

// Does the deferred layout without repainting. The flag is cleared first, so messages that arrive
// during the layout do not begin it again.
void LayOutIfPending(HWND h)
{
    ListState* st = State(h);
    if (!st || !st->layoutPending) return;
    st->layoutPending = false;
    UpdateScroll(h);
}

// Messages that only store or read rows and cells; every other one sees the layout done first.
bool LeavesLayoutPending(UINT msg)
{
    // A message belongs in this list only if its handler uses neither the scroll positions nor the
    // place of rows and columns. Leaving one out costs speed during a fill; adding one wrongly
    // lets it work with an outdated top.
    switch (msg) {
        case LVM_INSERTITEM:
        case LVM_INSERTROW:
        case LVM_INSERTROWS:
        case LVM_DELETEITEM:
        case LVM_DELETEALLITEMS:
        case LVM_GETITEM:
        case LVM_SETITEM:
        case LVM_GETITEMTEXT:
        case LVM_GETITEMTEXTS:
        case LVM_SETITEMTEXT:
        case LVM_GETITEMSTATE:
        case LVM_SETITEMSTATE:
        case LVM_GETITEMCOUNT:
        case LVM_GETNEXTITEM:
        case LVM_SORTITEMS:
        case LVM_FINDITEM:
        case LVM_GETSELECTEDCOUNT:
        // Needs no layout beforehand: switching redraw on runs Changed in its own handler.
        case WM_SETREDRAW:
        case WM_GETFONT:
        // A window on its way out has no use for a layout.
        case WM_NCDESTROY:
        case WM_DESTROY:
            return true;
        default:
            return false;
    }
}

// Column 0's parts: the state image, the small icon, the label.
void SplitFirstColumn(const ListState& st, RECT span, RECT* state, RECT* icon, RECT* label)
{
    // The three parts follow one another and are cut at the column's right edge. In a column from
    // 0 to 20 with 16 pixel state images and icons, the state gets 0 to 16, the icon 16 to 20 and
    // the label an empty 20 to 20.
    const int sw = StateWidth(st);
    const int iw = ImageWidth(st.images[LVSIL_SMALL]);
    *state = RECT{span.left, span.top, std::min(span.right, span.left + sw), span.bottom};
    *icon = RECT{state->right, span.top, std::min(span.right, state->right + iw), span.bottom};
    *label = RECT{icon->right, span.top, std::max(icon->right, span.right), span.bottom};
}

// A row's cell of a column (0 <= col < ColumnCount): the whole cell, its icon and its label.
void CellRects(HWND h, const WindowRecord& rec, const ListState& st, int row, int col, RECT* span, RECT* icon,
               RECT* label)
{
    const int y = RowTop(h, rec, st, row);
    *span = ColumnSpan(st, col);
    // ColumnSpan knows only left and right; the row supplies the vertical extent.
    span->top = y;
    span->bottom = y + RowHeight(rec, st);
    // Column 0 means the column index, not the position on screen, so the state image and icon
    // stay with that column when the header order is changed.
    if (col == 0) {
        RECT state;
        SplitFirstColumn(st, *span, &state, icon, label);
    } else {
        // A sub-item's icon takes room only when it has an image; its label is the rest.
        const Cell* cell = row >= 0 && row < static_cast<int>(st.rows.size())
                               ? FindCell(st.rows[static_cast<size_t>(row)], st.columns[static_cast<size_t>(col)].subItem)
                               : nullptr;
        const bool image = (st.exStyle & LVS_EX_SUBITEMIMAGES) && cell && cell->image >= 0;
        const int iw = image ? ImageWidth(st.images[LVSIL_SMALL]) : 0;
        *icon = RECT{span->left, y, std::min(span->right, span->left + iw), span->bottom};
        *label = RECT{icon->right, y, std::max(icon->right, span->right), span->bottom};
    }
}

// A row's rectangle of an area for one of its columns (or the whole row for LVIR_BOUNDS of
// column -1).
bool PartRect(HWND h, const WindowRecord& rec, const ListState& st, int row, int col, int area, RECT* out)
{
    // The whole row across all columns, shifted by the scroll position; the area code is not
    // looked at.
    if (col < 0) {
        const int y = RowTop(h, rec, st, row);
        *out = RECT{-st.hpos, y, TotalWidth(st) - st.hpos, y + RowHeight(rec, st)};
        return true;
    }
    // Returns with *out untouched, so a caller must not use the rectangle after FALSE.
    if (col >= ColumnCount(st)) return false;
    RECT span, icon, label;
    CellRects(h, rec, st, row, col, &span, &icon, &label);
    switch (area) {
        case LVIR_ICON:
            *out = icon;
            return true;
        case LVIR_LABEL:
            *out = label;
            return true;
        // The selectable part leaves out the state image, which exists only in column 0; in other
        // columns it is the whole cell.
        case LVIR_SELECTBOUNDS:
            *out = RECT{col == 0 ? icon.left : span.left, span.top, span.right, span.bottom};
            return true;
        default:
            *out = span;
            return true;
    }
}

// Hit test of a client point: the row, the column (by sub-item) and the LVHT_ flags.
int HitTest(HWND h, const WindowRecord& rec, const ListState& st, LVHITTESTINFO& info, bool subItems)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    info.flags = 0;
    info.iItem = -1;
    info.iSubItem = 0;
    const POINT pt = info.pt;
    const int headerBottom = HeaderBottom(h, st);
    // The outside flags can combine, for example above and to the left. A point over the header
    // counts as above, because rows begin at its bottom edge.
    if (pt.y < headerBottom) info.flags |= LVHT_ABOVE;
    if (pt.y >= rc.bottom) info.flags |= LVHT_BELOW;
    if (pt.x < 0) info.flags |= LVHT_TOLEFT;
    if (pt.x >= rc.right) info.flags |= LVHT_TORIGHT;
    if (info.flags) return -1;
    // With top 5, a header of 20 and rows of 17, y 60 gives (60 - 20) / 17 = 2, hence row 7.
    const int row = st.top + (pt.y - headerBottom) / std::max(1, RowHeight(rec, st));
    int col = -1;
    for (int c = 0; c < ColumnCount(st); ++c) {
        const RECT span = ColumnSpan(st, c);
        if (pt.x >= span.left && pt.x < span.right) col = c;
    }
    // Inside the client area but below the last row or beside the columns.
    if (!ValidRow(st, row) || col < 0) {
        info.flags = LVHT_NOWHERE;
        return -1;
    }
    RECT state, icon, label;
    PartRect(h, rec, st, row, 0, LVIR_BOUNDS, &state);
    // state is both the input and an output here, which works because the span is passed by value.
    SplitFirstColumn(st, state, &state, &icon, &label);
    UINT flags = LVHT_ONITEMLABEL;
    // Only column 0 is divided further. Without a state part the first test is skipped, and an
    // empty icon rectangle cannot be hit.
    if (col == 0 && pt.x < state.right && StateWidth(st) > 0)
        flags = LVHT_ONITEMSTATEICON;
    else if (col == 0 && pt.x < icon.right && icon.right > icon.left)
        flags = LVHT_ONITEMICON;
    // A plain hit test sees only column 0 unless full-row selection is on, so a press on another
    // column then counts as a press on empty space.
    if (col != 0 && !subItems && !(st.exStyle & LVS_EX_FULLROWSELECT)) {
        info.flags = LVHT_NOWHERE;
        return -1;
    }
    info.flags = flags;
    info.iItem = row;
    // Reports the sub-item shown by the column, which may differ from the column's index.
    info.iSubItem = st.columns[static_cast<size_t>(col)].subItem;
    return row;
}

HWND ParentOf(HWND h)
{
    return ::GetParent(h);
}

// nm must point to a structure that begins with an NMHDR. The parent has finished handling it when
// this returns, and may have changed rows or destroyed the list, so callers fetch State again
// before touching it.
LRESULT SendNotify(HWND h, void* nm)
{
    auto* hdr = static_cast<NMHDR*>(nm);
    return ::SendMessage(ParentOf(h), WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(nm));
}

NMHDR Header(HWND h, UINT code)
{
    return NMHDR{h, static_cast<UINT_PTR>(::GetDlgCtrlID(h)), code};
}

// Changes one item's states under a mask, asking the parent first. False when refused or when
// the list went away meanwhile.
bool ChangeState(HWND h, int i, UINT state, UINT mask)
{
    ListState* st = State(h);
    if (!st || !ValidRow(*st, i)) return false;
    // Bits outside the permitted set are ignored, not refused.
    mask &= kUserStates;
    const UINT old = st->rows[static_cast<size_t>(i)].state;
    // Bits under the mask come from state and the others are kept: old 3 (focused and selected)
    // with mask 2 and state 0 gives 1, still focused.
    const UINT now = (old & ~mask) | (state & mask);
    // An unchanged state counts as success and sends nothing, so repeating a selection does not
    // notify the parent again.
    if (now == old) return true;
    NMLISTVIEW nm{Header(h, LVN_ITEMCHANGING),
                  i,
                  0,
                  now,
                  old,
                  LVIF_STATE,
                  {0, 0},
                  st->rows[static_cast<size_t>(i)].lParam};
    // A nonzero answer to LVN_ITEMCHANGING refuses the change.
    if (SendNotify(h, &nm)) return false;
    st = State(h);
    if (!st || !ValidRow(*st, i)) return false;
    Row& row = st->rows[static_cast<size_t>(i)];
    // Read again rather than reusing old, because the parent's handler may itself have changed
    // this row. The mask is applied to the current value, so that change survives outside the
    // mask.
    const UINT before = row.state;
    row.state = (before & ~mask) | (state & mask);
    if (WindowRecord* rec = FindWindowRecord(h); rec && Redrawing(*rec)) Invalidate(h);
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.uOldState = before;
    nm.uNewState = row.state;
    nm.lParam = row.lParam;
    SendNotify(h, &nm);
    // The second notification can destroy the window as well, so success also tells the caller
    // that the list still exists.
    return State(h) != nullptr;
}

// Applies a state to every item but one (-1: all), in row order.
void ChangeOthers(HWND h, int except, UINT state, UINT mask)
{
    // The state and the count are looked up again on each turn, since the notifications sent by
    // ChangeState may remove rows or the whole list.
    for (int i = 0;; ++i) {
        ListState* st = State(h);
        if (!st || i >= Count(*st)) return;
        if (i == except) continue;
        // The exclusive or leaves the differing bits; a row that already agrees under the mask is
        // passed over.
        if (((st->rows[static_cast<size_t>(i)].state ^ state) & mask) == 0) continue;
        ChangeState(h, i, state, mask);
    }
}

bool SingleSel(const WindowRecord& rec)
{
    return (rec.style & LVS_SINGLESEL) != 0;
}

// The focus moves to an item and the selection becomes that item alone: the others lose
// theirs first, as Windows sends it.
void SelectOnly(HWND h, int i)
{
    ChangeOthers(h, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ChangeState(h, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Takes the focus from the other rows first and leaves the selection as it is.
void MoveFocus(HWND h, int i)
{
    ChangeOthers(h, i, 0, LVIS_FOCUSED);
    ChangeState(h, i, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Finds the current row by scanning the states; -1 when no row has the focus. There is no separate
// focus index to keep up to date.
int FocusedItem(const ListState& st)
{
    for (int i = 0; i < Count(st); ++i)
        if (st.rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
    return -1;
}

void ToggleCheck(HWND h, int i)
{
    ListState* st = State(h);
    if (!st || !ValidRow(*st, i)) return;
    // Index 2 becomes 1, and 1 or a missing 0 becomes 2. Going through ChangeState lets the parent
    // refuse the new check.
    const UINT image = (st->rows[static_cast<size_t>(i)].state & kCheckMask) >> 12;
    ChangeState(h, i, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), kCheckMask);
}

// Every horizontal scroll goes through WM_HSCROLL to the list itself, so that a handler of the
// list (a footer following the columns) sees each one.
void ScrollHorizontallyTo(HWND h, int pos)
{
    ::SendMessage(h, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(std::max(0, pos))), 0);
}

// Repaints only when the position really changes. It does not check the range itself; that is left
// to the callers and to UpdateScroll.
void SetTop(HWND h, int top)
{
    ListState* st = State(h);
    if (!st) return;
    if (top == st->top) return;
    st->top = top;
    Changed(h);
}

// Scrolls by the least that brings a row fully into view. With top 10 and 10 rows per page, row 12
// moves nothing, row 4 sets top to 4, and row 25 sets it to 25 - 10 + 1 = 16.
void Reveal(HWND h, int i)
{
    WindowRecord* rec = FindWindowRecord(h);
    ListState* st = State(h);
    if (!rec || !st || !ValidRow(*st, i)) return;
    const int perPage = std::max(1, RowsPerPage(h, *rec, *st));
    if (i < st->top)
        SetTop(h, i);
    else if (i >= st->top + perPage)
        SetTop(h, i - perPage + 1);
}

// Carries out a move to a target row with the selection rules of the keyboard; OnPress uses it too
// for a Shift click. It reads Ctrl and Shift from the key state, not from a parameter.
void KeyMove(HWND h, WindowRecord& rec, int target)
{
    ListState* st = State(h);
    if (!st || Count(*st) == 0) return;
    // Callers may therefore pass a target beyond either end, such as focus - 1 on the first row.
    target = std::clamp(target, 0, Count(*st) - 1);
    // In a single-selection list both keys are ignored and the move selects the target alone.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0 && !SingleSel(rec);
    const bool shift = ::GetKeyState(VK_SHIFT) < 0 && !SingleSel(rec);
    if (ctrl) {
        MoveFocus(h, target);
    } else if (shift && ValidRow(*st, st->mark)) {
        // The range runs in either direction: mark 5 and target 2 select rows 2 to 5. Rows outside
        // lose their selection first, then those inside gain theirs.
        const int from = std::min(st->mark, target), to = std::max(st->mark, target);
        for (int i = 0;; ++i) {
            st = State(h);
            if (!st || i >= Count(*st)) break;
            if (i < from || i > to) ChangeState(h, i, 0, LVIS_SELECTED);
        }
        // Needs no check of its own, as ChangeState rejects rows or lists that have gone
        // meanwhile. The mark is not moved, so the next Shift move extends from the same row.
        for (int i = from; i <= to; ++i) ChangeState(h, i, LVIS_SELECTED, LVIS_SELECTED);
        MoveFocus(h, target);
    } else {
        SelectOnly(h, target);
        // Only a plain move sets the mark, and only if the notifications left the list alive.
        if ((st = State(h))) st->mark = target;
    }
    Reveal(h, target);
}

void OnKey(HWND h, WindowRecord& rec, UINT vk)
{
    NMLVKEYDOWN nm{Header(h, LVN_KEYDOWN), static_cast<WORD>(vk), 0};
    // The parent hears of the key before the list acts on it. Its answer is not used, but its
    // handler may change the rows, so the state is read afterwards.
    SendNotify(h, &nm);
    ListState* st = State(h);
    if (!st) return;
    const int focus = FocusedItem(*st);
    const int perPage = std::max(1, RowsPerPage(h, rec, *st));
    switch (vk) {
        case VK_UP:
            // Without a focused row, both Up and Down go to the first one.
            KeyMove(h, rec, focus < 0 ? 0 : focus - 1);
            break;
        case VK_DOWN:
            KeyMove(h, rec, focus < 0 ? 0 : focus + 1);
            break;
        case VK_HOME:
            KeyMove(h, rec, 0);
            break;
        case VK_END:
            KeyMove(h, rec, Count(*st) - 1);
            break;
        case VK_PRIOR: {
            // First to the top of the page, then a page up.
            const int pageTop = st->top;
            // With top 20 and 10 rows per page, focus 25 goes to 20, and from 20 the next press
            // goes to 10.
            KeyMove(h, rec, focus > pageTop ? pageTop : focus - perPage);
            break;
        }
        case VK_NEXT: {
            const int pageBottom = st->top + perPage - 1;
            // With top 20 and 10 rows per page, the page ends at 29: focus 25 goes to 29, and from
            // 29 the next press goes to 39. KeyMove cuts targets past the last row.
            KeyMove(h, rec, focus >= 0 && focus < pageBottom ? pageBottom : focus + perPage);
            break;
        }
        case VK_LEFT:
        case VK_RIGHT:
            // The lower limit is applied in ScrollHorizontallyTo and the upper one by the
            // WM_HSCROLL handler.
            ScrollHorizontallyTo(h, st->hpos + (vk == VK_LEFT ? -kLineScroll : kLineScroll));
            break;
        case VK_SPACE:
            if ((st->exStyle & LVS_EX_CHECKBOXES) && focus >= 0) ToggleCheck(h, focus);
            break;
        case 'A':
            // Each row is announced on its own, and the parent may refuse single ones; focus and
            // mark stay where they are.
            if (::GetKeyState(VK_CONTROL) < 0 && !SingleSel(rec))
                ChangeOthers(h, -1, LVIS_SELECTED, LVIS_SELECTED);
            break;
        default:
            break;
    }
}

// Reports a click with the row and sub-item found by the hit test; a click on empty space is sent
// too, with item -1. The parent's answer is returned because the right button's release depends on
// it.
LRESULT SendClick(HWND h, UINT code, const LVHITTESTINFO& hit, WPARAM keys)
{
    NMITEMACTIVATE nm{Header(h, code), hit.iItem, hit.iSubItem, 0, 0, 0, hit.pt, 0, 0};
    if (keys & MK_CONTROL) nm.uKeyFlags |= 0x0001;  // LVKF_CONTROL
    if (keys & MK_SHIFT) nm.uKeyFlags |= 0x0002;    // LVKF_SHIFT
    return SendNotify(h, &nm);
}

// A press of the left (or right) button: the focus, the check box, then the selection.
void OnPress(HWND h, WindowRecord& rec, POINT pt, WPARAM keys, bool right)
{
    // SetFocus runs the WM_SETFOCUS handler at once, which may focus the first row and notify the
    // parent, so the state is fetched only afterwards.
    if (::GetFocus() != h) ::SetFocus(h);
    ListState* st = State(h);
    if (!st) return;
    LVHITTESTINFO hit{pt, 0, -1, 0};
    const int i = HitTest(h, rec, *st, hit, false);
    if (i < 0) {
        // A left press on empty space drops the selection but keeps the focus; a right press there
        // changes nothing.
        if (!right) ChangeOthers(h, -1, 0, LVIS_SELECTED);
        return;
    }
    // A press on the check box toggles it and leaves selection, focus and mark alone.
    if (!right && (hit.flags & LVHT_ONITEMSTATEICON) && (st->exStyle & LVS_EX_CHECKBOXES)) {
        ToggleCheck(h, i);
        return;
    }
    const bool multi = !SingleSel(rec);
    if (right) {
        // A right press on a selected row keeps a multiple selection whole and moves only the
        // focus; on an unselected row it selects that row alone.
        if (!(st->rows[static_cast<size_t>(i)].state & LVIS_SELECTED))
            SelectOnly(h, i);
        else
            MoveFocus(h, i);
    } else if (multi && (keys & MK_CONTROL)) {
        // Read before the change, since Ctrl toggles just this row and leaves the others as they
        // are.
        const bool selected = (st->rows[static_cast<size_t>(i)].state & LVIS_SELECTED) != 0;
        ChangeState(h, i, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        MoveFocus(h, i);
    } else if (multi && (keys & MK_SHIFT) && ValidRow(*st, st->mark)) {
        KeyMove(h, rec, i);  // the same range as Shift with a key
        return;
    } else {
        SelectOnly(h, i);
    }
    // This row becomes the start of a later Shift range. The Shift branch returns earlier, so it
    // keeps the old one.
    if ((st = State(h))) st->mark = i;
}

void FillSolid(HDC hdc, const RECT& r, COLORREF c)
{
    HBRUSH b = ::CreateSolidBrush(c);
    ::FillRect(hdc, &r, b);
    ::DeleteObject(b);
}

COLORREF Background(const ListState& st)
{
    return st.bkColor == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : st.bkColor;
}

COLORREF TextColor(const ListState& st)
{
    return st.textColor == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOWTEXT) : st.textColor;
}

void DrawCheckBox(HDC hdc, const RECT& area, bool checked)
{
    const int size = 13;
    // Centres the 13 pixel box: in an area 16 wide and 17 high, it begins 1 pixel from the left
    // and 2 from the top.
    const int x = area.left + (area.right - area.left - size) / 2;
    const int y = area.top + (area.bottom - area.top - size) / 2;
    RECT box{x, y, x + size, y + size};
    FillSolid(hdc, box, ::GetSysColor(COLOR_WINDOW));
    ::FrameRect(hdc, &box, ::GetSysColorBrush(COLOR_WINDOWTEXT));
    if (!checked) return;
    // A tick of three pixels' thickness from the lower left to the upper right.
    for (int d = 0; d < 3; ++d) {
        // The short stroke goes down to the right from x + 3 to x + 5; d repeats it one pixel
        // lower each time to give it thickness.
        for (int k = 0; k < 3; ++k) {
            RECT p{x + 3 + k, y + 5 + k + d, x + 4 + k, y + 6 + k + d};
            FillSolid(hdc, p, ::GetSysColor(COLOR_WINDOWTEXT));
        }
        // The long stroke goes on from x + 6, rising to the right as far as x + 9.
        for (int k = 0; k < 4; ++k) {
            RECT p{x + 6 + k, y + 6 - k + d, x + 7 + k, y + 7 - k + d};
            FillSolid(hdc, p, ::GetSysColor(COLOR_WINDOWTEXT));
        }
    }
}

void PaintRow(HWND h, HDC hdc, WindowRecord& rec, ListState& st, int i, bool focused)
{
    const Row& row = st.rows[static_cast<size_t>(i)];
    // Without the focus a selection is shown only under LVS_SHOWSELALWAYS, and then in the button
    // colours below instead of the highlight colours.
    const bool selected = (row.state & LVIS_SELECTED) && (focused || (rec.style & LVS_SHOWSELALWAYS));
    const COLORREF selectedText = ::GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const COLORREF highlight = ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const bool fullRow = (st.exStyle & LVS_EX_FULLROWSELECT) != 0;
    for (int c = 0; c < ColumnCount(st); ++c) {
        RECT span, icon, label;
        CellRects(h, rec, st, i, c, &span, &icon, &label);
        const int sub = st.columns[static_cast<size_t>(c)].subItem;
        const Cell* cell = FindCell(row, sub);
        const bool inSelection = selected && (fullRow || c == 0);
        // In column 0 only the label is filled, so the state image and icon keep the list's
        // background; other columns of a full-row selection are filled over their whole cell.
        if (inSelection) FillSolid(hdc, fullRow && c != 0 ? span : label, highlight);
        if (c == 0 && StateWidth(st) > 0) {
            RECT state{span.left, span.top, icon.left, span.bottom};
            // State image indices count from 1 and 0 means none, so state 0x2000 gives 2 and draws
            // entry 1 of the image list.
            const UINT image = (row.state & kCheckMask) >> 12;
            if (st.images[LVSIL_STATE] && image > 0)
                ImageList_Draw(st.images[LVSIL_STATE], static_cast<int>(image) - 1, hdc, state.left,
                               state.top, ILD_TRANSPARENT);
            else if (st.exStyle & LVS_EX_CHECKBOXES)
                DrawCheckBox(hdc, state, image == 2);
        }
        const bool showsImage = c == 0 || (st.exStyle & LVS_EX_SUBITEMIMAGES);
        // In a column too narrow for it the icon rectangle is empty, and then nothing is drawn.
        if (showsImage && cell && cell->image >= 0 && st.images[LVSIL_SMALL] && icon.right > icon.left)
            ImageList_Draw(st.images[LVSIL_SMALL], cell->image, hdc, icon.left,
                           icon.top + (icon.bottom - icon.top - ImageHeight(st.images[LVSIL_SMALL])) / 2,
                           selected ? ILD_BLEND50 : ILD_TRANSPARENT);
        // A missing or empty text needs no drawing; the highlight and images of the cell are
        // already painted.
        if (!cell || cell->text.IsEmpty()) continue;
        RECT r{label.left + kCellPadding / 2, label.top, label.right - kCellPadding / 2, label.bottom};
        const int format = ColumnFormat(st, c);
        UINT align = DT_LEFT;
        if (format == LVCFMT_RIGHT) align = DT_RIGHT;
        if (format == LVCFMT_CENTER) align = DT_CENTER;
        DrawControlText(hdc, rec, cell->text, &r,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align,
                        ToQColor(inSelection ? selectedText : TextColor(st)));
    }
    // The focus frame comes after all cells, because their fills would cover it.
    if ((row.state & LVIS_FOCUSED) && focused) {
        RECT r;
        if (fullRow)
            PartRect(h, rec, st, i, -1, LVIR_BOUNDS, &r);
        else
            PartRect(h, rec, st, i, 0, LVIR_LABEL, &r);
        if (st.exStyle & LVS_EX_GRIDLINES) {  // the grid is drawn over the rows' last pixels
            --r.right;
            --r.bottom;
        }
        ::DrawFocusRect(hdc, &r);
    }
}

void PaintGrid(HWND h, HDC hdc, WindowRecord& rec, ListState& st)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    const COLORREF grid = ::GetSysColor(COLOR_BTNFACE);
    const int top = HeaderBottom(h, st);
    // A row's line is its last pixel: with a header of 20 and rows of 17, the first line is at y
    // 36.
    const int height = std::max(1, RowHeight(rec, st));
    const int right = TotalWidth(st) - st.hpos;
    // Lines under every row place, also below the last row, and at every column's right edge.
    for (int y = top + height - 1; y < rc.bottom; y += height)
        FillSolid(hdc, RECT{-st.hpos, y, right, y + 1}, grid);
    for (int c = 0; c < ColumnCount(st); ++c) {
        const RECT span = ColumnSpan(st, c);
        // The line takes the last pixel inside the column, so it does not move the next column's
        // content.
        FillSolid(hdc, RECT{span.right - 1, top, span.right, rc.bottom}, grid);
    }
}

// A list without rows that has the focus marks the place of its first row, across its columns
// (the whole width without any), so the focus shows on it too.
void PaintEmptyFocus(HWND h, HDC hdc, const WindowRecord& rec, const ListState& st)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    const int top = HeaderBottom(h, st);
    const int width = TotalWidth(st);
    RECT r{-st.hpos, top, width > 0 ? width - st.hpos : rc.right, top + std::max(1, RowHeight(rec, st))};
    ::DrawFocusRect(hdc, &r);
}

void Paint(HWND h, WindowRecord& rec, ListState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    const bool focused = ::GetFocus() == h;
    const int perPage = RowsPerPage(h, rec, st) + 1;  // the partly shown row too
    // Rows beyond the count are not painted; when fewer rows exist than fit, the rest shows the
    // erased background.
    const int last = std::min(Count(st), st.top + perPage);
    const bool ownerDrawn = (rec.style & LVS_OWNERDRAWFIXED) != 0;
    for (int i = st.top; i < last; ++i) {
        if (ownerDrawn) {
            const Row& row = st.rows[static_cast<size_t>(i)];
            UINT state = 0;
            // The same visibility rule for selection and focus as in PaintRow, so owner-drawn rows
            // behave like the others.
            if ((row.state & LVIS_SELECTED) && (focused || (rec.style & LVS_SHOWSELALWAYS)))
                state |= ODS_SELECTED;
            if ((row.state & LVIS_FOCUSED) && focused) state |= ODS_FOCUS;
            if (rec.style & WS_DISABLED) state |= ODS_DISABLED;
            RECT bounds;
            PartRect(h, rec, st, i, -1, LVIR_BOUNDS, &bounds);
            ::SelectObject(hdc, ControlFontHandle(rec));
            DRAWITEMSTRUCT dis{ODT_LISTVIEW,
                               rec.id,
                               static_cast<UINT>(i),
                               ODA_DRAWENTIRE,
                               state,
                               h,
                               hdc,
                               bounds,
                               static_cast<ULONG_PTR>(row.lParam)};
            ::SendMessage(ParentOf(h), WM_DRAWITEM, rec.id, reinterpret_cast<LPARAM>(&dis));
            // The parent may have changed the rows while drawing.
            ListState* now = State(h);
            // Stops when the state object was replaced or the next index to draw no longer exists;
            // otherwise the loop would read a row that is gone.
            if (now != &st || i >= Count(st)) break;
            continue;
        }
        PaintRow(h, hdc, rec, st, i, focused);
    }
    if (st.exStyle & LVS_EX_GRIDLINES) PaintGrid(h, hdc, rec, st);  // over owner-drawn rows too
    if (focused && Count(st) == 0) PaintEmptyFocus(h, hdc, rec, st);
    ::EndPaint(h, &ps);
}

// The row height an owner-drawn list asks its parent for.
void MeasureRows(HWND h, WindowRecord& rec, ListState& st)
{
    if (!(rec.style & LVS_OWNERDRAWFIXED)) return;
    // Clears the previous answer so that RowHeight computes the natural height, which is offered
    // as the default. A parent that leaves the structure alone thereby gets normal rows.
    st.rowHeight = 0;
    MEASUREITEMSTRUCT mis{ODT_LISTVIEW, rec.id, 0, 0, static_cast<UINT>(RowHeight(rec, st)), 0};
    ::SendMessage(ParentOf(h), WM_MEASUREITEM, rec.id, reinterpret_cast<LPARAM>(&mis));
    // At least 1, because the height is used as a divisor. The state is fetched again since the
    // parent's code has just run.
    if (ListState* now = State(h)) now->rowHeight = std::max(1, static_cast<int>(mis.itemHeight));
}

// Writes nothing when there is no buffer or no room, so callers can pass the fields of an LVITEM
// straight through.
void ReadText(const CString& text, LPSTR out, int max)
{
    if (out && max > 0) CopyTextCut(out, text, static_cast<size_t>(max));
}

// Fills in only the fields named by the mask. A cell that was never stored reads as empty text and
// image -1; data, state and indent come from the row even when a sub-item is asked for.
BOOL GetItem(const ListState& st, LVITEM& item)
{
    if (!ValidRow(st, item.iItem) || item.iSubItem < 0) return FALSE;
    const Row& row = st.rows[static_cast<size_t>(item.iItem)];
    const Cell* cell = FindCell(row, item.iSubItem);
    if (item.mask & LVIF_TEXT) ReadText(cell ? cell->text : CString(), item.pszText, item.cchTextMax);
    if (item.mask & LVIF_IMAGE) item.iImage = cell ? cell->image : -1;
    if (item.mask & LVIF_PARAM) item.lParam = row.lParam;
    if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
    if (item.mask & LVIF_INDENT) item.iIndent = row.indent;
    return TRUE;
}

// Hands many texts to a callback without copying them, row by row and by sub-item within a row.
// The callback must not change the rows, as they are held by reference between its calls; the
// result is the number of rows passed.
int GetItemTexts(const ListState& st, const LVGETITEMTEXTS& in)
{
    if (!in.put || in.first < 0) return 0;
    // The sum is formed in 64 bits so that a huge row count cannot overflow. With 100 rows, first
    // 95 and 20 rows asked for, end is 100 and 5 rows are passed.
    const int end = static_cast<int>(std::min<long long>(static_cast<long long>(in.first) + std::max(in.rows, 0), Count(st)));
    // One less than the buffer size, leaving room for a terminator: 260 allows 259 characters.
    const size_t max = in.cchTextMax > 0 ? static_cast<size_t>(in.cchTextMax) - 1 : 0;
    for (int i = in.first; i < end; ++i) {
        const Row& row = st.rows[static_cast<size_t>(i)];
        for (int sub = 0; sub < in.subItems; ++sub) {
            const Cell* cell = FindCell(row, sub);
            const char* text = cell ? cell->text.GetString() : "";
            // The length may be shorter than the stored text, so the callback has to go by it and
            // not look for the terminator.
            in.put(in.context, text, static_cast<int>(::strnlen(text, max)));
        }
    }
    // A first row past the end makes the difference negative, which is reported as 0.
    return std::max(end - in.first, 0);
}

// Text, image, data and indent of an item or sub-item; the state goes through ChangeState.
BOOL SetItem(HWND h, const LVITEM& item)
{
    ListState* st = State(h);
    if (!st || !ValidRow(*st, item.iItem) || item.iSubItem < 0) return FALSE;
    const UINT fields = item.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    // Only changes to the item itself are announced; those to a sub-item are stored without
    // notification.
    if (fields && item.iSubItem == 0) {
        const Row& row = st->rows[static_cast<size_t>(item.iItem)];
        NMLISTVIEW nm{
            Header(h, LVN_ITEMCHANGING), item.iItem, 0, row.state, row.state, fields, {0, 0}, row.lParam};
        if (SendNotify(h, &nm)) return FALSE;
        st = State(h);
        // The handler may have removed rows, so both the state and the index are checked a second
        // time.
        if (!st || !ValidRow(*st, item.iItem)) return FALSE;
    }
    Row& row = st->rows[static_cast<size_t>(item.iItem)];
    // A null text is stored as an empty one. CellOf adds the cells up to this sub-item if the row
    // is still shorter.
    if (item.mask & LVIF_TEXT) CellOf(row, item.iSubItem).text = item.pszText ? item.pszText : "";
    if (item.mask & LVIF_IMAGE) CellOf(row, item.iSubItem).image = item.iImage;
    // Data and indent belong to the row; for a sub-item these fields are ignored without an error.
    if (item.iSubItem == 0 && (item.mask & LVIF_PARAM)) row.lParam = item.lParam;
    if (item.iSubItem == 0 && (item.mask & LVIF_INDENT)) row.indent = item.iIndent;
    if (fields && item.iSubItem == 0) {
        NMLISTVIEW nm{
            Header(h, LVN_ITEMCHANGED), item.iItem, 0, row.state, row.state, fields, {0, 0}, row.lParam};
        SendNotify(h, &nm);
    }
    // Done last because it sends its own pair of notifications. A refused state does not affect
    // the result, which stands for the other fields.
    if (item.mask & LVIF_STATE) ChangeState(h, item.iItem, item.state, item.stateMask);
    if (WindowRecord* rec = FindWindowRecord(h); rec && Redrawing(*rec)) Invalidate(h);
    return TRUE;
}

// A stable merge sort of the rows by the caller's comparison, which need not be a strict weak
// order: each merge step takes the right-hand row only when the comparison answers > 0, so any
// answers end after n log n calls and keep every row. The rows stay in place while the
// comparison runs (it may look rows up by their data); a list changed meanwhile is not reordered.
BOOL SortRows(HWND h, PFNLVCOMPARE compare, LPARAM data)
{
    ListState* st = State(h);
    if (!st || !compare) return FALSE;
    const size_t n = st->rows.size();
    // The data values are copied so that the comparison never depends on a row that was changed
    // during the sort.
    std::vector<LPARAM> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = st->rows[i].lParam;
    // Indices are sorted rather than rows: order holds the old index for each new place, and
    // scratch receives the merged runs.
    std::vector<size_t> order(n), scratch(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // Runs of 1, 2, 4 and so on are merged in pairs. With 5 rows and width 4, the limits are cut
    // to n, so rows 0 to 3 are merged with row 4 alone.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) {
                if (compare(keys[order[a]], keys[order[b]], data) > 0)
                    scratch[out++] = order[b++];
                else
                    scratch[out++] = order[a++];
            }
            while (a < mid) scratch[out++] = order[a++];
            while (b < hi) scratch[out++] = order[b++];
        }
        // The merged runs become the input of the next width; scratch is overwritten in full on
        // each round.
        order.swap(scratch);
    }
    st = State(h);
    // A different number of rows would make the indices in order meaningless, so nothing has been
    // moved before this check.
    if (!st || st->rows.size() != n) return FALSE;
    std::vector<Row> sorted;
    sorted.reserve(n);
    int mark = -1;
    for (size_t i = 0; i < n; ++i) {
        // The mark follows its row: with order 3, 0, 1, 2, a mark on old row 3 ends at 0. No
        // selection or focus handling is needed, as those bits travel inside the rows.
        if (static_cast<int>(order[i]) == st->mark) mark = static_cast<int>(i);
        sorted.push_back(std::move(st->rows[order[i]]));
    }
    st->rows = std::move(sorted);
    st->mark = mark;
    Changed(h);
    return TRUE;
}

int FindItem(const ListState& st, int start, const LVFINDINFO& info)
{
    const int n = Count(st);
    for (int k = 0; k < n; ++k) {
        // The search begins after start, so -1 begins at row 0. start must lie between -1 and the
        // last row.
        int i = start + 1 + k;
        if (i >= n) {
            // With wrapping, 5 rows and start 3, the order is 4, 0, 1, 2, 3: the starting row
            // itself is examined last.
            if (!(info.flags & LVFI_WRAP)) return -1;
            i -= n;
        }
        const Row& row = st.rows[static_cast<size_t>(i)];
        // A search by data value takes precedence; the text is then not compared.
        if (info.flags & LVFI_PARAM) {
            if (row.lParam == info.lParam) return i;
            continue;
        }
        if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) && info.psz) {
            const Cell* cell = FindCell(row, 0);
            const CString text = cell ? cell->text : CString();
            const int len = static_cast<int>(std::strlen(info.psz));
            // Case is ignored. A partial search compares only as many leading characters as the
            // sought text has.
            if ((info.flags & LVFI_PARTIAL) ? text.Left(len).CompareNoCase(info.psz) == 0
                                            : text.CompareNoCase(info.psz) == 0)
                return i;
        }
    }
    return -1;
}

// The width that fits the widest text of a column, measured over all rows, so the cost grows with
// the list.
int AutoWidth(WindowRecord& rec, ListState& st, int col, bool useHeader)
{
    int w = 0;
    const int sub = st.columns[static_cast<size_t>(col)].subItem;
    for (const Row& row : st.rows)
        if (const Cell* cell = FindCell(row, sub))
            w = std::max(w, ControlTextWidth(rec, cell->text, DT_SINGLELINE));
    // A widest text of 80 gives 88; in column 0, 16 pixel state images and icons raise that to
    // 120.
    w += kCellPadding + 2;
    if (col == 0) w += StateWidth(st) + ImageWidth(st.images[LVSIL_SMALL]);
    if (useHeader) {
        char title[260] = {};
        HDITEM hdi{HDI_TEXT, 0, title, nullptr, sizeof title, 0, 0, 0, 0};
        ::SendMessage(st.header, HDM_GETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hdi));
        // The title with its own margin of 12 counts only if it is wider than the content. A title
        // longer than the buffer is measured as far as the header copies it.
        w = std::max(w, ControlTextWidth(rec, title, DT_SINGLELINE) + 12);
    }
    return w;
}

// Only stores the width in the header; callers run Changed afterwards to bring the scroll range
// and the picture into line.
void SetColumnWidth(WindowRecord& rec, ListState& st, int col, int cx)
{
    // The two automatic widths are negative codes and have to be resolved before the lower limit
    // of 0 is applied below.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        cx = AutoWidth(rec, st, col, cx == LVSCW_AUTOSIZE_USEHEADER);
    HDITEM hdi{HDI_WIDTH, std::max(0, cx), nullptr, nullptr, 0, 0, 0, 0, 0};
    ::SendMessage(st.header, HDM_SETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hdi));
}

int InsertColumn(HWND h, ListState& st, int at, const LVCOLUMN& in)
{
    // An index past the end appends the column.
    at = std::clamp(at, 0, ColumnCount(st));
    HDITEM hdi{HDI_FORMAT | HDI_WIDTH,
               0,
               nullptr,
               nullptr,
               0,
               HDF_STRING | ((in.mask & LVCF_FMT) ? (in.fmt & LVCFMT_JUSTIFYMASK) : 0),
               0,
               0,
               0};
    if (at == 0) hdi.fmt = HDF_STRING | HDF_LEFT;  // the first column is always left-aligned
    hdi.cxy = (in.mask & LVCF_WIDTH) ? std::max(0, in.cx) : 0;
    if (in.mask & LVCF_TEXT) {
        hdi.mask |= HDI_TEXT;
        hdi.pszText = in.pszText;
    }
    if (in.mask & LVCF_ORDER) {
        hdi.mask |= HDI_ORDER;
        hdi.iOrder = in.iOrder;
    }
    const int index = static_cast<int>(
        ::SendMessage(st.header, HDM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&hdi)));
    // If the header did not take the column, the list must not add one either, or the two would no
    // longer match by index.
    if (index < 0) return -1;
    Column column;
    // Without an explicit sub-item, the column shows the one with its own index.
    column.subItem = (in.mask & LVCF_SUBITEM) ? in.iSubItem : index;
    if (in.mask & LVCF_IMAGE) column.image = in.iImage;
    st.columns.insert(st.columns.begin() + index, column);
    Changed(h);
    return index;
}

// A header notification reaches the list: a title click becomes LVN_COLUMNCLICK, a divider's
// double click fits the column; every one also goes on to the list's parent.
LRESULT OnHeaderNotify(HWND h, WindowRecord& rec, NMHDR* hdr)
{
    auto* nm = reinterpret_cast<NMHEADER*>(hdr);
    // The code and item are read before the parent receives the structure, since its handler can
    // write to it.
    const UINT code = hdr->code;
    const int item = nm->iItem;
    // The parent's answer is what the header gets back at the end, so the parent can decide
    // questions the header asks in its notifications.
    LRESULT result = ::SendMessage(ParentOf(h), WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
    ListState* now = State(h);
    if (!now) return result;
    // The column count is checked after the parent's handler, which may have removed the column
    // that was clicked.
    if (code == HDN_ITEMCLICK && item >= 0 && item < ColumnCount(*now)) {
        NMLISTVIEW lv{Header(h, LVN_COLUMNCLICK),
                      -1,
                      now->columns[static_cast<size_t>(item)].subItem,
                      0,
                      0,
                      0,
                      {0, 0},
                      0};
        SendNotify(h, &lv);
    } else if (code == HDN_DIVIDERDBLCLICK && item >= 0 && item < ColumnCount(*now)) {
        SetColumnWidth(rec, *now, item, LVSCW_AUTOSIZE);
        Changed(h);
    } else if (code == HDN_ITEMCHANGED || code == HDN_ENDTRACK) {
        // A new width alters the total width, so the scroll range has to be recomputed and the
        // cells repainted.
        Changed(h);
    }
    return result;
}

// A row and the texts of its further cells stored at insert.item.iItem (the end at most); its
// index, or -1 for a sub-item or a negative index.
int InsertRow(ListState& st, const LVINSERTROW& insert)
{
    const LVITEM& in = insert.item;
    if (in.iSubItem != 0 || in.iItem < 0) return -1;
    // An index beyond the end appends, and the index really used is returned.
    const int at = std::min(in.iItem, Count(st));
    Row row;
    // Takes over only the cells; data, state and indent start fresh. The old texts do not show
    // through, because the cells kept below are all assigned anew.
    if (!st.spare.empty()) {
        row.cells = std::move(st.spare.back().cells);
        st.spare.pop_back();
    }
    const int texts = insert.subItemTexts ? std::max(insert.subItems, 0) : 0;
    // Reserves room for one cell per column, so that texts set later do not make the row
    // reallocate.
    row.cells.reserve(static_cast<size_t>(std::max({1, ColumnCount(st), texts + 1})));  // its cells come next
    // Three further texts give 4 cells, an item text or image alone gives 1, and an item with only
    // data gives none.
    const size_t cells = texts > 0 || (in.mask & (LVIF_TEXT | LVIF_IMAGE)) ? static_cast<size_t>(texts) + 1 : 0;
    row.cells.resize(cells);
    for (size_t k = 0; k < cells; ++k) {
        Cell& cell = row.cells[k];
        // subItemTexts starts with sub-item 1, whereas textLengths is indexed by cell, with the
        // item's own text at 0. Without lengths the texts must be null-terminated.
        const LPCSTR text = k == 0 ? ((in.mask & LVIF_TEXT) ? in.pszText : nullptr) : insert.subItemTexts[k - 1];
        if (!text)
            cell.text = std::string_view();
        else if (insert.textLengths)
            cell.text = std::string_view(text, static_cast<size_t>(insert.textLengths[k]));
        else
            cell.text = std::string_view(text);
        cell.image = -1;
    }
    // Cell 0 exists here, since an image in the mask makes the cell count at least 1.
    if (in.mask & LVIF_IMAGE) row.cells[0].image = in.iImage;
    if (in.mask & LVIF_PARAM) row.lParam = in.lParam;
    if (in.mask & LVIF_INDENT) row.indent = in.iIndent;
    // Stored directly: inserting sends no state notifications and does not take focus or selection
    // from other rows.
    if (in.mask & LVIF_STATE) row.state = in.state & in.stateMask & kUserStates;
    // Under the check box style a row without a state image starts as unchecked.
    if ((st.exStyle & LVS_EX_CHECKBOXES) && !(row.state & kCheckMask)) row.state |= INDEXTOSTATEIMAGEMASK(1);
    st.rows.insert(st.rows.begin() + at, std::move(row));
    // Rows from the insertion point on move down by one: mark 4 becomes 5 when a row goes in at 2.
    // A mark of -1 is left alone, as at is never negative.
    if (st.mark >= at) ++st.mark;
    return at;
}

// Window procedure of the list. Handlers that send notifications or messages must not go on with
// the st read at the top, but fetch it again.
LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    ListState* st = State(h);
    if (!rec || !st) return 0;
    // During a fill with redraw off, the first message that needs valid positions pays for the
    // layout once.
    if (st->layoutPending && !LeavesLayoutPending(msg)) {
        LayOutIfPending(h);
        if (!(st = State(h))) return 0;
    }
    // Read as a signed number, so that -1, used for "before the first" or "all items", keeps its
    // meaning.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
        case WM_CREATE: {
            // Title buttons can be clicked unless LVS_NOSORTHEADER is set. The header is created
            // hidden and without a size; PlaceHeader gives it both.
            const DWORD headerStyle =
                WS_CHILD | ((rec->style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS) | HDS_FULLDRAG;
            st->header =
                ::CreateWindowEx(0, WC_HEADER, nullptr, headerStyle, 0, 0, 0, 0, h,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHeaderId)), nullptr, nullptr);
            if ((st = State(h))) {
                // The row height comes first, because UpdateScroll needs it to work out the page.
                MeasureRows(h, *rec, *st);
                UpdateScroll(h);
            }
            return 0;
        }
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            // Notifications from any child other than the header are answered with 0 and go no
            // further.
            if (hdr && hdr->hwndFrom == st->header) return OnHeaderNotify(h, *rec, hdr);
            return 0;
        }
        case WM_SIZE:
            UpdateScroll(h);
            return 0;
        case LVM_GETITEMCOUNT:
            return Count(*st);
        case LVM_INSERTCOLUMN: {
            const auto* in = reinterpret_cast<const LVCOLUMN*>(lParam);
            return in ? InsertColumn(h, *st, index, *in) : -1;
        }
        case LVM_DELETECOLUMN:
            if (index < 0 || index >= ColumnCount(*st)) return FALSE;
            ::SendMessage(st->header, HDM_DELETEITEM, wParam, 0);
            // The rows keep their cells, which are addressed by sub-item and can be shown again by
            // another column.
            st->columns.erase(st->columns.begin() + index);
            Changed(h);
            return TRUE;
        case LVM_GETCOLUMN:
        case LVM_SETCOLUMN: {
            auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
            if (!col || index < 0 || index >= ColumnCount(*st)) return FALSE;
            // Serves both reading and writing. For reading, the caller's text pointer and size are
            // handed on, so the header writes the title straight into that buffer.
            HDITEM hdi{0, col->cx, col->pszText, nullptr, col->cchTextMax, col->fmt, 0, 0, col->iOrder};
            if (col->mask & LVCF_WIDTH) hdi.mask |= HDI_WIDTH;
            if (col->mask & LVCF_TEXT) hdi.mask |= HDI_TEXT;
            if (col->mask & LVCF_FMT) hdi.mask |= HDI_FORMAT;
            if (col->mask & LVCF_ORDER) hdi.mask |= HDI_ORDER;
            Column& c = st->columns[static_cast<size_t>(index)];
            if (msg == LVM_GETCOLUMN) {
                ::SendMessage(st->header, HDM_GETITEM, wParam, reinterpret_cast<LPARAM>(&hdi));
                if (col->mask & LVCF_WIDTH) col->cx = hdi.cxy;
                if (col->mask & LVCF_FMT) col->fmt = hdi.fmt & LVCFMT_JUSTIFYMASK;
                if (col->mask & LVCF_ORDER) col->iOrder = hdi.iOrder;
                if (col->mask & LVCF_SUBITEM) col->iSubItem = c.subItem;
                if (col->mask & LVCF_IMAGE) col->iImage = c.image;
                return TRUE;
            }
            // Column 0 stays left-aligned whatever format is asked for, as when it is inserted.
            if (index == 0)
                hdi.fmt = HDF_STRING | HDF_LEFT;
            else
                hdi.fmt = HDF_STRING | (col->fmt & LVCFMT_JUSTIFYMASK);
            hdi.cxy = std::max(0, col->cx);
            ::SendMessage(st->header, HDM_SETITEM, wParam, reinterpret_cast<LPARAM>(&hdi));
            if (col->mask & LVCF_SUBITEM) c.subItem = col->iSubItem;
            if (col->mask & LVCF_IMAGE) c.image = col->iImage;
            Changed(h);
            return TRUE;
        }
        case LVM_GETCOLUMNWIDTH:
            return index >= 0 && index < ColumnCount(*st) ? ColumnWidth(*st, index) : 0;
        case LVM_SETCOLUMNWIDTH:
            if (index < 0 || index >= ColumnCount(*st)) return FALSE;
            // The width is a signed 16-bit value, so the automatic codes -1 and -2 arrive intact.
            SetColumnWidth(*rec, *st, index, static_cast<SHORT>(LOWORD(lParam)));
            Changed(h);
            return TRUE;
        case LVM_GETCOLUMNORDERARRAY:
            return ::SendMessage(st->header, HDM_GETORDERARRAY, wParam, lParam);
        case LVM_SETCOLUMNORDERARRAY: {
            const LRESULT ok = ::SendMessage(st->header, HDM_SETORDERARRAY, wParam, lParam);
            Changed(h);
            return ok;
        }
        case LVM_GETHEADER:
            return reinterpret_cast<LRESULT>(st->header);
        case LVM_INSERTITEM: {
            const auto* in = reinterpret_cast<const LVITEM*>(lParam);
            if (!in) return -1;
            // A plain insert is treated as a row without further texts or lengths, so both ways
            // share InsertRow.
            const LVINSERTROW row{*in, nullptr, 0, nullptr};
            const int at = InsertRow(*st, row);
            if (at >= 0) Changed(h);
            return at;
        }
        case LVM_INSERTROW: {
            const auto* row = reinterpret_cast<const LVINSERTROW*>(lParam);
            const int at = row ? InsertRow(*st, *row) : -1;
            if (at >= 0) Changed(h);
            return at;
        }
        case LVM_INSERTROWS: {
            const auto* rows = reinterpret_cast<const LVINSERTROW*>(lParam);
            const size_t count = rows ? static_cast<size_t>(wParam) : 0;
            st->rows.reserve(st->rows.size() + count);
            // Storing stops at the first row InsertRow refuses, so the result is also that row's
            // place in the array. The layout runs once for the whole batch.
            size_t done = 0;
            while (done < count && InsertRow(*st, rows[done]) >= 0) ++done;
            if (done > 0) Changed(h);
            return static_cast<LRESULT>(done);
        }
        case LVM_DELETEITEM:
            if (!ValidRow(*st, index)) return FALSE;
            st->rows.erase(st->rows.begin() + index);
            // Deleting the marked row clears the mark, and deleting one before it moves it up:
            // mark 5 becomes 4 after row 2 is removed.
            if (st->mark == index)
                st->mark = -1;
            else if (st->mark > index)
                --st->mark;
            Changed(h);
            return TRUE;
        case LVM_DELETEALLITEMS:
            // Cells still unused from an earlier clearing are released; only the rows removed now
            // are kept for reuse.
            st->spare.clear();
            st->spare.swap(st->rows);
            st->mark = -1;
            st->top = 0;
            Changed(h);
            return TRUE;
        case LVM_GETITEM: {
            auto* item = reinterpret_cast<LVITEM*>(lParam);
            return item ? GetItem(*st, *item) : FALSE;
        }
        case LVM_SETITEM: {
            const auto* item = reinterpret_cast<const LVITEM*>(lParam);
            return item ? SetItem(h, *item) : FALSE;
        }
        case LVM_GETITEMTEXT: {
            auto* item = reinterpret_cast<LVITEM*>(lParam);
            if (!item || !ValidRow(*st, index)) return 0;
            const Cell* cell = FindCell(st->rows[static_cast<size_t>(index)], item->iSubItem);
            const CString text = cell ? cell->text : CString();
            ReadText(text, item->pszText, item->cchTextMax);
            // Returns the number of characters that fit beside the terminator: a text of 300 in a
            // buffer of 256 gives 255. CListCtrl::GetItemText relies on this to notice a cut text.
            return item->pszText && item->cchTextMax > 0 ? std::min(text.GetLength(), item->cchTextMax - 1)
                                                         : 0;
        }
        case LVM_GETITEMTEXTS: {
            const auto* in = reinterpret_cast<const LVGETITEMTEXTS*>(lParam);
            return in ? GetItemTexts(*st, *in) : 0;
        }
        case LVM_SETITEMTEXT: {
            const auto* in = reinterpret_cast<const LVITEM*>(lParam);
            if (!in) return FALSE;
            // The row comes from wParam and not from the caller's structure, so a new item is
            // built before it goes through SetItem with its notifications.
            LVITEM item{LVIF_TEXT, index, in->iSubItem, 0, 0, in->pszText, 0, 0, 0, 0};
            return SetItem(h, item);
        }
        case LVM_GETITEMSTATE:
            return ValidRow(*st, index)
                       ? st->rows[static_cast<size_t>(index)].state & static_cast<UINT>(lParam)
                       : 0;
        case LVM_SETITEMSTATE: {
            const auto* in = reinterpret_cast<const LVITEM*>(lParam);
            if (!in) return FALSE;
            const UINT state = in->state, mask = in->stateMask;
            if (index == -1) {
                ChangeOthers(h, -1, state, mask);
                return TRUE;
            }
            if (!ValidRow(*st, index)) return FALSE;
            // One selected item at most, one focused item always: the others lose theirs first.
            UINT othersMask = 0;
            // Only bits being switched on affect other rows; clearing the selection or focus of
            // one item leaves the rest alone.
            if ((mask & state & LVIS_FOCUSED)) othersMask |= LVIS_FOCUSED;
            if ((mask & state & LVIS_SELECTED) && SingleSel(*rec)) othersMask |= LVIS_SELECTED;
            if (othersMask) ChangeOthers(h, index, 0, othersMask);
            return ChangeState(h, index, state, mask) ? TRUE : FALSE;
        }
        case LVM_GETSELECTEDCOUNT: {
            int n = 0;
            for (const Row& row : st->rows)
                if (row.state & LVIS_SELECTED) ++n;
            return n;
        }
        case LVM_GETNEXTITEM: {
            const UINT flags = static_cast<UINT>(lParam);
            // When both flags are given, a row must be selected and focused; with neither, the
            // next row in the direction matches.
            const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED);
            const int step = (flags & LVNI_ABOVE) ? -1 : 1;
            // Begins beside index, not at it. -1 begins at the first row, or at the last when
            // searching upwards.
            int i = index < 0 ? (step > 0 ? 0 : Count(*st) - 1) : index + step;
            for (; ValidRow(*st, i); i += step)
                if ((st->rows[static_cast<size_t>(i)].state & want) == want) return i;
            return -1;
        }
        case LVM_GETSELECTIONMARK:
            return st->mark;
        case LVM_SETSELECTIONMARK: {
            const int old = st->mark;
            st->mark = static_cast<int>(lParam);
            return old;
        }
        case LVM_FINDITEM: {
            const auto* info = reinterpret_cast<const LVFINDINFO*>(lParam);
            return info ? FindItem(*st, index, *info) : -1;
        }
        case LVM_SORTITEMS:
            return SortRows(h, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return static_cast<LRESULT>(st->exStyle);
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD old = st->exStyle;
            // A mask of 0 means all bits, so the whole style is replaced; otherwise only the
            // masked bits change.
            const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
            st->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
            // Switching check boxes on gives unchecked images to rows without a state image, and
            // switching them off removes the state images. Neither sends item notifications.
            if ((st->exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
                for (Row& row : st->rows)
                    if (!(row.state & kCheckMask)) row.state |= INDEXTOSTATEIMAGEMASK(1);
            if (!(st->exStyle & LVS_EX_CHECKBOXES) && (old & LVS_EX_CHECKBOXES))
                for (Row& row : st->rows) row.state &= ~kCheckMask;
            Changed(h);
            return static_cast<LRESULT>(old);
        }
        case LVM_GETIMAGELIST:
            return index >= 0 && index < 3 ? reinterpret_cast<LRESULT>(st->images[index]) : 0;
        case LVM_SETIMAGELIST: {
            if (index < 0 || index >= 3) return 0;
            // The previous handle goes back to the caller, who remains responsible for it.
            HIMAGELIST old = st->images[index];
            st->images[index] = reinterpret_cast<HIMAGELIST>(lParam);
            Changed(h);
            return reinterpret_cast<LRESULT>(old);
        }
        case LVM_GETBKCOLOR:
            return static_cast<LRESULT>(Background(*st));
        case LVM_SETBKCOLOR:
            st->bkColor = static_cast<COLORREF>(lParam);
            Changed(h);
            return TRUE;
        case LVM_GETTEXTCOLOR:
            return static_cast<LRESULT>(TextColor(*st));
        case LVM_SETTEXTCOLOR:
            st->textColor = static_cast<COLORREF>(lParam);
            Changed(h);
            return TRUE;
        case LVM_GETSTRINGWIDTH: {
            const auto* text = reinterpret_cast<LPCSTR>(lParam);
            return text ? ControlTextWidth(*rec, CString(text), DT_SINGLELINE | DT_NOPREFIX) : 0;
        }
        case LVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || !ValidRow(*st, index)) return FALSE;
            // On entry the left field carries the area code, so it is read before the rectangle is
            // overwritten.
            const int area = r->left;
            if (area == LVIR_BOUNDS) return PartRect(h, *rec, *st, index, -1, LVIR_BOUNDS, r);
            if (ColumnCount(*st) == 0) return FALSE;
            // With full-row selection the selectable part begins at the icon of column 0 and
            // extends to the end of the row.
            if (area == LVIR_SELECTBOUNDS && (st->exStyle & LVS_EX_FULLROWSELECT)) {
                RECT icon;
                PartRect(h, *rec, *st, index, -1, LVIR_BOUNDS, r);
                PartRect(h, *rec, *st, index, 0, LVIR_ICON, &icon);
                r->left = icon.left;
                return TRUE;
            }
            return PartRect(h, *rec, *st, index, 0, area, r);
        }
        case LVM_GETSUBITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || !ValidRow(*st, index)) return FALSE;
            // On entry top carries the sub-item and left the area code.
            const int sub = r->top, area = r->left;
            // For sub-item 0, the bounds are those of the whole row, as in Windows, not just of
            // the first column.
            if (sub == 0 && area == LVIR_BOUNDS) return PartRect(h, *rec, *st, index, -1, LVIR_BOUNDS, r);
            const int col = ColumnOfSubItem(*st, sub);
            return col >= 0 && PartRect(h, *rec, *st, index, col, area, r);
        }
        case LVM_HITTEST:
        case LVM_SUBITEMHITTEST: {
            auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (!info) return -1;
            const int i = HitTest(h, *rec, *st, *info, msg == LVM_SUBITEMHITTEST);
            // Only the sub-item test reports which cell was hit; the plain one answers 0.
            if (msg == LVM_HITTEST) info->iSubItem = 0;
            return i;
        }
        case LVM_ENSUREVISIBLE:
            if (!ValidRow(*st, index)) return FALSE;
            Reveal(h, index);
            return TRUE;
        case LVM_GETTOPINDEX:
            return st->top;
        case LVM_GETCOUNTPERPAGE:
            return RowsPerPage(h, *rec, *st);
        case LVM_SCROLL: {
            const int dy = static_cast<int>(lParam);
            // The vertical distance is in pixels but rows scroll whole: with rows of 17, 40 pixels
            // give 2 rows and 10 pixels give none.
            const int rows = dy / std::max(1, RowHeight(*rec, *st));
            if (rows) SetTop(h, st->top + rows);
            // Here index is the horizontal distance in pixels. The state is looked up again
            // because SetTop may have run a layout in between.
            if (index) ScrollHorizontallyTo(h, std::max(0, State(h) ? State(h)->hpos + index : 0));
            return TRUE;
        }
        case LVM_REDRAWITEMS:
        case LVM_UPDATE:
            if (Redrawing(*rec)) Invalidate(h);
            return TRUE;
        case WM_VSCROLL: {
            const int perPage = std::max(1, RowsPerPage(h, *rec, *st));
            int top = st->top;
            switch (LOWORD(wParam)) {
                case SB_LINEUP:
                    --top;
                    break;
                case SB_LINEDOWN:
                    ++top;
                    break;
                case SB_PAGEUP:
                    top -= perPage;
                    break;
                case SB_PAGEDOWN:
                    top += perPage;
                    break;
                case SB_TOP:
                    top = 0;
                    break;
                case SB_BOTTOM:
                    // Deliberately past the end; the clamp below turns it into the start of the
                    // last page.
                    top = Count(*st);
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    top = static_cast<SHORT>(HIWORD(wParam));
                    break;
                default:
                    return 0;
            }
            SetTop(h, std::clamp(top, 0, std::max(0, Count(*st) - perPage)));
            return 0;
        }
        case WM_HSCROLL: {
            RECT rc;
            ::GetClientRect(h, &rc);
            int pos = st->hpos;
            switch (LOWORD(wParam)) {
                case SB_LINELEFT:
                    pos -= kLineScroll;
                    break;
                case SB_LINERIGHT:
                    pos += kLineScroll;
                    break;
                case SB_PAGELEFT:
                    pos -= rc.right;
                    break;
                case SB_PAGERIGHT:
                    pos += rc.right;
                    break;
                case SB_LEFT:
                    pos = 0;
                    break;
                case SB_RIGHT:
                    pos = TotalWidth(*st);
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    // Unsigned, to match the way ScrollHorizontallyTo packs the position, so
                    // positions up to 65535 pixels come through.
                    pos = static_cast<WORD>(HIWORD(wParam));
                    break;
                default:
                    return 0;
            }
            pos = std::clamp(pos, 0, std::max(0, TotalWidth(*st) - static_cast<int>(rc.right)));
            if (pos != st->hpos) {
                st->hpos = pos;
                Changed(h);
            }
            return 0;
        }
        case WM_MOUSEWHEEL: {
            // One notch of 120 gives 3 rows and 240 gives 6; a delta below one notch is divided to
            // 0. Turning away from the user is positive and lowers top.
            const int steps = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * 3;
            SetTop(h, std::clamp(st->top - steps, 0,
                                 std::max(0, Count(*st) - std::max(1, RowsPerPage(h, *rec, *st)))));
            return 0;
        }
        case WM_LBUTTONDOWN:
            OnPress(h, *rec, pt, wParam, false);
            if ((st = State(h))) st->clickPending = true;
            return 0;
        case WM_LBUTTONUP: {
            // No press came before, for instance because the release ends a double click.
            if (!st->clickPending) return 0;
            st->clickPending = false;
            LVHITTESTINFO hit{pt, 0, -1, 0};
            // Searches all columns, so that the notification names the sub-item even where the
            // press itself selected nothing.
            HitTest(h, *rec, *st, hit, true);
            SendClick(h, NM_CLICK, hit, wParam);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            // With double clicks enabled, this message replaces the second press, so the selection
            // and check box handling of a press is done here as well.
            OnPress(h, *rec, pt, wParam, false);
            st = State(h);
            if (!st) return 0;
            // Keeps the release that follows from being reported as another NM_CLICK.
            st->clickPending = false;
            LVHITTESTINFO hit{pt, 0, -1, 0};
            HitTest(h, *rec, *st, hit, true);
            SendClick(h, NM_DBLCLK, hit, wParam);
            return 0;
        }
        case WM_RBUTTONDOWN:
            OnPress(h, *rec, pt, wParam, true);
            if ((st = State(h))) st->rclickPending = true;
            return 0;
        case WM_RBUTTONUP: {
            if (!st->rclickPending) return 0;
            st->rclickPending = false;
            LVHITTESTINFO hit{pt, 0, -1, 0};
            HitTest(h, *rec, *st, hit, true);
            // A nonzero answer means the parent has dealt with the click. Otherwise the default
            // procedure goes on, which in Windows turns the release into WM_CONTEXTMENU.
            if (SendClick(h, NM_RCLICK, hit, wParam) || !::IsWindow(h)) return 0;
            return ::DefWindowProc(h, msg, wParam, lParam);
        }
        case WM_KEYDOWN:
            OnKey(h, *rec, static_cast<UINT>(wParam));
            return 0;
        case WM_GETDLGCODE:
            // In a dialog the arrow keys and characters come to the list instead of moving between
            // controls; Tab and Enter are not claimed.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            // Without a current row the first one becomes current, so the focus shows and the
            // keys act on a row; the selection stays as it is.
            if (Count(*st) > 0 && FocusedItem(*st) < 0) {
                ChangeState(h, 0, LVIS_FOCUSED, LVIS_FOCUSED);
                // The notification may have destroyed the window, and then rec must no longer be
                // used.
                if (!::IsWindow(h)) return 0;
            }
            if (Redrawing(*rec)) Invalidate(h);
            return 0;
        case WM_KILLFOCUS:
            // Selection colours and the focus frame depend on the focus, so losing it needs a
            // repaint.
            if (Redrawing(*rec)) Invalidate(h);
            return 0;
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (st->header) ::SendMessage(st->header, WM_SETFONT, wParam, lParam);
            // The row height follows the font, so an owner-drawn list asks its parent again before
            // the layout is redone.
            if ((st = State(h))) MeasureRows(h, *rec, *st);
            Changed(h);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_SETREDRAW: {
            // Has to come first: Changed looks at the redraw flag, and with the flag still off it
            // would only put the layout off again.
            const LRESULT r = ::DefWindowProc(h, msg, wParam, lParam);
            if (wParam) Changed(h);
            return r;
        }
        case WM_ERASEBKGND: {
            RECT rc;
            ::GetClientRect(h, &rc);
            FillSolid(reinterpret_cast<HDC>(wParam), rc, Background(*st));
            // Tells Windows that the background is done, so BeginPaint does not ask for it again.
            return 1;
        }
        case WM_PAINT:
            Paint(h, *rec, *st);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

// Has to run before a list is created. CS_DBLCLKS is what makes Windows send the WM_LBUTTONDBLCLK
// that ListProc handles.
void RegisterListViewClass()
{
    RegisterControlClass<CListCtrl>(WC_LISTVIEW, CS_DBLCLKS, &ListProc);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN col{
        LVCF_TEXT | LVCF_FMT, nFormat, nWidth, const_cast<LPSTR>(lpszColumnHeading), 0, nSubItem, 0, 0};
    // -1 stands for "not given": the mask bit stays off, so the width becomes 0 and the sub-item
    // equals the column's index.
    if (nWidth != -1) col.mask |= LVCF_WIDTH;
    if (nSubItem != -1) col.mask |= LVCF_SUBITEM;
    return InsertColumn(nCol, &col);
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const
{
    // A negative count asks for all columns; piArray must then have room for as many ints as the
    // header has items.
    if (iCount < 0) iCount = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
    return static_cast<BOOL>(Send(LVM_GETCOLUMNORDERARRAY, iCount, piArray));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    return header ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(header)) : nullptr;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    // The structure wants a writable pointer, but inserting only reads the text, which is what
    // makes the const_cast acceptable.
    LVITEM item{LVIF_TEXT, nItem, 0, 0, 0, const_cast<LPSTR>(lpszItem), 0, 0, 0, 0};
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    LVITEM item{LVIF_TEXT | LVIF_IMAGE, nItem, 0, 0, 0, const_cast<LPSTR>(lpszItem), 0, nImage, 0, 0};
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEM item{nMask, nItem,  nSubItem, nState, nStateMask, const_cast<LPSTR>(lpszItem),
                0,     nImage, lParam,   0};
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Grows the buffer until the text fits, as the class library does.
    for (int size = 256;; size *= 2) {
        CString out;
        LVITEM item{0, 0, nSubItem, 0, 0, out.GetBuffer(size), size, 0, 0, 0};
        const int n = static_cast<int>(Send(LVM_GETITEMTEXT, nItem, &item));
        out.ReleaseBuffer(n);
        // A result that fills the buffer may have been cut, so the text is fetched again at twice
        // the size. One of exactly 255 characters therefore takes a second round with 512. An
        // invalid row gives 0 and an empty string.
        if (n < size - 1) return out;
    }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEM item{0, 0, nSubItem, 0, 0, lpszText, nLen, 0, 0, 0};
    return static_cast<int>(Send(LVM_GETITEMTEXT, nItem, &item));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM item{0, 0, nSubItem, 0, 0, const_cast<LPSTR>(lpszText), 0, 0, 0, 0};
    return static_cast<BOOL>(Send(LVM_SETITEMTEXT, nItem, &item));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // The data value starts at 0, so 0 is returned when the row does not exist; a stored 0 looks
    // the same.
    LVITEM item{LVIF_PARAM, nItem, 0, 0, 0, nullptr, 0, 0, 0, 0};
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // nItem -1 applies the state to all rows, as the window's handler takes that index to mean
    // every item.
    LVITEM item{LVIF_STATE, nItem, 0, nState, nMask, nullptr, 0, 0, 0, 0};
    return static_cast<BOOL>(Send(LVM_SETITEMSTATE, nItem, &item));
}

BOOL CListCtrl::GetCheck(int nItem) const
{
    // Image 2 gives 1, which is checked; image 1 gives 0, and a missing image 0 does not give 1
    // either, so both read as unchecked.
    return static_cast<BOOL>(((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1);
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int i = GetNextItem(-1, LVNI_SELECTED);
    // The position is the index plus 1, so row 0 is not mistaken for the end and -1, no selected
    // row, becomes null.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // Undoes the offset: position 4 is row 3. pos then moves to the next selected row or becomes
    // null, so callers test it before each call; a null one would return -1 and start again from
    // the first.
    const int i = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(i, LVNI_SELECTED) + 1));
    return i;
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    auto h = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList)));
    return h ? CImageList::FromHandle(h) : nullptr;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // The window keeps only the handle, so the image list behind pImageList has to live as long as
    // it is in use. Null removes the current list.
    auto h = reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                    reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
    return h ? CImageList::FromHandle(h) : nullptr;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect) return FALSE;
    // The area code travels to the window in the left field of the rectangle that receives the
    // answer.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(Send(LVM_GETITEMRECT, nItem, lpRect));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    // Left and top carry the area and sub-item to the window and are overwritten by the result.
    ref.left = nArea;
    ref.top = iSubItem;
    return static_cast<BOOL>(Send(LVM_GETSUBITEMRECT, iItem, static_cast<RECT*>(&ref)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{pt, 0, -1, 0};
    const int i = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return i;
}

// Draws nothing; a class whose list has LVS_OWNERDRAWFIXED overrides this to paint its rows.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The parent's WM_DRAWITEM comes back to the control here. TRUE marks it as handled;
    // everything else, including WM_MEASUREITEM, goes to the base class.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
