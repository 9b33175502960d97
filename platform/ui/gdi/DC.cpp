/*
 * Keeps device contexts in a handle table and carries out GDI calls on an HDC with QPainter.
 * Paint, image, painter and memory contexts pass through AddDeviceContext, which selects the
 * default objects and gives out the handle. Ready hands out a context's painter, begun on first
 * use, or nullptr when nothing can be drawn. PaintEventScope links the paint events running on a
 * thread, so that BeginPaint finds the widget and EndPaint, or else the scope's end, shows the
 * retained picture. A CDC refers to a context either as its attached owner or as a temporary that
 * the context keeps.
 */
#include "platform/ui/gdi/DC.h"

#include "platform/ui/gdi/internal/DcInternal.h"
#include "platform/ui/gdi/internal/HandleTable.h"
#include "platform/ui/gdi/WindowDC.h"
#include "platform/ui/afxwin.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace platform::ui {

namespace {

HandleTable<DeviceContext>& Table()
{
    static auto* table = new HandleTable<DeviceContext>(0x44);  // lives to the end of the program
    return *table;
}

// Keeps the last 256 temporary CDC objects alive after their contexts are gone, so a CDC pointer
// still held by a caller reads a null handle instead of freed memory. The handles are cleared
// first: when the oldest object is finally destroyed, its destructor finds no context to delete.
void Retire(std::unique_ptr<CDC> wrapper)
{
    static std::mutex mutex;
    static std::deque<std::unique_ptr<CDC>> retired;
    wrapper->m_hDC = wrapper->m_hAttribDC = nullptr;
    std::lock_guard lock(mutex);
    retired.push_back(std::move(wrapper));
    if (retired.size() > 256) retired.pop_front();
}

// The 1 x 1 monochrome bitmap a new memory context holds; nothing is drawn on it.
HBITMAP DefaultBitmap()
{
    // The stock mark lets many contexts hold this one bitmap: BindSurface never binds a stock
    // bitmap, so its selectedIn stays null and SelectObject does not refuse it.
    static HBITMAP h = [] {
        HBITMAP b = ::CreateBitmap(1, 1, 1, 1, nullptr);
        GdiFromHandle(b)->stock = true;
        return b;
    }();
    return h;
}

DeviceInfo ScreenInfo()
{
    DeviceInfo info;
    // This size serves when there is no application or screen. Only the size of a real screen is
    // taken, so the bounds start at 0, 0.
    QRect screen(0, 0, 1920, 1080);
    if (QGuiApplication::instance())
        if (QScreen* s = QGuiApplication::primaryScreen()) screen = QRect(QPoint(0, 0), s->geometry().size());
    info.bounds = screen;
    return info;
}

// One inch is 0.0254 m: 3780 dots per metre give 96.01, rounded to 96. An image without a
// resolution (0 or less) counts as 96 dpi.
int DpiOf(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? static_cast<int>(std::lround(dotsPerMeter * 0.0254)) : 96;
}

// Stores both the handle and a shared reference. The reference keeps the object usable by the
// context even when its handle is deleted while selected.
template <typename Attr>
void Select(Attr& handle, std::shared_ptr<GdiObject>& obj, HGDIOBJ h)
{
    handle = static_cast<Attr>(h);
    obj = GdiShared(h);
}

thread_local PaintEventScope* t_paintScopes = nullptr;

}  // namespace

// The painter goes first, because it may be painting on the image of bitmapObj, which can be freed
// with this context. A borrowed painter is only forgotten. Clearing selectedIn lets the bitmap
// enter another context, and an attached CDC loses its handle so that its destructor does not
// delete a second time.
DeviceContext::~DeviceContext()
{
    if (painter) {
        if (ownsPainter) {
            if (painter->isActive()) painter->end();
            delete painter;
        }
        painter = nullptr;
    }
    if (bitmapObj && bitmapObj->selectedIn == this) bitmapObj->selectedIn = nullptr;
    if (permanent) permanent->m_hDC = permanent->m_hAttribDC = nullptr;
    if (wrapper) Retire(std::move(wrapper));
}

