// Pop-up menus on screen: TrackPopupMenu shows the menu in a widget of its own per level, runs
// a nested event loop and takes every mouse and key event of the program while it runs, as the
// Windows menu loop captures the input.
#include "platform/ui/menu/internal/PopupMenu.h"

#include "platform/base/AnsiCase.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/menu/internal/MenuTable.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "platform/ui/window/internal/InputState.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace platform::ui {

namespace {

constexpr int kBorder = 3;        // one pixel of frame and two of padding
constexpr int kCheckColumn = 22;  // check marks and bullets
constexpr int kTextGap = 4;       // between the check column and the text
constexpr int kAccelGap = 24;     // between the text and the accelerator column
constexpr int kArrowColumn = 16;  // the sub-menu arrow
constexpr int kSeparatorHeight = 9;
constexpr int kTextPadding = 8;     // added to the font's height for a text item
constexpr int kSubMenuOverlap = 3;  // a sub-menu overlaps its parent by this much
constexpr int kSubMenuDelayMs = 400;
constexpr int kCheckIntervalMs = 50;  // how often the loop looks whether its menu and owner still exist

class MenuTracker;
// The tracker that is running, or null. It is set for the length of RunTracker, and a second menu
// is refused while it is set.
MenuTracker* g_tracker = nullptr;

std::string Label(const std::string& text)
{
    // "Open\tCtrl+O" gives "Open". Without a tab, find returns npos and substr takes the whole
    // text.
    return text.substr(0, text.find('\t'));
}
std::string Accelerator(const std::string& text)
{
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The MF_ flags of WM_MENUSELECT for an item.
WORD SelectFlags(const MenuItem& it, bool byMouse)
{
    UINT f = it.type | it.state | MF_HILITE;
    if (it.subMenu) f |= MF_POPUP;
    if (byMouse) f |= MF_MOUSESELECT;
    return static_cast<WORD>(f);
}

// Disabled and grayed items count as selectable: the highlight may stop on them, and Activate is
// what refuses to choose them.
bool Selectable(const MenuItem& it)
{
    return !it.IsSeparator();
}

// The window of one menu level. It keeps only geometry and the highlight; the items are looked up
// through the menu handle at each use, because the owner's handlers may change or destroy the menu
// while it is shown.
class PopupLevel : public QWidget
{
public:
    PopupLevel(MenuTracker& tracker, HMENU menu, int parentItem)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint),
          menu(menu),
          parentItem(parentItem),
          m_tracker(tracker)
    {
        // The pop-up must not take the activation from the owner's window; keys reach the menu
        // through the tracker's application-wide event filter instead.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }

    // Measures the items (WM_MEASUREITEM for owner-drawn ones) and sizes the widget; false when
    // the menu is gone or has no items.
    bool Layout();
    int ItemAt(QPoint global) const
    {
        // The rectangles are in widget coordinates, so the screen point is converted first. A
        // point on the border lies in none of them and gives -1.
        const QPoint p = mapFromGlobal(global);
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p)) return static_cast<int>(i);
        return -1;
    }
    const MenuItem* Item(int i) const
    {
        MenuRecord* rec = FindMenuRecord(menu);
        // An index of -1, the value for no highlight, gives null, so callers may pass hot
        // unchecked. The pointer returned leads into the menu's own item list and must not be kept
        // across a message to the owner.
        if (!rec || i < 0 || static_cast<size_t>(i) >= rec->items.size()) return nullptr;
        return &rec->items[static_cast<size_t>(i)];
    }

    HMENU menu;
    int parentItem;  // the item of the parent level that opened this one
    // One rectangle per item as counted by Layout. They are not measured again when the menu
    // changes later, so an index valid here may have no item any more.
    std::vector<QRect> rects;
    int hot = -1;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void PaintItem(HDC hdc, const MenuItem& it, const QRect& r, bool selected);
    MenuTracker& m_tracker;
};

// Runs one pop-up menu from opening to result. Run opens the root level and waits in a nested
// loop; the event filter turns input into highlight changes, sub-menus or End, and End stores the
// choice and stops the loop. Messages to the owner are sent synchronously, so after each one the
// state may have changed.
class MenuTracker : public QObject
{
public:
    MenuTracker(HMENU menu, UINT flags, HWND owner, MenuBarLink* bar = nullptr)
        : owner(owner), m_root(menu), m_flags(flags), m_bar(bar)
    {
        m_hoverTimer.setSingleShot(true);
        m_hoverTimer.setInterval(kSubMenuDelayMs);
        QObject::connect(&m_hoverTimer, &QTimer::timeout, this, [this] { SyncSubMenus(); });
    }
    // Also when a handler's exception leaves TrackPopupMenu: no level stays on the screen.
    ~MenuTracker() override
    {
        qApp->removeEventFilter(this);
        CloseFrom(0);
    }
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    UINT Run(int x, int y);
    void End(UINT chosen)
    {
        // The first call decides: once a command is chosen, a later End(0) from the periodic check
        // or a focus change cannot turn it into a cancellation.
        if (m_done) return;
        m_done = true;
        m_chosen = chosen;
        CloseFrom(0);
        // From now on the input goes to the windows again: the loop may unwind only after a
        // nested loop (a dialog opened meanwhile) has ended.
        qApp->removeEventFilter(this);
        if (m_loop) m_loop->quit();
    }
    bool Notify() const { return !(m_flags & TPM_NONOTIFY); }

