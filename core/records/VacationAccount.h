// The vacation account of an employee and the share of an absence in a period.
#pragma once

#include "core/values/Date.h"
#include "platform/base/afx.h"
#include "platform/base/types.h"

#include <vector>

class CMitarbeiter;
class CPeriod;
class CStringValueList;
class CUrlaubItem;

inline constexpr int kDefaultVacationDays = 20;

// One year of an employee's vacation account.
struct VacationYear
{
    int year;
    int days;     // entitlement, whole days
    int taken;    // tenths
    int rest;     // days x 10 - taken
    BOOL stored;  // an entry of the list (years after it take its last entry and are not stored)
};

// The vacation account year by year, the one computation behind the employee view's account row
// and the vacation page's table: one year for each entry of the entitlement list from the first
// year on, then the last entry (20 days for an empty list) for each further year up to lastYear.
// takenPerYear holds the vacation tenths taken per year (text: the year) as
// CUrlaubItem::AddDayTenthsPerYear fills it; vacation taken before the first year is taken in
// the first year, as the account starts there.
std::vector<VacationYear> VacationAccountYears(int firstYear, const CDWordArray& entitlement,
                                               const CStringValueList& takenPerYear, int lastYear);
// The days of the years after the stored entries: the last entry, 20 for an empty list.
int TrailingVacationDays(const CDWordArray& entitlement);
// Vacation available in the year, in tenths: the rests of the account's years up to it, what was
// taken in the year itself not taken off (the view's footer does that); 0 for a year before the
// first year.
int AvailableVacationTenths(const CMitarbeiter& employee, const CStringValueList& takenPerYear, int year);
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
