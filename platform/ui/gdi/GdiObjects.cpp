#include "platform/ui/gdi/GdiObjects.h"

#include "platform/ui/gdi/DC.h"
#include "platform/ui/gdi/FontEngine.h"
#include "platform/ui/gdi/HandleTable.h"
#include "platform/ui/gdi/SysColors.h"
#include "platform/ui/text/QtText.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainterPath>
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform::ui {

namespace {

HandleTable<GdiObject>& Table()
{
    static auto* table = new HandleTable<GdiObject>(0x47);  // lives to the end of the program
    return *table;
}

// Temporary objects whose handle went away: kept inert (no handle) for a while, so that a
// pointer a caller still holds stays valid.
void Retire(std::unique_ptr<CGdiObject> wrapper)
{
    static std::mutex mutex;
    static std::deque<std::unique_ptr<CGdiObject>> retired;
    wrapper->m_hObject = nullptr;
    std::lock_guard lock(mutex);
    retired.push_back(std::move(wrapper));
    if (retired.size() > 1024) retired.pop_front();
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

Qt::BrushStyle HatchStyle(int hatch)
{
    switch (hatch) {
        case HS_HORIZONTAL:
            return Qt::HorPattern;
        case HS_VERTICAL:
            return Qt::VerPattern;
        case HS_FDIAGONAL:
            return Qt::FDiagPattern;
        case HS_BDIAGONAL:
            return Qt::BDiagPattern;
        case HS_CROSS:
            return Qt::CrossPattern;
        default:
            return Qt::DiagCrossPattern;
    }
}

std::shared_ptr<GdiObject> MakePen(int style, int width, COLORREF color)
{
    auto o = std::make_shared<GdiObject>(GdiKind::Pen);
    o->penStyle = style;
    o->penWidth = std::max(0, width);
    o->color = color & 0x00FFFFFF;
    o->hollow = (style & PS_STYLE_MASK) == PS_NULL;
    if (o->hollow)
        o->pen = QPen(Qt::NoPen);
    else
        o->pen = QPen(ToQColor(o->color), std::max(1, o->penWidth));
    return o;
}

std::shared_ptr<GdiObject> MakeBrush(UINT style, COLORREF color, int hatch)
{
    auto o = std::make_shared<GdiObject>(GdiKind::Brush);
    o->brushStyle = style;
    o->color = color & 0x00FFFFFF;
    o->hatch = hatch;
    o->hollow = style == BS_NULL;
    if (style == BS_SOLID)
        o->brush = QBrush(ToQColor(o->color));
    else if (style == BS_HATCHED)
        o->brush = QBrush(ToQColor(o->color), HatchStyle(hatch));
    return o;
}

std::shared_ptr<GdiObject> MakeFont(const LOGFONT& lf)
{
    auto o = std::make_shared<GdiObject>(GdiKind::Font);
    o->logFont = lf;
    o->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return o;
}

std::shared_ptr<GdiObject> MakeBitmap(QImage image, int bitsPixel)
{
    auto o = std::make_shared<GdiObject>(GdiKind::Bitmap);
    o->alpha = image.hasAlphaChannel() && bitsPixel == 32;
    o->image = image.convertToFormat(o->alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    o->bitsPixel = bitsPixel;
    return o;
}

std::shared_ptr<GdiObject> MakeRegion(QRegion region)
{
    auto o = std::make_shared<GdiObject>(GdiKind::Region);
    o->region = std::move(region);
    return o;
}

template <typename T>
T* NewWrapper()
{
    return new T;
}

CGdiObject* MakeWrapper(GdiKind kind)
{
    switch (kind) {
        case GdiKind::Pen:
            return NewWrapper<CPen>();
        case GdiKind::Brush:
            return NewWrapper<CBrush>();
        case GdiKind::Font:
            return NewWrapper<CFont>();
        case GdiKind::Bitmap:
            return NewWrapper<CBitmap>();
        case GdiKind::Region:
            return NewWrapper<CRgn>();
    }
    return NewWrapper<CGdiObject>();
}

// The object attached to a handle, else its temporary object (as the kind's class).
CGdiObject* WrapperOf(HGDIOBJ h)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) return nullptr;
    if (o->permanent) return o->permanent;
    if (!o->wrapper) {
        o->wrapper.reset(MakeWrapper(o->kind));
        o->wrapper->m_hObject = h;
    }
    return o->wrapper.get();
}

template <typename T>
T* TypedWrapper(HGDIOBJ h, GdiKind kind)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o || o->kind != kind) return nullptr;
    return static_cast<T*>(WrapperOf(h));
}

