// Device contexts: the seam between the window layer and the drawing layer.
//
// An HDC points at a DeviceContext. During WM_ERASEBKGND and WM_PAINT (and the WM_DRAWITEM and
// WM_CTLCOLOR messages sent from a control's paint) it holds a QPainter on the window's widget,
// translated to the client area and clipped to the part being painted. CDC here is the minimum
// that the window layer and its message handlers need; the drawing layer adds the GDI
// operations on the same painter.
#pragma once

#include "platform/ui/rtti/RuntimeClass.h"
#include "platform/ui/win/Geometry.h"
#include "platform/ui/win/WinMessages.h"

#include <QPoint>
#include <QRect>
#include <memory>

class QPainter;
class QWidget;
class CDC;
class CWnd;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

namespace platform::ui {

struct DeviceContext
{
    virtual ~DeviceContext();
    QPainter* painter = nullptr;  // nullptr: nothing can be drawn (a paint outside a paint event)
    bool ownsPainter = false;
    QWidget* widget = nullptr;
    HWND hwnd = nullptr;
    RECT clip{0, 0, 0, 0};  // the part being painted, in client coordinates
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    bool textColorSet = false;  // a handler chose the text colour
    HFONT font = nullptr;
    std::unique_ptr<CDC> wrapper;  // the temporary object of CDC::FromHandle
};

DeviceContext* DcFromHandle(HDC h);
// A context painting the client area of a window from inside the paint event of its widget;
// the painter is translated to the client origin and clipped to paintRect (client coordinates).
HDC CreatePaintContext(HWND hwnd, QWidget* widget, QPoint clientOrigin, const QRect& paintRect);
void DeletePaintContext(HDC h);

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
    static PaintEventScope* Find(HWND hwnd);
};

}  // namespace platform::ui

// A paint of the window's update area: valid inside WM_PAINT; elsewhere the context draws
// nothing and rcPaint is empty. fErase is TRUE when WM_ERASEBKGND left the background unerased.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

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
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;

    // The painter this context draws with, or nullptr.
    QPainter* GetPainter() const;
    CWnd* GetWindow() const;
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
