/*
 * Keeps image lists in a handle table and cuts bitmap strips into equally sized images for them.
 * Each stored image carries its mask in its alpha, 0 for hidden and 255 for shown, so drawing
 * needs no second bitmap. The ImageList_ functions look up the handle on each call and do the
 * work; CImageList mostly forwards to them. A list knows its attached object and its temporary
 * wrapper, and its destructor cuts both loose, so neither keeps a handle to a list that is gone.
 */
#include "platform/ui/gdi/ImageList.h"

#include "platform/ui/gdi/internal/DcInternal.h"
#include "platform/ui/gdi/internal/HandleTable.h"
#include "platform/ui/gdi/SysColors.h"

#include <QPainter>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace platform::ui {

namespace {

// Made at first use and never deleted, so a CImageList destroyed during program exit can still
// look up its handle.
HandleTable<ImageListData>& Table()
{
    static auto* table = new HandleTable<ImageListData>(0x49);  // lives to the end of the program
    return *table;
}

// Keeps the wrapper of a destroyed list alive for a while, so a pointer got from FromHandle does
// not dangle at once. The queue holds 256; the next one pushed frees the oldest.
void Retire(std::unique_ptr<CImageList> wrapper)
{
    static std::mutex mutex;
    static std::deque<std::unique_ptr<CImageList>> retired;
    // With the handle cleared, the wrapper's destructor later finds no list to delete.
    wrapper->m_hImageList = nullptr;
    std::lock_guard lock(mutex);
    retired.push_back(std::move(wrapper));
    if (retired.size() > 256) retired.pop_front();
}

// The 16 colours of the standard palette.
constexpr QRgb kPalette16[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Picks the palette entry with the smallest squared distance over red, green and blue. On a tie
// the earlier entry stays: 0xFF8000 is 16129 away from both 0x808000 and 0xFFFF00 and becomes
// 0x808000.
QRgb Nearest16(QRgb c)
{
    QRgb best = kPalette16[0];
    long bestDistance = -1;
    for (QRgb p : kPalette16) {
        long dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = p;
    }
    return best | 0xFF000000u;
}

bool FourBit(UINT flags)
{
    // Drops the ILC_MASK bit, so a masked and an unmasked list of one depth compare alike.
    UINT depth = flags & 0xFE;
    return depth == ILC_COLOR || depth == ILC_COLOR4;
}

const GdiObject* BitmapOf(HBITMAP h)
{
    const GdiObject* o = GdiFromHandle(h);
    return (o && o->kind == GdiKind::Bitmap && !o->image.isNull()) ? o : nullptr;
}

// Cuts the strip into images; `hidden` tells which pixels the mask hides.
template <typename Hidden>
std::vector<QImage> CutStrip(const ImageListData& list, const QImage& strip, Hidden hidden)
{
    std::vector<QImage> images;
    // Only whole images count: a strip 100 wide with cx 16 gives 6, and the last 4 columns are
    // left out. The callers must have made sure that cx is above 0.
    const int count = strip.width() / list.cx;
    const bool masked = (list.flags & ILC_MASK) != 0;
    const bool fourBit = FourBit(list.flags);
    // Bitmaps are 32-bit RGB: their rows are read as they stand.
    const bool direct = strip.format() == QImage::Format_RGB32 || strip.format() == QImage::Format_ARGB32;
    images.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        QImage img(list.cx, list.cy, QImage::Format_ARGB32);
        // Rows that a strip lower than cy does not reach stay opaque black.
        img.fill(0xFF000000u);
        for (int y = 0; y < list.cy && y < strip.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            const auto* row = direct ? reinterpret_cast<const QRgb*>(strip.constScanLine(y)) : nullptr;
            for (int x = 0; x < list.cx; ++x) {
                int sx = i * list.cx + x;
                // The strip's own alpha is overwritten, because alpha in a list image means only
                // shown or hidden.
                QRgb c = (row ? row[sx] : strip.pixel(sx, y)) | 0xFF000000u;
                // The test sees the colour before it is rounded to the 16, so a mask colour
                // outside the palette still matches in a 4-bit list.
                if (masked && hidden(sx, y, c))
                    out[x] = 0;  // hidden: black and transparent
                else
                    out[x] = fourBit ? Nearest16(c) : c;
            }
        }
        images.push_back(std::move(img));
    }
    return images;
}

std::vector<QImage> CutStripWithMaskColour(const ImageListData& list, const QImage& strip, COLORREF crMask)
{
    const QRgb color = dcimpl::ToQColor(crMask).rgb();
    // Both sides have full alpha, so the comparison rests on red, green and blue alone. CLR_NONE
    // hides nothing.
    return CutStrip(list, strip, [&](int, int, QRgb c) { return crMask != CLR_NONE && c == color; });
}

int Append(ImageListData& list, const std::vector<QImage>& images)
{
    // A strip narrower than one image yields none, which is reported as a failure.
    if (images.empty()) return -1;
    const int first = static_cast<int>(list.images.size());
    list.images.insert(list.images.end(), images.begin(), images.end());
    return first;
}

// The images of a bitmap resource's strip cut with a mask colour, kept for the next list made
// from the same picture (the program's icon strips go into many lists); each list's copy is
// its own once it is changed.
std::vector<QImage> CutStripMasked(const ImageListData& list, const QImage& strip, COLORREF crMask)
{
    using Key = std::tuple<qint64, int, int, bool, bool, COLORREF>;
    static std::mutex mutex;
    static std::map<Key, std::vector<QImage>> cut;
    const bool masked = (list.flags & ILC_MASK) != 0;
    // The key holds all that shapes the cut. The mask colour counts only for a masked list, so
    // unmasked lists share one entry whatever colour they pass. QImage gives altered pixels a new
    // cacheKey, so old cuts are not found for them.
    const Key key{strip.cacheKey(), list.cx, list.cy, masked, FourBit(list.flags), masked ? crMask : CLR_NONE};
    std::lock_guard lock(mutex);
    if (auto it = cut.find(key); it != cut.end()) return it->second;
    // The store is emptied as a whole at 64 entries, which bounds its memory; later calls simply
    // cut again.
    if (cut.size() >= 64) cut.clear();
    return cut[key] = CutStripWithMaskColour(list, strip, crMask);
}

// Moves each shown pixel the given percentage towards `with`, rounding down: 0 mixed with 215
// gives 107 at 50 percent and 53 at 25. It reads rows as QRgb, so the image must be 32-bit.
QImage Blended(const QImage& img, QRgb with, int percent)
{
    QImage out = img.copy();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QRgb c = line[x];
            // qRgb returns an opaque colour, so a hidden pixel would become visible if it were
            // mixed.
            if (qAlpha(c) == 0) continue;
            auto mix = [&](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
            line[x] =
                qRgb(mix(qRed(c), qRed(with)), mix(qGreen(c), qGreen(with)), mix(qBlue(c), qBlue(with)));
        }
    }
    return out;
}

}  // namespace