    HMENU Root() const { return m_root; }
    // From the root to the innermost level. The guarded pointers become null when a widget is
    // deleted elsewhere, so an entry is tested before use.
    std::vector<QPointer<PopupLevel>> levels;
    const HWND owner;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void OpenLevel(HMENU menu, int parentItem);
    void OpenSubMenu(size_t level, int item, bool selectFirst);
    void CloseFrom(size_t level)
    {
        while (levels.size() > level) {
            if (PopupLevel* l = levels.back()) {
                l->hide();
                // Deletion is deferred because this can run while an event for the same widget is
                // still being delivered.
                l->deleteLater();
            }
            levels.pop_back();
        }
    }
    void SetHot(size_t level, int item, bool byMouse);
    void Step(int direction, bool fromEnd = false);
    // Ends this pop-up so that the bar opens its item instead (nothing without a bar).
    void GoToBarItem(int item, bool byKeyboard);
    int BarNeighbour(int direction) const;
    void Activate(size_t level, int item, bool byKeyboard);
    void OnMouse(QMouseEvent* me);
    void OnKey(QKeyEvent* ke);
    void OnMnemonic(unsigned char c, bool alt);
    void SyncSubMenus();
    // The tracked menu's windows and menus still exist; false ends or shortens the menu.
    bool Validate();
    int LevelOf(const QWindow* w) const
    {
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i] && levels[i]->windowHandle() == w) return static_cast<int>(i);
        return -1;
    }
    int LevelAt(QPoint global) const
    {
        // Searched from the innermost level outwards, since a sub-menu overlaps its parent and the
        // one on top must win.
        for (size_t i = levels.size(); i-- > 0;)
            if (levels[i] && levels[i]->geometry().contains(global)) return static_cast<int>(i);
        return -1;
    }

    HMENU m_root;
    UINT m_flags;
    // Null for a plain pop-up. For a menu bar's pop-up it supplies the bar's state and takes back
    // where to go next.
    MenuBarLink* m_bar;
    bool m_altAlone = false;  // Alt went down with no other key since
    bool m_done = false;
    UINT m_chosen = 0;
    // Points at the loop local to Run and is null outside it; End quits it only when it is set.
    QEventLoop* m_loop = nullptr;
    QTimer m_hoverTimer;
    // The level last under the mouse, which the hover timer brings up to date; -1 until the mouse
    // has moved over a level.
    int m_hoverLevel = -1;
};

// ---- the level widget

bool PopupLevel::Layout()
{
    MenuRecord* rec = FindMenuRecord(menu);
    if (!rec || rec->items.empty()) return false;
    // A memory context serves for measuring, with the same font that PaintItem selects, so that
    // the sizes match what is drawn.
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    const int textHeight = tm.tmHeight + kTextPadding;
    int labelWidth = 0, accelWidth = 0, ownerWidth = 0;
    std::vector<int> heights;
    for (size_t i = 0;; ++i) {
        rec = FindMenuRecord(menu);  // a measuring owner may have changed the menu
        if (!rec || i >= rec->items.size()) break;
        // Work on a copy: the WM_MEASUREITEM handler may alter the menu and leave a reference into
        // its list dangling.
        const MenuItem it = rec->items[i];
        if (it.IsOwnerDraw()) {
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
            ::SendMessage(m_tracker.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            // As Windows does, the check-mark column is added to what the owner asked for.
            ownerWidth = std::max(ownerWidth,
                                  static_cast<int>(mis.itemWidth) + ::GetSystemMetrics(SM_CXMENUCHECK) - 1);
            heights.push_back(static_cast<int>(mis.itemHeight));
        } else if (it.IsSeparator()) {
            heights.push_back(kSeparatorHeight);
        } else {
            RECT r{0, 0, 0, 0};
            const std::string label = Label(it.text), accel = Accelerator(it.text);
            ::DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
            labelWidth = std::max(labelWidth, static_cast<int>(r.right));
            if (!accel.empty()) {
                SIZE s{0, 0};
                ::GetTextExtentPoint32(dc, accel.c_str(), static_cast<int>(accel.size()), &s);
                accelWidth = std::max(accelWidth, static_cast<int>(s.cx));
            }
            heights.push_back(textHeight);
        }
    }
    ::DeleteDC(dc);
    if (heights.empty()) return false;
    // With a label of 60 and an accelerator of 40 this is 22 + 4 + 60 + (24 + 40) + 16 = 166. The
    // columns are shared, so the widest label and the widest accelerator count even when they
    // belong to different items.
    const int textWidth =
        kCheckColumn + kTextGap + labelWidth + (accelWidth ? kAccelGap + accelWidth : 0) + kArrowColumn;
    const int inner = std::max(textWidth, ownerWidth);
    rects.clear();
    // Items are stacked below the border: heights 21 and 9 start at 3 and 24, y ends at 33, and
    // the widget is 36 high.
    int y = kBorder;
    for (int h : heights) {
        rects.emplace_back(kBorder, y, inner, h);
        y += h;
    }
    setFixedSize(inner + 2 * kBorder, y + kBorder);
    return true;
}

void PopupLevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DeviceInfo info;
    info.bounds = rect();
    HDC hdc = CreatePainterContext(&painter, info);
    RECT all{0, 0, width(), height()};
    ::FillRect(hdc, &all, ::GetSysColorBrush(COLOR_MENU));
    ::FrameRect(hdc, &all, ::GetSysColorBrush(COLOR_BTNSHADOW));
    for (size_t i = 0; i < rects.size(); ++i) {
        const MenuItem* it = Item(static_cast<int>(i));
        if (!it) break;  // the menu or the item is gone
        // Copied because the WM_DRAWITEM handler may change the menu while this item is being
        // painted; the next item is looked up afresh.
        const MenuItem copy = *it;
        PaintItem(hdc, copy, rects[i], static_cast<int>(i) == hot);
    }
    ::DeleteDC(hdc);
}

