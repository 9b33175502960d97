/*
 * Checks the single-byte case mapping and the character classes, first on hand-picked pairs, then
 * by walking all 256 byte values to see that mappings and classes agree with each other.
 */
#include "platform/base/AnsiCase.h"

#include <gtest/gtest.h>

#include <utility>

TEST(AnsiCase, PairsOfTheCodePage)
{
    const std::pair<unsigned char, unsigned char> pairs[] = {
        {'A', 'a'},
        {'Z', 'z'},
        {0xC4, 0xE4} /* Ä ä */,
        {0xD6, 0xF6} /* Ö ö */,
        {0xDC, 0xFC} /* Ü ü */,
        {0xC0, 0xE0},
        {0xDE, 0xFE},
        {0xD8, 0xF8} /* Ø ø */,
        {0x8A, 0x9A} /* Š š */,
        {0x8C, 0x9C} /* Œ œ */,
        {0x8E, 0x9E} /* Ž ž */,
        {0x9F, 0xFF} /* Ÿ ÿ */,
    };
    for (const auto& [up, low] : pairs) {
        SCOPED_TRACE(static_cast<int>(up));
        EXPECT_EQ(low, AnsiToLower(up));
        EXPECT_EQ(up, AnsiToUpper(low));
        EXPECT_TRUE(IsAnsiUpper(up) && IsAnsiLower(low) && IsAnsiAlpha(up) && IsAnsiAlpha(low));
    }
}

TEST(AnsiCase, WholeTableIsConsistent)
{
    int folded = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<unsigned char>(i);
        if (AnsiToLower(c) != c) {
            ++folded;
            EXPECT_EQ(c, AnsiToUpper(AnsiToLower(c))) << i;
            EXPECT_TRUE(IsAnsiUpper(c)) << i;
        }
        if (AnsiToUpper(c) != c) {
            EXPECT_EQ(c, AnsiToLower(AnsiToUpper(c))) << i;
        }
        if (!IsAnsiAlpha(c)) {
            EXPECT_TRUE(AnsiToLower(c) == c && AnsiToUpper(c) == c) << i;
        }
    }
    // À-Þ is 0xC0 to 0xDE, 31 codes, less × at 0xD7 gives 30; with A-Z and the four others, 60
    // bytes must change.
    EXPECT_EQ(26 + 30 + 4, folded);  // A-Z, À-Þ without ×, and Š Œ Ž Ÿ
}

TEST(AnsiCase, SignsAndLettersWithoutPartner)
{
    for (int c : {0xD7 /* × */, 0xF7 /* ÷ */, 0xDF /* ß */, 0x83 /* ƒ */, 0xB5 /* µ */, int('1'), int('@')}) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_EQ(b, AnsiToUpper(b)) << c;
        EXPECT_EQ(b, AnsiToLower(b)) << c;
    }
    // ß counts as a letter although neither mapping changes it, so a letter cannot be recognised
    // by its case change.
    EXPECT_TRUE(IsAnsiAlpha(0xDF));
    EXPECT_FALSE(IsAnsiAlpha(0xD7));
    EXPECT_FALSE(IsAnsiAlpha(0xF7));
    EXPECT_EQ('\xC4', AnsiToUpper('ä'));  // char overloads take signed bytes
}

TEST(AnsiCase, DigitsAndSpaces)
{
    for (int i = 0; i < 256; ++i) {
        const auto c = static_cast<unsigned char>(i);
        EXPECT_EQ(c >= '0' && c <= '9', IsAnsiDigit(c)) << i;
        // Tab (9) to carriage return (13) and the blank; the no-break space 0xA0 is expected not
        // to count.
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        EXPECT_EQ(space, IsAnsiSpace(c)) << i;
    }
    EXPECT_FALSE(IsAnsiDigit(0xB2));  // superscript two
}
