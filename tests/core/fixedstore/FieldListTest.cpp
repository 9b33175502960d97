/*
 * Checks that a single ExchangeFields routine serves three passes over a CFieldList: describing
 * creates the nodes, writing refreshes their texts from the record, and reading parses the texts
 * back into it. Mode and cursor belong to the list, so a test sets m_nMode and calls Rewind before
 * it starts another pass over existing nodes. Fields meet nodes by cursor position, which is why a
 * pass has to exchange them in the order in which they were described.
 */
#include "core/fixedstore/FieldList.h"
#include "core/fixedstore/FixedData.h"
#include "core/lang/Language.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(FieldList, DescribingARecordNamesItsFieldsTypesAndKey)
{
    CData data;
    data.Belegt = 1;
    // Above the signed 32-bit maximum of 2147483647, so the expected text comes out only if Dnr is
    // formatted as unsigned.
    data.Dnr = 4000000000u;
    data.Nummer = -7;
    data.Extern = 12;
    CFieldList list;
    data.ExchangeFields(list);
    ASSERT_EQ(4, list.GetCount());
    const char* names[] = {"Belegt", "Dnr", "Nummer", "Extern"};
    const int types[] = {FIELD_INT, FIELD_ULONG, FIELD_LONG, FIELD_LONG};
    const char* values[] = {"1", "4000000000", "-7", "12"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CString(names[i]), list.GetName(i));
        EXPECT_EQ(types[i], list.GetNode(i)->m_nType);
        EXPECT_EQ(CString(values[i]), list.GetValue(i));
        EXPECT_EQ(i == 1, list.IsKey(i));
        // A described node starts out checked, so clearing one of the four below leaves a checked
        // count of 3.
        EXPECT_EQ(1, list.GetCheck(i));
    }
    // Index 4 is one past the last node: the getters answer with an empty name and 0 instead of
    // failing.
    EXPECT_EQ(CString(), list.GetName(4));
    EXPECT_EQ(0, list.GetCheck(4));
    list.SetCheck(2, 0);
    EXPECT_EQ(3, list.GetCheckedCount());
}

TEST(FieldList, WriteAndReadPassesFollowTheDescribedNodes)
{
    CDataSet from;
    from.Belegt = 1;
    from.Dnr = 3;
    from.Nummer = 41;
    from.Extern = 42;
    from.SetName("Meier, Hans");
    from.Typ = 2;
    from.Symbol = 17;
    CFieldList list;
    from.ExchangeFields(list);
    // The four CData fields come first, then name, Typ and Symbol, which puts the name at node 4.
    ASSERT_EQ(7, list.GetCount());
    EXPECT_EQ(CString("Meier, Hans"), list.GetValue(4));

    // The write pass refreshes the texts of the same nodes.
    from.Nummer = 99;
    list.m_nMode = FIELDLIST_WRITE;
    list.Rewind();
    from.ExchangeFields(list);
    ASSERT_EQ(7, list.GetCount());
    EXPECT_EQ(CString("99"), list.GetValue(2));

    // Only the node text changes here; the record still says Meier, Hans. Schulz can therefore
    // reach the second record only through the list.
    list.GetNode(4)->m_strValue = "Schulz";
    list.m_nMode = FIELDLIST_READ;
    list.Rewind();
    CDataSet to;
    to.ExchangeFields(list);
    EXPECT_EQ(1, to.Belegt);
    EXPECT_EQ(3u, to.Dnr);
    EXPECT_EQ(99, to.Nummer);
    EXPECT_EQ(42, to.Extern);
    EXPECT_EQ(CString("Schulz"), to.GetName());
    EXPECT_EQ(2, to.Typ);
    EXPECT_EQ(17, to.Symbol);

    // A list with fewer nodes than fields leaves the rest as they were.
    CFieldList shorter;
    // The single node supplies Belegt with 0. Nummer finds no node left and keeps 99 from the pass
    // before.
    shorter.AddNode(FIELD_INT, "Belegt", "0");
    shorter.m_nMode = FIELDLIST_READ;
    shorter.Rewind();
    to.ExchangeFields(shorter);
    EXPECT_EQ(0, to.Belegt);
    EXPECT_EQ(99, to.Nummer);
}

