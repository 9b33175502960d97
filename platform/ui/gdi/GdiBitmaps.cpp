// Bitmaps: creation, the picture decoder and the resource loader, CBitmap.
#include "platform/ui/gdi/GdiObjects.h"

#include "platform/base/Resources.h"
#include "platform/base/WinError.h"

#include "platform/ui/gdi/DC.h"
#include "platform/ui/gdi/internal/GdiInternal.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdlib>
#include <map>
#include <mutex>

namespace platform::ui {

namespace {

// The depth is only recorded for later queries; the pixels are stored 32 bits wide whatever
// bitsPixel says. Alpha survives when the source has an alpha channel and the depth is 32, so a
// picture with alpha passed in with depth 24 becomes Format_RGB32 and loses its transparency.
std::shared_ptr<GdiObject> MakeBitmap(QImage image, int bitsPixel)
{
    auto o = std::make_shared<GdiObject>(GdiKind::Bitmap);
    o->alpha = image.hasAlphaChannel() && bitsPixel == 32;
    o->image = image.convertToFormat(o->alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    o->bitsPixel = bitsPixel;
    return o;
}

BitmapResourceLoader& Loader()
{
    static BitmapResourceLoader loader;
    return loader;
}

}  // namespace

HBITMAP CreateBitmapHandle(const QImage& image, int bitsPixel)
{
    if (image.isNull()) return nullptr;
    return static_cast<HBITMAP>(AddGdiObject(MakeBitmap(image, bitsPixel)));
}

void SetBitmapResourceLoader(BitmapResourceLoader loader)
{
    Loader() = std::move(loader);
}

namespace {

// An uncompressed 24-bit BMP; FALSE for any other picture.
bool DecodeRgbBmp(const QByteArray& data, QImage* image)
{
    // 54 bytes are the 14-byte file header plus a 40-byte info header, so the fixed offsets read
    // below, up to byte 33, stay inside the data.
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const auto* d = reinterpret_cast<const unsigned char*>(data.constData());
    auto u16 = [d](int i) { return static_cast<quint32>(d[i] | (d[i + 1] << 8)); };
    auto u32 = [d](int i) { return static_cast<quint32>(d[i] | (d[i + 1] << 8) | (d[i + 2] << 16)) | (quint32{d[i + 3]} << 24); };
    const quint32 offBits = u32(10);
    const auto width = static_cast<qint32>(u32(18));
    const auto height = static_cast<qint32>(u32(22));
    if (u32(14) < 40 || u16(26) != 1 || u16(28) != 24 || u32(30) != 0 /* BI_RGB */) return false;
    // Checked before std::abs, which could not represent the negation of the smallest qint32. A
    // negative height is legal and marks rows stored top to bottom.
    if (width <= 0 || width > 0x8000 || height == 0 || height < -0x8000 || height > 0x8000) return false;
    const int rows = std::abs(height);
    // BMP rows are padded to 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives 16. The
    // 64-bit type keeps stride * rows from overflowing at the largest sizes let through above.
    const qint64 stride = (static_cast<qint64>(width) * 3 + 3) & ~qint64{3};
    if (offBits < 54 || offBits + stride * rows > data.size()) return false;
    QImage img(width, rows, QImage::Format_RGB32);
    if (img.isNull()) return false;
    for (int y = 0; y < rows; ++y) {
        // With a positive height the file starts at the bottom row: of 3 rows, y = 0 reads file
        // row 2.
        const unsigned char* src = d + offBits + stride * (height > 0 ? rows - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x, src += 3) out[x] = qRgb(src[2], src[1], src[0]);
    }
    *image = img;
    return true;
}

}  // namespace

bool DecodePicture(const QByteArray& data, QImage* image, int* bitsPixel)
{
    // The program's own bitmaps are uncompressed 24-bit BMPs: read at once, without the image
    // reader's search through its format plugins.
    if (DecodeRgbBmp(data, image)) {
        *bitsPixel = 24;
        return true;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (data.startsWith("\x89PNG\r\n\x1a\n")) reader.setFormat("png");
    QImage img = reader.read();
    if (img.isNull()) return false;
    int bpp;
    // The depth comes from the BMP header, since the format Qt decodes into need not match the
    // file's. 30 bytes cover the last byte read, at 29.
    if (data.size() >= 30 && data[0] == 'B' && data[1] == 'M') {
        auto u8 = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(data[i])); };
        unsigned headerSize = u8(14) | (u8(15) << 8) | (u8(16) << 16) | (u8(17) << 24);
        // A 12-byte header has 16-bit width and height, which puts the bit count at 14 + 4 + 2 + 2
        // + 2 = 24; with 32-bit sizes it is at 14 + 4 + 4 + 4 + 2 = 28.
        int at = headerSize == 12 ? 24 : 28;
        bpp = static_cast<int>(u8(at) | (u8(at + 1) << 8));
    } else if (img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB) {
        bpp = 1;
    } else if (img.format() == QImage::Format_Indexed8) {
        bpp = img.colorCount() <= 16 ? 4 : 8;
    } else {
        bpp = img.hasAlphaChannel() ? 32 : 24;
    }
    bool alpha = img.hasAlphaChannel() && bpp == 32;
    *image = img.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    *bitsPixel = bpp;
    return true;
}

}  // namespace platform::ui

