// GDI objects: pens, brushes, fonts, bitmaps and regions behind checked handles, the stock
// objects, and their class-library classes. A context keeps the objects selected into it alive,
// so deleting one that is still selected leaves the drawing intact (its handle goes at once).
#pragma once

#include "platform/ui/gdi/GdiDefs.h"
#include "platform/ui/rtti/RuntimeClass.h"
#include "platform/ui/defs/Geometry.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRegion>
#include <functional>
#include <memory>

class CGdiObject;
class CDC;
class QByteArray;

namespace platform::ui {

struct DeviceContext;

enum class GdiKind {
    Brush,
    Pen,
    Font,
    Bitmap,
    Region,
};

// What every GDI handle points at.
struct GdiObject
{
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind kind;
    bool stock = false;   // never deleted
    bool hollow = false;  // a brush or pen that draws nothing
    COLORREF color = 0;   // pen and brush colour
    // pen
    int penStyle = PS_SOLID;  // with end cap, join and type bits
    int penWidth = 0;         // logical units; 0 and 1 are one pixel
    // brush
    UINT brushStyle = BS_SOLID;
    int hatch = 0;
    QImage pattern;  // BS_PATTERN
    // font
    LOGFONT logFont{};
    int controlHeight = -1;  // the text height controls lay out by, measured once (-1 not yet)
    // bitmap
    QImage image;  // Format_RGB32, or ARGB32_Premultiplied for a picture with its own alpha
    int bitsPixel = 32;
    bool alpha = false;
    // The bitmap resource's picture as loaded: its cache key, which the picture keeps until it
    // is drawn on (0: not from a resource).
    qint64 resourceKey = 0;
    SIZE dimension{0, 0};
    DeviceContext* selectedIn = nullptr;  // a bitmap is selected into one memory context at most
    // region (device coordinates)
    QRegion region;

    CGdiObject* permanent = nullptr;      // the object attached to this handle
    std::unique_ptr<CGdiObject> wrapper;  // the temporary object of FromHandle

    // Qt forms for the window layer: a solid or patterned brush, a pen, the font at 96 dpi.
    QBrush brush;
    QPen pen;
    const QFont& ScreenFont() const;
    // A font handle made from a Qt font shows that font on widgets.
    void SetScreenFont(const QFont& font) { m_screenFont = std::make_unique<QFont>(font); }

private:
    mutable std::unique_ptr<QFont> m_screenFont;
};

// The object of a handle, or nullptr for a stale or unknown handle.
GdiObject* GdiFromHandle(HGDIOBJ h);
std::shared_ptr<GdiObject> GdiShared(HGDIOBJ h);
// A new handle for an object.
HGDIOBJ AddGdiObject(std::shared_ptr<GdiObject> object);
// The brush of a handle; FALSE for nullptr, a hollow brush or another kind of object.
bool BrushOf(HBRUSH h, QBrush* brush);
// The font of a handle (at 96 dpi), or nullptr.
const QFont* FontOf(HFONT h);
// A new font handle for a Qt font (the caller deletes it with DeleteObject).
HFONT CreateFontHandle(const QFont& font);
// The bitmap object made from a picture (RGB32 or ARGB32), with the depth it reports.
HBITMAP CreateBitmapHandle(const QImage& image, int bitsPixel);

// Bitmap resources: LoadBitmap asks an installed loader by id first (tests), then takes the
// BITMAP resource of the id.
using BitmapResourceLoader = std::function<bool(UINT id, QImage* image, int* bitsPixel)>;
void SetBitmapResourceLoader(BitmapResourceLoader loader);
// A BMP, PNG or JPEG file's bytes as a picture in the layer's formats, with its bits per pixel
// (a BMP's own depth from its header).
bool DecodePicture(const QByteArray& data, QImage* image, int* bitsPixel);

}  // namespace platform::ui

HGDIOBJ GetStockObject(int i);
// Frees an object made by a Create function; stock objects stay.
BOOL DeleteObject(HGDIOBJ h);
int GetObject(HGDIOBJ h, int c, LPVOID pv);
DWORD GetObjectType(HGDIOBJ h);
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* plpen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP hbm);
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
HFONT CreateFontIndirect(const LOGFONT* lplf);
HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                 DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCTSTR pszFaceName);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCTSTR lpBitmapName);
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
int OffsetRgn(HRGN hrgn, int x, int y);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)

public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    static CGdiObject* FromHandle(HGDIOBJ h);
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject() { return m_hObject != nullptr; }
    bool operator==(const CGdiObject& obj) const { return m_hObject == obj.m_hObject; }
    bool operator!=(const CGdiObject& obj) const { return m_hObject != obj.m_hObject; }
};

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)

public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const;
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN hPen);
};

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)

public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(class CBitmap* pBitmap);
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(class CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush) const;
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH h);
};

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)

public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // nPointSize in tenths of a point, converted with the context's LOGPIXELSY (the screen's
    // 96 without a context) into a character height in its logical units.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    // lfHeight in tenths of a point.
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT h);
};

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)

public:
    CBitmap() = default;
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    // Monochrome (1 bit), 24- and 32-bit bits are read (rows padded to 16 bits); else black.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
    // In the format of the context: the format of the bitmap selected into a memory context
    // (a new one holds a 1 x 1 monochrome bitmap), else 32-bit colour. Starts black.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
    {
        return CreateCompatibleBitmap(pDC, nWidth, nHeight);
    }
    int GetBitmap(BITMAP* pBitMap) const;
    CSize SetBitmapDimension(int nWidth, int nHeight);
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP h);
};

class CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)

public:
    CRgn() = default;
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode);
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    BOOL EqualRgn(const CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const;
    int GetRgnBox(LPRECT lpRect) const;
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN h);
};
