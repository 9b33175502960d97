// Fixed-size records in memory, laid end to end as in a file of the fixed-record store, without
// locks, scrambling, index or id table. The record size is learned from the first record object
// an operation receives; the records must begin with the fields of a CData.
#pragma once

#include "platform/base/File.h"
#include "platform/base/types.h"

class CBasicData;

class CMemBase : public CMemFile
{
public:
    static constexpr UINT kChunkBytes = 30000;

    CMemBase() : CMemFile(1024) {}
    ~CMemBase() override = default;

    // Record size := the bytes the prototype transfers.
    void MeasureRecordSize(CBasicData& prototype);
    UINT GetRecordSize() const { return m_nRecordSize; }
    // Length / record size, rounded down.
    UINT GetCount() const;

    BOOL ReadAt(CBasicData* pRecord, UINT nIndex);
    // The bytes of the memory file, and the record at its Dnr (the table grows as needed).
    using CMemFile::Write;
    BOOL Write(CBasicData* pRecord);
    // Appends the record as used (Belegt 1, Dnr the old count).
    BOOL Append(CBasicData* pRecord);
    // As Append, leaving the object's Dnr and Belegt as they were.
    BOOL AppendCopy(CBasicData* pRecord);
    // First used record with that Nummer and Extern (-1 = any); read into the record when given.
    BOOL Find(int nNummer, int nExtern, CBasicData* pRecord);
    BOOL FindByNummer(int nNummer, CBasicData* pRecord) { return Find(nNummer, -1, pRecord); }
    BOOL FindByExtern(int nExtern, CBasicData* pRecord) { return Find(-1, nExtern, pRecord); }
    // The next used record in index order; after the last one FALSE, and the walk starts over.
    BOOL IterateNext(CBasicData* pRecord);

    // Replaces the file at the path with the table's bytes, never leaving it half written.
    virtual BOOL SaveToFile(LPCTSTR path);
    // Replaces the table by the file's bytes (the table is emptied first, also on failure).
    virtual BOOL LoadFromFile(LPCTSTR path);

private:
    // Measures with the record when still unmeasured; FALSE when the size stays 0.
    BOOL Measured(CBasicData& record);

    int m_nIterate = 0;
    UINT m_nRecordSize = 0;
};
