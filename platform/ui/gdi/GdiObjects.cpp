#include "platform/ui/gdi/GdiObjects.h"

#include <QApplication>

namespace platform::ui {

GdiObject::~GdiObject()
{
    if (wrapper) {
        wrapper->m_hObject = nullptr;
        wrapper.reset();
    }
}

GdiObject* GdiFromHandle(HGDIOBJ h)
{
    return static_cast<GdiObject*>(h);
}

bool BrushOf(HBRUSH h, QBrush* brush)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o || o->kind != GdiKind::Brush || o->hollow) return false;
    if (brush) *brush = o->brush;
    return true;
}

const QFont* FontOf(HFONT h)
{
    GdiObject* o = GdiFromHandle(h);
    return (o && o->kind == GdiKind::Font) ? &o->font : nullptr;
}

HFONT CreateFontHandle(const QFont& font)
{
    auto* o = new GdiObject(GdiKind::Font);
    o->font = font;
    return reinterpret_cast<HFONT>(static_cast<void*>(o));
}

namespace {

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

GdiObject* MakeStock(int i)
{
    GdiObject* o = nullptr;
    auto brush = [&](COLORREF c) {
        o = new GdiObject(GdiKind::Brush);
        o->brush = QBrush(ToQColor(c));
    };
    auto pen = [&](COLORREF c) {
        o = new GdiObject(GdiKind::Pen);
        o->pen = QPen(ToQColor(c));
    };
    switch (i) {
        case WHITE_BRUSH:
            brush(RGB(255, 255, 255));
            break;
        case LTGRAY_BRUSH:
            brush(RGB(192, 192, 192));
            break;
        case GRAY_BRUSH:
            brush(RGB(128, 128, 128));
            break;
        case DKGRAY_BRUSH:
            brush(RGB(64, 64, 64));
            break;
        case BLACK_BRUSH:
            brush(RGB(0, 0, 0));
            break;
        case NULL_BRUSH:
            o = new GdiObject(GdiKind::Brush);
            o->hollow = true;
            break;
        case WHITE_PEN:
            pen(RGB(255, 255, 255));
            break;
        case BLACK_PEN:
            pen(RGB(0, 0, 0));
            break;
        case NULL_PEN:
            o = new GdiObject(GdiKind::Pen);
            o->hollow = true;
            o->pen = QPen(Qt::NoPen);
            break;
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT:
            o = new GdiObject(GdiKind::Font);
            o->font = QApplication::font();
            break;
        default:
            return nullptr;
    }
    o->stock = true;
    return o;
}

}  // namespace

}  // namespace platform::ui

using namespace platform::ui;

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* o = new GdiObject(GdiKind::Brush);
    o->brush = QBrush(ToQColor(color));
    return reinterpret_cast<HBRUSH>(static_cast<void*>(o));
}

HGDIOBJ GetStockObject(int i)
{
    static GdiObject* stock[20] = {};
    if (i < 0 || i >= 20) return nullptr;
    if (!stock[i]) stock[i] = MakeStock(i);  // kept for the life of the program
    return stock[i];
}

BOOL DeleteObject(HGDIOBJ h)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    delete o;
    return TRUE;
}

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CGdiObject::~CGdiObject()
{
    GdiObject* o = GdiFromHandle(m_hObject);
    if (o && o->wrapper.get() == this) return;  // a temporary wrapper never owns its object
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject || !hObject) return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    HGDIOBJ h = Detach();
    GdiObject* o = GdiFromHandle(h);
    if (o && o->wrapper) {
        o->wrapper->m_hObject = nullptr;
        o->wrapper.reset();
    }
    return ::DeleteObject(h);
}

namespace {

template <typename T>
T* WrapperOf(HGDIOBJ h)
{
    GdiObject* o = GdiFromHandle(h);
    if (!o) return nullptr;
    if (!o->wrapper) {
        auto w = std::make_unique<T>();
        w->m_hObject = h;
        o->wrapper = std::move(w);
    }
    return static_cast<T*>(o->wrapper.get());
}

}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    return WrapperOf<CGdiObject>(h);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

CBrush* CBrush::FromHandle(HBRUSH h)
{
    return WrapperOf<CBrush>(h);
}

CFont* CFont::FromHandle(HFONT h)
{
    return WrapperOf<CFont>(h);
}
