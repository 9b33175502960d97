/*
 * Works out what vacation an employee has left year by year, and how absences fall into periods,
 * years and each other. Taken vacation is in tenths of a day and entitlement in whole days, so the
 * latter is multiplied by 10 before the two meet. CVacationTaken collects absences through Add,
 * and AddPerYear merges them into a list keyed by year. VacationAccountYears sets such a list
 * against the entitlement, and AvailableVacationTenths sums the rests.
 */
#include "core/records/VacationAccount.h"

#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/WorkingDays.h"
#include "core/text/StringValueList.h"
#include "core/values/Period.h"

#include "platform/base/AnsiNumber.h"

#include <algorithm>

int TrailingVacationDays(const CDWordArray& entitlement)
{
    return entitlement.IsEmpty() ? kDefaultVacationDays
                                 : static_cast<int>(entitlement.GetAt(entitlement.GetUpperBound()));
}

std::vector<VacationYear> VacationAccountYears(int firstYear, const CDWordArray& entitlement,
                                               const CStringValueList& takenPerYear, int lastYear)
{
    std::vector<VacationYear> years;
    long long before = 0;  // taken before the first year
    for (int i = 0; i < takenPerYear.GetCount(); ++i)
        if (AnsiToInt(takenPerYear.GetText(i)) < firstYear) before += takenPerYear.GetValue(i);
    auto add = [&](int year, int days, BOOL stored) {
        const int found = takenPerYear.FindNumber(static_cast<DWORD>(year));
        long long taken = found >= 0 ? takenPerYear.GetValue(found) : 0;
        // The list of years is empty only for the first year added, so the earlier vacation is
        // charged once.
        if (years.empty()) taken += before;
        // Capped so that the cast to int cannot overflow. With 30 days, 125 tenths taken and 50
        // from before, the rest is 300 - 175 = 125.
        const int tenths = static_cast<int>(std::min<long long>(taken, 2000000000LL));
        years.push_back({year, days, tenths, days * 10 - tenths, stored});
    };
    const int count = static_cast<int>(entitlement.GetSize());
    // All stored entries are returned, even those past lastYear; AvailableVacationTenths therefore
    // checks the year again.
    for (int i = 0; i < count; ++i) add(firstYear + i, static_cast<int>(entitlement.GetAt(i)), TRUE);
    const int trailing = TrailingVacationDays(entitlement);
    for (int year = firstYear + count; year <= lastYear; ++year) add(year, trailing, FALSE);
    return years;
}

int AvailableVacationTenths(const CMitarbeiter& employee, const CStringValueList& takenPerYear, int year)
{
    // The rests up to the year, with what was taken in the year itself given back: so the view's
    // rest after the year's vacation is the page's sum up to that year.
    long long total = 0;
    for (const VacationYear& y :
         VacationAccountYears(employee.m_nFirstYear, employee.m_aEntitlement, takenPerYear, year))
        if (y.year <= year) total += y.rest;
    const int own = takenPerYear.FindNumber(static_cast<DWORD>(year));
    // A year before the first one has added no rest, so there is nothing to give back. With 30
    // days a year from 2011 on, 200 tenths taken in 2011 and 50 in 2012, the result for 2012 is
    // 100 + 250 + 50 = 400.
    if (own >= 0 && year >= employee.m_nFirstYear) total += takenPerYear.GetValue(own);
    return static_cast<int>(std::clamp<long long>(total, -2000000000LL, 2000000000LL));
}

BOOL AbsenceTouchesPeriod(const CUrlaubItem& absence, const CPeriod& period)
{
    const CDate from = absence.GetDateFrom();
    // An absence without a to date is placed on its first day here, although it counts no working
    // days.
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
    // A year the absence does not reach has no entry in the split.
    return index >= 0 ? static_cast<int>(perYear.GetValue(index)) : 0;
}

