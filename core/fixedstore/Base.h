// The store of records of one fixed size: a file in the data folder holding record after record
// (record i at byte i * size, no header), records marked free instead of removed, with nested
// open and close, byte-range locks with retries between stations, optional scrambling, a windowed
// scan with criteria and a progress bar, numbers for new records, search helped by an id table
// and an optional index file (CIndexBase), delete-all and pack. docs/fixed-record-file.md.
//
// Choosing a new record's slot and numbers and writing it, a pack and a delete-all each run
// under one allocation lock (a byte at 2^62 of the data file), so two stations never take the
// same slot and a pack never cuts off what another station has just appended.
#pragma once

#include "platform/base/File.h"
#include "platform/base/types.h"

#include <vector>

class CBasicData;
class CData;
class CIndexBase;
class CMemBase;
class CSearchCriteria;
class CWaitClock;

class CBase
{
public:
    static constexpr UINT kScanWindowBytes = 262144;
    static constexpr DWORD kIdTableLimit = 100000;
    static constexpr ULONGLONG kAllocLockOffset = 1ULL << 62;

    CBase();
    virtual ~CBase();
    CBase(const CBase&) = delete;
    CBase& operator=(const CBase&) = delete;

    // Exclusive lock with retries (5,000 ms, every 500 ms); FALSE without a message.
    virtual BOOL LockRange(ULONGLONG nPos, ULONGLONG nCount);
    virtual BOOL UnlockRange(ULONGLONG nPos, ULONGLONG nCount);
    virtual BOOL ScanStep(CBasicData& record, BOOL bIncludeFree, const CSearchCriteria* pCriteria);
    // Numbers for a new record: the caller passes in nNextExtern the smallest one it wants.
    // Returns the next Extern. ScanFailed tells whether the records could all be read.
    virtual int GetNextIds(int& nNextNummer, int& nNextExtern, DWORD& nFreeIndex);
    // nKeyKind 0 Nummer, 1 Extern.
    virtual BOOL FindByKey(int nValue, int nKeyKind, CData& record);
    virtual BOOL IsIdTableComplete();
    virtual BOOL UpdateIdTable(CBasicData& record);
    virtual BOOL Truncate(DWORD nCount);
    virtual void Reset();
    virtual void Init(CBasicData& prototype, UINT nCapacity, LPCTSTR fileName, BOOL bKeepNumbers,
                      BOOL bAppendOnly);
    virtual BOOL CheckControlSize(UINT nSize);
    virtual void SetIdTableEnabled(BOOL bEnabled);
    virtual BOOL Open();
    virtual BOOL IsOpen();
    virtual void Close();
    virtual BOOL ReadRecord(DWORD nIndex, CBasicData& record);
    virtual BOOL WriteRecord(CBasicData& record);
    virtual BOOL Append(CData& record);
    virtual BOOL FindByNummer(int nNummer, CData& record);
    virtual BOOL FindByExtern(int nExtern, CData& record);
    virtual UINT GetRecordCount();
    // The next qualifying record; FALSE at the end (and then the scan is over).
    virtual BOOL ScanNext(CBasicData& record, const CSearchCriteria* pCriteria, BOOL bIncludeFree);
    // Ends the running scan at once; the next ScanNext answers FALSE, the one after starts anew.
    virtual void StopScan();
    virtual int GetNextExtern(int nStart);
    virtual CString GetPathName();
    virtual BOOL HasIndex();
    virtual void SetHasIndex(BOOL bHasIndex);
    virtual CString GetIndexFileName();
    virtual void SetScrambled(BOOL bScrambled);
    virtual BOOL IsScrambled();
    // Empties the data file and the index file.
    virtual BOOL DeleteAll();
    // Moves used records into free slots, cuts the file behind the last one, rebuilds the index.
    // The record must belong to this store.
    virtual BOOL Pack(CData& record);

    // Copies the used index records that match into the table.
    BOOL LoadIndexInto(CMemBase& table, const CSearchCriteria* pCriteria);

    // The last scan stopped because a window could not be locked or read (not at the end).
    BOOL ScanFailed() const { return m_bScanFailed; }
    UINT GetRecordSize() const { return m_nRecordSize; }
    UINT GetControlSize() const { return m_nControlSize; }
    BOOL IsIdTableEnabled() const { return m_bIdTable; }
    CFile* GetIdTable() { return m_pIdTable; }
    int GetOpenCount() const { return m_nOpenCount; }

    // The ticks and sleeps of the lock retries (null: the system's); for tests.
    static void SetWaitClock(CWaitClock* pClock);

protected:
    void SetControlSize(UINT nSize) { m_nControlSize = nSize; }
    // Shares another store's id table (an index file made for that store).
    void ShareIdTable(CFile* pTable) { m_pIdTable = pTable; }

private:
    // The state of one scan. A scan the store runs for itself (numbers, search, pack) puts the
    // caller's scan aside and back, so neither disturbs the other.
    struct ScanState
    {
        std::vector<BYTE> cache;  // the records of the current window
        DWORD nWindowStart = 0;
        DWORD nWindowCount = 0;
        DWORD nPos = 0;    // next record to examine
        DWORD nTotal = 0;  // record count when the scan began
        BOOL bRunning = FALSE;
        BOOL bProgress = FALSE;     // the scan showed a progress bar
        BOOL bStopPending = FALSE;  // stopped: the next ScanNext answers FALSE
    };
    ScanState SuspendScan();
    void ResumeScan(ScanState& saved);
    // Ends the running scan now: state cleared, one level closed, progress bar removed.
    void EndScan();
    void EmptyIdTable();
    // Writes the record's index record; a record without name, type and symbol keeps those of
    // the index record already there.
    void WriteIndexRecord(CIndexBase& index, CBasicData& record);
    // The index answers only when it holds as many records as the data file.
    BOOL IndexMatchesData(CIndexBase& index);
    // Seeks and writes; throws CFileException*.
    void WriteAt(ULONGLONG nPos, const void* data, UINT nCount);
    // What a write expects at the record's index, checked under the record's lock: the record
    // as it was read (or any record, for one never read), or a free slot (appends, pack moves).
    enum WriteExpect { EXPECT_SAME, EXPECT_FREE };
    enum WriteResult { WRITE_OK, WRITE_FAILED, WRITE_ELSEWHERE };
    WriteResult WriteRecordAt(CBasicData& record, WriteExpect expect);
    // The numbers and the first free slot from a scan of the data file itself.
    int ScanNextIds(int& nNextNummer, int& nNextExtern, DWORD& nFreeIndex);

    BOOL m_bHasIndex = FALSE;
    CString m_strFileName;
    int m_nOpenCount = 0;
    CFile m_file;
    UINT m_nRecordSize = 0;
    BOOL m_bKeepNumbers = FALSE;
    BOOL m_bAppendOnly = FALSE;
    BOOL m_bScrambled = FALSE;
    ScanState m_scan;
    BOOL m_bScanFailed = FALSE;
    CMemFile m_ownIdTable{1024};
    CFile* m_pIdTable = nullptr;
    BOOL m_bIdTable = FALSE;
    UINT m_nControlSize = 0;
};

// The store of a store's index file: one 53-byte CDataSet record per data record, never
// scrambled. Opened by its constructor, closed by its destructor.
class CIndexBase : public CBase
{
public:
    static constexpr UINT kIndexRecordSize = 53;

    CIndexBase(LPCTSTR indexFileName, BOOL bIdTable, CFile* pIdTable);
    ~CIndexBase() override;
};
