#include "platform/base/GlobalMem.h"
#include "platform/base/WinError.h"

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

TEST(GlobalMem, ThreadsAllocateAndFreeAtOnce)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
                static_cast<char*>(GlobalLock(h))[0] = 'x';
                GlobalUnlock(h);
                GlobalFree(h);
            }
        });
    for (auto& t : threads) t.join();
}