QRegion ToRegion(const QPainterPath& path)
{
    return QRegion(path.toFillPolygon().toPolygon());
}

int Complexity(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect FromCorners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

GdiObject* RegionOf(HRGN h)
{
    GdiObject* o = GdiFromHandle(h);
    return (o && o->kind == GdiKind::Region) ? o : nullptr;
}

BitmapResourceLoader& Loader()
{
    static BitmapResourceLoader loader;
    return loader;
}

std::shared_ptr<GdiObject> MakeStock(int i)
{
    std::shared_ptr<GdiObject> o;
    switch (i) {
        case WHITE_BRUSH:
            o = MakeBrush(BS_SOLID, RGB(255, 255, 255), 0);
            break;
        case LTGRAY_BRUSH:
            o = MakeBrush(BS_SOLID, RGB(192, 192, 192), 0);
            break;
        case GRAY_BRUSH:
            o = MakeBrush(BS_SOLID, RGB(128, 128, 128), 0);
            break;
        case DKGRAY_BRUSH:
            o = MakeBrush(BS_SOLID, RGB(64, 64, 64), 0);
            break;
        case BLACK_BRUSH:
            o = MakeBrush(BS_SOLID, RGB(0, 0, 0), 0);
            break;
        case NULL_BRUSH:
            o = MakeBrush(BS_NULL, 0, 0);
            break;
        case WHITE_PEN:
            o = MakePen(PS_SOLID, 0, RGB(255, 255, 255));
            break;
        case BLACK_PEN:
            o = MakePen(PS_SOLID, 0, RGB(0, 0, 0));
            break;
        case NULL_PEN:
            o = MakePen(PS_NULL, 0, 0);
            break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT: {
            LOGFONT lf = MakeLogFont(12, FW_NORMAL, "Courier New");
            lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
            o = MakeFont(lf);
            break;
        }
        case ANSI_VAR_FONT:
            o = MakeFont(MakeLogFont(12, FW_NORMAL, "MS Sans Serif"));
            break;
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            o = MakeFont(MakeLogFont(16, FW_BOLD, "System"));
            break;
        case DEFAULT_GUI_FONT:
            o = MakeFont(MakeLogFont(-11, FW_NORMAL, "MS Shell Dlg"));
            break;
        default:
            return nullptr;
    }
    o->stock = true;
    return o;
}

}  // namespace

GdiObject::~GdiObject()
{
    if (wrapper) Retire(std::move(wrapper));
}

const QFont& GdiObject::ScreenFont() const
{
    if (!m_screenFont) m_screenFont = std::make_unique<QFont>(RealizeFont(logFont, 1.0)->font);
    return *m_screenFont;
}

GdiObject* GdiFromHandle(HGDIOBJ h)
{
    return Table().Get(h);
}

std::shared_ptr<GdiObject> GdiShared(HGDIOBJ h)
{
    return Table().Find(h);
}

HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object)
{
    return Table().Add(std::move(object));
}

bool BrushOf(HBRUSH h, QBrush* brush)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o || o->kind != GdiKind::Brush || o->hollow) return false;
    if (brush) *brush = o->brushStyle == BS_PATTERN ? QBrush(o->pattern) : o->brush;
    return true;
}

const QFont* FontOf(HFONT h)
{
    GdiObject* o = GdiFromHandle(h);
    return (o && o->kind == GdiKind::Font) ? &o->ScreenFont() : nullptr;
}

