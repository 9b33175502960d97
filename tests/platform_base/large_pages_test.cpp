#include "platform/base/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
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
    EXPECT_EQ(nullptr, platform::AllocateLarge(std::size_t(-1) - 10));
}

// After the start's preparation the heap serves small and large allocations as before, and a
// second call changes nothing.
TEST(LargePages, TheHeapPreparedForTheStartServesAllocationsAsBefore)
{
    platform::PrepareHeapForStart();
    platform::PrepareHeapForStart();
    std::vector<void*> blocks;
    for (std::size_t bytes : {16u, 4096u, 2535424u, 40u << 20, 100u})
        blocks.push_back(std::malloc(bytes));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_NE(blocks[i], nullptr) << i;
        std::memset(blocks[i], int(i), 16);
    }
    for (void* b : blocks) std::free(b);
    void* again = std::malloc(20u << 20);
    ASSERT_NE(again, nullptr);
    std::memset(again, 1, 20u << 20);
    std::free(again);
}
