// Storing an employee after its sheet returned OK: the one place that tells the user when the
// record could not be written, so no caller shows edited values as saved when they were not.
// Also the employee's lock between stations: a time entry or absence is stored, and an employee
// deleted with its entries, only under it, so no entry is stored for an employee just deleted.
#pragma once

#include "core/store/VarBase.h"
#include "platform/base/afx.h"

#include <functional>

class CMitarbeiter;
class CVarData;
class CZeitItem;

// Insert for an employee without a record id, else Update. FALSE when it failed: a file error
// has been shown by the store, any other failure is told with text 29950.
BOOL StoreMitarbeiter(CMitarbeiter& employee);

// The lock of one employee between stations is the employee record's lock: a booking, the store
// of an entry of the employee and the deletion of the employee with its entries exclude each
// other. Taken before any lock of the store's own operations (an import takes it after its own
// lock, which nothing holds while waiting for an employee); not taken twice by one station.
using CEmployeeLock = CRecordLock;

enum EntryStoreResult
{
    ENTRY_STORED,
    ENTRY_EMPLOYEE_GONE,  // the employee is no longer stored: told with text 29978, nothing stored
    ENTRY_FAILED,         // the lock or the store refused: the record's status says why
    ENTRY_CLASH,          // a time entry over time the employee has already: told, nothing stored
    ENTRY_CANCELLED,      // the user cancelled the dialog (EditAndStoreZeitItem)
};
// Inserts (no record id yet) or updates a time entry or absence of the employee, under the
// employee's lock and only while the employee is still stored; a time entry also only while it
// shares no time with another entry of the employee or with its open stay (FindTimeClash), so
// that of two stations storing the same time at once one is refused, told which entry holds it.
// The boxes come after the lock is given back. Employee 0 (none chosen) is stored without a check.
EntryStoreResult StoreEntryOfEmployee(CVarData& record, DWORD employeeId);
// Runs edit (the time-entry dialog) on the entry and stores what it confirms; a clash found only
// by the store (another station stored that time meanwhile) brings the dialog back with what was
// typed. Ends with the store's result, or ENTRY_CANCELLED when edit returns FALSE.
EntryStoreResult EditAndStoreZeitItem(CZeitItem& entry, const std::function<BOOL(CZeitItem&)>& edit);

enum EmployeeMergeResult
{
    MERGE_UNCHANGED,  // the store holds the employee as the sheet was opened on it
    MERGE_CHANGED,    // another station changed it: its changes are taken where the user made none
    MERGE_GONE,       // the employee is no longer stored
    MERGE_FAILED,     // it could not be read; edited is left as it was
};
// Compares the stored employee with opened (what an edit started from) and puts into edited,
// for every field the user left as opened, the stored value. The check-in stamp always comes
// from the store and alone does not count as a change.
EmployeeMergeResult MergeStoredMitarbeiter(const CMitarbeiter& opened, CMitarbeiter& edited);

inline constexpr UINT IDS_EMPLOYEE_NOT_STORED = 29950;
inline constexpr UINT IDS_EMPLOYEE_CHANGED_ELSEWHERE = 29976;
inline constexpr UINT IDS_EMPLOYEE_DELETED_ELSEWHERE = 29977;
inline constexpr UINT IDS_ENTRY_EMPLOYEE_DELETED = 29978;
