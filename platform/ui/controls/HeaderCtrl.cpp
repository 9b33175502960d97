/*
 * Implements the window procedure and the thin class behind a header control: a row of titled
 * columns that it lays out, paints and lets the user resize with the mouse. Items are stored by
 * index, while a separate order list says which index stands at which display position; layout,
 * painting and hit testing walk that list. A divider drag or a button press captures the mouse and
 * is carried from press to release in the state. The parent may change or destroy the control
 * during a notification, so the state is looked up again before further use.
 */
#include "platform/ui/controls/HeaderCtrl.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/bars/internal/BarText.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/controls/internal/HeaderLayout.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <algorithm>

using namespace platform::ui;

namespace {

// A press this close to an item's right edge grabs the divider.
constexpr int kDividerGrip = 4;
constexpr int kTextPadding = 6;

struct HeaderItem
{
    CString text;
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
    int image = -1;
};

// The order list must stay a permutation of 0 to items.size() - 1: its values index items
// unchecked, and moving or deleting an item erases what std::find returns without testing for the
// end. For pressed and tracking, -1 means none.
struct HeaderState : ControlState
{
    std::vector<HeaderItem> items;
    std::vector<int> order;  // display position -> item index
    int pressed = -1;        // item pressed with HDS_BUTTONS
    int tracking = -1;       // item whose divider is being dragged
    int trackStartX = 0;
    int trackStartWidth = 0;
};

// Makes the state at the first call, so the control needs no WM_CREATE step; null comes back only
// for a window without a record. The cast is unchecked, so the handle must be that of a header
// window.
HeaderState* State(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return nullptr;
    if (!rec->control) rec->control = std::make_unique<HeaderState>();
    return static_cast<HeaderState*>(rec->control.get());
}

// Left edges by item index, laid out in display order.
std::vector<RECT> ItemRects(HWND h, const HeaderState& st)
{
    RECT client;
    ::GetClientRect(h, &client);
    // Filled by item index, not by display position: with order {1, 0} and widths 50 and 80, item
    // 1 gets 0 to 80 and item 0 gets 80 to 130.
    std::vector<RECT> out(st.items.size(), RECT{0, 0, 0, 0});
    int x = 0;
    for (int index : st.order) {
        out[static_cast<size_t>(index)] =
            RECT{x, 0, x + st.items[static_cast<size_t>(index)].width, client.bottom};
        x += st.items[static_cast<size_t>(index)].width;
    }
    return out;
}

// The item under a point and whether the point is on its divider (its right edge; a zero-width
// item's divider lies under the next one's left edge, so the later item in display order wins).
int HitTest(HWND h, const HeaderState& st, POINT pt, bool* onDivider)
{
    *onDivider = false;
    const std::vector<RECT> rects = ItemRects(h, st);
    // Dividers are tried from the last displayed item back, before any item's body. With widths
    // 100, 0 and 50 in plain order, x = 102 is within the grip of items 0 and 1, and item 1 is
    // returned, so a column closed to nothing can be dragged open again.
    for (auto it = st.order.rbegin(); it != st.order.rend(); ++it) {
        const RECT& r = rects[static_cast<size_t>(*it)];
        if (pt.x >= r.right - kDividerGrip && pt.x <= r.right + kDividerGrip) {
            *onDivider = true;
            return *it;
        }
    }
    for (int index : st.order)
        if (::PtInRect(&rects[static_cast<size_t>(index)], pt)) return index;
    return -1;
}

// Sends WM_NOTIFY to the parent and waits for its answer; nonzero is a refusal where the caller
// checks it. The parent's handler may delete items or destroy the window, so a caller must not go
// on using a HeaderState pointer from before the call.
LRESULT Notify(HWND h, UINT code, int item, HDITEM* hdi)
{
    NMHEADER nm{{h, static_cast<UINT_PTR>(::GetDlgCtrlID(h)), code}, item, 0, hdi};
    return ::SendMessage(::GetParent(h), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void Paint(HWND h, WindowRecord& rec, HeaderState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    RECT client;
    ::GetClientRect(h, &client);
    ::FillRect(hdc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const std::vector<RECT> rects = ItemRects(h, st);
    int right = 0;
    for (int index : st.order) {
        RECT r = rects[static_cast<size_t>(index)];
        right = r.right;
        if (r.right <= r.left) continue;
        const bool pressed = index == st.pressed;
        ::DrawEdge(hdc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        RECT text{r.left + kTextPadding, r.top, r.right - kTextPadding, r.bottom};
        if (pressed) ::OffsetRect(&text, 1, 1);
        const HeaderItem& item = st.items[static_cast<size_t>(index)];
        UINT align = DT_LEFT;
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
        DrawControlText(hdc, rec, item.text, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align,
                        ToQColor(::GetSysColor(COLOR_BTNTEXT)));
    }
    // The space after the last item is an empty raised strip, as Windows draws it.
    RECT rest{right, client.top, client.right, client.bottom};
    if (rest.right > rest.left) ::DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT);
    ::EndPaint(h, &ps);
}

// Fills just the fields named in the caller's mask. The text buffer belongs to the caller, who
// gives its size in cchTextMax; a null buffer or a size of zero skips the text.
void ReadItem(const HeaderState& st, int index, HDITEM& out)
{
    const HeaderItem& item = st.items[static_cast<size_t>(index)];
    if ((out.mask & HDI_TEXT) && out.pszText && out.cchTextMax > 0)
        CopyTextCut(out.pszText, item.text, static_cast<size_t>(out.cchTextMax));
    if (out.mask & HDI_WIDTH) out.cxy = item.width;
    if (out.mask & HDI_FORMAT) out.fmt = item.fmt;
    if (out.mask & HDI_LPARAM) out.lParam = item.lParam;
    if (out.mask & HDI_IMAGE) out.iImage = item.image;
    if (out.mask & HDI_ORDER)
        out.iOrder = static_cast<int>(std::find(st.order.begin(), st.order.end(), index) - st.order.begin());
}

// Copies the masked fields into one item. HDI_ORDER is left to the callers, which apply it with
// MoveInOrder, because the position lives in the state and not in the item.
void WriteItem(const HDITEM& in, HeaderItem& item)
{
    if (in.mask & HDI_TEXT) item.text = in.pszText ? in.pszText : "";
    if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
    if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
    if (in.mask & HDI_LPARAM) item.lParam = in.lParam;
    if (in.mask & HDI_IMAGE) item.image = in.iImage;
}

// The item must already be in the order list. The position counts places after the item has been
// taken out: with {0, 1, 2}, moving item 0 to 2 gives {1, 2} and then {1, 2, 0}. Positions beyond
// either end are clamped, so 9 gives the same result.
void MoveInOrder(HeaderState& st, int index, int position)
{
    st.order.erase(std::find(st.order.begin(), st.order.end(), index));
    position = std::clamp(position, 0, static_cast<int>(st.order.size()));
    st.order.insert(st.order.begin() + position, index);
}

// The user dragged the divider to a new width; the parent may refuse it.
void TrackTo(HWND h, int x)
{
    HeaderState* st = State(h);
    if (!st || st->tracking < 0) return;
    const int index = st->tracking;
    // Measured from the start of the drag and not from the last move, so a refused or clamped step
    // leaves no drift: grabbed at 98 with width 100, x = 130 gives 132, and x = -20 gives 0.
    const int width = std::max(0, st->trackStartWidth + x - st->trackStartX);
    HDITEM hdi{HDI_WIDTH, width, nullptr, nullptr, 0, 0, 0, 0, 0};
    if (Notify(h, HDN_TRACK, index, &hdi)) return;
    if (Notify(h, HDN_ITEMCHANGING, index, &hdi)) return;
    // Both notifications can change the items or end the window, so the state is fetched again and
    // the index checked before the width is stored.
    st = State(h);
    if (!st || index >= static_cast<int>(st->items.size())) return;
    st->items[static_cast<size_t>(index)].width = width;
    ::InvalidateRect(h, nullptr, TRUE);
    Notify(h, HDN_ITEMCHANGED, index, &hdi);
}

LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    HeaderState* st = State(h);
    if (!rec || !st) return 0;
    const int count = static_cast<int>(st->items.size());
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const bool valid = index >= 0 && index < count;
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
        case HDM_GETITEMCOUNT:
            return count;
        case HDM_INSERTITEM: {
            const auto* in = reinterpret_cast<const HDITEM*>(lParam);
            if (!in || index < 0) return -1;
            // An index past the end appends. Display entries at or above the new index move up by
            // one before the new item joins at the end: order {1, 0} with an insert at 1 becomes
            // {2, 0} and then {2, 0, 1}.
            const int at = std::min(index, count);
            HeaderItem item;
            WriteItem(*in, item);
            st->items.insert(st->items.begin() + at, item);
            for (int& o : st->order)
                if (o >= at) ++o;
            st->order.push_back(at);
            if (in->mask & HDI_ORDER) MoveInOrder(*st, at, in->iOrder);
            ::InvalidateRect(h, nullptr, TRUE);
            return at;
        }
        case HDM_DELETEITEM:
            if (!valid) return FALSE;
            st->items.erase(st->items.begin() + index);
            st->order.erase(std::find(st->order.begin(), st->order.end(), index));
            // Closes the gap in the numbering: deleting item 0 from {2, 0, 1} leaves {2, 1}, which
            // becomes {1, 0}.
            for (int& o : st->order)
                if (o > index) --o;
            // A drag or press in progress is dropped, as its index may now mean another item.
            st->pressed = st->tracking = -1;
            ::InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        case HDM_GETITEM:
            if (!valid || !lParam) return FALSE;
            ReadItem(*st, index, *reinterpret_cast<HDITEM*>(lParam));
            return TRUE;
        case HDM_SETITEM: {
            if (!valid || !lParam) return FALSE;
            const auto* in = reinterpret_cast<const HDITEM*>(lParam);
            WriteItem(*in, st->items[static_cast<size_t>(index)]);
            if (in->mask & HDI_ORDER) MoveInOrder(*st, index, in->iOrder);
            ::InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        }
        case HDM_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!valid || !out) return FALSE;
            *out = ItemRects(h, *st)[static_cast<size_t>(index)];
            return TRUE;
        }
        case HDM_HITTEST: {
            auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
            if (!info) return -1;
            RECT client;
            ::GetClientRect(h, &client);
            bool divider = false;
            info->iItem = HitTest(h, *st, info->pt, &divider);
            // The vertical tests come first because HitTest compares dividers by x alone and can
            // return an item for a point above or below the header.
            if (info->pt.y < 0)
                info->flags = HHT_ABOVE;
            else if (info->pt.y >= client.bottom)
                info->flags = HHT_BELOW;
            else if (info->iItem < 0)
                info->flags = info->pt.x < 0 ? HHT_TOLEFT : HHT_NOWHERE;
            else
                info->flags = divider ? HHT_ONDIVIDER : HHT_ONHEADER;
            return info->iItem;
        }
        case HDM_ORDERTOINDEX:
            return valid ? st->order[static_cast<size_t>(index)] : index;
        case HDM_GETORDERARRAY: {
            auto* out = reinterpret_cast<int*>(lParam);
            if (!out || index != count) return FALSE;
            std::copy(st->order.begin(), st->order.end(), out);
            return TRUE;
        }
        case HDM_SETORDERARRAY: {
            const auto* in = reinterpret_cast<const int*>(lParam);
            if (!in || index != count) return FALSE;
            std::vector<int> order(in, in + count);
            // Sorting a copy shows whether each index occurs once: {2, 0, 1} sorts to 0, 1, 2 and
            // is taken, while {0, 0, 2} has 0 at place 1 and is refused with the old order kept.
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < count; ++i)
                if (sorted[static_cast<size_t>(i)] != i) return FALSE;  // not a permutation
            st->order = std::move(order);
            ::InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        }
        case WM_LBUTTONDOWN: {
            bool divider = false;
            const int i = HitTest(h, *st, pt, &divider);
            if (i < 0) return 0;
            if (divider) {
                HDITEM hdi{HDI_WIDTH, st->items[static_cast<size_t>(i)].width, nullptr, nullptr, 0, 0, 0, 0,
                           0};
                // Nothing has been recorded yet, so a refusal here leaves no drag to undo. The
                // start width is read after the call and so takes in a change made by the parent.
                if (Notify(h, HDN_BEGINTRACK, i, &hdi)) return 0;
                st = State(h);
                if (!st || i >= static_cast<int>(st->items.size())) return 0;
                st->tracking = i;
                st->trackStartX = pt.x;
                st->trackStartWidth = st->items[static_cast<size_t>(i)].width;
                ::SetCapture(h);
            } else if (rec->style & HDS_BUTTONS) {
                st->pressed = i;
                ::SetCapture(h);
                ::InvalidateRect(h, nullptr, TRUE);
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            bool divider = false;
            const int i = HitTest(h, *st, pt, &divider);
            if (i >= 0 && divider) {
                HDITEM hdi{HDI_WIDTH, st->items[static_cast<size_t>(i)].width, nullptr, nullptr, 0, 0, 0, 0,
                           0};
                Notify(h, HDN_DIVIDERDBLCLICK, i, &hdi);
            } else if (i >= 0) {
                // With CS_DBLCLKS the second press of a quick pair comes as this message; handing
                // it on as a plain press lets fast clicks on an item count one by one.
                return HeaderProc(h, WM_LBUTTONDOWN, wParam, lParam);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (st->tracking >= 0) TrackTo(h, pt.x);
            return 0;
        case WM_LBUTTONUP: {
            if (st->tracking >= 0) {
                TrackTo(h, pt.x);
                st = State(h);
                if (!st) return 0;
                const int i = st->tracking;
                // Cleared before the capture is released, so that WM_CAPTURECHANGED finds no drag
                // to cancel.
                st->tracking = -1;
                if (::GetCapture() == h) ::ReleaseCapture();
                if (i < static_cast<int>(st->items.size())) {
                    HDITEM hdi{
                        HDI_WIDTH, st->items[static_cast<size_t>(i)].width, nullptr, nullptr, 0, 0, 0, 0, 0};
                    Notify(h, HDN_ENDTRACK, i, &hdi);
                }
                return 0;
            }
            if (st->pressed >= 0) {
                const int i = st->pressed;
                st->pressed = -1;
                if (::GetCapture() == h) ::ReleaseCapture();
                ::InvalidateRect(h, nullptr, TRUE);
                bool divider = false;
                if (HitTest(h, *st, pt, &divider) == i && !divider) Notify(h, HDN_ITEMCLICK, i, nullptr);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window took the mouse, so the release will not come here; the drag or press
            // ends without HDN_ENDTRACK or HDN_ITEMCLICK, and a width already dragged stays.
            if (reinterpret_cast<HWND>(lParam) != h && (st->tracking >= 0 || st->pressed >= 0)) {
                st->tracking = st->pressed = -1;
                ::InvalidateRect(h, nullptr, TRUE);
            }
            return 0;
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) ::InvalidateRect(h, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(h, *rec, *st);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

// CS_DBLCLKS is what makes a double click on a divider arrive as WM_LBUTTONDBLCLK.
void RegisterHeaderClass()
{
    RegisterControlClass<CHeaderCtrl>(WC_HEADER, CS_PARENTDC | CS_DBLCLKS, &HeaderProc);
}

// Adds 8 pixels to the font height, and gives 0 for a handle without a window record.
int HeaderHeight(HWND header)
{
    WindowRecord* rec = FindWindowRecord(header);
    return rec ? ControlFontHeight(*rec) + 8 : 0;
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_HEADER, nullptr, dwStyle, rect, pParentWnd, nID);
}
