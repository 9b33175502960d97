// Bitmap transfers of CDC: BitBlt, StretchBlt and TransparentBlt.

#include "platform/ui/gdi/DC.h"

#include "platform/ui/gdi/internal/DcInternal.h"

#include <algorithm>
#include <cstdlib>

using namespace platform::ui;
using namespace platform::ui::dcimpl;

namespace {

// Copies rectangles of pixels between contexts, combining source, destination and brush by raster
// op. The CDC methods turn logical arguments into device rectangles and pass them to Transfer,
// which does the work. An op that needs no source goes to PatBlt. Otherwise the source is either
// drawn straight from its image or copied out, converted between colour and monochrome, mirrored,
// brushed, keyed and scaled, in that order, before the destination's painter draws it. Text
// colour, background colours, brush and stretch mode come from the contexts at the time of the
// call.
bool NeedsSource(DWORD rop)
{
    switch (rop) {
        case PATCOPY:
        case PATINVERT:
        case DSTINVERT:
        case BLACKNESS:
        case WHITENESS:
            return false;
        default:
            return true;
    }
}

// Picks the painter mode that computes the op bit by bit. With source 0xF0 and destination 0xCC,
// SRCERASE gives 0xF0 & 0x33 = 0x30, and MERGEPAINT gives 0x0F | 0xCC = 0xCF. On false, mode stays
// unset, so the caller must test the result first.
bool SourceMode(DWORD rop, QPainter::CompositionMode* mode)
{
    using M = QPainter::CompositionMode;
    switch (rop) {
        case SRCCOPY:
            *mode = M::CompositionMode_Source;
            return true;
        case SRCAND:
            *mode = M::RasterOp_SourceAndDestination;
            return true;
        case SRCPAINT:
            *mode = M::RasterOp_SourceOrDestination;
            return true;
        case SRCINVERT:
            *mode = M::RasterOp_SourceXorDestination;
            return true;
        case SRCERASE:
            *mode = M::RasterOp_SourceAndNotDestination;
            return true;
        case NOTSRCCOPY:
            *mode = M::RasterOp_NotSource;
            return true;
        case NOTSRCERASE:
            *mode = M::RasterOp_NotSourceAndNotDestination;
            return true;
        case MERGEPAINT:
            *mode = M::RasterOp_NotSourceOrDestination;
            return true;
        case MERGECOPY:
            *mode = M::CompositionMode_Source;
            return true;  // the source and-ed with the brush first
        default:
            return false;
    }
}

// The source pixels of a device rectangle of a context, deep-copied; null when unreadable.
QImage SourcePixels(const DeviceContext& src, const QRect& r)
{
    if (!src.image) return QImage();
    QRect at = src.baseTransform.mapRect(r);
    QImage img(r.size(), QImage::Format_RGB32);
    // Parts of the rectangle outside the source surface read as black. If it starts at x = -2, the
    // copied part lands at x = 2 and columns 0 and 1 keep this fill.
    img.fill(0xFF000000u);
    QRect inside = at & src.image->rect();
    if (inside.isEmpty()) return img;
    QImage part = src.image->copy(inside).convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(inside.topLeft() - at.topLeft(), part);
    return img;
}

// Colour and monochrome meet as GDI has them meet: a colour source becomes white where it has
// the source's background colour and black elsewhere; a monochrome source draws its black in the
// destination's text colour and its white in the destination's background colour.
void ConvertDepth(const DeviceContext& src, const DeviceContext& dst, QImage& img)
{
    bool srcMono = IsMono(src), dstMono = IsMono(dst);
    // Contexts of the same depth need no conversion, so two monochrome ones copy their pixels
    // unchanged.
    if (srcMono == dstMono) return;
    // The alpha byte is masked off here and in the loop, so only red, green and blue decide a
    // match.
    QRgb bk = ToQColor(src.bkColor).rgb() & 0x00FFFFFF;
    QRgb fg = ToQColor(dst.textColor).rgb(), bg = ToQColor(dst.bkColor).rgb();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (!srcMono)
                line[x] = (line[x] & 0x00FFFFFF) == bk ? 0xFFFFFFFFu : 0xFF000000u;
            else
                line[x] = (line[x] & 0x00FFFFFF) ? bg : fg;
        }
    }
}

