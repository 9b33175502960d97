// Lines, shapes, fills and pixels of CDC, rasterised in device pixels under GDI's rules.

#include "platform/ui/gdi/DC.h"

#include "platform/ui/gdi/internal/DcInternal.h"
#include "platform/ui/gdi/SysColors.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace platform::ui;
using namespace platform::ui::dcimpl;

namespace {

// The selected pen in device pixels.
struct DevicePen
{
    // A fresh DevicePen counts as null. PenOf returns it as it stands when no pen is selected or
    // the pen is hollow, so callers test null before they use the other fields.
    bool null = true;
    int width = 1;
    int style = PS_SOLID;
    QColor color;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

// Resolves the selected pen once per drawing call: width mapped to device pixels, colour through
// DevColor, and the style, cap and join bits of penStyle split apart by their masks.
DevicePen PenOf(const DeviceContext& dc)
{
    DevicePen pen;
    const GdiObject* o = dc.penObj.get();
    if (!o || o->hollow) return pen;
    pen.null = false;
    pen.style = o->penStyle & PS_STYLE_MASK;
    // A width of zero or less means one device pixel whatever the mapping. Other widths are scaled
    // along the x axis and kept at one or more: 10 units at 100 per inch on a 96 dpi device give
    // 9.6, so 10 pixels.
    pen.width = o->penWidth <= 0 ? 1 : std::max(1, ToDeviceWidth(dc, o->penWidth));
    // Wider pens draw solid, as GDI's styled pens do only one pixel wide.
    if (pen.width > 1 && pen.style != PS_INSIDEFRAME) pen.style = PS_SOLID;
    pen.color = DevColor(dc, o->color);
    switch (o->penStyle & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE:
            pen.cap = Qt::SquareCap;
            break;
        case PS_ENDCAP_FLAT:
            pen.cap = Qt::FlatCap;
            break;
        default:
            pen.cap = Qt::RoundCap;
            break;
    }
    switch (o->penStyle & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL:
            pen.join = Qt::BevelJoin;
            break;
        case PS_JOIN_MITER:
            pen.join = Qt::MiterJoin;
            break;
        default:
            pen.join = Qt::RoundJoin;
            break;
    }
    return pen;
}

// Dash patterns of one-pixel pens: lengths of on and off runs, in pixels.
std::vector<int> StylePattern(int style)
{
    // Runs alternate on, off, on, off, starting with on. Each pattern needs an even number of
    // entries, because PixelRuns::Add tells on from off by the parity of the index, also after it
    // wraps round. An empty pattern means a solid line.
    switch (style) {
        case PS_DASH:
            return {18, 6};
        case PS_DOT:
            return {3, 3};
        case PS_DASHDOT:
            return {9, 6, 3, 6};
        case PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        case PS_ALTERNATE:
            return {1, 1};
        default:
            return {};
    }
}

// Pixels of one-pixel lines, gathered into runs and split into the pattern's on and off parts.
class PixelRuns
{
public:
    // The dash position lives in the object, so one PixelRuns must serve a whole figure if its
    // pattern is to run on round the corners.
    explicit PixelRuns(int style) : m_pattern(StylePattern(style)) {}

    // Sends the pixel to the on or off list and steps the pattern by one pixel. With PS_DOT, {3,
    // 3}, pixels 0 to 2 are on, 3 to 5 are off, and pixel 6 starts the pattern again.
    void Add(int x, int y)
    {
        bool on = true;
        if (!m_pattern.empty()) {
            on = (m_index % 2) == 0;
            // The count restarts when a run is used up. The modulo brings the index back to the
            // first on run after the last off run.
            if (++m_count >= m_pattern[m_index]) {
                m_count = 0;
                m_index = (m_index + 1) % m_pattern.size();
            }
        }
        Append(on ? m_on : m_off, x, y);
    }

