/*
 * Keeps a table of equal-sized records in a memory file, where record i starts at byte i times the
 * record size. Each operation turns a record into bytes, or back, through a CDataBuffer and the
 * record's own Transfer. The size must be known before anything can be counted or found, so
 * operations given a record measure with it first. LoadFromFile forgets the size and the walk
 * position, and the next record object passed in settles how the loaded bytes are divided.
 */
#include "core/fixedstore/MemBase.h"

#include "core/fixedstore/DataBuffer.h"
#include "core/fixedstore/FixedData.h"
#include "platform/base/SafeFile.h"

#include <vector>

void CMemBase::MeasureRecordSize(CBasicData& prototype)
{
    // The 1024 bytes are only working room; the size is what the prototype put in. A CDataSet
    // gives 1 + 4 + 4 + 40 + 2 + 2 = 53.
    CDataBuffer buffer(1024, DATABUFFER_STORE);
    if (!buffer.IsValid()) return;
    prototype.Transfer(buffer);
    m_nRecordSize = buffer.GetLength();
}

BOOL CMemBase::Measured(CBasicData& record)
{
    if (m_nRecordSize == 0) MeasureRecordSize(record);
    return m_nRecordSize != 0;
}

UINT CMemBase::GetCount() const
{
    // An incomplete record at the end is not counted: 120 bytes at 53 each give 2. Before
    // measuring the count is 0, whatever the table holds.
    return m_nRecordSize ? static_cast<UINT>(GetLength() / m_nRecordSize) : 0;
}

BOOL CMemBase::ReadAt(CBasicData* pRecord, UINT nIndex)
{
    if (!pRecord || !Measured(*pRecord)) return FALSE;
    CDataBuffer buffer(m_nRecordSize, DATABUFFER_LOAD);
    if (!buffer.IsValid()) return FALSE;
    try {
        Seek(static_cast<LONGLONG>(nIndex) * m_nRecordSize, CFile::begin);
        // A short read means the index lies past the last whole record. The object is filled only
        // after this test, so a failed read leaves it unchanged.
        if (Read(buffer.GetData(), m_nRecordSize) < m_nRecordSize) return FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    pRecord->Dnr = nIndex;
    pRecord->Transfer(buffer);
    return TRUE;
}

BOOL CMemBase::Write(CBasicData* pRecord)
{
    if (!pRecord || !Measured(*pRecord)) return FALSE;
    CDataBuffer buffer(m_nRecordSize, DATABUFFER_STORE);
    if (!buffer.IsValid()) return FALSE;
    pRecord->Transfer(buffer);
    try {
        Seek(static_cast<LONGLONG>(pRecord->Dnr) * m_nRecordSize, CFile::begin);
        CMemFile::Write(buffer.GetData(), buffer.GetLength());
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CMemBase::Append(CBasicData* pRecord)
{
    if (!pRecord || !Measured(*pRecord)) return FALSE;
    pRecord->Belegt = 1;
    // The old count is the first index behind the table; it is right only because the size was
    // measured above.
    pRecord->Dnr = GetCount();
    return Write(pRecord);
}

BOOL CMemBase::AppendCopy(CBasicData* pRecord)
{
    if (!pRecord) return FALSE;
    const int nBelegt = pRecord->Belegt;
    const DWORD nDnr = pRecord->Dnr;
    const BOOL bResult = Append(pRecord);
    pRecord->Belegt = nBelegt;
    pRecord->Dnr = nDnr;
    return bResult;
}

BOOL CMemBase::Find(int nNummer, int nExtern, CBasicData* pRecord)
{
    CData probe;
    // Must come before GetCount, or a table just loaded would seem empty.
    if (m_nRecordSize == 0 && pRecord) MeasureRecordSize(*pRecord);
    const UINT count = GetCount();
    for (UINT i = 0; i < count; ++i) {
        if (!ReadAt(&probe, i)) return FALSE;
        // The probe reads just the leading CData fields; the caller's record is filled only once
        // the match is found.
        if (probe.IsUsed() && (nNummer == -1 || probe.Nummer == nNummer) &&
            (nExtern == -1 || probe.Extern == nExtern))
            return pRecord ? ReadAt(pRecord, i) : TRUE;
    }
    return FALSE;
}

BOOL CMemBase::IterateNext(CBasicData* pRecord)
{
    if (!pRecord) {
        m_nIterate = 0;
        return FALSE;
    }
    // Measured before the loop for the count's sake. The position lives in the table, so only one
    // walk can run at a time; passing null starts it over.
    Measured(*pRecord);
    while (m_nIterate >= 0 && static_cast<UINT>(m_nIterate) < GetCount()) {
        if (!ReadAt(pRecord, static_cast<UINT>(m_nIterate++))) break;
        if (pRecord->IsUsed()) return TRUE;
    }
    m_nIterate = 0;
    return FALSE;
}

BOOL CMemBase::SaveToFile(LPCTSTR path)
{
    CSafeFileWriter writer;
    if (!writer.Begin(path)) return FALSE;
    std::vector<BYTE> chunk(kChunkBytes);
    SeekToBegin();
    for (UINT n; (n = Read(chunk.data(), kChunkBytes)) > 0;) {
        if (!writer.Write(chunk.data(), n)) return FALSE;
    }
    // Commit runs only when Finish has succeeded, and a failed write has already returned, so a
    // partial copy is never committed.
    return writer.Finish() && writer.Commit();
}

BOOL CMemBase::LoadFromFile(LPCTSTR path)
{
    // The file does not tell the record size: the next record object does.
    SetLength(0);
    m_nRecordSize = 0;
    m_nIterate = 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return FALSE;
    std::vector<BYTE> chunk(kChunkBytes);
    try {
        SeekToBegin();
        for (UINT n; (n = file.Read(chunk.data(), kChunkBytes)) > 0;) CMemFile::Write(chunk.data(), n);
    } catch (CException* e) {
        e->Delete();
        SetLength(0);
        return FALSE;
    }
    return TRUE;
}
