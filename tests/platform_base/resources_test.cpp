/*
 * Checks lookup in resource tables that are registered and unregistered at run time, and the
 * splitting of a text into separated parts. Registered tables are shared by the whole process, so
 * each test that adds one removes it again and uses ids of its own.
 */
#include "platform/base/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kText[] = "Eigener Text";
const char kOther[] = "dialog bytes";
// Both entries share one id, so only the type tells them apart. The sizes leave out the
// terminating zero.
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
    // Eight bytes hold seven characters and the zero, so "Eigener Text" is cut to "Eigener" and
    // the copied length returned.
    EXPECT_EQ(7, LoadString(nullptr, 60001, buf, sizeof buf));
    EXPECT_STREQ("Eigener", buf);
    // buf still holds "Eigener" here; a missing id must empty it as well as return 0.
    EXPECT_EQ(0, LoadString(nullptr, 60002, buf, sizeof buf));
    EXPECT_STREQ("", buf);

    UnregisterResources(kTable, 2);
    EXPECT_EQ(nullptr, FindResourceString(60001));
}

TEST(Resources, RemovingATableBringsBackTheEntriesItReplaced)
{
    static const char kProgram[] = "Programm";
    static const char kTest[] = "Test";
    static const RESOURCE_ENTRY kFirst[] = {{RT_STRING, 60010u, kProgram, sizeof kProgram - 1}};
    static const RESOURCE_ENTRY kSecond[] = {{RT_STRING, 60010u, kTest, sizeof kTest - 1}};
    RegisterResources(kFirst, 1);
    // The later table wins for an id both contain, while the earlier entry stays underneath.
    RegisterResources(kSecond, 1);
    EXPECT_STREQ("Test", FindResourceString(60010));
    UnregisterResources(kSecond, 1);
    EXPECT_STREQ("Programm", FindResourceString(60010));
    UnregisterResources(kSecond, 1);  // a second time changes nothing
    EXPECT_STREQ("Programm", FindResourceString(60010));
    // The first table goes while the second stands: the second stays found.
    RegisterResources(kSecond, 1);
    // Tables can go in any order: removal is by table, not by undoing the latest registration.
    UnregisterResources(kFirst, 1);
    EXPECT_STREQ("Test", FindResourceString(60010));
    UnregisterResources(kSecond, 1);
    EXPECT_EQ(nullptr, FindResourceString(60010));
}

}  // namespace

namespace {

TEST(Resources, ExtractSubStringTakesOnePartOfASeparatedText)
{
    struct Case
    {
        const char* full;
        int part;
        char separator;
        bool found;
        const char* expected;
    };
    // An empty part differs from an absent one: "a;;c" has parts "a", "" and "c", so part 1 is
    // found though empty, and an empty text still has a part 0. With '\0' as separator the whole
    // text is part 0.
    const Case cases[] = {
        {"Prompt\nTip", 0, '\n', true, "Prompt"},
        {"Prompt\nTip", 1, '\n', true, "Tip"},
        {"Prompt\nTip", 2, '\n', false, ""},
        {"Prompt", 1, '\n', false, ""},
        {"\nTip only", 0, '\n', true, ""},
        {"a;;c", 1, ';', true, ""},
        {"a;;c", 2, ';', true, "c"},
        {"", 0, '\n', true, ""},
        {"whole", 0, '\0', true, "whole"},
        {"whole", 1, '\0', false, ""},
        {"x", -1, '\n', false, ""},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that a failed call is seen to clear the output.
        CString part = "old";
        EXPECT_EQ(AfxExtractSubString(part, c.full, c.part, c.separator), c.found ? TRUE : FALSE)
            << c.full << " part " << c.part;
        EXPECT_STREQ(part, c.expected) << c.full << " part " << c.part;
    }
}

}  // namespace
