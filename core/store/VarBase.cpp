#include "core/store/VarBase.h"

#include "core/lang/LanguageTable.h"
#include "core/store/RecordBuffer.h"
#include "core/store/RecordWalk.h"
#include "core/store/VarData.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

CVarBase g_VarBase;

namespace {

thread_local CVarBase* t_threadStore = nullptr;
std::atomic<bool> g_storeAwaited{false};
std::mutex g_awaitMutex;
std::function<void()> g_storeAwait;

std::mutex g_timingMutex;
CVarBase::LockTiming g_timing;

CVarBase::IoHook g_ioHook;

std::atomic<ULONGLONG> g_allocHoldMax{0};
std::atomic<ULONGLONG> g_allocHoldTotal{0};

DWORD BlockId(const BYTE* block)
{
    return LittleEndianDword(block + 4);
}

void SetBlockHeader(BYTE* block, BYTE used, int type, DWORD id)
{
    block[0] = used;
    block[3] = static_cast<BYTE>(type);
    block[4] = BYTE(id);
    block[5] = BYTE(id >> 8);
    block[6] = BYTE(id >> 16);
    block[7] = BYTE(id >> 24);
}

// A run is the current place of a record only when every block carries the same used flag,
// type, id and block count, and its own index.
BOOL IsRunOf(const BYTE* blocks, UINT count, int type, DWORD id)
{
    if (count == 0 || count > 255) return FALSE;
    const BYTE used = blocks[0];
    if (used == 0) return FALSE;
    for (UINT i = 0; i < count; ++i) {
        const BYTE* b = blocks + static_cast<size_t>(i) * VAR_BLOCK_SIZE;
        if (b[0] != used || b[1] != i || b[2] != count || b[3] != static_cast<BYTE>(type) ||
            BlockId(b) != id)
            return FALSE;
    }
    return TRUE;
}

// The n block images of a serialised record.
void MakeImages(const CRecordBuffer& buffer, UINT n, BYTE used, int type, DWORD id, BYTE* images)
{
    buffer.SplitIntoBlocks(images);
    for (UINT i = 0; i < n; ++i) {
        BYTE* b = images + size_t(i) * VAR_BLOCK_SIZE;
        b[2] = static_cast<BYTE>(n);
        SetBlockHeader(b, used, type, id);
    }
}

// A record is stored only when it fits its buffer and loading joins it whole.
BOOL IsStorable(const CRecordBuffer& buffer)
{
    return !buffer.IsOverflowed() && buffer.GetLength() <= VAR_MAX_RECORD;
}

std::unique_ptr<BYTE[]> AllocBlocks(UINT count)
{
    std::unique_ptr<BYTE[]> p(new (std::nothrow) BYTE[static_cast<size_t>(count) * VAR_BLOCK_SIZE]);
    if (p) std::memset(p.get(), 0, static_cast<size_t>(count) * VAR_BLOCK_SIZE);
    return p;
}

// Windows start on a cache line: the kernel copies from the page cache into them faster.
constexpr std::align_val_t kWindowAlign{64};

BYTE* NewWindow()
{
    return static_cast<BYTE*>(
        ::operator new[](size_t(VAR_CURSOR_BLOCKS) * VAR_BLOCK_SIZE, kWindowAlign, std::nothrow));
}

void DeleteWindow(BYTE* window)
{
    ::operator delete[](window, kWindowAlign);
}

struct WindowDeleter
{
    void operator()(BYTE* window) const { DeleteWindow(window); }
};

// Holds the store open for the length of one operation.
class OpenScope
{
public:
    explicit OpenScope(CVarBase& base) : m_base(base), m_bOpen(base.Open()) {}
    ~OpenScope()
    {
        if (m_bOpen) m_base.Close();
    }
    explicit operator bool() const { return m_bOpen != FALSE; }

private:
    CVarBase& m_base;
    BOOL m_bOpen;
};

}  // namespace

// Ids one walk has returned: a bit per id up to a bound, a set beyond it.
struct CWalkSeen
{
    static constexpr DWORD kDenseIds = 1u << 26;
    std::vector<unsigned long long> bits;
    std::unordered_set<DWORD> far;

    // TRUE when the id had been marked before.
    bool TestAndMark(DWORD id)
    {
        if (id >= kDenseIds) return !far.insert(id).second;
        const size_t word = id >> 6;
        if (word >= bits.size()) bits.resize(std::max<size_t>(word + 1, bits.size() * 2), 0);
        const unsigned long long mask = 1ull << (id & 63);
        const bool seen = (bits[word] & mask) != 0;
        bits[word] |= mask;
        return seen;
    }
    // TRUE when the id lies in the bitmap and had not been marked; then it is marked now.
    bool TestAndMarkKnown(DWORD id)
    {
        const size_t word = id >> 6;
        if (id >= kDenseIds || word >= bits.size()) return false;
        const unsigned long long mask = 1ull << (id & 63);
        if (bits[word] & mask) return false;
        bits[word] |= mask;
        return true;
    }
};

// What the station knows beyond the owner map: the id table (id -> first block of its record),
// further complete runs of an id, and per block count a block below which no free run starts.
struct CVarBase::Index
{
    struct Copy
    {
        DWORD id;
        UINT first;
        UINT count;
        BYTE type;
    };
    std::vector<UINT, CUninitAllocator<UINT>> first;  // by id, 0 = not known
    std::unordered_map<DWORD, UINT> farFirst;  // ids at or beyond denseLimit
    UINT denseLimit = 65536;
    std::vector<Copy> copies;  // later complete runs of an id with a record, in block order
    DWORD maxId = 0;           // highest id of a used block known
    std::array<UINT, 256> noRunBefore{};
    // The ids of one type's records, as the last rebuild met them, and the header's counter as
    // it began (keptOf: the type it noted, -1 none).
    int keepType = -1;
    int keptOf = -1;
    std::vector<DWORD> keptIds;
    DWORD keptCounter = 0;
    CString keptPath;  // the record file they were noted in
    // Windows given back by walks and rebuilds, for the next ones: a fresh window would be
    // faulted in again. Two, for a walk nested in another.
    std::array<std::unique_ptr<BYTE[], WindowDeleter>, 2> spare;
    // The path as the file was last opened by, and its form for the system.
    CString openedPath;
    std::string osPath;

    // A rebuild under way: the blocks noted so far, and what the notes have found.
    struct Fill
    {
        bool active = false;
        const CBlockCursor* walk = nullptr;  // the walk that feeds it its windows; null: BuildOwnerMap
        UINT blocks = 0;                     // the file's block count as the rebuild began
        UINT next = 0;                       // the next block to note
        UINT firstFree = 0;
        DWORD maxId = 0;
        size_t tableWritten = 0;  // id table entries written so far; those beyond are not set yet
    } fill;

    void Reset(UINT blocks, UINT firstFree)
    {
        first.clear();
        farFirst.clear();
        copies.clear();
        maxId = 0;
        keptIds.clear();
        keptOf = keepType;
        keptCounter = 0;
        denseLimit = static_cast<UINT>(std::min<ULONGLONG>(0xFFFFFFFFull, 4ull * blocks + 65536));
        noRunBefore.fill(std::max(1u, firstFree));
    }
    UINT Get(DWORD id) const
    {
        if (id < first.size()) return first[id];
        if (id < denseLimit) return 0;
        auto it = farFirst.find(id);
        return it == farFirst.end() ? 0 : it->second;
    }
    void Set(DWORD id, UINT block)
    {
        if (id < denseLimit) {
            if (id >= first.size()) {
                if (block == 0) return;
                first.resize(size_t(id) + 1, 0);
            }
            first[id] = block;
        } else if (block != 0) {
            farFirst[id] = block;
        } else {
            farFirst.erase(id);
        }
    }
    // Blocks from block on became free: a run of c blocks may now start at block + 1 - c.
    void Freed(UINT block)
    {
        for (UINT c = 1; c < noRunBefore.size(); ++c)
            noRunBefore[c] = std::min(noRunBefore[c], block > c ? block + 1 - c : 1u);
    }
};

// The allocation lock, held for one scope; its hold time goes into the statistics.
class CVarBase::AllocLock
{
public:
    explicit AllocLock(CVarBase& base)
        : m_base(base), m_bLocked(base.LockRange(VAR_ALLOC_LOCK_OFFSET, 1)), m_start(std::chrono::steady_clock::now())
    {
    }
    ~AllocLock()
    {
        if (!m_bLocked) return;
        m_base.UnlockRange(VAR_ALLOC_LOCK_OFFSET, 1);
        const auto micros = static_cast<ULONGLONG>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count());
        g_allocHoldTotal += micros;
        ULONGLONG prev = g_allocHoldMax.load();
        while (micros > prev && !g_allocHoldMax.compare_exchange_weak(prev, micros)) {
        }
    }
    AllocLock(const AllocLock&) = delete;
    AllocLock& operator=(const AllocLock&) = delete;
    explicit operator bool() const { return m_bLocked != FALSE; }