DeviceContext* DcFromHandle(HDC h)
{
    return Table().Get(h);
}

std::shared_ptr<DeviceContext> DcShared(HDC h)
{
    return Table().Find(h);
}

HDC AddDeviceContext(std::shared_ptr<DeviceContext> dc)
{
    DeviceContext& d = *dc;
    Select(d.pen, d.penObj, ::GetStockObject(BLACK_PEN));
    Select(d.brush, d.brushObj, ::GetStockObject(WHITE_BRUSH));
    Select(d.font, d.fontObj, ::GetStockObject(SYSTEM_FONT));
    if (d.kind == DeviceContext::Kind::Memory) Select(d.bitmap, d.bitmapObj, DefaultBitmap());
    HDC h = static_cast<HDC>(Table().Add(std::move(dc)));
    d.handle = h;
    return h;
}

// Without a widget, or with an empty paintRect, the context gets no painter: its state can be set
// and read, but Ready returns nullptr and nothing is drawn.
HDC CreatePaintContext(HWND hwnd, QWidget* widget, QPoint clientOrigin, const QRect& paintRect)
{
    auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Window);
    dc->hwnd = hwnd;
    dc->widget = widget;
    dc->info = ScreenInfo();
    // RECT ends are exclusive, while QRect::right() is the last pixel: left 10 and width 20 must
    // give 30, where right() gives 29.
    dc->clip = RECT{paintRect.left(), paintRect.top(), paintRect.left() + paintRect.width(),
                    paintRect.top() + paintRect.height()};
    dc->hasSystemClip = true;
    dc->systemClip = QRegion(paintRect);
    RECT client;
    // Failing a client rectangle, the bounds are the whole widget seen from the client origin: an
    // origin of (4, 20) makes them start at (-4, -20).
    if (::GetClientRect(hwnd, &client))
        dc->info.bounds = QRect(0, 0, client.right, client.bottom);
    else if (widget)
        dc->info.bounds = QRect(-clientOrigin, widget->size());
    if (widget && !paintRect.isEmpty()) {
        dc->painter = new QPainter(widget);
        dc->ownsPainter = true;
        dc->baseTransform = QTransform::fromTranslate(clientOrigin.x(), clientOrigin.y());
        dc->painter->setWorldTransform(dc->baseTransform);
        // setClipRect reads its rectangle through the current transform, so the transform has to
        // be set before a clip in client coordinates.
        dc->painter->setClipRect(paintRect);
    }
    return AddDeviceContext(std::move(dc));
}

void DeletePaintContext(HDC h)
{
    Table().Remove(h);
}

// The image is borrowed and must outlive the context. The painter is only created here; Ready
// begins it on the first drawing.
HDC CreateImageContext(QImage* image, bool printer)
{
    if (!image || image->isNull()) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Image);
    dc->image = image;
    dc->painter = new QPainter;
    dc->ownsPainter = true;
    dc->info.dpiX = DpiOf(image->dotsPerMeterX());
    dc->info.dpiY = DpiOf(image->dotsPerMeterY());
    dc->info.bounds = image->rect();
    dc->info.technology = printer ? DT_RASPRINTER : DT_RASDISPLAY;
    dc->info.printing = printer;
    return AddDeviceContext(std::move(dc));
}

// The painter is borrowed and must already be active when drawing starts, since Ready begins only
// painters the context owns. Its present transform becomes the base that Ready sets again before
// each drawing.
HDC CreatePainterContext(QPainter* painter, const DeviceInfo& info)
{
    auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Painter);
    dc->painter = painter;
    dc->info = info;
    if (painter) {
        dc->baseTransform = painter->worldTransform();
        QPaintDevice* device = painter->device();
        if (device && device->devType() == QInternal::Image) dc->image = static_cast<QImage*>(device);
    }
    return AddDeviceContext(std::move(dc));
}

// Pushes this paint event on the thread's list. Scopes must end in reverse order, because the
// destructor puts outer back as the head.
PaintEventScope::PaintEventScope(HWND h, QWidget* w, QPoint origin, const QRect& rect, bool erased)
    : hwnd(h), widget(w), clientOrigin(origin), paintRect(rect), eraseDone(erased), outer(t_paintScopes)
{
    t_paintScopes = this;
}

