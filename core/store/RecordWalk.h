// One walk of the record file for several record types: the file is read once, and each record
// is loaded into the object given for its type. It returns exactly the records that one walk per
// type (CVarData::GetNext) returns, merged in block order.
#pragma once

#include "core/store/VarData.h"

struct CWalkSeen;

class CRecordWalk
{
public:
    CRecordWalk();
    ~CRecordWalk();
    CRecordWalk(const CRecordWalk&) = delete;
    CRecordWalk& operator=(const CRecordWalk&) = delete;

    // Before the first Next: the object that receives the records of its type (one object per
    // type, at most kMaxTypes, all of one store). With a filter, only the records it accepts on
    // their raw payload, as CVarData::GetNext(filter); the filter must outlive the walk. FALSE
    // (and nothing added) for a second object of a type, a fifth type or another store.
    BOOL Add(CVarData& record, CRecordFilter* filter = nullptr);
    // Before the first Next: when the store's owner map is not valid as the walk starts, the walk
    // rebuilds it from the windows it reads, so that the next load by id or insert finds it valid
    // (after a walk that reached the end of the file; a walk left early or failed leaves it not
    // valid). FALSE when the walk has begun or has no record added.
    BOOL BuildOwnerMap();
    // At any time: the object that receives the next records of its type in place of the one
    // given for it before (a caller that keeps each record it is given). FALSE for a type not
    // added or another store.
    BOOL SetRecord(CVarData& record);
    // The object that now holds the next record, or nullptr at the end of the file or on a
    // failure (GetLastStatus). Like GetNext, it holds no lock between records, and a call after
    // the end starts again at the first block.
    CVarData* Next();

    VarStatus GetLastStatus() const { return m_status; }
    BOOL WalkFailed() const { return m_status != VAR_OK && m_status != VAR_END; }
    // As CVarData::WalkMetDamage, for the whole walk.
    BOOL WalkMetDamage() const { return m_bDamaged; }

    static constexpr int kMaxTypes = 4;

private:
    friend class CVarBase;
    struct Slot
    {
        CVarData* record = nullptr;
        CRecordFilter* filter = nullptr;
        CWalkSeen* seen = nullptr;  // ids of this type the walk has returned
        unsigned long long* seenBits = nullptr;  // its dense part as it stands, for the usual step
        UINT seenWords = 0;
        BYTE type = 0;
    };

    Slot* SlotOf(BYTE type)
    {
        for (int i = 0; i < m_nSlots; ++i)
            if (m_slots[i].type == type) return &m_slots[i];
        return nullptr;
    }

    Slot m_slots[kMaxTypes];
    int m_nSlots = 0;
    signed char m_slotOf[256];  // slot of each type byte, -1 none
    CVarBase* m_pBase = nullptr;
    CBlockCursor m_cursor;
    UINT m_nPosition = 0;
    VarStatus m_status = VAR_OK;
    BOOL m_bDamaged = FALSE;
    BOOL m_bBuildMap = FALSE;
};
