/*
 * Keeps memory blocks in one table under a mutex, keyed by handle. GlobalAlloc adds a block, the
 * other calls look it up, and GlobalFree erases it, which frees the memory through its unique_ptr.
 * The mutex guards only the bookkeeping: an address from GlobalLock is used outside it and ends
 * with GlobalFree, whatever the lock count.
 */
#include "platform/base/GlobalMem.h"

#include "platform/base/WinError.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block
{
    std::unique_ptr<std::byte[]> data;
    SIZE_T size = 0;
    bool movable = false;
    unsigned locks = 0;
};

// Movable handles are odd numbers, so they never meet an address (fixed handles).
struct BlockTable
{
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Block> blocks;
    // Steps through 1, 3, 5, so a freed movable handle is not handed out again for a later block.
    std::uintptr_t nextMovable = 1;
};

BlockTable& Table()
{
    static BlockTable table;
    return table;
}

// f(block) under the table's lock; failed, with ERROR_INVALID_HANDLE, for an unknown handle.
template <typename R, typename F>
R OnBlock(HGLOBAL h, R failed, F f)
{
    // f runs while the mutex is held, so it must not call another function that takes it; one
    // thread cannot lock a std::mutex twice.
    BlockTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.blocks.find(reinterpret_cast<std::uintptr_t>(h));
    if (it == t.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failed;
    }
    return f(it->second);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    if (uFlags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Block block;
    // A block of 0 bytes still has an address of its own.
    block.data.reset(new (std::nothrow) std::byte[dwBytes ? dwBytes : 1]);
    if (!block.data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (uFlags & GMEM_ZEROINIT) std::memset(block.data.get(), 0, dwBytes);
    block.size = dwBytes;
    block.movable = (uFlags & GMEM_MOVEABLE) != 0;
    BlockTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::uintptr_t key;
    if (block.movable) {
        key = t.nextMovable;
        t.nextMovable += 2;
    } else {
        // Read before the block is moved into the table; the move keeps the address.
        key = reinterpret_cast<std::uintptr_t>(block.data.get());
    }
    t.blocks.emplace(key, std::move(block));
    return reinterpret_cast<HGLOBAL>(key);
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    return OnBlock(hMem, static_cast<LPVOID>(nullptr), [](Block& b) -> LPVOID {
        // A fixed block is not counted, so GlobalUnlock on it reports ERROR_NOT_LOCKED.
        if (b.movable) ++b.locks;
        return b.data.get();
    });
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    return OnBlock(hMem, FALSE, [](Block& b) -> BOOL {
        if (b.locks == 0) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        // After two locks the first unlock gives TRUE and the second FALSE with ERROR_SUCCESS,
        // which tells it from a failure.
        if (--b.locks > 0) return TRUE;
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    });
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    BlockTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.blocks.erase(reinterpret_cast<std::uintptr_t>(hMem)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    return OnBlock(hMem, SIZE_T{0}, [](Block& b) { return b.size; });
}
