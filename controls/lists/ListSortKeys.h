// The sort keys of the report lists: the value a column type reads from a plain cell text, taken
// once per row, and the comparison of two keys by the column's type. CNewListCtrl2::CompareItems
// and the keyed sort of CNewListCtrl2::SortByColumn both compare through these.
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/base/CString.h"

#include <string>

struct ListSortKey
{
    CString text;         // the plain text in upper case
    std::string letters;  // the letters it sorts by (AnsiSortLetters)
    double number = 0;
    int trailing = 0;
    CDate date;
    CTimeOfDay time;
    int parts = 0;  // fields of a "date time" text
    LPARAM data = 0;
};

// The key of a plain cell text for a column type.
ListSortKey MakeListSortKey(const CString& plainText, int type, LPARAM data);
// -1, 0 or +1 by the type's key and order; tieBreak orders equal keys by item data where the
// type does. count is the list's column count (0: the texts decide).
int CompareListSortKeys(const ListSortKey& a, const ListSortKey& b, int type, int columnCount, BOOL tieBreak);
