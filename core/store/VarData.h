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
    BOOL GetNext();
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