    // The pixels from (x0, y0) towards (x1, y1), the end point left out.
    void Line(int x0, int y0, int x1, int y1)
    {
        // The test holds when exactly one axis is constant, so slanted lines and zero-length lines
        // go on to the loops below. From (2, 5) to (6, 5) the span is columns 2 to 5; from (6, 5)
        // to (2, 5) it is columns 3 to 6.
        if (m_pattern.empty() && (x0 == x1) != (y0 == y1)) {
            // A solid straight line: its pixels at once, the end point left out.
            const QRect span = y0 == y1 ? QRect(QPoint(std::min(x0, x1 + (x1 > x0 ? -1 : 1)), y0),
                                                QPoint(std::max(x0, x1 + (x1 > x0 ? -1 : 1)), y0))
                                        : QRect(QPoint(x0, std::min(y0, y1 + (y1 > y0 ? -1 : 1))),
                                                QPoint(x0, std::max(y0, y1 + (y1 > y0 ? -1 : 1))));
            if (Span(m_on, span)) return;
        }
        // One pixel is taken per step of the longer axis, and the other axis is rounded to the
        // nearest pixel, halves away from the start. From (0, 0) to (4, 2) this gives (0, 0), (1,
        // 1), (2, 1) and (3, 2). The 64-bit product keeps long lines from overflowing.
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
        if (dx >= dy) {
            // When both points are the same, dx is zero and the loop body does not run, so nothing
            // is drawn and the division by dx is not reached.
            for (int i = 0; i < dx; ++i)
                Add(x0 + sx * i, y0 + sy * static_cast<int>((2LL * i * dy + dx) / (2LL * dx)));
        } else {
            for (int i = 0; i < dy; ++i)
                Add(x0 + sx * static_cast<int>((2LL * i * dx + dy) / (2LL * dy)), y0 + sy * i);
        }
    }

    // Runs are kept in drawing order and may overlap where a figure crosses itself.
    const std::vector<QRect>& On() const { return m_on; }
    const std::vector<QRect>& Off() const { return m_off; }

private:
    // A span of one row or column as one run, or the last run lengthened by it; false when it
    // overlaps the last run (the caller goes pixel by pixel then).
    static bool Span(std::vector<QRect>& runs, const QRect& span)
    {
        if (runs.empty()) {
            runs.push_back(span);
            return true;
        }
        QRect& last = runs.back();
        if (last.intersects(span)) return false;
        // The spans must touch end to end in the same row. Both sides are tested, since a line
        // drawn leftwards meets the last run at its left end.
        const bool row = span.height() == 1 && last.height() == 1 && last.y() == span.y() &&
                         (span.left() == last.right() + 1 || span.right() == last.left() - 1);
        const bool column = span.width() == 1 && last.width() == 1 && last.x() == span.x() &&
                            (span.top() == last.bottom() + 1 || span.bottom() == last.top() - 1);
        if (row || column)
            last = last.united(span);
        else
            runs.push_back(span);
        return true;
    }

    // A pixel next to the last run in its row or column (on either side, as lines run both ways)
    // lengthens it, so that every straight edge is one rectangle.
    static void Append(std::vector<QRect>& runs, int x, int y)
    {
        // Only the latest run is looked at, which is enough because the pixels of a line arrive in
        // order. A single pixel is both one high and one wide, so it can still grow into a row or
        // a column; after that its direction is fixed.
        if (!runs.empty()) {
            QRect& last = runs.back();
            if (last.height() == 1 && last.y() == y) {
                if (x == last.right() + 1) {
                    last.setRight(x);
                    return;
                }
                if (x == last.left() - 1) {
                    last.setLeft(x);
                    return;
                }
            }
            if (last.width() == 1 && last.x() == x) {
                if (y == last.bottom() + 1) {
                    last.setBottom(y);
                    return;
                }
                if (y == last.top() - 1) {
                    last.setTop(y);
                    return;
                }
            }
        }
        runs.push_back(QRect(x, y, 1, 1));
    }