PaintEventScope::~PaintEventScope()
{
    t_paintScopes = outer;
    // What a window context drew after EndPaint (or without one) still belongs to this paint.
    if (!showRetained) return;
    DeviceContext* open = paintDC ? DcFromHandle(paintDC) : nullptr;  // BeginPaint without EndPaint
    // A widget takes one active painter at a time, so a paint context that is still painting is
    // used again; otherwise a new one is made just for showing the picture.
    if (open && open->painter && open->painter->isActive()) {
        ShowRetainedPicture(*open);
    } else if (widget) {
        HDC h = CreatePaintContext(hwnd, widget, clientOrigin, paintRect);
        if (DeviceContext* dc = DcFromHandle(h)) ShowRetainedPicture(*dc);
        DeletePaintContext(h);
    }
}

PaintEventScope* PaintEventScope::Find(HWND h)
{
    for (PaintEventScope* s = t_paintScopes; s; s = s->outer)
        if (s->hwnd == h) return s;
    return nullptr;
}

// ---- implementation helpers ----

namespace dcimpl {

QRect SurfaceRect(const DeviceContext& dc)
{
    switch (dc.kind) {
        case DeviceContext::Kind::Memory:
            if (!dc.bitmapObj || dc.bitmapObj->stock) return QRect(0, 0, 1, 1);
            return dc.bitmapObj->image.rect();
        case DeviceContext::Kind::Image:
            return dc.image ? dc.image->rect() : QRect();
        default:
            return dc.info.bounds;
    }
}

bool IsMono(const DeviceContext& dc)
{
    return dc.kind == DeviceContext::Kind::Memory && dc.bitmapObj && dc.bitmapObj->bitsPixel == 1;
}

COLORREF RealColor(const DeviceContext& dc, COLORREF c)
{
    c &= 0x00FFFFFF;
    if (!IsMono(dc)) return c;
    // The three channels sum to at most 765, and the line lies at half: grey 128 gives 384 and
    // turns white, grey 127 gives 381 and turns black.
    return GetRValue(c) + GetGValue(c) + GetBValue(c) > 382 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

QColor DevColor(const DeviceContext& dc, COLORREF c)
{
    return ToQColor(RealColor(dc, c));
}

QRegion DrawableRegion(const DeviceContext& dc)
{
    QRegion r(SurfaceRect(dc));
    if (dc.hasClipRegion) r &= dc.clipRegion;
    if (dc.hasSystemClip) r &= dc.systemClip;
    return r;
}

void BindSurface(DeviceContext& dc)
{
    if (dc.kind != DeviceContext::Kind::Memory) return;
    QImage* target = nullptr;
    // A bitmap marked by another context is not bound: the target stays null and Ready then finds
    // nothing to begin on. The mark is set here and is taken off by SelectObject or the
    // destructor.
    if (dc.bitmapObj && !dc.bitmapObj->stock &&
        (!dc.bitmapObj->selectedIn || dc.bitmapObj->selectedIn == &dc)) {
        dc.bitmapObj->selectedIn = &dc;
        target = &dc.bitmapObj->image;
    }
    // An active painter would go on painting on the former image, so it ends before the target
    // changes.
    if (dc.image != target && dc.painter && dc.painter->isActive()) dc.painter->end();
    dc.image = target;
}

// Sets transform, hints, mode, opacity, clip and brush origin afresh on every call, so that an
// earlier drawing's settings do not carry over; pen and brush stay as they were. Callers must
// expect nullptr: no painter, no surface, or an empty clip.
QPainter* Ready(DeviceContext& dc, const QRegion* extraClip)
{
    QPainter* p = dc.painter;
    if (!p) return nullptr;
    // A context of its own picture begins painting on the first drawing.
    if (!p->isActive()) dc.PrepareSurface();
    if (!p->isActive() && (!dc.image || !dc.ownsPainter || !p->begin(dc.image))) return nullptr;
    QRegion clip = DrawableRegion(dc);
    if (extraClip) clip &= *extraClip;
    if (clip.isEmpty()) return nullptr;
    p->setWorldTransform(dc.baseTransform);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setOpacity(1.0);
    p->setClipRegion(clip);
    p->setBrushOrigin(dc.brushOrg.x, dc.brushOrg.y);  // device coordinates, as GDI's
    return p;
}

// Gives the composition mode for a GDI raster operation. False, for R2_NOP alone, tells the caller
// to draw nothing and leaves *mode untouched. R2_COPYPEN and unknown values take the default,
// plain drawing.
bool Rop2Mode(int rop2, QPainter::CompositionMode* mode)
{
    using M = QPainter::CompositionMode;
    switch (rop2) {
        case R2_BLACK:
            *mode = M::RasterOp_ClearDestination;
            return true;
        case R2_NOTMERGEPEN:
            *mode = M::RasterOp_NotSourceAndNotDestination;
            return true;
        case R2_MASKNOTPEN:
            *mode = M::RasterOp_NotSourceAndDestination;
            return true;
        case R2_NOTCOPYPEN:
            *mode = M::RasterOp_NotSource;
            return true;
        case R2_MASKPENNOT:
            *mode = M::RasterOp_SourceAndNotDestination;
            return true;
        case R2_NOT:
            *mode = M::RasterOp_NotDestination;
            return true;
        case R2_XORPEN:
            *mode = M::RasterOp_SourceXorDestination;
            return true;
        case R2_NOTMASKPEN:
            *mode = M::RasterOp_NotSourceOrNotDestination;
            return true;
        case R2_MASKPEN:
            *mode = M::RasterOp_SourceAndDestination;
            return true;
        case R2_NOTXORPEN:
            *mode = M::RasterOp_NotSourceXorDestination;
            return true;
        case R2_NOP:
            return false;
        case R2_MERGENOTPEN:
            *mode = M::RasterOp_NotSourceOrDestination;
            return true;
        case R2_MERGEPENNOT:
            *mode = M::RasterOp_SourceOrNotDestination;
            return true;
        case R2_MERGEPEN:
            *mode = M::RasterOp_SourceOrDestination;
            return true;
        case R2_WHITE:
            *mode = M::RasterOp_SetDestination;
            return true;
        default:
            *mode = M::CompositionMode_SourceOver;
            return true;
    }
}

namespace {

// Built at each fill, as the result depends on the context's present colours and on whether it is
// monochrome. An unknown style gives an empty brush, which paints nothing.
QBrush QtBrush(const DeviceContext& dc, const GdiObject& brush)
{
    switch (brush.brushStyle) {
        case BS_SOLID:
            return QBrush(DevColor(dc, brush.color));
        case BS_HATCHED:
            return QBrush(DevColor(dc, brush.color), brush.brush.style());
        case BS_PATTERN:
            if (brush.bitsPixel == 1) {
                // A monochrome pattern draws its black in the text colour and its white in the
                // background colour.
                QImage img = brush.pattern.copy();
                QRgb fg = DevColor(dc, dc.textColor).rgb(), bg = DevColor(dc, dc.bkColor).rgb();
                for (int y = 0; y < img.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                    for (int x = 0; x < img.width(); ++x) line[x] = qGray(line[x]) >= 128 ? bg : fg;
                }
                return QBrush(img);
            }
            return QBrush(brush.pattern);
        default:
            return QBrush();
    }
}

}  // namespace

void FillWithBrush(DeviceContext& dc, QPainter& p, const QRect& r, const GdiObject& brush,
                   QPainter::CompositionMode mode)
{
    if (brush.hollow || brush.kind != GdiKind::Brush || r.isEmpty()) return;
    CompositionScope scope(p, mode);
    // A hatch paints only its lines; in OPAQUE mode the gaps are filled with the background colour
    // first. Otherwise they keep what lies below.
    if (brush.brushStyle == BS_HATCHED && dc.bkMode == OPAQUE) p.fillRect(r, DevColor(dc, dc.bkColor));
    p.fillRect(r, QtBrush(dc, brush));
}

void FillWithBrush(DeviceContext& dc, QPainter& p, const QPainterPath& path, const GdiObject& brush,
                   QPainter::CompositionMode mode)
{
    if (brush.hollow || brush.kind != GdiKind::Brush) return;
    CompositionScope scope(p, mode);
    // Only the inside is painted. The pen stays off afterwards, so a caller that strokes the path
    // next must set its own.
    p.setPen(Qt::NoPen);
    if (brush.brushStyle == BS_HATCHED && dc.bkMode == OPAQUE) {
        p.setBrush(DevColor(dc, dc.bkColor));
        p.drawPath(path);
    }
    p.setBrush(QtBrush(dc, brush));
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
}

std::shared_ptr<const RealFont> CurrentFont(const DeviceContext& dc)
{
    static const LOGFONT kSystem = MakeLogFont(16, FW_BOLD, "System");
    const LOGFONT& lf = dc.fontObj ? dc.fontObj->logFont : kSystem;
    return RealizeFont(lf, std::abs(ScaleY(dc)));
}

}  // namespace dcimpl

}  // namespace platform::ui

