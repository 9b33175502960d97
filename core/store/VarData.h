// Base of every stored record: identity, position in the record file, its own walk cursor.
#pragma once

#include "core/store/RecordBuffer.h"
#include "core/store/VarBase.h"

enum VarRecordType
{
    VAR_TYPE_ZEIT = 10,             // time entry
    VAR_TYPE_MITARBEITER = 12,      // employee
    VAR_TYPE_URLAUB = 13,           // absence
    VAR_TYPE_BETRIEBSFERIEN = 14,   // company day off
};

class CVarData
{
public:
    explicit CVarData(int nType);
    // Not virtual: record objects are never deleted through a CVarData pointer. A walk left
    // unfinished gives back its window and the store's open count.
    ~CVarData()
    {
        if (m_cursor.pBase) m_cursor.pBase->CloseCursor(m_cursor);
    }
    CVarData(const CVarData&) = delete;
    CVarData& operator=(const CVarData&) = delete;

    virtual void Clear();
    virtual void Serialize(CRecordBuffer& buffer);
    virtual CVarBase* GetBase();

    BOOL Insert();
    BOOL LoadById(DWORD id);
    BOOL Update();
    BOOL Delete();
    [[gnu::always_inline]] BOOL GetNext()
    {
        if (const BYTE* block = TakeUsualBlock()) {
            if (LoadOneBlock(block + 8)) return TRUE;
            return m_cursor.pBase->LoadPlaced(*this);
        }
        return GetBase()->NextRecord(*this);
    }
    void SkipToEnd();

    BOOL DeleteDataFile();
    BOOL DumpBlocks(const CString& path);

    int GetType() const { return m_nType; }
    DWORD GetRecordId() const { return m_nId; }
    BOOL IsUsed() const { return m_bUsed; }
    UINT GetFirstBlock() const { return m_nFirstBlock; }
    int GetBlockCount() const { return m_nBlockCount; }

    // Why the last operation returned FALSE: VAR_END after a complete walk, VAR_NOT_FOUND for a
    // missing record, anything else for a failure (the data seen may be partial).
    VarStatus GetLastStatus() const { return m_status; }
    BOOL WalkFailed() const { return m_status != VAR_OK && m_status != VAR_END; }
    // TRUE when the running or last walk passed used blocks that are not a complete run (a
    // damaged or half-written record): it went on behind them, but may have missed a record.
    BOOL WalkMetDamage() const { return m_bWalkDamaged; }

protected:
    // GetNext that passes over the records the filter refuses without decoding them.
    BOOL GetNext(CRecordFilter& filter);
    // Loading of a record stored in one block, from its 248 payload bytes, for walks: TRUE when
    // the fields were set exactly as Serialize sets them from that block; FALSE (the default)
    // when nothing was set and Serialize is to load it.
    virtual BOOL LoadOneBlock(const BYTE* payload);

private:
    friend class CVarBase;

    // The usual step of a walk, inline in every walk's loop: the block at the position lies in
    // the window (an unsigned offset from the window's start below its length, so never past
    // the cursor's block count) and is a one-block record of the walk's type whose id lies in
    // the walk's bitmap of ids returned, not marked yet. Then the id is marked, the record placed
    // on the block and the position moved past it, and the block is returned; else null.
    const BYTE* TakeUsualBlock()
    {
        const UINT position = m_nPosition;
        const UINT at = position - m_cursor.nFirstCached;
        if (at >= m_cursor.nCached) return nullptr;
        const BYTE* block = m_cursor.pCache + size_t(at) * VAR_BLOCK_SIZE;
        const DWORD tag = LittleEndianDword(block);
        const DWORD id = LittleEndianDword(block + 4);
        const DWORD oneBlockOfType = DWORD(1) << 16 | DWORD(static_cast<BYTE>(m_nType)) << 24;
        const DWORD word = id >> 6;
        if ((tag & 0xFFFFFF00u) != oneBlockOfType || (tag & 0xFFu) == 0 || word >= m_cursor.nSeenWords)
            return nullptr;
        unsigned long long& bits = m_cursor.pSeenBits[word];
        const unsigned long long mask = 1ull << (id & 63);
        if (bits & mask) return nullptr;
        bits |= mask;
        m_cursor.pBase->m_status = VAR_OK;
        m_status = VAR_OK;
        m_nPosition = position + 1;
        m_nFirstBlock = position;
        m_nBlockCount = 1;
        m_nId = id;
        m_bUsed = block[0];
        return block;
    }

    friend void CopyRecord(CVarData& target, CVarData& source);
// CopyRecord, and the copy stands for the same stored record: its id and place in the file too.
void CopyStoredRecord(CVarData& target, CVarData& source);
    friend void CopyStoredRecord(CVarData& target, CVarData& source);

    CBlockCursor m_cursor;
    UINT m_nPosition = 0;
    int m_nType;
    DWORD m_nId = 0;
    UINT m_nFirstBlock = 0;
    int m_nBlockCount = 0;
    BOOL m_bUsed = FALSE;
    VarStatus m_status = VAR_OK;
    BOOL m_bWalkDamaged = FALSE;
};

void CopyRecord(CVarData& target, CVarData& source);
// CopyRecord, and the copy stands for the same stored record: its id and place in the file too.
void CopyStoredRecord(CVarData& target, CVarData& source);

// A record read and written through a given store (the same file, the same station), such as
// the store of the record a check started from.
template <class Record>
class CRecordAt : public Record
{
public:
    explicit CRecordAt(CVarBase& base) : m_base(base) {}
    CVarBase* GetBase() override { return &m_base; }

private:
    CVarBase& m_base;
};
