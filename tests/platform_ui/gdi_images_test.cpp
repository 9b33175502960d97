// Image lists (masks, background colours, blending, 4-bit colour) and CImage files.
#include "GdiCanvas.h"

#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/Image.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/gdi/SysColors.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks image lists, picture decoding and CImage loading by drawing onto tiny canvases and
// comparing pixels, rows of characters or the box of changed pixels. The images come from a strip
// painted by MakeStrip, from bitmap resource 100, from a loader callback set inside one test, from
// bytes laid out by Bmp24, or from files saved to a temporary folder. Each list is created with
// its image size and depth before bitmaps are added, since the width given there decides how a
// strip is cut up. Canvases mostly start out red, so a hidden pixel shows up as untouched
// background.
constexpr COLORREF kMask = RGB(128, 0, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kTeal = RGB(0, 128, 128);

// A strip of three 4 x 4 images: image i is teal with its column i+1... in the mask colour;
// image 2 also has one pixel of a colour outside the 16-colour palette.
void MakeStrip(CBitmap& strip)
{
    strip.CreateBitmap(12, 4, 1, 24, nullptr);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&strip);
    mem.FillSolidRect(0, 0, 12, 4, kTeal);
    // The hidden column lands at x = 1, 6 and 11, which is column 1 of image 0, column 2 of image
    // 1 and column 3 of image 2, so a test can tell which image was drawn.
    for (int i = 0; i < 3; ++i) mem.FillSolidRect(i * 4 + i + 1, 0, 1, 4, kMask);
    // x = 8 is where image 2 begins, so this is its top-left pixel.
    mem.SetPixel(8, 0, RGB(250, 10, 10));
    // Takes the strip out of the context before mem is destroyed, so the caller gets a bitmap that
    // is selected nowhere.
    mem.SelectObject(old);
}

