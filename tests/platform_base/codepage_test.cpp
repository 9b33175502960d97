/*
 * Checks that narrow literals are compiled to CP1252 bytes, which the round trip relies on, and
 * that conversion to and from UTF-8 keeps the text or reports a loss through ok.
 */
#include "platform/base/codepage.h"

#include <gtest/gtest.h>

TEST(Charset, NarrowLiteralsAreCp1252Bytes)
{
    const char* s = "ä";
    ASSERT_EQ(1u, std::char_traits<char>::length(s));
    EXPECT_EQ(0xE4, static_cast<unsigned char>(s[0]));
    EXPECT_EQ(std::string("\x80"), std::string("€"));
}

TEST(Codepage, RoundTripsThroughUtf8)
{
    const std::string ansi = "Zurück € „x“ Ä ß";
    const std::string utf8 = codepage::Cp1252ToUtf8(ansi);
    // The literal is split before "ck" because c is a hex digit and would extend the escape \xBC.
    EXPECT_EQ("Zur\xC3\xBC" "ck \xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C \xC3\x84 \xC3\x9F", utf8);
    bool ok = false;
    EXPECT_EQ(ansi, codepage::Utf8ToCp1252(utf8, &ok));
    EXPECT_TRUE(ok);
}

TEST(Codepage, UnrepresentableAndBrokenInputBecomesQuestionMark)
{
    bool ok = true;
    // U+4E2D (CJK) and a lone continuation byte.
    EXPECT_EQ("a?b?", codepage::Utf8ToCp1252("a\xE4\xB8\xAD" "b\x80", &ok));
    EXPECT_FALSE(ok);
}
