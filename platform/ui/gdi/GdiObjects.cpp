/*
 * Keeps drawing objects (pens, brushes, fonts, bitmaps, regions) as shared records behind handles
 * in one table, and puts the GDI functions and the C++ classes on top. The Make functions build a
 * record, AddGdiObject turns it into a handle, and the class methods call the API function and
 * then Attach the result. A record can point to one attached C++ object, which owns the handle, or
 * hold a temporary one made on demand. Deleting takes the record out of the table, and whoever
 * still shares it keeps it alive. Stock objects are made once and survive deletion.
 */
#include "platform/ui/gdi/GdiObjects.h"

#include "platform/ui/gdi/DC.h"
#include "platform/ui/gdi/internal/FontEngine.h"
#include "platform/ui/gdi/internal/HandleTable.h"
#include "platform/ui/gdi/internal/GdiInternal.h"
#include "platform/ui/gdi/SysColors.h"
#include "platform/ui/text/internal/QtText.h"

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
    // Cleared before anything else so that the wrapper's destructor, whenever it runs, has no
    // handle to delete.
    wrapper->m_hObject = nullptr;
    std::lock_guard lock(mutex);
    retired.push_back(std::move(wrapper));
    // The 1025th entry pushes out the oldest, and a pointer to that one is no longer valid
    // afterwards.
    if (retired.size() > 1024) retired.pop_front();
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// HS_DIAGCROSS and any value out of range end in the default; CreateHatchBrush has already refused
// the latter.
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
    // The stored width keeps 0, so GetObject returns it unchanged, while the QPen below gets at
    // least 1. A negative width counts as 0.
    o->penWidth = std::max(0, width);
    o->color = color & 0x00FFFFFF;
    // Masked because the style may also carry end cap, join and type bits. The full value stays in
    // penStyle; the QPen itself is created solid whatever the line style.
    o->hollow = (style & PS_STYLE_MASK) == PS_NULL;
    if (o->hollow)
        o->pen = QPen(Qt::NoPen);
    else
        o->pen = QPen(ToQColor(o->color), std::max(1, o->penWidth));
    return o;
}

// For BS_NULL and BS_PATTERN the QBrush stays at its default. A null brush is marked by hollow,
// and CreatePatternBrush fills in the picture afterwards.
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
    // The caller's name may fill all 32 bytes without a terminator; this makes it a valid string
    // at the cost of the last character.
    o->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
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

}  // namespace

namespace gdiimpl {

// The object attached to a handle, else its temporary object (as the kind's class).
CGdiObject* WrapperOf(HGDIOBJ h)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) return nullptr;
    if (o->permanent) return o->permanent;
    if (!o->wrapper) {
        o->wrapper.reset(MakeWrapper(o->kind));
        // Set directly and not through Attach, so permanent stays null and a C++ object attached
        // later takes precedence over this temporary one.
        o->wrapper->m_hObject = h;
    }
    return o->wrapper.get();
}

}  // namespace gdiimpl

namespace {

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
            // The negative height means character height, 11 units; the positive heights above
            // mean cell height.
            o = MakeFont(MakeLogFont(-11, FW_NORMAL, "MS Shell Dlg"));
            break;
        default:
            return nullptr;
    }
    // This mark makes DeleteObject report success and leave the object alone, so the handles
    // cached in GetStockObject remain valid.
    o->stock = true;
    return o;
}

}  // namespace

GdiObject::~GdiObject()
{
    // The record may outlive its handle while others share it, and the temporary object is retired
    // only when the last share goes.
    if (wrapper) Retire(std::move(wrapper));
}

const QFont& GdiObject::ScreenFont() const
{
    // Built on first use and kept, so later changes to logFont would not show. A font set
    // beforehand through SetScreenFont is meant to take the place of this step.
    if (!m_screenFont) m_screenFont = std::make_unique<QFont>(RealizeFont(logFont, 1.0)->font);
    return *m_screenFont;
}

