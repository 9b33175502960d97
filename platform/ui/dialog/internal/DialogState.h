// What the dialog class keeps per dialog window (internal to the dialog layer).
#pragma once

#include "platform/ui/window/internal/WindowRecord.h"

namespace platform::ui {

struct DialogState : ControlState
{
    UINT defId = 0;             // DM_SETDEFID; 0: the BS_DEFPUSHBUTTON of the template
    HWND savedFocus = nullptr;  // the control that had the focus when the dialog was deactivated
    SIZE baseUnits{0, 0};       // of the template's font
};

// The state of a window of the dialog class, else nullptr.
DialogState* DialogStateOf(HWND h);
// Average width of A-Z a-z (rounded as Windows does) and the height of the font.
SIZE MeasureBaseUnits(HFONT font);
void ScaleDialogRect(RECT& r, SIZE baseUnits);
// Focus to a control as the dialog manager gives it: an edit's text is selected.
void DialogSetFocus(HWND h);

}  // namespace platform::ui
