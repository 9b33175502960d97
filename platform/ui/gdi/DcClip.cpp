// The clip region of a context.
#include "platform/ui/gdi/DC.h"

#include "platform/ui/gdi/internal/DcInternal.h"

using namespace platform::ui;
using namespace platform::ui::dcimpl;

namespace {

// Keeps and queries a context's clip region, which is held in device coordinates. The methods that
// change it combine the current clip with a region or a mapped logical rectangle, store the result
// with hasClipRegion set, and return the complexity of DrawableRegion, not of the stored region
// alone. The queries test against that same drawable region.
int Complexity(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion CurrentClip(const DeviceContext& dc)
{
    // With no region selected the whole surface stands in, so excluding a rectangle from a fresh
    // context leaves the surface minus that rectangle.
    return dc.hasClipRegion ? dc.clipRegion : QRegion(SurfaceRect(dc));
}

}  // namespace

int CDC::SelectClipRgn(CRgn* pRgn)
{
    return SelectClipRgn(pRgn, RGN_COPY);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return ERROR;
    GdiObject* r = pRgn ? GdiFromHandle(pRgn->m_hObject) : nullptr;
    if (r && r->kind != GdiKind::Region) return ERROR;
    if (!r) {
        // A null region means "no clipping", which makes sense only for RGN_COPY; the combining
        // modes need an operand.
        if (nMode != RGN_COPY) return ERROR;
        dc->hasClipRegion = false;
        dc->clipRegion = QRegion();
    } else {
        QRegion current = CurrentClip(*dc);
        switch (nMode) {
            case RGN_AND:
                dc->clipRegion = current & r->region;
                break;
            case RGN_OR:
                dc->clipRegion = current | r->region;
                break;
            case RGN_XOR:
                dc->clipRegion = current ^ r->region;
                break;
            case RGN_DIFF:
                dc->clipRegion = current - r->region;
                break;
            case RGN_COPY:
                dc->clipRegion = r->region;
                break;
            default:
                // Leaves before hasClipRegion is set, so an unknown mode changes nothing.
                return ERROR;
        }
        dc->hasClipRegion = true;
    }
    return Complexity(DrawableRegion(*dc));
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return ERROR;
    dc->clipRegion = CurrentClip(*dc) & QRegion(ToDeviceRect(*dc, x1, y1, x2, y2));
    dc->hasClipRegion = true;
    return Complexity(DrawableRegion(*dc));
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return ERROR;
    dc->clipRegion = CurrentClip(*dc) - QRegion(ToDeviceRect(*dc, x1, y1, x2, y2));
    dc->hasClipRegion = true;
    return Complexity(DrawableRegion(*dc));
}

int CDC::OffsetClipRgn(int x, int y)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return ERROR;
    // The offsets are logical and get scaled to device units first. Without a selected region
    // there is nothing to move, yet the complexity is still reported.
    if (dc->hasClipRegion) dc->clipRegion.translate(ToDeviceWidth(*dc, x), ToDeviceHeight(*dc, y));
    return Complexity(DrawableRegion(*dc));
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc || !lpRect) return ERROR;
    QRegion visible = DrawableRegion(*dc);
    QRect b = visible.boundingRect();
    if (visible.isEmpty()) {
        *lpRect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // The + 1 turns the last pixel inside into GDI's exclusive edge: device columns 0 to 99 give
    // right = 100 when the units match. Min and max keep the rectangle ordered when the mapping
    // reverses an axis.
    QPoint p = ToLogical(*dc, b.left(), b.top()), q = ToLogical(*dc, b.right() + 1, b.bottom() + 1);
    *lpRect =
        RECT{std::min(p.x(), q.x()), std::min(p.y(), q.y()), std::max(p.x(), q.x()), std::max(p.y(), q.y())};
    return Complexity(visible);
}

BOOL CDC::PtVisible(int x, int y) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    return dc && DrawableRegion(*dc).contains(ToDevice(*dc, x, y));
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    // One shared pixel is enough; the rectangle need not be wholly visible.
    return dc && lpRect && DrawableRegion(*dc).intersects(ToDeviceRect(*dc, *lpRect));
}
