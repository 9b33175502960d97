/*
 * Stores records of one fixed size in a file that several stations may have open at once; a
 * record's place is its index times the record size. Reads and writes lock the byte range of the
 * record, while appending, packing and emptying also hold one common allocation lock. An optional
 * index file and an optional id table speed up the search, but both may lag behind the data file,
 * so a hit in them is checked against the record itself. Scans keep their position in m_scan,
 * which an inner scan must suspend and resume. Each successful Open needs its Close, as the opens
 * are counted.
 */
#include "core/fixedstore/Base.h"

#include "core/files/Folders.h"
#include "core/fixedstore/DataBuffer.h"
#include "core/fixedstore/FixedData.h"
#include "core/fixedstore/MemBase.h"
#include "core/fixedstore/SearchCriteria.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

// LockRange tries again each 500 ms until 5000 ms have passed: about ten tries at 0, 500 and so on
// up to 4500.
constexpr DWORD kLockTotalMs = 5000;
constexpr DWORD kLockIntervalMs = 500;
// Numbers from here on are ignored when the next one is looked for, and Append gives none out.
constexpr int kNummerLimit = 30000000;
// Bounds the queue of free places in Pack; free places met while it is full are not queued and
// stay as gaps.
constexpr size_t kPackFreeSlots = 10000;

// One clock for all stores, not owned here; null stands for the system clock.
CWaitClock* g_pWaitClock = nullptr;

int KeyOf(const CData& record, int nKeyKind)
{
    return nKeyKind == 0 ? record.Nummer : record.Extern;
}

}  // namespace

void CBase::SetWaitClock(CWaitClock* pClock)
{
    g_pWaitClock = pClock;
}

CBase::CBase()
{
    // A store uses its own table until another one is shared with it, as CIndexBase does.
    m_pIdTable = &m_ownIdTable;
}

CBase::~CBase()
{
    if (m_scan.bProgress) GetUiServices().EndProgress();
    if (IsOpen()) {
        // Whatever number of nested opens is left, a count of 1 makes this one Close really close
        // the file.
        m_nOpenCount = 1;
        Close();
    }
}

// ---------------------------------------------------------------------------------------------
// Set-up

void CBase::Init(CBasicData& prototype, UINT nCapacity, LPCTSTR fileName, BOOL bKeepNumbers, BOOL bAppendOnly)
{
    // The record size is measured, not given: the prototype is stored into a buffer, and the
    // length it fills becomes the size. If the buffer is not valid the size stays as it was, and
    // reading, writing and scanning refuse to work while it is 0.
    CDataBuffer buffer(nCapacity, DATABUFFER_STORE);
    if (!buffer.IsValid()) return;
    prototype.Transfer(buffer);
    m_strFileName = fileName;
    m_nRecordSize = buffer.GetLength();
    m_bKeepNumbers = bKeepNumbers;
    m_bAppendOnly = bAppendOnly;
    // Compares with the control size, so that one has to be set before Init. A difference gives a
    // warning but does not stop the set-up.
    CheckControlSize(m_nRecordSize);
}

BOOL CBase::CheckControlSize(UINT nSize)
{
    // Places in the file are computed from the record size, so a size that differs from the
    // expected one would find existing records at wrong offsets.
    if (nSize == m_nControlSize) return TRUE;
    CString text;
    text.Format(
        "WARNUNG!!\nControlSize stimmt nicht überein.\nSize=%lu ControlSize=%lu\nDaten können "
        "beschädigt werden!!Datei %s",
        nSize, m_nControlSize, m_strFileName);
    GetUiServices().MessageBox(text, CString(), MB_OK);
    return FALSE;
}

CString CBase::GetPathName()
{
    return GetDataFilePath(m_strFileName);
}

CString CBase::GetIndexFileName()
{
    if (m_strFileName.GetLength() <= 3) return CString("idx");
    // Swaps the last three characters, taken as the extension: "kunden.dat" gives "kunden.idx".
    return m_strFileName.Left(m_strFileName.GetLength() - 3) + "idx";
}

BOOL CBase::HasIndex()
{
    return m_bHasIndex;
}

void CBase::SetHasIndex(BOOL bHasIndex)
{
    m_bHasIndex = bHasIndex;
}

void CBase::SetScrambled(BOOL bScrambled)
{
    m_bScrambled = bScrambled;
}

BOOL CBase::IsScrambled()
{
    return m_bScrambled;
}

void CBase::Reset()
{
    if (IsOpen()) {
        m_nOpenCount = 1;
        Close();
    }
    if (m_scan.bProgress) GetUiServices().EndProgress();
    // Switched back before the emptying, so that a table shared by another store keeps its
    // entries.
    m_pIdTable = &m_ownIdTable;
    EmptyIdTable();
    m_nOpenCount = 0;
    m_scan = ScanState();
    m_bScanFailed = FALSE;
}

