// Resource ids of the holiday choice and the holiday calendar dialogs.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT IDD_HOLIDAY_CHOICE = 24591;
inline constexpr UINT IDD_HOLIDAYS = 24588;
inline constexpr UINT IDB_HOLIDAY_PICTURE = 24589;
inline constexpr int IDC_HOLIDAY_HEADLINE = 49154;
inline constexpr int IDC_HOLIDAY_COMBO = 49164;  // the choice dialog's holiday names
inline constexpr int IDC_HOLIDAY_LIST = 49164;   // the calendar dialog's list of dates and names
inline constexpr int IDC_REGION_COMBO = 49169;
inline constexpr int IDC_APPLY_REGION = 49176;
inline constexpr int IDC_ADD_HOLIDAY = 49172;
inline constexpr int IDC_REMOVE_HOLIDAY = 49168;
inline constexpr UINT IDS_HOLIDAY_NAME_FIRST = 29596;  // + holiday number
inline constexpr UINT IDS_REGION_NAME_FIRST = 29532;   // + region
inline constexpr UINT IDS_HOLIDAY_COLUMN_FIRST = 29400;  // "Datum", "Feiertag"
inline constexpr UINT IDS_REGION_NOTE = 29042;