private:
    CVarBase& m_base;
    BOOL m_bLocked;
    std::chrono::steady_clock::time_point m_start;
};

// The copy lock, held for one scope; a scope inside another one of the same station holds it
// already (a second lock of the same range would be released by the inner scope's unlock).
class CVarBase::CopyLock
{
public:
    explicit CopyLock(CVarBase& base) : m_base(base)
    {
        m_bLocked = base.m_nCopyLockDepth > 0 || base.LockRange(VAR_COPY_LOCK_OFFSET, 1);
        if (m_bLocked) ++base.m_nCopyLockDepth;
    }
    ~CopyLock()
    {
        if (m_bLocked && --m_base.m_nCopyLockDepth == 0) m_base.UnlockRange(VAR_COPY_LOCK_OFFSET, 1);
    }
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;
    explicit operator bool() const { return m_bLocked != FALSE; }

private:
    CVarBase& m_base;
    BOOL m_bLocked = FALSE;
};

// ---------------------------------------------------------------------------------------------
// The store of each thread

CVarBase& ThreadStore()
{
    if (t_threadStore) return *t_threadStore;
    if (g_storeAwaited.load(std::memory_order_acquire)) AwaitStore();
    return g_VarBase;
}

CThreadStore::CThreadStore(CVarBase& base) : m_pOuter(t_threadStore)
{
    t_threadStore = &base;
}

CThreadStore::~CThreadStore()
{
    t_threadStore = m_pOuter;
}

void SetStoreAwait(std::function<void()> finish)
{
    std::lock_guard<std::mutex> lock(g_awaitMutex);
    g_storeAwait = std::move(finish);
    g_storeAwaited = static_cast<bool>(g_storeAwait);
}

void AwaitStore()
{
    if (t_threadStore || !g_storeAwaited.load(std::memory_order_acquire)) return;
    std::function<void()> finish;
    {
        std::lock_guard<std::mutex> lock(g_awaitMutex);
        finish = std::move(g_storeAwait);
        g_storeAwait = nullptr;
        // Cleared before it runs: what finish does with the store itself does not wait again.
        g_storeAwaited = false;
    }
    if (finish) finish();
}

// ---------------------------------------------------------------------------------------------
// Timing of lock retries

void CVarBase::SetLockTiming(const LockTiming& timing)
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    g_timing = timing;
}

CVarBase::LockTiming CVarBase::GetLockTiming()
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    return g_timing;
}

void CVarBase::SetIoHook(const IoHook& hook)
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    g_ioHook = hook;
}

static BOOL IoHookAllows(VarIo io, ULONGLONG offset, UINT bytes)
{
    CVarBase::IoHook hook;
    {
        std::lock_guard<std::mutex> lock(g_timingMutex);
        hook = g_ioHook;
    }
    return !hook || hook(io, offset, bytes);
}