using namespace platform::ui;
using namespace platform::ui::dcimpl;

// ---- API functions ----

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    // The structure is already zeroed here, so after a failed call EndPaint sees a null hdc and
    // returns FALSE.
    if (!::IsWindow(hWnd)) return nullptr;
    PaintEventScope* scope = PaintEventScope::Find(hWnd);
    HDC hdc = scope ? CreatePaintContext(hWnd, scope->widget, scope->clientOrigin, scope->paintRect)
                    : CreatePaintContext(hWnd, nullptr, QPoint(), QRect());
    lpPaint->hdc = hdc;
    lpPaint->fErase = scope ? !scope->eraseDone : FALSE;
    if (scope) {
        // Only the first open BeginPaint of the event is recorded; EndPaint closes the scope for
        // that handle alone.
        if (!scope->paintDC) scope->paintDC = hdc;
        const QRect& r = scope->paintRect;
        lpPaint->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint || !lpPaint->hdc) return FALSE;
    if (DeviceContext* dc = DcFromHandle(lpPaint->hdc)) {
        ShowRetainedPicture(*dc);
        PaintEventScope* scope = PaintEventScope::Find(dc->hwnd);
        // The sharers hold the raw painter pointer that dies with this context, so it must be
        // taken from them first. With showRetained off, the end of the scope does not show the
        // picture again.
        if (scope && scope->paintDC == lpPaint->hdc) {
            // Window contexts still drawing with this paint's painter draw nothing from now on.
            for (HDC sharer : scope->sharers)
                if (DeviceContext* s = DcFromHandle(sharer); s && s->painter == dc->painter)
                    s->painter = nullptr;
            scope->sharers.clear();
            scope->paintDC = nullptr;
            scope->showRetained = false;
        }
    }
    DeletePaintContext(lpPaint->hdc);
    return TRUE;
}

