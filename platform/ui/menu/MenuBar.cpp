/*
 * Draws a window's menu bar as a Qt child widget and turns clicks, arrow keys and mnemonics into
 * open pop-ups or posted WM_COMMAND messages. SetMenu creates or reuses the bar, keeps it in a map
 * by frame handle, and reserves its height in the frame's insets before placing it. Layout caches
 * one rectangle per item, and painting, hit testing and opening all rely on that cache, so it must
 * be rebuilt when the menu changes. OpenItem runs the pop-up's nested loop, during which messages
 * can destroy the menu, the frame or the bar itself; handles are therefore looked up again
 * afterwards.
 */
#include "platform/base/AnsiCase.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/menu/internal/MenuBar.h"
#include "platform/ui/menu/internal/MenuTable.h"
#include "platform/ui/menu/internal/PopupMenu.h"
#include "platform/ui/text/internal/QtText.h"
#include "platform/ui/window/internal/InputState.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <map>

namespace platform::ui {
namespace {

constexpr int kItemPadding = 8;  // on either side of a top-level item's text

class MenuBar : public QWidget
{
public:
    MenuBar(HWND frame, QWidget* parent) : QWidget(parent), frame(frame)
    {
        // Clicking the bar must not take the focus from the frame's own controls.
        setFocusPolicy(Qt::NoFocus);
        // paintEvent fills the whole widget, so Qt need not erase the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    HWND frame;
    // May outlive the menu it names, so each use goes through FindMenuRecord, which finds nothing
    // for a destroyed menu.
    HMENU menu = nullptr;
    // Index i belongs to item i of the menu, in the bar's own coordinates. It can be shorter than
    // the item list when items were added since Layout or Layout stopped early, so callers check
    // both sizes.
    std::vector<QRect> rects;
    int open = -1;  // the item whose pop-up is open
    int hot = -1;   // the item the keyboard highlights while no pop-up is open; -1 outside that

    int Height() const { return ::GetSystemMetrics(SM_CYMENU); }
    void Layout();
    // Opens the item's pop-up (a command item is chosen), and then the items the keys or the
    // mouse move on to; byKeyboard highlights the pop-up's first item.
    void OpenItem(int index, bool byKeyboard = false);
    // The bar takes the keys with an item highlighted (F10, Alt, Esc from a pop-up).
    void EnterKeyboardMode(int item);
    void LeaveKeyboardMode();
    int Neighbour(int item, int direction) const;
    // Gives -1 for the empty stretch beyond the last item; OpenItem accepts that and opens
    // nothing.
    int ItemAt(QPoint p) const
    {
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p)) return static_cast<int>(i);
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;  // while the bar has the keys
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        if (e->button() == Qt::LeftButton) OpenItem(ItemAt(e->position().toPoint()));
    }
    // Accepted so that Qt does not pass the event up to the frame's widget, as it does with
    // ignored mouse events.
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }

private:
    void OnKey(QKeyEvent* ke);
    int m_endKey = 0;  // Alt or F10 went down: the bar lets the keys go at its release
};

// The QPointer goes null when Qt deletes a bar, so an entry left behind reads as no bar, not as a
// dangling pointer.
std::map<HWND, QPointer<MenuBar>>& Bars()
{
    static std::map<HWND, QPointer<MenuBar>> bars;
    return bars;
}

MenuBar* BarOf(HWND h)
{
    auto it = Bars().find(h);
    return it == Bars().end() ? nullptr : it->second.data();
}

