// Where a month calendar shows its parts (internal; the layer's tests click through it).
#pragma once

#include "platform/base/Time.h"
#include "platform/ui/defs/WinDef.h"

namespace platform::ui {

// The cell of a day among the six weeks shown now; false when the day is not shown.
bool MonthCalDayRect(HWND h, const SYSTEMTIME& day, RECT* out);
// The title's arrow to the month before (next false) or after.
bool MonthCalArrowRect(HWND h, bool next, RECT* out);
// The line of today at the bottom; false with MCS_NOTODAY.
bool MonthCalTodayRect(HWND h, RECT* out);

}  // namespace platform::ui
