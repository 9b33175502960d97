#include "platform/base/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kText[] = "Eigener Text";
const char kOther[] = "dialog bytes";
const RESOURCE_ENTRY kTable[] = {
    {RT_STRING, 60001u, kText, sizeof kText - 1},
    {RT_DIALOG, 60001u, kOther, sizeof kOther - 1},
};

TEST(Resources, LookupByTypeAndId)
{
    RegisterResources(kTable, 2);
    EXPECT_STREQ("Eigener Text", FindResourceString(60001));
    const RESOURCE_ENTRY* dialog = FindResourceEntry(RT_DIALOG, 60001);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(std::string("dialog bytes"), std::string(static_cast<const char*>(dialog->data), dialog->size));
    EXPECT_EQ(nullptr, FindResourceEntry(RT_MENU, 60001)) << "ids repeat across types";

    char buf[8];
    EXPECT_EQ(7, LoadString(nullptr, 60001, buf, sizeof buf));
    EXPECT_STREQ("Eigener", buf);
    EXPECT_EQ(0, LoadString(nullptr, 60002, buf, sizeof buf));
    EXPECT_STREQ("", buf);

    UnregisterResources(kTable, 2);
    EXPECT_EQ(nullptr, FindResourceString(60001));
}

}  // namespace