    std::vector<int> m_pattern;
    size_t m_index = 0;
    int m_count = 0;
    std::vector<QRect> m_on;
    std::vector<QRect> m_off;
};

// Paints the gathered runs under the DC's rop2 mode. If Rop2Mode finds no mode to paint with,
// nothing is drawn.
void PaintRuns(DeviceContext& dc, QPainter& p, const PixelRuns& runs, const DevicePen& pen)
{
    QPainter::CompositionMode mode;
    if (!Rop2Mode(dc.rop2, &mode)) return;
    CompositionScope scope(p, mode);
    // The gaps of a styled pen take the background colour in OPAQUE mode and otherwise keep what
    // is there. They are painted first, so that where segments cross, the pen's own pixels end up
    // on top.
    if (dc.bkMode == OPAQUE && !runs.Off().empty()) {
        QColor bk = DevColor(dc, dc.bkColor);
        for (const QRect& r : runs.Off()) p.fillRect(r, bk);
    }
    for (const QRect& r : runs.On()) p.fillRect(r, pen.color);
}

// Strokes with a solid line whatever pen.style says. The dashed styles do not need it, since PenOf
// turns them solid above one pixel; the printing branch of DrawPolyline uses it for solid
// one-pixel lines as well.
void StrokeWide(DeviceContext& dc, QPainter& p, const QPainterPath& path, const DevicePen& pen)
{
    QPainter::CompositionMode mode;
    if (!Rop2Mode(dc.rop2, &mode)) return;
    CompositionScope scope(p, mode);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pen.color, pen.width, Qt::SolidLine, pen.cap, pen.join));
    p.drawPath(path);
    // The pen is taken off again so that it does not stay behind on the painter.
    p.setPen(Qt::NoPen);
}

// A one-pixel outline of a closed path through pixel centres.
void StrokeThin(DeviceContext& dc, QPainter& p, const QPainterPath& path, const DevicePen& pen)
{
    QPainter::CompositionMode mode;
    if (!Rop2Mode(dc.rop2, &mode)) return;
    CompositionScope scope(p, mode);
    p.setBrush(Qt::NoBrush);
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide whatever transform the painter has.
    QPen q(pen.color, 0);
    // Dash lengths are the same as those of PixelRuns, but Qt walks them along the curve. The gaps
    // are left as they are here, without the background colour that PaintRuns gives them.
    if (pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
        std::vector<int> pattern = StylePattern(pen.style);
        QList<qreal> dashes;
        for (int v : pattern) dashes << v;
        q.setDashPattern(dashes);
    }
    p.setPen(q);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
}

// Pixel (3, 4) becomes (3.5, 4.5). A one-pixel stroke through that point spans 3 to 4 and 4 to 5,
// which is just that pixel; on whole coordinates it would straddle two.
QPointF Centre(QPoint d)
{
    return QPointF(d.x() + 0.5, d.y() + 0.5);
}

// Fills with the selected brush under the DC's rop2 mode, unlike the callers of CopyMode, which
// ignore rop2. Without a brush or a usable mode nothing is painted.
void FillBrushRect(DeviceContext& dc, QPainter& p, const QRect& r)
{
    QPainter::CompositionMode mode;
    if (!dc.brushObj || !Rop2Mode(dc.rop2, &mode)) return;
    FillWithBrush(dc, p, r, *dc.brushObj, mode);
}

void FillBrushPath(DeviceContext& dc, QPainter& p, const QPainterPath& path)
{
    QPainter::CompositionMode mode;
    if (!dc.brushObj || !Rop2Mode(dc.rop2, &mode)) return;
    FillWithBrush(dc, p, path, *dc.brushObj, mode);
}

// The path of a closed shape's outline for a pen: through pixel centres, or, for an inside-frame
// pen, moved in so the whole stroke lies within the bounding rectangle.
QRectF OutlineRect(const QRect& r, const DevicePen& pen)
{
    // Half the pen width is taken off each side. For a 10-pixel-wide rectangle at 0 and a pen of
    // 4, the path runs from 2 to 8 and the stroke covers 0 to 10. A pen wider than the rectangle
    // leaves a size of zero, not a negative one.
    if (pen.style == PS_INSIDEFRAME && pen.width > 1) {
        qreal h = pen.width / 2.0;
        return QRectF(r.left() + h, r.top() + h, std::max<qreal>(0, r.width() - pen.width),
                      std::max<qreal>(0, r.height() - pen.width));
    }
    // Taking one off the size puts the far edges on the centres of the last pixels: for left 0 and
    // width 10 the path runs from 0.5 to 9.5.
    return QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
}

