// The record file: 256-byte blocks, a header with the id counter, records as runs of blocks,
// shared between stations under byte-range locks.
#pragma once

#include "core/values/Date.h"
#include "platform/base/LargePages.h"
#include "platform/base/afx.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

class CVarData;
class CRecordBuffer;
class CRecordWalk;

// The little-endian 32-bit word at p: a block's tag and id, a payload's fields.
inline DWORD LittleEndianDword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// Outcome of the last store operation, for callers that must tell a failure from "not there".
enum VarStatus
{
    VAR_OK = 0,
    VAR_END,          // a walk reached the end of the file
    VAR_NOT_FOUND,    // no record of that type and id
    VAR_LOCK_TIMEOUT, // a lock could not be had within the retry time
    VAR_FILE_ERROR,   // open, seek, read or write failed (the error box was shown)
    VAR_NO_MEMORY,    // a buffer or window could not be allocated
    VAR_OVERFLOW,     // the record does not fit into a record buffer
};

struct CWalkSeen;
class CVarBase;
// What the record file's I/O seam is told about.
enum VarIo
{
    VAR_IO_WRITE,  // bytes written at an offset
    VAR_IO_SYNC,   // the data written so far made durable
};

// A window of up to 2,048 blocks that walks and map rebuilds read through.
struct CBlockCursor
{
    BYTE* pCache = nullptr;  // 524,288 bytes
    UINT nBlockCount = 0;    // block count when opened; 0 = not open
    UINT nFirstCached = 0;
    UINT nCached = 0;
    CWalkSeen* pSeen = nullptr;  // ids this walk has returned
    // The dense part of pSeen's bits as it stands, for the walk's usual step.
    unsigned long long* pSeenBits = nullptr;
    UINT nSeenWords = 0;
    CRecordBuffer* pRecord = nullptr;  // a walk's one loading buffer, made at its first record
    CVarBase* pBase = nullptr;         // the store that opened it
};

// A test of a stored record on its raw bytes, made by a walk before the record is decoded:
// payload is the first block's 248 payload bytes of a complete run of the walk's type.
class CRecordFilter
{
public:
    virtual BOOL Accept(CVarData& record, const BYTE* payload) = 0;

    // A keyed filter accepts only records whose four payload bytes at the key's offset hold the
    // key (little-endian): a walk refuses the others itself, without calling Accept.
    bool RefusesByKey(const BYTE* payload) const
    {
        if (!m_bKeyed) return false;
        return LittleEndianDword(payload + m_nKeyOffset) != m_nKey;
    }
    // A filter with months accepts no record whose packed date at the months' offset is plain
    // (CDate::IsPlainPacked) and of a month (year << 8 | month) outside first .. last: a walk
    // refuses those itself, without calling Accept.
    bool RefusesByMonths(const BYTE* payload) const
    {
        if (!m_bMonths) return false;
        const DWORD packed = LittleEndianDword(payload + m_nMonthsOffset);
        const DWORD month = packed >> 8;
        return CDate::IsPlainPacked(packed) && (month < m_nFirstMonth || month > m_nLastMonth);
    }
    // Refused by the key, the months or Accept.
    BOOL Refuses(CVarData& record, const BYTE* payload)
    {
        return RefusesByKey(payload) || RefusesByMonths(payload) || !Accept(record, payload);
    }

protected:
    ~CRecordFilter() = default;
    // offset: at most 244, so that the key lies in the first block's payload.
    void SetKey(UINT offset, DWORD key)
    {
        m_bKeyed = true;
        m_nKeyOffset = offset;
        m_nKey = key;
    }
    // offset: at most 244, as for the key; Accept must refuse what RefusesByMonths refuses.
    void SetMonths(UINT offset, DWORD first, DWORD last)
    {
        m_bMonths = true;
        m_nMonthsOffset = offset;
        m_nFirstMonth = first;
        m_nLastMonth = last;
    }

private:
    bool m_bKeyed = false;
    UINT m_nKeyOffset = 0;
    DWORD m_nKey = 0;
    bool m_bMonths = false;
    UINT m_nMonthsOffset = 0;
    DWORD m_nFirstMonth = 0;
    DWORD m_nLastMonth = 0;
};

constexpr UINT VAR_CURSOR_BLOCKS = 2048;

