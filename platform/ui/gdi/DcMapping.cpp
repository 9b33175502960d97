// Logical and device coordinates: the mapping modes, window and viewport origins and extents.
#include "platform/ui/gdi/DC.h"

#include "platform/ui/gdi/internal/DcInternal.h"

#include <cmath>
#include <cstdlib>

namespace platform::ui::dcimpl {

namespace {

// Equal extents on both axes mean a scale of one, whatever their value, so the conversions can
// just shift by the origins without dividing or rounding.
bool Identity(const DcAttributes& a)
{
    return a.windowExt.cx == a.viewportExt.cx && a.windowExt.cy == a.viewportExt.cy;
}

}  // namespace

// Computes a * b / c rounded to the nearest integer, halves away from zero: 7 * 1 / 2 gives 4 and
// -7 * 1 / 2 gives -4. A zero divisor gives 0.
int MulDivRound(long long a, long long b, long long c)
{
    if (c == 0) return 0;
    long long n = a * b;
    // The division truncates towards zero, so the correction below steps away from zero, with its
    // direction taken from the signs of n and c.
    long long q = n / c, r = n % c;
    if (2 * std::llabs(r) >= std::llabs(c)) q += ((n < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

// Subtracts the window origin in logical units, scales, then adds the viewport origin in pixels;
// the order matters because the origins have different units. With extents 254 and -96, a logical
// y of 254 becomes -96, so y grows upwards.
QPoint ToDevice(const DcAttributes& a, int x, int y)
{
    if (Identity(a)) return QPoint(x - a.windowOrg.x + a.viewportOrg.x, y - a.windowOrg.y + a.viewportOrg.y);
    return QPoint(MulDivRound(x - a.windowOrg.x, a.viewportExt.cx, a.windowExt.cx) + a.viewportOrg.x,
                  MulDivRound(y - a.windowOrg.y, a.viewportExt.cy, a.windowExt.cy) + a.viewportOrg.y);
}

// Reverses ToDevice, but rounding can lose detail: at 96 pixels to 254 units, logical 1 maps to
// pixel 0, which maps back to 0.
QPoint ToLogical(const DcAttributes& a, int x, int y)
{
    if (Identity(a)) return QPoint(x - a.viewportOrg.x + a.windowOrg.x, y - a.viewportOrg.y + a.windowOrg.y);
    return QPoint(MulDivRound(x - a.viewportOrg.x, a.windowExt.cx, a.viewportExt.cx) + a.windowOrg.x,
                  MulDivRound(y - a.viewportOrg.y, a.windowExt.cy, a.viewportExt.cy) + a.windowOrg.y);
}

QRect ToDeviceRect(const DcAttributes& a, int x1, int y1, int x2, int y2)
{
    // Negative extents or swapped arguments can reverse the corners, so they are sorted after
    // mapping. The size is the plain difference, which leaves the right and bottom edges out, and
    // equal corners give an empty rectangle.
    QPoint p = ToDevice(a, x1, y1), q = ToDevice(a, x2, y2);
    int l = std::min(p.x(), q.x()), r = std::max(p.x(), q.x());
    int t = std::min(p.y(), q.y()), b = std::max(p.y(), q.y());
    return QRect(l, t, r - l, b - t);
}

// The sign is kept, so a negative scale marks a mirrored axis. A zero window extent counts as a
// scale of one.
double ScaleX(const DcAttributes& a)
{
    return a.windowExt.cx ? static_cast<double>(a.viewportExt.cx) / a.windowExt.cx : 1.0;
}

double ScaleY(const DcAttributes& a)
{
    return a.windowExt.cy ? static_cast<double>(a.viewportExt.cy) / a.windowExt.cy : 1.0;
}

// Maps a length and not a position: origins play no part, and absolute extents keep the sign of w
// even on a mirrored axis. With 254 units to 96 pixels, 10 becomes 3.78, so 4.
int ToDeviceWidth(const DcAttributes& a, int w)
{
    return Identity(a) ? w : MulDivRound(w, std::abs(a.viewportExt.cx), std::abs(a.windowExt.cx));
}

int ToDeviceHeight(const DcAttributes& a, int h)
{
    return Identity(a) ? h : MulDivRound(h, std::abs(a.viewportExt.cy), std::abs(a.windowExt.cy));
}

int ToLogicalWidth(const DcAttributes& a, int w)
{
    return Identity(a) ? w : MulDivRound(w, std::abs(a.windowExt.cx), std::abs(a.viewportExt.cx));
}

int ToLogicalHeight(const DcAttributes& a, int h)
{
    return Identity(a) ? h : MulDivRound(h, std::abs(a.windowExt.cy), std::abs(a.viewportExt.cy));
}

}  // namespace platform::ui::dcimpl

using namespace platform::ui;
using namespace platform::ui::dcimpl;

namespace {

// Units per inch of the fixed mapping modes.
int UnitsPerInch(int mode)
{
    // Zero means the mode has no fixed scale; SetMapMode uses that to tell the two groups apart.
    switch (mode) {
        case MM_LOMETRIC:
            return 254;
        case MM_HIMETRIC:
            return 2540;
        case MM_LOENGLISH:
            return 100;
        case MM_HIENGLISH:
            return 1000;
        case MM_TWIPS:
            return 1440;
        default:
            return 0;
    }
}

// MM_ISOTROPIC keeps one unit the same size both ways: the viewport extent that would make the
// larger scale shrinks to the smaller one.
void AdjustIsotropic(DcAttributes& a)
{
    // With a window of 100 by 100 and a viewport of 200 by 50 the scales are 2 and 0.5, so the
    // viewport's cx shrinks to 50. Its sign is kept, and the minimum of 1 stops an extent from
    // becoming zero, which would break the mapping back.
    if (a.mapMode != MM_ISOTROPIC || !a.windowExt.cx || !a.windowExt.cy) return;
    double sx = std::abs(static_cast<double>(a.viewportExt.cx) / a.windowExt.cx);
    double sy = std::abs(static_cast<double>(a.viewportExt.cy) / a.windowExt.cy);
    if (sx > sy) {
        int cx = std::max(1, static_cast<int>(std::lround(sy * std::abs(a.windowExt.cx))));
        a.viewportExt.cx = a.viewportExt.cx < 0 ? -cx : cx;
    } else if (sy > sx) {
        int cy = std::max(1, static_cast<int>(std::lround(sx * std::abs(a.windowExt.cy))));
        a.viewportExt.cy = a.viewportExt.cy < 0 ? -cy : cy;
    }
}

}  // namespace

int CDC::SetMapMode(int nMapMode)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC) return 0;
    int old = dc->mapMode;
    dc->mapMode = nMapMode;
    if (nMapMode == MM_TEXT) {
        dc->windowExt = SIZE{1, 1};
        dc->viewportExt = SIZE{1, 1};
    } else if (int u = UnitsPerInch(nMapMode)) {
        // One inch of logical units spans one inch of device pixels, and the negative y extent
        // makes y grow upwards. The origins are left as they were.
        dc->windowExt = SIZE{u, u};
        dc->viewportExt = SIZE{dc->info.dpiX, -dc->info.dpiY};
    } else if (nMapMode == MM_ISOTROPIC && UnitsPerInch(old) == 0) {
        // These starting extents are set when the old mode had no fixed scale. Coming from a fixed
        // mode its extents are kept, and MM_ANISOTROPIC keeps the current ones in either case.
        dc->windowExt = SIZE{254, 254};
        dc->viewportExt = SIZE{dc->info.dpiX, -dc->info.dpiY};
        AdjustIsotropic(*dc);
    }
    return old;
}

int CDC::GetMapMode() const
{
    QUENDAL_DC_GET(mapMode, 0);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CPoint();
    CPoint old(dc->viewportOrg);
    dc->viewportOrg = POINT{x, y};
    return old;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    // Goes through the getter and setter, so the offset is in device units and the origin from
    // before the move is returned.
    CPoint old = GetViewportOrg();
    SetViewportOrg(old.x + nWidth, old.y + nHeight);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? CPoint(dc->viewportOrg) : CPoint();
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CPoint();
    CPoint old(dc->windowOrg);
    dc->windowOrg = POINT{x, y};
    return old;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    CPoint old = GetWindowOrg();
    SetWindowOrg(old.x + nWidth, old.y + nHeight);
    return old;
}

CPoint CDC::GetWindowOrg() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? CPoint(dc->windowOrg) : CPoint();
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CSize();
    CSize old(dc->viewportExt);
    // Extents can be changed in the two free modes; elsewhere the call just returns the current
    // ones. Zero is refused because the conversions divide by the extents.
    if ((dc->mapMode == MM_ISOTROPIC || dc->mapMode == MM_ANISOTROPIC) && cx && cy) {
        dc->viewportExt = SIZE{cx, cy};
        // In MM_ISOTROPIC the stored extent may come out smaller than requested. The fit uses the
        // window extent of this moment, so set the window extent before the viewport extent.
        AdjustIsotropic(*dc);
    }
    return old;
}

