// Resource ids of the calendar and period dialogs.
#pragma once

inline constexpr unsigned kCalendarDialogId = 24576;
inline constexpr unsigned kPeriodDialogId = 24577;

inline constexpr int kCalendarCtrlId = 49152;  // SysMonthCal32 of the calendar dialog
inline constexpr int kPeriodFromEditId = 49153;
inline constexpr int kPeriodToEditId = 49154;
inline constexpr int kPeriodFromButtonId = 49155;
inline constexpr int kPeriodToButtonId = 49156;
inline constexpr int kPeriodMonthButtonId = 49157;

// The commands of the month pop-up, item 0 (eleven months ago) to item 11 (this month).
inline constexpr unsigned kPeriodMonthCommands[12] = {53255, 53257, 53253, 53261, 53263, 53265,
                                                      53267, 53269, 53271, 53273, 53275, 53277};
