/*
 * Pins down the string operations of CString: building, comparing, searching, cutting, editing and
 * direct buffer access. Most tests keep rows of input and expected result and name the failing row
 * by number or trace. Three themes run through them: positions and counts outside the text are
 * clamped, null counts as empty text, and arguments may lie inside the string being changed. Texts
 * are single-byte cp1252, so lengths and positions count bytes. The last test uses a fixture that
 * counts reported range errors.
 */
#include "platform/base/CString.h"
#include "test_support.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

TEST(CString, ConstructionAndConcatenation)
{
    // Both the bare nullptr and a null of type const char* must pick a constructor that yields the
    // empty string.
    EXPECT_TRUE(CString(nullptr).IsEmpty());
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_EQ("ab", CString("abc", 2));
    EXPECT_EQ("", CString("abc", -1));
    EXPECT_EQ("xxx", CString('x', 3));
    EXPECT_EQ("", CString('x', 0));
    EXPECT_EQ("vi", CString(std::string_view("view", 2)));
    // The std::string is given its length, as the literal alone would end at the first zero byte.
    EXPECT_EQ(4, CString(std::string("a\0b\0", 4)).GetLength());  // zero bytes are kept

    const CString a("ab");
    EXPECT_EQ("abcd", a + "cd");
    EXPECT_EQ("cdab", "cd" + a);
    EXPECT_EQ("abx", a + 'x');
    EXPECT_EQ("xab", 'x' + a);
    EXPECT_EQ("abab", a + a);
    EXPECT_EQ("ab-c", CString(a) + "-" + 'c');

    CString s;
    s += "Grü";
    s += 'ß';
    s += CString("e");
    s.AppendChar('!');
    s.Append("xyz", 2);
    s.Append(static_cast<const char*>(nullptr));
    EXPECT_EQ("Grüße!xy", s);
    // One byte per character: "Grüße!xy" has 8, with ü and ß taking one each.
    EXPECT_EQ(8, s.GetLength());
    // Source and target share one buffer here, which may have to move as it grows, so the append
    // must not read from the old place afterwards.
    s += s;
    EXPECT_EQ("Grüße!xyGrüße!xy", s);
    s = s.GetString() + 3;  // assigning a text that lies inside the string
    EXPECT_EQ("ße!xyGrüße!xy", s);
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, ComparisonIsBytewiseUnsigned)
{
    // Both numbers are the sign of a against b, once bytewise and once after case folding.
    struct Row
    {
        const char* a;
        const char* b;
        int compare;
        int noCase;
    };
    // "a" (0x61) follows "B" (0x42) bytewise but precedes "b" once folded. "_" (0x5F) lies between
    // the two cases, so folding to upper case would turn its sign round. "×" and "÷" are 0x20
    // apart like a pair of letters, yet must stay different.
    const Row rows[] = {
        {"abc", "abc", 0, 0},        {"abc", "abd", -1, -1},    {"abc", "ab", 1, 1},
        {"", "a", -1, -1},           {"ä", "z", 1, 1},  // 0xE4 sorts after every ASCII letter
        {"Müller", "MÜLLER", 1, 0},  {"Ärger", "ärger", -1, 0}, {"ŠŒŽŸ", "šœžÿ", -1, 0},
        {"a", "B", 1, -1},           {"_", "a", -1, -1},  // folded to lower case, as _stricmp does
        {"Straße", "STRASSE", 1, 1}, {"×", "÷", -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " / " + r.b);
        EXPECT_EQ(r.compare, CString(r.a).Compare(r.b));
        EXPECT_EQ(r.noCase, CString(r.a).CompareNoCase(r.b));
        // Swapping the operands must only flip the sign.
        EXPECT_EQ(-r.noCase, CString(r.b).CompareNoCase(r.a));
        // Collate is held to the bytewise order of Compare, with no ordering by language.
        EXPECT_EQ(r.compare, CString(r.a).Collate(r.b));
        EXPECT_EQ(r.compare == 0, CString(r.a) == r.b);
        // The text stands on the left here, which needs an operator of its own, as do the mixed
        // forms below.
        EXPECT_EQ(r.compare == 0, r.a == CString(r.b));
        EXPECT_EQ(r.compare != 0, CString(r.a) != CString(r.b));
        EXPECT_EQ(r.compare < 0, CString(r.a) < r.b);
        EXPECT_EQ(r.compare < 0, r.a < CString(r.b));
        EXPECT_EQ(r.compare > 0, CString(r.a) > CString(r.b));
        EXPECT_EQ(r.compare <= 0, CString(r.a) <= r.b);
        EXPECT_EQ(r.compare >= 0, r.a >= CString(r.b));
    }
    // A null text compares equal to the empty string.
    EXPECT_EQ(0, CString().Compare(nullptr));
}

