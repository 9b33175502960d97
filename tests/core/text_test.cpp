/*
 * Feeds tables of literal inputs to the text helpers and compares the results with expected
 * literals. Fields and Order first copy library results into vectors, so a failed comparison
 * prints the whole list rather than one element. The helpers for currency, decimal separator and
 * visual style keep their settings between calls, so the tests that change them put values back
 * afterwards. Money cases therefore run in a fixture, while tokenizer, list and conversion cases
 * need no set-up. Non-ASCII bytes are written as hex escapes, which keeps the cp1252 input
 * independent of the encoding of the source.
 */
#include "core/text/Convert.h"
#include "core/text/Look.h"
#include "core/text/Money.h"
#include "core/text/StringValueList.h"
#include "core/text/Tenths.h"
#include "core/text/Tokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const CTokenizer& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.m_nCount; ++i) out.push_back(t.GetAt(i).GetString());
    return out;
}

using V = std::vector<std::string>;

// The number of fields is the number of separators plus one, so an empty text gives one empty
// field and "a," gives two. The separator counts as a whole string: "a--b-c" split by "--" keeps
// the single hyphen in "b-c". It is also case-sensitive, as "aXbxc" split by "x" shows.
TEST(Tokenizer, Split)
{
    struct Case
    {
        const char* text;
        const char* sep;
        V fields;
    } cases[] = {
        {"a,,b", ",", {"a", "", "b"}},   {"", ",", {""}},
        {"a,", ",", {"a", ""}},          {",", ",", {"", ""}},
        {"1,2,3", ",", {"1", "2", "3"}}, {"a--b-c", "--", {"a", "b-c"}},
        {"aXbxc", "x", {"aXb", "c"}},    {"no separator", ";", {"no separator"}},
    };
    for (const Case& c : cases) {
        CTokenizer t;
        EXPECT_EQ(static_cast<int>(c.fields.size()), t.Split(c.text, c.sep)) << c.text;
        EXPECT_EQ(c.fields, Fields(t)) << c.text;
    }
    CTokenizer t("x;y", ";");
    // Two fields have the indexes 0 and 1. Reading just outside, at -1 or 2, must give an empty
    // text, not fail.
    EXPECT_EQ("", std::string(t.GetAt(-1)));
    EXPECT_EQ("", std::string(t.GetAt(2)));
    // Unlike the separator in Split, Find ignores case: "Y" matches the field "y" at index 1.
    EXPECT_EQ(1, t.Find("Y"));
    EXPECT_EQ(-1, t.Find("z"));
}

// In both modes a separator inside quotes belongs to the field. The modes differ on inner quotes:
// SplitQuoted reduces the tripled quotes around x to a bare x, while SplitCsv removes the outer
// pair and leaves a doubled quote inside the field doubled. A quote that is never closed runs to
// the end of the text, so "open;field" stays one field.
TEST(Tokenizer, SplitQuotedAndCsv)
{
    struct Case
    {
        const char* text;
        bool csv;
        V fields;
    } cases[] = {
        {"\"a\";\"b;c\";\"d\"", false, {"a", "b;c", "d"}},
        {"\"only\"", false, {"only"}},
        {"\"\"\"x\"\"\"", false, {"x"}},
        {"\"a\";\"b\";\"\"", false, {"a", "b", ""}},
        {"a;\"b;c\";d", true, {"a", "b;c", "d"}},
        {"\"x\"\"y\";;", true, {"x\"\"y", "", ""}},
        {"", true, {""}},
        {"\"open;field", true, {"open;field"}},
    };
    for (const Case& c : cases) {
        CTokenizer t;
        int n = c.csv ? t.SplitCsv(c.text, ';') : t.SplitQuoted(c.text, ';');
        EXPECT_EQ(static_cast<int>(c.fields.size()), n) << c.text;
        EXPECT_EQ(c.fields, Fields(t)) << c.text;
    }
}

// Pins the two settings to "EUR" and "," so that expected texts don't depend on what ran before.
// Called without an argument, the setting functions read; with one, they write. The separator is
// read as a char but written as a string, hence the two-element array, whose second element stays
// 0 as terminator.
class MoneyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_currency = CurrencySymbol();
        m_separator[0] = DecimalSeparator();
        CurrencySymbol("EUR");
        DecimalSeparator(",");
    }
    void TearDown() override
    {
        CurrencySymbol(m_currency);
        DecimalSeparator(m_separator);
    }
    CString m_currency;
    char m_separator[2] = {0, 0};
};