TEST(FieldList, TextFormsOfEachFieldType)
{
    // The expected words and the day-first reading of 1.2.2013 below depend on these two settings,
    // so they are fixed before any text is made.
    CurrentLanguage(0);
    SetDateFormatIndex(0);
    CFieldList list;
    int flags[] = {1, 0, 2};
    // All three nodes carry the same name, so only the cursor position tells them apart.
    for (int& f : flags) list.ExchangeBool("b", f);
    double d = 1.0 / 3;
    // The text keeps five decimals, so a write and read turns 1/3 into 0.33333: passing a double
    // through its text loses precision.
    list.ExchangeDouble("d", d);
    char text[8] = "abc";
    list.ExchangeString("s", text, 8);
    CDate date(5, 6, 2012);
    CTimeOfDay time(7, 5);
    list.ExchangeDate("date", date);
    list.ExchangeTime("time", time);
    const char* want[] = {"true", "false", "error (2)", "0.33333", "abc"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CString(want[i]), list.GetValue(i)) << i;
    EXPECT_EQ(date.Format(), list.GetValue(5));
    EXPECT_EQ(time.Format(), list.GetValue(6));

    // Reading a bool ignores case, and a text other than true, such as yes, gives 0.
    list.GetNode(0)->m_strValue = "TRUE";
    list.GetNode(1)->m_strValue = "yes";
    list.GetNode(2)->m_strValue = "True";
    list.GetNode(4)->m_strValue = CString('x', 60);
    list.GetNode(5)->m_strValue = "1.2.2013";
    list.m_nMode = FIELDLIST_READ;
    list.Rewind();
    for (int& f : flags) list.ExchangeBool("b", f);
    list.ExchangeDouble("d", d);
    list.ExchangeString("s", text, 8);
    list.ExchangeDate("date", date);
    EXPECT_EQ(1, flags[0]);
    EXPECT_EQ(0, flags[1]);
    EXPECT_EQ(1, flags[2]);
    EXPECT_DOUBLE_EQ(0.33333, d);
    EXPECT_EQ(std::string(7, 'x'), text);  // at most n - 1 characters and the NUL
    EXPECT_TRUE(date == CDate(1, 2, 2013));

    // 60 characters into a 40-character name keep 39.
    CDataSet set;
    CFieldList names;
    set.ExchangeFields(names);
    names.GetNode(4)->m_strValue = CString('n', 60);
    names.m_nMode = FIELDLIST_READ;
    names.Rewind();
    set.ExchangeFields(names);
    EXPECT_EQ(39, set.GetName().GetLength());
}

TEST(FieldList, GroupsNestTheirFieldsAndTheCursorWaitsForSkip)
{
    int a = 1, b = 2, c = 3;
    auto exchange = [&](CFieldList& list) {
        list.ExchangeInt("a", a);
        CFieldList* group = list.ExchangeGroup("g", 4);
        group->ExchangeInt("b", b);
        // The cursor stays on the group node while the group's own fields are exchanged. Without
        // Skip, the field c would meet node 1, the group, instead of node 2.
        list.Skip();
        list.ExchangeInt("c", c);
    };
    CFieldList list;
    exchange(list);
    ASSERT_EQ(3, list.GetCount());
    EXPECT_EQ(CString("group[4]"), list.GetValue(1));
    EXPECT_EQ(FIELD_GROUP, list.GetNode(1)->m_nType);
    EXPECT_EQ(1, list.GetNode(1)->m_sub.GetCount());

    list.GetNode(0)->m_strValue = "10";
    // Mode and Rewind are set on the outer list only; the read pass still has to reach this nested
    // node.
    list.GetNode(1)->m_sub.GetNode(0)->m_strValue = "20";
    list.GetNode(2)->m_strValue = "30";
    list.m_nMode = FIELDLIST_READ;
    list.Rewind();
    exchange(list);
    EXPECT_EQ(10, a);
    EXPECT_EQ(20, b);
    EXPECT_EQ(30, c);
    list.Clear();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(FIELDLIST_DESCRIBE, list.m_nMode);
}