TEST(CString, MidLeftRightClamp)
{
    const CString s("abcdef");
    struct Row
    {
        CString got;
        const char* want;
    };
    // A negative start moves to 0 and the count stays as given: Mid(-1, 2) is "ab", not "a". With
    // INT_MAX as count, start plus count would overflow an int, so the count has to be held
    // against what is left of the text.
    const Row rows[] = {
        {s.Mid(2), "cdef"},     {s.Mid(2, 3), "cde"},      {s.Mid(-1, 2), "ab"},
        {s.Mid(-5), "abcdef"},  {s.Mid(4, 10), "ef"},      {s.Mid(2, INT_MAX), "cdef"},
        {s.Mid(6), ""},         {s.Mid(10, 2), ""},        {s.Mid(2, -1), ""},
        {s.Left(3), "abc"},     {s.Left(0), ""},           {s.Left(-1), ""},
        {s.Left(99), "abcdef"}, {s.Right(2), "ef"},        {s.Right(99), "abcdef"},
        {s.Right(-3), ""},      {CString().Mid(1, 1), ""},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(CString(rows[i].want), rows[i].got) << "row " << i;
}

TEST(CString, FindAndReverseFind)
{
    const CString s("abcabc");
    struct Row
    {
        int got;
        int want;
    };
    // The empty pattern is found at the start position itself, even at 6, the end of the text. A
    // start of 7 lies beyond it and finds nothing, and a negative start counts as 0.
    const Row rows[] = {
        {s.Find('b'), 1},
        {s.Find('b', 2), 4},
        {s.Find('z'), -1},
        {s.Find('a', 6), -1},
        {s.Find('a', -3), 0},
        {s.Find("ca"), 2},
        {s.Find("abc", 1), 3},
        {s.Find("abcd"), -1},
        {s.Find(""), 0},
        {s.Find("", 6), 6},
        {s.Find("x", 7), -1},
        {s.ReverseFind('a'), 3},
        {s.ReverseFind('z'), -1},
        {s.FindOneOf("xc"), 2},
        {s.FindOneOf(""), -1},
        {CString("Grüße").Find('ü'), 2},
        {CString("Grüße").Find("ße"), 3},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].want, rows[i].got) << "row " << i;
}

