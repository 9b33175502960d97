// The vacation page's entitlement list apart from its window: the list rebuilt when the first
// year moves, and the vacation taken. Its table is the account of VacationAccountYears.
#pragma once

#include "core/records/VacationAccount.h"
#include "platform/base/afx.h"

class CStringValueList;

// The list for a new first year: copies of its first entry before the old first year, the old
// entries from the new first year on, then its last entry up to the current year (20 for an
// empty list).
void MoveEntitlementStart(CDWordArray& entitlement, int oldFirstYear, int newFirstYear, int currentYear);
// The vacation (kind 0) the employee took, in tenths per calendar year.
void CollectVacationTaken(DWORD employeeId, CStringValueList& taken);
