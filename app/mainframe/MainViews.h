// The table of the nine main views: each index has a function that makes its view.
#pragma once

#include "controls/mainview/MainChildDlg.h"

inline constexpr int kMainViewCount = 9;
inline constexpr int kEmployeeView = 0;
inline constexpr int kOptionsView = 1;
inline constexpr int kPlannerView = 2;
inline constexpr int kPreviewView = 3;
inline constexpr int kMonthView = 4;
inline constexpr int kCheckInView = 5;
inline constexpr int kListView = 6;
inline constexpr int kJournalView = 7;
inline constexpr int kStatisticsView = 8;

// Makes a new view object (not created yet); null when it cannot be made.
using MainViewFactory = CMainChildDlg* (*)();

// Replaces the factory of one index (0-8); a null factory brings back the program's own view.
void RegisterMainView(int nIndex, MainViewFactory factory);
// A new object of view n; null for an index outside 0-8 or a factory that gives none.
CMainChildDlg* MakeMainView(int nIndex);

// A view with nothing of its own: template, menu, toolbar with its bitmap and navigation menu.
class CEmptyMainView : public CMainChildDlg
{
public:
    CEmptyMainView(UINT nTemplate, UINT nMenu, UINT nToolbar, UINT nToolbarBitmap, UINT nNavigationMenu);
};