void PopupLevel::PaintItem(HDC hdc, const MenuItem& it, const QRect& q, bool selected)
{
    // The right and bottom edges of a RECT are exclusive while QRect::right() is inclusive, so
    // they are computed from the size: left 3 and width 166 give right 169.
    const RECT r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    const bool grayed = (it.state & MF_GRAYED) != 0;
    const COLORREF text = grayed     ? ::GetSysColor(COLOR_GRAYTEXT)
                          : selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : ::GetSysColor(COLOR_MENUTEXT);
    ::SaveDC(hdc);
    ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, text);
    ::SetBkColor(hdc, ::GetSysColor(selected ? COLOR_MENUHILIGHT : COLOR_MENU));
    // The owner draws its item entirely, highlight included; it gets the state flags and the
    // colours already set. The context is saved before and restored after, so its changes do not
    // carry over to the next item.
    if (it.IsOwnerDraw()) {
        UINT state = 0;
        if (selected) state |= ODS_SELECTED;
        if (it.state & MF_GRAYED) state |= ODS_GRAYED;
        if (it.state & MF_DISABLED) state |= ODS_DISABLED;
        if (it.IsChecked()) state |= ODS_CHECKED;
        // For a menu the window field carries the menu handle, as Windows defines it.
        DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id,  ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(menu),
                           hdc,      r, it.data};
        ::SendMessage(m_tracker.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    } else if (it.IsSeparator()) {
        // A line one pixel high in the middle: an item from 24 to 33 gets it at 28.
        RECT line{r.left + kCheckColumn, (r.top + r.bottom) / 2, r.right - kTextGap,
                  (r.top + r.bottom) / 2 + 1};
        ::FillRect(hdc, &line, ::GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        CDC* dc = CDC::FromHandle(hdc);
        if (selected) dc->FillSolidRect(&r, ::GetSysColor(COLOR_MENUHILIGHT));
        CPen pen(PS_SOLID, 1, text);
        CBrush brush(text);
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        const int cx = r.left + kCheckColumn / 2, cy = (r.top + r.bottom) / 2;
        if (it.IsChecked() && (it.type & MFT_RADIOCHECK)) {
            // The bullet is 7 pixels across, as the right and bottom bounds are exclusive.
            dc->Ellipse(cx - 3, cy - 3, cx + 4, cy + 4);
        } else if (it.IsChecked()) {
            for (int d = 0; d < 2; ++d) {  // a check mark two pixels thick
                dc->MoveTo(cx - 4, cy - 1 + d);
                dc->LineTo(cx - 1, cy + 2 + d);
                dc->LineTo(cx + 5, cy - 4 + d);
            }
        }
        // The label and the accelerator share this rectangle, one aligned left and the other
        // right. They do not meet because Layout reserved both widths and the gap.
        RECT tr{r.left + kCheckColumn + kTextGap, r.top, r.right - kArrowColumn, r.bottom};
        const std::string label = Label(it.text), accel = Accelerator(it.text);
        dc->DrawText(label.c_str(), static_cast<int>(label.size()), &tr,
                     DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        // DT_NOPREFIX draws an ampersand in the accelerator as it is, whereas in the label it
        // marks the mnemonic.
        if (!accel.empty())
            dc->DrawText(accel.c_str(), static_cast<int>(accel.size()), &tr,
                         DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (it.subMenu) {
            const int ax = r.right - kArrowColumn / 2 - 2;
            const POINT arrow[3] = {{ax, cy - 4}, {ax + 4, cy}, {ax, cy + 4}};
            dc->Polygon(arrow, 3);
        }
    }
    ::RestoreDC(hdc, -1);
}

// ---- tracking

UINT MenuTracker::Run(int x, int y)
{
    // Installed before the first message, so that input arriving while the owner handles it
    // already goes to the tracker.
    qApp->installEventFilter(this);
    HideToolTipNow();  // no tip stays over the menu
    if (Notify()) {
        ::SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
        ::SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(m_root), 0);
    }
    // A handler of the messages above may have called EndMenu.
    if (!m_done) OpenLevel(m_root, 0);
    if (!levels.empty() && levels[0]) {
        // Placement: the alignment flags about the point, then kept on the screen, flipped to
        // the other side of the point where it does not fit.
        PopupLevel& top = *levels[0];
        const int w = top.width(), h = top.height();
        QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
        // For x = 500 and a width of 200 the left edge is 300 right-aligned, 400 centred and 500
        // otherwise.
        int left = (m_flags & TPM_RIGHTALIGN) ? x - w : (m_flags & TPM_CENTERALIGN) ? x - w / 2 : x;
        int topY = (m_flags & TPM_BOTTOMALIGN) ? y - h : (m_flags & TPM_VCENTERALIGN) ? y - h / 2 : y;
        // QRect's right edge is inclusive, hence the + 1. On an area 1920 wide, x = 1800 and a
        // width of 200 would end at 2000, so the menu flips to start at 1600. Centred menus do not
        // flip; the limits below just shift them.
        if (left + w > area.right() + 1 && !(m_flags & (TPM_RIGHTALIGN | TPM_CENTERALIGN))) left = x - w;
        if (left < area.left() && (m_flags & TPM_RIGHTALIGN)) left = x;
        if (topY + h > area.bottom() + 1 && !(m_flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN))) topY = y - h;
        if (topY < area.top() && (m_flags & TPM_BOTTOMALIGN)) topY = y;
        // The outer max wins, so a menu larger than the area keeps its left and top edges visible.
        left = std::max(area.left(), std::min(left, area.right() + 1 - w));
        topY = std::max(area.top(), std::min(topY, area.bottom() + 1 - h));
        top.move(left, topY);
        top.show();
        if (m_bar && m_bar->selectFirst) Step(1);
    } else {
        m_done = true;  // nothing to show: as cancelled
    }
    // The menu may have ended already, for example from a WM_MENUSELECT handler during Step. There
    // was no loop to quit then, so starting one now would leave nothing to stop it.
    if (!m_done) {
        QEventLoop loop;
        m_loop = &loop;
        // The loop ends as well when WM_QUIT arrives, the owner or the menu goes, or the program
        // loses the activation (a click into another program's window).
        const auto check = [this] {
            if (IsQuitPending()) End(0);
            Validate();
        };
        // The connections use the loop as context and so end with it. The check runs before the
        // thread goes to sleep.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         check);
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &loop,
                         [this](Qt::ApplicationState s) {
                             if (s != Qt::ApplicationActive) End(0);
                         });
        // Another window activated (a dialog opened from a posted message) ends the menu.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &loop, [this](QWindow* w) {
            if (w && LevelOf(w) < 0) End(0);
        });
        // The timer wakes the loop even without events, so that a vanished owner or menu is
        // noticed within about 50 ms.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, check);
        poll.start(kCheckIntervalMs);
        loop.exec();
        m_loop = nullptr;
    }
    CloseFrom(0);
    qApp->removeEventFilter(this);
    // The owner may have been destroyed meanwhile. The 0xFFFF flags with a null menu are the
    // Windows way of saying that the menu has closed.
    if (Notify() && ::IsWindow(owner)) {
        ::SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        ::SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    return m_chosen;
}