// A null or stale hdc gives the measures of the screen. The context starts on the 1 by 1 default
// bitmap and has no surface to draw on until a real bitmap is selected.
HDC CreateCompatibleDC(HDC hdc)
{
    auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Memory);
    DeviceContext* other = DcFromHandle(hdc);
    dc->info = other ? other->info : ScreenInfo();
    dc->painter = new QPainter;
    dc->ownsPainter = true;
    return AddDeviceContext(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    return Table().Remove(hdc) != nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiObject* o = GdiFromHandle(h);
    if (!dc || !o) return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->kind) {
        case GdiKind::Pen:
            old = dc->pen;
            Select(dc->pen, dc->penObj, h);
            break;
        case GdiKind::Brush:
            old = dc->brush;
            Select(dc->brush, dc->brushObj, h);
            break;
        case GdiKind::Font:
            old = dc->font;
            Select(dc->font, dc->fontObj, h);
            break;
        case GdiKind::Bitmap: {
            if (dc->kind != DeviceContext::Kind::Memory) return nullptr;
            if (o->selectedIn && o->selectedIn != dc) return nullptr;  // one memory context at a time
            old = dc->bitmap;
            // The order matters: the old bitmap is released, the painter ends while the old image
            // still exists, Select then drops what may be the last reference to it, and
            // BindSurface marks the new one. Selecting the same bitmap again clears and sets its
            // mark.
            if (dc->bitmapObj && dc->bitmapObj->selectedIn == dc) dc->bitmapObj->selectedIn = nullptr;
            if (dc->painter && dc->painter->isActive()) dc->painter->end();
            Select(dc->bitmap, dc->bitmapObj, h);
            BindSurface(*dc);
            break;
        }
        // A region is copied into the context, so no previous handle exists; the result is a
        // region type dressed as a handle and must not be used as an object.
        case GdiKind::Region: {
            dc->hasClipRegion = true;
            dc->clipRegion = o->region;
            QRegion visible = DrawableRegion(*dc);
            int type =
                visible.isEmpty() ? NULLREGION : (visible.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
            return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
        }
    }
    // A previous object deleted while selected has no handle any more.
    return GdiFromHandle(old) ? old : nullptr;
}