BOOL Transfer(DeviceContext& dst, const QRect& target, bool flipX, bool flipY, DeviceContext* src,
              const QRect& source, DWORD rop, bool smooth, const COLORREF* transparent)
{
    if (!NeedsSource(rop)) {
        CDC* cdc = CDC::FromHandle(dst.handle);
        // PatBlt takes logical coordinates, so the device rectangle is mapped back. QRect's right
        // and bottom are the last pixels inside, hence the + 1 to reach the exclusive edge.
        QPoint l = ToLogical(dst, target.left(), target.top());
        QPoint q = ToLogical(dst, target.right() + 1, target.bottom() + 1);
        return cdc && cdc->PatBlt(l.x(), l.y(), q.x() - l.x(), q.y() - l.y(), rop);
    }
    QPainter::CompositionMode mode;
    // An op outside SourceMode's table fails even for an empty rectangle, while a known op with
    // nothing to copy succeeds.
    if (!src || !SourceMode(rop, &mode)) return FALSE;
    if (target.isEmpty() || source.isEmpty()) return TRUE;
    // A plain copy between two colour surfaces reads the source where it stands: a copy of a
    // large picture (the preview's page, every paint) would cost more than all its drawing.
    if (rop == SRCCOPY && src != &dst && src->image && !flipX && !flipY && !transparent && !IsMono(*src) &&
        !IsMono(dst) && target.size() == source.size()) {
        const QRect at = src->baseTransform.mapRect(source);
        // The direct draw needs the source rectangle wholly inside the image, since only
        // SourcePixels fills the outside with black. Other pixel formats also take the longer
        // path, which converts them to RGB32.
        if (src->image->rect().contains(at) && src->image->format() == QImage::Format_RGB32) {
            QPainter* p = Ready(dst);
            // Having no painter to draw with counts as success, here and below; FALSE is kept for
            // a missing or unreadable source and for unknown ops.
            if (!p) return TRUE;
            CompositionScope scope(*p, QPainter::CompositionMode_Source);
            p->drawImage(target.topLeft(), *src->image, at);
            return TRUE;
        }
    }
    // The deep copy lets a context be its own source: overlapping rectangles can't read pixels
    // this transfer has already written.
    QImage img = SourcePixels(*src, source);
    if (img.isNull()) return FALSE;
    ConvertDepth(*src, dst, img);
    if (flipX || flipY) img = img.mirrored(flipX, flipY);
    // MERGECOPY ands the brush into the copy, then draws it as a plain copy. This follows the
    // mirroring so that the brush pattern isn't mirrored too. With a hollow brush or none, the op
    // acts like SRCCOPY.
    if (rop == MERGECOPY && dst.brushObj && dst.brushObj->kind == GdiKind::Brush && !dst.brushObj->hollow) {
        QPainter bp(&img);
        FillWithBrush(dst, bp, img.rect(), *dst.brushObj, QPainter::RasterOp_SourceAndDestination);
    }
    if (transparent) {
        // Key pixels become fully transparent and the mode changes to SourceOver, so the
        // destination shows through them. Keying comes before scaling because the match is exact
        // and a blended pixel would miss it.
        QRgb key = ToQColor(*transparent).rgb() & 0x00FFFFFF;
        img = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0x00FFFFFF) == key) line[x] = 0;
        }
        mode = QPainter::CompositionMode_SourceOver;
    }
    QPainter* p = Ready(dst);
    if (!p) return TRUE;
    CompositionScope scope(*p, mode);
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (target.size() == img.size())
        p->drawImage(target.topLeft(), img);
    else
        p->drawImage(target, img.scaled(target.size(), Qt::IgnoreAspectRatio,
                                        smooth ? Qt::SmoothTransformation : Qt::FastTransformation));
    return TRUE;
}