// Common path of LineTo, Polyline and Polygon. Points come in logical coordinates and are mapped
// here, once, so callers must not map them beforehand.
void DrawPolyline(DeviceContext& dc, const POINT* pts, int n, bool closed)
{
    DevicePen pen = PenOf(dc);
    if (pen.null || n < 2) return;
    QPainter* p = Ready(dc);
    if (!p) return;
    std::vector<QPoint> d;
    d.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) d.push_back(ToDevice(dc, pts[i].x, pts[i].y));
    if (pen.width <= 1) {
        // On paper a slanted solid line is one stroke, not a staircase of pixels.
        if (dc.info.printing && pen.style == PS_SOLID) {
            // One slanted segment is enough to send the whole figure down the stroke path, which
            // keeps its joints in one piece. Figures of upright and level segments stay with the
            // pixel runs.
            bool slanted = false;
            for (int i = 0; i + 1 < n; ++i)
                slanted = slanted || (d[i].x() != d[i + 1].x() && d[i].y() != d[i + 1].y());
            if (slanted) {
                QPainterPath path(Centre(d[0]));
                for (int i = 1; i < n; ++i) path.lineTo(Centre(d[i]));
                if (closed) path.closeSubpath();
                DevicePen thin = pen;
                // A flat cap ends the stroke at the centre of the end pixel instead of reaching
                // past it as a round or square cap would.
                thin.cap = Qt::FlatCap;
                StrokeWide(dc, *p, path, thin);
                return;
            }
        }
        // All segments share one object, so dashes run on across the corners. Each segment leaves
        // out its end point and the next one starts there, so a shared corner is taken once, and
        // an open line ends just short of its last point as GDI's lines do.
        PixelRuns runs(pen.style);
        for (int i = 0; i + 1 < n; ++i) runs.Line(d[i].x(), d[i].y(), d[i + 1].x(), d[i + 1].y());
        // The closing segment supplies the last point, which the loop left out, and stops short of
        // the first point, which is already drawn.
        if (closed) runs.Line(d.back().x(), d.back().y(), d.front().x(), d.front().y());
        PaintRuns(dc, *p, runs, pen);
    } else {
        QPainterPath path(Centre(d[0]));
        for (int i = 1; i < n; ++i) path.lineTo(Centre(d[i]));
        if (closed) path.closeSubpath();
        StrokeWide(dc, *p, path, pen);
    }
}

// The mode for operations that overwrite the target whatever rop2 is set: FillRect, FrameRect,
// FillRgn and PATCOPY.
QPainter::CompositionMode CopyMode()
{
    return QPainter::CompositionMode_SourceOver;
}

void FillSolid(DeviceContext& dc, const QRect& r, COLORREF color)
{
    if (r.isEmpty()) return;
    if (QPainter* p = Ready(dc)) p->fillRect(r, DevColor(dc, color));
}

QRect Normalized(const DcAttributes& a, const RECT& r)
{
    return ToDeviceRect(a, r);
}

}  // namespace

// The position is kept in logical units and mapped when a line is drawn, so a change of mapping
// between MoveTo and LineTo also moves the start of the line.
CPoint CDC::MoveTo(int x, int y)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CPoint();
    CPoint old(dc->currentPos);
    dc->currentPos = POINT{x, y};
    return old;
}

CPoint CDC::GetCurrentPosition() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? CPoint(dc->currentPos) : CPoint();
}

// The position moves before anything is drawn, so it advances even with a null pen. In a chain of
// calls each line leaves out its end pixel, which the next line draws as its start.
BOOL CDC::LineTo(int x, int y)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    POINT pts[2] = {dc->currentPos, POINT{x, y}};
    dc->currentPos = pts[1];
    DrawPolyline(*dc, pts, 2, false);
    return TRUE;
}

// Leaves the current position alone, unlike LineTo.
BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpPoints || nCount < 2) return FALSE;
    DrawPolyline(*dc, lpPoints, nCount, false);
    return TRUE;
}

// The interior is filled first and the outline goes over its edge. A null pen or a missing brush
// leaves out just its own part.
BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpPoints || nCount < 2) return FALSE;
    if (QPainter* p = Ready(*dc)) {
        QPolygon poly;
        for (int i = 0; i < nCount; ++i) poly << ToDevice(*dc, lpPoints[i].x, lpPoints[i].y);
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        // WINDING also fills the inner parts of a figure that overlaps itself, while the even-odd
        // rule leaves out areas enclosed an even number of times.
        path.setFillRule(dc->polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        FillBrushPath(*dc, *p, path);
    }
    DrawPolyline(*dc, lpPoints, nCount, true);
    return TRUE;
}

