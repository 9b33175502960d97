/*
 * Checks that blocks from AllocateLarge start on a large page boundary and can be written up to
 * their last requested byte, and that malloc and free still work once the heaps are prepared.
 * AllocateAndFree is the shared workload, run on the test's own thread before and after a second
 * thread runs it. The preparation calls give no result to check, so trouble would show only in
 * these allocations.
 */
#include "platform/base/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(LargePages, BlocksAreAlignedWholeAndFreedAndAnImpossibleSizeFails)
{
    for (std::size_t bytes : {std::size_t(1), platform::kLargePageBytes - 1, platform::kLargePageBytes,
                              3 * platform::kLargePageBytes + 5}) {
        auto* block = static_cast<unsigned char*>(platform::AllocateLarge(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % platform::kLargePageBytes);
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(0xA5, block[bytes - 1]);
        platform::FreeLarge(block);
    }
    // This is the largest size_t less 10, so rounding it up to whole large pages would wrap round
    // to a small size.
    EXPECT_EQ(nullptr, platform::AllocateLarge(std::size_t(-1) - 10));
}

namespace {

void AllocateAndFree()
{
    std::vector<unsigned char*> blocks;
    for (std::size_t bytes : {16u, 4096u, 2535424u, 40u << 20, 100u})
        blocks.push_back(static_cast<unsigned char*>(std::malloc(bytes)));
    // All blocks are marked with their index before the first is checked, so blocks whose first 16
    // bytes overlap would fail below.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_NE(blocks[i], nullptr) << i;
        std::memset(blocks[i], int(i), 16);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(int(i), blocks[i][15]);
        std::free(blocks[i]);
    }
    void* again = std::malloc(20u << 20);
    ASSERT_NE(again, nullptr);
    std::memset(again, 1, 20u << 20);
    std::free(again);
}

}  // namespace

// After the start's preparation the heaps of the program's thread and of another one serve
// small and large allocations as before, and a second call changes nothing.
TEST(LargePages, HeapsPreparedForTheStartServeAllocationsAsBefore)
{
    platform::PrepareThreadHeap();  // before the start's preparation: nothing
    platform::PrepareHeapForStart();
    platform::PrepareHeapForStart();
    AllocateAndFree();
    std::thread other([] {
        platform::PrepareThreadHeap();
        AllocateAndFree();
    });
    other.join();
    AllocateAndFree();
}