TEST(CString, TrimWithWhitespaceCharacterAndSet)
{
    struct Row
    {
        CString got;
        const char* want;
    };
    // A text argument is a set of characters, not a prefix or suffix: ".,; " strips them in
    // whatever order they come. An empty set strips nothing, not even blanks.
    const Row rows[] = {
        {CString(" \t ab c\r\n").Trim(), "ab c"},
        {CString(" \t ab c\r\n").TrimLeft(), "ab c\r\n"},
        {CString(" \t ab c\r\n").TrimRight(), " \t ab c"},
        {CString(" \v\f ").Trim(), ""},
        {CString("\xA0"
                 "a")
             .Trim(),
         "\xA0"
         "a"},  // no-break space is not white space
        {CString("xxaxbxx").Trim('x'), "axb"},
        {CString("xxaxbxx").TrimLeft('x'), "axbxx"},
        {CString("xxaxbxx").TrimRight('x'), "xxaxb"},
        {CString(", a.b ;").Trim(".,; "), "a.b"},
        {CString("1.500").TrimRight("0"), "1.5"},
        {CString("0007").TrimLeft("0"), "7"},
        {CString("000").TrimLeft("0"), ""},
        {CString(" a ").Trim(""), " a "},
        {CString("ääbää").Trim("ä"), "b"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(CString(rows[i].want), rows[i].got) << "row " << i;
}

namespace {

// Collects the tokens from start on, until Tokenize sets the position to -1.
std::vector<std::string> Tokens(const CString& s, const char* delimiters, int start = 0)
{
    std::vector<std::string> out;
    int pos = start;
    // Bounded, so that a Tokenize which stops advancing fails the test instead of hanging it.
    for (int guard = 0; guard < 100; ++guard) {
        const CString token = s.Tokenize(delimiters, pos);
        // The position marks the end, not the token, and the token that comes with -1 has to be
        // empty.
        if (pos == -1) {
            EXPECT_TRUE(token.IsEmpty());
            return out;
        }
        out.emplace_back(token.GetString());
    }
    ADD_FAILURE() << "Tokenize does not end";
    return out;
}

}  // namespace

TEST(CString, TokenizeWalksTheTokens)
{
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a", "b", "c"}), Tokens("  a,b;;c  ", " ,;"));
    EXPECT_EQ((V{"a", "b"}), Tokens("a,b", ","));
    EXPECT_EQ((V{"a", "b"}), Tokens("a,b,", ","));
    EXPECT_EQ((V{"b"}), Tokens("a,b", ",", 1));
    EXPECT_EQ(V{}, Tokens(",,,", ","));
    EXPECT_EQ(V{}, Tokens("", ","));
    EXPECT_EQ(V{}, Tokens("a,b", ",", -1));
    EXPECT_EQ(V{}, Tokens("a,b", ",", 9));
    // Without delimiters the rest is one token and the walk ends after it.
    EXPECT_EQ((V{"bc"}), Tokens("abc", "", 1));

    // The position is left behind the delimiter: "07" ends at 2, so the next search starts at 3.
    // The last token leaves 6, one past the length of 5, and only the following call reports -1. A
    // caller that stopped as soon as the text was used up would lose "30".
    CString s("07:30");
    int pos = 0;
    EXPECT_EQ("07", s.Tokenize(":", pos));
    EXPECT_EQ(3, pos);
    EXPECT_EQ("30", s.Tokenize(":", pos));
    EXPECT_EQ(6, pos);
    EXPECT_EQ("", s.Tokenize(":", pos));
    EXPECT_EQ(-1, pos);
}

TEST(CString, SpanIncludingAndExcluding)
{
    // The span is taken from the front only, so a first character outside the set gives the empty
    // string.
    EXPECT_EQ("1234", CString("1234abc").SpanIncluding("0123456789"));
    EXPECT_EQ("", CString("x1234").SpanIncluding("0123456789"));
    EXPECT_EQ("abc", CString("abc;def").SpanExcluding(";,"));
    EXPECT_EQ("abcdef", CString("abcdef").SpanExcluding(";,"));
    EXPECT_EQ("abc", CString("abc").SpanExcluding(""));
}

TEST(CString, ReplaceAndRemoveCount)
{
    struct Row
    {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* want;
    };
    // The search goes on behind each match and does not look at replaced text again: "aaaa" gives
    // two matches and "aa", not "a". In "banana" the "ana" at 1 uses up the "a" at 3, so the one
    // at 3 is no match. An empty pattern matches nothing, and a null replacement deletes.
    const Row rows[] = {
        {"banana", "an", "AN", 2, "bANANa"}, {"aaaa", "aa", "a", 2, "aa"},
        {"banana", "ana", "X", 1, "bXna"},   {"banana", "a", "", 3, "bnn"},
        {"banana", "a", nullptr, 3, "bnn"},  {"banana", "", "x", 0, "banana"},
        {"banana", "x", "y", 0, "banana"},   {"a.b.c", ".", "..", 2, "a..b..c"},
        {"Grüße", "ü", "ue", 1, "Grueße"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        CString s(r.text);
        EXPECT_EQ(r.count, s.Replace(r.from, r.to));
        EXPECT_EQ(r.want, s);
    }
    CString s("banana");
    EXPECT_EQ(3, s.Replace('a', 'o'));
    EXPECT_EQ("bonono", s);
    // Replacing a character by itself counts as no change, though "o" occurs three times.
    EXPECT_EQ(0, s.Replace('o', 'o'));
    EXPECT_EQ(0, s.Replace('x', 'y'));
    EXPECT_EQ(3, s.Remove('o'));
    EXPECT_EQ("bnn", s);
    EXPECT_EQ(0, s.Remove('z'));

    CString self("abab");
    EXPECT_EQ(1, self.Replace(self, "x"));  // the pattern may be the string itself
    EXPECT_EQ("x", self);
}

TEST(CString, InsertAndDeleteClamp)
{
    struct Row
    {
        CString got;
        const char* want;
    };
    // These helpers work on a fresh string per row and check that the returned length is the new
    // one.
    auto insert = [](const char* s, int at, const char* what) {
        CString c(s);
        const int len = c.Insert(at, what);
        EXPECT_EQ(c.GetLength(), len);
        return c;
    };
    auto insertChar = [](const char* s, int at, char ch) {
        CString c(s);
        c.Insert(at, ch);
        return c;
    };
    auto erase = [](const char* s, int at, int count) {
        CString c(s);
        const int len = c.Delete(at, count);
        EXPECT_EQ(c.GetLength(), len);
        return c;
    };
    // Insert clamps its position to either end. Delete moves a negative start to 0 but keeps the
    // count, so (-1, 2) removes "ab"; a negative count removes nothing.
    const Row rows[] = {
        {insert("abcd", 2, "XY"), "abXYcd"},   {insert("abcd", -1, "X"), "Xabcd"},
        {insert("abcd", 99, "X"), "abcdX"},    {insert("abcd", 1, nullptr), "abcd"},
        {insertChar("abcd", 4, '!'), "abcd!"}, {insertChar("abcd", -3, '!'), "!abcd"},
        {erase("abcd", 1, 2), "ad"},           {erase("abcd", 3, 10), "abc"},
        {erase("abcd", 10, 1), "abcd"},        {erase("abcd", -1, 2), "cd"},
        {erase("abcd", 1, -2), "abcd"},        {erase("abcd", 0, 1), "bcd"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(CString(rows[i].want), rows[i].got) << "row " << i;
}

TEST(CString, CaseFoldingUsesTheCp1252Table)
{
    // A fixed distance between the cases would not do: "ä" and "Ä" are 0x20 apart, "š" (0x9A) and
    // "Š" (0x8A) 0x10, "ÿ" (0xFF) and "Ÿ" (0x9F) 0x60. "ß" has no capital in cp1252 and stays.
    CString s("äöüàéþÿšœžabc×÷ß1");
    s.MakeUpper();
    EXPECT_EQ("ÄÖÜÀÉÞŸŠŒŽABC×÷ß1", s);
    s.MakeLower();
    EXPECT_EQ("äöüàéþÿšœžabc×÷ß1", s);
    EXPECT_EQ("1ßcba", CString("abcß1").MakeReverse());
}

TEST(CString, BufferAccess)
{
    CString s("old");
    // While the buffer is out, the length is not kept up to date; ReleaseBuffer then takes it from
    // the zero byte that strcpy wrote.
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hi");
    s.ReleaseBuffer();
    EXPECT_EQ("hi", s);
    EXPECT_EQ(2, s.GetLength());

    p = s.GetBufferSetLength(3);
    p[0] = 'a';
    p[1] = 'b';
    p[2] = 'c';
    // An explicit length cuts the text, so the third byte is dropped.
    s.ReleaseBuffer(2);
    EXPECT_EQ("ab", s);

    p = s.GetBufferSetLength(4);
    std::memcpy(p, "wxyz", 4);
    s.ReleaseBuffer();  // no zero byte: the whole buffer
    EXPECT_EQ("wxyz", s);

    // Asking for no room keeps the present text.
    s.GetBuffer(0);
    s.ReleaseBuffer(99);  // longer than the buffer: keeps it
    EXPECT_EQ("wxyz", s);
}

using CStringRange = CountingChecks;

TEST_F(CStringRange, OutOfRangeAccessIsHarmless)
{
    CString s("abc");
    EXPECT_EQ('c', s[2]);
    // Index 3 equals the length and is already out of range, although a C string has its zero byte
    // there.
    EXPECT_EQ('\0', s.GetAt(3));
    EXPECT_EQ('\0', s[-1]);
    s.SetAt(3, 'x');
    s.SetAt(-1, 'x');
    s.SetAt(1, 'B');
    EXPECT_EQ("aBc", s);
    // Two reads and two writes lie outside the text: GetAt(3), s[-1], SetAt(3) and SetAt(-1). The
    // accesses at 2 and 1 must not be reported.
    ExpectReported(4);
    const char* text = s;
    EXPECT_STREQ("aBc", text);
}