// The right and bottom edges are exclusive: with a one-to-one mapping, Rectangle(0, 0, 10, 10)
// covers pixels 0 to 9 each way. An empty rectangle counts as success and draws nothing.
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    QRect r = ToDeviceRect(*dc, x1, y1, x2, y2);
    if (r.isEmpty()) return TRUE;
    QPainter* p = Ready(*dc);
    if (!p) return TRUE;
    DevicePen pen = PenOf(*dc);
    if (pen.null) {
        FillBrushRect(*dc, *p, r.adjusted(0, 0, -1, -1));  // one pixel smaller each way
        return TRUE;
    }
    // The fill leaves out the outermost ring of pixels, which belongs to the pen. With a one-pixel
    // pen and a rop2 mode that mixes with the target, brush and pen therefore do not both act on
    // the ring.
    FillBrushRect(*dc, *p, r.adjusted(1, 1, -1, -1));
    if (pen.width <= 1) {
        // These corners are already device pixels, so they go straight to PixelRuns and not
        // through DrawPolyline, which would map them again. Going round in order, each edge leaves
        // out its end, so each corner is drawn once.
        POINT corners[4] = {
            {r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}};
        PixelRuns runs(pen.style);
        for (int i = 0; i < 4; ++i) {
            const POINT& a = corners[i];
            const POINT& b = corners[(i + 1) % 4];
            runs.Line(a.x, a.y, b.x, b.y);
        }
        // In a rectangle one pixel high, the top and bottom edges would run over the same row
        // there and back, and a single pixel would get no line at all. One line replaces them, its
        // end moved by one because Line leaves out the end point.
        if (r.height() == 1) {
            runs = PixelRuns(pen.style);
            runs.Line(r.left(), r.top(), r.right() + 1, r.top());
        } else if (r.width() == 1) {
            runs = PixelRuns(pen.style);
            runs.Line(r.left(), r.top(), r.left(), r.bottom() + 1);
        }
        PaintRuns(*dc, *p, runs, pen);
    } else {
        QPainterPath path;
        path.addRect(OutlineRect(r, pen));
        StrokeWide(*dc, *p, path, pen);
    }
    return TRUE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    QRect r = ToDeviceRect(*dc, x1, y1, x2, y2);
    if (r.isEmpty()) return TRUE;
    QPainter* p = Ready(*dc);
    if (!p) return TRUE;
    DevicePen pen = PenOf(*dc);
    // x3 and y3 are the full width and height of the corner ellipse, so they are halved into radii
    // after being capped at the rectangle's size. A corner width of 20 on a rectangle 12 wide
    // gives a radius of 6.
    qreal rx = std::min(std::abs(ToDeviceWidth(*dc, x3)), r.width()) / 2.0;
    qreal ry = std::min(std::abs(ToDeviceHeight(*dc, y3)), r.height()) / 2.0;
    QPainterPath path;
    // Fill and stroke share one path, so they meet along the middle of the pen. Without a pen the
    // default one-pixel outline shapes the fill.
    path.addRoundedRect(OutlineRect(r, pen.null ? DevicePen{} : pen), rx, ry);
    FillBrushPath(*dc, *p, path);
    if (pen.null) return TRUE;
    if (pen.width <= 1)
        StrokeThin(*dc, *p, path, pen);
    else
        StrokeWide(*dc, *p, path, pen);
    return TRUE;
}

// Works as RoundRect does: one path for fill and stroke, the thin stroke at one pixel and the wide
// one above that.
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    QRect r = ToDeviceRect(*dc, x1, y1, x2, y2);
    if (r.isEmpty()) return TRUE;
    QPainter* p = Ready(*dc);
    if (!p) return TRUE;
    DevicePen pen = PenOf(*dc);
    QPainterPath path;
    path.addEllipse(OutlineRect(r, pen.null ? DevicePen{} : pen));
    FillBrushPath(*dc, *p, path);
    if (pen.null) return TRUE;
    if (pen.width <= 1)
        StrokeThin(*dc, *p, path, pen);
    else
        StrokeWide(*dc, *p, path, pen);
    return TRUE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpRect || !pBrush) return;
    ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpRect) return;
    // The DC's background colour stays changed after the call. Code that needs the old colour must
    // save and restore it, as DrawEdge does.
    SetBkColor(clr);
    FillSolid(*dc, Normalized(*dc, *lpRect), clr);
}

// Negative cx or cy is allowed, because ToDeviceRect puts the corners in order. Draw3dRect relies
// on this for its right and bottom edges.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (lpRect && pBrush) ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