// Runs before each input event is handled and from the loop's periodic check. True means that the
// root still exists, though deeper levels may just have been closed.
bool MenuTracker::Validate()
{
    if (m_done) return false;
    if (!::IsWindow(owner) || !::IsMenu(m_root)) {
        End(0);
        return false;
    }
    // The root was tested above. Closing from the first missing level also takes the ones opened
    // from it.
    for (size_t i = 1; i < levels.size(); ++i) {
        if (!levels[i] || !::IsMenu(levels[i]->menu)) {
            CloseFrom(i);
            break;
        }
    }
    // A highlight whose item was removed is dropped, so Enter cannot act on it.
    for (const auto& l : levels)
        if (l && l->hot >= 0 && !l->Item(l->hot)) l->hot = -1;
    return true;
}

// Adds a level, or nothing at all on failure; callers learn the outcome from levels. The owner
// gets WM_INITMENUPOPUP before the measuring, so that it can still fill or change the menu.
void MenuTracker::OpenLevel(HMENU menu, int parentItem)
{
    if (Notify())
        ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                      MAKELPARAM(static_cast<WORD>(parentItem), FALSE));
    if (m_done || !::IsWindow(owner) || !::IsMenu(menu)) return;
    auto* level = new PopupLevel(*this, menu, parentItem);
    // Measuring sends messages too, and one of them may have ended the menu. The widget is not in
    // levels yet, so nothing else would delete it.
    if (!level->Layout() || m_done) {
        delete level;
        return;
    }
    levels.emplace_back(level);
}

