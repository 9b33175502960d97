/*
 * Record operations go through the store that GetBase picks for the calling thread, and a
 * failure's status is copied from that store into the record, so callers can ask the record itself
 * why a call returned FALSE. The base versions of Serialize and LoadOneBlock move no fields.
 * Copies between records run through Serialize, once storing and once loading, so they carry just
 * what a record type serialises.
 */
#include "core/store/VarData.h"

#include <cstring>

CVarData::CVarData(int nType) : m_nType(nType)
{
    CVarData::Clear();
}

void CVarData::Clear()
{
    m_cursor = CBlockCursor();
    m_nPosition = 0;
    m_nId = 0;
    m_nFirstBlock = 0;
    m_nBlockCount = 0;
    m_bUsed = FALSE;
    m_status = VAR_OK;
    m_bWalkDamaged = FALSE;
}

void CVarData::Serialize(CRecordBuffer&) {}

BOOL CVarData::LoadOneBlock(const BYTE*)
{
    return FALSE;
}

CVarBase* CVarData::GetBase()
{
    return &ThreadStore();
}

BOOL CVarData::Insert()
{
    CVarBase* base = GetBase();
    BOOL ok = base->Insert(*this, TRUE);
    m_status = ok ? VAR_OK : base->GetLastStatus();
    return ok;
}

BOOL CVarData::LoadById(DWORD id)
{
    CVarBase* base = GetBase();
    BOOL ok = base->Load(*this, id);
    m_status = ok ? VAR_OK : base->GetLastStatus();
    return ok;
}

BOOL CVarData::Update()
{
    CVarBase* base = GetBase();
    BOOL ok = base->Update(*this);
    m_status = ok ? VAR_OK : base->GetLastStatus();
    return ok;
}

BOOL CVarData::Delete()
{
    if (m_nId == 0) {
        m_status = VAR_NOT_FOUND;
        return FALSE;
    }
    // Deletion is an update with the used flag cleared, so it needs the id of a stored record.
    m_bUsed = FALSE;
    return Update();
}

BOOL CVarData::GetNext(CRecordFilter& filter)
{
    return GetBase()->NextRecord(*this, &filter);
}

void CVarData::SkipToEnd()
{
    // A position at the block count lies behind the window, so TakeUsualBlock returns null and the
    // next GetNext goes through NextRecord.
    m_nPosition = m_cursor.nBlockCount;
}

BOOL CVarData::DeleteDataFile()
{
    return GetBase()->DeleteFile();
}

BOOL CVarData::DumpBlocks(const CString& path)
{
    CVarBase* base = GetBase();
    // A running walk lends its cursor and keeps it afterwards; a cursor opened here is closed
    // again below.
    const BOOL walking = m_cursor.nBlockCount != 0;
    if (!walking && !base->OpenCursor(m_cursor)) return FALSE;
    CStdioFile file;
    BOOL ok = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    const UINT count = m_cursor.nBlockCount;
    // Block 0 is the file's header, so records start at 1.
    for (UINT i = 1; ok && i < count; ++i) {
        const BYTE* b = base->GetCursorBlocks(m_cursor, i, 1);
        if (!b) {
            ok = FALSE;
            break;
        }
        char printable[VAR_PAYLOAD_SIZE + 1];
        for (UINT k = 0; k < VAR_PAYLOAD_SIZE; ++k) {
            const unsigned char c = b[8 + k];
            const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xC4 || c == 0xD6 || c == 0xDC ||
                              std::strchr(" !?$%()[]+-*/", c) != nullptr;
            // strchr also matches the terminating zero of its list, so a zero byte arrives here
            // with keep set and must be excluded, or it would cut the printed text short.
            printable[k] = keep && c != 0 ? static_cast<char>(c) : '.';
        }
        printable[VAR_PAYLOAD_SIZE] = 0;
        const DWORD id = LittleEndianDword(b + 4);
        CString line;
        line.Format("POS:%05d\tID:%03d\tB%d\tNR:%d\tTYP:%d\tCount:%d\t%s\n", i, id, b[1], b[0], b[3], b[2],
                    printable);
        try {
            file.WriteString(line);
        } catch (CFileException* e) {
            // The handler owns the caught exception; clearing ok ends the loop but still lets the
            // file and cursor be closed.
            e->Delete();
            ok = FALSE;
        }
    }
    if (file.m_hFile != CFile::hFileNull) file.Close();
    if (!walking) base->CloseCursor(m_cursor);
    return ok;
}

void CopyRecord(CVarData& target, CVarData& source)
{
    CRecordBuffer buffer(TRUE);
    if (!buffer.IsValid()) return;
    source.Serialize(buffer);
    // The same buffer is turned from storing to loading and read from its start, so both records
    // must serialise the same fields in the same order.
    buffer.SetStoring(FALSE);
    buffer.Rewind();
    target.Serialize(buffer);
}

void CopyStoredRecord(CVarData& target, CVarData& source)
{
    CopyRecord(target, source);
    target.m_nId = source.m_nId;
    target.m_nFirstBlock = source.m_nFirstBlock;
    target.m_nBlockCount = source.m_nBlockCount;
    target.m_bUsed = source.m_bUsed;
}