// ---------------------------------------------------------------------------------------------
// Open, close, locks

BOOL CBase::Open()
{
    // Methods open the file for themselves even when the caller already has it open; the nested
    // call just counts, and the file stays open until the outermost Close.
    if (m_nOpenCount > 0) {
        ++m_nOpenCount;
        return TRUE;
    }
    const CString path = GetPathName();
    // Other stations may open the file at the same time; the range locks keep them apart, not the
    // share mode.
    UINT flags = CFile::modeReadWrite | CFile::typeBinary | CFile::shareDenyNone;
    CFileStatus status;
    // Creates a missing file. modeNoTruncate matters when another station creates and fills it
    // between the status check and the open: its records are kept.
    if (!CFile::GetStatus(path, status)) flags |= CFile::modeCreate | CFile::modeNoTruncate;
    CFileException error;
    if (!m_file.Open(path, flags, &error)) {
        ShowFileError(path, &error);
        return FALSE;
    }
    m_nOpenCount = 1;
    return TRUE;
}

BOOL CBase::IsOpen()
{
    return m_nOpenCount > 0;
}

void CBase::Close()
{
    if (m_nOpenCount <= 0) return;
    // The count is already 0 when the file is closed, so the store counts as closed even if that
    // fails.
    if (--m_nOpenCount > 0) return;
    try {
        m_file.Close();
    } catch (CFileException* e) {
        e->Delete();
    }
}

// Waits for a range that another station holds by trying again at intervals. FALSE comes without a
// message, either after the time is up or at once when the file is not open; the caller then has
// nothing to unlock.
BOOL CBase::LockRange(ULONGLONG nPos, ULONGLONG nCount)
{
    if (!IsOpen()) return FALSE;
    CWaitClock& clock = g_pWaitClock ? *g_pWaitClock : CWaitClock::System();
    const ULONGLONG start = clock.GetTickCount64();
    while (clock.GetTickCount64() - start < kLockTotalMs) {
        try {
            m_file.LockRange(nPos, nCount);
            return TRUE;
        } catch (CFileException* e) {
            e->Delete();
        }
        clock.Sleep(kLockIntervalMs);
    }
    return FALSE;
}