void MenuTracker::OpenSubMenu(size_t level, int item, bool selectFirst)
{
    // A level has at most one open child: whatever was open beneath it goes first.
    CloseFrom(level + 1);
    PopupLevel* parent = levels[level];
    const MenuItem* it = parent ? parent->Item(item) : nullptr;
    if (!it || !it->subMenu || it->IsDisabled()) return;
    // The handle is taken before OpenLevel, whose message lets the owner change the parent menu
    // and invalidate the item pointer.
    const HMENU sub = it->subMenu;
    OpenLevel(sub, item);
    // Exactly one level must have been added: opening from level 0 has to leave two.
    if (levels.size() != level + 2 || !levels[level] || !levels[level + 1]) return;
    PopupLevel& child = *levels[level + 1];
    const QRect r = parent->rects[static_cast<size_t>(item)].translated(parent->pos());
    QScreen* screen = parent->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Placed to the right with a small overlap, or to the left if there is no room: a parent at x
    // = 1700 with a child 150 wide gives 1700 - 150 + 3 = 1553.
    int left = parent->geometry().right() + 1 - kSubMenuOverlap;
    if (left + child.width() > area.right() + 1) left = parent->x() - child.width() + kSubMenuOverlap;
    left = std::max(area.left(), std::min(left, area.right() + 1 - child.width()));
    // Raised by the border, so that the child's first item lines up with the item that opened it.
    int top = std::max(area.top(), std::min(r.top() - kBorder, area.bottom() + 1 - child.height()));
    child.move(left, top);
    child.show();
    if (selectFirst) {
        for (size_t i = 0; i < child.rects.size(); ++i) {
            const MenuItem* c = child.Item(static_cast<int>(i));
            if (c && Selectable(*c)) {
                SetHot(level + 1, static_cast<int>(i), false);
                break;
            }
        }
    }
}

void MenuTracker::SetHot(size_t level, int item, bool byMouse)
{
    PopupLevel* l = levels[level];
    // An unchanged highlight sends nothing, so mouse moves within one item do not repeat
    // WM_MENUSELECT.
    if (!l || l->hot == item) return;
    l->hot = item;
    l->update();
    // Item -1 clears the highlight and ends here without a message.
    const MenuItem* it = l->Item(item);
    if (!it || !Notify()) return;
    // As in Windows, a sub-menu is reported by its position and a command by its id.
    const WORD key = it->subMenu ? static_cast<WORD>(item) : static_cast<WORD>(it->id);
    ::SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(key, SelectFlags(*it, byMouse)),
                  reinterpret_cast<LPARAM>(l->menu));
}

// Moves the highlight of the innermost level, skipping separators. levels must not be empty.
void MenuTracker::Step(int direction, bool fromEnd)
{
    PopupLevel* l = levels.back();
    if (!l) return;
    const int n = static_cast<int>(l->rects.size());
    int i = fromEnd ? -1 : l->hot;
    for (int tries = 0; tries < n; ++tries) {
        // Wraps at both ends: with 5 items, down from 4 gives 0 and up from 0 gives 4. Without a
        // highlight, or with fromEnd, down starts at the first item and up at the last, which is
        // how Home and End work.
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        const MenuItem* it = l->Item(i);
        if (it && Selectable(*it)) {
            SetHot(levels.size() - 1, i, false);
            return;
        }
    }
}

// Enter, a click or a mnemonic on an item: a sub-menu opens, an enabled command is chosen; a
// disabled item or a separator does nothing.
void MenuTracker::Activate(size_t level, int item, bool byKeyboard)
{
    const MenuItem* it = levels[level] ? levels[level]->Item(item) : nullptr;
    if (!it || it->IsSeparator() || it->IsDisabled()) return;
    if (it->subMenu) {
        // Opened by keyboard, the sub-menu gets its first item highlighted; opened by mouse, it
        // has none.
        OpenSubMenu(level, item, byKeyboard);
        return;
    }
    End(it->id);
}