CSize CDC::GetViewportExt() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? CSize(dc->viewportExt) : CSize();
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return CSize();
    CSize old(dc->windowExt);
    if ((dc->mapMode == MM_ISOTROPIC || dc->mapMode == MM_ANISOTROPIC) && cx && cy) {
        dc->windowExt = SIZE{cx, cy};
        // Adjusts the viewport and not the window extent just set. An earlier shrink is not
        // undone, since the originally requested viewport size is not kept.
        AdjustIsotropic(*dc);
    }
    return old;
}

CSize CDC::GetWindowExt() const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc ? CSize(dc->windowExt) : CSize();
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpPoints) return;
    for (int i = 0; i < nCount; ++i) {
        QPoint p = ToDevice(*dc, lpPoints[i].x, lpPoints[i].y);
        lpPoints[i] = POINT{p.x(), p.y()};
    }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    // Treats the rectangle's four fields as two points, left-top and right-bottom. The corners are
    // not sorted afterwards, so with y growing upwards top can end up larger than bottom.
    LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpSize) return;
    // Sizes are scaled without the origins and keep their sign, unlike points.
    lpSize->cx = ToDeviceWidth(*dc, lpSize->cx);
    lpSize->cy = ToDeviceHeight(*dc, lpSize->cy);
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpPoints) return;
    // Converts in place, point by point; a count of zero or less changes nothing.
    for (int i = 0; i < nCount; ++i) {
        QPoint p = ToLogical(*dc, lpPoints[i].x, lpPoints[i].y);
        lpPoints[i] = POINT{p.x(), p.y()};
    }
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpSize) return;
    lpSize->cx = ToLogicalWidth(*dc, lpSize->cx);
    lpSize->cy = ToLogicalHeight(*dc, lpSize->cy);
}