BOOL CBase::UnlockRange(ULONGLONG nPos, ULONGLONG nCount)
{
    // Needs the same position and count as the lock.
    try {
        m_file.UnlockRange(nPos, nCount);
    } catch (CFileException* e) {
        ShowFileError(GetPathName(), e);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

UINT CBase::GetRecordCount()
{
    if (m_nRecordSize == 0) return 0;
    const ULONGLONG length = CFile::LengthOf(IsOpen() ? &m_file : nullptr, GetPathName());
    // Rounded up, so that a cut-off last record counts: 250 bytes at a record size of 100 give 3,
    // and a new record goes to index 3, behind the remainder.
    return static_cast<UINT>((length + m_nRecordSize - 1) / m_nRecordSize);
}

void CBase::WriteAt(ULONGLONG nPos, const void* data, UINT nCount)
{
    // A failure leaves as a CFileException; the callers catch it, release their lock and close the
    // file.
    m_file.Seek(static_cast<LONGLONG>(nPos), CFile::begin);
    m_file.Write(data, nCount);
}

// ---------------------------------------------------------------------------------------------
// Id table

void CBase::SetIdTableEnabled(BOOL bEnabled)
{
    m_bIdTable = bEnabled;
    // Clears just the store's own table, not one shared with it.
    if (!bEnabled) m_ownIdTable.SetLength(0);
}

void CBase::EmptyIdTable()
{
    try {
        m_pIdTable->SetLength(0);
    } catch (CException* e) {
        e->Delete();
    }
}

BOOL CBase::UpdateIdTable(CBasicData& record)
{
    CData* data = dynamic_cast<CData*>(&record);
    if (!m_bIdTable || !data || record.Dnr >= kIdTableLimit) return FALSE;
    // The table holds one 4-byte number per record, without gaps. With 12 bytes it has 3 entries:
    // record 3 may be added at byte 12, record 4 is refused because entry 3 would be missing.
    if (m_pIdTable->GetLength() / 4 < record.Dnr) return FALSE;
    // A free record is entered as 0, which keeps the positions of those behind it.
    const std::int32_t value = record.IsUsed() ? data->Nummer : 0;
    try {
        m_pIdTable->Seek(static_cast<LONGLONG>(record.Dnr) * 4, CFile::begin);
        m_pIdTable->Write(&value, 4);
    } catch (CException* e) {
        e->Delete();
        // After a failed write the entries can no longer be relied on, so the table starts again
        // from nothing.
        EmptyIdTable();
        return FALSE;
    }
    return TRUE;
}

BOOL CBase::IsIdTableComplete()
{
    // Entries beyond the end of the file do no harm here; what counts is that no record lacks one.
    return m_bIdTable && GetRecordCount() <= m_pIdTable->GetLength() / 4;
}

// ---------------------------------------------------------------------------------------------
// One record

BOOL CBase::ReadRecord(DWORD nIndex, CBasicData& record)
{
    // Reads under the record's lock, undoes the scrambling, and repairs a damaged record in memory
    // and in the file. The index must lie inside the file. After a failure past the transfer,
    // record may already hold the new contents.
    if (m_nRecordSize == 0 || !Open()) return FALSE;
    if (nIndex >= GetRecordCount()) {
        Close();
        return FALSE;
    }
    CDataBuffer buffer(m_nRecordSize, DATABUFFER_LOAD);
    const ULONGLONG pos = ULONGLONG(nIndex) * m_nRecordSize;
    if (!buffer.IsValid() || !LockRange(pos, m_nRecordSize)) {
        Close();
        return FALSE;
    }
    // Unlocks and closes before the message appears, so that other stations need not wait until
    // the user has answered it.
    auto fail = [&](CFileException* e) {
        UnlockRange(pos, m_nRecordSize);
        Close();
        if (e) {
            ShowFileError(GetPathName(), e);
            e->Delete();
        }
        return FALSE;
    };
    try {
        m_file.ReadAt(pos, buffer.GetData(), m_nRecordSize);
    } catch (CFileException* e) {
        return fail(e);
    }
    if (m_bScrambled) buffer.Unscramble(m_nRecordSize);
    record.Dnr = nIndex;
    record.Transfer(buffer);
    BOOL bRepaired = FALSE;
    if (!record.IsValid()) {
        if (!record.Repair()) return fail(nullptr);
        bRepaired = TRUE;
    }
    // The corrected record goes back under the lock it was read with, so no other station's write
    // can fall in between.
    if (bRepaired || record.NeedsRewrite()) {
        // The buffer is used again: rewound and switched to storing, the same Transfer now writes
        // the fields instead of loading them.
        buffer.Rewind();
        buffer.m_nDirection = DATABUFFER_STORE;
        record.Transfer(buffer);
        if (m_bScrambled) buffer.Scramble();
        try {
            WriteAt(pos, buffer.GetData(), buffer.GetLength());
        } catch (CFileException* e) {
            return fail(e);
        }
    }
    UnlockRange(pos, m_nRecordSize);
    Close();
    // Remembers which number this place held, -1 for a free one. WriteRecordAt compares it later
    // to see whether the place still belongs to this record.
    if (CData* data = dynamic_cast<CData*>(&record)) data->m_nStoredNummer = record.IsUsed() ? data->Nummer : -1;
    if (m_bIdTable && record.UsesIdTable()) UpdateIdTable(record);
    return TRUE;
}

// A record read earlier may have been moved by a pack, or freed or replaced, at another station
// since: it is written where it is now, found by its number, and not at all when it is gone.
BOOL CBase::WriteRecord(CBasicData& record)
{
    CData* data = dynamic_cast<CData*>(&record);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // WRITE_ELSEWHERE comes back here just for a CData with a stored number, so data is not
        // null below. The search fills a separate object, and from it the new index alone is taken
        // over; the caller's changed fields stay.
        const WriteResult result = WriteRecordAt(record, EXPECT_SAME);
        if (result != WRITE_ELSEWHERE) return result == WRITE_OK;
        CData found;
        if (!FindByNummer(data->m_nStoredNummer, found)) return FALSE;
        record.Dnr = found.Dnr;
    }
    return FALSE;
}

// Writes at record.Dnr after checking, under the same lock, what is there now. EXPECT_FREE demands
// a free place; EXPECT_SAME demands the number the record had when last read or written, and
// checks nothing if it has none. WRITE_ELSEWHERE means that the check failed and nothing was
// written.
CBase::WriteResult CBase::WriteRecordAt(CBasicData& record, WriteExpect expect)
{
    if (m_nRecordSize == 0 || !Open()) return WRITE_FAILED;
    const ULONGLONG pos = ULONGLONG(record.Dnr) * m_nRecordSize;
    if (!LockRange(pos, m_nRecordSize)) {
        Close();
        return WRITE_FAILED;
    }
    auto fail = [&](WriteResult result) {
        UnlockRange(pos, m_nRecordSize);
        Close();
        return result;
    };
    CDataBuffer buffer(m_nRecordSize, DATABUFFER_STORE);
    // An invalid record is repaired before it is stored, or else not written.
    if (!buffer.IsValid() || (!record.IsValid() && !record.Repair())) return fail(WRITE_FAILED);
    CData* data = dynamic_cast<CData*>(&record);
    if (expect == EXPECT_FREE || (data && data->m_nStoredNummer >= 0)) {
        // What the index holds now, read under the lock that the write takes.
        CDataBuffer current(m_nRecordSize, DATABUFFER_LOAD);
        if (!current.IsValid()) return fail(WRITE_FAILED);
        try {
            m_file.ReadAt(pos, current.GetData(), m_nRecordSize);
        } catch (CFileException* e) {
            ShowFileError(GetPathName(), e);
            e->Delete();
            return fail(WRITE_FAILED);
        }
        if (m_bScrambled) current.Unscramble(m_nRecordSize);
        CData there;
        there.Transfer(current);
        // A place behind the end of the file counts as free, which is the normal case for a new
        // last record.
        const BOOL bUsed = pos < m_file.GetLength() && there.Belegt != 0;  // a damaged flag is used
        // Example: a record read as number 17 whose place now holds number 23, or is free, is not
        // written.
        if (expect == EXPECT_FREE ? bUsed : !bUsed || there.Nummer != data->m_nStoredNummer)
            return fail(WRITE_ELSEWHERE);
    }
    record.Transfer(buffer);
    if (m_bScrambled) buffer.Scramble();
    try {
        WriteAt(pos, buffer.GetData(), buffer.GetLength());
    } catch (CFileException* e) {
        UnlockRange(pos, m_nRecordSize);
        Close();
        ShowFileError(GetPathName(), e);
        e->Delete();
        return WRITE_FAILED;
    }
    UnlockRange(pos, m_nRecordSize);
    Close();
    // From now on the place is known under the number just written, so a changed Nummer does not
    // make the next write fail its check.
    if (data) data->m_nStoredNummer = record.IsUsed() ? data->Nummer : -1;
    if (m_bIdTable && record.UsesIdTable()) UpdateIdTable(record);
    // The index follows after the data file, so an interruption here leaves the index behind,
    // never ahead of the data for this record.
    if (m_bHasIndex) {
        CIndexBase index(GetIndexFileName(), m_bIdTable, m_pIdTable);
        if (index.IsOpen()) {
            // An index that ends short of this record (a write that never reached it) first
            // takes the records in between from the data file, so that it leaves no gap.
            for (DWORD i = index.GetRecordCount(); i < record.Dnr; ++i) {
                CDataSet between;
                // An unreadable record still gets an entry, an empty one, as entry i has to
                // describe record i.
                if (!ReadRecord(i, between)) between.Clear();
                between.Dnr = i;
                WriteIndexRecord(index, between);
            }
            WriteIndexRecord(index, record);
        }
    }
    return WRITE_OK;
}

void CBase::WriteIndexRecord(CIndexBase& index, CBasicData& record)
{
    CDataSet entry;
    CData* data = dynamic_cast<CData*>(&record);
    CDataSet* set = dynamic_cast<CDataSet*>(&record);
    // A record that is not a CDataSet brings no name, type or symbol, so these are kept from the
    // entry already there; without one they start empty.
    if (!set && !index.ReadRecord(record.Dnr, entry)) entry.Clear();
    // Any flag other than 0 becomes 1, so a damaged one enters the index as used.
    entry.Belegt = record.Belegt != 0;
    entry.Dnr = record.Dnr;
    entry.Nummer = data ? data->Nummer : 0;
    entry.Extern = data ? data->Extern : 0;
    if (set) {
        entry.SetName(set->GetName());
        entry.Typ = set->GetTyp();
        entry.Symbol = set->GetSymbol();
    }
    index.WriteRecord(entry);
}

BOOL CBase::IndexMatchesData(CIndexBase& index)
{
    // Compares just the number of records. Equal counts do not prove equal contents, hence the
    // second look at the data file in FindByKey and the check for a free place in Append.
    return index.IsOpen() && index.GetRecordCount() == GetRecordCount();
}

// ---------------------------------------------------------------------------------------------
// New records

int CBase::GetNextIds(int& nNextNummer, int& nNextExtern, DWORD& nFreeIndex)
{
    // Asks the index when its count fits and scans the data file otherwise. nNextExtern carries
    // the first wanted value in and the free one out.
    m_bScanFailed = FALSE;
    if (m_bHasIndex) {
        CIndexBase index(GetIndexFileName(), m_bIdTable, m_pIdTable);
        if (IndexMatchesData(index)) {
            const int result = index.GetNextIds(nNextNummer, nNextExtern, nFreeIndex);
            // The scan ran in the local index object, so its failure has to be carried over before
            // that object goes.
            m_bScanFailed = index.ScanFailed();
            return result;
        }
    }
    return ScanNextIds(nNextNummer, nNextExtern, nFreeIndex);
}

// Finds the first free place, a number above those in use, and the first unused Extern from the
// start value on, all in one scan. Example: three records with Nummer 1, 7 and 2 and Extern 1, 2
// and 5, the third one free, and a start of 1 give Nummer 8, Extern 3 and index 2. Numbers of free
// records count as taken too.
int CBase::ScanNextIds(int& nNextNummer, int& nNextExtern, DWORD& nFreeIndex)
{
    m_bScanFailed = FALSE;
    const BOOL bOpen = Open();
    const UINT count = GetRecordCount();
    // Without a free record the new one goes to the end.
    nFreeIndex = count;
    nNextNummer = static_cast<int>(count) + 1;
    if (!bOpen) {
        m_bScanFailed = TRUE;
        return nNextExtern;
    }
    if (nNextExtern < 1) nNextExtern = 1;
    BOOL bFreeFound = FALSE;
    std::vector<int> externs;
    // The caller may be in the middle of a scan of its own, which must go on where it was.
    ScanState saved = SuspendScan();
    CData record;
    while (ScanNext(record, nullptr, TRUE)) {
        if (record.Belegt == 0 && !bFreeFound) {  // a damaged used flag counts as used
            nFreeIndex = record.Dnr;
            bFreeFound = TRUE;
        }
        if (record.Nummer < kNummerLimit && record.Nummer >= nNextNummer) nNextNummer = record.Nummer + 1;
        if (externs.size() < count) externs.push_back(record.Extern);
    }
    ResumeScan(saved);
    Close();
    std::sort(externs.begin(), externs.end());
    // Stops at INT_MAX, where adding one would overflow.
    while (nNextExtern < INT_MAX && std::binary_search(externs.begin(), externs.end(), nNextExtern))
        ++nNextExtern;
    return nNextExtern;
}

int CBase::GetNextExtern(int nStart)
{
    int nNummer = 0;
    DWORD nFree = 0;
    return GetNextIds(nNummer, nStart, nFree);
}

BOOL CBase::Append(CData& record)
{
    if (!Open()) return FALSE;
    // Append, DeleteAll and Pack take this same one-byte lock, so two stations cannot be given the
    // same number or place, and no pack moves records meanwhile.
    if (!LockRange(kAllocLockOffset, 1)) {
        Close();
        return FALSE;
    }
    // Kept apart because the first try overwrites record.Extern, and the second must start from
    // the wanted value again.
    const int nWantedExtern = record.Extern;
    BOOL bResult = FALSE;
    // A second try numbers from the data file itself: an index that called a used record free
    // (a station stopped between its data and index write) cannot be trusted for numbers either.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int nNummer = record.Nummer;
        int nExtern = nWantedExtern;
        DWORD nDnr = record.Dnr;
        if (m_bAppendOnly) {
            nDnr = GetRecordCount();
        } else {
            nExtern = attempt == 0 ? GetNextIds(nNummer, nExtern, nDnr) : ScanNextIds(nNummer, nExtern, nDnr);
            // Numbers from a partial scan could repeat one already given.
            if (m_bScanFailed) break;
            if (!m_bKeepNumbers && nNummer >= kNummerLimit) {
                CString text;
                text.Format("Die Datei %s hat keine freie Nummer mehr.\nEs wurde kein Datensatz angelegt.",
                            static_cast<LPCTSTR>(GetPathName()));
                GetUiServices().MessageBox(text, CString(), MB_OK);
                break;
            }
        }
        record.Dnr = nDnr;
        // With kept numbers, just the place comes from the scan; Nummer and Extern stay as the
        // caller set them.
        if (!m_bKeepNumbers) {
            record.Nummer = nNummer;
            record.Extern = nExtern;
        }
        record.Belegt = 1;
        const WriteResult result = WriteRecordAt(record, EXPECT_FREE);
        bResult = result == WRITE_OK;
        // Another try makes sense just for a place that turned out to be used; an append-only file
        // always takes its end and has no second choice.
        if (result != WRITE_ELSEWHERE || m_bAppendOnly) break;
    }
    UnlockRange(kAllocLockOffset, 1);
    Close();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// Search

BOOL CBase::FindByNummer(int nNummer, CData& record)
{
    return FindByKey(nNummer, 0, record);
}

BOOL CBase::FindByExtern(int nExtern, CData& record)
{
    return FindByKey(nExtern, 1, record);
}

// Searches in up to three steps, from fast to slow: the id table (for Nummer alone), the index,
// and a scan of the data file. A hit in the first two is a hint, accepted after the record itself
// has been read and compared.
BOOL CBase::FindByKey(int nValue, int nKeyKind, CData& record)
{
    if (nKeyKind == 0 && m_bIdTable) {
        std::vector<std::int32_t> table(m_pIdTable->GetLength() / 4);
        m_pIdTable->SeekToBegin();
        if (!table.empty()) m_pIdTable->Read(table.data(), static_cast<UINT>(table.size() * 4));
        // The position in the table is the record's index: a match at entry 4 leads to record 4.
        auto it = std::find(table.begin(), table.end(), nValue);
        if (it != table.end() && ReadRecord(static_cast<DWORD>(it - table.begin()), record)) {
            if (record.IsUsed() && record.Nummer == nValue) return TRUE;
            // The entry was out of date and is replaced by what the record holds now.
            UpdateIdTable(record);
        }
    }
    if (m_bHasIndex) {
        CIndexBase index(GetIndexFileName(), m_bIdTable, m_pIdTable);
        if (IndexMatchesData(index)) {
            CData entry;
            // When the counts agree, a value the index does not have is reported as missing
            // without a scan. An entry that does not fit its record goes on to the scan instead.
            if (!index.FindByKey(nValue, nKeyKind, entry)) return FALSE;
            if (ReadRecord(entry.Dnr, record) && record.IsUsed() && KeyOf(record, nKeyKind) == nValue)
                return TRUE;
        }
    }
    // The record found by the scan is read again; when another station moved or freed it
    // in between, the search is repeated.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ScanState saved = SuspendScan();
        CData candidate;
        BOOL bTaken = FALSE;
        while (ScanNext(candidate, nullptr, FALSE)) {
            if (KeyOf(candidate, nKeyKind) == nValue) {
                bTaken = TRUE;
                break;
            }
        }
        // A scan left at a hit is still running and holds the file open; it has to end before the
        // caller's scan is put back.
        EndScan();
        ResumeScan(saved);
        if (!bTaken) return FALSE;
        if (ReadRecord(candidate.Dnr, record)) {
            if (record.IsUsed() && KeyOf(record, nKeyKind) == nValue) return TRUE;
        } else if (candidate.Dnr < GetRecordCount()) {
            return FALSE;  // the record's place could not be read
        }
        // else a pack moved it and cut the file behind it
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Scan

CBase::ScanState CBase::SuspendScan()
{
    // Sets a running scan aside with its window and position. Its open file and its progress
    // display stay as they are, so each call needs its ResumeScan.
    ScanState saved = std::move(m_scan);
    // Moving copies the plain fields, so without the reset the old scan would still look as if it
    // were running.
    m_scan = ScanState();
    return saved;
}

void CBase::ResumeScan(ScanState& saved)
{
    // Replaces the current state without closing anything; an inner scan must have ended before.
    m_scan = std::move(saved);
}

void CBase::EndScan()
{
    // Copied first because the reset clears them. m_bScanFailed is left alone, so the caller can
    // still ask for it after the end.
    const BOOL bRunning = m_scan.bRunning;
    const BOOL bProgress = m_scan.bProgress;
    m_scan = ScanState();
    if (bRunning) Close();
    if (bProgress) GetUiServices().EndProgress();
}

void CBase::StopScan()
{
    if (!m_scan.bRunning) return;
    EndScan();
    // Makes the next ScanNext return FALSE once. Without it, a loop on ScanNext that stops from
    // inside would begin again at the first record.
    m_scan.bStopPending = TRUE;
}

// The first call opens the file and sets up the scan, and each call then delivers one matching
// record. FALSE ends the scan and closes the file, be it at the end or after an error;
// m_bScanFailed tells which.
BOOL CBase::ScanNext(CBasicData& record, const CSearchCriteria* pCriteria, BOOL bIncludeFree)
{
    if (!m_scan.bRunning) {
        if (m_scan.bStopPending) {
            m_scan.bStopPending = FALSE;
            return FALSE;
        }
        m_bScanFailed = FALSE;
        if (m_nRecordSize == 0) return FALSE;
        if (!Open()) {
            m_bScanFailed = TRUE;
            return FALSE;
        }
        m_scan.cache.clear();
        // At least one record per window, even when a record is larger than the window size.
        m_scan.nWindowCount = std::max<DWORD>(1, kScanWindowBytes / m_nRecordSize);
        m_scan.nPos = 0;
        m_scan.nWindowStart = 1;  // outside, so that the first step loads a window
        // Fixed at the start, so records added later are not visited.
        m_scan.nTotal = GetRecordCount();
        m_scan.bRunning = TRUE;
        m_scan.bProgress = GetUiServices().BeginProgress(static_cast<int>(m_scan.nTotal), FALSE);
    }
    if (ScanStep(record, bIncludeFree, pCriteria)) return TRUE;
    EndScan();
    return FALSE;
}

BOOL CBase::ScanStep(CBasicData& record, BOOL bIncludeFree, const CSearchCriteria* pCriteria)
{
    ScanState& s = m_scan;
    BOOL bFound = FALSE;
    while (!bFound && s.nPos < s.nTotal) {
        // Loads the next window when the position leaves the current one. With 250 records and
        // windows of 100 the loads begin at 0, 100 and 200, the last one cut to 50.
        if (s.nPos < s.nWindowStart || s.nPos >= s.nWindowStart + s.nWindowCount || s.cache.empty()) {
            s.nWindowStart = s.nPos;
            s.nWindowCount = std::min(s.nWindowCount, s.nTotal - s.nPos);
            const ULONGLONG offset = ULONGLONG(s.nWindowStart) * m_nRecordSize;
            const UINT bytes = s.nWindowCount * m_nRecordSize;
            if (!LockRange(offset, bytes)) {
                m_bScanFailed = TRUE;
                return FALSE;
            }
            s.cache.assign(bytes, 0);
            try {
                m_file.ReadAt(offset, s.cache.data(), bytes);
            } catch (CFileException* e) {
                e->Delete();
                UnlockRange(offset, bytes);
                m_bScanFailed = TRUE;
                return FALSE;
            }
            // The lock covers just the loading. Other stations may change the records while they
            // are delivered from memory, which is why FindByKey and Pack read a found record
            // again.
            UnlockRange(offset, bytes);
        }
        CDataBuffer buffer(m_nRecordSize, DATABUFFER_LOAD);
        if (!buffer.IsValid()) {
            m_bScanFailed = TRUE;
            return FALSE;
        }
        std::copy_n(s.cache.data() + size_t(s.nPos - s.nWindowStart) * m_nRecordSize, m_nRecordSize,
                    buffer.GetData());
        if (m_bScrambled) buffer.Unscramble(m_nRecordSize);
        record.Dnr = s.nPos;
        record.Transfer(buffer);
        CData* data = dynamic_cast<CData*>(&record);
        if (data) data->m_nStoredNummer = record.Belegt != 0 ? data->Nummer : -1;
        // A damaged used flag counts as used, as a read of the record repairs it.
        if (record.Belegt != 0) {
            BOOL bRewrite = !record.IsValid() && record.Repair();
            if (!bRewrite) bRewrite = record.NeedsRewrite();
            // Goes through WriteRecord, which checks the number at the place first, since the
            // record comes from the window and may have moved.
            if (bRewrite) WriteRecord(record);
        }
        bFound = bIncludeFree || record.Belegt != 0;
        // Compared after the repair, so the criteria see the corrected fields.
        if (bFound && pCriteria) bFound = record.Matches(*pCriteria);
        if (s.bProgress) GetUiServices().StepProgress(static_cast<int>(s.nPos));
        if (m_bIdTable && record.UsesIdTable()) UpdateIdTable(record);
        ++s.nPos;
    }
    return bFound;
}

// ---------------------------------------------------------------------------------------------
// Whole file

BOOL CBase::Truncate(DWORD nCount)
{
    if (!Open()) return FALSE;
    try {
        m_file.SetLength(ULONGLONG(nCount) * m_nRecordSize);
    } catch (CFileException* e) {
        e->Delete();
        Close();
        return FALSE;
    }
    Close();
    return TRUE;
}

BOOL CBase::DeleteAll()
{
    // Emptied, not removed: on Linux another station that has the file open would go on
    // writing into a removed file.
    CFileStatus status;
    // Open would create a missing file, so it is called just for one that exists.
    const BOOL bExists = IsOpen() || CFile::GetStatus(GetPathName(), status);
    if (bExists) {
        if (!Open()) return FALSE;
        if (!LockRange(kAllocLockOffset, 1)) {
            Close();
            return FALSE;
        }
    }
    BOOL bResult = TRUE;
    // A failure in the index is reported in the result, yet the data file is emptied all the same.
    if (m_bHasIndex) {
        CIndexBase index(GetIndexFileName(), m_bIdTable, m_pIdTable);
        if (index.IsOpen()) bResult = index.DeleteAll();
    }
    EmptyIdTable();
    if (!bExists) return bResult;
    try {
        m_file.SetLength(0);
    } catch (CFileException* e) {
        CString text = FileErrorCauseText(e->m_cause) + "\n" + GetPathName();
        e->Delete();
        GetUiServices().MessageBox(text.Left(199), CString(), MB_OK);
        bResult = FALSE;
    }
    UnlockRange(kAllocLockOffset, 1);
    Close();
    return bResult;
}

// Closes the gaps by moving records forward into free places in their old order, then cuts the
// file. Example: with 0, 3 and 4 used and 1 and 2 free, record 3 goes to 1 and record 4 to 2, and
// 3 records remain. The record passed in is the working object and must belong to this store.
BOOL CBase::Pack(CData& record)
{
    if (record.GetBase() != this || !Open()) return FALSE;
    if (!LockRange(kAllocLockOffset, 1)) {
        Close();
        return FALSE;
    }
    ScanState saved = SuspendScan();
    // Common exit for each outcome from here on: ends the inner scan, puts the caller's back, and
    // releases the allocation lock and the file.
    auto finish = [&](BOOL bResult) {
        EndScan();
        ResumeScan(saved);
        UnlockRange(kAllocLockOffset, 1);
        Close();
        return bResult;
    };
    std::deque<DWORD> freeSlots;
    DWORD nEnd = 0;
    record.Clear();
    while (ScanNext(record, nullptr, TRUE)) {
        if (record.Belegt == 0) {
            if (freeSlots.size() < kPackFreeSlots) freeSlots.push_back(record.Dnr);
            continue;
        }
        // Records before the first gap stay where they are and just push the new end along.
        if (freeSlots.empty()) {
            nEnd = record.Dnr + 1;
            continue;
        }
        const DWORD nFree = freeSlots.front();
        const DWORD nOld = record.Dnr;
        // The record's lock is held from reading it afresh until its old slot is freed: a
        // station writing it meanwhile waits, then finds it at its new place by its number.
        const ULONGLONG oldPos = ULONGLONG(nOld) * m_nRecordSize;
        if (!LockRange(oldPos, m_nRecordSize)) return finish(FALSE);
        CDataBuffer current(m_nRecordSize, DATABUFFER_LOAD);
        BOOL bRead = current.IsValid();
        if (bRead) {
            try {
                m_file.ReadAt(oldPos, current.GetData(), m_nRecordSize);
            } catch (CFileException* e) {
                e->Delete();
                bRead = FALSE;
            }
        }
        if (!bRead) {
            UnlockRange(oldPos, m_nRecordSize);
            return finish(FALSE);
        }
        if (m_bScrambled) current.Unscramble(m_nRecordSize);
        // From here on the fresh contents count, not those from the scan window.
        record.Transfer(current);
        record.Dnr = nOld;
        if (record.Belegt == 0) {  // freed at another station since the scan read it
            UnlockRange(oldPos, m_nRecordSize);
            if (freeSlots.size() < kPackFreeSlots) freeSlots.push_back(nOld);
            continue;
        }
        // Called before the copy is written, while record still carries its old index.
        record.OnMove(nOld, nFree);
        record.Dnr = nFree;
        // A copy that was not written leaves the record where it was, and the file uncut.
        BOOL bMoved = WriteRecordAt(record, EXPECT_FREE) == WRITE_OK;
        if (bMoved) {
            // The old place is freed after the copy is written, so a failure in between leaves the
            // record twice rather than not at all. The first write has set the stored number, by
            // which the second checks the old place.
            record.Dnr = nOld;
            record.Belegt = 0;
            bMoved = WriteRecordAt(record, EXPECT_SAME) == WRITE_OK;
        }
        UnlockRange(oldPos, m_nRecordSize);
        if (!bMoved) return finish(FALSE);
        nEnd = nFree + 1;
        freeSlots.pop_front();
        // The old place lies behind those queued, so the queue stays in rising order and nEnd
        // always follows the last record moved.
        freeSlots.push_back(nOld);
    }
    // A scan that could not read every window does not know where the last record is.
    if (m_bScanFailed || !Truncate(nEnd)) return finish(FALSE);
    // The entries are tied to record indexes, which the moves have changed.
    EmptyIdTable();
    if (m_bHasIndex) {
        CIndexBase index(GetIndexFileName(), m_bIdTable, m_pIdTable);
        // The index is built anew from the packed file instead of being corrected entry by entry.
        if (!index.IsOpen() || !index.DeleteAll()) return finish(FALSE);
        while (ScanNext(record, nullptr, TRUE)) WriteIndexRecord(index, record);
        if (m_bScanFailed) return finish(FALSE);
    }
    return finish(TRUE);
}

BOOL CBase::LoadIndexInto(CMemBase& table, const CSearchCriteria* pCriteria)
{
    CIndexBase index(GetIndexFileName(), m_bIdTable, m_pIdTable);
    if (!index.IsOpen()) return FALSE;
    // Emptied first; after a FALSE further down the table may hold part of the entries.
    table.SetLength(0);
    CDataSet entry;
    while (index.ScanNext(entry, pCriteria, FALSE)) {
        if (!table.Append(&entry)) {
            index.StopScan();
            return FALSE;
        }
    }
    // The loop ends in the same way after a read error, so the flag decides whether the table is
    // complete.
    return !index.ScanFailed();
}

// ---------------------------------------------------------------------------------------------

CIndexBase::CIndexBase(LPCTSTR indexFileName, BOOL bIdTable, CFile* pIdTable)
{
    // Must come before Init, which compares the measured size with it.
    SetControlSize(kIndexRecordSize);
    CDataSet prototype;
    Init(prototype, 68, indexFileName, FALSE, FALSE);
    if (bIdTable) {
        SetIdTableEnabled(TRUE);
        // Record i of the index describes record i of the data file, so one table of numbers fits
        // both.
        ShareIdTable(pIdTable);
    }
    // A constructor has no result, so users ask IsOpen before they work with the index.
    Open();
}

CIndexBase::~CIndexBase()
{
    // Gives back the constructor's Open; what a scan still holds is closed by the base class.
    if (IsOpen()) Close();
}
