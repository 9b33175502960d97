/*
 * Supplies what the built-in controls share when they paint: the parent's colours, the size and
 * drawing of images, and the font with its text metrics. Colours come from a message sent to the
 * parent, which answers with a brush and may set a text colour on the device context. Text drawing
 * and measuring both take the font from ControlFontHandle, so a measured width or height matches
 * what is drawn.
 */
#include "platform/ui/controls/internal/ControlPaint.h"

#include "platform/ui/afxwin.h"

#include <QPainter>

namespace platform::ui {

ControlColors AskControlColors(HWND h, UINT message, HDC hdc)
{
    ControlColors c;
    HWND parent = ::GetParent(h);
    if (!parent) return c;
    DeviceContext* dc = DcFromHandle(hdc);
    // Clearing the flag before the message shows afterwards whether the handler itself set a text
    // colour. If it did not, the earlier flag is put back.
    const bool hadText = dc && dc->textColorSet;
    if (dc) dc->textColorSet = false;
    HBRUSH br = reinterpret_cast<HBRUSH>(
        ::SendMessage(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(h)));
    c.hasBrush = BrushOf(br, &c.brush);
    if (dc && dc->textColorSet) {
        c.hasText = true;
        c.text = ToQColor(dc->textColor);
    } else if (dc) {
        dc->textColorSet = hadText;
    }
    return c;
}

namespace {

std::shared_ptr<GdiObject> BitmapOf(HANDLE image, UINT imageType)
{
    // A null result covers both another image type and a handle that is not a bitmap. The shared
    // pointer keeps the bitmap alive while the caller uses it.
    if (imageType != IMAGE_BITMAP) return nullptr;
    std::shared_ptr<GdiObject> o = GdiShared(static_cast<HGDIOBJ>(image));
    return o && o->kind == GdiKind::Bitmap ? o : nullptr;
}

}  // namespace

bool ControlImageSize(HANDLE image, UINT imageType, QSize* size)
{
    if (std::shared_ptr<GdiObject> bitmap = BitmapOf(image, imageType)) {
        *size = bitmap->image.size();
        return true;
    }
    QImage picture;
    if (imageType == IMAGE_BITMAP || !IconImageOf(static_cast<HICON>(image), &picture)) return false;
    *size = picture.size();
    return true;
}

bool DrawControlImage(HDC hdc, HANDLE image, UINT imageType, QPoint at)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !dc->painter) return false;
    if (std::shared_ptr<GdiObject> bitmap = BitmapOf(image, imageType)) {
        dc->painter->drawImage(at, bitmap->image);
        return true;
    }
    // A bad bitmap handle stops here, since the call below would treat it as an icon.
    if (imageType == IMAGE_BITMAP) return false;
    return ::DrawIconEx(hdc, at.x(), at.y(), static_cast<HICON>(image), 0, 0, 0, nullptr, DI_NORMAL) != FALSE;
}

HFONT ControlFontHandle(const WindowRecord& rec)
{
    if (FontOf(rec.font)) return rec.font;
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int ControlFontHeight(const WindowRecord& rec)
{
    // A font object never changes: its height is measured once, not for every row laid out.
    const HFONT font = ControlFontHandle(rec);
    GdiObject* object = GdiFromHandle(font);
    // A negative controlHeight means not measured yet. A font without an object is measured at
    // each call.
    if (object && object->controlHeight >= 0) return object->controlHeight;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    if (object) object->controlHeight = tm.tmHeight;
    return tm.tmHeight;
}

int DrawControlText(HDC hdc, const WindowRecord& rec, const CString& text, RECT* rc, UINT format,
                    const QColor& color)
{
    // The saved state brings back the caller's font, background mode and text colour.
    const int saved = ::SaveDC(hdc);
    ::SelectObject(hdc, ControlFontHandle(rec));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(color.red(), color.green(), color.blue()));
    const int result = ::DrawText(hdc, text.GetString(), text.GetLength(), rc, format);
    ::RestoreDC(hdc, saved);
    return result;
}

int ControlTextWidth(const WindowRecord& rec, const CString& text, UINT format)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT makes DrawText size the rectangle without drawing, so the colour does not
    // matter.
    DrawControlText(dc, rec, text, &r, format | DT_CALCRECT, QColor());
    ::DeleteDC(dc);
    return r.right - r.left;
}

}  // namespace platform::ui