// Inverting the same rectangle a second time brings the old pixels back.
void CDC::InvertRect(LPCRECT lpRect)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpRect) return;
    QRect r = Normalized(*dc, *lpRect);
    if (r.isEmpty()) return;
    if (QPainter* p = Ready(*dc)) {
        CompositionScope scope(*p, QPainter::RasterOp_NotDestination);
        // The operation reads the target alone, so the white merely marks the area to invert.
        p->fillRect(r, Qt::white);
    }
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (!lpRect) return;
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top and left edges stop one short, leaving the top-right and bottom-left corners to the
    // second colour. The negative sizes reach inwards: with x 0 and cx 10, the right edge spans 10
    // back to 9, which is pixel column 9.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    GdiObject* r = pRgn ? GdiFromHandle(pRgn->m_hObject) : nullptr;
    GdiObject* b = pBrush ? GdiFromHandle(pBrush->m_hObject) : nullptr;
    if (!dc || !r || !b || r->kind != GdiKind::Region || b->kind != GdiKind::Brush) return FALSE;
    // The fill itself covers the whole bounding rectangle, so the shape comes from handing the
    // region to Ready. The region is used as device pixels; the mapping mode is not applied to it.
    if (QPainter* p = Ready(*dc, &r->region))
        FillWithBrush(*dc, *p, r->region.boundingRect(), *b, CopyMode());
    return TRUE;
}

// Uses the DC's own brush and rop2 mode, where FillRgn takes a brush and overwrites.
BOOL CDC::PaintRgn(CRgn* pRgn)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    GdiObject* r = pRgn ? GdiFromHandle(pRgn->m_hObject) : nullptr;
    if (!dc || !r || r->kind != GdiKind::Region) return FALSE;
    if (QPainter* p = Ready(*dc, &r->region)) FillBrushRect(*dc, *p, r->region.boundingRect());
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    QRect r = ToDeviceRect(*dc, x, y, x + nWidth, y + nHeight);
    // An empty rectangle gives no painter but still reaches the switch, so a supported operation
    // reports success and an unsupported one reports failure whatever the size.
    QPainter* p = r.isEmpty() ? nullptr : Ready(*dc);
    switch (dwRop) {
        case PATCOPY:
            if (p && dc->brushObj) FillWithBrush(*dc, *p, r, *dc->brushObj, CopyMode());
            return TRUE;
        // XORs the brush with the target, so the same call made twice restores the pixels.
        case PATINVERT:
            if (p && dc->brushObj)
                FillWithBrush(*dc, *p, r, *dc->brushObj, QPainter::RasterOp_SourceXorDestination);
            return TRUE;
        case DSTINVERT:
            if (p) {
                CompositionScope scope(*p, QPainter::RasterOp_NotDestination);
                p->fillRect(r, Qt::white);
            }
            return TRUE;
        case BLACKNESS:
            if (p) p->fillRect(r, Qt::black);
            return TRUE;
        case WHITENESS:
            if (p) p->fillRect(r, Qt::white);
            return TRUE;
        default:
            return FALSE;
    }
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
{
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    // The surface is prepared before dc->image is looked at, so the test below sees its state
    // after that call.
    if (dc) dc->PrepareSurface();
    if (!dc || !dc->image) return CLR_INVALID;
    QPoint d = ToDevice(*dc, x, y);
    // The clip test is done in device pixels, before baseTransform turns the point into image
    // coordinates. The second test is then needed because QImage::pixel must not be asked for a
    // point outside the image.
    if (!DrawableRegion(*dc).contains(d)) return CLR_INVALID;
    QPoint at = dc->baseTransform.map(d);
    if (!dc->image->rect().contains(at)) return CLR_INVALID;
    return FromQRgb(dc->image->pixel(at));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CLR_INVALID;
    QPoint d = ToDevice(*dc, x, y);
    QPainter* p = Ready(*dc);
    if (!p || !DrawableRegion(*dc).contains(d)) return CLR_INVALID;
    p->fillRect(QRect(d, QSize(1, 1)), DevColor(*dc, crColor));
    // The result is worked out from the requested colour and not read back from the surface.
    return RealColor(*dc, crColor);
}

// ---- API functions ----

