#include "app/booking/CardLookup.h"

#include "core/records/Mitarbeiter.h"
#include "core/store/VarBase.h"

#include <algorithm>
#include <climits>

namespace {

// More new ids than this are taken in by a walk rather than by loading each one.
constexpr DWORD kMaxNewIds = 256;

}  // namespace

void CCardLookup::Reset()
{
    m_bValid = FALSE;
    m_ids.clear();
}

CCardLookup::CCardLookup()
{
    g_VarBase.KeepIdsOf(VAR_TYPE_MITARBEITER);
}

BOOL CCardLookup::Find(ULONGLONG number, DWORD& employeeId)
{
    m_bWalked = FALSE;
    // The store its records use (ThreadStore): a read of the record file on another thread ends
    // first, and the ids it noted are taken then.
    if (!(m_bValid && m_strPath == ThreadStore().m_strPath)) TakeStoreIds();
    if (m_bValid && FindKnown(number, employeeId) == Known::FOUND) return TRUE;
    return Walk(number, employeeId);
}

// The employees the store met when it last built its owner map, and the id counter as it began:
// what a walk of the employees then would have noted.
void CCardLookup::TakeStoreIds()
{
    CVarBase& store = ThreadStore();
    m_bValid = store.GetKeptIds(VAR_TYPE_MITARBEITER, m_ids, m_nNextId);
    if (m_bValid) m_strPath = store.m_strPath;
}

void CCardLookup::Note(DWORD id)
{
    if (std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end()) m_ids.push_back(id);
}

CCardLookup::Known CCardLookup::FindKnown(ULONGLONG number, DWORD& employeeId)
{
    DWORD counter = 0;
    if (!ThreadStore().ReadIdCounter(counter) || counter < m_nNextId || counter - m_nNextId > kMaxNewIds)
        return Known::STALE;
    // Records stored since (own time entries, anything another station added): the employees
    // among them join the known ones. An id of another type or never stored is not found.
    for (DWORD id = m_nNextId; id < counter; ++id) {
        CMitarbeiter probe;
        if (probe.LoadById(id))
            Note(id);
        else if (probe.GetLastStatus() != VAR_NOT_FOUND)
            return Known::STALE;
    }
    m_nNextId = counter;
    // Every employee is loaded, not only one that held the number at the walk: another station
    // may have given the number to an employee stored before it, or moved one there.
    UINT first = UINT_MAX;
    for (const DWORD id : m_ids) {
        CMitarbeiter employee;
        if (!employee.LoadById(id)) return Known::STALE;
        if (employee.GetFirstBlock() < first && employee.HasCardNumber(number)) {
            first = employee.GetFirstBlock();
            employeeId = id;
        }
    }
    return first == UINT_MAX ? Known::MISSING : Known::FOUND;
}

BOOL CCardLookup::Walk(ULONGLONG number, DWORD& employeeId)
{
    m_bWalked = TRUE;
    m_bValid = FALSE;
    m_ids.clear();
    CVarBase& store = ThreadStore();
    m_strPath = store.m_strPath;
    DWORD counter = 0;
    const BOOL counted = store.ReadIdCounter(counter);
    CMitarbeiter employee;
    BOOL found = FALSE;
    while (employee.GetNext()) {
        m_ids.push_back(employee.GetRecordId());
        if (!found && employee.HasCardNumber(number)) {
            employeeId = employee.GetRecordId();
            found = TRUE;
        }
    }
    m_nNextId = counter;
    m_bValid = counted && !employee.WalkFailed();
    return found;
}
