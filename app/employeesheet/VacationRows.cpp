/*
 * Rebuilds the yearly entitlement list when its first year moves, and sums the vacation an
 * employee took per calendar year.
 */
#include "app/employeesheet/VacationRows.h"

#include "core/records/UrlaubItem.h"
#include "core/records/VacationAccount.h"
#include "core/text/StringValueList.h"

#include <algorithm>

void MoveEntitlementStart(CDWordArray& entitlement, int oldFirstYear, int newFirstYear, int currentYear)
{
    const DWORD first = entitlement.IsEmpty() ? kDefaultVacationDays : entitlement.GetAt(0);
    // Both edge values are read before the rebuild, so they survive even when the new first year
    // lies past all old entries. With 25, 28 from 2022, a move to 2020 in 2024 gives 25, 25, 25,
    // 28, 28.
    const DWORD last = static_cast<DWORD>(TrailingVacationDays(entitlement));
    CDWordArray moved;
    for (int year = newFirstYear; year < oldFirstYear; ++year) moved.Add(first);
    for (INT_PTR i = std::max(0, newFirstYear - oldFirstYear); i < entitlement.GetSize(); ++i)
        moved.Add(entitlement.GetAt(i));
    while (newFirstYear + moved.GetSize() <= currentYear) moved.Add(last);
    entitlement.Copy(moved);
}

void CollectVacationTaken(DWORD employeeId, CStringValueList& taken)
{
    if (employeeId == 0) return;  // a new employee has none
    CVacationTaken vacations;  // a day covered by two vacations is taken once
    CUrlaubItem absence;
    while (absence.GetNext())
        if (absence.m_nEmployeeId == employeeId) vacations.Add(absence);
    vacations.AddPerYear(taken);
}