TEST(GdiImageList, TheMaskColourDrawsAsNothing)
{
    CBitmap strip;
    MakeStrip(strip);
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 4));
    // Add returns the index of the first image it made: 0 here, and 3 for the second call, which
    // takes the list past its initial size of 3.
    EXPECT_EQ(list.Add(&strip, kMask), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.Add(&strip, kMask), 3);

    GdiCanvas canvas(4, 4, kRed);
    ASSERT_TRUE(list.Draw(&canvas.dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    // In these pictures '.' is the canvas's own background colour, here red, and 'o' is a colour
    // other than that or black.
    EXPECT_EQ(canvas.Rows(), (std::vector<std::string>(4, "o.oo")));
    EXPECT_EQ(canvas.At(0, 0), kTeal);
    EXPECT_EQ(canvas.At(1, 0), kRed);  // the mask colour shows the background through

    // ILD_NORMAL paints the hidden pixels in the list's background colour, unless it is none.
    GdiCanvas normal(4, 4, kRed), none(4, 4, kRed);
    // SetBkColor hands back the previous colour, which shows that a new list starts with CLR_NONE.
    EXPECT_EQ(list.SetBkColor(RGB(0, 255, 0)), CLR_NONE);
    list.Draw(&normal.dc, 1, CPoint(0, 0), ILD_NORMAL);
    // Image 1 hides its column 2, so that is where the list's green must appear.
    EXPECT_EQ(normal.At(2, 3), RGB(0, 255, 0));
    EXPECT_EQ(normal.At(0, 3), kTeal);
    list.Draw(&normal.dc, 1, CPoint(0, 0), ILD_TRANSPARENT);
    list.SetBkColor(CLR_NONE);
    list.Draw(&none.dc, 1, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(none.At(2, 3), kRed);

    // Blending mixes the shown pixels half and half with the highlight colour.
    GdiCanvas blended(4, 4, kRed);
    list.Draw(&blended.dc, 0, CPoint(0, 0), ILD_BLEND50 | ILD_TRANSPARENT);
    // The colour is read at run time so that the expected value follows whatever highlight is set.
    // The halves round down: a highlight of (0, 120, 215) over teal (0, 128, 128) would give (0,
    // 124, 171).
    COLORREF hl = ::GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(blended.At(0, 0),
              RGB((0 + GetRValue(hl)) / 2, (128 + GetGValue(hl)) / 2, (128 + GetBValue(hl)) / 2));
    // The hidden column takes no share of the highlight either.
    EXPECT_EQ(blended.At(1, 0), kRed);
}

// Both lists get the same strip and differ only in depth, so a difference between the two canvases
// comes from the reduction to 16 colours.
TEST(GdiImageList, FourBitListsKeepThePaletteColours)
{
    CBitmap strip;
    MakeStrip(strip);
    CImageList deep, four;
    deep.Create(4, 4, ILC_COLOR24 | ILC_MASK, 3, 4);
    four.Create(4, 4, ILC_COLOR4 | ILC_MASK, 3, 4);
    deep.Add(&strip, kMask);
    four.Add(&strip, kMask);
    GdiCanvas a(4, 4, kRed), b(4, 4, kRed);
    deep.Draw(&a.dc, 2, CPoint(0, 0), ILD_TRANSPARENT);
    four.Draw(&b.dc, 2, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(a.At(0, 0), RGB(250, 10, 10));
    EXPECT_EQ(b.At(0, 0), RGB(255, 0, 0));  // the nearest of the 16 colours
    EXPECT_EQ(b.At(1, 0), kTeal);           // a palette colour stays
    EXPECT_EQ(b.At(3, 0), kRed);            // still masked
}

// The script's bitmap 100 (3 x 2) is red, green and blue over three other colours.
TEST(GdiImageList, ListsFromOneBitmapResourceShowItAsItIsWhenAdded)
{
    // Draws each image onto a canvas of one pixel, so only its top-left pixel lands there. The
    // near-black background serves as a marker: it comes back where that pixel is hidden.
    auto firstPixels = [](CImageList& list) {
        std::vector<COLORREF> pixels;
        for (int i = 0; i < list.GetImageCount(); ++i) {
            GdiCanvas canvas(1, 1, RGB(1, 1, 1));
            list.Draw(&canvas.dc, i, CPoint(0, 0), ILD_TRANSPARENT);
            pixels.push_back(canvas.At(0, 0));
        }
        return pixels;
    };
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(100));
    CImageList plain, redHidden, fourBit, drawnOn;
    // Images 1 wide and 2 high cut the 3 x 2 bitmap into three, one per column, so the first
    // pixels are the bitmap's top row.
    plain.Create(1, 2, ILC_COLOR24 | ILC_MASK, 3, 1);
    redHidden.Create(1, 2, ILC_COLOR24 | ILC_MASK, 3, 1);
    fourBit.Create(1, 2, ILC_COLOR4 | ILC_MASK, 3, 1);
    drawnOn.Create(1, 2, ILC_COLOR24 | ILC_MASK, 3, 1);
    ASSERT_EQ(plain.Add(&strip, kMask), 0);
    // The same bitmap goes in with red as the mask, so a result kept from the first Add must not
    // be reused without regard to the mask colour.
    ASSERT_EQ(redHidden.Add(&strip, kRed), 0);
    ASSERT_EQ(fourBit.Add(&strip, kMask), 0);
    const std::vector<COLORREF> shown = {kRed, RGB(0, 255, 0), RGB(0, 0, 255)};
    EXPECT_EQ(firstPixels(plain), shown);
    EXPECT_EQ(firstPixels(redHidden), (std::vector<COLORREF>{RGB(1, 1, 1), RGB(0, 255, 0), RGB(0, 0, 255)}));
    EXPECT_EQ(firstPixels(fourBit), shown);  // palette colours all three

    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&strip);
    mem.SetPixel(0, 0, kTeal);
    // Add runs while the bitmap is still selected into mem, and must pick up the pixel drawn just
    // before.
    ASSERT_EQ(drawnOn.Add(&strip, kMask), 0);
    mem.SetPixel(1, 0, kTeal);
    ASSERT_EQ(drawnOn.Add(&strip, kMask), 3);
    mem.SelectObject(old);
    // Images 0 to 2 hold the bitmap as it was at the first Add, with only column 0 teal. Images 3
    // to 5 have columns 0 and 1 teal. The second SetPixel must not reach back into the images
    // already added.
    EXPECT_EQ(firstPixels(drawnOn),
              (std::vector<COLORREF>{kTeal, RGB(0, 255, 0), RGB(0, 0, 255), kTeal, kTeal, RGB(0, 0, 255)}));
    EXPECT_EQ(firstPixels(plain), shown);
    CBitmap again;
    // A fresh load has the original colours, so drawing on the first bitmap changed that bitmap
    // and not the resource.
    ASSERT_TRUE(again.LoadBitmap(100));
    CImageList later;
    later.Create(1, 2, ILC_COLOR24 | ILC_MASK, 3, 1);
    later.Add(&again, kMask);
    EXPECT_EQ(firstPixels(later), shown);
}

TEST(GdiImageList, CreateFromABitmapResource)
{
    platform::ui::SetBitmapResourceLoader([](UINT id, QImage* image, int* bpp) {
        // Refusing other ids makes the Create call with 4712 fail below.
        if (id != 4711) return false;
        *image = QImage(32, 16, QImage::Format_RGB32);
        image->fill(QColor(128, 0, 128));
        // With images 16 wide, x = 20 falls in image 1 at column 20 - 16 = 4, row 3.
        image->setPixel(20, 3, qRgb(0, 0, 255));
        *bpp = 24;
        return true;
    });
    CImageList list;
    EXPECT_FALSE(list.Create(4712, 16, 4, kMask));
    ASSERT_TRUE(list.Create(4711, 16, 4, kMask));
    EXPECT_EQ(list.GetImageCount(), 2);
    GdiCanvas canvas(16, 16, kRed);
    list.Draw(&canvas.dc, 1, CPoint(0, 0), ILD_NORMAL);
    // The box excludes its right and bottom edge, so it encloses just the one blue pixel; the rest
    // is in the mask colour.
    EXPECT_EQ(canvas.Ink(), CRect(4, 3, 5, 4));
    // The loader is set outside the test's own objects and would otherwise stay in place for later
    // tests.
    platform::ui::SetBitmapResourceLoader(nullptr);
}

// A 24-bit BMP file of the given width and height (negative: rows top-down) and header size,
// its pixel data starting `gap` bytes after the headers, each pixel of its own colour.
QByteArray Bmp24(int width, int height, int headerSize = 40, int gap = 0)
{
    const int rows = std::abs(height);
    // Rows are padded to a multiple of 4 bytes: width 1 needs 3 bytes and takes 4, width 4 needs
    // 12 and takes 12, width 5 needs 15 and takes 16.
    const int stride = (width * 3 + 3) & ~3;
    const int offBits = 14 + headerSize + gap;
    // Starting from zeros leaves the header fields not written below at 0, which for the
    // compression field means plain pixels.
    QByteArray f(offBits + stride * rows, '\0');
    auto put32 = [&f](int at, quint32 v) {
        // BMP fields are stored lowest byte first.
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, static_cast<quint32>(f.size()));
    put32(10, static_cast<quint32>(offBits));
    put32(14, static_cast<quint32>(headerSize));
    put32(18, static_cast<quint32>(width));
    // A negative height keeps its bit pattern in the cast, so -3 is stored as FD FF FF FF and
    // marks the rows as top-down.
    put32(22, static_cast<quint32>(height));
    f[26] = 1;
    f[28] = 24;
    // Rows are written in file order, whichever way up they are shown. Sums above 255 wrap in the
    // cast: y = 2, x = 4, c = 2 gives 308, stored as 52.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) f[offBits + y * stride + x * 3 + c] = static_cast<char>(y * 50 + x * 7 + c * 90);
    return f;
}

TEST(GdiBitmap, PicturesDecodeAsTheImageReaderReadsThem)
{
    QImage png(3, 2, QImage::Format_ARGB32);
    png.fill(qRgba(10, 20, 30, 255));
    png.setPixel(1, 1, qRgba(0, 0, 0, 0));
    QByteArray pngBytes;
    QBuffer pngOut(&pngBytes);
    pngOut.open(QIODevice::WriteOnly);
    png.save(&pngOut, "PNG");
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int bpp;  // -1: the reader's picture leaves the missing rows undefined
    };
    // This file has 54 bytes of headers and three rows of 16, 102 in all. Dropping 4 bytes cuts
    // into the last stored row, and keeping 54 leaves no pixels.
    const QByteArray whole = Bmp24(5, 3);
    const Case cases[] = {
        {"one pixel", Bmp24(1, 1), 24},
        {"width 1, rows of 3 bytes and 1 of padding", Bmp24(1, 4), 24},
        {"width 2, 2 bytes of padding", Bmp24(2, 3), 24},
        {"width 3, 3 bytes of padding", Bmp24(3, 3), 24},
        {"width 4, no padding", Bmp24(4, 2), 24},
        {"rows top-down", Bmp24(5, -3), 24},
        {"version 5 header", Bmp24(5, 3, 124), 24},
        {"pixels after a gap", Bmp24(5, 3, 40, 6), 24},
        {"last row cut", whole.left(whole.size() - 4), -1},
        {"header only", whole.left(54), -1},
        {"PNG with transparency", pngBytes, 32},
    };
    for (const Case& c : cases) {
        QBuffer in;
        in.setData(c.bytes);
        in.open(QIODevice::ReadOnly);
        const QImage expected = QImageReader(&in).read();
        QImage image;
        int bpp = 0;
        const bool decoded = platform::ui::DecodePicture(c.bytes, &image, &bpp);
        // Success itself must agree with the reader, so the cut files need no fixed expectation of
        // their own.
        ASSERT_EQ(decoded, !expected.isNull()) << c.name;
        if (!decoded) continue;
        EXPECT_EQ(image.size(), expected.size()) << c.name;
        if (c.bpp < 0) continue;
        EXPECT_EQ(bpp, c.bpp) << c.name;
        // Comparing two QImages also compares their formats, so the reader's picture is first
        // brought to the one expected for this depth.
        const QImage::Format format = bpp == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        EXPECT_EQ(image, expected.convertToFormat(format)) << c.name;
    }
}

