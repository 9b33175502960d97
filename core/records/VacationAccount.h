// The vacation account of an employee and the share of an absence in a period.
#pragma once

#include "core/values/Date.h"
#include "platform/base/types.h"

#include <vector>

class CMitarbeiter;
class CPeriod;
class CStringValueList;
class CUrlaubItem;

// Vacation available in the year, in tenths: the entitlement of every year from the start year
// up to the year, less what was taken in the years before it. takenPerYear holds the vacation
// tenths taken per year (text: the four-digit year) as CUrlaubItem::AddDayTenthsPerYear fills
// it. The start year is the first entitlement year, or the first year with vacation taken when
// that is earlier, never before 2000; 0 when it lies after the year.
int AvailableVacationTenths(const CMitarbeiter& employee, const CStringValueList& takenPerYear, int year);
// The entitlement of one year in whole days: the list's entry of that year, the first entry for
// years before it, the last for years after it, 20 without any entry.
int EntitlementDays(const CMitarbeiter& employee, int year);
// The absence has at least one day inside the period (also when it starts before and ends after it).
BOOL AbsenceTouchesPeriod(const CUrlaubItem& absence, const CPeriod& period);
// The tenths of the absence that lie in the calendar year: the whole count for an absence
// inside the year, else the year's share of the per-year split.
int AbsenceTenthsInYear(const CUrlaubItem& absence, int year);

// The vacation an employee took, a day counted once however many of the employee's vacations
// cover it (two half days of one date make one day).
class CVacationTaken
{
public:
    // Notes a vacation; other kinds are passed over.
    void Add(const CUrlaubItem& absence);
    void Clear() { m_spans.clear(); }
    // Adds the tenths of each calendar year (from 2000 on) to the list, as
    // CUrlaubItem::AddDayTenthsPerYear does for one absence.
    void AddPerYear(CStringValueList& list) const;

private:
    struct Span
    {
        CDate from, to;
        int week[7];
        bool half;
    };
    std::vector<Span> m_spans;
};

// The first other absence of the same employee (another record id than ownId) with a day in
// from .. to: TRUE with it in other. Two half days of one date do not clash, nor does a stored
// absence without a to date (it counts no day).
BOOL FindOverlappingAbsence(DWORD employeeId, DWORD ownId, const CDate& from, const CDate& to, BOOL bHalfDay,
                            CUrlaubItem& other);
