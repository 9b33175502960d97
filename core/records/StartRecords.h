// Start-up's read of the record file: one walk for the company days off, which go into their
// list, and, for the set-up of the first view, the employees, the time entries of the view period
// and the absences. The walk also rebuilds the store's owner map, so that the first load by id
// or insert need not read the file again. Start-up runs it on a thread of its own, beside the
// building of its windows.
#pragma once

#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/values/Period.h"

#include <functional>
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
// The same read of the view period and record file of now, on a thread of its own that reads
// through a store object of its own. Until its results are taken over (EndStartRead) nothing of
// the store, the days off or the kept records changes; the store's next use, the list of days
// off and TakeStartRecords wait for it and take them over first. whenEnded, if given, is called
// on the read's thread when the read has ended: it may only post to the user-interface thread.
// Reads at once when no thread can be started.
void BeginStartRecords(BOOL bKeepViewRecords, std::function<void()> whenEnded = nullptr);
// TRUE from BeginStartRecords until its results are taken over.
BOOL IsStartReadPending();
// TRUE while that read has not ended on its thread (taking it over would wait for it).
BOOL IsStartReadRunning();
// Waits for a read begun by BeginStartRecords and takes over what it read, as ReadStartRecords
// leaves it; a file error it met is shown now. Nothing when none is pending.
void EndStartRead();
// The kept records, once; null when none are kept or they were read from another record file
// than the store's now. Waits for a pending read.
std::unique_ptr<CStartRecords> TakeStartRecords();
// Forgets kept records that no view took; those of a pending read are forgotten as it is taken
// over, unless a view is waiting for them (KeepStartRecordsForView).
void DropStartRecords();
// A view that shows the records when the pending read is taken over: DropStartRecords leaves them.
void KeepStartRecordsForView();
// Test seam: called on the read's thread before it reads (null: none).
void SetStartReadHook(std::function<void()> hook);
