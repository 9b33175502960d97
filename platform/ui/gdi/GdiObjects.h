// GDI objects: the handles and the few brushes and fonts the window layer itself needs
// (solid brushes for WM_CTLCOLOR, a window's font). The drawing layer builds pens, bitmaps,
// regions and the full font creation on the same objects (see docs/platform-ui.md, "Seams").
#pragma once

#include "platform/ui/rtti/RuntimeClass.h"
#include "platform/ui/win/WinDef.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <memory>

class CGdiObject;

namespace platform::ui {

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
    GdiKind kind;
    bool stock = false;   // never deleted
    bool hollow = false;  // a brush or pen that draws nothing
    QBrush brush;
    QPen pen;
    QFont font;
    std::unique_ptr<CGdiObject> wrapper;  // the temporary object of FromHandle
};

GdiObject* GdiFromHandle(HGDIOBJ h);
// The brush of a handle; FALSE for nullptr, a hollow brush or another kind of object.
bool BrushOf(HBRUSH h, QBrush* brush);
// The font of a handle, or nullptr.
const QFont* FontOf(HFONT h);
// A new font handle for a Qt font (the caller deletes it with DeleteObject).
HFONT CreateFontHandle(const QFont& font);

}  // namespace platform::ui

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int i);
// Frees an object made by a Create function; stock objects stay.
BOOL DeleteObject(HGDIOBJ h);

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
};

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)

public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH h);
};

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)

public:
    CFont() = default;
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT h);
};
