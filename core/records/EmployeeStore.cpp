#include "core/records/EmployeeStore.h"

#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/TimeClash.h"
#include "core/records/ZeitItem.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"

namespace {

void Tell(UINT textId)
{
    CLangString text;
    text.LoadString(textId);
    GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
}

// An employee read through the store of another record.
using CEmployeeOf = CRecordAt<CMitarbeiter>;

// The user's value stays where it differs from opened; else the stored one is taken.
template <class T>
void Take(T& edited, const T& opened, const T& stored, bool& changed)
{
    if (stored == opened) return;
    changed = true;
    if (edited == opened) edited = stored;
}

bool SameEntitlement(const CMitarbeiter& a, const CMitarbeiter& b)
{
    if (a.m_nFirstYear != b.m_nFirstYear || a.m_aEntitlement.GetSize() != b.m_aEntitlement.GetSize()) return false;
    for (INT_PTR i = 0; i < a.m_aEntitlement.GetSize(); ++i)
        if (a.m_aEntitlement.GetAt(i) != b.m_aEntitlement.GetAt(i)) return false;
    return true;
}

}  // namespace

BOOL StoreMitarbeiter(CMitarbeiter& employee)
{
    const BOOL stored = employee.IsUsed() && employee.GetRecordId() != 0 ? employee.Update() : employee.Insert();
    if (stored) return TRUE;
    if (employee.GetLastStatus() != VAR_FILE_ERROR) Tell(IDS_EMPLOYEE_NOT_STORED);
    return FALSE;
}

EntryStoreResult StoreEntryOfEmployee(CVarData& record, DWORD employeeId)
{
    const bool update = record.IsUsed() && record.GetRecordId() != 0;
    if (employeeId == 0) return (update ? record.Update() : record.Insert()) ? ENTRY_STORED : ENTRY_FAILED;
    CVarBase& base = *record.GetBase();
    TimeClash clash;
    EntryStoreResult result = ENTRY_FAILED;
    {
        CEmployeeLock lock(base, employeeId);
        if (!lock) return ENTRY_FAILED;
        CEmployeeOf employee(base);
        const auto* entry = dynamic_cast<const CZeitItem*>(&record);
        if (!employee.LoadById(employeeId)) {
            if (employee.GetLastStatus() != VAR_NOT_FOUND) return ENTRY_FAILED;
            result = ENTRY_EMPLOYEE_GONE;
        } else if (entry && FindTimeClash(base, employeeId, record.GetRecordId(), TimeSpan::Of(*entry), clash)) {
            // The check and the store are one step under the lock: no other station stores
            // between them.
            result = ENTRY_CLASH;
        } else {
            return (update ? record.Update() : record.Insert()) ? ENTRY_STORED : ENTRY_FAILED;
        }
    }
    // Told once the lock is given back: a box left open holds up no other station's booking.
    if (result == ENTRY_EMPLOYEE_GONE)
        Tell(IDS_ENTRY_EMPLOYEE_DELETED);
    else
        GetUiServices().ShowMessageBox(TimeClashText(clash), 0);
    return result;
}

EntryStoreResult EditAndStoreZeitItem(CZeitItem& entry, const std::function<BOOL(CZeitItem&)>& edit)
{
    TimeSpan refused;
    for (;;) {
        if (!edit(entry)) return ENTRY_CANCELLED;
        const EntryStoreResult result = StoreEntryOfEmployee(entry, entry.m_nEmployeeId);
        // The dialog refuses a span the store refused just now; an editor that confirms it
        // again checks nothing, and its answer would never change.
        if (result != ENTRY_CLASH || TimeSpan::Of(entry) == refused) return result;
        refused = TimeSpan::Of(entry);
    }
}

EmployeeMergeResult MergeStoredMitarbeiter(const CMitarbeiter& opened, CMitarbeiter& edited)
{
    CEmployeeOf stored(*edited.GetBase());
    if (!stored.LoadById(edited.GetRecordId()))
        return stored.GetLastStatus() == VAR_NOT_FOUND ? MERGE_GONE : MERGE_FAILED;
    bool changed = false;
    Take(edited.m_dateCreated, opened.m_dateCreated, stored.m_dateCreated, changed);
    Take(edited.m_nSalutation, opened.m_nSalutation, stored.m_nSalutation, changed);
    Take(edited.m_dateBirthday, opened.m_dateBirthday, stored.m_dateBirthday, changed);
    for (int i = 0; i < MA_FIELD_COUNT; ++i) Take(edited.m_strFields[i], opened.m_strFields[i], stored.m_strFields[i], changed);
    for (int i = 0; i < MA_GROUP_COUNT; ++i) Take(edited.m_bGroups[i], opened.m_bGroups[i], stored.m_bGroups[i], changed);
    Take(edited.m_bWage, opened.m_bWage, stored.m_bWage, changed);
    Take(edited.m_nWage, opened.m_nWage, stored.m_nWage, changed);
    Take(edited.m_strDefaultNote, opened.m_strDefaultNote, stored.m_strDefaultNote, changed);
    Take(edited.m_strCardNumber, opened.m_strCardNumber, stored.m_strCardNumber, changed);
    Take(edited.m_bOwnWeek, opened.m_bOwnWeek, stored.m_bOwnWeek, changed);
    for (int d = 0; d < 7; ++d) Take(edited.m_bWeek[d], opened.m_bWeek[d], stored.m_bWeek[d], changed);
    Take(edited.m_bAutoBreak, opened.m_bAutoBreak, stored.m_bAutoBreak, changed);
    // The first year and the list of days go together.
    if (!SameEntitlement(stored, opened)) {
        changed = true;
        if (SameEntitlement(edited, opened)) {
            edited.m_nFirstYear = stored.m_nFirstYear;
            edited.m_aEntitlement.Copy(stored.m_aEntitlement);
        }
    }
    // The stamp is the bookings': whatever the store holds now.
    edited.m_dateCheckIn = stored.m_dateCheckIn;
    edited.m_timeCheckIn = stored.m_timeCheckIn;
    return changed ? MERGE_CHANGED : MERGE_UNCHANGED;
}