void MenuTracker::SyncSubMenus()
{
    // The timer may fire after the menu ended or the hovered level closed.
    if (m_done || m_hoverLevel < 0 || static_cast<size_t>(m_hoverLevel) >= levels.size()) return;
    const size_t level = static_cast<size_t>(m_hoverLevel);
    PopupLevel* l = levels[level];
    if (!l) return;
    // The sub-menu of the highlighted item is already open: reopening it would flicker and send
    // WM_INITMENUPOPUP again.
    if (levels.size() > level + 1 && levels[level + 1] && levels[level + 1]->parentItem == l->hot) return;
    CloseFrom(level + 1);
    // Without a highlight there is no item, and the closing above is all that happens.
    const MenuItem* it = l->Item(l->hot);
    if (it && it->subMenu && !it->IsDisabled()) OpenSubMenu(level, l->hot, false);
}

void MenuTracker::OnMouse(QMouseEvent* me)
{
    const QPoint g = me->globalPosition().toPoint();
    const int level = LevelAt(g);
    PopupLevel* l = level >= 0 ? levels[static_cast<size_t>(level)].data() : nullptr;
    const int item = l ? l->ItemAt(g) : -1;
    const Qt::MouseButton b = me->button();
    // The right button chooses only when the caller asked for it with TPM_RIGHTBUTTON.
    const bool choosing = b == Qt::LeftButton || (b == Qt::RightButton && (m_flags & TPM_RIGHTBUTTON));
    switch (me->type()) {
        case QEvent::MouseMove:
            if (!l && m_bar && m_bar->itemAt) {
                // Onto another item of the bar: its pop-up takes over.
                const int barItem = m_bar->itemAt(g);
                if (barItem >= 0 && barItem != m_bar->item) {
                    GoToBarItem(barItem, false);
                    return;
                }
            }
            if (!l) {
                // Off the menu: the innermost level forgets its highlight unless it opened a sub-menu.
                PopupLevel* inner = levels.empty() ? nullptr : levels.back().data();
                // True only when the mouse was last over the innermost level. Before any hover, -1
                // converts and wraps to 0, which no open menu's level count equals.
                if (inner && inner->hot >= 0 && levels.size() == static_cast<size_t>(m_hoverLevel) + 1) {
                    inner->hot = -1;
                    inner->update();
                }
                return;
            }
            if (item >= 0 && item != l->hot) {
                const MenuItem* it = l->Item(item);
                // On a separator the highlight is cleared instead of moved.
                SetHot(static_cast<size_t>(level), it && Selectable(*it) ? item : -1, true);
            }
            m_hoverLevel = level;
            // Each move restarts the delay, so sub-menus open or close once the mouse has rested
            // for 400 ms, not while it sweeps across items.
            m_hoverTimer.start();
            return;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!l) {
                // A click outside the menu closes it; on another item of the bar, opens that.
                const int barItem = m_bar && m_bar->itemAt ? m_bar->itemAt(g) : -1;
                if (barItem >= 0 && barItem != m_bar->item)
                    GoToBarItem(barItem, false);
                else
                    End(0);
                return;
            }
            if (item >= 0) {
                SetHot(static_cast<size_t>(level), item, true);
                // Looked up after SetHot, whose message may have changed the menu.
                const MenuItem* it = l->Item(item);
                if (it && it->subMenu && choosing) Activate(static_cast<size_t>(level), item, false);
            }
            return;
        case QEvent::MouseButtonRelease:
            // Commands are chosen on release while sub-menus open on the press, so pressing,
            // dragging and releasing on a command works in one movement.
            if (l && item >= 0 && choosing) {
                const MenuItem* it = l->Item(item);
                if (it && !it->subMenu) Activate(static_cast<size_t>(level), item, false);
            }
            return;
        default:
            return;
    }
}

void MenuTracker::OnMnemonic(unsigned char c, bool alt)
{
    PopupLevel* l = levels.back();
    if (!l || !c) return;
    // Alt+letter, or a letter no item of the pop-up has, moves on to the bar's next item with it.
    int count = 0;
    const int next = alt ? -1 : NextMnemonicItem(l->menu, c, l->hot, &count);
    // The index may also lie past the rectangles, if items were added after the level was
    // measured. Where the bar has no match either, GoToBarItem receives -1 and does nothing.
    if (next < 0 || static_cast<size_t>(next) >= l->rects.size()) {
        if (m_bar) GoToBarItem(NextMnemonicItem(m_bar->bar, c, m_bar->item), true);
        return;
    }
    const size_t level = levels.size() - 1;
    SetHot(level, next, false);
    // Several items share the mnemonic: it only moves the highlight on.
    if (count == 1) Activate(level, next, true);
}

void MenuTracker::GoToBarItem(int item, bool byKeyboard)
{
    if (!m_bar || item < 0 || item == m_bar->item) return;
    // The target is left in the link for the caller, and the pop-up itself ends without a command.
    m_bar->next = item;
    m_bar->nextByKeyboard = byKeyboard;
    End(0);
}

