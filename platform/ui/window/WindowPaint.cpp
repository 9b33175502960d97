// Invalidating and updating windows, and the non-client painting of our own widgets.
#include "platform/ui/window/internal/WindowState.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/window/PaintPump.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace platform::ui {

void PaintNonClient(WindowRecord& rec, QWidget* w)
{
    if (rec.insets.isNull() || !w) return;
    QPainter p(w);
    const QRect r = w->rect();
    int edge = 0;
    if (rec.style & WS_BORDER) {
        p.setPen(QColor(0, 0, 0));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        edge = 1;
    }
    if (rec.exStyle & WS_EX_CLIENTEDGE) {
        const QRect e = r.adjusted(edge, edge, -edge - 1, -edge - 1);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(QColor(255, 255, 255));
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
        const QRect i = e.adjusted(1, 1, -1, -1);
        p.setPen(QColor(105, 105, 105));
        p.drawLine(i.topLeft(), i.topRight());
        p.drawLine(i.topLeft(), i.bottomLeft());
        p.setPen(QColor(227, 227, 227));
        p.drawLine(i.bottomLeft(), i.bottomRight());
        p.drawLine(i.topRight(), i.bottomRight());
        edge += 2;
    }
    if (rec.exStyle & WS_EX_STATICEDGE) {
        p.setPen(QColor(160, 160, 160));
        p.drawRect(r.adjusted(edge, edge, -edge - 1, -edge - 1));
        edge += 1;
    }
    if (WindowScrollBarStyles(rec) == (WS_VSCROLL | WS_HSCROLL)) {
        const QRect corner(r.right() - edge - 16, r.bottom() - edge - 16, 17, 17);
        p.fillRect(corner, w->palette().window());
    }
}

}  // namespace platform::ui

using namespace platform::ui;

namespace {

QRect ClientQRect(const WindowRecord& rec, const RECT* r)
{
    const QSize s = rec.ClientSize();
    if (!r) return QRect(QPoint(0, 0), s);
    return QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)) & QRect(QPoint(0, 0), s);
}

}  // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    if (!hWnd) {
        for (HWND h : WindowTable::Instance().All()) InvalidateRect(h, nullptr, bErase);
        return TRUE;
    }
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    const QRect r = ClientQRect(*rec, lpRect);
    if (bErase)
        rec->eraseNoneRequested = false;
    else if (rec->pendingUpdate.isEmpty())
        rec->eraseNoneRequested = true;
    rec->pendingUpdate |= r;
    QWidget* target = rec->paintWidget ? rec->paintWidget.data() : rec->widget.data();
    if (target && !r.isEmpty()) target->update(target == rec->widget ? r.translated(rec->ClientOrigin()) : r);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    if (!lpRect || ClientQRect(*rec, lpRect).contains(rec->pendingUpdate)) rec->pendingUpdate = QRect();
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    const QRect& u = rec->pendingUpdate;
    if (lpRect)
        *lpRect = u.isEmpty() ? RECT{0, 0, 0, 0} : RECT{u.left(), u.top(), u.right() + 1, u.bottom() + 1};
    return u.isEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    QWidget* target = rec->paintWidget ? rec->paintWidget.data() : rec->widget.data();
    if (!rec->pendingUpdate.isEmpty() && target && target->isVisible() && rec->redraw) {
        const QRect r =
            target == rec->widget ? rec->pendingUpdate.translated(rec->ClientOrigin()) : rec->pendingUpdate;
        target->repaint(r);
    }
    return TRUE;
}

void PumpPaintMessages()
{
    // An invalidated widget waits for its top-level window's update request, which paints the
    // invalid parts of the window: each visible window gets it now.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(w, &update);
    }
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprc, HRGN, UINT flags)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(hWnd, lprc, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_VALIDATE) ValidateRect(hWnd, lprc);
    if ((flags & RDW_FRAME) && rec->widget) rec->widget->update();
    if (flags & RDW_ALLCHILDREN) {
        const UINT childFlags = flags & ~RDW_UPDATENOW & ~RDW_ERASENOW;
        for (HWND c : std::vector<HWND>(rec->children)) RedrawWindow(c, nullptr, nullptr, childFlags);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(hWnd);
        if (flags & RDW_ALLCHILDREN)
            if (WindowRecord* again = FindWindowRecord(hWnd))
                for (HWND c : std::vector<HWND>(again->children)) UpdateWindow(c);
    }
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT*)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    if (!lpRect) {
        for (HWND c : std::vector<HWND>(rec->children)) {
            RECT r;
            if (!::GetWindowRect(c, &r)) continue;
            POINT p{r.left, r.top};
            ::ScreenToClient(hWnd, &p);
            ::SetWindowPos(c, nullptr, p.x + dx, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    InvalidateRect(hWnd, lpRect, TRUE);
    return TRUE;
}
