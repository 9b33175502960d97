// The SB_ code of a QScrollBar's step action (internal): shared by the window's scroll bars and
// the scroll-bar control.
#pragma once

#include "platform/ui/defs/WinDef.h"

namespace platform::ui {

// SB_LINEUP/DOWN, SB_PAGEUP/DOWN, SB_TOP/BOTTOM for a QAbstractSlider::SliderAction; false for
// the others (a thumb move, no action).
bool ScrollCodeOfAction(int action, UINT* code);

}  // namespace platform::ui
