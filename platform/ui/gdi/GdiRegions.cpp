// Regions: creation, combination and tests, CRgn.
#include "platform/ui/gdi/GdiObjects.h"

#include "platform/ui/gdi/internal/GdiInternal.h"

#include <QPainterPath>
#include <algorithm>

namespace platform::ui {

namespace {

// Builds GDI regions on QRegion and implements both the handle functions and the CRgn members over
// them. Creation wraps a QRegion in a GdiObject and registers it for a handle; later calls resolve
// the handle back through RegionOf and read or replace the stored region in place, so the handle
// stays the same. Coordinates arrive with exclusive right and bottom edges, while QRect counts its
// last pixel as inside, so FromCorners and GetRgnBox convert between the two.
std::shared_ptr<GdiObject> MakeRegion(QRegion region)
{
    auto o = std::make_shared<GdiObject>(GdiKind::Region);
    o->region = std::move(region);
    return o;
}

QRegion ToRegion(const QPainterPath& path)
{
    // toPolygon rounds the flattened outline to whole device pixels, since QRegion holds integer
    // coordinates.
    return QRegion(path.toFillPolygon().toPolygon());
}

// Classifies by the number of rectangles QRegion needs: an L shape takes two and is COMPLEXREGION.
int Complexity(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts corners in either order. (30, 50, 10, 20) becomes left 10, top 20, right 29, bottom 49,
// which is 20 by 30 pixels. Equal x or y values give an empty rectangle.
QRect FromCorners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

// Checks the kind as well as the handle, so a pen or font handle yields nullptr and callers report
// failure.
GdiObject* RegionOf(HRGN h)
{
    GdiObject* o = GdiFromHandle(h);
    return (o && o->kind == GdiKind::Region) ? o : nullptr;
}

}  // namespace

}  // namespace platform::ui

using namespace platform::ui;
using namespace platform::ui::gdiimpl;

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return static_cast<HRGN>(AddGdiObject(MakeRegion(QRegion(FromCorners(x1, y1, x2, y2)))));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return static_cast<HRGN>(
        AddGdiObject(MakeRegion(QRegion(FromCorners(x1, y1, x2, y2), QRegion::Ellipse))));
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h)
{
    QRect r = FromCorners(x1, y1, x2, y2);
    QPainterPath path;
    // w and h are the full width and height of the corner ellipse, but Qt takes radii. Dividing by
    // 2.0 keeps halves: a width of 15 gives 7.5.
    path.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height()), w / 2.0, h / 2.0);
    return static_cast<HRGN>(AddGdiObject(MakeRegion(ToRegion(path))));
}

HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode)
{
    if (!pptl || cPoint < 2) return nullptr;
    QPolygon poly;
    for (int i = 0; i < cPoint; ++i) poly << QPoint(pptl[i].x, pptl[i].y);
    QPainterPath path;
    path.addPolygon(poly);
    path.setFillRule(iMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return static_cast<HRGN>(AddGdiObject(MakeRegion(ToRegion(path))));
}

// The destination must already be a region and may also be a source, because each operation builds
// its result before the assignment.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    GdiObject* d = RegionOf(hrgnDst);
    GdiObject* a = RegionOf(hrgnSrc1);
    GdiObject* b = RegionOf(hrgnSrc2);
    // RGN_COPY reads only the first source, so the second may be null there.
    if (!d || !a || (iMode != RGN_COPY && !b)) return ERROR;
    switch (iMode) {
        case RGN_AND:
            d->region = a->region.intersected(b->region);
            break;
        case RGN_OR:
            d->region = a->region.united(b->region);
            break;
        case RGN_XOR:
            d->region = a->region.xored(b->region);
            break;
        case RGN_DIFF:
            d->region = a->region.subtracted(b->region);
            break;
        case RGN_COPY:
            d->region = a->region;
            break;
        default:
            // An unknown mode leaves the destination unchanged.
            return ERROR;
    }
    return Complexity(d->region);
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    GdiObject* r = RegionOf(hrgn);
    if (!r) return ERROR;
    r->region.translate(x, y);
    return Complexity(r->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    GdiObject* r = RegionOf(hrgn);
    return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect)
{
    GdiObject* r = RegionOf(hrgn);
    if (!r || !lprect) return FALSE;
    QRect q = FromCorners(lprect->left, lprect->top, lprect->right, lprect->bottom);
    // A rectangle without width or height hits nothing, even inside the region. Comparing with !=
    // still lets reversed corners through.
    return lprect->right != lprect->left && lprect->bottom != lprect->top && r->region.intersects(q);
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    GdiObject* r = RegionOf(hrgn);
    if (!r || !lprc) return ERROR;
    // Adding 1 restores the exclusive edges: an inner right of 29 is returned as 30. An empty
    // region gives all zeros.
    QRect b = r->region.boundingRect();
    *lprc = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return Complexity(r->region);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    GdiObject* r = RegionOf(hrgn);
    if (!r) return FALSE;
    r->region = QRegion(FromCorners(left, top, right, bottom));
    return TRUE;
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    GdiObject* a = RegionOf(hrgn1);
    GdiObject* b = RegionOf(hrgn2);
    // An invalid handle equals nothing, not even itself, while two empty regions are equal.
    return a && b && a->region == b->region;
}

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    // A null rectangle returns FALSE before anything is attached.
    return lpRect && CreateEllipticRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode)
{
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    // The :: prefix is needed because the member hides the global function of the same name. Null
    // objects become null handles for the global function to check.
    return ::CombineRgn(*this, pRgn1 ? static_cast<HRGN>(*pRgn1) : nullptr,
                        pRgn2 ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}

// This object must already hold a region, since the copy replaces its contents and creates no
// handle.
int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    return pRgn && ::EqualRgn(*this, *pRgn);
}

int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn(*this, x, y);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return ::RectInRegion(*this, lpRect);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return ::GetRgnBox(*this, lpRect);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    ::SetRectRgn(*this, x1, y1, x2, y2);
}

CRgn* CRgn::FromHandle(HRGN h)
{
    return TypedWrapper<CRgn>(h, GdiKind::Region);
}