void CVacationTaken::Add(const CUrlaubItem& absence)
{
    if (absence.m_nKind != CUrlaubItem::KIND_VACATION || absence.m_dateFrom.IsEmpty()) return;
    Span span{absence.m_dateFrom, absence.m_dateTo, {}, false};
    // Decided before the start is moved to 2000 below: a range from 31.12.1999 to 1.1.2000 shrinks
    // to one day there and must not become a half day.
    span.half = absence.m_bHalfDay && absence.m_dateFrom == absence.m_dateTo;
    if (span.to.IsEmpty() || span.to < span.from) return;  // counts nothing, as alone
    const CDate first(1, 1, 2000);
    if (span.from < first) span.from = first;
    if (span.to < span.from) return;
    for (int d = 0; d < 7; ++d) span.week[d] = absence.m_bWeekdays[d] ? 1 : 0;
    m_spans.push_back(span);
}

void CVacationTaken::AddPerYear(CStringValueList& list) const
{
    // The days between two neighbouring starts or ends are covered by the same vacations, so
    // each such stretch is counted once with the weekdays any of them counts.
    std::vector<CDate> cuts;
    for (const Span& s : m_spans) {
        cuts.push_back(s.from);
        // The day after the end is the cut, so a stretch runs from one cut to the day before the
        // next. The 1st to 10th and the 5th to 15th give the stretches 1 to 4, 5 to 10 and 11 to
        // 15.
        cuts.push_back(s.to + 1);
        // Cutting at each 1 January keeps a stretch within one year, so its tenths can be booked
        // on the year of its start.
        for (int y = s.from.GetYear() + 1; y <= s.to.GetYear(); ++y) cuts.push_back(CDate(1, 1, y));
    }
    std::sort(cuts.begin(), cuts.end());
    // A cut left in twice would make a stretch that ends before it starts.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const CDate start = cuts[i], end = cuts[i + 1] - 1;
        int week[7] = {};
        bool whole = false, covered = false;
        int halves = 0;
        for (const Span& s : m_spans) {
            // Testing the first day is enough, as no vacation starts or ends inside a stretch.
            if (s.from > start || s.to < start) continue;
            covered = true;
            if (s.half) {
                // A half day's own cuts make its stretch exactly that date, so start stands for
                // all of it.
                if (CountWorkingDays(start, start, s.week, FALSE) > 0) halves += 5;
                continue;
            }
            whole = true;
            for (int d = 0; d < 7; ++d) week[d] |= s.week[d];
        }
        int tenths = whole ? CountWorkingDays(start, end, week, FALSE) * 10 : 0;
        // Half days add up to one day at most and add nothing to a whole one: 5 + 5 gives 10, and
        // so does 10 with a further 5.
        if (start == end) tenths = std::max(tenths, std::min(10, halves));
        // A gap between two vacations is a stretch too; skipping it keeps it from creating a year
        // entry.
        if (!covered) continue;
        const int index = list.FindNumber(static_cast<DWORD>(start.GetYear()));
        if (index < 0)
            list.AddNumber(static_cast<DWORD>(start.GetYear()), static_cast<DWORD>(tenths));
        else
            list.SetValue(index, list.GetValue(index) + static_cast<DWORD>(tenths));
    }
}

// The caller's record is both cursor and result: GetNext walks it through the absences, and it
// stays on the match when the answer is TRUE.
BOOL FindOverlappingAbsence(DWORD employeeId, DWORD ownId, const CDate& from, const CDate& to, BOOL bHalfDay,
                            CUrlaubItem& other)
{
    if (employeeId == 0 || from.IsEmpty()) return FALSE;
    const CDate end = to.IsEmpty() ? from : to;
    const bool half = bHalfDay && from == end;
    while (other.GetNext()) {
        if (other.m_nEmployeeId != employeeId || other.GetRecordId() == ownId) continue;
        // One without both dates (or reversed) counts no day, so it shares none.
        if (other.m_dateFrom.IsEmpty() || other.m_dateTo.IsEmpty() || other.m_dateTo < other.m_dateFrom) continue;
        // Both end days belong to an absence, so the 10th to 12th and the 12th to 14th clash.
        if (other.m_dateFrom > end || other.m_dateTo < from) continue;
        // Both are single days here and passed the test above, so they lie on the same date.
        if (half && other.m_bHalfDay && other.m_dateFrom == other.m_dateTo) continue;
        other.SkipToEnd();
        return TRUE;
    }
    return FALSE;
}
