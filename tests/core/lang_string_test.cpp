/*
 * Checks that texts are loaded and formatted in the current language and fall back to German when
 * a translation does not fit. The language, its table and the date format index belong to the
 * whole process, so tests that change them put them back. The fixture writes a small language file
 * and loads it before each of its tests.
 */
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class LangStringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
        char folder[] = "/tmp/langstringXXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        m_file = std::string(folder) + "/lang.ini";
        // The texts are separated by # in the order of languages 0 to 3. The last one has %s on
        // purpose, to clash with the German %d.
        std::ofstream(m_file, std::ios::binary)
            << "item=Zusatzfeld %d#Extra veld %d#Extra field %d#Champ %s\r\n";
        ASSERT_TRUE(GetLanguageTable().Load(m_file.c_str()));
        m_oldLanguage = CurrentLanguage();
    }
    void TearDown() override
    {
        CurrentLanguage(m_oldLanguage);
        GetLanguageTable().Clear();
        std::remove(m_file.c_str());
        // The folder can be removed only once the file in it is gone.
        std::remove(m_file.substr(0, m_file.rfind('/')).c_str());
    }
    int m_oldLanguage = 0;
    std::string m_file;
};

TEST_F(LangStringTest, LoadStringTranslatesOnlyForOtherLanguages)
{
    CLangString s;
    CurrentLanguage(0);
    ASSERT_TRUE(s.LoadString(IDS_ZUSATZFELD));
    EXPECT_EQ("Zusatzfeld %d", s);
    CurrentLanguage(2);
    ASSERT_TRUE(s.LoadString(IDS_ZUSATZFELD));
    EXPECT_EQ("Extra field %d", s);

    CLangString unchanged("keep");
    // An unknown id fails and leaves the old text in place.
    EXPECT_FALSE(unchanged.LoadString(65000));
    EXPECT_EQ("keep", unchanged);
}

TEST_F(LangStringTest, FormatFallsBackToGermanWhenTheConversionsDiffer)
{
    CLangString s;
    CurrentLanguage(1);
    s.Format(IDS_ZUSATZFELD, 1);
    EXPECT_EQ("Extra veld 1", s);
    CurrentLanguage(3);  // "Champ %s" would read the number as a text
    s.Format(IDS_ZUSATZFELD, 1);
    EXPECT_EQ("Zusatzfeld 1", s);

    CLangString kept("kept");
    kept.Format(65000u, 1);
    EXPECT_EQ("kept", kept);
}

// What counts is the kind and order of the arguments read. Width, precision and surrounding text
// are ignored, and %% reads nothing, but a * reads an extra argument and %I64d a wider one.
TEST(FormatConversions, CompareKindsWidthsAndOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        BOOL same;
    } cases[] = {
        {"%d und %s", "%i and %s", TRUE},
        {"%02d:%02d", "%2d.%02d h", TRUE},
        {"%d %s", "%s %d", FALSE},
        {"%d", "%d %d", FALSE},
        {"%d", "%I64d", FALSE},
        {"%*d", "%d", FALSE},
        {"100%% %d", "%d %%", TRUE},
        {"%.2f", "%g", TRUE},
        {"%d", "%q", FALSE},
        {"", "", TRUE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.same, SameFormatConversions(c.a, c.b)) << c.a << " / " << c.b;
}

TEST(DateFormatIndex, IsProcessWide)
{
    int old = GetDateFormatIndex();
    SetDateFormatIndex(4);
    EXPECT_EQ(4, GetDateFormatIndex());
    SetDateFormatIndex(old);
}

TEST(CurrentLanguage, RefusesOutOfRange)
{
    int old = CurrentLanguage();
    EXPECT_EQ(3, CurrentLanguage(3));
    // A refused value leaves the language alone, and the call returns the one still in force.
    EXPECT_EQ(3, CurrentLanguage(7));
    EXPECT_EQ(3, CurrentLanguage(-1));
    CurrentLanguage(old);
}

}  // namespace

namespace {

// The program's string table is compiled from the resource script and linked into the core.
TEST(StringTable, HoldsTheGermanTexts)
{
    EXPECT_STREQ("Zusatzfeld %d", FindResourceString(IDS_ZUSATZFELD));
    EXPECT_STREQ("%02d:%02d Uhr", FindResourceString(IDS_TIME_FORMAT));
}

}  // namespace
