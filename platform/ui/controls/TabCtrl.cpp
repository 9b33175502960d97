/*
 * Implements a tab control with one row of tabs above a raised pane. The tabs and the selection
 * live in a TabState in the window record. ItemRects works out the tab rectangles afresh at each
 * call, and painting, hit testing and TCM_GETITEMRECT all take them from there, so they agree
 * without a cache to keep up to date. Clicks and arrow keys go through UserSelect, which asks the
 * parent first and tells it afterwards, whereas TCM_SETCURSEL changes the selection without any
 * notification. Either the control draws the tabs or, with TCS_OWNERDRAWFIXED, the parent does.
 */
#include "platform/ui/controls/TabCtrl.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/controls/internal/ItemList.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <cstring>

using namespace platform::ui;

namespace {

// The tab row starts this far from the top and the left; a selected tab stands out by as much
// on every side but the bottom.
constexpr int kRowInset = 2;
// Added on both sides of the text when a tab's width comes from its text.
constexpr int kTextPadding = 6;
// Between the pane's outer edge and the display area.
constexpr int kPaneBorder = 4;

struct TabItem
{
    CString text;
    int image = -1;
    // The program's own value, kept as it is and handed to an owner-drawing parent as itemData.
    LPARAM lParam = 0;
};

struct TabState : ControlState
{
    std::vector<TabItem> items;
    // Either -1 for no selection or a valid index into items; inserting and deleting tabs have to
    // keep it so.
    int cur = -1;
    SIZE itemSize{0, 0};  // TCM_SETITEMSIZE; 0: from the text and the font
};

// Creates the state on first use, so null means that the window has no record.
TabState* State(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return nullptr;
    if (!rec->control) rec->control = std::make_unique<TabState>();
    return static_cast<TabState*>(rec->control.get());
}

int RowHeight(const WindowRecord& rec, const TabState& st)
{
    // Without a set height the row follows the font: a font 13 pixels high gives a row of 20.
    return st.itemSize.cy > 0 ? st.itemSize.cy : ControlFontHeight(rec) + 7;
}

// A set width counts only together with one of these two styles. Otherwise tabs are as wide as
// their texts, while a set height still applies.
bool FixedWidth(const WindowRecord& rec, const TabState& st)
{
    return st.itemSize.cx > 0 && (rec.style & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED));
}

// Item rectangles in client coordinates, one row from the left.
std::vector<RECT> ItemRects(const WindowRecord& rec, const TabState& st)
{
    std::vector<RECT> out;
    const int height = RowHeight(rec, st);
    int x = kRowInset;
    for (const TabItem& item : st.items) {
        // A text 30 pixels wide gives a tab of 30 + 2 * 6 = 42; one of 5 pixels would give 17 and
        // is raised to 24. The first tab then covers x from 2 up to but not including 44, and the
        // next starts at 44.
        const int w = FixedWidth(rec, st)
                          ? st.itemSize.cx
                          : std::max(ControlTextWidth(rec, item.text, DT_SINGLELINE) + 2 * kTextPadding, 24);
        out.push_back(RECT{x, kRowInset, x + w, kRowInset + height});
        x += w;
    }
    return out;
}

// With no tabs there is no row, and the pane fills the whole client area.
int PaneTop(const WindowRecord& rec, const TabState& st)
{
    return st.items.empty() ? 0 : kRowInset + RowHeight(rec, st);
}

// Turns the control's rectangle into the display area inside the pane, or back when larger is set;
// the two directions undo each other as long as the tabs and the row height stay the same. With a
// row 20 high, PaneTop is 22 and top is 24, so 0, 0, 200, 100 becomes 4, 24, 196, 96.
void AdjustRect(const WindowRecord& rec, const TabState& st, bool larger, RECT& r)
{
    const int top = PaneTop(rec, st) + kPaneBorder - 2;
    if (larger) {
        r.left -= kPaneBorder;
        r.right += kPaneBorder;
        r.top -= top;
        r.bottom += kPaneBorder;
    } else {
        r.left += kPaneBorder;
        r.right -= kPaneBorder;
        r.top += top;
        r.bottom -= kPaneBorder;
    }
}

