#include "platform/base/AnsiCase.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/menu/internal/MenuBar.h"
#include "platform/ui/menu/internal/MenuTable.h"
#include "platform/ui/text/internal/QtText.h"
#include "platform/ui/window/internal/WindowRecord.h"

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
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    HWND frame;
    HMENU menu = nullptr;
    std::vector<QRect> rects;
    int open = -1;  // the item whose pop-up is open

    int Height() const { return ::GetSystemMetrics(SM_CYMENU); }
    void Layout();
    void OpenItem(int index);
    int ItemAt(QPoint p) const
    {
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].contains(p)) return static_cast<int>(i);
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        if (e->button() == Qt::LeftButton) OpenItem(ItemAt(e->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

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

void MenuBar::Layout()
{
    rects.clear();
    MenuRecord* rec = FindMenuRecord(menu);
    if (!rec) return;
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    int x = 0;
    for (size_t i = 0; i < rec->items.size(); ++i) {
        const MenuItem it = rec->items[i];
        int w = 0, h = Height();
        if (it.IsOwnerDraw()) {
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
            ::SendMessage(frame, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            w = static_cast<int>(mis.itemWidth) + 2 * kItemPadding;
            h = std::max<int>(h, static_cast<int>(mis.itemHeight));
        } else {
            CString label(it.text.c_str());
            label.Replace("&", "");
            w = dc.GetTextExtent(label).cx + 2 * kItemPadding;
        }
        rects.emplace_back(x, 0, w, h);
        x += w;
        if (!::IsWindow(frame) || !FindMenuRecord(menu)) break;
    }
    dc.SelectObject(old);
}

void MenuBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DeviceInfo info;
    info.bounds = rect();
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
        const bool selected = static_cast<int>(i) == open;
        if (it.IsOwnerDraw()) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_MENU;
            dis.itemID = it.id;
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (selected ? ODS_SELECTED : 0) | (it.IsDisabled() ? ODS_GRAYED : 0);
            dis.hwndItem = reinterpret_cast<HWND>(menu);
            dis.hDC = hdc;
            dis.rcItem = r;
            dis.itemData = it.data;
            ::SendMessage(frame, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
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

void MenuBar::OpenItem(int index)
{
    MenuRecord* rec = FindMenuRecord(menu);
    if (!rec || index < 0 || static_cast<size_t>(index) >= rec->items.size() || index >= static_cast<int>(rects.size()))
        return;
    const MenuItem it = rec->items[static_cast<size_t>(index)];
    const HWND owner = frame;
    if (!it.subMenu) {
        // A command on the bar itself is chosen at once.
        if (!it.IsDisabled() && !it.IsSeparator())
            ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(it.id), 0), 0);
        return;
    }
    QPointer<MenuBar> self(this);
    open = index;
    update();
    const QPoint at = mapToGlobal(rects[static_cast<size_t>(index)].bottomLeft() + QPoint(0, 1));
    ::TrackPopupMenu(it.subMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x(), at.y(), 0, owner, nullptr);
    if (!self) return;  // the frame went while the menu was open
    open = -1;
    update();
}

void PlaceBar(HWND h)
{
    MenuBar* bar = BarOf(h);
    WindowRecord* rec = FindWindowRecord(h);
    if (!bar || !rec || !rec->widget) return;
    const QMargins edge = rec->insets;
    bar->setGeometry(edge.left(), edge.top() - rec->menuBarHeight,
                     std::max(0, rec->widget->width() - edge.left() - edge.right()), rec->menuBarHeight);
}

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

bool MenuBarSysChar(HWND hWnd, unsigned char c)
{
    const HWND top = GetAncestorTopLevel(hWnd);
    MenuBar* bar = BarOf(top);
    if (!bar || !::IsWindowEnabled(top)) return false;
    MenuRecord* rec = FindMenuRecord(bar->menu);
    if (!rec) return false;
    const unsigned char want = static_cast<unsigned char>(AnsiToUpper(c));
    for (size_t i = 0; i < rec->items.size(); ++i)
        if (MenuMnemonic(rec->items[i].text) == want) {
            bar->OpenItem(static_cast<int>(i));
            return true;
        }
    // No item has it: the owner may answer (WM_MENUCHAR), else nothing happens.
    const LRESULT r = ::SendMessage(top, WM_MENUCHAR, MAKEWPARAM(c, MF_POPUP), reinterpret_cast<LPARAM>(bar->menu));
    if (HIWORD(r) == MNC_EXECUTE || HIWORD(r) == MNC_SELECT) {
        if (MenuBar* again = BarOf(top)) again->OpenItem(LOWORD(r));
        return true;
    }
    return false;
}

}  // namespace platform::ui

using namespace platform::ui;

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
    LayoutNonClient(*rec);
    PlaceBar(hWnd);
    SendPosChanged(hWnd, 0);
    if (bar) bar->update();
    return TRUE;
}

HMENU GetMenu(HWND hWnd)
{
    MenuBar* bar = BarOf(hWnd);
    return bar && FindMenuRecord(bar->menu) ? bar->menu : nullptr;
}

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

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}
