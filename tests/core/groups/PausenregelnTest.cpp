// Break rules: defaults, the file, lookups and the safe rewrite.
#include "platform/base/SafeFile.h"
#include "core/groups/Pausenregeln.h"

#include "tests/core/records/DataFolderFixture.h"

#include <cerrno>

namespace {

using BreakRules = DataFolderTest;

TEST_F(BreakRules, DefaultsWithoutAFile)
{
    CPausenregeln rules;
    EXPECT_TRUE(rules.Load());
    // An open end (-1) excludes the other bound, while a rule with two bounds includes both. At
    // 240 minutes rule 0 (-1 to 240) does not match, so rule 1 (240 to 479) gives 30; rule 2 (479
    // to -1) takes over at 480.
    const std::pair<int, int> cases[] = {{0, 0}, {239, 0}, {240, 30}, {479, 30}, {480, 60}, {900, 60}};
    for (auto [minutes, pause] : cases) EXPECT_EQ(pause, rules.GetBreakMinutes(minutes)) << minutes;
    EXPECT_EQ(3, rules.FindFreeRow());
    EXPECT_FALSE(std::filesystem::exists(DataPath("pausen.txt")));
}

TEST_F(BreakRules, RulesFromTheFile)
{
    // Two lines replace the first two rules, and blanks around a line are tolerated. 300 matches
    // the closed rule 0; 301 falls to the open rule 1, which also wins at 600 because it comes
    // before rule 2.
    WriteData("pausen.txt", "0,300,15,-1\r\n 300,-1,45,-1 \r\n");
    CPausenregeln rules;
    ASSERT_TRUE(rules.Load());
    EXPECT_EQ(15, rules.GetBreakMinutes(300));
    EXPECT_EQ(45, rules.GetBreakMinutes(301));
    // Rule 2 keeps its default but never decides.
    EXPECT_EQ(479, rules.m_nFrom[2]);
    EXPECT_EQ(60, rules.m_nBreak[2]);
    EXPECT_EQ(45, rules.GetBreakMinutes(600));
    EXPECT_EQ(3, rules.FindFreeRow());
}

TEST_F(BreakRules, EmptyFileAndEmptyLine)
{
    WriteData("pausen.txt", "");
    CPausenregeln rules;
    ASSERT_TRUE(rules.Load());
    EXPECT_EQ(30, rules.GetBreakMinutes(300));

    // An empty line: rule 0,0,0,0, which matches only 0 minutes.
    WriteData("pausen.txt", "\r\n5,-1,7\r\n");
    ASSERT_TRUE(rules.Load());
    EXPECT_EQ(0, rules.m_nFrom[0]);
    EXPECT_EQ(0, rules.m_nTo[0]);
    EXPECT_EQ(0, rules.m_nFourth[1]);  // a missing field reads 0
    EXPECT_EQ(7, rules.GetBreakMinutes(8));
    EXPECT_EQ(0, rules.GetBreakMinutes(0));
    // The open rule 5,-1 starts above 5 and rule 2 above 479, so no rule matches and the break is
    // 0.
    EXPECT_EQ(0, rules.GetBreakMinutes(5));
}

TEST_F(BreakRules, BreakNeverExceedsTheWorkedTime)
{
    CPausenregeln rules;
    rules.SetDefaults();
    rules.m_nFrom[0] = 10;
    rules.m_nTo[0] = 100;
    rules.m_nBreak[0] = 45;
    EXPECT_EQ(20, rules.GetBreakMinutes(20));
    EXPECT_EQ(45, rules.GetBreakMinutes(50));
    // With an open start, 0 minutes matches the rule, and the cap at the worked time turns 45 into
    // 0.
    rules.m_nFrom[0] = -1;
    EXPECT_EQ(0, rules.GetBreakMinutes(0));
}

TEST_F(BreakRules, SaveWritesAllHundredRulesAndLoadsThemBack)
{
    CPausenregeln rules;
    rules.SetDefaults();
    const int row = rules.FindFreeRow();
    rules.m_nFrom[row] = 600;
    rules.m_nBreak[row] = 90;
    ASSERT_TRUE(rules.Save());
    const std::string text = ReadData("pausen.txt");
    EXPECT_EQ(0u,
              text.find("-1,240,0,-1\r\n240,479,30,-1\r\n479,-1,60,-1\r\n600,-1,90,-1\r\n-1,-1,0,-1\r\n"));
    // Free rows are written too, so a rule keeps its row number across the round trip.
    EXPECT_EQ(100, std::count(text.begin(), text.end(), '\n'));

    CPausenregeln again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(600, again.m_nFrom[3]);
    EXPECT_EQ(4, again.FindFreeRow());
}

int FailingRename(const char*, const char*)
{
    // Save has to pass this code on, as ERROR_ACCESS_DENIED.
    errno = EACCES;
    return -1;
}

TEST_F(BreakRules, FailedRenameKeepsTheOldFile)
{
    WriteData("pausen.txt", "1,2,3,4\r\n");
    CPausenregeln rules;
    ASSERT_TRUE(rules.Load());
    rules.m_nBreak[0] = 99;
    SafeRenameFunction old = SetSafeRenameFunction(&FailingRename);
    EXPECT_FALSE(rules.Save());
    // Restored before the checks so that later tests rename for real again.
    SetSafeRenameFunction(old);
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ("1,2,3,4\r\n", ReadData("pausen.txt"));
    // No temporary file is left behind: the rules and the settings file.
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(m_tmp.Path("daten")), {}));
}

// A file that exists but cannot be read keeps the rules in memory and is never replaced by the
// defaults.
TEST_F(BreakRules, UnreadableFileIsNeverReplacedByTheDefaults)
{
    // The link's target does not exist, so opening fails although the folder entry is there.
    std::filesystem::create_symlink(m_tmp.Path("nowhere/pausen.txt"), DataPath("pausen.txt"));
    CPausenregeln rules;
    rules.m_nBreak[1] = 33;
    EXPECT_FALSE(rules.Load());
    EXPECT_EQ(33, rules.m_nBreak[1]);
    // After the failed Load, Save must refuse too; a rename would put a plain file in place of the
    // link.
    EXPECT_FALSE(rules.Save());
    EXPECT_TRUE(std::filesystem::is_symlink(DataPath("pausen.txt")));

    std::filesystem::remove(DataPath("pausen.txt"));
    // A missing file, unlike an unreadable one, loads the defaults over the 33 and allows saving
    // again.
    EXPECT_TRUE(rules.Load());
    EXPECT_EQ(30, rules.m_nBreak[1]);
    EXPECT_TRUE(rules.Save());
}

}  // namespace