int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiObject* b = GdiFromHandle(hbr);
    // The kind test turns away handles of other objects, such as a pen or a region, before
    // FillWithBrush uses them.
    if (!dc || !lprc || !b || b->kind != GdiKind::Brush) return FALSE;
    QRect r = ToDeviceRect(*dc, *lprc);
    if (r.isEmpty()) return TRUE;
    if (QPainter* p = Ready(*dc)) FillWithBrush(*dc, *p, r, *b, CopyMode());
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* dc = DcFromHandle(hdc);
    GdiObject* b = GdiFromHandle(hbr);
    if (!dc || !lprc || !b || b->kind != GdiKind::Brush) return FALSE;
    // This test is made on the logical rectangle, so one with swapped corners draws nothing here,
    // while FillRect has its corners put in order by the mapping.
    if (lprc->right <= lprc->left || lprc->bottom <= lprc->top) return TRUE;
    QRect r = ToDeviceRect(*dc, *lprc);
    QPainter* p = Ready(*dc);
    if (!p || r.isEmpty()) return TRUE;
    // The frame is one logical unit thick but at least one device pixel, so it does not vanish
    // when the mapping shrinks. The two directions can differ in thickness.
    int tx = std::max(1, ToDeviceWidth(*dc, 1)), ty = std::max(1, ToDeviceHeight(*dc, 1));
    // The upright sides fit between the top and bottom bars. For 10 by 6 pixels and a thickness of
    // 1 they are 4 high; in a frame too flat to have sides their height is zero or less and the
    // loop below skips them.
    const QRect parts[4] = {
        QRect(r.left(), r.top(), r.width(), ty),
        QRect(r.left(), r.bottom() + 1 - ty, r.width(), ty),
        QRect(r.left(), r.top() + ty, tx, r.height() - 2 * ty),
        QRect(r.right() + 1 - tx, r.top() + ty, tx, r.height() - 2 * ty),
    };
    for (const QRect& part : parts)
        if (part.width() > 0 && part.height() > 0) FillWithBrush(*dc, *p, part, *b, CopyMode());
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* lprc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !lprc) return FALSE;
    QRect r = ToDeviceRect(*dc, *lprc);
    QPainter* p = r.isEmpty() ? nullptr : Ready(*dc);
    if (!p) return TRUE;
    // Every other pixel of the frame (by the parity of x + y), each pixel once.
    std::vector<QRect> dots;
    // The parity uses device coordinates and not the distance from the corner, so the dots of
    // neighbouring frames fall on the same grid.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) dots.push_back(QRect(x, y, 1, 1));
    };
    for (int x = r.left(); x <= r.right(); ++x) dot(x, r.top());
    // A frame one pixel high has the same top and bottom row. Inverting that row twice would wipe
    // out its dots, hence the test; the one for the right column below has the same reason.
    if (r.bottom() > r.top())
        for (int x = r.left(); x <= r.right(); ++x) dot(x, r.bottom());
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() > r.left()) dot(r.right(), y);
    }
    // The dots are inverted, so drawing the same focus rectangle again removes it.
    CompositionScope scope(*p, QPainter::RasterOp_NotDestination);
    for (const QRect& d : dots) p->fillRect(d, Qt::white);
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    CDC* cdc = CDC::FromHandle(hdc);
    if (!cdc || !qrc) return FALSE;
    CRect r(qrc);
    // FillSolidRect changes the background colour on each call, so the caller's colour is kept
    // here and put back after the last fill.
    COLORREF savedBk = cdc->GetBkColor();
    // Draws one ring of the border just inside r and then shrinks r by the sides it drew, so the
    // next ring or the middle fits inside. BF_MONO wins over BF_FLAT, and both win over the raised
    // and sunken colours.
    auto ring = [&](UINT bits, COLORREF raisedTL, COLORREF raisedBR, COLORREF sunkenTL, COLORREF sunkenBR,
                    UINT raised) {
        // A ring that is not asked for also leaves r as it is, so an inner ring on its own sits at
        // the very edge.
        if (!(edge & bits)) return;
        COLORREF tl, br;
        if (grfFlags & BF_MONO) {
            tl = br = ::GetSysColor(COLOR_WINDOWFRAME);
        } else if (grfFlags & BF_FLAT) {
            tl = br = ::GetSysColor((bits & BDR_OUTER) ? COLOR_BTNSHADOW : COLOR_BTNFACE);
        } else if (edge & raised) {
            tl = raisedTL, br = raisedBR;
        } else {
            tl = sunkenTL, br = sunkenBR;
        }
        if (r.Width() <= 0 || r.Height() <= 0) return;
        // The top and left sides give up their last pixel when the neighbouring side is drawn too,
        // so that the shared corner takes the bottom-right colour.
        if (grfFlags & BF_TOP)
            cdc->FillSolidRect(r.left, r.top, r.Width() - ((grfFlags & BF_RIGHT) ? 1 : 0), 1, tl);
        if (grfFlags & BF_LEFT)
            cdc->FillSolidRect(r.left, r.top, 1, r.Height() - ((grfFlags & BF_BOTTOM) ? 1 : 0), tl);
        if (grfFlags & BF_RIGHT) cdc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        if (grfFlags & BF_BOTTOM) cdc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
        // Only the sides asked for move inwards. With both rings and all four sides, a span of 0
        // to 100 becomes 1 to 99 and then 2 to 98.
        if (grfFlags & BF_LEFT) ++r.left;
        if (grfFlags & BF_TOP) ++r.top;
        if (grfFlags & BF_RIGHT) --r.right;
        if (grfFlags & BF_BOTTOM) --r.bottom;
    };
    // The outer ring has to come first, since the inner one is placed by the r it leaves behind.
    ring(BDR_OUTER, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DDKSHADOW),
         ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT), BDR_RAISEDOUTER);
    ring(BDR_INNER, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW),
         ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DLIGHT), BDR_RAISEDINNER);
    if ((grfFlags & BF_MIDDLE) && r.Width() > 0 && r.Height() > 0)
        cdc->FillSolidRect(&r, ::GetSysColor((grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    cdc->SetBkColor(savedBk);
    // Hands back the area inside the drawn border, so the caller can lay out its contents there.
    if (grfFlags & BF_ADJUST) *qrc = r;
    return TRUE;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, void* pMesh, ULONG nMesh, ULONG ulMode)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !pVertex || !pMesh) return FALSE;
    // The two rectangle modes are handled; any other mode, triangles included, is refused before
    // anything is painted.
    if (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V) return FALSE;
    QPainter* p = Ready(*dc);
    const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
    for (ULONG m = 0; m < nMesh; ++m) {
        // Indices are checked as each rectangle is reached, so a bad one ends the call with FALSE
        // while the rectangles before it stay painted.
        if (rects[m].UpperLeft >= nVertex || rects[m].LowerRight >= nVertex) return FALSE;
        const TRIVERTEX& a = pVertex[rects[m].UpperLeft];
        const TRIVERTEX& b = pVertex[rects[m].LowerRight];
        QPoint pa = ToDevice(*dc, a.x, a.y), pb = ToDevice(*dc, b.x, b.y);
        // The colours run from the upper-left vertex to the lower-right one, whatever their order.
        bool horizontal = ulMode == GRADIENT_FILL_RECT_H;
        int from = horizontal ? pa.x() : pa.y(), to = horizontal ? pb.x() : pb.y();
        // One band is drawn for each device pixel along the gradient, so n is both the number of
        // bands and the divisor of the colour mix.
        int n = std::abs(to - from);
        int step = to >= from ? 1 : -1;
        int l = std::min(pa.x(), pb.x()), r = std::max(pa.x(), pb.x());
        int t = std::min(pa.y(), pb.y()), bt = std::max(pa.y(), pb.y());
        if (!p || n == 0 || r == l || bt == t) continue;
        for (int i = 0; i < n; ++i) {
            // Mixes the 16-bit channels first and then drops to 8 bits. From 0 to 65280 over 4
            // bands the results are 0, 63, 127 and 191: the first band has the exact start colour,
            // and the last stops one step short of the end colour.
            auto mix = [&](COLOR16 c1, COLOR16 c2) {
                long long v = c1 + (static_cast<long long>(c2) - c1) * i / n;
                return static_cast<int>(v >> 8);
            };
            QColor c = DevColor(*dc, RGB(mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue)));
            // The larger coordinate is exclusive, so a reversed gradient starts one pixel below
            // it: from 10 to 6 the bands lie at 9, 8, 7 and 6.
            int at = step > 0 ? from + i : from - 1 - i;
            QRect band = horizontal ? QRect(at, t, 1, bt - t) : QRect(l, at, r - l, 1);
            p->fillRect(band, c);
        }
    }
    return TRUE;
}