ULONGLONG CVarBase::GetAllocHoldMaxMicros() { return g_allocHoldMax.load(); }
ULONGLONG CVarBase::GetAllocHoldTotalMicros() { return g_allocHoldTotal.load(); }
void CVarBase::ResetAllocHoldStats()
{
    g_allocHoldMax = 0;
    g_allocHoldTotal = 0;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

CVarBase::CVarBase() : m_strPath("daten.vdt"), m_pIndex(std::make_unique<Index>()) {}

CVarBase::~CVarBase()
{
    if (m_nOpenCount > 0) {
        m_nOpenCount = 1;
        Close();
    }
}

DWORD CVarFile::OpenReadWrite(const std::string& osPath, const CString& name)
{
    if (m_hFile != hFileNull) Abort();
    if (osPath.empty()) return ERROR_PATH_NOT_FOUND;
    auto open = [&](int flags) {
        int fd;
        do fd = ::open(osPath.c_str(), flags, 0666);
        while (fd < 0 && errno == EINTR);
        return fd;
    };
    // The usual case, an existing file, takes one call; a missing one is created, not truncated.
    int fd = open(O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = open(O_RDWR | O_CLOEXEC | O_CREAT);
    if (fd < 0) return platform::Win32ErrorFromErrno(errno, osPath.c_str());
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = name;
    return ERROR_SUCCESS;
}

// The path is resolved once for each path set, not at every open; a relative one stays relative
// to the current folder of each open.
BOOL CVarBase::Open()
{
    if (m_nOpenCount > 0) {
        ++m_nOpenCount;
        return TRUE;
    }
    Index& index = *m_pIndex;
    if (index.openedPath != m_strPath || index.osPath.empty()) {
        index.openedPath = m_strPath;
        index.osPath = codepage::Cp1252ToUtf8(m_strPath.GetString());
    }
    const DWORD error = m_file.OpenReadWrite(index.osPath, m_strPath);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        CFileException ex;
        ex.m_cause = CFileException::OsErrorToException(static_cast<LONG>(error));
        ex.m_lOsError = static_cast<LONG>(error);
        ex.m_strFileName = m_strPath;
        TellFileError(&ex);
        m_status = VAR_FILE_ERROR;
        return FALSE;
    }
    m_nOpenCount = 1;
    return TRUE;
}

void CVarBase::Close()
{
    if (m_nOpenCount <= 0) return;
    if (--m_nOpenCount > 0) return;
    try {
        m_file.Close();
    } catch (CFileException* e) {
        e->Delete();
        m_file.Abort();
    }
}

void CVarBase::TellFileError(const CFileException* e)
{
    ShowFileError(m_strPath, e);
}

void CVarBase::TakeIndexOf(CVarBase& other)
{
    if (&other == this || m_bMapValid || other.IsOpen() || other.m_strPath != m_strPath) return;
    CancelWalkMap();
    std::swap(m_map, other.m_map);
    std::swap(m_pIndex, other.m_pIndex);
    m_bMapValid = other.m_bMapValid;
    other.m_bMapValid = FALSE;
    if (!other.m_strDamageReported.IsEmpty()) m_strDamageReported = other.m_strDamageReported;
}

UINT CVarBase::GetBlockCount()
{
    const ULONGLONG length = CFile::LengthOf(IsOpen() ? &m_file : nullptr, m_strPath);
    return static_cast<UINT>((length + VAR_BLOCK_SIZE - 1) / VAR_BLOCK_SIZE);
}

BOOL CVarBase::DeleteFile()
{
    if (m_nOpenCount > 0) {
        m_nOpenCount = 1;
        Close();
    }
    BOOL result = TRUE;
    try {
        CFile::Remove(m_strPath);
    } catch (CFileException* e) {
        e->Delete();
        CFileStatus status;
        result = !CFile::GetStatus(m_strPath, status);
    }
    CancelWalkMap();
    m_map.clear();
    m_pIndex->maxId = 0;
    m_bMapValid = FALSE;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Locks

BOOL CVarBase::LockRange(ULONGLONG offset, ULONGLONG length)
{
    const LockTiming timing = GetLockTiming();
    auto tick = [&] { return timing.tick ? timing.tick() : GetTickCount(); };
    if (timing.onLock) timing.onLock(offset, length);
    const DWORD start = tick();
    while (DWORD(tick() - start) < timing.nTotalMs) {
        try {
            m_file.LockRange(offset, length);
            return TRUE;
        } catch (CFileException* e) {
            e->Delete();
        }
        if (timing.sleep)
            timing.sleep(timing.nIntervalMs);
        else
            Sleep(timing.nIntervalMs);
    }
    m_status = VAR_LOCK_TIMEOUT;
    return FALSE;
}

BOOL CVarBase::UnlockRange(ULONGLONG offset, ULONGLONG length)
{
    try {
        m_file.UnlockRange(offset, length);
    } catch (CFileException* e) {
        TellFileError(e);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

CStoreLock::CStoreLock(CVarBase& base, ULONGLONG offset, int tries)
    : m_base(base), m_nOffset(offset), m_bOpen(base.Open())
{
    for (int i = 0; m_bOpen && i < tries && !m_bLocked; ++i) m_bLocked = base.LockRange(offset, 1);
}

CStoreLock::~CStoreLock()
{
    if (m_bLocked) m_base.UnlockRange(m_nOffset, 1);
    if (m_bOpen) m_base.Close();
}

// ---------------------------------------------------------------------------------------------
// Blocks

// Reads at the offset in one call (the file position stays); what the file does not hold reads
// as zero.
BOOL CVarBase::ReadRaw(ULONGLONG offset, UINT bytes, BYTE* buffer)
{
    UINT done = 0;
    return ReadRaw(offset, bytes, buffer, done);
}

BOOL CVarBase::ReadRaw(ULONGLONG offset, UINT bytes, BYTE* buffer, UINT& done)
{
    done = 0;
    try {
        done = m_file.ReadAt(offset, buffer, bytes);
    } catch (CFileException* e) {
        TellFileError(e);
        e->Delete();
        m_status = VAR_FILE_ERROR;
        std::memset(buffer, 0, bytes);
        return FALSE;
    }
    std::memset(buffer + done, 0, bytes - done);  // what the file does not hold reads as zero
    return TRUE;
}

BOOL CVarBase::WriteRaw(ULONGLONG offset, UINT bytes, const BYTE* buffer)
{
    try {
        if (!IoHookAllows(VAR_IO_WRITE, offset, bytes)) CFileException::ThrowErrno(EIO, m_strPath);
        m_file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
        m_file.Write(buffer, bytes);
    } catch (CFileException* e) {
        TellFileError(e);
        e->Delete();
        m_status = VAR_FILE_ERROR;
        return FALSE;
    }
    return TRUE;
}

BOOL CVarBase::SyncData()
{
    int error = IoHookAllows(VAR_IO_SYNC, 0, 0) ? 0 : EIO;
    if (error == 0 && ::fdatasync(m_file.m_hFile) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (error == 0) return TRUE;
    try {
        CFileException::ThrowErrno(error, m_strPath);
    } catch (CFileException* e) {
        TellFileError(e);
        e->Delete();
    }
    m_status = VAR_FILE_ERROR;
    return FALSE;
}

// The file's length is not asked: the read itself tells where the file ends (what lies beyond
// it reads as zero, and a first block at or beyond it is VAR_END). The lock covers the blocks
// asked for, also where they pass the end.
BOOL CVarBase::ReadBlocks(UINT first, UINT count, BYTE* buffer)
{
    const UINT bytes = count * VAR_BLOCK_SIZE;
    OpenScope open(*this);
    if (!open) {
        std::memset(buffer, 0, bytes);
        return FALSE;
    }
    if (count == 0) return TRUE;
    const ULONGLONG offset = ULONGLONG(first) * VAR_BLOCK_SIZE;
    if (!LockRange(offset, bytes)) {
        std::memset(buffer, 0, bytes);
        return FALSE;
    }
    UINT done = 0;
    const BOOL ok = ReadRaw(offset, bytes, buffer, done);
    UnlockRange(offset, bytes);
    if (ok && done == 0) {
        m_status = VAR_END;
        return FALSE;
    }
    return ok;
}

// A window of blocks that the caller knows to lie inside the file as it was opened: one lock,
// one read, no look at the file's length (a file that has shrunk since reads as free blocks).
BOOL CVarBase::ReadWindow(UINT first, UINT count, BYTE* buffer)
{
    const ULONGLONG offset = ULONGLONG(first) * VAR_BLOCK_SIZE;
    const UINT bytes = count * VAR_BLOCK_SIZE;
    if (!LockRange(offset, bytes)) return FALSE;
    const BOOL ok = ReadRaw(offset, bytes, buffer);
    UnlockRange(offset, bytes);
    return ok;
}

BOOL CVarBase::WriteBlocks(UINT first, UINT count, const BYTE* buffer)
{
    OpenScope open(*this);
    if (!open) return FALSE;
    const ULONGLONG offset = ULONGLONG(first) * VAR_BLOCK_SIZE;
    const UINT bytes = count * VAR_BLOCK_SIZE;
    if (!LockRange(offset, bytes)) return FALSE;
    BOOL ok = WriteRaw(offset, bytes, buffer);
    UnlockRange(offset, bytes);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Header

BOOL CVarBase::ReadHeader(BYTE* header)
{
    std::memset(header, 0, VAR_BLOCK_SIZE);
    OpenScope open(*this);
    if (!open) return FALSE;
    if (!LockRange(0, VAR_BLOCK_SIZE)) return FALSE;
    BOOL ok;
    if (GetBlockCount() == 0) {
        header[0] = 1;
        header[4] = 1;
        ok = WriteRaw(0, VAR_BLOCK_SIZE, header);
    } else {
        ok = ReadRaw(0, VAR_BLOCK_SIZE, header);
    }
    if (!ok) {
        UnlockRange(0, VAR_BLOCK_SIZE);
        return FALSE;
    }
    ++m_nOpenCount;  // the header lock keeps the file open until WriteHeader
    return TRUE;
}

BOOL CVarBase::WriteHeader(const BYTE* header, BOOL bWrite)
{
    const BOOL ok = !bWrite || WriteRaw(0, VAR_BLOCK_SIZE, header);
    UnlockRange(0, VAR_BLOCK_SIZE);
    Close();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Owner map and free runs

// The rebuild reads the file in windows of up to 2,048 blocks, each under one lock, and notes
// for every used block its id; the first complete run of an id goes into the id table, later
// complete runs of it (a copy left by a station stopped in the middle of a growing update) into
// the list of copies. A run that would end beyond a window is read again from its start.
BOOL CVarBase::BuildOwnerMap()
{
    m_bMapValid = FALSE;
    CancelWalkMap();
    OpenScope open(*this);
    BYTE* const window = open ? TakeWindow() : nullptr;
    if (!window) {
        m_map.clear();
        if (open) m_status = VAR_NO_MEMORY;
        return FALSE;
    }
    const UINT n = GetBlockCount();
    BOOL all = TRUE;
    Index::Fill& fill = m_pIndex->fill;
    for (UINT p = 0; p < n; p = fill.next) {
        const UINT k = std::min(VAR_CURSOR_BLOCKS, n - p);
        if (!ReadWindow(p, k, window)) {
            all = FALSE;
            if (p == 0) m_map.clear();
            break;
        }
        if (p == 0) BeginMap(n, window, nullptr);
        NoteBlocks(window, p, k);
    }
    if (n == 0) BeginMap(0, nullptr, nullptr);
    GiveBackWindow(window);
    if (fill.active) EndMap(all);
    return m_bMapValid;
}

// Room for the station's own inserts, so that they seldom have to move the map. The map and the
// table keep their memory between rebuilds and are not zeroed first: the notes write every entry
// of the map, and the table's entries in the order of the ids met, each gap zeroed as it is passed.
void CVarBase::BeginMap(UINT n, const BYTE* header, const CBlockCursor* walk)
{
    m_bMapValid = FALSE;
    Index& index = *m_pIndex;
    if (m_map.capacity() < size_t(n) + n / 16 + 64) {
        m_map.clear();
        m_map.reserve(size_t(n) + n / 8 + VAR_CURSOR_BLOCKS);
    }
    m_map.resize(n);
    index.Reset(n, 1);
    Index::Fill& fill = index.fill;
    fill = Index::Fill();
    fill.active = true;
    fill.walk = walk;
    fill.blocks = n;
    if (n == 0) return;
    m_map[0] = header[0] ? BlockId(header) : 0;
    index.keptCounter = BlockId(header);
    index.keptPath = m_strPath;
    // Ids run up to the header's counter: one allocation for the table.
    const size_t ids = std::min<size_t>(index.denseLimit, BlockId(header));
    if (index.first.capacity() < ids + ids / 16 + 64) index.first.reserve(ids + ids / 8 + 1024);
    index.first.resize(ids);
    fill.next = 1;
}

// Notes the blocks of the window (count blocks from block start) from the fill's next block on,
// up to the head of a run that passes the window's end.
void CVarBase::NoteBlocks(const BYTE* window, UINT start, UINT count)
{
    Index& index = *m_pIndex;
    Index::Fill& fill = index.fill;
    const UINT n = fill.blocks;
    const UINT end = std::min(n, start + count);
    UINT p = fill.next;
    if (p < start || p >= end) return;
    DWORD* const map = m_map.data();
    UINT firstFree = fill.firstFree;
    DWORD maxId = fill.maxId;
    UINT* table = index.first.data();
    size_t tableSize = index.first.size();
    size_t written = fill.tableWritten;
    const int keep = index.keptOf;
    std::vector<DWORD>& kept = index.keptIds;
    // The first complete run of an id goes into the table, any later one into the copies.
    auto note = [&](DWORD id, UINT at, UINT runCount, BYTE type) {
        if (id < tableSize) {
            if (id >= written) {
                std::fill(table + written, table + id, 0u);
                table[id] = at;
                written = size_t(id) + 1;
                return;
            }
            if (table[id] == 0) {
                table[id] = at;
                return;
            }
        } else {
            // An id beyond the header's counter: the table grows with zeros behind what is set.
            std::fill(table + written, table + tableSize, 0u);
            if (index.Get(id) == 0) {
                index.Set(id, at);
                table = index.first.data();
                tableSize = index.first.size();
                written = tableSize;
                return;
            }
            table = index.first.data();
            tableSize = index.first.size();
            written = tableSize;
        }
        index.copies.push_back({id, at, runCount, type});
    };
    const BYTE* b = window + size_t(p - start) * VAR_BLOCK_SIZE;
    while (p < end) {
        // The usual block: a used one-block record, complete by its own head.
        if (b[0] != 0 && b[1] == 0 && b[2] == 1) {
            const DWORD id = BlockId(b);
            map[p] = id;
            maxId = std::max(maxId, id);
            if (id != 0) {
                if (b[3] == keep) kept.push_back(id);
                // Ids mostly come in order: the next entry of the table, or an earlier free one.
                if (id == written && id < tableSize) {
                    table[id] = p;
                    written = size_t(id) + 1;
                } else if (id < written && table[id] == 0) {
                    table[id] = p;
                } else {
                    note(id, p, 1, b[3]);
                }
            }
            ++p;
            b += VAR_BLOCK_SIZE;
            continue;
        }
        if (b[0] == 0) {
            map[p] = 0;
            if (firstFree == 0) firstFree = p;
            ++p;
            b += VAR_BLOCK_SIZE;
            continue;
        }
        const DWORD id = BlockId(b);
        maxId = std::max(maxId, id);
        const UINT runCount = b[2];
        if (b[1] == 0 && runCount > 1 && ULONGLONG(p) + runCount <= n) {
            if (p + runCount > end) break;  // read again from here
            if (IsRunOf(b, runCount, b[3], id)) {
                std::fill(map + p, map + p + runCount, id);
                if (id != 0) {
                    if (b[3] == keep) kept.push_back(id);
                    note(id, p, runCount, b[3]);
                }
                p += runCount;
                b += size_t(runCount) * VAR_BLOCK_SIZE;
                continue;
            }
        }
        map[p] = id;
        ++p;
        b += VAR_BLOCK_SIZE;
    }
    fill.next = p;
    fill.firstFree = firstFree;
    fill.maxId = maxId;
    fill.tableWritten = written;
}

void CVarBase::EndMap(BOOL bComplete)
{
    Index& index = *m_pIndex;
    Index::Fill& fill = index.fill;
    fill.active = false;
    fill.walk = nullptr;
    const UINT n = fill.blocks;
    if (index.first.size() > fill.tableWritten)
        std::fill(index.first.begin() + static_cast<std::ptrdiff_t>(fill.tableWritten), index.first.end(), 0u);
    // Blocks not read hold no owner.
    if (fill.next < n) std::fill(m_map.begin() + fill.next, m_map.begin() + n, 0u);
    index.maxId = fill.maxId;
    index.noRunBefore.fill(fill.firstFree ? fill.firstFree : std::max(1u, n));
    if (bComplete && n > 0 && fill.next >= n) m_bMapValid = TRUE;
    if (m_bMapValid && !index.copies.empty()) ClearLaterCopies();
}

// A rebuild fed by a walk stops when the station changes the map or the walk ends early.
void CVarBase::CancelWalkMap()
{
    Index::Fill& fill = m_pIndex->fill;
    if (fill.active && fill.walk) EndMap(FALSE);
}

// At the start of a walk that rebuilds the map: the header block, read as the rebuild's first
// window reads it.
BOOL CVarBase::BeginWalkMap(CBlockCursor& cursor)
{
    if (m_bMapValid) return TRUE;
    BYTE header[VAR_BLOCK_SIZE];
    CancelWalkMap();
    if (cursor.nBlockCount > 0 && !ReadWindow(0, 1, header)) return FALSE;
    BeginMap(cursor.nBlockCount, header, &cursor);
    return TRUE;
}

BYTE* CVarBase::TakeWindow()
{
    for (auto& spare : m_pIndex->spare)
        if (spare) return spare.release();
    return NewWindow();
}

void CVarBase::GiveBackWindow(BYTE* window)
{
    if (!window) return;
    for (auto& spare : m_pIndex->spare) {
        if (!spare) {
            spare.reset(window);
            return;
        }
    }
    DeleteWindow(window);
}

UINT CVarBase::GetTableFirstBlock(DWORD id) const
{
    return m_bMapValid ? m_pIndex->Get(id) : 0;
}

void CVarBase::KeepIdsOf(BYTE type)
{
    m_pIndex->keepType = type;
}

BOOL CVarBase::GetKeptIds(BYTE type, std::vector<DWORD>& ids, DWORD& counter) const
{
    const Index& index = *m_pIndex;
    if (!m_bMapValid || index.keptOf != type || index.keptPath != m_strPath) return FALSE;
    // A later copy of a record is met again; a record the station deleted is gone from the table.
    ids = index.keptIds;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&index](DWORD id) { return index.Get(id) == 0; }), ids.end());
    counter = index.keptCounter;
    return TRUE;
}

UINT CVarBase::FindFreeBlocks(UINT count)
{
    if (!m_bMapValid) BuildOwnerMap();
    return ConfirmFreeRun(ChooseFreeRun(count), count);
}

// The scan starts where the last one for that count left off, not at block 1.
UINT CVarBase::ChooseFreeRun(UINT count)
{
    if (!m_bMapValid || count == 0 || count >= m_pIndex->noRunBefore.size()) return 0;
    const UINT limit = std::min<UINT>(GetBlockCount(), static_cast<UINT>(m_map.size()));
    const DWORD* map = m_map.data();
    UINT& from = m_pIndex->noRunBefore[count];
    UINT runStart = 0, runLength = 0;
    UINT i = std::max(1u, from);
    // The last count blocks of the mapped range are never taken.
    for (; ULONGLONG(i) + count < limit; ++i) {
        if (map[i] == 0) {
            if (runLength == 0) runStart = i;
            if (++runLength == count) {
                from = runStart;
                return runStart;
            }
        } else {
            runLength = 0;
        }
    }
    from = runLength ? runStart : std::max(from, i);
    return 0;
}

UINT CVarBase::ConfirmFreeRun(UINT runStart, UINT count)
{
    const UINT total = GetBlockCount();
    if (runStart == 0 || ULONGLONG(runStart) + count > total) return total;
    auto check = AllocBlocks(count);
    if (!check) return 0;
    BOOL free = ReadBlocks(runStart, count, check.get());
    for (UINT i = 0; free && i < count; ++i)
        if (check[static_cast<size_t>(i) * VAR_BLOCK_SIZE] != 0) free = FALSE;
    if (!free) {
        m_bMapValid = FALSE;
        return total;
    }
    return runStart;
}

void CVarBase::SetMap(UINT first, UINT count, DWORD id)
{
    if (count == 0) return;
    CancelWalkMap();
    if (size_t(first) + count > m_map.size()) m_map.resize(size_t(first) + count, 0);
    std::fill(m_map.begin() + first, m_map.begin() + first + count, id);
    if (id == 0)
        m_pIndex->Freed(first);
    else
        m_pIndex->maxId = std::max(m_pIndex->maxId, id);
}

void CVarBase::SetTableFirst(DWORD id, UINT first)
{
    if (m_bMapValid && id != 0) m_pIndex->Set(id, first);
}

// ---------------------------------------------------------------------------------------------
// Further copies of one id

// Complete runs of the type and id that the station knows besides keep: the table's place and
// the copies. Each is checked again under its own lock before it is cleared.
std::vector<CVarBase::Run> CVarBase::OtherCopies(int type, DWORD id, UINT keep)
{
    std::vector<Run> runs;
    if (!m_bMapValid || id == 0) return runs;
    for (const Index::Copy& c : m_pIndex->copies)
        if (c.id == id && c.type == static_cast<BYTE>(type) && c.first != keep) runs.push_back({c.first, c.count});
    const UINT at = m_pIndex->Get(id);
    if (at != 0 && at != keep) {
        BYTE block[VAR_BLOCK_SIZE];
        if (ReadBlocks(at, 1, block) && block[0] != 0 && block[1] == 0 && block[2] != 0 &&
            block[3] == static_cast<BYTE>(type) && BlockId(block) == id)
            runs.push_back({at, block[2]});
    }
    return runs;
}

void CVarBase::ClearCopies(const std::vector<Run>& copies, int type, DWORD id)
{
    if (copies.empty()) {
        ForgetCopies(id);
        return;
    }
    const VarStatus status = m_status;
    CopyLock lock(*this);
    for (const Run& run : copies) {
        if (!lock) break;
        auto zeros = AllocBlocks(run.count);
        if (zeros && RewriteRun(run.first, run.count, zeros.get(), type, id, FALSE) == RUN_OK)
            SetMap(run.first, run.count, 0);
    }
    ForgetCopies(id);
    m_status = status;  // a copy that could not be cleared is met again by the next rebuild
}

BOOL CVarBase::ClearLaterCopy(BYTE type, DWORD id, UINT keep, UINT first, UINT count)
{
    if (keep == 0 || keep >= first || count == 0) return FALSE;
    const VarStatus status = m_status;
    BOOL cleared = FALSE;
    {
        // A growing update holds this lock while both of its copies are on disk: a copy is never
        // taken for a left-over one while its station is still at work.
        CopyLock lock(*this);
        BYTE head[VAR_BLOCK_SIZE];
        if (lock && ReadBlocks(keep, 1, head) && head[0] != 0 && head[1] == 0 && head[3] == type &&
            BlockId(head) == id && head[2] != 0) {
            const UINT n = head[2];
            auto kept = AllocBlocks(n);
            auto zeros = AllocBlocks(count);
            if (kept && zeros && ReadBlocks(keep, n, kept.get()) && IsRunOf(kept.get(), n, type, id) &&
                RewriteRun(first, count, zeros.get(), type, id, FALSE) == RUN_OK)
                cleared = TRUE;
        }
    }
    if (cleared) SetMap(first, count, 0);
    m_status = status;  // a copy that could not be cleared is met again by the next rebuild
    return cleared;
}

// Every later copy of the type of the first copy the id table knows goes; the others stay
// noted.
void CVarBase::ClearLaterCopies()
{
    auto& copies = m_pIndex->copies;
    std::vector<Index::Copy> left;
    for (const Index::Copy& c : std::vector<Index::Copy>(copies)) {
        if (!ClearLaterCopy(c.type, c.id, m_pIndex->Get(c.id), c.first, c.count)) left.push_back(c);
    }
    copies = std::move(left);
}

void CVarBase::ForgetCopies(DWORD id)
{
    auto& copies = m_pIndex->copies;
    copies.erase(std::remove_if(copies.begin(), copies.end(), [id](const Index::Copy& c) { return c.id == id; }),
                 copies.end());
}

// ---------------------------------------------------------------------------------------------
// Insert

// Under the allocation lock only the id is drawn, the chosen run confirmed and the record
// written; the map is rebuilt (when not valid) and the run chosen before it, and the station's
// own map and id table follow after it.
BOOL CVarBase::Insert(CVarData& record, BOOL bNewId)
{
    m_status = VAR_OK;
    OpenScope open(*this);
    if (!open) return FALSE;

    CRecordBuffer buffer(TRUE);
    if (!buffer.IsValid()) {
        m_status = VAR_NO_MEMORY;
        return FALSE;
    }
    record.Serialize(buffer);
    if (!IsStorable(buffer)) {
        m_status = VAR_OVERFLOW;
        return FALSE;
    }
    const UINT n = std::max<UINT>(1, buffer.GetBlockCount());
    auto images = AllocBlocks(n);
    if (!images) {
        m_status = VAR_NO_MEMORY;
        return FALSE;
    }
    buffer.SplitIntoBlocks(images.get());
    if (buffer.GetBlockCount() == 0) images[2] = 1;

    if (!m_bMapValid) BuildOwnerMap();
    const UINT candidate = ChooseFreeRun(n);

    BOOL ok = FALSE;
    DWORD id = record.m_nId;
    UINT first = 0;
    {
        AllocLock lock(*this);
        if (!lock) return FALSE;
        BYTE header[VAR_BLOCK_SIZE];
        if (ReadHeader(header)) {
            if (bNewId) {
                // The counter is not trusted: a new id is never 0 nor one the owner map has seen.
                id = std::max<DWORD>(BlockId(header), 1);
                if (id <= m_pIndex->maxId) id = m_pIndex->maxId + 1;
                const DWORD next = id + 1;
                header[4] = BYTE(next);
                header[5] = BYTE(next >> 8);
                header[6] = BYTE(next >> 16);
                header[7] = BYTE(next >> 24);
            }
            // Without the counter written, a later insert could draw the same id again. Id 0 means
            // that every id has been seen: nothing is written then.
            const BOOL counted = WriteHeader(header, bNewId && id != 0);
            if (id == 0) m_status = VAR_OVERFLOW;
            for (UINT i = 0; i < n; ++i)
                SetBlockHeader(images.get() + size_t(i) * VAR_BLOCK_SIZE, 1, record.m_nType, id);
            first = counted && id != 0 ? ConfirmFreeRun(candidate, n) : 0;
            if (first != 0 && WriteBlocks(first, n, images.get()))
                ok = TRUE;
            else if (first == 0 && m_status == VAR_OK)
                m_status = VAR_NO_MEMORY;
        }
    }
    if (!ok) return FALSE;
    record.m_nId = id;
    record.m_nBlockCount = static_cast<int>(n);
    record.m_nFirstBlock = first;
    record.m_bUsed = TRUE;
    SetMap(first, n, id);
    SetTableFirst(id, first);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Load

void CVarBase::LoadFromBlocks(CVarData& record, UINT first, UINT count, const BYTE* blocks)
{
    CRecordBuffer buffer(FALSE);
    LoadFromBlocks(record, first, count, blocks, buffer);
}

void CVarBase::LoadFromBlocks(CVarData& record, UINT first, UINT count, const BYTE* blocks, CRecordBuffer& buffer)
{
    if (!buffer.IsValid()) {
        m_status = VAR_NO_MEMORY;
        return;
    }
    buffer.JoinBlocks(blocks, count);
    SetPlace(record, first, count, blocks);
    record.Serialize(buffer);
}

inline void CVarBase::SetPlace(CVarData& record, UINT first, UINT count, const BYTE* blocks)
{
    record.m_nFirstBlock = first;
    record.m_nBlockCount = static_cast<int>(count);
    record.m_nId = BlockId(blocks);
    record.m_bUsed = blocks[0];
}

CVarBase::RunResult CVarBase::ReadCheckedRecord(CVarData& record, UINT block, DWORD id)
{
    BYTE first[VAR_BLOCK_SIZE];
    if (!ReadBlocks(block, 1, first)) return m_status == VAR_END ? RUN_STALE : RUN_FAILED;
    if (first[3] != static_cast<BYTE>(record.m_nType)) {
        m_bTypeMismatch = TRUE;
        // Ids are never reused: a run of this id with another type is no stale position.
        m_bIdOfOtherType = id != 0 && first[0] != 0 && first[1] == 0 && BlockId(first) == id;
        return RUN_STALE;
    }
    const UINT n = first[2];
    if (first[0] == 0 || first[1] != 0 || n == 0 || (id != 0 && BlockId(first) != id)) return RUN_STALE;
    // A one-block run is the head just read under its lock: it is not read again.
    if (n == 1) {
        if (record.LoadOneBlock(first + 8)) {
            SetPlace(record, block, 1, first);
            return RUN_OK;
        }
        LoadFromBlocks(record, block, 1, first);
        return m_status == VAR_NO_MEMORY ? RUN_FAILED : RUN_OK;
    }
    auto blocks = AllocBlocks(n);
    if (!blocks) {
        m_status = VAR_NO_MEMORY;
        return RUN_FAILED;
    }
    if (!ReadBlocks(block, n, blocks.get())) return RUN_FAILED;
    if (!IsRunOf(blocks.get(), n, record.m_nType, BlockId(first))) return RUN_STALE;
    LoadFromBlocks(record, block, n, blocks.get());
    return m_status == VAR_NO_MEMORY ? RUN_FAILED : RUN_OK;
}

BOOL CVarBase::ReadRecordAt(CVarData& record, UINT block)
{
    m_status = VAR_OK;
    OpenScope open(*this);
    if (!open) return FALSE;
    RunResult r = ReadCheckedRecord(record, block, 0);
    if (r == RUN_STALE && m_status == VAR_OK) m_status = VAR_NOT_FOUND;
    return r == RUN_OK;
}

// The record of an id is its first complete run in block order (the id table's place); a later
// complete run of the same type and id is a copy left by a station stopped between writing a
// grown record's new copy and clearing its old run, and is never loaded or walked.
CVarBase::RunResult CVarBase::LoadKnownCopy(CVarData& record, DWORD id)
{
    const UINT at = m_pIndex->Get(id);
    if (at != 0) {
        m_bTypeMismatch = FALSE;
        m_status = VAR_OK;
        const RunResult r = ReadCheckedRecord(record, at, id);
        if (r != RUN_STALE) return r;
    }
    for (const Index::Copy& c : std::vector<Index::Copy>(m_pIndex->copies)) {
        if (c.id != id || c.type != static_cast<BYTE>(record.m_nType) || c.first == at) continue;
        m_status = VAR_OK;
        const RunResult r = ReadCheckedRecord(record, c.first, id);
        if (r != RUN_STALE) return r;
    }
    return RUN_STALE;
}

// An id that the table never knew and that the header's counter has not yet handed out cannot
// be stored anywhere: no rebuild looks for it.
BOOL CVarBase::MayBeStored(DWORD id)
{
    if (id <= m_pIndex->maxId) return TRUE;
    DWORD counter = 0;
    return !ReadIdCounter(counter) || id < counter;
}

BOOL CVarBase::ReadIdCounter(DWORD& counter)
{
    BYTE header[VAR_BLOCK_SIZE];
    if (!ReadBlocks(0, 1, header)) return FALSE;
    counter = BlockId(header);
    return TRUE;
}

BOOL CVarBase::Load(CVarData& record, DWORD id)
{
    m_status = VAR_OK;
    OpenScope open(*this);
    if (!open) return FALSE;
    if (id == 0) {
        m_status = VAR_NOT_FOUND;
        return FALSE;
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 || !m_bMapValid) {
            if (pass == 1 && !MayBeStored(id)) break;
            if (!BuildOwnerMap()) {
                if (m_status == VAR_OK || m_status == VAR_END) m_status = VAR_NOT_FOUND;
                return FALSE;
            }
        }
        m_bIdOfOtherType = FALSE;
        const RunResult r = LoadKnownCopy(record, id);
        if (r == RUN_OK) return TRUE;
        if (r == RUN_FAILED) return FALSE;
        if (m_bIdOfOtherType) break;
    }
    m_status = VAR_NOT_FOUND;
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Update and free

CVarBase::RunResult CVarBase::RewriteRun(UINT first, UINT count, const BYTE* images, int type, DWORD id,
                                         BOOL bCheckOnly, const BYTE* expected, BYTE* seen)
{
    auto current = AllocBlocks(count);
    if (!current) {
        m_status = VAR_NO_MEMORY;
        return RUN_FAILED;
    }
    OpenScope open(*this);
    if (!open) return RUN_FAILED;
    const UINT total = GetBlockCount();
    if (first == 0 || ULONGLONG(first) + count > total) return RUN_STALE;
    const ULONGLONG offset = ULONGLONG(first) * VAR_BLOCK_SIZE;
    const UINT bytes = count * VAR_BLOCK_SIZE;
    if (!LockRange(offset, bytes)) return RUN_FAILED;
    RunResult result = RUN_FAILED;
    if (ReadRaw(offset, bytes, current.get())) {
        if (seen) std::memcpy(seen, current.get(), bytes);
        if (expected ? std::memcmp(current.get(), expected, bytes) != 0 : !IsRunOf(current.get(), count, type, id))
            result = RUN_STALE;
        else if (bCheckOnly || WriteRaw(offset, bytes, images))
            result = RUN_OK;
    }
    UnlockRange(offset, bytes);
    return result;
}

BOOL CVarBase::FindRun(int type, DWORD id, UINT& first, UINT& count)
{
    std::vector<UINT> places;
    if (const UINT at = m_pIndex->Get(id)) places.push_back(at);
    for (const Index::Copy& c : m_pIndex->copies)
        if (c.id == id && c.type == static_cast<BYTE>(type)) places.push_back(c.first);
    for (const UINT at : places) {
        BYTE block[VAR_BLOCK_SIZE];
        if (!ReadBlocks(at, 1, block)) return FALSE;
        const UINT n = block[2];
        if (block[0] == 0 || block[1] != 0 || block[3] != static_cast<BYTE>(type) || BlockId(block) != id || n == 0)
            continue;
        auto blocks = AllocBlocks(n);
        if (!blocks) return FALSE;
        if (!ReadBlocks(at, n, blocks.get())) return FALSE;
        if (!IsRunOf(blocks.get(), n, type, id)) continue;
        first = at;
        count = n;
        return TRUE;
    }
    return FALSE;
}

BOOL CVarBase::FindRecordById(int type, DWORD id, UINT& first, UINT& count)
{
    m_bMapValid = FALSE;
    if (!BuildOwnerMap()) return FALSE;
    return FindRun(type, id, first, count);
}

// After a write of the record at its run, every other copy of it that the station knows is
// cleared, so that none of them comes back after an update or a delete.
BOOL CVarBase::Update(CVarData& record)
{
    m_status = VAR_OK;
    CRecordBuffer buffer(TRUE);
    if (!buffer.IsValid()) {
        m_status = VAR_NO_MEMORY;
        return FALSE;
    }
    record.Serialize(buffer);
    if (record.m_bUsed && !IsStorable(buffer)) {
        m_status = VAR_OVERFLOW;
        return FALSE;
    }
    OpenScope open(*this);
    if (!open) return FALSE;

    const UINT n = std::max<UINT>(1, buffer.GetBlockCount());
    const int type = record.m_nType;
    const DWORD id = record.m_nId;
    UINT first = record.m_nFirstBlock;
    UINT m = static_cast<UINT>(std::max(0, record.m_nBlockCount));
    if (m == 0 && !record.m_bUsed) return TRUE;  // never stored
    // The map tells which further copies of the record have to go with it.
    if (!m_bMapValid) BuildOwnerMap();
    m_status = VAR_OK;

    for (int attempt = 0; attempt < 2; ++attempt) {
        RunResult r;
        if (record.m_bUsed && n > m) {
            // Growing: confirm the old place, store a new copy, then clear the old blocks, but only
            // when they are still as confirmed (another station may have written them since).
            // While both copies are on disk the copy lock keeps other stations from clearing one.
            auto old = AllocBlocks(m);
            if (!old) {
                m_status = VAR_NO_MEMORY;
                return FALSE;
            }
            CopyLock copyLock(*this);
            if (!copyLock) return FALSE;
            r = RewriteRun(first, m, nullptr, type, id, TRUE, nullptr, old.get());
            if (r == RUN_OK) {
                const UINT oldFirst = first;
                const std::vector<Run> others = OtherCopies(type, id, oldFirst);
                if (!Insert(record, FALSE)) return FALSE;
                const UINT newFirst = record.m_nFirstBlock;
                auto zeros = AllocBlocks(std::max(m, n));
                auto written = AllocBlocks(n);
                if (!zeros || !written) {
                    m_status = VAR_NO_MEMORY;
                    return FALSE;
                }
                // The new copy is on disk before the old one goes.
                if (SyncData() && RewriteRun(oldFirst, m, zeros.get(), type, id, FALSE, old.get()) == RUN_OK) {
                    SetMap(oldFirst, m, 0);
                    ClearCopies(others, type, id);
                    return TRUE;
                }
                // The old record stays; take the new copy back unless it was written over.
                const VarStatus why = m_status == VAR_OK ? VAR_NOT_FOUND : m_status;
                MakeImages(buffer, n, 1, type, id, written.get());
                if (RewriteRun(newFirst, n, zeros.get(), type, id, FALSE, written.get()) == RUN_OK)
                    SetMap(newFirst, n, 0);
                SetTableFirst(id, oldFirst);
                record.m_nFirstBlock = oldFirst;
                record.m_nBlockCount = static_cast<int>(m);
                m_status = why;
                return FALSE;
            }
        } else {
            auto images = AllocBlocks(m);
            if (!images) {
                m_status = VAR_NO_MEMORY;
                return FALSE;
            }
            if (record.m_bUsed) MakeImages(buffer, n, static_cast<BYTE>(record.m_bUsed), type, id, images.get());
            r = RewriteRun(first, m, images.get(), type, id, FALSE);
            if (r == RUN_OK) {
                const std::vector<Run> others = OtherCopies(type, id, first);
                if (record.m_bUsed) {
                    SetMap(first, n, id);
                    SetMap(first + n, m - n, 0);
                    record.m_nBlockCount = static_cast<int>(n);
                    SetTableFirst(id, first);
                } else {
                    SetMap(first, m, 0);
                    SetTableFirst(id, 0);
                }
                ClearCopies(others, type, id);
                return TRUE;
            }
        }
        if (r == RUN_FAILED) return FALSE;
        // Stale position: the record is looked for by id and the operation redone where it is.
        if (attempt == 1 || !FindRecordById(type, id, first, m)) break;
        record.m_nFirstBlock = first;
        record.m_nBlockCount = static_cast<int>(m);
    }
    if (m_status == VAR_OK || m_status == VAR_END) m_status = VAR_NOT_FOUND;
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Cursors and walks

// The window is one the store kept from an earlier walk or rebuild where it has one.
BOOL CVarBase::AllocCursor(CBlockCursor& cursor)
{
    cursor = CBlockCursor();
    cursor.pCache = TakeWindow();
    if (!cursor.pCache) {
        m_status = VAR_NO_MEMORY;
        return FALSE;
    }
    return TRUE;
}

void CVarBase::FreeCursor(CBlockCursor& cursor)
{
    GiveBackWindow(cursor.pCache);
    cursor.pCache = nullptr;
    delete cursor.pSeen;
    cursor.pSeen = nullptr;
    SyncSeen(cursor);
    delete cursor.pRecord;
    cursor.pRecord = nullptr;
}

BOOL CVarBase::OpenCursor(CBlockCursor& cursor)
{
    if (!AllocCursor(cursor)) return FALSE;
    if (!Open()) {
        FreeCursor(cursor);
        cursor = CBlockCursor();
        return FALSE;
    }
    cursor.nBlockCount = GetBlockCount();
    cursor.pBase = this;
    return TRUE;
}

void CVarBase::CloseCursor(CBlockCursor& cursor)
{
    if (m_pIndex->fill.walk == &cursor) CancelWalkMap();
    if (cursor.pCache) {
        Close();
        FreeCursor(cursor);
    }
    cursor = CBlockCursor();
}

const BYTE* CVarBase::GetCursorBlocks(CBlockCursor& cursor, UINT first, UINT count)
{
    if (!cursor.pCache || count > VAR_CURSOR_BLOCKS || ULONGLONG(first) + count > cursor.nBlockCount) {
        m_status = VAR_END;
        return nullptr;
    }
    if (first < cursor.nFirstCached || ULONGLONG(first) + count > ULONGLONG(cursor.nFirstCached) + cursor.nCached) {
        const UINT n = std::min(VAR_CURSOR_BLOCKS, cursor.nBlockCount - first);
        cursor.nFirstCached = first;
        cursor.nCached = 0;
        if (!ReadWindow(first, n, cursor.pCache)) return nullptr;
        cursor.nCached = n;
        // A walk that rebuilds the owner map notes each window it reads; windows follow each other
        // or overlap, so a gap (which no walk leaves) ends the rebuild.
        Index::Fill& fill = m_pIndex->fill;
        if (fill.walk == &cursor) {
            if (fill.next < first)
                CancelWalkMap();
            else
                NoteBlocks(cursor.pCache, first, n);
        }
    }
    return cursor.pCache + size_t(first - cursor.nFirstCached) * VAR_BLOCK_SIZE;
}

// A walk returns the first complete run of an id it meets; a later one is a left-over copy,
// which the station clears (or, when it cannot, notes for the next update or delete of the id).
// seen holds the ids of the type that the walk has returned.
inline BOOL CVarBase::IsLaterCopy(CWalkSeen*& seen, int type, DWORD id, UINT first, UINT count)
{
    if (seen && seen->TestAndMarkKnown(id)) return FALSE;
    return IsLaterCopySlow(seen, type, id, first, count);
}

BOOL CVarBase::IsLaterCopySlow(CWalkSeen*& seen, int type, DWORD id, UINT first, UINT count)
{
    if (!seen) seen = new (std::nothrow) CWalkSeen;
    if (!seen || !seen->TestAndMark(id)) return FALSE;
    // The copy is cleared against the first one the id table knows; a table that does not know
    // an earlier one is stale, and a rebuild (which clears what it finds) puts it right.
    const UINT keep = m_bMapValid ? m_pIndex->Get(id) : 0;
    if (keep != 0 && keep < first) {
        if (ClearLaterCopy(static_cast<BYTE>(type), id, keep, first, count)) return TRUE;
    } else {
        const VarStatus status = m_status;
        BuildOwnerMap();
        m_status = status;
    }
    auto& copies = m_pIndex->copies;
    const bool known = std::any_of(copies.begin(), copies.end(),
                                   [&](const Index::Copy& c) { return c.id == id && c.first == first; });
    if (!known && m_bMapValid && first < m_map.size() && m_map[first] == id)
        copies.push_back({id, first, count, static_cast<BYTE>(type)});
    return TRUE;
}

void CVarBase::SyncSeenBits(const CWalkSeen* seen, unsigned long long*& bits, UINT& words)
{
    bits = seen ? const_cast<unsigned long long*>(seen->bits.data()) : nullptr;
    words = seen ? static_cast<UINT>(std::min<size_t>(seen->bits.size(), CWalkSeen::kDenseIds / 64)) : 0;
}

void CVarBase::SyncSeen(CBlockCursor& cursor)
{
    SyncSeenBits(cursor.pSeen, cursor.pSeenBits, cursor.nSeenWords);
}

const BYTE* CVarBase::WindowBlocks(CBlockCursor& cursor, UINT first, UINT count)
{
    // Blocks that lie in the window already are taken from it without further tests.
    const UINT at = first - cursor.nFirstCached;
    if (first >= cursor.nFirstCached && at <= cursor.nCached && count <= cursor.nCached - at)
        return cursor.pCache + size_t(at) * VAR_BLOCK_SIZE;
    return GetCursorBlocks(cursor, first, count);
}

// The blocks of the next complete run (of any type) from position on, its block count in count;
// nullptr at the end of the file or when a window cannot be read. Free blocks are passed; any
// other used block that does not start a complete run (damaged, foreign or half written) is
// passed alone and left as it is, so that one damaged count hides nothing behind it, and sets
// damaged.
[[gnu::always_inline]] inline const BYTE* CVarBase::NextRun(CBlockCursor& cursor, UINT& position, UINT& count,
                                                            BOOL& damaged)
{
    while (position < cursor.nBlockCount) {
        const BYTE* block = WindowBlocks(cursor, position, 1);
        if (!block) return nullptr;
        if (block[0] == 0) {  // free, whatever else it holds
            ++position;
            continue;
        }
        count = block[2];
        if (block[1] != 0 || count == 0 || ULONGLONG(position) + count > cursor.nBlockCount) {
            damaged = TRUE;
            ++position;
            continue;
        }
        const BYTE* blocks = block;
        // A run that lies in the window is tested where it lies; one that passes the window's end
        // is read again from its start, and looked at anew when its head changed meanwhile.
        const UINT at = position - cursor.nFirstCached;
        if (count > cursor.nCached - at) {
            BYTE head[8];
            std::memcpy(head, block, sizeof head);
            blocks = WindowBlocks(cursor, position, count);
            if (!blocks) return nullptr;
            if (std::memcmp(head, blocks, sizeof head) != 0) continue;
        }
        // A single block with index 0 and count 1 is a complete run by its head alone.
        if (count > 1 && !IsRunOf(blocks, count, blocks[3], BlockId(blocks))) {
            damaged = TRUE;
            ++position;
            continue;
        }
        return blocks;
    }
    return nullptr;
}

// Loads the record of a complete run that a walk returns, a one-block record by itself where it
// can, else through the walk's one loading buffer; next becomes the position behind the run.
// FALSE when no buffer could be had.
inline BOOL CVarBase::LoadWalked(CVarData& record, CBlockCursor& cursor, UINT position, UINT count,
                                 const BYTE* blocks, UINT& next)
{
    if (count == 1 && record.LoadOneBlock(blocks + 8)) {
        SetPlace(record, position, 1, blocks);
        // The next position as a constant, not from the loaded count, so that the next step's
        // loads need not wait for this block's.
        next = position + 1;
        return TRUE;
    }
    if (!LoadBuffered(record, cursor, position, count, blocks)) return FALSE;
    next = position + count;
    return TRUE;
}

BOOL CVarBase::LoadBuffered(CVarData& record, CBlockCursor& cursor, UINT position, UINT count,
                            const BYTE* blocks)
{
    if (!cursor.pRecord) cursor.pRecord = new (std::nothrow) CRecordBuffer(FALSE);
    if (!cursor.pRecord) {
        m_status = VAR_NO_MEMORY;
        return FALSE;
    }
    LoadFromBlocks(record, position, count, blocks, *cursor.pRecord);
    return m_status != VAR_NO_MEMORY;
}

// The usual step of an unfiltered walk is made by CVarData::GetNext itself; this is every other one.
BOOL CVarBase::NextRecord(CVarData& record, CRecordFilter* filter)
{
    return WalkOn(record, filter);
}

// The record of the one-block run at the record's first block, which lies in its walk's window,
// loaded through the walk's loading buffer.
BOOL CVarBase::LoadPlaced(CVarData& record)
{
    CBlockCursor& cursor = record.m_cursor;
    const UINT position = record.m_nFirstBlock;
    const BYTE* block = cursor.pCache + size_t(position - cursor.nFirstCached) * VAR_BLOCK_SIZE;
    if (!LoadBuffered(record, cursor, position, 1, block)) return EndWalk(record, position);
    return TRUE;
}

BOOL CVarBase::EndWalk(CVarData& record, UINT position)
{
    record.m_nPosition = position;
    if (m_status == VAR_OK) m_status = VAR_END;
    record.m_status = m_status;
    CloseCursor(record.m_cursor);
    if (record.m_bWalkDamaged) ReportDamage();
    return FALSE;
}

namespace {
std::atomic<bool> g_damagePending{false};
}  // namespace

void CVarBase::ReportDamage()
{
    if (m_strDamageReported == m_strPath) return;
    m_strDamageReported = m_strPath;
    g_damagePending = true;
}

BOOL TakeStoreDamageReport()
{
    return g_damagePending.exchange(false) ? TRUE : FALSE;
}

void ShowPendingStoreDamage()
{
    if (TakeStoreDamageReport()) ShowStoreDamage();
}

namespace {

// The usual blocks of a walk from position on, while they lie in the window: free blocks and
// one-block records of types not walked are passed, as are one-block records of a walked type that
// the filter refuses once their id is marked. bitsOf(type, bits, words) gives the bitmap of the ids
// returned of a walked type (as SyncSeenBits copies it), or false for a type not walked;
// refuses(block) tests the block of the type bitsOf gave last. TRUE with block set when a record
// was taken (its id now marked); FALSE at the first block that needs the full step (or the
// window's end), with position on it.
template <class BitsOf, class Refuses>
[[gnu::always_inline]] inline bool ScanUsual(const CBlockCursor& cursor, UINT& position, const BYTE*& block,
                                             BitsOf bitsOf, Refuses refuses)
{
    const BYTE* const cache = cursor.pCache;
    const UINT first = cursor.nFirstCached;
    const UINT cached = cursor.nCached;
    for (UINT at = position - first; at < cached; ++at) {
        const BYTE* b = cache + size_t(at) * VAR_BLOCK_SIZE;
        if (b[0] == 0) continue;
        if (b[1] != 0 || b[2] != 1) {
            position = first + at;
            return false;
        }
        unsigned long long* bits = nullptr;
        UINT words = 0;
        if (!bitsOf(b[3], bits, words)) continue;
        const DWORD id = BlockId(b);
        const DWORD word = id >> 6;
        const unsigned long long mask = 1ull << (id & 63);
        if (word >= words || (bits[word] & mask) != 0) {
            position = first + at;
            return false;
        }
        bits[word] |= mask;
        if (refuses(b)) continue;
        position = first + at;
        block = b;
        return true;
    }
    if (position - first < cached) position = first + cached;
    return false;
}

}  // namespace

BOOL CVarBase::WalkOn(CVarData& record, CRecordFilter* filter)
{
    CBlockCursor& cursor = record.m_cursor;
    m_status = VAR_OK;
    if (cursor.nBlockCount == 0) {
        record.m_nPosition = 1;
        record.m_bWalkDamaged = FALSE;
        if (!OpenCursor(cursor)) {
            record.m_status = m_status;
            return FALSE;
        }
        if (cursor.nBlockCount == 0) {
            CloseCursor(cursor);
            record.m_status = VAR_END;
            return FALSE;
        }
    }
    const BYTE type = static_cast<BYTE>(record.m_nType);
    UINT position = record.m_nPosition;
    UINT count = 0;
    for (;;) {
        const BYTE* block = nullptr;
        const bool taken = ScanUsual(
            cursor, position, block,
            [&](BYTE t, unsigned long long*& bits, UINT& words) {
                bits = cursor.pSeenBits;
                words = cursor.nSeenWords;
                return t == type;
            },
            [&](const BYTE* b) { return filter && filter->Refuses(record, b + 8); });
        if (taken) {
            if (!LoadWalked(record, cursor, position, 1, block, record.m_nPosition)) break;
            record.m_status = VAR_OK;
            return TRUE;
        }
        const BYTE* blocks = NextRun(cursor, position, count, record.m_bWalkDamaged);
        if (!blocks) break;
        // The first copy of an id decides, also for a filtered walk: a later copy is passed
        // whatever the filter would say of it.
        if (blocks[3] != type) {
            position += count;
            continue;
        }
        const BOOL later = IsLaterCopy(cursor.pSeen, record.m_nType, BlockId(blocks), position, count);
        SyncSeen(cursor);
        if (later || (filter && filter->Refuses(record, blocks + 8))) {
            position += count;
            continue;
        }
        if (!LoadWalked(record, cursor, position, count, blocks, record.m_nPosition)) break;
        record.m_status = VAR_OK;
        return TRUE;
    }
    return EndWalk(record, position);
}

CVarData* CVarBase::NextRecord(CRecordWalk& walk)
{
    CBlockCursor& cursor = walk.m_cursor;
    m_status = VAR_OK;
    if (cursor.nBlockCount == 0) {
        walk.m_nPosition = 1;
        walk.m_bDamaged = FALSE;
        if (!OpenCursor(cursor)) {
            walk.m_status = m_status;
            return nullptr;
        }
        if (walk.m_bBuildMap && !BeginWalkMap(cursor)) {
            walk.m_status = m_status;
            CloseWalk(walk);
            return nullptr;
        }
    }
    UINT position = walk.m_nPosition;
    UINT count = 0;
    for (;;) {
        // The usual blocks first, each type with its own bitmap and filter.
        const BYTE* block = nullptr;
        CRecordWalk::Slot* usual = nullptr;
        const bool taken = ScanUsual(
            cursor, position, block,
            [&](BYTE t, unsigned long long*& bits, UINT& words) {
                const int s = walk.m_slotOf[t];
                if (s < 0) return false;
                usual = &walk.m_slots[s];
                bits = usual->seenBits;
                words = usual->seenWords;
                return true;
            },
            [&](const BYTE* b) { return usual->filter && usual->filter->Refuses(*usual->record, b + 8); });
        if (taken) {
            CVarData& record = *usual->record;
            if (!LoadWalked(record, cursor, position, 1, block, walk.m_nPosition)) break;
            record.m_status = VAR_OK;
            walk.m_status = VAR_OK;
            return &record;
        }
        // Every other block: a step of the full loop.
        const BYTE* blocks = NextRun(cursor, position, count, walk.m_bDamaged);
        if (!blocks) break;
        // Each type as its own walk: the first copy of an id decides, before any filter.
        CRecordWalk::Slot* slot = walk.SlotOf(blocks[3]);
        if (!slot) {
            position += count;
            continue;
        }
        const BOOL later = IsLaterCopy(slot->seen, slot->type, BlockId(blocks), position, count);
        SyncSeenBits(slot->seen, slot->seenBits, slot->seenWords);
        if (later || (slot->filter && slot->filter->Refuses(*slot->record, blocks + 8))) {
            position += count;
            continue;
        }
        CVarData& record = *slot->record;
        if (!LoadWalked(record, cursor, position, count, blocks, walk.m_nPosition)) break;
        record.m_status = VAR_OK;
        walk.m_status = VAR_OK;
        return &record;
    }
    walk.m_nPosition = position;
    if (m_status == VAR_OK) m_status = VAR_END;
    walk.m_status = m_status;
    if (m_pIndex->fill.walk == &cursor) {
        const VarStatus status = m_status;
        EndMap(m_status == VAR_END);
        m_status = status;
    }
    CloseWalk(walk);
    if (walk.m_bDamaged) ReportDamage();
    return nullptr;
}

void CVarBase::CloseWalk(CRecordWalk& walk)
{
    CloseCursor(walk.m_cursor);
    for (int i = 0; i < walk.m_nSlots; ++i) {
        CRecordWalk::Slot& slot = walk.m_slots[i];
        delete slot.seen;
        slot.seen = nullptr;
        SyncSeenBits(slot.seen, slot.seenBits, slot.seenWords);
    }
}

// ---------------------------------------------------------------------------------------------
// File errors

CString FileErrorCauseText(int cause)
{
    static const char* const kTexts[] = {
        LangText("Keine Fehlerinformation"),
        LangText("Unbekannter Fehler"),
        LangText("Datei nicht gefunden"),
        LangText("Ungültiger Dateiname"),
        LangText("Maximale Anzahl an offenen Dateien überschritten"),
        LangText("Zugriff verweigert"),
        LangText("Ungültiges Filehandle"),
        LangText("Aktuelles Arbeitsverzeichnis kann nicht gelöscht werden"),
        LangText("Maximale Anzahl an Verzeichniseinträgen überschritten"),
        LangText("Positionszeiger konnte nicht gesetzt werden"),
        LangText("Hardwarefehler"),
        LangText("mehrere Zugriffe auf den gleichen Bereich"),
        LangText("Ein Bereich der bereits gesperrt ist, sollte noch einmal gesperrt werden"),
        LangText("Festplatte voll"),
        LangText("Zugriff hinter Dateiende"),
    };
    if (cause >= 0 && cause < static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]))) return TranslateText(kTexts[cause]);
    CString text;
    text.Format(" Diskerror : %d ", cause);
    return text;
}

CString FileErrorText(const CString& path, int cause)
{
    return TranslateText("Der folgende Fehler ist aufgetreten:") + "\n" + FileErrorCauseText(cause) + "\n" + path;
}
