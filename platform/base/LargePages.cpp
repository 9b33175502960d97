#include "platform/base/LargePages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

std::atomic<bool> g_heapPrepared{false};

constexpr std::uintptr_t RoundDown(std::uintptr_t n)
{
    return n & ~(kLargePageBytes - 1);
}
constexpr std::uintptr_t RoundUp(std::uintptr_t n)
{
    return RoundDown(n + kLargePageBytes - 1);
}

// The whole huge pages inside [block, block + bytes) advised; a system without them ignores it.
void AdviseHugePages(void* block, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = RoundUp(start);
    const std::uintptr_t end = RoundDown(start + bytes);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

// The blocks that fill the stretches' first, partly touched huge pages, kept to the end.
std::atomic<void*> g_kept[16];

// Freed at once, the stretch stays the top of the calling thread's heap (it is below the trim
// threshold), and the thread's next allocations are cut from it. Its part below its first huge
// page lies in a page that the heap's earlier allocations touched, which the system then fills
// 4 KiB at a time: a block that is kept takes it, so the next allocations begin on a huge page.
void GrowHeapByAdvisedStretch()
{
    constexpr std::size_t kStretch = std::size_t(24) << 20;
    void* stretch = std::malloc(kStretch);
    if (!stretch) return;
    const auto start = reinterpret_cast<std::uintptr_t>(stretch);
    const std::size_t below = RoundUp(start) - start;
    AdviseHugePages(stretch, kStretch);
    std::free(stretch);
    constexpr std::size_t kChunkHead = 2 * sizeof(std::size_t);
    if (below <= 2 * kChunkHead) return;
    void* filler = std::malloc(below - 2 * kChunkHead);
    for (std::atomic<void*>& slot : g_kept) {
        void* none = nullptr;
        if (slot.compare_exchange_strong(none, filler)) return;
    }
    std::free(filler);  // no slot left: its thread's allocations begin below the huge page
}

}  // namespace

void* AllocateLarge(std::size_t bytes)
{
    const std::size_t rounded = RoundUp(bytes);
    if (rounded < bytes) return nullptr;
    void* block = nullptr;
    if (::posix_memalign(&block, kLargePageBytes, rounded) != 0) return nullptr;
    AdviseHugePages(block, rounded);
    return block;
}

void FreeLarge(void* block)
{
    std::free(block);
}

void PrepareHeapForStart()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr int kMmapThreshold = 32 << 20;
    constexpr int kTrimThreshold = 64 << 20;
    if (g_heapPrepared) return;
    if (::mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1 || ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) != 1)
        return;
    g_heapPrepared = true;
    GrowHeapByAdvisedStretch();
#endif
}

void PrepareThreadHeap()
{
    if (g_heapPrepared) GrowHeapByAdvisedStretch();
}

}  // namespace platform