// Uses the plain rectangles, not the widened one of the selected tab, so the pixels by which that
// tab overlaps a neighbour still belong to the neighbour. Returns -1 beside the tabs.
int HitTest(const WindowRecord& rec, const TabState& st, POINT pt)
{
    const std::vector<RECT> rects = ItemRects(rec, st);
    for (size_t i = 0; i < rects.size(); ++i)
        if (::PtInRect(&rects[i], pt)) return static_cast<int>(i);
    return -1;
}

void Redraw(HWND h)
{
    ::InvalidateRect(h, nullptr, TRUE);
}

// Returns the parent's answer; UserSelect takes a non-zero one at TCN_SELCHANGING as a refusal.
LRESULT Notify(HWND h, UINT code)
{
    NMHDR hdr{h, static_cast<UINT_PTR>(::GetDlgCtrlID(h)), code};
    return ::SendMessage(::GetParent(h), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// The user chose a tab: the parent may refuse it at TCN_SELCHANGING.
void UserSelect(HWND h, int index)
{
    TabState* st = State(h);
    // Choosing the current tab again sends nothing, and an index outside the list is dropped, so
    // callers may pass one without checking.
    if (!st || index < 0 || index >= static_cast<int>(st->items.size()) || index == st->cur) return;
    if (Notify(h, TCN_SELCHANGING)) return;
    st = State(h);  // the handler may have changed or destroyed the control
    // The list may have become shorter during the notification. A negative index was already
    // turned away above.
    if (!st || index >= static_cast<int>(st->items.size())) return;
    // Set before TCN_SELCHANGE goes out, so a handler that asks for the selection gets the new
    // tab. Nothing is used after that last notification, which may destroy the control.
    st->cur = index;
    Redraw(h);
    Notify(h, TCN_SELCHANGE);
}

void Paint(HWND h, WindowRecord& rec, TabState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    RECT client;
    ::GetClientRect(h, &client);
    // The pane is drawn before the tabs, so that the selected tab can cover part of its top edge.
    RECT pane{client.left, PaneTop(rec, st), client.right, client.bottom};
    ::DrawEdge(hdc, &pane, EDGE_RAISED, BF_RECT);
    const std::vector<RECT> rects = ItemRects(rec, st);
    const bool ownerDrawn = (rec.style & TCS_OWNERDRAWFIXED) != 0;
    // The selected tab last, over its neighbours.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i)
        if (i != st.cur) order.push_back(i);
    if (st.cur >= 0 && st.cur < static_cast<int>(rects.size())) order.push_back(st.cur);
    const bool focused = ::GetFocus() == h;
    // The focus mark inside the selected tab, drawn by the control over plain and owner-drawn tabs.
    auto markFocus = [&](const RECT& tab) {
        RECT focus{tab.left + 3, tab.top + 3, tab.right - 3, tab.bottom - 2};
        ::DrawFocusRect(hdc, &focus);
    };
    for (int i : order) {
        const bool selected = i == st.cur;
        if (ownerDrawn) {
            UINT state = selected ? ODS_SELECTED : 0;
            if (selected && focused) state |= ODS_FOCUS;
            if (rec.style & WS_DISABLED) state |= ODS_DISABLED;
            ::SelectObject(hdc, ControlFontHandle(rec));
            // itemID is the tab's index. The rectangle is the plain one even for the selected tab;
            // widening it is left to the parent.
            DRAWITEMSTRUCT dis{ODT_TAB,
                               rec.id,
                               static_cast<UINT>(i),
                               ODA_DRAWENTIRE,
                               state,
                               h,
                               hdc,
                               rects[i],
                               static_cast<ULONG_PTR>(st.items[i].lParam)};
            ::SendMessage(::GetParent(h), WM_DRAWITEM, rec.id, reinterpret_cast<LPARAM>(&dis));
            if (selected && focused) markFocus(rects[i]);
            continue;
        }
        RECT r = rects[i];
        // A selected tab at 44, 2, 86, 22 grows to 42, 0, 88, 23. The extra row at the bottom
        // hides the pane's edge at y = 22, and since no bottom edge is drawn the tab seems to open
        // into the pane.
        if (selected) {
            r.left -= kRowInset;
            r.right += kRowInset;
            r.top -= kRowInset;
            r.bottom += 1;  // over the pane's top edge
        }
        ::FillRect(hdc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(hdc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        // Centred in the plain rectangle, so the text does not shift when the tab is selected.
        RECT text = rects[i];
        const COLORREF color =
            (rec.style & WS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_BTNTEXT);
        DrawControlText(hdc, rec, st.items[i].text, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                        ToQColor(color));
        if (selected && focused) markFocus(rects[i]);
    }
    ::EndPaint(h, &ps);
}

// The caller's mask decides which fields are filled in, and the text goes into the caller's own
// buffer.
void ReadItem(const TabItem& item, TCITEM& out)
{
    if ((out.mask & TCIF_TEXT) && out.pszText && out.cchTextMax > 0) {
        // One place is kept for the terminator: a buffer of 8 takes 7 characters of a longer text
        // and then the zero.
        const int n = std::min(item.text.GetLength(), out.cchTextMax - 1);
        std::memcpy(out.pszText, item.text.GetString(), static_cast<size_t>(n));
        out.pszText[n] = '\0';
    }
    if (out.mask & TCIF_IMAGE) out.iImage = item.image;
    if (out.mask & TCIF_PARAM) out.lParam = item.lParam;
}

// Fields outside the mask keep their values, so a new tab keeps image -1 and lParam 0 unless they
// are given. The text is copied, and a null text counts as empty.
void WriteItem(const TCITEM& in, TabItem& item)
{
    if (in.mask & TCIF_TEXT) item.text = in.pszText ? in.pszText : "";
    if (in.mask & TCIF_IMAGE) item.image = in.iImage;
    if (in.mask & TCIF_PARAM) item.lParam = in.lParam;
}

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    TabState* st = State(h);
    if (!rec || !st) return 0;
    const int count = static_cast<int>(st->items.size());
    // Read as a tab index for every message, but it means one only in the item messages; the other
    // cases ignore it and valid.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const bool valid = index >= 0 && index < count;
    switch (msg) {
        case TCM_GETITEMCOUNT:
            return count;
        case TCM_INSERTITEM: {
            const auto* in = reinterpret_cast<const TCITEM*>(lParam);
            if (!in || index < 0) return -1;
            // An index past the end appends: 99 in a list of 3 tabs becomes 3. A negative index
            // was refused above.
            const int at = std::min(index, count);
            TabItem item;
            WriteItem(*in, item);
            st->items.insert(st->items.begin() + at, item);
            // Keeps the same tab selected: with tab 1 selected, an insertion at 1 makes it 2. A
            // selection of -1 stays, so inserting the first tab does not select it.
            if (st->cur >= at) ++st->cur;
            Redraw(h);
            return at;
        }
        case TCM_GETITEM:
            if (!valid || !lParam) return FALSE;
            ReadItem(st->items[static_cast<size_t>(index)], *reinterpret_cast<TCITEM*>(lParam));
            return TRUE;
        case TCM_SETITEM:
            if (!valid || !lParam) return FALSE;
            WriteItem(*reinterpret_cast<const TCITEM*>(lParam), st->items[static_cast<size_t>(index)]);
            Redraw(h);
            return TRUE;
        case TCM_DELETEITEM:
            if (!valid) return FALSE;
            st->items.erase(st->items.begin() + index);
            // The selection is lost with its tab and moves down with the ones after it.
            if (st->cur == index)
                st->cur = -1;
            else if (st->cur > index)
                --st->cur;
            Redraw(h);
            return TRUE;
        case TCM_DELETEALLITEMS:
            st->items.clear();
            st->cur = -1;
            Redraw(h);
            return TRUE;
        case TCM_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!valid || !out) return FALSE;
            *out = ItemRects(*rec, *st)[static_cast<size_t>(index)];
            return TRUE;
        }
        case TCM_GETCURSEL:
            return st->cur;
        case TCM_SETCURSEL: {
            // An invalid index leaves the selection as it is, so -1 cannot be used to clear it.
            // The answer -1 can also mean that nothing was selected before.
            if (!valid) return -1;
            const int old = st->cur;
            st->cur = index;
            if (old != index) Redraw(h);
            return old;
        }
        case TCM_HITTEST: {
            auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
            if (!info) return -1;
            const int i = HitTest(*rec, *st, info->pt);
            info->flags = i < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
            return i;
        }
        case TCM_ADJUSTRECT:
            if (auto* r = reinterpret_cast<RECT*>(lParam)) AdjustRect(*rec, *st, wParam != 0, *r);
            return 0;
        case TCM_SETITEMSIZE: {
            // Has to be taken before the new size is stored. The height is the one in effect, the
            // width the one that was set: an untouched control with a 13 pixel font answers 0 and
            // 20.
            const LRESULT old =
                MAKELRESULT(static_cast<WORD>(st->itemSize.cx), static_cast<WORD>(RowHeight(*rec, *st)));
            // A width or height of 0 or less brings back the size taken from the text and the
            // font, as RowHeight and FixedWidth test for values above 0.
            st->itemSize = SIZE{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            Redraw(h);
            return old;
        }
        case TCM_GETROWCOUNT:
            return count ? 1 : 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const int i = HitTest(*rec, *st, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (i >= 0 && !(rec->style & TCS_FOCUSNEVER) && ::GetFocus() != h) ::SetFocus(h);
            // Passes only the handle and the index, because the focus change may have run handlers
            // that altered the control; UserSelect looks the state up again.
            if (i >= 0) UserSelect(h, i);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                // Not checked here, as UserSelect drops what lies outside the list. With nothing
                // selected, Right gives 0 and selects the first tab, while Left gives -2 and does
                // nothing.
                const int next = st->cur + (wParam == VK_LEFT ? -1 : 1);
                UserSelect(h, next);
                return 0;
            }
            return ::DefWindowProc(h, msg, wParam, lParam);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focus mark on the selected tab has to appear or go.
            Redraw(h);
            return 0;
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) Redraw(h);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        // Filled here because Paint leaves the strip beside the tabs untouched.
        case WM_ERASEBKGND: {
            RECT rc;
            ::GetClientRect(h, &rc);
            ::FillRect(reinterpret_cast<HDC>(wParam), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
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

void RegisterTabClass()
{
    RegisterControlClass<CTabCtrl>(WC_TABCONTROL, CS_PARENTDC | CS_DBLCLKS, &TabProc);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    // The const_cast is harmless to the caller's text, as TCM_INSERTITEM only reads and copies it.
    // The -1 for the image is outside the mask and is not looked at.
    TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(lpszItem), 0, -1, 0};
    return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, LPARAM lParam)
{
    TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<LPSTR>(lpszItem), 0, -1, lParam};
    return InsertItem(nItem, &item);
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    const auto old = static_cast<DWORD>(
        SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
    // Unpacks the width from the low word and the height from the high word, as TCM_SETITEMSIZE
    // packed them.
    return CSize(LOWORD(old), HIWORD(old));
}

// Empty by default: with TCS_OWNERDRAWFIXED a derived class has to draw the tabs, or only the pane
// and the focus mark show.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// Leads the parent's WM_DRAWITEM back to DrawItem on this object; other messages go on to CWnd.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
