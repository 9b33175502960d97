#include "platform/base/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// The whole huge pages inside [block, block + bytes) advised; a system without them ignores it.
void AdviseHugePages(void* block, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    const std::uintptr_t end = (start + bytes) & ~(kLargePageBytes - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace

void* AllocateLarge(std::size_t bytes)
{
    const std::size_t rounded = (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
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
    constexpr std::size_t kStretch = std::size_t(24) << 20;
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    if (::mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1 || ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) != 1)
        return;
    // Freed at once, the stretch stays the top of the heap (below the trim threshold), and the
    // next allocations are cut from it.
    void* stretch = std::malloc(kStretch);
    if (!stretch) return;
    AdviseHugePages(stretch, kStretch);
    std::free(stretch);
#endif
}

}  // namespace platform
