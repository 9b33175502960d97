// The table of the vacation page, apart from its window: one row per year from the first year of
// the entitlement list up to the current year (or the last stored year, if later), with the
// entitlement, the days taken and the rest, all in tenths of a day; and the list rebuilt when
// the first year moves.
#pragma once

#include "platform/base/afx.h"

#include <vector>

class CStringValueList;

inline constexpr int kDefaultVacationDays = 20;

struct VacationRow
{
    int year;
    int days;     // whole days
    int taken;    // tenths
    int rest;     // days x 10 - taken
    BOOL stored;  // an entry of the list (rows after it show the last entry and are not stored)
};

// taken: text = year, value = tenths (CUrlaubItem::AddDayTenthsPerYear).
std::vector<VacationRow> BuildVacationRows(int firstYear, const CDWordArray& entitlement,
                                           const CStringValueList& taken, int currentYear);
// The days the rows after the stored entries show: the last entry, 20 for an empty list.
int TrailingVacationDays(const CDWordArray& entitlement);
// The list for a new first year: copies of its first entry before the old first year, the old
// entries from the new first year on, then its last entry up to the current year (20 for an
// empty list).
void MoveEntitlementStart(CDWordArray& entitlement, int oldFirstYear, int newFirstYear, int currentYear);
// The vacation (kind 0) the employee took, in tenths per calendar year.
void CollectVacationTaken(DWORD employeeId, CStringValueList& taken);