HFONT CreateFontHandle(const QFont& font)
{
    LOGFONT lf{};
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else
        lf.lfHeight = -static_cast<LONG>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    lf.lfWeight = static_cast<LONG>(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    CString face = FromQString(font.family());
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    std::shared_ptr<GdiObject> o = MakeFont(lf);
    o->SetScreenFont(font);
    return static_cast<HFONT>(AddGdiObject(std::move(o)));
}

HBITMAP CreateBitmapHandle(const QImage& image, int bitsPixel)
{
    if (image.isNull()) return nullptr;
    return static_cast<HBITMAP>(AddGdiObject(MakeBitmap(image, bitsPixel)));
}

void SetBitmapResourceLoader(BitmapResourceLoader loader)
{
    Loader() = std::move(loader);
}

bool DecodePicture(const QByteArray& data, QImage* image, int* bitsPixel)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage img = reader.read();
    if (img.isNull()) return false;
    int bpp;
    if (data.size() >= 30 && data[0] == 'B' && data[1] == 'M') {
        auto u8 = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(data[i])); };
        unsigned headerSize = u8(14) | (u8(15) << 8) | (u8(16) << 16) | (u8(17) << 24);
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

// ---- API functions ----

HGDIOBJ GetStockObject(int i)
{
    static std::mutex mutex;
    static HGDIOBJ stock[20] = {};
    if (i < 0 || i >= 20) return nullptr;
    std::lock_guard lock(mutex);
    if (!stock[i]) {
        std::shared_ptr<GdiObject> o = MakeStock(i);
        if (o) stock[i] = AddGdiObject(std::move(o));
    }
    return stock[i];
}

BOOL DeleteObject(HGDIOBJ h)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (o->permanent) o->permanent->m_hObject = nullptr;
    o->permanent = nullptr;
    Table().Remove(h);  // a context it is selected into keeps it until it is deselected
    return TRUE;
}

