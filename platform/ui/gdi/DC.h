// Device contexts: CDC over QPainter with GDI's state and rules.
//
// An HDC is a checked handle of a DeviceContext. A context paints one of: a window's widget
// during its paint event (WM_ERASEBKGND, WM_PAINT and the WM_DRAWITEM and WM_CTLCOLOR messages
// sent from a control's paint), a window's retained picture (a window context taken outside a
// paint), the bitmap selected into a memory context, a QImage (tests, a printer's stand-in) or
// any painter handed over with its device's description (the printer).
//
// Device coordinates are pixels of the surface (the client area for windows). The context maps
// logical coordinates to them itself and rasterises with antialiasing off, so the edge rules are
// GDI's: rectangles and fills leave out their right and bottom edges, LineTo its end point, and
// a rectangle drawn with a null pen is one pixel smaller each way.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/defs/WinMessages.h"

#include <QRegion>
#include <QTransform>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QWidget;
class CWnd;
struct DOCINFO;

namespace platform::ui {

// What a context knows of its device.
struct DeviceInfo
{
    int technology = DT_RASDISPLAY;
    int dpiX = 96;
    int dpiY = 96;
    QRect bounds;           // the drawable area, device pixels (HORZRES, VERTRES)
    QSize physicalSize;     // printers: the whole sheet in device pixels; empty: the bounds
    QPoint physicalOffset;  // printers: the printable area's offset on the sheet
    int bitsPixel = 32;
    bool printing = false;
};

// The state that SaveDC keeps and RestoreDC brings back.
struct DcAttributes
{
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    bool textColorSet = false;  // a handler chose the text colour (WM_CTLCOLOR)
    HFONT font = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HBITMAP bitmap = nullptr;
    std::shared_ptr<GdiObject> fontObj;
    std::shared_ptr<GdiObject> penObj;
    std::shared_ptr<GdiObject> brushObj;
    std::shared_ptr<GdiObject> bitmapObj;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT currentPos{0, 0};
    POINT brushOrg{0, 0};
    int charExtra = 0;
    bool hasClipRegion = false;
    QRegion clipRegion;  // device coordinates
};

struct DeviceContext : DcAttributes
{
    enum class Kind {
        Memory,   // draws on its selected bitmap
        Image,    // draws on a QImage it was given
        Painter,  // draws with a painter it was given
        Window,   // a window's widget in its paint event, or the window's retained picture
    };

    explicit DeviceContext(Kind k) : kind(k) {}
    virtual ~DeviceContext();
    // Readies the pixels before the first drawing or a read: a window's retained picture is only
    // made then, so contexts that only measure cost no picture.
    virtual void PrepareSurface() {}
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind kind;
    HDC handle = nullptr;
    QPainter* painter = nullptr;  // nullptr: nothing can be drawn (measuring still works)
    bool ownsPainter = false;
    QWidget* widget = nullptr;
    HWND hwnd = nullptr;
    RECT clip{0, 0, 0, 0};     // windows: the part being painted, client coordinates
    QImage* image = nullptr;   // the surface's pixels when they can be read (GetPixel, BitBlt source)
    QTransform baseTransform;  // device coordinates to the painter's
    bool hasSystemClip = false;
    QRegion systemClip;  // device coordinates; windows: the part being painted
    DeviceInfo info;
    std::vector<DcAttributes> saved;
    CDC* permanent = nullptr;      // the CDC attached to this handle
    std::unique_ptr<CDC> wrapper;  // the temporary object of CDC::FromHandle
    bool released = false;         // ReleaseDC/EndPaint done
};

// The context of a handle, or nullptr for a stale or unknown handle.
DeviceContext* DcFromHandle(HDC h);
std::shared_ptr<DeviceContext> DcShared(HDC h);
// Gives the context its handle and its default objects.
HDC AddDeviceContext(std::shared_ptr<DeviceContext> dc);
// A context painting the client area of a window from inside the paint event of its widget;
// the painter is translated to the client origin and clipped to paintRect (client coordinates).
HDC CreatePaintContext(HWND hwnd, QWidget* widget, QPoint clientOrigin, const QRect& paintRect);
void DeletePaintContext(HDC h);
// A context drawing on a picture; its LOGPIXELS come from the picture's dots per metre, so a
// 600-dpi picture stands for a printer (technology DT_RASPRINTER when asked for).
HDC CreateImageContext(QImage* image, bool printer = false);
// A context drawing with a painter that stays the caller's, on the device it describes.
HDC CreatePainterContext(QPainter* painter, const DeviceInfo& info);

// The paint events being handled, innermost last: BeginPaint finds its window's here.
struct PaintEventScope
{
    PaintEventScope(HWND hwnd, QWidget* widget, QPoint clientOrigin, const QRect& paintRect, bool eraseDone);
    ~PaintEventScope();
    PaintEventScope(const PaintEventScope&) = delete;
    PaintEventScope& operator=(const PaintEventScope&) = delete;
    HWND hwnd;
    QWidget* widget;
    QPoint clientOrigin;
    QRect paintRect;
    bool eraseDone;
    PaintEventScope* outer;
    HDC paintDC = nullptr;      // the open BeginPaint context of this paint
    std::vector<HDC> sharers;   // window contexts drawing with paintDC's painter
    bool showRetained = false;  // a window context released here drew on the retained picture
    static PaintEventScope* Find(HWND hwnd);
};

}  // namespace platform::ui