// Values are tenths, so 125 is "12,5". A whole number drops its ",0" unless the second argument is
// TRUE. The sign needs care at -5, where the integer part is 0 and can't carry the minus. The
// smallest int is written as -2147483647 - 1 because 2147483648 doesn't fit an int, and it can't
// be negated in an int for formatting either.
TEST_F(MoneyTest, TenthsOfADay)
{
    struct Case
    {
        int value;
        BOOL always;
        const char* text;
    } const cases[] = {
        {125, FALSE, "12,5"}, {120, FALSE, "12"}, {120, TRUE, "12,0"}, {-5, FALSE, "-0,5"},
        {-30, FALSE, "-3"},   {-30, TRUE, "-3,0"}, {0, TRUE, "0,0"},    {-2147483647 - 1, TRUE, "-214748364,8"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.text, FormatTenths(c.value, c.always).GetString()) << c.value;
    EXPECT_STREQ("<red>-2,5", FormatRed(FormatTenths(-25, TRUE)).GetString());
}

// Amounts are whole cents with two digits after the separator: 5 becomes "0,05", and -99 keeps its
// minus before the zero. There is no grouping of thousands, so 100000 gives "1000,00". An empty
// unit must leave no trailing blank.
TEST_F(MoneyTest, Formats)
{
    struct Case
    {
        int cents;
        const char* money;
        const char* cents2;
    } cases[] = {
        {1234, "12,34 EUR", "12,34"},       {5, "0,05 EUR", "0,05"}, {-5, "-0,05 EUR", "-0,05"},
        {-1234, "-12,34 EUR", "-12,34"},    {0, "0,00 EUR", "0,00"}, {-99, "-0,99 EUR", "-0,99"},
        {100000, "1000,00 EUR", "1000,00"}, {7, "0,07 EUR", "0,07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.money, std::string(FormatMoney(c.cents)));
        EXPECT_EQ(c.cents2, std::string(FormatCents(c.cents, "")));
    }
    EXPECT_EQ("-2,50 h", std::string(FormatCents(-250, "h")));
    EXPECT_EQ("12,50 EUR/h", std::string(FormatMoneyForEdit(1250, "EUR/h")));
    EXPECT_EQ("8 Stunden", std::string(FormatNumberUnit(8, "Stunden")));
    // Formatting reads the settings at the time of the call, so changing them in mid-test is
    // enough. TearDown puts the earlier ones back.
    DecimalSeparator(".");
    CurrencySymbol("CHF");
    EXPECT_EQ("12.34 CHF", std::string(FormatMoney(1234)));
    // Here the value counts ten-thousandths. Trailing zeros go, but two decimals stay: -123000 is
    // -12.3000 and prints as "-12.30", while 50 is 0.0050 and prints as "0.005". A null unit acts
    // like an empty one.
    EXPECT_EQ("12.3456", std::string(FormatFixed4(123456, "")));
    EXPECT_EQ("-12.30 kg", std::string(FormatFixed4(-123000, "kg")));
    EXPECT_EQ("0.005", std::string(FormatFixed4(50, nullptr)));
}

// The parse of a typed amount by the setting's separator.
TEST_F(MoneyTest, ParsesByTheSeparatorSetting)
{
    // The two columns hold the cents expected for the same text under either separator. "12,345"
    // is 12.345 with a comma, rounded to 1235, but twelve thousand with a point, giving 1234500.
    // The other sign isn't always grouping: under a comma, "1.234" is read as 1234, yet "12.05" as
    // 12.05. Halves round away from zero (0,125 to 13, -0,125 to -13), text without a number gives
    // 0, and amounts too large for an int stop at its limits.
    struct Case
    {
        const char* text;
        int withComma;
        int withPoint;
    } cases[] = {
        {"1.234,56", 123456, 334},  // with ".": two decimal points, read as the plain rule reads it
        {"1234,56", 123456, 123456},
        {"12,345", 1235, 1234500},
        {"1.234", 123400, 123},
        {"12.05", 1205, 1205},
        {"1,234.56", 156, 123456},  // with ",": as the plain rule
        {"12,5", 1250, 1250},
        {"-0,50", -50, -50},
        {"-12,50 EUR", -1250, -1250},
        {"abc", 0, 0},
        {"", 0, 0},
        {"7", 700, 700},
        {"0,125", 13, 12500},
        {"-0,125", -13, -12500},
        {"0,994", 99, 99400},
        {"9,995", 1000, 999500},
        {"9.995", 999500, 1000},
        {"1.234.567,89", 123456789, 334},
        {"99999999999", 2147483647, 2147483647},
        {"-99999999999", -2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.withComma, ParseMoney(c.text, ',')) << c.text << " with ,";
        EXPECT_EQ(c.withPoint, ParseMoney(c.text, '.')) << c.text << " with .";
    }
    // Without a second argument ParseMoney takes the separator from the setting, so the comma now
    // groups.
    DecimalSeparator(".");
    EXPECT_EQ(1234500, ParseMoney("12,345"));
}

TEST(Numbers, RoundingAndTrailingNumbers)
{
    // Halves round away from zero on both sides of it. IsTwoDecimalExact works with a tolerance:
    // 1.231 is 0.001 away from 1.23 and passes, 1.234 is 0.004 away and doesn't.
    EXPECT_DOUBLE_EQ(1.24, RoundTo2Decimals(1.235));
    EXPECT_DOUBLE_EQ(-1.24, RoundTo2Decimals(-1.235));
    EXPECT_DOUBLE_EQ(1.23, RoundTo2Decimals(1.2349));
    EXPECT_TRUE(IsTwoDecimalExact(1.231));
    EXPECT_FALSE(IsTwoDecimalExact(1.234));
    EXPECT_EQ(3, RoundToInt(2.6));
    EXPECT_EQ(2, RoundToInt(2.4));

    // No digits give 0, and letters after the number don't hide it. In "a12b34" the later run of
    // digits counts, but in "x 1 2", where just a blank parts the runs, it is the first.
    struct Case
    {
        const char* text;
        int number;
    } cases[] = {
        {"Word", 0}, {"123", 123}, {"Name 12", 12}, {"Nr 12a", 12}, {"a12b34", 34}, {"", 0}, {"x 1 2", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.number, ParseTrailingNumber(c.text)) << c.text;
}

// SortIndexByText returns an array the caller owns, and the unique_ptr for int[] releases it with
// delete[]. Null becomes an empty vector.
std::vector<int> Order(const CStringArray& a)
{
    std::unique_ptr<int[]> index(SortIndexByText(a));
    if (!index) return {};
    return std::vector<int>(index.get(), index.get() + a.GetSize());
}

// The yardstick for SortIndexByText: sorts the indexes, not the names, with the library's stable
// sort and a comparison that ignores case.
std::vector<int> PlainOrder(const CStringArray& a)
{
    std::vector<int> v(static_cast<size_t>(a.GetSize()));
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
    std::stable_sort(v.begin(), v.end(),
                     [&a](int x, int y) { return a.GetAt(x).CompareNoCase(a.GetAt(y)) < 0; });
    return v;
}

// A list of 100 names or more comes out in order, equal names in their old order.
TEST(SortIndexByText, OrdersLongListsStably)
{
    // Indexes 0 to 95 are "Zoe", 96 to 98 are spellings of Anna and 99 is "Tom". As case doesn't
    // count, "ANNA" at 97 must stay between its neighbours, which gives 96, 97, 98, 99 and then 0,
    // 1.
    CStringArray names;
    for (int i = 0; i < 96; ++i) names.Add("Zoe");
    for (int i = 0; i < 3; ++i) names.Add(i == 1 ? "ANNA" : "Anna");
    names.Add("Tom");
    std::vector<int> order = Order(names);
    ASSERT_EQ(100u, order.size());
    EXPECT_EQ((std::vector<int>{96, 97, 98, 99, 0, 1}), std::vector<int>(order.begin(), order.begin() + 6));
    EXPECT_EQ(PlainOrder(names), order);

    // The fixed seed makes a failure repeatable. With case ignored there are 26 * 3 = 78 possible
    // names, so lists of 99 or more must contain equal ones and put stability to the test. The
    // sizes lie on both sides of 100.
    std::mt19937 random(7);
    for (int n : {2, 99, 100, 101, 500}) {
        CStringArray list;
        for (int i = 0; i < n; ++i) {
            std::string name;
            name += static_cast<char>((random() % 2 ? 'A' : 'a') + random() % 26);
            name += static_cast<char>('a' + random() % 3);
            list.Add(CString(name.c_str()));
        }
        EXPECT_EQ(PlainOrder(list), Order(list)) << n;
    }
    // A single name gives null instead of an array of one index.
    CStringArray one;
    one.Add("x");
    EXPECT_EQ(nullptr, std::unique_ptr<int[]>(SortIndexByText(one)).get());
}

TEST(StringValueList, FindSortAndRanges)
{
    CStringValueList list;
    list.Add("M\xFCller", 3);
    list.Add("anna", 1);
    // The number is stored as its decimal text, which is why GetText finds "42" after sorting.
    list.AddNumber(42, 7);
    list.Add("Zander", 2);
    EXPECT_EQ(1, list.FindText("ANNA"));
    EXPECT_EQ(0, list.FindText("M\xDCLLER")) << "cp1252 letters fold too";
    EXPECT_EQ(2, list.FindNumber(42));
    EXPECT_EQ(3, list.FindValue(2));
    EXPECT_EQ(-1, list.FindValue(99));
    // Sorting moves the values along with their texts: 42, anna, Müller, Zander now carry 7, 1, 3,
    // 2.
    EXPECT_TRUE(list.Sort());
    EXPECT_EQ("42", std::string(list.GetText(0)));
    EXPECT_EQ(7u, list.GetValue(0));
    EXPECT_EQ("anna", std::string(list.GetText(1)));
    EXPECT_EQ(1u, list.GetValue(1));
    EXPECT_EQ(2u, list.GetValue(3));
    // With four entries, index 4 is one past the end. Reads outside the range give "" or 0, writes
    // are ignored and RemoveAt reports FALSE.
    EXPECT_EQ("", std::string(list.GetText(4)));
    EXPECT_EQ(0u, list.GetValue(-1));
    list.SetText(9, "ignored");
    EXPECT_FALSE(list.RemoveAt(4));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(3, list.GetCount());

    CStringPairList pairs;
    pairs.Add("b", "zwei");
    pairs.Add("A", "eins");
    // This index is from before the sort. Sorting goes by the first text without regard to case
    // and takes the second along, so "eins" ends up at 0.
    EXPECT_EQ(0, pairs.FindSecond("ZWEI"));
    pairs.Sort();
    EXPECT_EQ("eins", std::string(pairs.GetSecond(0)));
}

TEST(Convert, BetweenAnsiWideAndUtf8)
{
    EXPECT_EQ("\xC3\xA4\xE2\x82\xAC", std::string(AnsiToUtf8("\xE4\x80")));
    EXPECT_EQ("\xE4\x80", std::string(Utf8ToAnsi("\xC3\xA4\xE2\x82\xAC")));
    // The arrow's three bytes become a single "?". The literal is split because b is a hex digit
    // and would otherwise be read as part of the escape.
    EXPECT_EQ("a?b", std::string(Utf8ToAnsi("a\xE2\x86\x92"
                                            "b")))
        << "outside cp1252";
    EXPECT_EQ("a?b", std::string(Utf8ToAnsi("a\xC3"
                                            "b")))
        << "a broken sequence";
    EXPECT_EQ(u"\u00e4\u20ac", AnsiToWide("\xE4\x80"));
    // Half a surrogate pair yields nothing at all, not a "?".
    EXPECT_EQ("", std::string(WideToAnsi(std::u16string(1, u'\xD800'))));
    // This character needs two 16-bit units, which the way back must join into one four-byte
    // sequence.
    EXPECT_EQ("\xF0\x9F\x98\x80", std::string(WideToUtf8(Utf8ToWide("\xF0\x9F\x98\x80"))));
    EXPECT_EQ("", std::string(Utf8ToAnsi("")));
}

TEST(Look, SwitchesAndVersion)
{
    EXPECT_TRUE(IsWindowsVistaOrLater());
    EXPECT_FALSE(IsWindowsXP());
    // The level found here is put back below, since it would otherwise carry over into later
    // tests. An argument of 0 still answers 2, whereas DialogControlConversion takes 0 as a real
    // value.
    int level = VisualStyleLevel();
    EXPECT_EQ(2, VisualStyleLevel(2));
    EXPECT_EQ(2, VisualStyleLevel(0));
    VisualStyleLevel(level);
    EXPECT_EQ(1, DialogControlConversion());
    EXPECT_EQ(0, DialogControlConversion(0));
    DialogControlConversion(1);
}

}  // namespace
