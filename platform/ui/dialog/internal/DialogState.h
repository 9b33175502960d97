// What the dialog class keeps per dialog window (internal to the dialog layer).
#pragma once

#include "platform/ui/window/internal/WindowRecord.h"

#include <vector>

struct DIALOG_ITEM_MODEL;

namespace platform::ui {

struct DialogState : ControlState
{
    UINT defId = 0;             // DM_SETDEFID; 0: the BS_DEFPUSHBUTTON of the template
    HWND savedFocus = nullptr;  // the control that had the focus when the dialog was deactivated
    SIZE baseUnits{0, 0};       // of the template's font
    HFONT font = nullptr;       // WM_SETFONT: the font of the dialog and its controls
};

// The state of a window of the dialog class, else nullptr.
DialogState* DialogStateOf(HWND h);
// Average width of A-Z a-z (rounded as Windows does) and the height of the font.
SIZE MeasureBaseUnits(HFONT font);
void ScaleDialogRect(RECT& r, SIZE baseUnits);
// Creates a template item in parent at r (pixels) with the font; a bitmap or icon static shows its
// picture "#id", and a bitmap loaded for it goes to pictures (the caller deletes them). Null when
// the window cannot be made.
HWND CreateTemplateItem(HWND parent, const DIALOG_ITEM_MODEL& item, const RECT& r, HFONT font,
                        std::vector<HGDIOBJ>& pictures);
// Focus to a control as the dialog manager gives it: an edit's text is selected.
void DialogSetFocus(HWND h);

}  // namespace platform::ui
