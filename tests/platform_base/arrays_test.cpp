/*
 * Checks the array classes through their public calls, mostly on CDWordArray. Make builds an array
 * from a list and Items copies one into a vector, so that the whole content can be compared in one
 * step after a change. The last test passes bad indexes and sizes and expects unchanged content
 * and a fixed number of reports.
 */
#include "platform/base/Arrays.h"
#include "test_support.h"

#include <vector>

namespace {

template <typename A>
std::vector<typename std::decay_t<decltype(std::declval<A>()[0])>> Items(const A& a)
{
    std::vector<std::decay_t<decltype(a[0])>> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
    return out;
}

using V = std::vector<DWORD>;

CDWordArray Make(std::initializer_list<DWORD> values)
{
    CDWordArray a;
    for (DWORD v : values) a.Add(v);
    return a;
}

}  // namespace

TEST(Arrays, AddReadAndWrite)
{
    CStringArray names;
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_EQ(-1, names.GetUpperBound());
    EXPECT_EQ(0, names.Add("Müller"));
    EXPECT_EQ(1, names.Add(CString("Meier")));
    names.SetAt(0, "Schulz");
    names[1] += "-Lüdenscheid";
    names.ElementAt(0).MakeUpper();
    EXPECT_EQ("SCHULZ", names.GetAt(0));
    EXPECT_EQ("Meier-Lüdenscheid", names[1]);
    EXPECT_EQ(2, names.GetCount());
    EXPECT_EQ(1, names.GetUpperBound());
    EXPECT_EQ("SCHULZ", names.GetData()[0]);
    names.RemoveAll();
    EXPECT_EQ(0, names.GetSize());
}

TEST(Arrays, SizeInsertRemoveGrow)
{
    CDWordArray a = Make({1, 2, 3});
    // The second argument, 32, does not count towards the size: the array ends up with 5 elements,
    // the two new ones zero.
    a.SetSize(5, 32);
    EXPECT_EQ((V{1, 2, 3, 0, 0}), Items(a));
    a.SetSize(2);
    EXPECT_EQ((V{1, 2}), Items(a));

    a.InsertAt(1, 9, 2);
    EXPECT_EQ((V{1, 9, 9, 2}), Items(a));
    a.InsertAt(6, 7);  // beyond the end: the gap is filled with defaults
    EXPECT_EQ((V{1, 9, 9, 2, 0, 0, 7}), Items(a));
    a.RemoveAt(1, 2);
    EXPECT_EQ((V{1, 2, 0, 0, 7}), Items(a));
    a.RemoveAt(4);
    EXPECT_EQ((V{1, 2, 0, 0}), Items(a));
    a.RemoveAt(4, 0);  // nothing at the end
    // The size is 4 here, so index 4 is filled with 0 before 6 lands at index 5.
    a.SetAtGrow(5, 6);
    EXPECT_EQ((V{1, 2, 0, 0, 0, 6}), Items(a));
    a.SetAtGrow(0, 8);
    EXPECT_EQ((V{8, 2, 0, 0, 0, 6}), Items(a));

    const CDWordArray b = Make({4, 5});
    a.InsertAt(1, &b);
    EXPECT_EQ((V{8, 4, 5, 2, 0, 0, 0, 6}), Items(a));
}

TEST(Arrays, AppendAndCopy)
{
    CDWordArray a = Make({1, 2});
    const CDWordArray b = Make({3});
    // Append returns the old size, which is the index of the first element added.
    EXPECT_EQ(2, a.Append(b));
    EXPECT_EQ((V{1, 2, 3}), Items(a));
    EXPECT_EQ(3, a.Append(a));  // appending to itself doubles it
    EXPECT_EQ((V{1, 2, 3, 1, 2, 3}), Items(a));
    a.Copy(b);
    EXPECT_EQ((V{3}), Items(a));
    a.Copy(a);
    EXPECT_EQ((V{3}), Items(a));

    CStringArray s;
    s.Add("x");
    // s[0] may refer to storage that the growth replaces, so its value has to outlive the move.
    s.SetAtGrow(2, s[0]);  // an element of the array itself
    EXPECT_EQ("x", s[2]);
    EXPECT_EQ("", s[1]);
}

TEST(Arrays, OtherElementTypes)
{
    CWordArray w;
    w.Add(0xFFFF);
    CByteArray by;
    by.Add(200);
    CUIntArray u;
    u.Add(7);
    int target = 0;
    CPtrArray p;
    p.Add(&target);
    EXPECT_EQ(0xFFFF, w[0]);
    EXPECT_EQ(200, by[0]);
    EXPECT_EQ(7u, u[0]);
    EXPECT_EQ(&target, p[0]);
    CArray<CString> generic;
    generic.Add("a");
    EXPECT_EQ("a", generic[0]);
}

using ArraysRange = CountingChecks;

TEST_F(ArraysRange, OutOfRangeUseIsHarmless)
{
    CDWordArray a = Make({1, 2});
    EXPECT_EQ(0u, a.GetAt(2));
    EXPECT_EQ(0u, a.GetAt(-1));
    a.SetAt(2, 5);
    a.SetAt(-1, 5);
    a.ElementAt(7) = 5;  // goes to a scratch element
    EXPECT_EQ(0u, a.ElementAt(7));
    // Index 1 exists, but 1+2 = 3 exceeds the size 2, so the call removes nothing, not even
    // element 1.
    a.RemoveAt(1, 2);
    a.RemoveAt(-1);
    a.InsertAt(-1, 5);
    a.SetAtGrow(-1, 5);
    a.SetSize(-1);
    EXPECT_EQ((V{1, 2}), Items(a));
    // One report for each bad call above: two each of GetAt, SetAt, ElementAt and RemoveAt, and
    // one each of InsertAt, SetAtGrow and SetSize.
    ExpectReported(11);

    const CStringArray empty;
    EXPECT_EQ("", empty[0]);
}
