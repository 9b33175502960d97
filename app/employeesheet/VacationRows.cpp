#include "app/employeesheet/VacationRows.h"

#include "core/records/UrlaubItem.h"
#include "core/records/VacationAccount.h"
#include "core/text/StringValueList.h"

#include <algorithm>

int TrailingVacationDays(const CDWordArray& entitlement)
{
    return entitlement.IsEmpty() ? kDefaultVacationDays
                                 : static_cast<int>(entitlement.GetAt(entitlement.GetUpperBound()));
}

std::vector<VacationRow> BuildVacationRows(int firstYear, const CDWordArray& entitlement,
                                           const CStringValueList& taken, int currentYear)
{
    std::vector<VacationRow> rows;
    auto add = [&](int year, int days, BOOL stored) {
        const int found = taken.FindNumber(static_cast<DWORD>(year));
        const int tenths = found >= 0 ? static_cast<int>(taken.GetValue(found)) : 0;
        rows.push_back({year, days, tenths, days * 10 - tenths, stored});
    };
    const int count = static_cast<int>(entitlement.GetSize());
    for (int i = 0; i < count; ++i) add(firstYear + i, static_cast<int>(entitlement.GetAt(i)), TRUE);
    const int trailing = TrailingVacationDays(entitlement);
    for (int year = firstYear + count; year <= currentYear; ++year) add(year, trailing, FALSE);
    return rows;
}

void MoveEntitlementStart(CDWordArray& entitlement, int oldFirstYear, int newFirstYear, int currentYear)
{
    const DWORD first = entitlement.IsEmpty() ? kDefaultVacationDays : entitlement.GetAt(0);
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
