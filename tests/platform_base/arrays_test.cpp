#include "platform/base/afx.h"

#include <gtest/gtest.h>

TEST(ArraysBasics, AddAndRead)
{
    CStringArray names;
    EXPECT_EQ(0, names.Add("Müller"));
    EXPECT_EQ(1, names.Add(CString("Meier")));
    EXPECT_EQ("Meier", names[1]);
    CDWordArray ids;
    ids.SetSize(3);
    ids[2] = 7;
    EXPECT_EQ(7u, ids.GetAt(2));
    EXPECT_EQ(2, ids.GetUpperBound());
}