// Places the items from left to right with no gaps: a text 30 pixels wide takes 30 + 2 * 8 = 46,
// so the item after it starts 46 further on. With an unknown menu the cache stays empty, and
// nothing can be hit or opened.
void MenuBar::Layout()
{
    rects.clear();
    MenuRecord* rec = FindMenuRecord(menu);
    if (!rec) return;
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    int x = 0;
    for (size_t i = 0; i < rec->items.size(); ++i) {
        // A copy, because the owner's WM_MEASUREITEM handler may change the menu and invalidate a
        // reference into its items.
        const MenuItem it = rec->items[i];
        int w = 0, h = Height();
        if (it.IsOwnerDraw()) {
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
            ::SendMessage(frame, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            w = static_cast<int>(mis.itemWidth) + 2 * kItemPadding;
            h = std::max<int>(h, static_cast<int>(mis.itemHeight));
        } else {
            CString label(it.text.c_str());
            // The mnemonic mark is not drawn as a character, so "&File" is measured as "File".
            label.Replace("&", "");
            w = dc.GetTextExtent(label).cx + 2 * kItemPadding;
        }
        rects.emplace_back(x, 0, w, h);
        x += w;
        // The measuring message may have destroyed the frame or the menu; the rectangles made so
        // far are kept.
        if (!::IsWindow(frame) || !FindMenuRecord(menu)) break;
    }
    dc.SelectObject(old);
}

void MenuBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DeviceInfo info;
    info.bounds = rect();
    // The context draws through the local painter, so it is deleted at the end of the function,
    // before the painter goes.
    HDC hdc = CreatePainterContext(&painter, info);
    RECT all{0, 0, width(), height()};
    ::FillRect(hdc, &all, ::GetSysColorBrush(COLOR_MENU));
    ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hdc, TRANSPARENT);
    MenuRecord* rec = FindMenuRecord(menu);
    for (size_t i = 0; rec && i < rects.size() && i < rec->items.size(); ++i) {
        const MenuItem it = rec->items[i];
        const QRect& q = rects[i];
        RECT r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
        const bool selected = static_cast<int>(i) == open || static_cast<int>(i) == hot;
        if (it.IsOwnerDraw()) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_MENU;
            dis.itemID = it.id;
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (selected ? ODS_SELECTED : 0) | (it.IsDisabled() ? ODS_GRAYED : 0);
            // For ODT_MENU items this field carries the menu handle, not a window.
            dis.hwndItem = reinterpret_cast<HWND>(menu);
            dis.hDC = hdc;
            dis.rcItem = r;
            dis.itemData = it.data;
            ::SendMessage(frame, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
            // The owner's drawing code may have destroyed the menu; a null record ends the loop
            // through its condition.
            rec = FindMenuRecord(menu);
            continue;
        }
        if (selected) ::FillRect(hdc, &r, ::GetSysColorBrush(COLOR_MENUHILIGHT));
        ::SetTextColor(hdc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                                   : it.IsDisabled() ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        ::DrawText(hdc, it.text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::DeleteDC(hdc);
}

// Each turn of the loop shows one pop-up and then reads from the link where to go: on to a
// neighbouring pop-up, back to the highlighted bar, or out. A bad index just returns, after
// keyboard mode has been left.
void MenuBar::OpenItem(int index, bool byKeyboard)
{
    // TrackMenuBarPopup returns only after its nested loop, and the bar may be deleted by then. No
    // member may be touched before this pointer has been checked.
    QPointer<MenuBar> self(this);
    LeaveKeyboardMode();  // the pop-up takes the keys
    for (;;) {
        MenuRecord* rec = FindMenuRecord(menu);
        if (!rec || index < 0 || static_cast<size_t>(index) >= rec->items.size() ||
            index >= static_cast<int>(rects.size()))
            return;
        const MenuItem it = rec->items[static_cast<size_t>(index)];
        if (!it.subMenu) {
            // A command on the bar itself is chosen at once.
            if (!it.IsDisabled() && !it.IsSeparator())
                ::PostMessage(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(it.id), 0), 0);
            return;
        }
        open = index;
        update();
        MenuBarLink link;
        link.bar = menu;
        link.item = index;
        link.selectFirst = byKeyboard;
        link.itemAt = [self](QPoint global) {
            if (!self) return -1;
            const QPoint p = self->mapFromGlobal(global);
            return self->rect().contains(p) ? self->ItemAt(p) : -1;
        };
        // QRect's bottom is its last row inside, so one more is added: an item at top 0 and 20
        // high has bottom 19, and the pop-up starts at 20.
        const QPoint at = mapToGlobal(rects[static_cast<size_t>(index)].bottomLeft() + QPoint(0, 1));
        TrackMenuBarPopup(it.subMenu, at.x(), at.y(), frame, link);
        if (!self) return;  // the frame went while the menu was open
        open = -1;
        update();
        if (!::IsWindow(frame)) return;
        if (link.next >= 0) {
            // The menu may have changed while the pop-up was open, so the target item is looked up
            // and range-checked again.
            rec = FindMenuRecord(menu);
            const bool popup = rec && static_cast<size_t>(link.next) < rec->items.size() &&
                               rec->items[static_cast<size_t>(link.next)].subMenu;
            if (popup) {
                index = link.next;
                byKeyboard = link.nextByKeyboard;
                continue;
            }
            // A command item reached by the arrows is only highlighted.
            if (link.nextByKeyboard) EnterKeyboardMode(link.next);
            return;
        }
        if (link.backToBar) EnterKeyboardMode(index);
        return;
    }
}

// Steps in the given direction, wrapping at the ends and skipping separators. With 4 items, going
// left from 0 computes (-1 % 4 + 4) % 4 = 3; the added n is needed because % keeps the negative
// sign. The last step comes back to the start, so a lone usable item is its own neighbour; -1
// means there is none.
int MenuBar::Neighbour(int item, int direction) const
{
    MenuRecord* rec = FindMenuRecord(menu);
    const int n = rec ? static_cast<int>(std::min(rec->items.size(), rects.size())) : 0;
    for (int k = 1; k <= n; ++k) {
        const int i = ((item + direction * k) % n + n) % n;
        if (!rec->items[static_cast<size_t>(i)].IsSeparator()) return i;
    }
    return -1;
}

void MenuBar::EnterKeyboardMode(int item)
{
    if (item < 0 || item >= static_cast<int>(rects.size())) return;
    HideToolTipNow();
    // The filter is installed exactly while hot is 0 or more: moving the highlight must not
    // install it again, and LeaveKeyboardMode removes it when hot goes back to -1.
    if (hot < 0) qApp->installEventFilter(this);
    hot = item;
    m_endKey = 0;
    update();
}

void MenuBar::LeaveKeyboardMode()
{
    if (hot < 0) return;
    hot = -1;
    m_endKey = 0;
    qApp->removeEventFilter(this);
    update();
}

bool MenuBar::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            LeaveKeyboardMode();  // the click goes on to where it was made
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
    }
    // A key reaches the window first and then its widget: taken once, at the widget.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    // Keys of another window (a dialog opened meanwhile), or a frame that cannot take them now.
    if (w->window() != window() || !::IsWindow(frame) || !::IsWindowEnabled(frame)) {
        LeaveKeyboardMode();
        return false;
    }
    auto* ke = static_cast<QKeyEvent*>(e);
    // The key is consumed here and never reaches the widget, so the input state is brought up to
    // date at this point.
    NoteModifiers(ke->modifiers());
    if (const UINT vk = VkFromQtKey(ke->key(), ke->modifiers())) NoteKey(vk, e->type() == QEvent::KeyPress);
    if (e->type() == QEvent::KeyRelease) {
        // Only a key pressed while the bar already had the keys ends the mode. The release of the
        // key that started it finds m_endKey at 0 and is swallowed without effect.
        if (m_endKey && ke->key() == m_endKey) LeaveKeyboardMode();
    } else {
        // OpenItem may run in here and the bar may be gone on return, so nothing of it is used
        // afterwards.
        OnKey(ke);
    }
    return true;
}

