#include "platform/base/CString.h"

#include <gtest/gtest.h>

TEST(CStringBasics, ConstructCompareConcatenate)
{
    CString a("abc");
    CString b = a + "def" + 'g';
    EXPECT_EQ("abcdefg", b);
    EXPECT_TRUE(CString(nullptr).IsEmpty());
    EXPECT_EQ(CString("xx"), CString('x', 2));
    EXPECT_LT(CString("abc"), "abd");
    EXPECT_EQ(3, b.Find('d'));
    EXPECT_EQ("cde", b.Mid(2, 3));
    CString f;
    f.Format("%d|%5s|%u|%x|%.2f|%s", -12, CString("ab"), 7u, 255, 3.14159, "lit");
    EXPECT_EQ("-12|   ab|7|ff|3.14|lit", f);
}
