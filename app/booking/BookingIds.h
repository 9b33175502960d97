// Resource ids of the booking and its confirmation window.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT IDD_KOMMEN = 179;
inline constexpr UINT IDB_KOMMEN = 181;  // check-in picture
inline constexpr UINT IDB_GEHEN = 182;   // check-out picture
inline constexpr UINT IDS_KOMMEN_AB = 166;       // "wird angemeldet ab %s"
inline constexpr UINT IDS_GEHEN_UM = 167;        // "wird abgemeldet um %s"
inline constexpr UINT IDS_GEHEN_HEAD = 168;      // the check-out headline
inline constexpr UINT IDS_CARD_NOT_FOUND = 205;  // an unknown card, "%ld" the number
inline constexpr UINT IDS_CHECKOUT_NOT_STORED = 29910;  // a check-out whose entry was not stored
inline constexpr UINT IDS_BOOKING_BUSY = 29930;         // a button booking while another runs
inline constexpr UINT IDS_STAMP_IN_FUTURE = 29931;      // "%s" name, date and time of the stamp
inline constexpr UINT IDS_BOOKING_TAKEN_BACK = 29932;   // the record not written, the entry taken back
inline constexpr UINT IDS_BOOKING_HALF_STORED = 29933;  // the record not written, the entry stays
inline constexpr UINT IDS_READER_AWAY = 29934;          // the reader's port is lost, "%d" the port
inline constexpr UINT IDS_CHECKOUT_OVERLAP = 29883;     // the window's line, "%s" the entry named
inline constexpr UINT IDS_CHECKOUT_OVERLAP_BOX = 29884;  // "%s" the name and the entry named

// Controls of dialog 179.
inline constexpr int IDC_KOMMEN_PICTURE = 1052;
inline constexpr int IDC_GEHEN_PICTURE = 1053;
inline constexpr int IDC_KOMMEN_HEAD = 1012;
inline constexpr int IDC_KOMMEN_NAME = 1004;
inline constexpr int IDC_KOMMEN_ICON = 1014;
inline constexpr int IDC_KOMMEN_TEXT = 1005;
inline constexpr int IDC_KOMMEN_AUTO = 1144;
inline constexpr int IDC_KOMMEN_SECONDS = 1054;
inline constexpr int IDC_KOMMEN_SECONDS_UNIT = 1145;
inline constexpr int IDC_KOMMEN_NOTE_LABEL = 1142;
inline constexpr int IDC_KOMMEN_NOTE = 1021;
inline constexpr int IDC_KOMMEN_OVERLAP = 1146;  // hidden unless the stay overlaps an entry