// The result is null once the object was deleted while selected, although the context still holds
// a reference to it.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return nullptr;
    HGDIOBJ h = nullptr;
    switch (type) {
        case OBJ_PEN:
            h = dc->pen;
            break;
        case OBJ_BRUSH:
            h = dc->brush;
            break;
        case OBJ_FONT:
            h = dc->font;
            break;
        case OBJ_BITMAP:
            h = dc->bitmap;
            break;
        default:
            return nullptr;
    }
    return GdiFromHandle(h) ? h : nullptr;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return 0;
    const DeviceInfo& info = dc->info;
    QSize physical = info.physicalSize.isEmpty() ? info.bounds.size() : info.physicalSize;
    switch (index) {
        case DRIVERVERSION:
            return 0x4000;
        case TECHNOLOGY:
            return info.technology;
        case HORZSIZE:
            // Pixels to millimetres: 1920 pixels at 96 dpi are 1920 * 25.4 / 96 = 508.
            return static_cast<int>(std::lround(info.bounds.width() * 25.4 / info.dpiX));
        case VERTSIZE:
            return static_cast<int>(std::lround(info.bounds.height() * 25.4 / info.dpiY));
        case HORZRES:
            return info.bounds.width();
        case VERTRES:
            return info.bounds.height();
        case BITSPIXEL:
            return info.bitsPixel;
        case PLANES:
            return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS:
            return -1;
        case NUMFONTS:
            return 0;
        case CURVECAPS:
        case LINECAPS:
        case POLYGONALCAPS:
            return 0xFF;
        case TEXTCAPS:
            return 0x7807;
        case CLIPCAPS:
            return 1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
        case ASPECTX:
        case ASPECTY:
            return 36;
        case ASPECTXY:
            return 51;
        case LOGPIXELSX:
            return info.dpiX;
        case LOGPIXELSY:
            return info.dpiY;
        case SIZEPALETTE:
        case NUMRESERVED:
            return 0;
        case COLORRES:
            return 24;
        case PHYSICALWIDTH:
            return physical.width();
        case PHYSICALHEIGHT:
            return physical.height();
        case PHYSICALOFFSETX:
            return info.physicalOffset.x();
        case PHYSICALOFFSETY:
            return info.physicalOffset.y();
        case SCALINGFACTORX:
        case SCALINGFACTORY:
            return 0;
        case VREFRESH:
            return info.technology == DT_RASDISPLAY ? 60 : 0;
        case DESKTOPHORZRES:
            return ScreenInfo().bounds.width();
        case DESKTOPVERTRES:
            return ScreenInfo().bounds.height();
        case SHADEBLENDCAPS:
            return 0;
        default:
            return 0;
    }
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || cx < 0 || cy < 0) return nullptr;
    // A memory context passes on the depth of its bitmap. A new one still holds the monochrome
    // default bitmap, so the result has 1 bit per pixel; a colour bitmap must be made from a
    // window context or after selecting a colour one.
    int bpp = (dc->kind == DeviceContext::Kind::Memory && dc->bitmapObj) ? dc->bitmapObj->bitsPixel : 32;
    return ::CreateBitmap(cx, cy, 1, static_cast<UINT>(bpp), nullptr);
}