ImageListData::~ImageListData()
{
    // The attached object may outlive the list, so its handle is cleared here.
    if (permanent) permanent->m_hImageList = nullptr;
    if (wrapper) Retire(std::move(wrapper));
}

ImageListData* ImageListFromHandle(HIMAGELIST h)
{
    return Table().Get(h);
}

}  // namespace platform::ui

using namespace platform::ui;
using namespace platform::ui::dcimpl;

// The last two arguments are ignored, as the image vector grows by itself. Refusing sizes below 1
// protects the later division by cx.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    auto list = std::make_shared<ImageListData>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    return static_cast<HIMAGELIST>(Table().Add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    return Table().Remove(himl) != nullptr;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    ImageListData* list = ImageListFromHandle(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    ImageListData* list = ImageListFromHandle(himl);
    if (!list || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    ImageListData* list = ImageListFromHandle(himl);
    if (!list) return CLR_NONE;
    COLORREF old = list->bkColor;
    // CLR_NONE must be kept whole: masked to 24 bits it would turn into white.
    list->bkColor = clrBk == CLR_NONE ? CLR_NONE : (clrBk & 0x00FFFFFF);
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    ImageListData* list = ImageListFromHandle(himl);
    return list ? list->bkColor : CLR_NONE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageListData* list = ImageListFromHandle(himl);
    const GdiObject* image = BitmapOf(hbmImage);
    if (!list || !image) return -1;
    const GdiObject* mask = BitmapOf(hbmMask);
    if (list->cx <= 0 || list->cy <= 0) return -1;
    return Append(*list, CutStrip(*list, image->image, [&](int x, int y, QRgb) {
        // Pixels without a mask bitmap, or beyond its edges, are shown.
        if (!mask || x >= mask->image.width() || y >= mask->image.height()) return false;
        return (mask->image.pixel(x, y) & 0x00FFFFFF) != 0;  // white hides
    }));
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    ImageListData* list = ImageListFromHandle(himl);
    const GdiObject* image = BitmapOf(hbmImage);
    if (!list || !image) return -1;
    if (list->cx <= 0 || list->cy <= 0) return -1;
    // The shared cuts serve only a picture whose pixels still carry the key noted for its
    // resource; one changed since then is cut afresh.
    if (image->resourceKey != 0 && image->resourceKey == image->image.cacheKey())
        return Append(*list, CutStripMasked(*list, image->image, crMask));
    return Append(*list, CutStripWithMaskColour(*list, image->image, crMask));
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    ImageListData* list = ImageListFromHandle(himl);
    if (!list) return FALSE;
    // Index -1 empties the list and succeeds even if it was empty already.
    if (i == -1) {
        list->images.clear();
        return TRUE;
    }
    if (i < 0 || i >= static_cast<int>(list->images.size())) return FALSE;
    // Later images move down by one, so indexes above i that a caller kept no longer fit.
    list->images.erase(list->images.begin() + i);
    return TRUE;
}

