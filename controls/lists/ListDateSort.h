// Sorting a report list by the date of its sort column, equal dates by the time in the next
// column: the compare function the time and absence lists hand to CNewListCtrl2::SortByColumn.
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/ui/afxwin.h"

// list is the CNewListCtrl2. 0 when a row is missing or either date does not read; equal dates
// by the times of the next column when both read; always ascending. SortByColumn takes the keys
// of each row once when it is handed this function.
int CALLBACK CompareListRowsByDate(LPARAM itemData1, LPARAM itemData2, LPARAM list);

// The key of one row: the date of the sort column's plain text and the time of the next one's.
struct ListDateKey
{
    CDate date;
    CTimeOfDay time;
};
ListDateKey MakeListDateKey(const CString& dateText, const CString& timeText);
int CompareListDateKeys(const ListDateKey& a, const ListDateKey& b);