int GetObject(HGDIOBJ h, int c, LPVOID pv)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) return 0;
    auto give = [&](const auto& value) {
        int size = static_cast<int>(sizeof(value));
        if (!pv) return size;
        int n = std::min(c, size);
        if (n <= 0) return 0;
        std::memcpy(pv, &value, static_cast<size_t>(n));
        return n;
    };
    switch (o->kind) {
        case GdiKind::Pen:
            return give(LOGPEN{static_cast<UINT>(o->penStyle), POINT{o->penWidth, 0}, o->color});
        case GdiKind::Brush:
            return give(LOGBRUSH{o->brushStyle, o->color, static_cast<ULONG_PTR>(o->hatch)});
        case GdiKind::Font:
            return give(o->logFont);
        case GdiKind::Bitmap: {
            BITMAP bm{};
            bm.bmWidth = o->image.width();
            bm.bmHeight = o->image.height();
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<WORD>(o->bitsPixel);
            bm.bmWidthBytes = ((bm.bmWidth * o->bitsPixel + 15) / 16) * 2;
            return give(bm);
        }
        case GdiKind::Region:
            return 0;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ h)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) {
        DeviceContext* dc = DcFromHandle(static_cast<HDC>(h));
        if (!dc) return 0;
        return dc->kind == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    switch (o->kind) {
        case GdiKind::Pen:
            return OBJ_PEN;
        case GdiKind::Brush:
            return OBJ_BRUSH;
        case GdiKind::Font:
            return OBJ_FONT;
        case GdiKind::Bitmap:
            return OBJ_BITMAP;
        case GdiKind::Region:
            return OBJ_REGION;
    }
    return 0;
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    int style = iStyle & PS_STYLE_MASK;
    if (style > PS_ALTERNATE) return nullptr;
    return static_cast<HPEN>(AddGdiObject(MakePen(iStyle, cWidth, color)));
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    if (!plpen) return nullptr;
    return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(AddGdiObject(MakeBrush(BS_SOLID, color, 0)));
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color)
{
    if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return nullptr;
    return static_cast<HBRUSH>(AddGdiObject(MakeBrush(BS_HATCHED, color, iHatch)));
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    GdiObject* b = GdiFromHandle(hbm);
    if (!b || b->kind != GdiKind::Bitmap || b->image.isNull()) return nullptr;
    std::shared_ptr<GdiObject> o = MakeBrush(BS_PATTERN, 0, 0);
    o->pattern = b->image.copy();
    o->bitsPixel = b->bitsPixel;
    o->brush = QBrush(o->pattern);
    return static_cast<HBRUSH>(AddGdiObject(std::move(o)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    if (!plbrush) return nullptr;
    switch (plbrush->lbStyle) {
        case BS_SOLID:
            return CreateSolidBrush(plbrush->lbColor);
        case BS_NULL:
            return static_cast<HBRUSH>(AddGdiObject(MakeBrush(BS_NULL, 0, 0)));
        case BS_HATCHED:
            return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
        case BS_PATTERN:
            return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
        default:
            return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* lplf)
{
    if (!lplf) return nullptr;
    return static_cast<HFONT>(AddGdiObject(MakeFont(*lplf)));
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                 DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCTSTR pszFaceName)
{
    LOGFONT lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(bUnderline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1) return nullptr;
    int bpp = static_cast<int>(nBitCount);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    int w = std::max(1, nWidth), h = std::max(1, nHeight);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF000000u);
    if (lpBits && (bpp == 1 || bpp == 24 || bpp == 32)) {
        const auto* bits = static_cast<const unsigned char*>(lpBits);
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
    if (!loader || !loader(id, &image, &bpp) || image.isNull()) return nullptr;
    return CreateBitmapHandle(image, bpp);
}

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

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    GdiObject* d = RegionOf(hrgnDst);
    GdiObject* a = RegionOf(hrgnSrc1);
    GdiObject* b = RegionOf(hrgnSrc2);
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
    return lprect->right != lprect->left && lprect->bottom != lprect->top && r->region.intersects(q);
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    GdiObject* r = RegionOf(hrgn);
    if (!r || !lprc) return ERROR;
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
    return a && b && a->region == b->region;
}

// ---- classes ----

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject()
{
    GdiObject* o = GdiFromHandle(m_hObject);
    if (o && o->wrapper.get() == this) return;  // a temporary object never owns its object
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject || !hObject) return FALSE;
    GdiObject* o = GdiFromHandle(hObject);
    if (!o) return FALSE;
    m_hObject = hObject;
    if (!o->permanent) o->permanent = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    GdiObject* o = GdiFromHandle(h);
    if (o && o->permanent == this) o->permanent = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    return WrapperOf(h);
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen)
{
    return Attach(::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return ::GetObject(m_hObject, sizeof(LOGPEN), pLogPen);
}

CPen* CPen::FromHandle(HPEN hPen)
{
    return TypedWrapper<CPen>(hPen, GdiKind::Pen);
}

CBrush::CBrush(CBitmap* pBitmap)
{
    CreatePatternBrush(pBitmap);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return Attach(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return Attach(::CreateSolidBrush(::GetSysColor(nIndex)));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return ::GetObject(m_hObject, sizeof(LOGBRUSH), pLogBrush);
}

CBrush* CBrush::FromHandle(HBRUSH h)
{
    return TypedWrapper<CBrush>(h, GdiKind::Brush);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    return Attach(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                               cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                               lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName) std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont) return FALSE;
    LOGFONT lf = *lpLogFont;
    HDC hdc = pDC ? (pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC) : nullptr;
    int dpi = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    POINT pt{0, ::MulDiv(dpi, lf.lfHeight, 720)};
    POINT org{0, 0};
    if (hdc) {
        ::DPtoLP(hdc, &pt, 1);
        ::DPtoLP(hdc, &org, 1);
    }
    lf.lfHeight = -std::abs(pt.y - org.y);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return ::GetObject(m_hObject, sizeof(LOGFONT), pLogFont);
}

CFont* CFont::FromHandle(HFONT h)
{
    return TypedWrapper<CFont>(h, GdiKind::Font);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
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
    return ::CombineRgn(*this, pRgn1 ? static_cast<HRGN>(*pRgn1) : nullptr,
                        pRgn2 ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}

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