// Builds the picture to paint from the style, then draws it at the device position. ILD_MASK goes
// before ILD_IMAGE, and both ignore the blend flags.
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    ImageListData* list = ImageListFromHandle(himl);
    DeviceContext* dc = DcFromHandle(hdcDst);
    if (!list || !dc || i < 0 || i >= static_cast<int>(list->images.size())) return FALSE;
    const QImage& image = list->images[static_cast<size_t>(i)];
    const bool masked = (list->flags & ILC_MASK) != 0;
    QImage img;
    if (fStyle & ILD_MASK) {
        // The mask alone: black where the image shows, white where it is hidden.
        img = QImage(image.size(), QImage::Format_ARGB32);
        for (int yy = 0; yy < img.height(); ++yy)
            for (int xx = 0; xx < img.width(); ++xx)
                img.setPixel(xx, yy, qAlpha(image.pixel(xx, yy)) ? 0xFF000000u : 0xFFFFFFFFu);
    } else if (fStyle & ILD_IMAGE || !masked) {
        // Dropping alpha makes every pixel opaque, so hidden ones come out black.
        img = image.convertToFormat(QImage::Format_RGB32);
    } else {
        img = image;
        // Blending is reached only for a masked list, and ILD_BLEND50 wins when both flags are
        // set.
        if (fStyle & (ILD_BLEND50 | ILD_BLEND25))
            img = Blended(image, ToQColor(::GetSysColor(COLOR_HIGHLIGHT)).rgb(),
                          (fStyle & ILD_BLEND50) ? 50 : 25);
    }
    QPoint at = ToDevice(*dc, x, y);
    QPainter* p = Ready(*dc);
    if (!p) return TRUE;
    bool transparent = (fStyle & ILD_TRANSPARENT) || list->bkColor == CLR_NONE;
    // The background goes down before the image and shows through its hidden pixels. The mask and
    // plain image styles are opaque and need none.
    if (masked && !transparent && !(fStyle & (ILD_MASK | ILD_IMAGE)))
        p->fillRect(QRect(at, img.size()), DevColor(*dc, list->bkColor));
    p->drawImage(at, img);
    return TRUE;
}