GdiObject* GdiFromHandle(HGDIOBJ h)
{
    return Table().Get(h);
}

// Returns a share in the record, which keeps it alive after DeleteObject. The plain pointer from
// GdiFromHandle gives no such hold.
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
    // A null brush gives false just like a bad handle, so the caller paints nothing in both cases.
    // The brush argument may be null when only the answer matters.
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
    // QFont returns -1 as the pixel size when its size was set in points; then 96 dots per inch
    // are assumed, and 9 points become 9 * 96 / 72 = 12. The sign asks for character height.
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
    // Keeps the exact QFont for drawing, since the LOGFONT holds a rounded size and just a few of
    // its properties.
    o->SetScreenFont(font);
    return static_cast<HFONT>(AddGdiObject(std::move(o)));
}

}  // namespace platform::ui

using namespace platform::ui;
using namespace platform::ui::gdiimpl;

// ---- API functions ----

HGDIOBJ GetStockObject(int i)
{
    static std::mutex mutex;
    static HGDIOBJ stock[20] = {};
    if (i < 0 || i >= 20) return nullptr;
    std::lock_guard lock(mutex);
    // An index without a stock object stays null in the cache, so MakeStock is asked again each
    // time and null is returned.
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
    // The attached C++ object loses its handle before the record leaves the table, so it can't go
    // on to use or delete a handle that no longer exists.
    if (o->permanent) o->permanent->m_hObject = nullptr;
    o->permanent = nullptr;
    Table().Remove(h);  // a context it is selected into keeps it until it is deselected
    return TRUE;
}

int GetObject(HGDIOBJ h, int c, LPVOID pv)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) return 0;
    // Follows the calling pattern of GetObject: a null buffer returns the size needed, otherwise
    // at most c bytes are copied and their number returned. With c = 10 and a larger structure,
    // the first 10 bytes are written and 10 is returned.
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
        // Device contexts are looked up separately and after the drawing objects, so a handle
        // found in the object table is not tried as a context.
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
    // Only the line style is checked, leaving 9 to 15 refused; the other bits go to MakePen with
    // iStyle.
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
    // A copy of the pixels, so the bitmap may be drawn on or deleted afterwards without changing
    // the brush.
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
    // Reduced to 0 or 1 before narrowing: a plain cast would turn a nonzero value such as 0x100
    // into 0.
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

// ---- classes ----

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CGdiObject::~CGdiObject()
{
    GdiObject* o = GdiFromHandle(m_hObject);
    if (o && o->wrapper.get() == this) return;  // a temporary object never owns its object
    // An attached object owns its handle, so letting it go out of scope deletes the drawing
    // object. Call Detach first if the handle has to live on.
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject || !hObject) return FALSE;
    GdiObject* o = GdiFromHandle(hObject);
    if (!o) return FALSE;
    m_hObject = hObject;
    // The first object attached stays the one FromHandle returns. A second one attached to the
    // same handle, a stock brush for instance, holds the handle without being recorded here.
    if (!o->permanent) o->permanent = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    GdiObject* o = GdiFromHandle(h);
    // Cleared only if it names this object, so that detaching a second holder doesn't disconnect
    // the recorded one.
    if (o && o->permanent == this) o->permanent = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Detach runs first and empties m_hObject, so a repeated call or the destructor finds nothing
    // left to delete.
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
    // A constructor can't return failure: with a null or unusable bitmap the brush is left without
    // a handle, which callers can see in m_hObject.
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
    // The colour is read once, at creation; a later change of the system colours does not reach
    // this brush.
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
    // Still in tenths of a point here, not a LOGFONT height; CreatePointFontIndirect converts it.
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
    // 720 is 72 points to the inch times ten: for 12 points, lfHeight is 120 and 96 * 120 / 720
    // gives 16 device units.
    POINT pt{0, ::MulDiv(dpi, lf.lfHeight, 720)};
    POINT org{0, 0};
    // Both the height and the origin are converted, and their difference is taken, so a shifted
    // origin in the context cancels out.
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
