// The settings dialogs that the options view runs; each reads its settings when it opens and
// writes them when it is confirmed (break rules, groups, company days off and the autostart
// entry at once), and everything it changes is in effect in this run at once.
#pragma once

#include "platform/base/afx.h"

class CWnd;
class CGruppen;

// The basic settings sheet (work week, vacation, start password, currency, break rules, print
// margins, extra fields); TRUE after OK, with every setting written.
BOOL RunBasicSettings(CWnd* parent);
// The holidays and company days off; TRUE after OK with the holidays stored (a failed write is
// reported and leaves the holidays as they were). The process-wide days off are reloaded however
// the sheet ends.
BOOL EditFeiertage(CWnd* parent);
// The group list dialog on a table, reloaded before and saved after however it ends; members
// of a deleted group lose it. FALSE (after a message) when the table could not be saved.
BOOL EditGroupList(CGruppen& groups, CWnd* parent);
// Station mode and autostart of this computer; TRUE after OK with the mode stored (a failed
// write is reported).
BOOL EditStationSettings(CWnd* parent);
// The backup of the data folder into an archive the user picks; TRUE when written (text 216).
BOOL BackupDataFolder();
// The restore from an archive; TRUE when restored (text 215 shown): the program must then end.
BOOL RestoreDataFolder();

// Command ids of the options view.
inline constexpr UINT ID_OPTIONS_BASIC = 32815;
inline constexpr UINT ID_OPTIONS_EMPLOYEE_GROUPS = 32833;
inline constexpr UINT ID_OPTIONS_CARD_READER = 32871;
inline constexpr UINT ID_OPTIONS_CHECKIN = 32889;
inline constexpr UINT ID_OPTIONS_STATION = 32891;
inline constexpr UINT ID_OPTIONS_HOLIDAYS = 32933;
inline constexpr UINT ID_OPTIONS_BACKUP = 32897;
inline constexpr UINT ID_OPTIONS_RESTORE = 32899;
inline constexpr UINT ID_OPTIONS_LANGUAGE = 32936;
inline constexpr UINT ID_OPTIONS_WORK_GROUPS = 32806;
inline constexpr UINT ID_FRAME_LANGUAGE = 32935;
