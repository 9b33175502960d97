// Painting helpers of the built-in controls (internal).
#pragma once

#include "platform/ui/window/WindowRecord.h"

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

// The font a control draws with.
QFont ControlFont(const WindowRecord& rec);

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace platform::ui
