/*
 * Gives out contexts that draw on a window outside its paint context, and brings what they drew to
 * the screen. GetDC either borrows the active painter of a paint under way for that window or
 * opens a new painter on a picture kept per window in one map. ReleaseDC closes the context and,
 * if it drew on the picture, flags the running paint or schedules a new one. ShowRetainedPicture
 * then lays the picture over that paint and clears the shown part. The count of users ties these
 * steps together: while it is above zero, the picture is neither erased from the map nor cleared.
 */
#include "platform/ui/gdi/WindowDC.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/internal/DcInternal.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <QPainter>
#include <QWidget>
#include <map>

namespace platform::ui {

namespace {

struct Retained
{
    QImage picture;  // client size, transparent where nothing was drawn
    int users = 0;   // window contexts drawing on it
    bool drawn = false;
};

// Per window, on the user-interface thread.
std::map<HWND, Retained>& Pictures()
{
    // Never deleted, so contexts released during program exit still find it. Map nodes keep their
    // address, which the image pointer set in GetDC relies on.
    static auto* pictures = new std::map<HWND, Retained>;
    return *pictures;
}

void ForgetClosedWindows()
{
    // An entry with users stays even after its window is gone, because their contexts still point
    // at its picture.
    auto& pictures = Pictures();
    for (auto it = pictures.begin(); it != pictures.end();)
        it = (!::IsWindow(it->first) && it->second.users == 0) ? pictures.erase(it) : std::next(it);
}

QWidget* PaintWidgetOf(const WindowRecord& rec)
{
    return rec.paintWidget ? rec.paintWidget.data() : rec.widget.data();
}

struct WindowContext : DeviceContext
{
    WindowContext() : DeviceContext(Kind::Window) {}
    ~WindowContext() override
    {
        // A borrowed painter belongs to the paint and was never counted, so there is nothing to
        // end or count down.
        if (!retained) return;
        if (painter && painter->isActive()) painter->end();
        auto it = Pictures().find(hwnd);
        if (it != Pictures().end() && it->second.users > 0) --it->second.users;
    }
    // The retained picture takes the client size when nothing is being drawn on it; what it
    // held stays.
    void PrepareSurface() override
    {
        if (!retained || (painter && painter->isActive())) return;
        auto it = Pictures().find(hwnd);
        if (it == Pictures().end()) return;
        Retained& r = it->second;
        r.drawn = true;
        const QSize size = info.bounds.size();
        // An image must not be replaced under an active painter of another context, so the old
        // size stays for now.
        if (r.picture.size() == size || r.picture.paintingActive()) return;
        // At least 1 x 1, as a painter cannot open on an empty image. Going from 100 x 50 to 120 x
        // 40 adds 20 transparent columns and cuts 10 rows.
        QImage resized(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        if (!r.picture.isNull()) QPainter(&resized).drawImage(0, 0, r.picture);
        r.picture = resized;
    }
    bool retained = false;  // draws on the retained picture (else with the paint's painter)
};

// Inside the window's own paint, with its BeginPaint context open: the paint's painter.
DeviceContext* OpenPaintOf(HWND hWnd, PaintEventScope** scope)
{
    *scope = PaintEventScope::Find(hWnd);
    if (!*scope || !(*scope)->paintDC) return nullptr;
    DeviceContext* paint = DcFromHandle((*scope)->paintDC);
    return paint && paint->painter && paint->painter->isActive() ? paint : nullptr;
}

}  // namespace

void ShowRetainedPicture(DeviceContext& paint)
{
    auto it = Pictures().find(paint.hwnd);
    if (it == Pictures().end() || !it->second.drawn || !paint.painter || !paint.painter->isActive()) return;
    Retained& r = it->second;
    QRect part = paint.systemClip.boundingRect() & r.picture.rect();
    if (part.isEmpty()) return;
    paint.painter->save();
    // The clip and the picture are in device coordinates, so any mapping left by the paint's own
    // drawing must be dropped first.
    paint.painter->setWorldTransform(paint.baseTransform);
    paint.painter->setClipRegion(paint.systemClip);
    paint.painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    paint.painter->drawImage(part.topLeft(), r.picture, part);
    paint.painter->restore();
    if (r.users == 0) {
        QPainter clear(&r.picture);
        clear.setCompositionMode(QPainter::CompositionMode_Clear);
        clear.fillRect(part, Qt::transparent);
        // After a partial paint the flag stays set: with a 200 x 100 picture and a 50 x 100 part,
        // the other 150 columns still wait to be shown.
        if (part == r.picture.rect()) r.drawn = false;
    }
}

QSize RetainedPictureSize(HWND hWnd)
{
    auto it = Pictures().find(hWnd);
    return it == Pictures().end() ? QSize() : it->second.picture.size();
}

}  // namespace platform::ui

using namespace platform::ui;

HDC GetDC(HWND hWnd)
{
    if (!hWnd) return CreatePaintContext(nullptr, nullptr, QPoint(), QRect());  // the screen
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return nullptr;
    ForgetClosedWindows();
    const QSize size = rec->ClientSize();
    PaintEventScope* scope;
    if (DeviceContext* paint = OpenPaintOf(hWnd, &scope)) {
        // Drawn into the paint being made, in its order with the paint context's drawing.
        auto dc = std::make_shared<WindowContext>();
        dc->hwnd = hWnd;
        dc->widget = paint->widget;
        dc->info.bounds = QRect(QPoint(0, 0), size);
        dc->painter = paint->painter;
        dc->baseTransform = paint->baseTransform;
        dc->hasSystemClip = true;
        dc->systemClip = paint->systemClip;
        dc->clip = paint->clip;
        HDC h = AddDeviceContext(std::move(dc));
        scope->sharers.push_back(h);
        return h;
    }
    Retained& r = Pictures()[hWnd];
    auto dc = std::make_shared<WindowContext>();
    dc->hwnd = hWnd;
    dc->widget = PaintWidgetOf(*rec);
    dc->info.bounds = QRect(QPoint(0, 0), size);
    dc->image = &r.picture;
    // Starts inactive; ReleaseDC takes an active painter as the sign that something was drawn.
    dc->painter = new QPainter;
    dc->ownsPainter = true;
    dc->retained = true;
    ++r.users;
    return AddDeviceContext(std::move(dc));
}

HDC GetWindowDC(HWND hWnd)
{
    return GetDC(hWnd);
}

int ReleaseDC(HWND hWnd, HDC hDC)
{
    DeviceContext* dc = DcFromHandle(hDC);
    auto* wc = dynamic_cast<WindowContext*>(dc);
    // Not one of this file's contexts: only the screen's, known by having neither window nor
    // painter, is deleted here; others are left untouched.
    if (!wc) {
        if (dc && dc->kind == DeviceContext::Kind::Window && !hWnd && !dc->hwnd && !dc->painter)
            return ::DeleteDC(hDC);  // the screen's
        return 0;
    }
    if (wc->hwnd != hWnd) return 0;
    // Only a context that drew asks for its picture to be shown: measuring inside a paint must
    // not ask for another paint.
    const bool drew = wc->retained && wc->painter && wc->painter->isActive();
    ::DeleteDC(hDC);
    if (!drew) return 1;
    if (PaintEventScope* scope = PaintEventScope::Find(hWnd)) {
        scope->showRetained = true;  // shown by this paint
    } else if (WindowRecord* rec = FindWindowRecord(hWnd)) {
        QWidget* w = PaintWidgetOf(*rec);
        // The window's own widget has its client area at ClientOrigin, a separate paint widget at
        // 0, 0. The update is only scheduled, not painted at once.
        if (w) w->update(QRect(w == rec->widget ? rec->ClientOrigin() : QPoint(), rec->ClientSize()));
    }
    return 1;
}

IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    // The window handle is kept because ReleaseDC refuses a context whose window differs.
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// The caller must hand the context back through ReleaseDC; until then the window's picture counts
// a user and is not cleared.
CDC* CWnd::GetDC()
{
    HDC hdc = ::GetDC(m_hWnd);
    return hdc ? CDC::FromHandle(hdc) : nullptr;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}