TEST(GdiImage, LoadsBmpPngAndJpegAndDrawsStretched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    // A single yellow pixel in the corner shows both orientation and scaling once the picture is
    // stretched.
    picture.setPixel(0, 0, qRgb(255, 255, 0));
    struct File
    {
        const char* name;
        const char* format;
        int bpp;
    };
    for (File f : {File{"bild.bmp", "BMP", 24}, File{"bild.png", "PNG", 24}, File{"bild.jpg", "JPEG", 24}}) {
        QString path = dir.filePath(QString::fromLatin1(f.name));
        QImage saved = f.bpp == 24 && QString::fromLatin1(f.format) == QStringLiteral("BMP")
                           ? picture.convertToFormat(QImage::Format_RGB888)
                           : picture;
        ASSERT_TRUE(saved.save(path, f.format));
        CImage image;
        ASSERT_EQ(image.Load(CString(QDir::toNativeSeparators(path).toLatin1().constData())), S_OK) << f.name;
        EXPECT_EQ(image.GetWidth(), 4);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetBPP(), f.bpp) << f.name;
        if (QString::fromLatin1(f.format) == QStringLiteral("JPEG")) continue;  // lossy
        GdiCanvas canvas(8, 4);
        // COLORONCOLOR repeats pixels without mixing neighbours, so doubling turns the yellow
        // pixel into the block from (0, 0) to (1, 1) with a sharp edge at x = 2.
        canvas.dc.SetStretchBltMode(COLORONCOLOR);
        ASSERT_TRUE(image.Draw(canvas.dc, CRect(0, 0, 8, 4)));
        EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 0));
        EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 0));
        EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));
        EXPECT_EQ(canvas.At(7, 3), RGB(0, 0, 255));
    }
    CImage missing;
    EXPECT_EQ(missing.Load(CString(dir.filePath(QStringLiteral("fehlt.png")).toLatin1().constData())),
              E_FAIL);
    // A failed load leaves the CImage empty.
    EXPECT_TRUE(missing.IsNull());
}

TEST(GdiImage, APictureWithTransparencyIsBlended)
{
    QTemporaryDir dir;
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 255, 255));
    // Fully transparent black: if the alpha were ignored, this pixel would draw as black over the
    // red canvas.
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    CImage image;
    ASSERT_EQ(image.Load(CString(path.toLatin1().constData())), S_OK);
    EXPECT_EQ(image.GetBPP(), 32);
    GdiCanvas canvas(2, 1, kRed);
    image.Draw(canvas.dc, 0, 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 0), kRed);
}

}  // namespace