int MenuTracker::BarNeighbour(int direction) const
{
    MenuRecord* rec = m_bar ? FindMenuRecord(m_bar->bar) : nullptr;
    if (!rec || rec->items.empty()) return -1;
    const int n = static_cast<int>(rec->items.size());
    int i = m_bar->item;
    for (int tries = 0; tries < n; ++tries) {
        // With 3 items, right from 2 gives 0 and left from 0 gives 2. The last try is the current
        // item itself, which GoToBarItem ignores, so a bar with a single item stays put.
        i = (i + direction + n) % n;
        if (!rec->items[static_cast<size_t>(i)].IsSeparator()) return i;
    }
    return -1;
}

void MenuTracker::OnKey(QKeyEvent* ke)
{
    if (levels.empty() || !levels.back()) return;
    // Alt pressed and released alone, or F10, leaves the menu altogether.
    if (ke->type() == QEvent::KeyRelease) {
        if (ke->key() == Qt::Key_Alt && m_altAlone) End(0);
        return;
    }
    // Another key pressed while Alt is held clears this, so releasing Alt after Alt+letter does
    // not close the menu.
    m_altAlone = ke->key() == Qt::Key_Alt;
    const size_t level = levels.size() - 1;
    PopupLevel* l = levels.back();
    switch (ke->key()) {
        case Qt::Key_Alt:
            return;
        case Qt::Key_F10:
            End(0);
            return;
        case Qt::Key_Up:
            Step(-1);
            return;
        case Qt::Key_Down:
            Step(1);
            return;
        case Qt::Key_Home:
            Step(1, true);
            return;
        case Qt::Key_End:
            Step(-1, true);
            return;
        case Qt::Key_Right: {
            // Right opens the highlighted sub-menu; on anything else, or with no highlight, it
            // moves along the bar.
            const MenuItem* it = l->Item(l->hot);
            if (it && it->subMenu && !it->IsDisabled())
                Activate(level, l->hot, true);
            else
                GoToBarItem(BarNeighbour(1), true);
            return;
        }
        case Qt::Key_Left:
            // In a sub-menu Left closes just that level; at the root it moves along the bar.
            if (level > 0)
                CloseFrom(level);
            else
                GoToBarItem(BarNeighbour(-1), true);
            return;
        case Qt::Key_Escape:
            // Escape goes back one level at a time. At the root it ends the pop-up and tells the
            // bar, if there is one, to take over.
            if (level > 0) {
                CloseFrom(level);
            } else {
                if (m_bar) m_bar->backToBar = true;
                End(0);
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (l->hot >= 0) Activate(level, l->hot, true);
            return;
        default:
            break;
    }
    OnMnemonic(MnemonicOfKey(ke), (ke->modifiers() & Qt::AltModifier) != 0);
}

bool MenuTracker::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            break;
        // Painting, timers and the other events go on as usual while the menu is open.
        default:
            return false;
    }
    // A window system event reaches the window first and then its widget: handled once, at the
    // widget; and none reaches the windows beneath the menu while it runs.
    if (!o->isWidgetType() || m_done) return false;
    // The layer's record of the input follows what the menu takes (GetKeyState, GetCursorPos).
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto* ke = static_cast<QKeyEvent*>(e);
        NoteModifiers(ke->modifiers());
        // A key without a virtual-key code gives 0 and is not recorded.
        if (const UINT vk = VkFromQtKey(ke->key(), ke->modifiers()))
            NoteKey(vk, e->type() == QEvent::KeyPress);
    } else if (e->type() != QEvent::Wheel && e->type() != QEvent::ContextMenu) {
        auto* me = static_cast<QMouseEvent*>(e);
        NoteModifiers(me->modifiers());
        NoteButtons(me->buttons());
        NoteCursor(me->globalPosition().toPoint());
    }
    // The input that finds the menu gone is still consumed and does not fall through to a window
    // beneath.
    if (!Validate()) return true;
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
        OnKey(static_cast<QKeyEvent*>(e));
    else if (e->type() != QEvent::Wheel && e->type() != QEvent::ContextMenu)
        OnMouse(static_cast<QMouseEvent*>(e));
    return true;
}

}  // namespace

int PopupMenuLevelCount()
{
    return g_tracker ? static_cast<int>(g_tracker->levels.size()) : 0;
}

QWidget* PopupMenuWidget(int level)
{
    if (level < 0 || level >= PopupMenuLevelCount()) return nullptr;
    // Can be null even for a level in range, when its widget has been deleted.
    return g_tracker->levels[static_cast<size_t>(level)].data();
}

static PopupLevel* LevelWidget(int level)
{
    // The cast holds because levels contains nothing but PopupLevel widgets.
    return static_cast<PopupLevel*>(PopupMenuWidget(level));
}