void MenuBar::OnKey(QKeyEvent* ke)
{
    // Any other key cancels a pending end: with Alt down, then X, releasing Alt no longer leaves
    // the mode.
    m_endKey = 0;
    switch (ke->key()) {
        case Qt::Key_Alt:
        case Qt::Key_F10:
            m_endKey = ke->key();
            return;
        case Qt::Key_Escape:
            LeaveKeyboardMode();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int next = Neighbour(hot, ke->key() == Qt::Key_Right ? 1 : -1);
            if (next >= 0) EnterKeyboardMode(next);
            return;
        }
        case Qt::Key_Home:
        case Qt::Key_End: {
            // Starting just outside the range makes the first step land on the end item: -1 + 1 is
            // 0, and 0 - 1 wraps to the last.
            const int next = ke->key() == Qt::Key_Home ? Neighbour(-1, 1) : Neighbour(0, -1);
            if (next >= 0) EnterKeyboardMode(next);
            return;
        }
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The index is passed by value, so it survives OpenItem resetting hot to -1.
            OpenItem(hot, true);
            return;
        default:
            break;
    }
    // A mnemonic, with Alt or without: the next item that has it.
    const int next = NextMnemonicItem(menu, MnemonicOfKey(ke), hot);
    if (next >= 0) OpenItem(next, true);
}

// The top inset already includes the bar's height, so the bar starts that much above the client
// area: an inset of 42 with a bar of 19 puts it at 23. LayoutNonClient must therefore have run
// first.
void PlaceBar(HWND h)
{
    MenuBar* bar = BarOf(h);
    WindowRecord* rec = FindWindowRecord(h);
    if (!bar || !rec || !rec->widget) return;
    const QMargins edge = rec->insets;
    bar->setGeometry(edge.left(), edge.top() - rec->menuBarHeight,
                     std::max(0, rec->widget->width() - edge.left() - edge.right()), rec->menuBarHeight);
}

// Filters the frame widget's events to keep the bar as wide as the frame. It returns false so that
// the widget still handles the resize itself.
class ResizeWatch : public QObject
{
public:
    explicit ResizeWatch(HWND h) : h(h) {}
    HWND h;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) PlaceBar(h);
        return false;
    }
};

}  // namespace

QWidget* MenuBarWidget(HWND hWnd)
{
    return BarOf(hWnd);
}

