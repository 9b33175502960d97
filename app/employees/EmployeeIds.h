// Resource and command ids of the employee view and its dialogs.
#pragma once

#include "platform/base/types.h"

// Menu and toolbar can share 139 because ids are separate for each resource type. The navigation
// menu 138 and the output menu 168 are also used by the check-in view.
inline constexpr UINT IDD_EMPLOYEES = 137;
inline constexpr UINT IDR_EMPLOYEES_MENU = 139;
inline constexpr UINT IDR_EMPLOYEES_TOOLBAR = 139;
inline constexpr UINT IDB_EMPLOYEES_TOOLBAR = 143;
inline constexpr UINT IDR_EMPLOYEES_NAVIGATION = 138;
inline constexpr UINT IDR_EMPLOYEES_OUTPUT_MENU = 168;
inline constexpr UINT IDR_TIME_CONTEXT_MENU = 160;
inline constexpr UINT IDR_ABSENCE_CONTEXT_MENU = 164;
inline constexpr UINT IDB_EMP_LIST_PICTURES = 141;

inline constexpr int IDC_EMP_SPIN = 1011;
// The output choice dialog has a control with this id too, and sets its headline through it for
// CSV.
inline constexpr int IDC_EMP_HEADLINE = 1012;
inline constexpr int IDC_EMP_CARD = 1013;
inline constexpr int IDC_EMP_PERIOD_TITLE = 1014;
inline constexpr int IDC_EMP_TIME_LIST = 1015;
inline constexpr int IDC_EMP_PERIOD_SPIN = 1016;
inline constexpr int IDC_EMP_YEAR_TITLE = 1017;
inline constexpr int IDC_EMP_YEAR_SPIN = 1018;
inline constexpr int IDC_EMP_TIME_FOOTER = 1022;
inline constexpr int IDC_EMP_ABSENCE_FOOTER = 1023;
inline constexpr int IDC_EMP_ABSENCE_LIST = 1035;

// Edit, print, CSV and output have the same numbers as in the check-in view, so their meaning
// depends on the view that handles them.
inline constexpr UINT ID_EMP_NEW = 32773;
inline constexpr UINT ID_EMP_EDIT = 32785;
inline constexpr UINT ID_EMP_DELETE = 32787;
inline constexpr UINT ID_EMP_COPY_ADDRESS = 32910;
inline constexpr UINT ID_EMP_PASTE_ADDRESS = 32909;
inline constexpr UINT ID_ABSENCE_NEW = 32817;
inline constexpr UINT ID_ABSENCE_EDIT = 32819;
inline constexpr UINT ID_ABSENCE_DELETE = 32821;
inline constexpr UINT ID_TIME_NEW = 32783;
inline constexpr UINT ID_TIME_EDIT = 32789;
inline constexpr UINT ID_TIME_DELETE = 32791;
inline constexpr UINT ID_TIME_COPY = 32905;
inline constexpr UINT ID_TIME_PASTE = 32906;
inline constexpr UINT ID_TIME_EXPORT = 32913;
inline constexpr UINT ID_TIME_IMPORT = 32916;
inline constexpr UINT ID_TIME_MAIL = 32914;
inline constexpr UINT ID_EMP_PRINT = 32800;
inline constexpr UINT ID_EMP_CSV = 32845;
inline constexpr UINT ID_EMP_OUTPUT = 32798;
inline constexpr UINT ID_EMP_FIELDS = 32886;
inline constexpr UINT ID_EMP_COLUMNS = 32813;
inline constexpr UINT ID_EMP_PERIOD = 32855;
inline constexpr UINT ID_EMP_NEXT = 32922;
inline constexpr UINT ID_EMP_PREVIOUS = 32925;
// Posted to the main window: the print preview of the page documents.
inline constexpr UINT ID_EMP_PRINT_PREVIEW = 32840;

inline constexpr UINT IDS_SUM_LABEL = 133;
inline constexpr UINT IDS_ASK_DELETE_TIMES = 140;
inline constexpr UINT IDS_ASK_DELETE_EMPLOYEE = 141;
inline constexpr UINT IDS_ASK_DELETE_ABSENCES = 150;
inline constexpr UINT IDS_PRINT_TIMES_TITLE = 156;
inline constexpr UINT IDS_PRINT_ABSENCES_TITLE = 157;
inline constexpr UINT IDS_YEAR_TITLE = 178;
inline constexpr UINT IDS_ACCOUNT_ROW = 203;
// Shown by PasteAddress when the text has one line only.
inline constexpr UINT IDS_ADDRESS_NOT_READ = 221;
// Six consecutive strings, as many as kTimeColumns.
inline constexpr UINT IDS_TIME_COLUMNS = 1056;     // 1056-1061
// Four consecutive strings, as many as kAbsenceColumns.
inline constexpr UINT IDS_ABSENCE_COLUMNS = 1064;  // 1064-1067
// Base of the sixteen kinds, string = base + kind. The field chooser does not load 1219 to 1221,
// the kinds 11 to 13, but takes their names from the settings.
inline constexpr UINT IDS_FIELD_KINDS = 1208;      // 1208-1223
inline constexpr UINT IDS_WEB_REFUSED = 30423;
inline constexpr UINT IDS_MAIL_REFUSED = 30424;
inline constexpr UINT IDS_NEW_MESSAGE = 30425;
inline constexpr UINT IDS_UPDATE_FAILED = 30426;
inline constexpr UINT IDS_EMP_DELETE_FAILED = 30427;
inline constexpr UINT IDS_CHECKED_IN_SINCE = 30428;
// Replaces the headline of the output choice when a CSV file is to be written; for printing the
// template's own text stays.
inline constexpr UINT IDS_CSV_HEADLINE = 30429;

// Rows deleted one by one below this count; from it on the list is rebuilt.
inline constexpr int kRebuildFromRows = 20;
// The field chooser has as many combo boxes, with the ids 1080 to 1090, but its loops and arrays
// write 11 themselves. Whoever changes the number here must change it there and in the dialog
// template.
inline constexpr int kCardRows = 11;
// Adding a column also needs a further title string, and 1062 is the next id after the present
// six.
inline constexpr int kTimeColumns = 6;
inline constexpr int kAbsenceColumns = 4;
inline constexpr int kTimePicture = 8;
inline constexpr int kVacationPicture = 63;
inline constexpr int kAbsencePicture = 4;