using namespace platform::ui;
using namespace platform::ui::gdiimpl;

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1) return nullptr;
    int bpp = static_cast<int>(nBitCount);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    // A zero size still gives one black pixel; the copy loops below run on nWidth and nHeight, so
    // nothing is read from lpBits then.
    int w = std::max(1, nWidth), h = std::max(1, nHeight);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF000000u);
    // For depths 4, 8 and 16 lpBits is not read, and the bitmap stays black.
    if (lpBits && (bpp == 1 || bpp == 24 || bpp == 32)) {
        const auto* bits = static_cast<const unsigned char*>(lpBits);
        // Rows here are padded to 16 bits, not to 32 as in a BMP file: 9 pixels at 1 bit give (9 +
        // 15) / 16 * 2 = 2 bytes.
        int stride = ((nWidth * bpp + 15) / 16) * 2;
        for (int y = 0; y < nHeight; ++y) {
            const unsigned char* row = bits + static_cast<ptrdiff_t>(y) * stride;
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < nWidth; ++x) {
                if (bpp == 1)
                    out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
                else if (bpp == 24)
                    out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                else
                    out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
            }
        }
    }
    return CreateBitmapHandle(img, bpp);
}

HBITMAP LoadBitmap(HINSTANCE, LPCTSTR lpBitmapName)
{
    if (!IS_INTRESOURCE(lpBitmapName)) return nullptr;  // the program names its bitmaps by id
    UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpBitmapName));
    const BitmapResourceLoader& loader = Loader();
    QImage image;
    int bpp = 24;
    // The installed loader goes first; if it fails or yields a null image, the program's own
    // resource is tried.
    if (loader && loader(id, &image, &bpp) && !image.isNull()) return CreateBitmapHandle(image, bpp);
    // The BITMAP resource: the BMP or PNG file whole, decoded once (each handle has its own
    // copy of the picture once it is drawn on).
    const RESOURCE_ENTRY* e = FindResourceEntry(RT_BITMAP, id);
    if (!e) {
        ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    static std::mutex mutex;
    static std::map<const RESOURCE_ENTRY*, std::pair<QImage, int>> decoded;
    // Held during decoding too, so two threads asking for the same entry decode it once. Failed
    // decodes are not stored and are tried again on the next call.
    std::lock_guard lock(mutex);
    auto it = decoded.find(e);
    if (it == decoded.end()) {
        if (!DecodePicture(QByteArray::fromRawData(static_cast<const char*>(e->data), static_cast<qsizetype>(e->size)),
                           &image, &bpp)) {
            ::SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        it = decoded.emplace(e, std::make_pair(image, bpp)).first;
    }
    HBITMAP bitmap = CreateBitmapHandle(it->second.first, it->second.second);
    // QImage gives a changed picture a new cacheKey, so comparing with resourceKey tells whether
    // the bitmap still shows the resource as loaded.
    if (GdiObject* o = GdiFromHandle(bitmap)) o->resourceKey = o->image.cacheKey();
    return bitmap;
}

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // Attach refuses if this object already holds a handle, so delete or detach the old one first.
    // The :: picks the API function rather than this member.
    return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(nIDResource)));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    return Attach(::LoadBitmap(nullptr, lpszResourceName));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap)
{
    if (!lpBitmap) return FALSE;
    return CreateBitmap(lpBitmap->bmWidth, lpBitmap->bmHeight, lpBitmap->bmPlanes, lpBitmap->bmBitsPixel,
                        lpBitmap->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return pDC && Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return ::GetObject(m_hObject, sizeof(BITMAP), pBitMap);
}

// The dimension is a note kept with the bitmap and does not resize the picture. Returns the
// previous value, or CSize() when the handle is not a bitmap.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    GdiObject* o = GdiFromHandle(m_hObject);
    if (!o || o->kind != GdiKind::Bitmap) return CSize();
    CSize old(o->dimension);
    o->dimension = SIZE{nWidth, nHeight};
    return old;
}

CSize CBitmap::GetBitmapDimension() const
{
    GdiObject* o = GdiFromHandle(m_hObject);
    return (o && o->kind == GdiKind::Bitmap) ? CSize(o->dimension) : CSize();
}

CBitmap* CBitmap::FromHandle(HBITMAP h)
{
    return TypedWrapper<CBitmap>(h, GdiKind::Bitmap);
}