HMENU PopupMenuOfLevel(int level)
{
    PopupLevel* l = LevelWidget(level);
    return l ? l->menu : nullptr;
}

QRect PopupMenuItemRect(int level, int index)
{
    PopupLevel* l = LevelWidget(level);
    if (!l || index < 0 || static_cast<size_t>(index) >= l->rects.size()) return {};
    return l->rects[static_cast<size_t>(index)];
}

int PopupMenuHotItem(int level)
{
    PopupLevel* l = LevelWidget(level);
    return l ? l->hot : -1;
}

HMENU TrackedMenu()
{
    // AfxUpdateMenuItems compares with this to tell the root menu from a sub-menu.
    return g_tracker ? g_tracker->Root() : nullptr;
}

}  // namespace platform::ui

using namespace platform::ui;

namespace platform::ui {

// Finds the next item after the given one that has the mnemonic, going round the menu. count, if
// given, receives the number of all matching items, or 0 when there is nothing to search.
int NextMnemonicItem(HMENU menu, unsigned char c, int after, int* count)
{
    if (count) *count = 0;
    MenuRecord* rec = FindMenuRecord(menu);
    if (!rec || !c) return -1;
    const int n = static_cast<int>(rec->items.size());
    int next = -1;
    for (int k = 1; k <= n; ++k) {
        // With 4 items and after = 1 the order is 2, 3, 0, 1, so the current item comes last;
        // after = -1 starts at 0. The second modulo keeps the index from going negative.
        const int i = ((after + k) % n + n) % n;
        const MenuItem& it = rec->items[static_cast<size_t>(i)];
        if (it.IsSeparator() || MenuMnemonic(it.text) != c) continue;
        if (next < 0) next = i;
        if (count) ++*count;
    }
    return next;
}

void HideToolTipNow()
{
    QToolTip::hideText();  // hides only after a delay
    // The tip's label is a private class of Qt, so it is recognised by its class name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) w->hide();
}

unsigned char MnemonicOfKey(const QKeyEvent* ke)
{
    // Ctrl combinations are not mnemonics; 0 stands for none, which the callers ignore.
    if (ke->modifiers() & Qt::ControlModifier) return 0;
    const QString text = ke->text();
    // Control characters such as Tab are passed over here. A character that code page 1252 lacks
    // gives 0.
    if (!text.isEmpty() && text.at(0).unicode() >= 0x20) {
        bool ok = false;
        const char c = codepage::UnicodeToCp1252(text.at(0).unicode(), &ok);
        return ok ? AnsiToUpper(static_cast<unsigned char>(c)) : 0;
    }
    // With Alt held the key may come without its text.
    const int k = ke->key();
    // Qt's codes for these keys equal the ASCII capitals and digits, so the result matches the
    // upper-cased form above.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return static_cast<unsigned char>(k);
    return 0;
}

}  // namespace platform::ui

namespace {

// Runs one tracked menu; the menu with its flags as TrackPopupMenu takes them.
UINT RunTracker(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, MenuBarLink* bar)
{
    MenuTracker tracker(hMenu, uFlags, hWnd, bar);
    // Declared after the tracker and so destroyed before it: g_tracker is cleared before the
    // tracker goes, also when a handler's exception passes through.
    struct Registration
    {
        explicit Registration(MenuTracker* t) { g_tracker = t; }
        ~Registration() { g_tracker = nullptr; }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
    } registration(&tracker);
    return tracker.Run(x, y);
}

}  // namespace

void platform::ui::TrackMenuBarPopup(HMENU menu, int x, int y, HWND owner, MenuBarLink& link)
{
    // Nothing is opened, and link stays as it was, when the owner or menu does not exist or
    // another menu is running.
    if (!::IsWindow(owner) || !FindMenuRecord(menu) || g_tracker) return;
    const UINT chosen = RunTracker(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, x, y, owner, &link);
    if (chosen && ::IsWindow(owner)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    if (!::IsWindow(hWnd)) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!FindMenuRecord(hMenu)) return FALSE;
    if (g_tracker) {
        ::SetLastError(ERROR_INVALID_PARAMETER);  // one menu at a time
        return FALSE;
    }
    const UINT chosen = RunTracker(hMenu, uFlags, x, y, hWnd, nullptr);
    // The caller wants the id itself: 0 means cancelled, and no WM_COMMAND is posted.
    if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // The command comes after the menu closed, through the owner's queue.
    if (chosen && !(uFlags & TPM_NONOTIFY) && ::IsWindow(hWnd))
        ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    // Success means that the menu was run, even if nothing was chosen.
    return TRUE;
}

BOOL EndMenu()
{
    if (!g_tracker) return FALSE;
    // This only requests the end: the levels close at once, but TrackPopupMenu returns after its
    // loop has unwound.
    g_tracker->End(0);
    return TRUE;
}
