// What the report views (employee list, time journal, monthly list, statistics) share: the
// group combo and its membership rule, the period spin, printing a list through the preview,
// the CSV file, and the messages of a store operation that failed.
#pragma once

#include "core/ui/ShellDialogs.h"
#include "core/values/Date.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/controls/SpinButtonCtrl.h"

class CColumnWnd;
class CMitarbeiter;
class CNewListCtrl2;
class CNewListCtrl3;
class CNewListCtrl4;
class CPeriod;


inline constexpr int kAllGroups = 100;

inline constexpr int IDC_VIEW_HEADING = 1012;
inline constexpr int IDC_VIEW_LINK = 1013;
inline constexpr int IDC_VIEW_SPIN = 1011;
inline constexpr int IDC_VIEW_GROUP = 1024;
inline constexpr int IDC_VIEW_LIST = 1015;
inline constexpr int IDC_VIEW_FOOTER = 1022;

inline constexpr UINT IDB_LIST_PICTURES = 141;
inline constexpr UINT IDR_OUTPUT_MENU = 168;
inline constexpr UINT IDR_VIEW_NAVIGATION = 138;

inline constexpr UINT ID_VIEW_SHOW_EMPLOYEE = 32829;
inline constexpr UINT ID_VIEW_EDIT_EMPLOYEE = 32785;
inline constexpr UINT ID_VIEW_COLUMNS = 32813;
inline constexpr UINT ID_VIEW_PERIOD = 32855;
inline constexpr UINT ID_VIEW_PRINT = 32800;
inline constexpr UINT ID_VIEW_CSV = 32845;
inline constexpr UINT ID_VIEW_OUTPUT = 32798;
// Posted to the main window: the employee view on g_nCurrentMitarbeiter, the print preview.
inline constexpr UINT ID_MAIN_SHOW_EMPLOYEE = 32775;
inline constexpr UINT ID_MAIN_PREVIEW = 32840;

inline constexpr UINT IDS_ALL_GROUPS = 155;
inline constexpr UINT IDS_FOOTER_TOTAL = 133;
inline constexpr UINT IDS_SAVE_FAILED = 30426;
inline constexpr UINT IDS_DELETE_FAILED = 30427;

// Member of the group: every employee for 100, else those with that group flag; any other value
// selects nobody.
BOOL IsInViewGroup(const CMitarbeiter& employee, int group);
// The group's name for titles; empty for all groups.
CString ViewGroupName(int group);
// The employee groups into the picture combo with "Alle Gruppen" (value 100) on top.
void FillViewGroupCombo(CWnd* view, int comboId);

// One step of a period spin: a positive delta (the left arrow) one month back, a negative one
// forward; a period from a January to a December moves by a whole year.
void StepViewPeriod(CPeriod& period, int delta);
// Moves the period to the calendar month of the date.
void SetPeriodToMonth(CPeriod& period, const CDate& date);

// Resets both page documents, records the list into the portrait and the landscape document
// with the title and the margin setting, and posts the preview command to the main window.
void PrintListToPreview(CNewListCtrl3& list, const CString& title);
// Asks for a CSV file (the initial name given) and writes the list to it.
void ExportListCsv(CNewListCtrl3& list, LPCTSTR initialName);

// Column colour index to the list's background of that position (positions 0-19).
void SetListColumnColor(CNewListCtrl4& list, int position, int colorIndex);
// The column widths in characters as CNewListCtrl2::SetColumnWidthChars takes them, each raised
// so that its column's title is shown whole (a translated title is often longer than the German).
void SetViewColumnWidths(CNewListCtrl2& list, int stretchColumn, int* chars);
// The report list's look: small pictures of bitmap 141, no border, grid lines, the context
// menu drawn by the frame with the view as receiver.
void SetupReportList(CNewListCtrl3& list, CWnd* view, UINT contextMenu);

// The sum strip of the view's footer control, white with black text in the sum-row look without
// separators, attached to the list; null when the view has none.
CColumnWnd* AttachViewFooter(CWnd* view, CNewListCtrl2& list);
// The first selected row; -1 without one or before the list exists.
int SelectedListRow(CNewListCtrl2& list);
// Shows the employee in the employee view (g_nCurrentMitarbeiter and the main window's command);
// nothing for the id 0.
void ShowEmployeeInMainView(int id);

// The OK/Cancel question of a deletion (Cancel the default); TRUE on OK.
BOOL AskDeletion(UINT textId);
// Tells the user that a store operation failed.
void ReportStoreFailure(UINT textId);
