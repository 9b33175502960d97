// Invalidating and updating windows, and the non-client painting of our own widgets.
#include "platform/ui/window/internal/WindowState.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/window/PaintPump.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace platform::ui {

namespace {

// The frame lines as solid fills: a pen's line is rasterised span by span, which QPainter spreads
// over its thread pool for a tall window, at a cost above the drawing itself. The pixels are the
// pen's: a line from a to b (one row or one column) with both ends, and a rectangle's outline
// one pixel beyond its width and height, as drawRect draws it.
void Line(QPainter& p, QPoint a, QPoint b, const QColor& color)
{
    p.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
               color);
}

void Outline(QPainter& p, const QRect& r, const QColor& color)
{
    if (r.width() < 1 || r.height() < 1) {  // drawRect's own handling of an empty rectangle
        p.setPen(color);
        p.drawRect(r);
        return;
    }
    const QRect o(r.x(), r.y(), r.width() + 1, r.height() + 1);
    Line(p, o.topLeft(), o.topRight(), color);
    Line(p, o.bottomLeft(), o.bottomRight(), color);
    Line(p, o.topLeft(), o.bottomLeft(), color);
    Line(p, o.topRight(), o.bottomRight(), color);
}

}  // namespace

void PaintNonClient(WindowRecord& rec, QWidget* w)
{
    if (rec.insets.isNull() || !w) return;
    QPainter p(w);
    const QRect r = w->rect();
    int edge = 0;
    if (rec.style & WS_BORDER) {
        Outline(p, r.adjusted(0, 0, -1, -1), QColor(0, 0, 0));
        edge = 1;
    }
    if (rec.exStyle & WS_EX_CLIENTEDGE) {
        // Lines take both their ends: the outer ring's corners are the rectangle's last pixels.
        const QRect e = r.adjusted(edge, edge, -edge, -edge);
        const QColor shadow(160, 160, 160), light(255, 255, 255);
        Line(p, e.topLeft(), e.topRight(), shadow);
        Line(p, e.topLeft(), e.bottomLeft(), shadow);
        Line(p, e.bottomLeft(), e.bottomRight(), light);
        Line(p, e.topRight(), e.bottomRight(), light);
        const QRect i = e.adjusted(1, 1, -1, -1);
        const QColor dark(105, 105, 105), face(227, 227, 227);
        Line(p, i.topLeft(), i.topRight(), dark);
        Line(p, i.topLeft(), i.bottomLeft(), dark);
        Line(p, i.bottomLeft(), i.bottomRight(), face);
        Line(p, i.topRight(), i.bottomRight(), face);
        edge += 2;
    }
    if (rec.exStyle & WS_EX_STATICEDGE) {
        Outline(p, r.adjusted(edge, edge, -edge - 1, -edge - 1), QColor(160, 160, 160));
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
