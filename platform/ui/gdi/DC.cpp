#include "platform/ui/gdi/DC.h"

#include "platform/ui/afxwin.h"

#include <QPainter>
#include <QWidget>

namespace platform::ui {

DeviceContext::~DeviceContext()
{
    if (wrapper) {
        wrapper->m_hDC = nullptr;
        wrapper.reset();
    }
    if (ownsPainter) delete painter;
}

DeviceContext* DcFromHandle(HDC h)
{
    return reinterpret_cast<DeviceContext*>(h);
}

HDC CreatePaintContext(HWND hwnd, QWidget* widget, QPoint clientOrigin, const QRect& paintRect)
{
    auto* dc = new DeviceContext;
    dc->hwnd = hwnd;
    dc->widget = widget;
    dc->clip = RECT{paintRect.left(), paintRect.top(), paintRect.left() + paintRect.width(),
                    paintRect.top() + paintRect.height()};
    if (widget && !paintRect.isEmpty()) {
        dc->painter = new QPainter(widget);
        dc->ownsPainter = true;
        dc->painter->translate(clientOrigin);
        dc->painter->setClipRect(paintRect);
    }
    return reinterpret_cast<HDC>(dc);
}

void DeletePaintContext(HDC h)
{
    delete DcFromHandle(h);
}

namespace {
thread_local PaintEventScope* t_paintScopes = nullptr;
}

PaintEventScope::PaintEventScope(HWND h, QWidget* w, QPoint origin, const QRect& rect, bool erased)
    : hwnd(h), widget(w), clientOrigin(origin), paintRect(rect), eraseDone(erased), outer(t_paintScopes)
{
    t_paintScopes = this;
}

PaintEventScope::~PaintEventScope()
{
    t_paintScopes = outer;
}

PaintEventScope* PaintEventScope::Find(HWND h)
{
    for (PaintEventScope* s = t_paintScopes; s; s = s->outer)
        if (s->hwnd == h) return s;
    return nullptr;
}

}  // namespace platform::ui

using namespace platform::ui;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    if (!::IsWindow(hWnd)) return nullptr;
    PaintEventScope* scope = PaintEventScope::Find(hWnd);
    HDC hdc = scope ? CreatePaintContext(hWnd, scope->widget, scope->clientOrigin, scope->paintRect)
                    : CreatePaintContext(hWnd, nullptr, QPoint(), QRect());
    lpPaint->hdc = hdc;
    lpPaint->fErase = scope ? !scope->eraseDone : FALSE;
    if (scope) {
        const QRect& r = scope->paintRect;
        lpPaint->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint || !lpPaint->hdc) return FALSE;
    DeletePaintContext(lpPaint->hdc);
    return TRUE;
}

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CDC::~CDC() = default;

CDC* CDC::FromHandle(HDC hDC)
{
    DeviceContext* dc = DcFromHandle(hDC);
    if (!dc) return nullptr;
    if (!dc->wrapper) {
        dc->wrapper = std::make_unique<CDC>();
        dc->wrapper->m_hDC = hDC;
        dc->wrapper->m_hAttribDC = hDC;
    }
    return dc->wrapper.get();
}

BOOL CDC::Attach(HDC hDC)
{
    if (m_hDC || !hDC) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return 0;
    COLORREF old = dc->textColor;
    dc->textColor = color;
    dc->textColorSet = true;
    return old;
}

COLORREF CDC::GetTextColor() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? dc->textColor : 0;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return 0;
    COLORREF old = dc->bkColor;
    dc->bkColor = color;
    return old;
}

COLORREF CDC::GetBkColor() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? dc->bkColor : 0;
}

int CDC::SetBkMode(int mode)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

int CDC::GetBkMode() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? dc->bkMode : 0;
}

QPainter* CDC::GetPainter() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? dc->painter : nullptr;
}

CWnd* CDC::GetWindow() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? CWnd::FromHandle(dc->hwnd) : nullptr;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