// An allocator whose resize leaves new elements uninitialised: the owner map and the id table are
// written whole by every rebuild, so a zeroing pass first would only touch their memory twice.
// Their large sizes (1 MiB at 250,000 records) are placed on huge pages, faulted in 2 MiB at a
// time rather than page by page.
template <class T>
struct CUninitAllocator : platform::CLargeAllocator<T>
{
    template <class U>
    struct rebind
    {
        using other = CUninitAllocator<U>;
    };
    CUninitAllocator() = default;
    template <class U>
    CUninitAllocator(const CUninitAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using COwnerMap = std::vector<DWORD, CUninitAllocator<DWORD>>;

// The record file as the store opens it: by the path it resolved once, for reading and writing,
// created when there is none, without a look at its status first.
class CVarFile : public CFile
{
public:
    // ERROR_SUCCESS, or the system's error code (nothing open then).
    DWORD OpenReadWrite(const std::string& osPath, const CString& name);
};
// Private lock range of the allocation lock, far beyond any data.
constexpr ULONGLONG VAR_ALLOC_LOCK_OFFSET = 1ull << 62;
// Private lock of a record's copies: held by a growing update from confirming the old run to
// clearing it, and by a station that clears a left-over copy.
constexpr ULONGLONG VAR_COPY_LOCK_OFFSET = VAR_ALLOC_LOCK_OFFSET + 1;
// Private lock of a time import: held from its duplicate check to its last insert.
constexpr ULONGLONG VAR_IMPORT_LOCK_OFFSET = VAR_ALLOC_LOCK_OFFSET + 16;
// Private lock ranges of the records, one byte per record id from here (see CRecordLock), clear
// of the store's other private locks.
constexpr ULONGLONG VAR_RECORD_LOCK_OFFSET = VAR_ALLOC_LOCK_OFFSET + (1ull << 32);

class CVarBase
{
    friend class CVarData;  // its usual walk step sets the status

public:
    CVarBase();
    ~CVarBase();
    CVarBase(const CVarBase&) = delete;
    CVarBase& operator=(const CVarBase&) = delete;

    virtual BOOL Open();
    virtual BOOL IsOpen() const { return m_nOpenCount > 0; }
    virtual void Close();
    virtual CString GetPathName() const { return m_strPath; }
    virtual UINT GetBlockCount();

    BOOL ReadHeader(BYTE* header);
    BOOL WriteHeader(const BYTE* header, BOOL bWrite);
    // The header's id counter: every record stored later gets an id at or above it.
    BOOL ReadIdCounter(DWORD& counter);
    BOOL ReadBlocks(UINT first, UINT count, BYTE* buffer);
    BOOL WriteBlocks(UINT first, UINT count, const BYTE* buffer);
    BOOL LockRange(ULONGLONG offset, ULONGLONG length);
    BOOL UnlockRange(ULONGLONG offset, ULONGLONG length);
    BOOL BuildOwnerMap();
    UINT FindFreeBlocks(UINT count);

    BOOL Insert(CVarData& record, BOOL bNewId);
    BOOL Load(CVarData& record, DWORD id);
    BOOL ReadRecordAt(CVarData& record, UINT block);
    BOOL Update(CVarData& record);

    BOOL OpenCursor(CBlockCursor& cursor);
    void CloseCursor(CBlockCursor& cursor);
    const BYTE* GetCursorBlocks(CBlockCursor& cursor, UINT first, UINT count);
    UINT GetCursorBlockCount(const CBlockCursor& cursor) const { return cursor.nBlockCount; }
    BOOL AllocCursor(CBlockCursor& cursor);
    void FreeCursor(CBlockCursor& cursor);

    BOOL DeleteFile();

    // Walk step of CVarData::GetNext: the next record of the record's type from its position;
    // with a filter, the next one that the filter accepts.
    BOOL NextRecord(CVarData& record, CRecordFilter* filter = nullptr);
    // The end of the usual step of CVarData::GetNext, which placed the record on a one-block
    // record of its window that its LoadOneBlock did not load: loaded through the walk's buffer.
    BOOL LoadPlaced(CVarData& record);
    // Step of CRecordWalk: the next record of any of its types, loaded into that type's object;
    // nullptr at the end or on a failure.
    CVarData* NextRecord(CRecordWalk& walk);
    // Gives back a walk's window, its open count and what it noted of the ids it returned.
    void CloseWalk(CRecordWalk& walk);

    VarStatus GetLastStatus() const { return m_status; }
    BOOL IsMapValid() const { return m_bMapValid; }
    const COwnerMap& GetOwnerMap() const { return m_map; }
    // First block of the record with this id as the id table knows it (0: not known).
    UINT GetTableFirstBlock(DWORD id) const;
    // Rebuilds of the owner map from the next one on note the ids of the records of this type
    // (one type; a second call replaces the first).
    void KeepIdsOf(BYTE type);
    // While the owner map is valid and its rebuild noted the type in the file of m_strPath: the
    // ids of that type's records as the rebuild met them (less those the station deleted since),
    // and the header's id counter as the rebuild began; a record stored since has an id at or
    // above it. Another station's changes to those records are not seen here. FALSE otherwise.
    BOOL GetKeptIds(BYTE type, std::vector<DWORD>& ids, DWORD& counter) const;
    int GetOpenCount() const { return m_nOpenCount; }
    // Takes over what other, a store of the same record file that is not open, has learned of
    // it: the owner map with its id table and kept ids, the spare windows and the damage told.
    // Nothing when this store's map is valid already or the paths differ.
    void TakeIndexOf(CVarBase& other);

    // Lock retries: tries every interval until total has passed (5,000 and 500 ms). The clock
    // and the wait can be replaced, so tests need not wait.
    struct LockTiming
    {
        DWORD nTotalMs = 5000;
        DWORD nIntervalMs = 500;
        std::function<DWORD()> tick;        // default GetTickCount
        std::function<void(DWORD)> sleep;   // default Sleep
        std::function<void(ULONGLONG, ULONGLONG)> onLock;  // called before a range is locked
    };
    static void SetLockTiming(const LockTiming& timing);
    static LockTiming GetLockTiming();

    // Test seam: told of each write and data sync of the record file before it is made; one it
    // answers FALSE fails as a file error.
    using IoHook = std::function<BOOL(VarIo io, ULONGLONG offset, UINT bytes)>;
    static void SetIoHook(const IoHook& hook);

    // Longest time the allocation lock was held, in microseconds, since the last reset (reset
    // before one operation, it is that operation's hold).
    static ULONGLONG GetAllocHoldMaxMicros();
    static ULONGLONG GetAllocHoldTotalMicros();
    static void ResetAllocHoldStats();

    CString m_strPath;  // set once by the application before the first access

protected:
    // A file error of an operation: shown at once (ShowFileError).
    virtual void TellFileError(const CFileException* e);

private:
    enum RunResult { RUN_OK, RUN_STALE, RUN_FAILED };
    struct Run
    {
        UINT first;
        UINT count;
    };
    struct Index;
    class AllocLock;
    class CopyLock;

    BOOL ReadRaw(ULONGLONG offset, UINT bytes, BYTE* buffer);
    BOOL ReadRaw(ULONGLONG offset, UINT bytes, BYTE* buffer, UINT& done);
    BOOL ReadWindow(UINT first, UINT count, BYTE* buffer);
    BOOL WriteRaw(ULONGLONG offset, UINT bytes, const BYTE* buffer);
    BOOL SyncData();
    UINT ChooseFreeRun(UINT count);
    UINT ConfirmFreeRun(UINT first, UINT count);
    RunResult ReadCheckedRecord(CVarData& record, UINT block, DWORD id);
    // Under the run's write lock: checks that the run still holds the record (or, with expected,
    // exactly those bytes), then writes images unless bCheckOnly; seen receives what was there.
    RunResult RewriteRun(UINT first, UINT count, const BYTE* images, int type, DWORD id, BOOL bCheckOnly,
                         const BYTE* expected = nullptr, BYTE* seen = nullptr);
    BOOL FindRecordById(int type, DWORD id, UINT& first, UINT& count);
    BOOL FindRun(int type, DWORD id, UINT& first, UINT& count);
    RunResult LoadKnownCopy(CVarData& record, DWORD id);
    BOOL MayBeStored(DWORD id);
    std::vector<Run> OtherCopies(int type, DWORD id, UINT keep);
    void ClearCopies(const std::vector<Run>& copies, int type, DWORD id);
    void ForgetCopies(DWORD id);
    // Clears the later copy when, under the copy lock, both it and the run at keep are still
    // complete runs of the type and id.
    BOOL ClearLaterCopy(BYTE type, DWORD id, UINT keep, UINT first, UINT count);
    void ClearLaterCopies();
    BOOL IsLaterCopy(CWalkSeen*& seen, int type, DWORD id, UINT first, UINT count);
    BOOL IsLaterCopySlow(CWalkSeen*& seen, int type, DWORD id, UINT first, UINT count);
    void LoadFromBlocks(CVarData& record, UINT first, UINT count, const BYTE* blocks);
    void LoadFromBlocks(CVarData& record, UINT first, UINT count, const BYTE* blocks, CRecordBuffer& buffer);
    void SetPlace(CVarData& record, UINT first, UINT count, const BYTE* blocks);
    void SetMap(UINT first, UINT count, DWORD id);
    // A rebuild of the owner map in steps: begun from the header block for n blocks, fed the
    // windows in block order (each from where the last one stopped), ended when all were read.
    void BeginMap(UINT n, const BYTE* header, const CBlockCursor* walk);
    void NoteBlocks(const BYTE* window, UINT start, UINT count);
    void EndMap(BOOL bComplete);
    void CancelWalkMap();
    BOOL BeginWalkMap(CBlockCursor& cursor);
    BYTE* TakeWindow();
    void GiveBackWindow(BYTE* window);
    void SetTableFirst(DWORD id, UINT first);
    // The copy of a bitmap of ids returned that a walk's usual step tests, after the bitmap may
    // have grown: its start and its length in words within the dense ids.
    static void SyncSeenBits(const CWalkSeen* seen, unsigned long long*& bits, UINT& words);
    static void SyncSeen(CBlockCursor& cursor);
    const BYTE* WindowBlocks(CBlockCursor& cursor, UINT first, UINT count);
    const BYTE* NextRun(CBlockCursor& cursor, UINT& position, UINT& count, BOOL& damaged);
    BOOL LoadWalked(CVarData& record, CBlockCursor& cursor, UINT position, UINT count, const BYTE* blocks,
                    UINT& next);
    BOOL LoadBuffered(CVarData& record, CBlockCursor& cursor, UINT position, UINT count, const BYTE* blocks);
    BOOL WalkOn(CVarData& record, CRecordFilter* filter);
    BOOL EndWalk(CVarData& record, UINT position);
    // At the end of a walk that met damage: a report waits, once per record file.
    void ReportDamage();

    COwnerMap m_map;  // block -> id of every used block
    std::unique_ptr<Index> m_pIndex;
    BOOL m_bMapValid = FALSE;
    BOOL m_bTypeMismatch = FALSE;
    BOOL m_bIdOfOtherType = FALSE;
    int m_nOpenCount = 0;
    int m_nCopyLockDepth = 0;
    CVarFile m_file;
    VarStatus m_status = VAR_OK;
    CString m_strDamageReported;  // the path whose damage the user was told of
};

extern CVarBase g_VarBase;

// The store that records use (CVarData::GetBase): on a thread inside a CThreadStore scope, that
// scope's store; elsewhere g_VarBase, after the work it waits for (SetStoreAwait) has ended.
CVarBase& ThreadStore();
// For its lifetime the calling thread's records use base: a worker that reads the record file
// through a store of its own.
class CThreadStore
{
public:
    explicit CThreadStore(CVarBase& base);
    ~CThreadStore();
    CThreadStore(const CThreadStore&) = delete;
    CThreadStore& operator=(const CThreadStore&) = delete;

private:
    CVarBase* m_pOuter;
};
// Work that g_VarBase waits for before its next use, such as a read on another thread whose
// results it takes over: the next ThreadStore or AwaitStore outside a CThreadStore scope runs
// finish once before it goes on. On the user-interface thread; null clears it.
void SetStoreAwait(std::function<void()> finish);
void AwaitStore();

// One of the store's private lock ranges, held for one scope: the record file stays open while
// it is held. Taken with the store's lock retries, tries times over.
class CStoreLock
{
public:
    CStoreLock(CVarBase& base, ULONGLONG offset, int tries = 1);
    ~CStoreLock();
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;
    explicit operator bool() const { return m_bLocked != FALSE; }
    // FALSE when the record file could not be opened (the store has told why).
    BOOL Opened() const { return m_bOpen; }

private:
    CVarBase& m_base;
    ULONGLONG m_nOffset;
    BOOL m_bOpen;
    BOOL m_bLocked = FALSE;
};

// A record's lock between stations: for a change that reads a record afresh and writes it back
// as one step, so that two stations never both make it from the same state. The store's own
// operations do not take it; one station holds a record's lock once at a time (an inner scope
// of the same record would release it).
class CRecordLock : public CStoreLock
{
public:
    CRecordLock(CVarBase& base, DWORD id, int tries = 1) : CStoreLock(base, VAR_RECORD_LOCK_OFFSET + id, tries) {}
};

// The store's message box for file errors, and its text.
void ShowFileError(const CString& path, const CFileException* e);
// The message that the record file holds damaged blocks, which are passed over and kept.
void ShowStoreDamage();
// A walk may run inside a view's set-up or a paint, so the damage it met is told later, at a
// quiet moment (the program's idle time): TRUE once after a walk met damage in a record file
// not reported before.
BOOL TakeStoreDamageReport();
// Shows the waiting damage report, if there is one.
void ShowPendingStoreDamage();
inline constexpr UINT IDS_STORE_DAMAGED = 29903;
CString FileErrorText(const CString& path, int cause);
CString FileErrorCauseText(int cause);
