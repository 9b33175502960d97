// Painting helpers of the built-in controls (internal).
#pragma once

#include "platform/ui/window/internal/WindowRecord.h"

#include <QColor>
#include <QPalette>

class QPainter;

namespace platform::ui {

// Asks the parent for the control's colours (WM_CTLCOLORxxx with the paint context): the
// background brush (false when none) and the text colour chosen by the handler, if any.
struct ControlColors
{
    bool hasBrush = false;
    QBrush brush;
    bool hasText = false;
    QColor text;
};
ControlColors AskControlColors(HWND h, UINT ctlColorMessage, HDC hdc);

// The font handle a control draws its text with: its WM_SETFONT font, else DEFAULT_GUI_FONT.
HFONT ControlFontHandle(const WindowRecord& rec);
// The height of that font (TEXTMETRIC's tmHeight).
int ControlFontHeight(const WindowRecord& rec);

// Draws a control's text through the layer's DrawText (transparent, in the given colour, with
// the control's font), so that it lays out as GetTextExtent and DrawText measure it. With
// DT_CALCRECT it only measures. Returns DrawText's result.
int DrawControlText(HDC hdc, const WindowRecord& rec, const CString& text, RECT* rc, UINT format,
                    const QColor& color);
// The width DrawControlText gives the text with the format (DT_CALCRECT added).
int ControlTextWidth(const WindowRecord& rec, const CString& text, UINT format);

// The size of the picture of a bitmap or icon handle (by imageType); false for a stale handle.
bool ControlImageSize(HANDLE image, UINT imageType, QSize* size);
// Draws the picture of a bitmap or icon handle with its top-left corner at a point of the
// paint context's client coordinates; a stale handle draws nothing (false).
bool DrawControlImage(HDC hdc, HANDLE image, UINT imageType, QPoint at);

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace platform::ui