QRect MenuBarItemRect(HWND hWnd, int index)
{
    MenuBar* bar = BarOf(hWnd);
    if (!bar || index < 0 || static_cast<size_t>(index) >= bar->rects.size()) return {};
    return bar->rects[static_cast<size_t>(index)];
}

// Returns true when the character was used, by an item of the bar or by the owner's answer. The
// search and the message both go to the top-level window, whichever child had the key.
bool MenuBarSysChar(HWND hWnd, unsigned char c)
{
    const HWND top = GetAncestorTopLevel(hWnd);
    MenuBar* bar = BarOf(top);
    if (!bar || !::IsWindowEnabled(top)) return false;
    if (!FindMenuRecord(bar->menu)) return false;
    // Several items may share the mnemonic: the first opens, and the same key pressed again
    // inside its pop-up moves on to the next (the pop-up's part).
    const int item = NextMnemonicItem(bar->menu, static_cast<unsigned char>(AnsiToUpper(c)), -1);
    if (item >= 0) {
        bar->OpenItem(item, true);
        return true;
    }
    // No item has it: the owner may answer (WM_MENUCHAR), else nothing happens.
    const LRESULT r = ::SendMessage(top, WM_MENUCHAR, MAKEWPARAM(c, MF_POPUP), reinterpret_cast<LPARAM>(bar->menu));
    if (HIWORD(r) == MNC_EXECUTE || HIWORD(r) == MNC_SELECT) {
        // The low word of the answer is the item's position. The bar is looked up again because
        // the handler may have removed it.
        if (MenuBar* again = BarOf(top)) again->OpenItem(LOWORD(r), true);
        return true;
    }
    return false;
}

// Refuses when a pop-up is open, the frame is disabled, or the bar has nothing but separators.
bool MenuBarEnterByKey(HWND hWnd)
{
    const HWND top = GetAncestorTopLevel(hWnd);
    MenuBar* bar = BarOf(top);
    if (!bar || !::IsWindowEnabled(top) || bar->open >= 0) return false;
    const int first = bar->Neighbour(-1, 1);
    if (first < 0) return false;
    bar->EnterKeyboardMode(first);
    return true;
}

// An open pop-up's item takes precedence over the keyboard highlight; -1 means neither, or no bar.
int MenuBarHotItem(HWND hWnd)
{
    MenuBar* bar = BarOf(hWnd);
    return bar ? (bar->open >= 0 ? bar->open : bar->hot) : -1;
}

}  // namespace platform::ui

using namespace platform::ui;

// Only a window that is not a child can have a bar. An existing bar is reused for a new menu, so
// the widget and its resize watch are created once per bar.
BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || rec->IsChild()) {
        ::SetLastError(rec ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (hMenu && !FindMenuRecord(hMenu)) return FALSE;
    MenuBar* bar = BarOf(hWnd);
    if (!hMenu) {
        if (bar) bar->deleteLater();
        Bars().erase(hWnd);
        rec->menuBarHeight = 0;
    } else {
        if (!bar && rec->widget) {
            bar = new MenuBar(hWnd, rec->widget);
            Bars()[hWnd] = bar;
            auto* watch = new ResizeWatch(hWnd);
            // Ties the watch to the bar's lifetime; deleting it also takes it off the frame
            // widget's event filters.
            watch->setParent(bar);
            rec->widget->installEventFilter(watch);
            QObject::connect(bar, &QObject::destroyed, [hWnd] { Bars().erase(hWnd); });
        }
        if (!bar) return FALSE;
        bar->menu = hMenu;
        rec->menuBarHeight = bar->Height();
        bar->Layout();
        bar->show();
    }
    // The order matters: menuBarHeight is set above, the insets are computed from it here, and
    // PlaceBar then reads both.
    LayoutNonClient(*rec);
    PlaceBar(hWnd);
    SendPosChanged(hWnd, 0);
    if (bar) bar->update();
    return TRUE;
}

// The bar can still hold the handle of a destroyed menu; that reads as no menu.
HMENU GetMenu(HWND hWnd)
{
    MenuBar* bar = BarOf(hWnd);
    return bar && FindMenuRecord(bar->menu) ? bar->menu : nullptr;
}

// Needed after items change, since painting and hit testing use the cached rectangles. The bar's
// height stays as SetMenu left it.
BOOL DrawMenuBar(HWND hWnd)
{
    MenuBar* bar = BarOf(hWnd);
    if (!bar) return FALSE;
    bar->Layout();
    bar->update();
    return TRUE;
}

CMenu* CWnd::GetMenu() const
{
    HMENU h = ::GetMenu(m_hWnd);
    return h ? CMenu::FromHandle(h) : nullptr;
}

// A CMenu with no menu attached acts like nullptr and removes the bar.
BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}
