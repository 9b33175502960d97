// Bitmap resources of the bitmap buttons.
#pragma once

inline constexpr unsigned IDB_CALENDAR_BUTTON = 24579;
inline constexpr unsigned IDB_CALENDAR_BUTTON_PRESSED = 24578;
inline constexpr unsigned IDB_SUM_BUTTON = 24581;
inline constexpr unsigned IDB_SUM_BUTTON_PRESSED = 24580;