BOOL ImageList_DrawGrayed(HIMAGELIST himl, int i, HDC hdcDst, int x, int y)
{
    ImageListData* list = ImageListFromHandle(himl);
    DeviceContext* dc = DcFromHandle(hdcDst);
    if (!list || !dc || i < 0 || i >= static_cast<int>(list->images.size())) return FALSE;
    const QImage& image = list->images[static_cast<size_t>(i)];
    // An unmasked list shows every pixel.
    QImage img = ((list->flags & ILC_MASK) ? image : image.convertToFormat(QImage::Format_RGB32))
                     .convertToFormat(QImage::Format_ARGB32);
    for (int yy = 0; yy < img.height(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
        for (int xx = 0; xx < img.width(); ++xx) {
            const QRgb c = line[xx];
            // The weights add up to 1000, so white stays 255, while pure red becomes 76.
            const int grey = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
            line[xx] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    // Fading 45 percent towards a button face of 240 narrows the contrast: black rises to 108 and
    // white falls to 248.
    img = Blended(img, ToQColor(::GetSysColor(COLOR_BTNFACE)).rgb(), 45);
    QPainter* p = Ready(*dc);
    if (p) p->drawImage(ToDevice(*dc, x, y), img);
    return TRUE;
}

// ---- CImageList ----

IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList()
{
    ImageListData* list = ImageListFromHandle(m_hImageList);
    if (list && list->wrapper.get() == this) return;  // a temporary object never owns its list
    DeleteImageList();
}

// An attached object is preferred; otherwise the list makes one wrapper and keeps it, so repeated
// calls return the same pointer. Callers must not delete it, as the list owns it.
CImageList* CImageList::FromHandle(HIMAGELIST h)
{
    ImageListData* list = ImageListFromHandle(h);
    if (!list) return nullptr;
    if (list->permanent) return list->permanent;
    if (!list->wrapper) {
        list->wrapper = std::make_unique<CImageList>();
        list->wrapper->m_hImageList = h;
    }
    return list->wrapper.get();
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    ImageListData* list = ImageListFromHandle(hImageList);
    if (m_hImageList || !list) return FALSE;
    m_hImageList = hImageList;
    // The first object attached stays the one FromHandle returns; a second one holds the handle
    // without replacing it.
    if (!list->permanent) list->permanent = this;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    ImageListData* list = ImageListFromHandle(h);
    // Only the object registered with the list may clear the registration.
    if (list && list->permanent == this) list->permanent = nullptr;
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap bitmap;
    // cx is checked here because the image count below divides by it.
    if (!bitmap.LoadBitmap(lpszBitmapID) || cx <= 0) return FALSE;
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    UINT flags = ILC_COLORDDB | (crMask != CLR_NONE ? ILC_MASK : 0);
    // Each image is as tall as the bitmap.
    if (!Create(cx, bm.bmHeight, flags, bm.bmWidth / cx, nGrow)) return FALSE;
    // A bitmap narrower than cx adds no image, so the new list is deleted again and the object is
    // left empty.
    if (Add(&bitmap, crMask) < 0) {
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    // Detaching first clears the member and the list's link to this object before the list goes.
    return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::SetImageCount(UINT uNewCount)
{
    ImageListData* list = ImageListFromHandle(m_hImageList);
    if (!list) return FALSE;
    // Growing adds opaque black images to be filled later, for instance by Replace; shrinking
    // drops the last ones.
    QImage blank(list->cx, list->cy, QImage::Format_ARGB32);
    blank.fill(0xFF000000u);
    list->images.resize(uNewCount, blank);
    return TRUE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!pbmImage) return -1;
    return ImageList_Add(m_hImageList, *pbmImage, pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!pbmImage) return -1;
    return ImageList_AddMasked(m_hImageList, *pbmImage, crMask);
}

BOOL CImageList::Remove(int nImage)
{
    return ImageList_Remove(m_hImageList, nImage);
}

// Reuses Add for cutting and masking: the new images go to the end, the first is copied over
// nImage, and the tail is cut off. Further images in the strip are lost, and the count ends as it
// began.
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    ImageListData* list = ImageListFromHandle(m_hImageList);
    if (!list || !pbmImage || nImage < 0 || nImage >= static_cast<int>(list->images.size())) return FALSE;
    size_t before = list->images.size();
    if (Add(pbmImage, pbmMask) < 0) return FALSE;
    list->images[static_cast<size_t>(nImage)] = list->images[before];
    list->images.resize(before);
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ImageList_SetBkColor(m_hImageList, cr);
}

COLORREF CImageList::GetBkColor() const
{
    return ImageList_GetBkColor(m_hImageList);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    ImageListData* list = ImageListFromHandle(m_hImageList);
    if (!list || !pImageInfo || nImage < 0 || nImage >= static_cast<int>(list->images.size())) return FALSE;
    *pImageInfo = IMAGEINFO{};
    // The rectangle places the images in one row: image 2 of a 16 by 15 list spans 32 to 48 across
    // and 0 to 15 down. The other fields stay zero.
    pImageInfo->rcImage = RECT{nImage * list->cx, 0, (nImage + 1) * list->cx, list->cy};
    return TRUE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC && ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}