// The device rectangle of a logical origin and extent, and whether the extent runs backwards.
QRect DeviceSpan(const DcAttributes& a, int x, int y, int w, int h, bool* flipX, bool* flipY)
{
    // The far corner is mapped as a point, so a negative extent or a reversed axis shows up as q
    // before p. With device equal to logical coordinates, x = 10 and w = -4 give p = 10 and q = 6:
    // flipX is set and the span covers pixels 6 to 9. A zero extent gives an empty rectangle.
    QPoint p = ToDevice(a, x, y), q = ToDevice(a, x + w, y + h);
    *flipX = q.x() < p.x();
    *flipY = q.y() < p.y();
    return QRect(QPoint(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
                 QPoint(std::max(p.x(), q.x()) - 1, std::max(p.y(), q.y()) - 1));
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    DeviceContext* src = pSrcDC ? DcFromHandle(pSrcDC->m_hDC) : nullptr;
    bool fx, fy;
    QRect target = DeviceSpan(*dc, x, y, nWidth, nHeight, &fx, &fy);
    // Without a source context only the ops that NeedsSource rejects can succeed; Transfer returns
    // FALSE for the rest.
    if (!src) return Transfer(*dc, target, false, false, nullptr, QRect(), dwRop, false, nullptr);
    // Without scaling, the source is a rectangle of the target's size at the source point.
    QRect source(ToDevice(*src, xSrc, ySrc), target.size());
    return Transfer(*dc, target, false, false, src, source, dwRop, false, nullptr);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    if (!dc) return FALSE;
    DeviceContext* src = pSrcDC ? DcFromHandle(pSrcDC->m_hDC) : nullptr;
    bool fx, fy, sfx = false, sfy = false;
    QRect target = DeviceSpan(*dc, x, y, nWidth, nHeight, &fx, &fy);
    QRect source;
    if (src) source = DeviceSpan(*src, xSrc, ySrc, nSrcWidth, nSrcHeight, &sfx, &sfy);
    // Mirroring is needed only when one side runs backwards and the other doesn't; two reversals
    // cancel out. Only the destination's HALFTONE mode asks for smooth scaling.
    return Transfer(*dc, target, fx != sfx, fy != sfy, src, source, dwRop, dc->stretchMode == HALFTONE,
                    nullptr);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                         int ySrc, int nSrcWidth, int nSrcHeight, UINT crTransparent)
{
    DeviceContext* dc = DcFromHandle(m_hDC);
    DeviceContext* src = pSrcDC ? DcFromHandle(pSrcDC->m_hDC) : nullptr;
    // Unlike StretchBlt, negative extents are refused instead of mirroring the picture.
    if (!dc || !src || nDestWidth < 0 || nDestHeight < 0 || nSrcWidth < 0 || nSrcHeight < 0) return FALSE;
    bool fx, fy;
    QRect target = DeviceSpan(*dc, xDest, yDest, nDestWidth, nDestHeight, &fx, &fy);
    QRect source = DeviceSpan(*src, xSrc, ySrc, nSrcWidth, nSrcHeight, &fx, &fy);
    COLORREF key = crTransparent & 0x00FFFFFF;
    // Smoothing stays off whatever the stretch mode, so scaling doesn't blend key pixels into
    // their neighbours.
    return Transfer(*dc, target, false, false, src, source, SRCCOPY, false, &key);
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    CDC* dc = CDC::FromHandle(hdc);
    return dc && dc->BitBlt(x, y, cx, cy, CDC::FromHandle(hdcSrc), x1, y1, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop)
{
    CDC* dc = CDC::FromHandle(hdcDest);
    return dc &&
           dc->StretchBlt(xDest, yDest, wDest, hDest, CDC::FromHandle(hdcSrc), xSrc, ySrc, wSrc, hSrc, rop);
}
