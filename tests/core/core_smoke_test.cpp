/*
 * Pins type widths and RGB's byte order, with red lowest.
 */
#include "platform/base/types.h"

#include <gtest/gtest.h>

TEST(Types, WidthsMatchTheRecordFile)
{
    EXPECT_EQ(4u, sizeof(DWORD));
    EXPECT_EQ(4u, sizeof(LONG));
    EXPECT_EQ(0x00332211u, RGB(0x11, 0x22, 0x33));
}
