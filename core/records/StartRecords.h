// Start-up's read of the record file: one walk for the company days off, which go into their
// list, and, for the set-up of the first view, the employees, the time entries of the view period
// and the absences. The walk also rebuilds the store's owner map, so that the first load by id
// or insert need not read the file again.
#pragma once

#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/values/Period.h"

#include <memory>
#include <vector>

// The records the start-up read kept, each in block order, as the walks of the employee view's
// set-up would return them.
struct CStartRecords
{
    std::vector<std::unique_ptr<CMitarbeiter>> employees;
    std::vector<std::unique_ptr<CZeitItem>> entries;  // every employee's, date from in the period
    std::vector<std::unique_ptr<CUrlaubItem>> absences;
    CPeriod period;  // the view period the entries were read for
    CString path;    // the record file they were read from

    // TRUE when the entries are those of this period.
    BOOL IsFor(const CPeriod& viewPeriod) const;
};

// Reads the company days off into their list; with bKeepViewRecords also keeps what
// TakeStartRecords hands over. A walk that failed keeps nothing (the days off read so far stay,
// as a walk of them alone leaves them).
void ReadStartRecords(BOOL bKeepViewRecords);
// The kept records, once; null when none are kept or they were read from another record file
// than the store's now.
std::unique_ptr<CStartRecords> TakeStartRecords();
// Forgets kept records that no view took.
void DropStartRecords();
