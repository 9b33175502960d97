/*
 * Keeps the list of record objects that one walk fills, while the store does the reading in
 * NextRecord. Records and the owner map request are registered first; a nonzero block count in the
 * cursor marks the walk as begun and closes both.
 */
#include "core/store/RecordWalk.h"

#include <cstring>

CRecordWalk::CRecordWalk()
{
    // Slot 0 is a real slot, so unused types need -1.
    std::memset(m_slotOf, -1, sizeof m_slotOf);
}

CRecordWalk::~CRecordWalk()
{
    // The store is called here, so it must outlive the walk.
    if (m_pBase) m_pBase->CloseWalk(*this);
}

BOOL CRecordWalk::Add(CVarData& record, CRecordFilter* filter)
{
    CVarBase* base = record.GetBase();
    // A second object for one type, a fifth type, a second store or a walk under way.
    const bool refused = m_nSlots == kMaxTypes || SlotOf(static_cast<BYTE>(record.GetType())) ||
                         (m_pBase && m_pBase != base) || m_cursor.nBlockCount != 0;
    if (refused) return FALSE;
    m_pBase = base;
    m_slotOf[static_cast<BYTE>(record.GetType())] = static_cast<signed char>(m_nSlots);
    Slot& slot = m_slots[m_nSlots++];
    slot.record = &record;
    slot.filter = filter;
    slot.type = static_cast<BYTE>(record.GetType());
    return TRUE;
}

CVarData* CRecordWalk::Next()
{
    if (!m_pBase) {
        // A walk without records counts as ended, not failed.
        m_status = VAR_END;
        return nullptr;
    }
    return m_pBase->NextRecord(*this);
}

BOOL CRecordWalk::BuildOwnerMap()
{
    if (!m_pBase || m_cursor.nBlockCount != 0) return FALSE;
    m_bBuildMap = TRUE;
    return TRUE;
}

BOOL CRecordWalk::SetRecord(CVarData& record)
{
    Slot* slot = SlotOf(static_cast<BYTE>(record.GetType()));
    if (!slot || record.GetBase() != m_pBase) return FALSE;
    // Only the target object changes; the filter and the ids already returned stay with the slot.
    slot->record = &record;
    return TRUE;
}