// The state functions from here on go through the CDC of the handle, temporary or attached, so
// both ways of calling share one implementation; a stale handle gives each function's failure
// value.
int SetBkMode(HDC hdc, int mode)
{
    return CDC::FromHandle(hdc) ? CDC::FromHandle(hdc)->SetBkMode(mode) : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->SetBkColor(color) : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->SetTextColor(color) : CLR_INVALID;
}

int SaveDC(HDC hdc)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->SaveDC() : 0;
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->RestoreDC(nSavedDC) : FALSE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->SelectClipRgn(CRgn::FromHandle(hrgn)) : ERROR;
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc ? dc->GetClipBox(lprect) : ERROR;
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c)
{
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc || !lppt) return FALSE;
    dc->LPtoDP(lppt, c);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c)
{
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc || !lppt) return FALSE;
    dc->DPtoLP(lppt, c);
    return TRUE;
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0) return -1;
    return dcimpl::MulDivRound(nNumber, nNumerator, nDenominator);
}

// ---- CDC: handles and state ----

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CDC::~CDC()
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (dc && dc->wrapper.get() == this) return;  // a temporary object never owns its context
    if (m_hDC) ::DeleteDC(Detach());
}

// An attached CDC wins over the temporary one. While none is attached, the temporary is made once
// and repeated calls give the same pointer, until the context is deleted and Retire takes the
// object.
CDC* CDC::FromHandle(HDC hDC)
{
    DeviceContext* dc = DcFromHandle(hDC);
    if (!dc) return nullptr;
    if (dc->permanent) return dc->permanent;
    if (!dc->wrapper) {
        dc->wrapper = std::make_unique<CDC>();
        dc->wrapper->m_hDC = dc->wrapper->m_hAttribDC = hDC;
        dc->wrapper->m_bPrinting = dc->info.printing;
    }
    return dc->wrapper.get();
}

BOOL CDC::Attach(HDC hDC)
{
    if (m_hDC || !hDC) return FALSE;
    DeviceContext* dc = DcFromHandle(hDC);
    if (!dc) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bPrinting = dc->info.printing;
    // A second CDC attached to the same context does not take over: FromHandle keeps answering
    // with the first.
    if (!dc->permanent) dc->permanent = this;
    return TRUE;
}

// Gives the handle, and with it the duty to delete the context, back to the caller.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    DeviceContext* dc = DcFromHandle(h);
    if (dc && dc->permanent == this) dc->permanent = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hDC, nIndex);
}

// The painter comes as it is: it may be inactive, and the transform and clip that Ready sets may
// be out of date.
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

namespace {

// The cast is unchecked and relies on ::SelectObject returning the former object of the same kind
// as the one selected, so T must match the argument.
template <typename T>
T* Previous(HGDIOBJ h)
{
    return static_cast<T*>(CGdiObject::FromHandle(h));
}

}  // namespace

CPen* CDC::SelectObject(CPen* pPen)
{
    return pPen ? Previous<CPen>(::SelectObject(m_hDC, pPen->m_hObject)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return pBrush ? Previous<CBrush>(::SelectObject(m_hDC, pBrush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return pFont ? Previous<CFont>(::SelectObject(m_hDC, pFont->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return pBitmap ? Previous<CBitmap>(::SelectObject(m_hDC, pBitmap->m_hObject)) : nullptr;
}

int CDC::SelectObject(CRgn* pRgn)
{
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (!pObject) return nullptr;
    GdiObject* o = GdiFromHandle(pObject->m_hObject);
    // For a region ::SelectObject returns a number, not a handle, which FromHandle must not
    // receive; so regions go to SelectClipRgn and the answer is nullptr.
    if (o && o->kind == GdiKind::Region) {
        SelectClipRgn(static_cast<CRgn*>(pObject));
        return nullptr;
    }
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ h = ::GetStockObject(nIndex);
    return h ? CGdiObject::FromHandle(::SelectObject(m_hDC, h)) : nullptr;
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// ---- CPaintDC ----

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // Detach comes first so that the base destructor has nothing to delete; EndPaint works from
    // m_ps.hdc, shows the retained picture and deletes the context itself.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
