/*
 * Orders two rows by date, then by time: item data is turned back into row numbers, the texts of
 * the sort column and its right neighbour become keys, and the keys are compared. A 0 means equal
 * or undecidable alike.
 */
#include "controls/lists/ListDateSort.h"

#include "controls/lists/NewListCtrl2.h"
#include "core/records/ListDate.h"

ListDateKey MakeListDateKey(const CString& dateText, const CString& timeText)
{
    ListDateKey key;
    ParseListDate(dateText, key.date);
    // The time is parsed only beside a date that reads, so a key without a date keeps its default
    // time.
    if (!key.date.IsEmpty()) key.time.Parse(timeText);
    return key;
}

int CompareListDateKeys(const ListDateKey& a, const ListDateKey& b)
{
    if (a.date.IsEmpty() || b.date.IsEmpty()) return 0;
    if (a.date != b.date) return a.date < b.date ? -1 : 1;
    if (a.time.IsEmpty() || b.time.IsEmpty() || a.time == b.time) return 0;
    return a.time < b.time ? -1 : 1;
}

int CALLBACK CompareListRowsByDate(LPARAM itemData1, LPARAM itemData2, LPARAM list)
{
    auto* self = reinterpret_cast<CNewListCtrl2*>(list);
    if (!self) return 0;
    const int row1 = self->FindItemData(static_cast<DWORD_PTR>(itemData1));
    const int row2 = self->FindItemData(static_cast<DWORD_PTR>(itemData2));
    if (row1 < 0 || row2 < 0) return 0;
    const int column = std::max(self->GetSortColumn(), 0);
    return CompareListDateKeys(
        MakeListDateKey(self->GetPlainText(row1, column), self->GetPlainText(row1, column + 1)),
        MakeListDateKey(self->GetPlainText(row2, column), self->GetPlainText(row2, column + 1)));
}
