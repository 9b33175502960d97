#include "platform/ui/controls/ControlPaint.h"

#include "platform/ui/afxwin.h"

namespace platform::ui {

ControlColors AskControlColors(HWND h, UINT message, HDC hdc)
{
    ControlColors c;
    HWND parent = ::GetParent(h);
    if (!parent) return c;
    DeviceContext* dc = DcFromHandle(hdc);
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

QFont ControlFont(const WindowRecord& rec)
{
    if (const QFont* f = FontOf(rec.font)) return *f;
    return rec.widget ? rec.widget->font() : QFont();
}

}  // namespace platform::ui
