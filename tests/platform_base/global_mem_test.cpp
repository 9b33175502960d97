#include "platform/base/GlobalMem.h"
#include "platform/base/WinError.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(GlobalMem, MovableBlocksCountLocksAndTheirHandlesDieWithThem)
{
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    char* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), h);  // a handle, not the address
    EXPECT_EQ(std::memcmp(p, "\0\0\0\0\0\0\0\0\0\0", 10), 0);
    std::memcpy(p, "Müller", 7);
    EXPECT_EQ(GlobalLock(h), p);   // the same place at every lock
    EXPECT_TRUE(GlobalUnlock(h));  // one lock left
    SetLastError(ERROR_INVALID_DATA);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "Müller");
    EXPECT_EQ(GlobalFree(h), nullptr);  // even while locked

    // Every call on the freed handle fails, also once a new block exists.
    HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_NE(other, h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalFree(other), nullptr);
}

TEST(GlobalMem, FixedBlocksAreTheirAddressAndBadFlagsFail)
{
    HGLOBAL f = GlobalAlloc(GPTR, 3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GlobalLock(f), f);
    EXPECT_EQ(static_cast<char*>(f)[2], 0);
    EXPECT_FALSE(GlobalUnlock(f));  // a fixed block holds no locks
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(f), nullptr);

    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalFree(empty);

    EXPECT_EQ(GlobalAlloc(0x4000, 8), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Threads that allocate, fill, check and free blocks at the same time each keep their own
// blocks: no handle is handed out twice, no block takes another's bytes, every free succeeds.
TEST(GlobalMem, ThreadsAllocateAndFreeAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> errors(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &errors] {
            int& bad = errors[t];
            for (int round = 0; round < 100; ++round) {
                std::vector<HGLOBAL> held;
                for (int i = 0; i < 20; ++i) {
                    const SIZE_T size = 16 + static_cast<SIZE_T>(i);
                    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
                    char* p = h ? static_cast<char*>(GlobalLock(h)) : nullptr;
                    if (!p) {
                        ++bad;
                        continue;
                    }
                    std::memset(p, 'a' + t, size);
                    GlobalUnlock(h);
                    held.push_back(h);
                }
                for (size_t i = 0; i < held.size(); ++i) {
                    const char* p = static_cast<const char*>(GlobalLock(held[i]));
                    const SIZE_T size = GlobalSize(held[i]);
                    if (!p || size != 16 + i || std::memchr(p, 0, size) != nullptr ||
                        std::count(p, p + size, 'a' + t) != static_cast<long>(size))
                        ++bad;
                    GlobalUnlock(held[i]);
                    if (GlobalFree(held[i]) != nullptr) ++bad;
                }
            }
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(0, errors[t]) << "thread " << t;
}
