/*
 * Implements the window procedure and drawing of the "ComboBox" class and the thin CComboBox calls
 * that send it messages. The state hangs on the window's record: WM_CREATE builds it, later
 * messages look it up, and the dropped list, a separate Qt popup, finds it through the combo's
 * handle. Choices made by key or mouse change the current item and notify the parent; choices made
 * by message change it silently. A notification runs the parent's code, which may destroy the
 * combo, so state has to be looked up again after one before it is used.
 */
#include "platform/ui/controls/ComboBox.h"

#include "platform/ui/afxwin.h"
#include "platform/base/codepage.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/controls/internal/ItemList.h"
#include "platform/ui/queue/EventBoundary.h"
#include "platform/ui/window/internal/InputState.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <cstring>

using namespace platform::ui;

namespace {

constexpr UINT kEditId = 1001;  // the edit part, as on Windows
// Caps the rows a dropped list asks for: 45 items give 30 rows, and the rest are reached by moving
// `top`.
constexpr int kMaxDropItems = 30;

class ComboPopup;

// One per combo window, owned by the window record's `control`. Indices are zero-based, and -1 in
// `cur` or `hot` means no item, so inserting or deleting an item has to shift `cur` with it.
struct ComboState : ControlState
{
    ItemList items;
    int cur = -1;
    int itemHeight = 0;   // list items
    int fieldHeight = 0;  // the selection field
    // Height of field and list together, as passed at creation or by a later resize; the window
    // itself is only as high as its field unless the combo is CBS_SIMPLE.
    int droppedHeight = 0;
    HWND edit = nullptr;
    // Non-null exactly while the list counts as dropped. The QPointer turns null by itself if Qt
    // destroys the widget first.
    QPointer<ComboPopup> popup;
    int hot = -1;  // highlighted item of the dropped list
    int top = 0;   // first item shown in the list
    bool focused = false;
    // A counter and not a flag, so that nested Quiet scopes keep the silence until the outermost
    // one ends.
    int quiet = 0;  // the combo itself is changing its edit part: no notification
    KeyPassTracker keys;
    ~ComboState() override;
};

// Null for an unknown window, for one whose WM_CREATE has not yet stored the state, and for a
// record holding another kind of control. The pointer dies with the window, so call this again
// after anything that can run foreign handlers.
ComboState* State(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    return rec ? dynamic_cast<ComboState*>(rec->control.get()) : nullptr;
}

// The low two bits are a number, not separate flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3. Compare the result with ==, since testing bits would make a drop-down list
// match the other two as well.
DWORD Kind(const WindowRecord& rec)
{
    return rec.style & 3;
}
bool OwnerDrawn(const WindowRecord& rec)
{
    return (rec.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}
// An owner-drawn combo without CBS_HASSTRINGS keeps the value given for an item as its item
// data, not as text: its "text" is that value.
bool StoresData(const WindowRecord& rec)
{
    return OwnerDrawn(rec) && !(rec.style & CBS_HASSTRINGS);
}
bool HasEdit(const WindowRecord& rec)
{
    return Kind(rec) == CBS_SIMPLE || Kind(rec) == CBS_DROPDOWN;
}

// Adds the 3 pixels of frame above and below the field: a field of 18 gives a window of 24. Paint
// and the mouse code use the same 6 pixels, so these must change together.
int FieldWindowHeight(const ComboState& st)
{
    return st.fieldHeight + 6;
}

// The rectangle of the list below the field: client coordinates for a simple combo, the
// popup's own for the others.
int VisibleItems(const ComboState& st, int listHeight)
{
    // Counts whole rows only: 100 pixels with rows of 18 give 5. The inner max avoids a division
    // by zero, the outer one keeps paging moving by at least one item.
    return std::max(1, listHeight / std::max(1, st.itemHeight));
}

// Silences EN_UPDATE and EN_CHANGE of the edit part for the length of a scope. The destructor
// writes to the state, so the state must outlive the guard.
struct Quiet
{
    explicit Quiet(ComboState* s) : st(s) { ++st->quiet; }
    ~Quiet() { --st->quiet; }
    ComboState* st;
};

void Redraw(HWND h)
{
    ::InvalidateRect(h, nullptr, TRUE);
}

// Callers often send several notifications in a row; the check stops the later ones when the
// parent destroyed the combo while handling an earlier one.
void Notify(HWND h, UINT code)
{
    if (::IsWindow(h)) SendCommandToParent(h, code);
}

// The edit part shows the current item's text (set by the combo: no notification).
void ShowCurrentInEdit(HWND h, ComboState& st)
{
    if (!st.edit) return;
    Quiet q(&st);
    // With no current item the edit part is emptied. The new text is then selected as a whole, so
    // the next key typed replaces it.
    const char* text = st.items.Valid(st.cur) ? st.items.At(st.cur).text.GetString() : "";
    ::SetWindowText(st.edit, text);
    ::SendMessage(st.edit, EM_SETSEL, 0, -1);
    (void)h;
}

// An index out of range clears the choice. Nothing is sent to the parent, which makes this the
// path for changes asked for by message.
void SetCurrent(HWND h, ComboState& st, int index)
{
    st.cur = st.items.Valid(index) ? index : -1;
    ShowCurrentInEdit(h, st);
    Redraw(h);
}

// A choice of the user: the current item changes and the parent hears CBN_SELCHANGE.
void ChooseByUser(HWND h, ComboState& st, int index)
{
    // Choosing the current item again is silent: Down on the last item is clamped to the same
    // index and ends here without CBN_SELCHANGE.
    if (!st.items.Valid(index) || index == st.cur) return;
    SetCurrent(h, st, index);
    // While the list is dropped the highlight follows the choice. This comes before the
    // notification, after which `st` may no longer exist.
    if (st.popup) {
        st.hot = index;
    }
    Notify(h, CBN_SELCHANGE);
}

void CloseUp(HWND h, bool ok);

// The dropped list as a top-level widget. It keeps only the combo's handle and looks the state up
// for each event, so an event arriving after the combo is gone finds null and does nothing.
class ComboPopup : public QWidget
{
public:
    explicit ComboPopup(HWND combo) : QWidget(nullptr, Qt::Popup), m_combo(combo)
    {
        // Closing must not delete the widget, because DiscardPopup schedules the deletion itself.
        setAttribute(Qt::WA_DeleteOnClose, false);
        // Without tracking, Qt reports moves only while a button is held, and the highlight would
        // not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        RunAtEventBoundary([&] { PaintItems(); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        ComboState* st = State(m_combo);
        if (!st) return;
        const int i = ItemAt(e->position().toPoint().y());
        // Repaints only when the highlight really moves. Below the last item ItemAt gives -1, and
        // the previous highlight stays.
        if (i != st->hot && st->items.Valid(i)) {
            st->hot = i;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A release outside the list chooses nothing and leaves it open.
        if (!rect().contains(e->position().toPoint())) return;
        const int i = ItemAt(e->position().toPoint().y());
        // The lambda works on local copies and not on members, as CloseUp discards this very
        // widget halfway through.
        const HWND h = m_combo;
        RunAtEventBoundary([&] {
            ComboState* st = State(h);
            if (!st) return;
            // ChooseByUser is not used here because it would send CBN_SELCHANGE while the list is
            // still open. This way the parent hears CBN_SELENDOK, CBN_CLOSEUP and then
            // CBN_SELCHANGE, with the new item already current from the first of them. `st` is not
            // touched after CloseUp.
            if (st->items.Valid(i) && i != st->cur) {
                st->cur = i;
                ShowCurrentInEdit(h, *st);
                Redraw(h);
                CloseUp(h, true);
                Notify(h, CBN_SELCHANGE);
            } else {
                // Reached for the item already current or for empty space below the items: the
                // list closes with CBN_SELENDOK but without CBN_SELCHANGE.
                CloseUp(h, true);
            }
        });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Keys of the dropped list go to the combo as messages, so its handlers see them.
        const HWND h = m_combo;
        const UINT vk = VkFromQtKey(e->key(), e->modifiers());
        const QString text = e->text();
        RunAtEventBoundary([&] {
            // Sent, not posted, so the combo has dealt with the key before the character is
            // considered below. The lParam of 1 is a repeat count of one.
            if (vk) ::SendMessage(h, (e->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1);
            // The key may have destroyed the combo, so its state is fetched anew.
            ComboState* st = State(h);
            // Enter (0x0D) and Esc (0x1B) also carry a text, but control characters must not reach
            // the letter search.
            if (!st || text.isEmpty() || text.at(0).unicode() < 0x20) return;
            if (vk && !st->keys.Pending(vk)) return;  // a handler took the key down
            // WM_CHAR carries one byte here, so only the first UTF-16 unit is used and converted
            // to code page 1252, where the euro sign, for example, is 0x80.
            const char32_t cp = text.at(0).unicode();
            ::SendMessage(h, WM_CHAR, static_cast<unsigned char>(codepage::UnicodeToCp1252(cp)), 1);
        });
    }
    void hideEvent(QHideEvent*) override
    {
        const HWND h = m_combo;
        ComboState* st = State(h);
        // True only when Qt hid the list on its own. DiscardPopup clears `popup` before hiding, so
        // a close started by the combo does not come back here and send a second set of
        // notifications.
        if (st && st->popup == this)
            RunAtEventBoundary([&] { CloseUp(h, false); });  // closed by a click elsewhere
    }

private:
    int ItemAt(int y) const
    {
        ComboState* st = State(m_combo);
        if (!st) return -1;
        // With `top` 5 and rows of 18, y = 40 gives 5 + 2 = 7. Positions past the last item give
        // -1.
        const int i = st->top + y / std::max(1, st->itemHeight);
        return st->items.Valid(i) ? i : -1;
    }
    void PaintItems();

    HWND m_combo;
};

// Takes the dropped list away (its widget goes later: it may be handling an event).
void DiscardPopup(ComboState& st)
{
    ComboPopup* popup = st.popup;
    if (!popup) return;
    // Must come before hide(), which runs hideEvent at once; with the pointer still set, that
    // would count as a cancel by the user and send CBN_SELENDCANCEL.
    st.popup = nullptr;
    popup->hide();
    popup->deleteLater();
}

// The popup has no parent widget, so nothing else would delete it when the state goes. The body
// stands after ComboPopup because DiscardPopup needs the complete class.
ComboState::~ComboState()
{
    DiscardPopup(*this);
}

// Paints the items of a list from `top` into the rectangle, the hot one selected.
void PaintList(HDC hdc, HWND h, const WindowRecord& rec, const ComboState& st, const RECT& area,
               HBRUSH ground)
{
    const bool enabled = !(rec.style & WS_DISABLED);
    // A last row that fits only in part is still drawn; the loop stops once a row would begin at
    // or below the bottom of the area.
    for (int i = st.top, y = area.top; i < st.items.Count() && y < area.bottom; ++i, y += st.itemHeight) {
        const RECT rc{area.left, y, area.right, y + st.itemHeight};
        // The highlight marks `hot`, not `cur`: while the mouse moves over a dropped list the two
        // differ until an item is chosen.
        UINT state = (i == st.hot) ? ODS_SELECTED : 0;
        if (!enabled) state |= ODS_DISABLED;
        PaintListItem(hdc, h, ODT_COMBOBOX, OwnerDrawn(rec), st.items, i, rc, state, ground);
        // Drawing an item can run the parent's code. If that destroyed the combo, `st` and `rec`
        // are gone with it and the next round must not read them.
        if (!::IsWindow(h)) return;
    }
}

void ComboPopup::PaintItems()
{
    WindowRecord* rec = FindWindowRecord(m_combo);
    ComboState* st = State(m_combo);
    if (!rec || !st) return;
    QPainter p(this);
    DeviceInfo info;
    info.bounds = rect();
    HDC hdc = CreatePainterContext(&p, info);
    ::SelectObject(hdc, ControlFontHandle(*rec));
    // Leaves one pixel on each side for the frame drawn last; DropDown adds 2 to the height for
    // the same reason.
    RECT area{1, 1, width() - 1, height() - 1};
    ::FillRect(hdc, &area, ::GetSysColorBrush(COLOR_WINDOW));
    PaintList(hdc, m_combo, *rec, *st, area, ::GetSysColorBrush(COLOR_WINDOW));
    // The context draws through `p`, so it is released while the painter still exists. From here
    // on only locals and the widget are used, as the combo may have been destroyed during
    // PaintList.
    DeletePaintContext(hdc);
    p.setPen(ToQColor(::GetSysColor(COLOR_WINDOWFRAME)));
    // A one-pixel pen draws the right and bottom edges one pixel outside the given size, hence the
    // reduction by 1 to keep them inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Opens the list unless it is already open, the combo is CBS_SIMPLE, whose list is part of the
// window, or there is no widget to place it under.
void DropDown(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    ComboState* st = State(h);
    if (!rec || !st || st->popup || Kind(*rec) == CBS_SIMPLE || !rec->widget) return;
    // Sent before anything is measured, so a parent that fills the list in its CBN_DROPDOWN
    // handler gets a list sized for the new items. That handler may also destroy the combo, hence
    // the fresh lookups.
    Notify(h, CBN_DROPDOWN);
    st = State(h);
    rec = FindWindowRecord(h);
    if (!st || !rec || !rec->widget) return;
    // An empty list still opens, with the height of one blank row.
    const int shown = std::clamp(st->items.Count(), 1, kMaxDropItems);
    int height = shown * st->itemHeight + 2;
    // The requested height limits the list but never below one row. With 45 items of 18, a field
    // of 18 and a dropped height of 200, the 30 * 18 + 2 = 542 pixels shrink to 200 - 24 = 176. A
    // request no higher than the field sets no limit.
    if (st->droppedHeight > FieldWindowHeight(*st))
        height = std::min(height, std::max(st->droppedHeight - FieldWindowHeight(*st), st->itemHeight + 2));
    st->hot = st->cur;
    st->top = 0;
    const int visible = VisibleItems(*st, height - 2);
    // Scrolls so that the current item is the last visible row. Continuing the example, 174 / 18
    // shows 9 rows, and item 12 gives a `top` of 4, so rows 4 to 12 appear.
    if (st->cur >= visible) st->top = st->cur - visible + 1;
    auto* popup = new ComboPopup(h);
    // Stored before show(), so that events raised while showing already find the list dropped.
    st->popup = popup;
    const QPoint at = rec->widget->mapToGlobal(QPoint(0, rec->widget->height()));
    popup->setGeometry(at.x(), at.y(), rec->widget->width(), height);
    popup->show();
    Redraw(h);
}

// Does nothing when no list is dropped, so callers need not test first. The list is discarded
// before the notifications, so a handler asking CB_GETDROPPEDSTATE gets FALSE. The current item is
// not restored on a cancel.
void CloseUp(HWND h, bool ok)
{
    ComboState* st = State(h);
    if (!st || !st->popup) return;
    DiscardPopup(*st);
    Notify(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    Notify(h, CBN_CLOSEUP);
    if (::IsWindow(h)) Redraw(h);
}

void PlaceEdit(HWND h, const WindowRecord& rec, const ComboState& st)
{
    if (!st.edit) return;
    RECT rc;
    ::GetClientRect(h, &rc);
    // Only CBS_DROPDOWN has an arrow beside its edit part. A client width of 120 with an arrow of
    // 17 leaves 120 - 6 - 17 = 97 pixels for the text; the max below keeps a very narrow combo
    // from asking for a negative width.
    const int arrow = Kind(rec) == CBS_DROPDOWN ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    ::SetWindowPos(st.edit, nullptr, 3, 3, std::max<LONG>(0, rc.right - 6 - arrow), st.fieldHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnCreate(HWND h, WindowRecord& rec, const CREATESTRUCT* cs)
{
    auto owned = std::make_unique<ComboState>();
    ComboState* st = owned.get();
    // The record takes the state over before any message goes out, so combo messages sent from the
    // parent's WM_MEASUREITEM handler already find it.
    rec.control = std::move(owned);
    st->itemHeight = st->fieldHeight = ControlTextHeight(h, rec) + 2;
    st->droppedHeight = cs ? cs->cy : 0;
    if (OwnerDrawn(rec)) {
        // The field, then the items (all of one height).
        for (UINT item : {static_cast<UINT>(-1), 0u}) {
            // Item -1 asks for the field, item 0 for the list rows. The height is filled in
            // beforehand, so a parent that does not answer leaves the default of text height plus
            // 2.
            MEASUREITEMSTRUCT mis{ODT_COMBOBOX, rec.id, item, 0, static_cast<UINT>(st->itemHeight), 0};
            ::SendMessage(::GetParent(h), WM_MEASUREITEM, rec.id, reinterpret_cast<LPARAM>(&mis));
            // The measuring handler is foreign code; if it destroyed the combo, creation stops
            // here.
            st = State(h);
            if (!st) return;
            (item == 0 ? st->itemHeight : st->fieldHeight) =
                std::max<int>(1, static_cast<int>(mis.itemHeight));
        }
    }
    WindowRecord* again = FindWindowRecord(h);
    if (!again) return;
    if (HasEdit(*again)) {
        DWORD es = WS_CHILD | WS_VISIBLE;
        if (again->style & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
        if (again->style & CBS_UPPERCASE) es |= ES_UPPERCASE;
        if (again->style & CBS_LOWERCASE) es |= ES_LOWERCASE;
        // `edit` is still null while this call runs, so notifications the new window sends
        // meanwhile are dropped by the WM_COMMAND case. The 10 by 10 size lasts until PlaceEdit.
        st->edit =
            ::CreateWindowEx(0, "Edit", "", es, 0, 0, 10, 10, h,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
        if (again->font) ::SendMessage(st->edit, WM_SETFONT, reinterpret_cast<WPARAM>(again->font), FALSE);
    }
    // Looks like a resize to the same size, but it passes through WM_WINDOWPOSCHANGING, which
    // keeps the height as that of the dropped list and cuts the window down to its field: 200
    // becomes 24 with a field of 18.
    if (Kind(*again) != CBS_SIMPLE && cs)
        ::SetWindowPos(h, nullptr, 0, 0, cs->cx, cs->cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes last because the edit part is laid out from the client area, which the call above may
    // just have changed.
    if (WindowRecord* r = FindWindowRecord(h)) PlaceEdit(h, *r, *st);
}

void Paint(HWND h, WindowRecord& rec, ComboState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    RECT rc;
    ::GetClientRect(h, &rc);
    const bool enabled = !(rec.style & WS_DISABLED);
    const DWORD kind = Kind(rec);
    DeviceContext* dc = DcFromHandle(hdc);
    HBRUSH ground = ::GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    const ControlColors colors = AskControlColors(h, WM_CTLCOLORLISTBOX, hdc);
    HBRUSH asked = nullptr;
    // Only a solid brush is taken over, as its colour is all that is copied. The brush made from
    // it belongs to this function and is deleted before painting ends.
    if (colors.hasBrush && colors.brush.style() == Qt::SolidPattern) {
        const QColor c = colors.brush.color();
        asked = ::CreateSolidBrush(RGB(c.red(), c.green(), c.blue()));
        ground = asked;
    }
    WindowRecord* again = FindWindowRecord(h);
    if (dc && dc->painter && again && again->widget) {
        QPainter* p = dc->painter;
        QWidget* w = again->widget;
        // In a simple combo the styled frame covers just the field and its 6 pixels; the rest of
        // the window is the list.
        const int fieldBottom = kind == CBS_SIMPLE ? st.fieldHeight + 6 : rc.bottom;
        QStyleOptionComboBox opt;
        opt.initFrom(w);
        opt.rect = QRect(0, 0, rc.right, fieldBottom);
        opt.editable = kind != CBS_DROPDOWNLIST;
        opt.frame = true;
        opt.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        if (st.focused) opt.state |= QStyle::State_HasFocus;
        if (st.popup) opt.state |= QStyle::State_On;
        opt.subControls = kind == CBS_SIMPLE ? QStyle::SC_ComboBoxFrame : QStyle::SC_All;
        w->style()->drawComplexControl(QStyle::CC_ComboBox, &opt, p, w);
        if (kind == CBS_DROPDOWNLIST) {
            const int arrow = ::GetSystemMetrics(SM_CXVSCROLL);
            const RECT field{3, 3, std::max<LONG>(3, rc.right - 3 - arrow), 3 + st.fieldHeight};
            UINT state = ODS_COMBOBOXEDIT;
            // The field looks selected only while the list is closed; once dropped, the highlight
            // is in the list.
            if (st.focused && !st.popup) state |= ODS_SELECTED | ODS_FOCUS;
            if (!enabled) state |= ODS_DISABLED;
            // An owner-drawn field is not filled here, as its drawing belongs to the owner.
            if (!OwnerDrawn(rec)) ::FillRect(hdc, &field, ground);
            PaintListItem(hdc, h, ODT_COMBOBOX, OwnerDrawn(rec), st.items, st.cur, field, state, ground);
        } else if (kind == CBS_SIMPLE) {
            const RECT list{0, fieldBottom, rc.right, rc.bottom};
            ::FillRect(hdc, &list, ground);
            ::FrameRect(hdc, &list, ::GetSysColorBrush(COLOR_WINDOWFRAME));
            // The first row starts at fieldBottom + 1, that is fieldHeight + 7, the same number
            // WM_LBUTTONDOWN uses to find the clicked row.
            const RECT inner{list.left + 1, list.top + 1, list.right - 1, list.bottom - 1};
            PaintList(hdc, h, rec, st, inner, ground);
        }
    }
    if (asked) ::DeleteObject(asked);
    ::EndPaint(h, &ps);
}

// Serves both CB_GETLBTEXT and, with a null buffer, CB_GETLBTEXTLEN. The returned length leaves
// out the terminating zero, yet that zero is copied, so the buffer needs one byte more. For stored
// values the result is the size of the value, written without a terminator.
LRESULT GetItemText(const WindowRecord& rec, const ComboState& st, int index, char* buf)
{
    if (!st.items.Valid(index)) return CB_ERR;
    if (StoresData(rec)) {
        const ULONG_PTR data = st.items.At(index).data;
        if (buf) std::memcpy(buf, &data, sizeof data);
        return static_cast<LRESULT>(sizeof data);
    }
    const CString& t = st.items.At(index).text;
    if (buf) std::memcpy(buf, t.GetString(), static_cast<size_t>(t.GetLength()) + 1);
    return t.GetLength();
}

// The first item after start (-1: from the top), wrapping, whose data is the value; -1 when none.
int FindData(const ComboState& st, int start, ULONG_PTR value)
{
    // With 4 items and start 2 the order is 3, 0, 1, 2, so the start item itself is tried last;
    // start -1 gives 0, 1, 2, 3. With no items the loop never runs, which also avoids the modulo
    // by zero.
    const int n = st.items.Count();
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (st.items.At(i).data == value) return i;
    }
    return -1;
}

// Keys of a closed (or dropped) combo: the arrows move the choice, F4 and Alt+Down drop the list,
// Enter and Esc close it.
LRESULT OnKeyDown(HWND h, WindowRecord& rec, ComboState& st, UINT msg, WPARAM vk, LPARAM lParam)
{
    const bool alt = msg == WM_SYSKEYDOWN;
    // Alt+Up toggles the list just as Alt+Down does. F4 counts only without Alt, so Alt+F4 goes on
    // to DefWindowProc and can close the window.
    if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (st.popup)
            CloseUp(h, true);
        else
            DropDown(h);
        return 0;
    }
    if (alt) return ::DefWindowProc(h, msg, vk, lParam);
    // Enter reports CBN_SELENDOK and Esc CBN_SELENDCANCEL, but an item already reached with the
    // arrows stays current either way. In a closed combo both keys fall through to the default
    // case.
    if (st.popup && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        CloseUp(h, vk == VK_RETURN);
        return 0;
    }
    const int n = st.items.Count();
    if (n == 0) return 0;
    // Page Up and Page Down move by a full list while it is dropped and by one item while it is
    // closed.
    const int visible = st.popup ? VisibleItems(st, st.popup->height() - 2) : 1;
    int to = st.cur;
    switch (vk) {
        case VK_UP:
        case VK_LEFT:
            // With nothing chosen (-1), Up picks the first item; Down does too, as -1 + 1 is 0.
            to = st.cur < 0 ? 0 : st.cur - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            to = st.cur + 1;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = n - 1;
            break;
        case VK_PRIOR:
            to = st.cur - visible;
            break;
        case VK_NEXT:
            to = st.cur + visible;
            break;
        default:
            return 0;
    }
    (void)rec;
    // Out-of-range targets stop at the ends instead of wrapping; ChooseByUser then ignores a
    // target equal to the current item.
    to = std::clamp(to, 0, n - 1);
    ChooseByUser(h, st, to);
    // CBN_SELCHANGE may have closed the list or destroyed the combo, so `st` is not used any more.
    // With 9 visible rows and `top` 0, moving to item 9 scrolls `top` to 1.
    if (ComboState* s = State(h); s && s->popup) {
        const int vis = VisibleItems(*s, s->popup->height() - 2);
        if (s->cur < s->top) s->top = s->cur;
        if (s->cur >= s->top + vis) s->top = s->cur - vis + 1;
        s->popup->update();
    }
    return 0;
}

LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    // Handled before the state lookup, since this message is what creates the state. Messages that
    // arrive earlier take the DefWindowProc path below.
    if (msg == WM_CREATE) {
        OnCreate(h, *rec, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    }
    ComboState* st = State(h);
    if (!st) return ::DefWindowProc(h, msg, wParam, lParam);
    const bool sorted = (rec->style & CBS_SORT) != 0;
    switch (msg) {
        case CB_ADDSTRING: {
            const bool data = StoresData(*rec);
            // For stored values lParam is not a pointer to text, so the item gets an empty text
            // and is never sorted.
            const int i = st->items.Add(data ? "" : reinterpret_cast<LPCTSTR>(lParam), sorted && !data);
            if (data) st->items.At(i).data = static_cast<ULONG_PTR>(lParam);
            // An item placed at or before the current one pushes it down: with `cur` 3, a new item
            // at 1 makes it 4. The same item stays chosen, and no notification is needed.
            if (st->cur >= i) ++st->cur;
            Redraw(h);
            return i;
        }
        case CB_INSERTSTRING: {
            const bool data = StoresData(*rec);
            // The position asked for is used even with CBS_SORT; only CB_ADDSTRING sorts.
            const int i = st->items.Insert(static_cast<int>(static_cast<INT_PTR>(wParam)),
                                           data ? "" : reinterpret_cast<LPCTSTR>(lParam));
            if (i < 0) return CB_ERR;
            if (data) st->items.At(i).data = static_cast<ULONG_PTR>(lParam);
            if (st->cur >= i) ++st->cur;
            Redraw(h);
            return i;
        }
        case CB_DELETESTRING: {
            const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (!st->items.Delete(i)) return CB_ERR;
            // Deleting the current item leaves no choice and empties the edit part; deleting one
            // before it only shifts the index.
            if (st->cur == i)
                SetCurrent(h, *st, -1);
            else if (st->cur > i)
                --st->cur;
            Redraw(h);
            return st->items.Count();
        }
        case CB_RESETCONTENT:
            st->items.Clear();
            SetCurrent(h, *st, -1);
            return CB_OKAY;
        case CB_GETCOUNT:
            return st->items.Count();
        case CB_GETCURSEL:
            return st->cur;
        case CB_SETCURSEL: {
            const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            // An invalid index, -1 included, still has an effect: it clears the choice, and CB_ERR
            // is returned.
            SetCurrent(h, *st, i);
            return st->items.Valid(i) ? i : CB_ERR;
        }
        case CB_GETLBTEXT:
            return GetItemText(*rec, *st, static_cast<int>(static_cast<INT_PTR>(wParam)),
                               reinterpret_cast<char*>(lParam));
        case CB_GETLBTEXTLEN:
            return GetItemText(*rec, *st, static_cast<int>(static_cast<INT_PTR>(wParam)), nullptr);
        case CB_GETITEMDATA: {
            const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            // Stored data of -1 cannot be told from CB_ERR by the caller.
            return st->items.Valid(i) ? static_cast<LRESULT>(st->items.At(i).data) : CB_ERR;
        }
        case CB_SETITEMDATA: {
            const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (!st->items.Valid(i)) return CB_ERR;
            st->items.At(i).data = static_cast<ULONG_PTR>(lParam);
            return CB_OKAY;
        }
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
            const int i = StoresData(*rec) ? FindData(*st, start, static_cast<ULONG_PTR>(lParam))
                                           : st->items.Find(start, reinterpret_cast<LPCTSTR>(lParam),
                                                            msg == CB_FINDSTRINGEXACT);
            if (i < 0) return CB_ERR;
            if (msg == CB_SELECTSTRING) SetCurrent(h, *st, i);
            return i;
        }
        case CB_SETITEMHEIGHT: {
            const int which = static_cast<int>(static_cast<INT_PTR>(wParam));
            const int height = static_cast<int>(lParam);
            if (height <= 0 || height > 255) return CB_ERR;
            if (which == -1) {
                st->fieldHeight = height;
                if (Kind(*rec) != CBS_SIMPLE) {
                    // Resizes with the list's height, not the field's: WM_WINDOWPOSCHANGING keeps
                    // it as the dropped height and derives the window's height from the new field.
                    RECT wr;
                    ::GetWindowRect(h, &wr);
                    ::SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, st->droppedHeight,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                }
                if (WindowRecord* r = FindWindowRecord(h)) PlaceEdit(h, *r, *st);
            } else {
                // Rows share one height, so whatever index is given, other than -1, sets it for
                // the whole list.
                st->itemHeight = height;
            }
            Redraw(h);
            return CB_OKAY;
        }
        case CB_GETITEMHEIGHT:
            return static_cast<INT_PTR>(wParam) == -1 ? st->fieldHeight : st->itemHeight;
        case CB_SHOWDROPDOWN:
            if (wParam)
                DropDown(h);
            else
                CloseUp(h, false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return st->popup ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out) return CB_ERR;
            ::GetWindowRect(h, out);
            // Reports field and list together, whether or not the list is open, and never less
            // than the field alone.
            out->bottom = out->top + std::max(st->droppedHeight, FieldWindowHeight(*st));
            return CB_OKAY;
        }
        // The two halves of lParam are signed 16-bit positions. The cast through SHORT turns
        // 0xFFFF into -1, which EM_SETSEL treats specially, rather than into position 65535.
        case CB_SETEDITSEL:
            if (!st->edit) return CB_ERR;
            ::SendMessage(st->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                          static_cast<SHORT>(HIWORD(lParam)));
            return TRUE;
        case CB_GETEDITSEL:
            if (!st->edit) return CB_ERR;
            return ::SendMessage(st->edit, EM_GETSEL, wParam, lParam);
        case CB_LIMITTEXT:
            if (!st->edit) return CB_ERR;
            ::SendMessage(st->edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case WM_SETTEXT: {
            if (st->edit) {
                // Text set by the program does not send CBN_EDITUPDATE or CBN_EDITCHANGE.
                Quiet q(st);
                ::SetWindowText(st->edit, reinterpret_cast<LPCTSTR>(lParam));
                return TRUE;
            }
            // A drop-down list takes the item of that text, or none.
            const int i = st->items.Find(-1, reinterpret_cast<LPCTSTR>(lParam), true);
            SetCurrent(h, *st, i);
            return i >= 0 ? TRUE : CB_ERR;
        }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            CString t;
            if (st->edit) {
                const int n = ::GetWindowTextLength(st->edit);
                ::GetWindowText(st->edit, t.GetBuffer(n + 1), n + 1);
                t.ReleaseBuffer();
            } else if (st->items.Valid(st->cur)) {
                t = st->items.At(st->cur).text;
            }
            if (msg == WM_GETTEXTLENGTH) return t.GetLength();
            auto* buf = reinterpret_cast<char*>(lParam);
            if (!buf || wParam == 0) return 0;
            // wParam is the buffer size including the terminator: "Monday" into 5 bytes copies
            // "Mond" plus a zero and returns 4.
            const int len = std::min(t.GetLength(), static_cast<int>(wParam) - 1);
            std::memcpy(buf, t.GetString(), static_cast<size_t>(len));
            buf[len] = '\0';
            return len;
        }
        case WM_COMMAND: {
            // Notifications of the edit part become the combo's.
            if (reinterpret_cast<HWND>(lParam) != st->edit || !st->edit) return 0;
            const UINT code = HIWORD(wParam);
            // The frame shows the focus state: each change repaints it.
            if (code == EN_SETFOCUS) {
                // The flag makes CBN_SETFOCUS go out once per gain of focus, even if the edit part
                // reports it again.
                if (!st->focused) {
                    st->focused = true;
                    Redraw(h);
                    Notify(h, CBN_SETFOCUS);
                }
            } else if (code == EN_KILLFOCUS) {
                // Focus passing from the edit part to the combo itself is no loss, since
                // WM_SETFOCUS hands it straight back.
                if (::GetFocus() != h && st->focused) {
                    st->focused = false;
                    CloseUp(h, false);
                    if (::IsWindow(h)) Redraw(h);
                    Notify(h, CBN_KILLFOCUS);
                }
            } else if (!st->quiet && code == EN_UPDATE) {
                Notify(h, CBN_EDITUPDATE);
            } else if (!st->quiet && code == EN_CHANGE) {
                Notify(h, CBN_EDITCHANGE);
            }
            return 0;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            // The colours of the parts are the parent's choice.
            return ::SendMessage(::GetParent(h), msg, wParam, lParam);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Recorded before the key is handled: the WM_CHAR case and the popup's keyPressEvent
            // ask the tracker whether the key-down arrived here.
            st->keys.KeyDownReached(wParam);
            return OnKeyDown(h, *rec, *st, msg, wParam, lParam);
        case WM_KEYUP:
            st->keys.KeyUpReached();
            return 0;
        case WM_CHAR: {
            // The keyboard search of a drop-down list: the next item starting with the letter.
            if (!st->keys.CharCounts() || st->edit) return 0;
            const auto ch = static_cast<unsigned char>(wParam);
            if (ch < 0x20) return 0;
            const int i = st->items.FindByChar(st->cur, ch);
            if (i >= 0) ChooseByUser(h, *st, i);
            if (ComboState* s = State(h); s && s->popup) {
                // Puts the found item in the top row; the bounds keep `top` at 0 when nothing is
                // chosen or the list is empty.
                s->top = std::max(0, std::min(s->cur, s->items.Count() - 1));
                s->popup->update();
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (st->edit) {
                if (::GetFocus() != st->edit) ::SetFocus(st->edit);
            } else if (::GetFocus() != h) {
                ::SetFocus(h);
            }
            // Moving the focus runs handlers, so both pointers are fetched again before use.
            st = State(h);
            rec = FindWindowRecord(h);
            if (!st || !rec) return 0;
            RECT rc;
            ::GetClientRect(h, &rc);
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            if (Kind(*rec) == CBS_SIMPLE) {
                // Six pixels around the field plus the list's border, matching Paint. With a field
                // of 18 the rows begin at 25, and with rows of 18 a click at y = 62 is row 37 / 18
                // = 2.
                const int top = st->fieldHeight + 7;
                if (y >= top) {
                    const int i = st->top + (y - top) / std::max(1, st->itemHeight);
                    if (st->items.Valid(i)) {
                        // Set here because ChooseByUser moves the highlight only for a dropped
                        // list.
                        st->hot = i;
                        ChooseByUser(h, *st, i);
                        if (msg == WM_LBUTTONDBLCLK) Notify(h, CBN_DBLCLK);
                    }
                }
                return 0;
            }
            const bool onArrow = x >= rc.right - ::GetSystemMetrics(SM_CXVSCROLL) - 3;
            // With an edit part only the arrow toggles the list, as a click elsewhere is for the
            // text; a drop-down list reacts over its whole field.
            if (Kind(*rec) == CBS_DROPDOWNLIST || onArrow) {
                if (st->popup)
                    CloseUp(h, true);
                else
                    DropDown(h);
            }
            return 0;
        }
        case WM_SETFOCUS:
            // The focus belongs in the edit part. CBN_SETFOCUS is not sent here, because the
            // EN_SETFOCUS that follows sends it.
            if (st->edit) {
                ::SetFocus(st->edit);
                return 0;
            }
            st->focused = true;
            Redraw(h);
            Notify(h, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (st->edit) {
                // Handing the focus to the edit part is not a loss for the combo, so only a move
                // elsewhere closes the list and tells the parent.
                if (reinterpret_cast<HWND>(wParam) != st->edit && st->focused) {
                    st->focused = false;
                    CloseUp(h, false);
                    if (::IsWindow(h)) Redraw(h);
                    Notify(h, CBN_KILLFOCUS);
                }
                return 0;
            }
            st->focused = false;
            CloseUp(h, false);
            if (::IsWindow(h)) Redraw(h);
            Notify(h, CBN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE: {
            UINT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
            const auto* m = reinterpret_cast<const MSG*>(lParam);
            // Claims Enter and Esc while the list is open; otherwise a dialog would take them for
            // its default button or cancel.
            if (st->popup && m && m->message == WM_KEYDOWN &&
                (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (st->edit) ::SendMessage(st->edit, WM_SETFONT, wParam, lParam);
            // Owner-drawn heights come from the parent, so a new font leaves them alone.
            if (!OwnerDrawn(*rec)) {
                // The field and the items follow the font's height.
                const int height = ControlTextHeight(h, *rec) + 2;
                ::SendMessage(h, CB_SETITEMHEIGHT, 0, height);
                ::SendMessage(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
            }
            if (lParam) Redraw(h);
            return 0;
        case WM_WINDOWPOSCHANGING: {
            // The height given to a drop-down combo is that of its dropped list; the window is
            // as high as its field.
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            if (wp && !(wp->flags & SWP_NOSIZE) && Kind(*rec) != CBS_SIMPLE) {
                // A height equal to the field's is the window's own size coming back and must not
                // replace the list's. A request of 200 with a field of 18 stores 200 and yields
                // 24; a later resize to 24 leaves the 200.
                if (wp->cy != FieldWindowHeight(*st)) st->droppedHeight = wp->cy;
                wp->cy = FieldWindowHeight(*st);
            }
            return ::DefWindowProc(h, msg, wParam, lParam);
        }
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_ENABLE:
            if (st->edit) ::EnableWindow(st->edit, wParam != 0);
            // A disabled combo must not keep an open list, so it closes as a cancel.
            if (!wParam) CloseUp(h, false);
            if (::IsWindow(h)) Redraw(h);
            return 0;
        case WM_SIZE:
            PlaceEdit(h, *rec, *st);
            return 0;
        case WM_STYLECHANGED:
            Redraw(h);
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased, which avoids a flash before Paint fills the window.
            return 1;
        case WM_PAINT:
            Paint(h, *rec, *st);
            return 0;
        case WM_DESTROY:
            // Removes the list without the notifications CloseUp would send, as the combo is
            // already being destroyed.
            DiscardPopup(*st);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

void RegisterComboBoxClass()
{
    // CS_DBLCLKS is required for WM_LBUTTONDBLCLK to arrive, and with it CBN_DBLCLK.
    RegisterControlClass<CComboBox>("ComboBox", CS_DBLCLKS | CS_PARENTDC, &ComboProc, nullptr, true);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

// The caller's buffer must hold the length from CB_GETLBTEXTLEN plus one byte for the terminator;
// no size is passed along.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    return static_cast<int>(
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    ReadItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}

// In an owner-drawn combo without CBS_HASSTRINGS the pointer itself is stored as the item's data
// and not read as text, so whatever it points to must live as long as the item is used.
int CComboBox::AddString(LPCTSTR lpszString)
{
    return SendIndexText(*this, CB_ADDSTRING, 0, lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    return SendIndexText(*this, CB_INSERTSTRING, nIndex, lpszString);
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return SendIndexText(*this, CB_FINDSTRING, nStartAfter, lpszString);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return SendIndexText(*this, CB_FINDSTRINGEXACT, nIndexStart, lpszFind);
}

// Makes the found item current without CBN_SELCHANGE; when nothing matches, the previous choice
// stays.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    return SendIndexText(*this, CB_SELECTSTRING, nStartAfter, lpszString);
}

// Empty by default; a derived class overrides these two to draw and measure its own items.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base class sees the message only if the owner-draw reflection did not take it.
    return ReflectOwnerDraw(*this, message, lParam) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
