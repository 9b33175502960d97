// Resource and command ids of the check-in/out view.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT IDD_CHECKIN = 175;
inline constexpr UINT IDR_CHECKIN_MENU = 170;
inline constexpr UINT IDR_CHECKIN_OUTPUT_MENU = 168;
inline constexpr UINT IDR_CHECKIN_CONTEXT_MENU = 193;
inline constexpr UINT IDR_CHECKIN_TOOLBAR = 179;
inline constexpr UINT IDB_CHECKIN_TOOLBAR = 180;
inline constexpr UINT IDB_CHECKIN_PRESENCE = 178;
inline constexpr UINT IDR_CHECKIN_NAVIGATION = 138;

// Control ids count only within their own dialog, so the employee view can use 1012, 1014 and 1015
// for other controls.
inline constexpr int IDC_CHECKIN_HEAD = 1012;
inline constexpr int IDC_CHECKIN_CLOCK = 1014;
inline constexpr int IDC_CHECKIN_LIST = 1015;

// Edit, print, CSV and output have the same numbers as in the employee view (32785, 32800, 32845,
// 32798), so a change to one of these must consider both views.
inline constexpr UINT ID_CHECKIN_SHOW = 32829;
inline constexpr UINT ID_CHECKIN_EDIT = 32785;
inline constexpr UINT ID_CHECKIN_KOMMEN = 32862;
inline constexpr UINT ID_CHECKIN_GEHEN = 32864;
inline constexpr UINT ID_CHECKIN_ALL_OUT = 32901;
inline constexpr UINT ID_CHECKIN_OPTIONS = 32869;
inline constexpr UINT ID_CHECKIN_PRINT = 32800;
inline constexpr UINT ID_CHECKIN_CSV = 32845;
inline constexpr UINT ID_CHECKIN_OUTPUT = 32798;
// Posted to the main window: show g_nCurrentMitarbeiter in the employee view; the print preview.
inline constexpr UINT ID_SHOW_EMPLOYEE = 32775;
inline constexpr UINT ID_PRINT_PREVIEW = 32840;

inline constexpr UINT IDS_ALREADY_IN = 163;
inline constexpr UINT IDS_ALREADY_OUT = 164;
// Takes two strings, the group name and then the date.
inline constexpr UINT IDS_CHECKIN_PRINT_TITLE = 165;
inline constexpr UINT IDS_ALL_OUT = 220;
inline constexpr UINT IDS_CHECKIN_COLUMNS = 1096;  // 1096-1099

// Timer of the view's window; the clock's timer 1 belongs to the clock's own window.
inline constexpr UINT_PTR kCheckinTimer = 2;
// In milliseconds.
inline constexpr UINT kCheckinTimerMs = 20000;
inline constexpr int kCheckinRowHeight = 36;
