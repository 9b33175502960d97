// Shared pieces of the context's implementation: coordinate mapping, the painter made ready for
// one operation, colours and pixel spans. Not for use outside platform/ui/gdi.
#pragma once

#include "platform/ui/gdi/DC.h"
#include "platform/ui/gdi/internal/FontEngine.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <string_view>
#include <vector>

namespace platform::ui::dcimpl {

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF FromQRgb(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// a * b / c rounded to the nearest, halves away from zero (as MulDiv); 0 when c is 0.
int MulDivRound(long long a, long long b, long long c);
// Logical to device coordinates and back (MulDiv rounding, as GDI).
QPoint ToDevice(const DcAttributes& a, int x, int y);
QPoint ToLogical(const DcAttributes& a, int x, int y);
// The device rectangle between two logical corners, ordered; right and bottom excluded.
QRect ToDeviceRect(const DcAttributes& a, int x1, int y1, int x2, int y2);
inline QRect ToDeviceRect(const DcAttributes& a, const RECT& r)
{
    return ToDeviceRect(a, r.left, r.top, r.right, r.bottom);
}
// Device pixels per logical unit.
double ScaleX(const DcAttributes& a);
double ScaleY(const DcAttributes& a);
int ToDeviceWidth(const DcAttributes& a, int w);
int ToDeviceHeight(const DcAttributes& a, int h);
int ToLogicalWidth(const DcAttributes& a, int w);
int ToLogicalHeight(const DcAttributes& a, int h);

// The surface is a monochrome bitmap: colours become black or white.
bool IsMono(const DeviceContext& dc);
// A colour as the surface shows it.
QColor DevColor(const DeviceContext& dc, COLORREF c);
COLORREF RealColor(const DeviceContext& dc, COLORREF c);

// The whole surface of the context, device coordinates.
QRect SurfaceRect(const DeviceContext& dc);
// Everything the context may draw on right now, device coordinates; empty when nothing.
QRegion DrawableRegion(const DeviceContext& dc);
// The painter ready for one operation in device coordinates: base transform, the context's clip
// (narrowed further by extraClip when given), antialiasing off, copy mode. nullptr: no drawing.
QPainter* Ready(DeviceContext& dc, const QRegion* extraClip = nullptr);
// Sets a composition mode for one drawing step and puts back plain painting after it, so the
// window layer's own painting on the same painter is not affected.
class CompositionScope
{
public:
    CompositionScope(QPainter& p, QPainter::CompositionMode mode) : m_p(p) { m_p.setCompositionMode(mode); }
    ~CompositionScope() { m_p.setCompositionMode(QPainter::CompositionMode_SourceOver); }
    CompositionScope(const CompositionScope&) = delete;
    CompositionScope& operator=(const CompositionScope&) = delete;

private:
    QPainter& m_p;
};

// The composition mode of a line-drawing mode; false for R2_NOP.
bool Rop2Mode(int rop2, QPainter::CompositionMode* mode);

// Fills a device rectangle with a brush object under the given composition mode.
void FillWithBrush(DeviceContext& dc, QPainter& p, const QRect& r, const GdiObject& brush,
                   QPainter::CompositionMode mode);
void FillWithBrush(DeviceContext& dc, QPainter& p, const QPainterPath& path, const GdiObject& brush,
                   QPainter::CompositionMode mode);

// The realised font of the context's selected font.
std::shared_ptr<const RealFont> CurrentFont(const DeviceContext& dc);

// A surface switch of a memory context: the painter follows the selected bitmap.
void BindSurface(DeviceContext& dc);

}  // namespace platform::ui::dcimpl

// Bodies of CDC's plain attribute setters and getters (dc: the context, or return the fallback).
#define QUENDAL_DC_SET(member, value)        \
    DeviceContext* dc = DcFromHandle(m_hDC); \
    if (!dc) return {};                      \
    auto old = dc->member;                   \
    dc->member = (value);                    \
    return old

#define QUENDAL_DC_GET(member, fallback)     \
    DeviceContext* dc = DcFromHandle(m_hDC); \
    return dc ? dc->member : (fallback)
