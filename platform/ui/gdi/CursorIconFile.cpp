// The pictures of .cur and .ico files (the CURSOR and ICON resources hold the files whole).
#include "platform/ui/gdi/CursorIcon.h"

#include <QByteArray>
#include <QImage>
#include <cstring>

namespace platform::ui {

namespace {

// The bytes are joined low byte first, whatever the byte order of the machine: 0x20 0x01 gives
// 0x0120, 288.
unsigned U16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}
unsigned long U32(const unsigned char* p)
{
    return U16(p) | (static_cast<unsigned long>(U16(p + 2)) << 16);
}

// A device-independent bitmap of the file: the colour picture (height doubled in the header)
// followed by the 1-bit mask, both bottom-up with rows padded to 4 bytes.
bool DecodeDib(const unsigned char* p, std::size_t size, QImage* out)
{
    if (size < 40) return false;
    const unsigned long headerSize = U32(p);
    const long width = static_cast<long>(U32(p + 4));
    const long doubled = static_cast<long>(U32(p + 8));
    const unsigned bpp = U16(p + 14);
    const unsigned long compression = U32(p + 16);
    const unsigned long used = U32(p + 32);
    if (headerSize < 40 || headerSize > size || compression != 0) return false;
    // The doubled height must be even: a 32 by 32 picture says 64 here. A top-down bitmap, with
    // its negative height, is refused as well.
    if (width <= 0 || width > 256 || doubled <= 0 || doubled > 512 || doubled % 2) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    const int w = static_cast<int>(width), h = static_cast<int>(doubled / 2);
    // A colour count of 0 stands for the full palette, so 4 bits per pixel give 16 entries. Depths
    // above 8 have no palette here.
    const std::size_t colours = bpp <= 8 ? (used ? used : 1u << bpp) : 0;
    if (colours > 256) return false;
    const std::size_t paletteAt = headerSize, bitsAt = paletteAt + colours * 4;
    // Rows are rounded up to whole 32-bit words: 33 pixels at 1 bit make (33 + 31) / 32 = 2 words,
    // 8 bytes.
    const std::size_t xorRow = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    const std::size_t andRow = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    const std::size_t andAt = bitsAt + xorRow * h;
    if (andAt + andRow * h > size) return false;

    // A 32-bit picture whose alpha bytes are all 0 would be wholly invisible, so alpha counts only
    // when at least one is set; otherwise the mask decides.
    bool anyAlpha = false;
    if (bpp == 32)
        for (int y = 0; y < h && !anyAlpha; ++y)
            for (int x = 0; x < w && !anyAlpha; ++x) anyAlpha = p[bitsAt + y * xorRow + x * 4 + 3] != 0;

    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = p + bitsAt + (h - 1 - y) * xorRow;
        const unsigned char* mask = p + andAt + (h - 1 - y) * andRow;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            unsigned b, g, r, a = 255;
            if (bpp <= 8) {
                const unsigned bit = x * bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: byte
                // 1, shift 8 - 4 - 4 = 0, the low half.
                const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= colours) return false;
                const unsigned char* c = p + paletteAt + index * 4;
                b = c[0], g = c[1], r = c[2];
            } else {
                const unsigned char* c = row + x * (bpp / 8);
                b = c[0], g = c[1], r = c[2];
                if (anyAlpha) a = c[3];
            }
            const bool masked = (mask[x / 8] >> (7 - x % 8)) & 1;
            if (!anyAlpha && masked) {
                // Transparent where the colour is black; a screen-inverting pixel shows black.
                if (r == 0 && g == 0 && b == 0) a = 0;
                r = g = b = 0;
            }
            line[x] =
                qRgba(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), static_cast<int>(a));
        }
    }
    *out = image;
    return true;
}

}  // namespace

bool DecodeCursorIconFile(const void* data, std::size_t size, bool cursor, QImage* image, int* hotX,
                          int* hotY)
{
    const auto* p = static_cast<const unsigned char*>(data);
    if (!p || size < 6 || U16(p) != 0 || U16(p + 2) != (cursor ? 2u : 1u)) return false;
    const unsigned count = U16(p + 4);
    if (count == 0 || size < 6 + 16u * count) return false;
    // The entry of the standard size, else the largest.
    const unsigned wanted = 32;
    unsigned best = 0, bestWidth = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned width = p[6 + 16 * i] ? p[6 + 16 * i] : 256;
        // Once 32 is found only another 32 replaces it, so the last of several wins, while among
        // other equal widths the first stays. Widths 16, 48, 32, 64 choose 16, then 48, then 32,
        // and skip 64.
        if (width == wanted || (bestWidth != wanted && width > bestWidth)) {
            best = i;
            bestWidth = width;
        }
    }
    const unsigned char* entry = p + 6 + 16 * best;
    const unsigned long length = U32(entry + 8), offset = U32(entry + 12);
    // Comparing with size - offset avoids a sum of two file values that could wrap around.
    if (offset > size || length > size - offset) return false;
    QImage picture;
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length >= 8 && std::memcmp(p + offset, kPng, 8) == 0) {
        picture = QImage::fromData(
            QByteArray(reinterpret_cast<const char*>(p + offset), static_cast<int>(length)), "PNG");
        if (picture.isNull()) return false;
    } else if (!DecodeDib(p + offset, length, &picture)) {
        return false;
    }
    // In a cursor entry these two words are the hot spot; in an icon entry the same bytes hold
    // other data, so the centre is used.
    const int hx = cursor ? static_cast<int>(U16(entry + 4)) : picture.width() / 2;
    const int hy = cursor ? static_cast<int>(U16(entry + 6)) : picture.height() / 2;
    // A hot spot outside the picture fails the whole file. The outputs are written only past this
    // point, so a failure leaves them as they were.
    if (hx >= picture.width() || hy >= picture.height()) return false;
    *image = picture;
    if (hotX) *hotX = hx;
    if (hotY) *hotY = hy;
    return true;
}

}  // namespace platform::ui
