/*
 * Implements the list box: a window procedure that keeps the items and selection, paints rows of
 * one height and turns mouse and keyboard input into selection changes, plus a class whose methods
 * send messages to it. WM_CREATE builds the state, and until then other messages go to the default
 * procedure. The selection is a single index in a plain list and a flag on each item in multiple
 * or extended ones. Clicks and keys that select go through UserSelect, which reports to the
 * parent; the LB_ messages change the selection without LBN_SELCHANGE.
 */
#include "platform/ui/controls/ListBox.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/controls/internal/ItemList.h"

#include <cstring>

using namespace platform::ui;

namespace {

// cur, caret and anchor are item indexes or -1, and inserting or deleting must shift them with the
// items. top is the index of the first row shown.
struct ListState : ControlState
{
    ItemList items;
    int cur = -1;     // single selection: the selected item
    int caret = -1;   // the item with the focus rectangle
    int anchor = -1;  // extended selection: where a Shift range starts
    int top = 0;
    int itemHeight = 0;
    bool focused = false;
    bool scrolls = false;  // made with WS_VSCROLL: the bar comes and goes with the items
    KeyPassTracker keys;
};

// Null before WM_CREATE has stored the state, which ListProc tests before it handles the other
// messages.
ListState* State(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    return rec ? dynamic_cast<ListState*>(rec->control.get()) : nullptr;
}

bool Multi(const WindowRecord& rec)
{
    return (rec.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}
bool OwnerDrawn(const WindowRecord& rec)
{
    return (rec.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

int Visible(HWND h, const ListState& st)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    // Counts whole rows, and at least one so that paging and revealing still work in a window
    // lower than a row: 100 pixels with rows of 16 give 6.
    return std::max(1, static_cast<int>(rc.bottom) / std::max(1, st.itemHeight));
}

void Redraw(HWND h)
{
    ::InvalidateRect(h, nullptr, TRUE);
}

void UpdateScroll(HWND h, ListState& st)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec || !st.scrolls) return;
    const int n = st.items.Count();
    const int visible = Visible(h, st);
    // Leaves no blank rows under the last item while there are enough to fill the window: 10 items
    // with 6 visible allow top 0 to 4. The range 0 to 9 with a page of 6 gives the bar the same
    // highest position.
    st.top = std::clamp(st.top, 0, std::max(0, n - visible));
    SCROLLINFO si{sizeof(SCROLLINFO),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, n - 1),
                  static_cast<UINT>(visible),
                  st.top,
                  0};
    if (rec->style & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    ::SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void Changed(HWND h, ListState& st)
{
    UpdateScroll(h, st);
    Redraw(h);
}

// Scrolls so that the item is shown.
void Reveal(HWND h, ListState& st, int index)
{
    if (!st.items.Valid(index)) return;
    const int visible = Visible(h, st);
    // Scrolls no further than needed: with 6 rows visible and top 0, item 8 gives top 3 and
    // becomes the last row. Changed runs even if top stays, and callers count on that repaint.
    if (index < st.top) st.top = index;
    if (index >= st.top + visible) st.top = index - visible + 1;
    Changed(h, st);
}

void NotifySelChange(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (rec && (rec->style & LBS_NOTIFY)) SendCommandToParent(h, LBN_SELCHANGE);
}

bool IsSelected(const WindowRecord& rec, const ListState& st, int i)
{
    if (!st.items.Valid(i)) return false;
    return Multi(rec) ? st.items.At(i).selected : i == st.cur;
}

// The user moved to an item (click or key): the selection follows by the list's kind; the
// parent hears LBN_SELCHANGE when it changed.
void UserSelect(HWND h, WindowRecord& rec, ListState& st, int index, bool toggle, bool range)
{
    if (!st.items.Valid(index) || (rec.style & LBS_NOSEL)) return;
    bool changed = false;
    if (!Multi(rec)) {
        changed = st.cur != index;
        st.cur = index;
    } else if (rec.style & LBS_MULTIPLESEL) {
        // Without toggle, as from a typed letter, this kind of list moves its caret and leaves the
        // flags alone.
        if (toggle) {
            st.items.At(index).selected = !st.items.At(index).selected;
            changed = true;
        }
    } else if (toggle) {
        st.items.At(index).selected = !st.items.At(index).selected;
        st.anchor = index;
        changed = true;
    } else {
        // A Shift range runs between the anchor and the item in either direction, and items
        // outside it lose their flag. The anchor stays put meanwhile: from anchor 2, Shift to 5
        // selects 2 to 5, and then Shift to 1 selects 1 to 2.
        const int from = range && st.items.Valid(st.anchor) ? std::min(st.anchor, index) : index;
        const int to = range && st.items.Valid(st.anchor) ? std::max(st.anchor, index) : index;
        if (!range) st.anchor = index;
        for (int i = 0; i < st.items.Count(); ++i) {
            const bool sel = i >= from && i <= to;
            changed = changed || st.items.At(i).selected != sel;
            st.items.At(i).selected = sel;
        }
    }
    st.caret = index;
    Reveal(h, st, index);
    // Last, because the parent's handler may change or destroy the list; st is not used after it.
    if (changed) NotifySelChange(h);
}

int ItemAtY(const ListState& st, int y)
{
    // Tested before the division, which would round -5 / 16 to 0 and hit the top row. Otherwise,
    // with top 3 and rows of 16, y = 40 gives 3 + 2 = item 5.
    if (y < 0) return -1;
    const int i = st.top + y / std::max(1, st.itemHeight);
    return st.items.Valid(i) ? i : -1;
}

void Paint(HWND h, WindowRecord& rec, ListState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    RECT rc;
    ::GetClientRect(h, &rc);
    const bool enabled = !(rec.style & WS_DISABLED);
    HBRUSH ground = ::GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    const ControlColors colors = AskControlColors(h, WM_CTLCOLORLISTBOX, hdc);
    HBRUSH asked = nullptr;
    // A brush that is not solid is passed over for the system colour. The one made here belongs to
    // Paint, which deletes it after the rows have used it as their background.
    if (colors.hasBrush && colors.brush.style() == Qt::SolidPattern) {
        const QColor c = colors.brush.color();
        asked = ::CreateSolidBrush(RGB(c.red(), c.green(), c.blue()));
        ground = asked;
    }
    ::FillRect(hdc, &rc, ground);
    // The row cut off by the lower edge is painted too, since the test is on its upper edge.
    for (int i = st.top, y = 0; i < st.items.Count() && y < rc.bottom; ++i, y += st.itemHeight) {
        WindowRecord* again = FindWindowRecord(h);
        ListState* s = State(h);
        if (!again || !s) break;
        const RECT item{0, y, rc.right, y + s->itemHeight};
        UINT state = IsSelected(*again, *s, i) ? ODS_SELECTED : 0;
        if (!enabled) state |= ODS_DISABLED;
        if (s->focused && i == s->caret) state |= ODS_FOCUS;
        PaintListItem(hdc, h, ODT_LISTBOX, OwnerDrawn(*again), s->items, i, item, state, ground);
    }
    if (asked) ::DeleteObject(asked);
    ::EndPaint(h, &ps);
}

LRESULT OnKeyDown(HWND h, WindowRecord& rec, ListState& st, WPARAM vk)
{
    const int n = st.items.Count();
    // Also keeps the clamp below from getting an upper bound of -1.
    if (n == 0) return 0;
    const int from = st.caret >= 0 ? st.caret : 0;
    const int page = Visible(h, st);
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    int to;
    switch (vk) {
        case VK_UP:
        case VK_LEFT:
            to = st.caret < 0 ? 0 : from - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            to = st.caret < 0 ? 0 : from + 1;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = n - 1;
            break;
        case VK_PRIOR:
            // A page keeps one row in common with the last: with 6 visible, Page Down from 2 goes
            // to 7, and Page Up from 2 goes to -3, clamped to 0.
            to = from - page + 1;
            break;
        case VK_NEXT:
            to = from + page - 1;
            break;
        case VK_SPACE:
            if (rec.style & LBS_MULTIPLESEL) UserSelect(h, rec, st, from, true, false);
            return 0;
        default:
            return 0;
    }
    to = std::clamp(to, 0, n - 1);
    if (rec.style & LBS_MULTIPLESEL) {
        st.caret = to;  // the caret moves; Space selects
        Reveal(h, st, to);
        return 0;
    }
    UserSelect(h, rec, st, to, false, shift);
    return 0;
}

void OnCreate(HWND h, WindowRecord& rec)
{
    auto owned = std::make_unique<ListState>();
    ListState* st = owned.get();
    // Stored before the parent is asked for a height, because its WM_MEASUREITEM handler may
    // already send messages to the list.
    rec.control = std::move(owned);
    st->itemHeight = ControlTextHeight(h, rec) + 3;
    st->scrolls = (rec.style & WS_VSCROLL) != 0;
    if (OwnerDrawn(rec)) {
        // The parent is asked once, for item 0, and its answer serves for each row; leaving the
        // field alone keeps the height from the font.
        MEASUREITEMSTRUCT mis{ODT_LISTBOX, rec.id, 0, 0, static_cast<UINT>(st->itemHeight), 0};
        ::SendMessage(::GetParent(h), WM_MEASUREITEM, rec.id, reinterpret_cast<LPARAM>(&mis));
        if (ListState* s = State(h)) s->itemHeight = std::max<int>(1, static_cast<int>(mis.itemHeight));
    }
}

LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    if (msg == WM_CREATE) {
        OnCreate(h, *rec);
        return 0;
    }
    ListState* st = State(h);
    if (!st) return ::DefWindowProc(h, msg, wParam, lParam);
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            const int i = msg == LB_ADDSTRING
                              ? st->items.Add(reinterpret_cast<LPCTSTR>(lParam), (rec->style & LBS_SORT) != 0)
                              : st->items.Insert(index, reinterpret_cast<LPCTSTR>(lParam));
            if (i < 0) return LB_ERR;
            // Marks at or after the new item move along with theirs: with cur 2, an insert at 2
            // makes it 3. A mark of -1 is left alone, as i is not negative.
            for (int* mark : {&st->cur, &st->caret, &st->anchor})
                if (*mark >= i) ++*mark;
            Changed(h, *st);
            return i;
        }
        case LB_DELETESTRING: {
            if (!st->items.Delete(index)) return LB_ERR;
            for (int* mark : {&st->cur, &st->caret, &st->anchor}) {
                if (*mark == index)
                    *mark = -1;
                else if (*mark > index)
                    --*mark;
            }
            Changed(h, *st);
            return st->items.Count();
        }
        case LB_RESETCONTENT:
            st->items.Clear();
            st->cur = st->caret = st->anchor = -1;
            st->top = 0;
            Changed(h, *st);
            return 0;
        case LB_GETCOUNT:
            return st->items.Count();
        case LB_GETCURSEL:
            // With several items selectable there is no one selected item, so the caret stands for
            // it.
            return Multi(*rec) ? st->caret : st->cur;
        case LB_SETCURSEL:
            if (Multi(*rec)) return LB_ERR;
            // An index outside the list, such as -1, clears the selection and is answered with
            // LB_ERR.
            st->cur = st->items.Valid(index) ? index : -1;
            st->caret = st->cur;
            if (st->cur >= 0) Reveal(h, *st, st->cur);
            Redraw(h);
            return st->cur >= 0 ? st->cur : LB_ERR;
        case LB_GETSEL: {
            const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (!st->items.Valid(i)) return LB_ERR;
            return IsSelected(*rec, *st, i) ? 1 : 0;
        }
        case LB_SETSEL: {
            if (!Multi(*rec)) return LB_ERR;
            // Here wParam is the new state and lParam the index; -1 sets all items and leaves the
            // caret where it is.
            const int i = static_cast<int>(lParam);
            if (i == -1) {
                for (int k = 0; k < st->items.Count(); ++k) st->items.At(k).selected = wParam != 0;
            } else {
                if (!st->items.Valid(i)) return LB_ERR;
                st->items.At(i).selected = wParam != 0;
                st->caret = i;
            }
            Redraw(h);
            return 0;
        }
        case LB_SELITEMRANGE:
        case LB_SELITEMRANGEEX: {
            if (!Multi(*rec)) return LB_ERR;
            int first, last;
            bool select;
            if (msg == LB_SELITEMRANGE) {
                // This message packs its bounds into 16 bits each; the EX form takes them as full
                // integers, and with 5 and 2 it deselects 2 to 5.
                first = LOWORD(lParam);
                last = HIWORD(lParam);
                select = wParam != 0;
            } else {
                first = static_cast<int>(static_cast<INT_PTR>(wParam));
                last = static_cast<int>(lParam);
                select = first <= last;  // reversed bounds deselect
                if (first > last) std::swap(first, last);
            }
            for (int k = std::max(0, first); k <= last && k < st->items.Count(); ++k)
                st->items.At(k).selected = select;
            Redraw(h);
            return 0;
        }
        case LB_GETSELCOUNT: {
            if (!Multi(*rec)) return LB_ERR;
            int n = 0;
            for (int k = 0; k < st->items.Count(); ++k) n += st->items.At(k).selected ? 1 : 0;
            return n;
        }
        case LB_GETSELITEMS: {
            if (!Multi(*rec)) return LB_ERR;
            auto* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            // wParam is the room in the caller's array, so the loop ends when that many indexes
            // are written even if more are selected.
            for (int k = 0; k < st->items.Count() && n < index; ++k)
                if (st->items.At(k).selected) {
                    if (out) out[n] = k;
                    ++n;
                }
            return n;
        }
        case LB_GETTEXT:
        case LB_GETTEXTLEN: {
            if (!st->items.Valid(index)) return LB_ERR;
            const CString& t = st->items.At(index).text;
            // The caller's buffer must hold the length plus the terminating zero, which is copied
            // but not counted in the result; LB_GETTEXTLEN gives that length beforehand.
            if (msg == LB_GETTEXT && lParam)
                std::memcpy(reinterpret_cast<char*>(lParam), t.GetString(),
                            static_cast<size_t>(t.GetLength()) + 1);
            return t.GetLength();
        }
        case LB_GETITEMDATA:
            return st->items.Valid(index) ? static_cast<LRESULT>(st->items.At(index).data) : LB_ERR;
        case LB_SETITEMDATA:
            if (!st->items.Valid(index)) return LB_ERR;
            st->items.At(index).data = static_cast<ULONG_PTR>(lParam);
            return LB_OKAY;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING: {
            const int i = st->items.Find(index, reinterpret_cast<LPCTSTR>(lParam), msg == LB_FINDSTRINGEXACT);
            if (i < 0) return LB_ERR;
            if (msg == LB_SELECTSTRING) {
                if (Multi(*rec)) return LB_ERR;
                st->cur = st->caret = i;
                Reveal(h, *st, i);
                Redraw(h);
            }
            return i;
        }
        case LB_GETTOPINDEX:
            return st->top;
        case LB_SETTOPINDEX:
            // Index 0 is let through so that an empty list can be reset to its top.
            if (!st->items.Valid(index) && index != 0) return LB_ERR;
            st->top = index;
            Changed(h, *st);
            return 0;
        case LB_GETCARETINDEX:
            return st->caret;
        case LB_SETCARETINDEX:
            if (!st->items.Valid(index)) return LB_ERR;
            st->caret = index;
            if (!lParam) Reveal(h, *st, index);
            Redraw(h);
            return 0;
        case LB_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out || (!st->items.Valid(index) && index != 0)) return LB_ERR;
            RECT rc;
            ::GetClientRect(h, &rc);
            *out =
                RECT{0, (index - st->top) * st->itemHeight, rc.right, (index - st->top + 1) * st->itemHeight};
            return 1;
        }
        case LB_ITEMFROMPOINT: {
            const int y = GET_Y_LPARAM(lParam);
            const int i = ItemAtY(*st, y);
            if (i >= 0) return MAKELRESULT(static_cast<WORD>(i), 0);
            const int last = st->items.Count() - 1;
            // A high word of 1 means outside, and the low word then names the nearest row: the top
            // one for a point above, the last one for a point below (0 in an empty list). x is not
            // looked at.
            return MAKELRESULT(static_cast<WORD>(std::max(0, y < 0 ? st->top : last)), 1);
        }
        case LB_SETITEMHEIGHT:
            if (lParam <= 0 || lParam > 255) return LB_ERR;
            st->itemHeight = static_cast<int>(lParam);
            Changed(h, *st);
            return 0;
        case LB_GETITEMHEIGHT:
            return st->itemHeight;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (::GetFocus() != h) ::SetFocus(h);
            // Taking the focus sends messages to the parent, which may destroy the list, so state
            // and record are looked up again.
            st = State(h);
            rec = FindWindowRecord(h);
            if (!st || !rec) return 0;
            const int i = ItemAtY(*st, GET_Y_LPARAM(lParam));
            if (i < 0) return 0;
            // The first press of the pair came as WM_LBUTTONDOWN and did the selecting.
            if (msg == WM_LBUTTONDBLCLK) {
                if (rec->style & LBS_NOTIFY) SendCommandToParent(h, LBN_DBLCLK);
                return 0;
            }
            const bool ctrl = (wParam & MK_CONTROL) != 0, shift = (wParam & MK_SHIFT) != 0;
            // A click toggles in an LBS_MULTIPLESEL list with or without Ctrl; a single-selection
            // list ignores both flags.
            UserSelect(h, *rec, *st, i, (rec->style & LBS_MULTIPLESEL) || ctrl, shift);
            return 0;
        }
        case WM_KEYDOWN:
            // Noted before the key is handled, for CharCounts to match against the WM_CHAR that
            // follows.
            st->keys.KeyDownReached(wParam);
            return OnKeyDown(h, *rec, *st, wParam);
        case WM_KEYUP:
            st->keys.KeyUpReached();
            return 0;
        case WM_CHAR: {
            if (!st->keys.CharCounts()) return 0;
            const auto ch = static_cast<unsigned char>(wParam);
            if (ch <= 0x20) return 0;  // Space selects at its key
            // Starting after the caret makes a letter typed again step to the next item beginning
            // with it and wrap to the first.
            const int i = st->items.FindByChar(st->caret, ch);
            if (i >= 0) UserSelect(h, *rec, *st, i, false, false);
            return 0;
        }
        case WM_VSCROLL: {
            if (lParam) return 0;  // a scroll-bar control's message, not ours
            const int n = st->items.Count(), page = Visible(h, *st);
            // top may leave the valid range here; with scrolls set, Changed clamps it through
            // UpdateScroll. SB_BOTTOM with 10 items and 6 visible sets 10 and ends at 4.
            switch (LOWORD(wParam)) {
                case SB_LINEUP:
                    --st->top;
                    break;
                case SB_LINEDOWN:
                    ++st->top;
                    break;
                case SB_PAGEUP:
                    st->top -= page;
                    break;
                case SB_PAGEDOWN:
                    st->top += page;
                    break;
                case SB_TOP:
                    st->top = 0;
                    break;
                case SB_BOTTOM:
                    st->top = n;
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    st->top = static_cast<SHORT>(HIWORD(wParam));
                    break;
                default:
                    return 0;
            }
            Changed(h, *st);
            return 0;
        }
        case WM_MOUSEWHEEL:
            // A wheel notch is 120, so one notch moves 3 rows; multiplying first lets a delta of
            // 40 move 1 row instead of none.
            st->top -= 3 * static_cast<SHORT>(HIWORD(wParam)) / 120;
            Changed(h, *st);
            return 0;
        case WM_SETFOCUS:
            st->focused = true;
            Redraw(h);
            SendCommandToParent(h, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            st->focused = false;
            Redraw(h);
            SendCommandToParent(h, LBN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            // Claims arrow keys and characters, which a dialog would otherwise use for moving
            // between controls and for mnemonics.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            // An owner-drawn list keeps its present height, as its rows are measured by the parent
            // and not by the font.
            if (!OwnerDrawn(*rec)) st->itemHeight = ControlTextHeight(h, *rec) + 3;
            if (lParam) Changed(h, *st);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_SIZE:
            UpdateScroll(h, *st);
            return 0;
        case WM_STYLECHANGED:
            // Turned on here but not off, since the bar may be hidden for lack of items while the
            // list still scrolls.
            if (wParam == static_cast<WPARAM>(GWL_STYLE) && (rec->style & WS_VSCROLL)) st->scrolls = true;
            Redraw(h);
            return 0;
        case WM_ENABLE:
            Redraw(h);
            return 0;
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

void RegisterListBoxClass()
{
    // CS_DBLCLKS is needed for LBN_DBLCLK, which is sent on WM_LBUTTONDBLCLK.
    RegisterControlClass<CListBox>("ListBox", CS_DBLCLKS | CS_PARENTDC, &ListProc);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return static_cast<int>(
        SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    ReadItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    return SendIndexText(*this, LB_ADDSTRING, 0, lpszItem);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    return SendIndexText(*this, LB_INSERTSTRING, nIndex, lpszItem);
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return SendIndexText(*this, LB_FINDSTRING, nStartAfter, lpszItem);
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return SendIndexText(*this, LB_FINDSTRINGEXACT, nIndexStart, lpszFind);
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    return SendIndexText(*this, LB_SELECTSTRING, nStartAfter, lpszItem);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    // MAKELPARAM keeps 16 bits of each coordinate and the answer carries a 16-bit index, so both
    // must fit.
    const auto r = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}

// Empty, for a derived class to override when the list is owner-drawn.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Owner-draw messages are tried first; when ReflectOwnerDraw returns true, CWnd does not see
    // the message.
    return ReflectOwnerDraw(*this, message, lParam) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
