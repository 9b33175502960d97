#include "core/records/VacationAccount.h"

#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/text/StringValueList.h"
#include "core/values/Period.h"

#include "platform/base/AnsiNumber.h"

#include <algorithm>

int EntitlementDays(const CMitarbeiter& employee, int year)
{
    const int n = static_cast<int>(employee.m_aEntitlement.GetSize());
    if (n == 0) return 20;
    const int first = employee.m_nFirstYear;
    if (year < first) return static_cast<int>(employee.m_aEntitlement.GetAt(0));
    if (year >= first + n) return static_cast<int>(employee.m_aEntitlement.GetAt(n - 1));
    return static_cast<int>(employee.m_aEntitlement.GetAt(year - first));
}

int AvailableVacationTenths(const CMitarbeiter& employee, const CStringValueList& takenPerYear, int year)
{
    int start = employee.m_nFirstYear;
    for (int i = 0; i < takenPerYear.GetCount(); ++i) start = std::min(start, AnsiToInt(takenPerYear.GetText(i)));
    start = std::max(2000, start);
    if (start > year) return 0;
    long long total = 0;
    for (int y = start; y <= year; ++y) {
        total += 10LL * EntitlementDays(employee, y);
        if (y < year) {
            const int index = takenPerYear.FindNumber(static_cast<DWORD>(y));
            if (index >= 0) total -= static_cast<int>(takenPerYear.GetValue(index));
        }
    }
    return static_cast<int>(std::clamp<long long>(total, -2000000000LL, 2000000000LL));
}

BOOL AbsenceTouchesPeriod(const CUrlaubItem& absence, const CPeriod& period)
{
    const CDate from = absence.GetDateFrom();
    const CDate to = absence.GetDateTo().IsEmpty() ? from : absence.GetDateTo();
    if (from.IsEmpty()) return FALSE;
    if (period.Contains(from) || period.Contains(to)) return TRUE;
    // Neither end inside: the absence still covers the period when it starts before and ends after.
    return !period.GetStart().IsEmpty() && !period.GetEnd().IsEmpty() && from < period.GetStart() &&
           to > period.GetEnd();
}

int AbsenceTenthsInYear(const CUrlaubItem& absence, int year)
{
    const CDate from = absence.GetDateFrom();
    const CDate to = absence.GetDateTo();
    if (from.GetYear() == year && (to.IsEmpty() || to.GetYear() == year)) return absence.GetDayTenths();
    CStringValueList perYear;
    absence.AddDayTenthsPerYear(perYear);
    const int index = perYear.FindNumber(static_cast<DWORD>(year));
    return index >= 0 ? static_cast<int>(perYear.GetValue(index)) : 0;
}