// A paint of the window's update area: valid inside WM_PAINT; elsewhere the context draws
// nothing and rcPaint is empty. fErase is TRUE when WM_ERASEBKGND left the background unerased.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
int GetDeviceCaps(HDC hdc, int index);
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
int SetBkMode(HDC hdc, int mode);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF SetTextColor(HDC hdc, COLORREF color);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int nSavedDC);
int FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
int FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
BOOL DrawFocusRect(HDC hdc, const RECT* lprc);
BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
int DrawText(HDC hdc, LPCTSTR lpchText, int cchText, LPRECT lprc, UINT format);
BOOL TextOut(HDC hdc, int x, int y, LPCTSTR lpString, int c);
BOOL GetTextExtentPoint32(HDC hdc, LPCTSTR lpString, int c, LPSIZE psizl);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop);
BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, void* pMesh, ULONG nMesh, ULONG ulMode);
int SelectClipRgn(HDC hdc, HRGN hrgn);
int GetClipBox(HDC hdc, LPRECT lprect);
BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);
int MulDiv(int nNumber, int nNumerator, int nDenominator);

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)

public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int nIndex) const;
    // The painter this context draws with, or nullptr.
    QPainter* GetPainter() const;
    CWnd* GetWindow() const;

    // The print job of a printer context (platform/ui/print/PrintDefs.h).
    int StartDoc(DOCINFO* lpDocInfo);
    int StartDoc(LPCTSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // Objects
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    virtual CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    int SelectObject(CRgn* pRgn);  // a copy becomes the clip region
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // State
    virtual int SaveDC();
    virtual BOOL RestoreDC(int nSavedDC);
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const;
    int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const;
    int SetTextCharacterExtra(int nCharExtra);
    int GetTextCharacterExtra() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
    CPoint GetBrushOrg() const;

    // Coordinates
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    CPoint GetWindowOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(LPSIZE lpSize) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(LPSIZE lpSize) const;

    // Clipping (regions are in device coordinates, rectangles in logical ones)
    int SelectClipRgn(CRgn* pRgn);
    int SelectClipRgn(CRgn* pRgn, int nMode);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect)
    {
        return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect)
    {
        return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int OffsetClipRgn(int x, int y);
    int GetClipBox(LPRECT lpRect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
    BOOL RectVisible(LPCRECT lpRect) const;

    // Lines and shapes
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect)
    {
        return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL RoundRect(LPCRECT lpRect, POINT point)
    {
        return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // Leaves the background colour set to clr, as the class library does.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    // Top and left edges in clrTopLeft, right and bottom edges in clrBottomRight (which owns the
    // top-right and bottom-left corners); leaves the background colour set to clrBottomRight.
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    // The dotted focus frame, inverted: drawn twice it is gone.
    void DrawFocusRect(LPCRECT lpRect);
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    BOOL PaintRgn(CRgn* pRgn);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    BOOL SetPixelV(int x, int y, COLORREF crColor) { return SetPixel(x, y, crColor) != CLR_INVALID; }

    // Bitmaps
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    // Copies all but the pixels of crTransparent.
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                        int ySrc, int nSrcWidth, int nSrcHeight, UINT crTransparent);

    // Text
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                            LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
    }
    // nCount -1: up to the terminating zero.
    virtual int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str, str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
    {
        return GetTextExtent(lpszString, nCount);
    }
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return GetTextMetrics(lpMetrics); }
    int GetTextFace(CString& rString) const;
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const;
};

class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)

public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
