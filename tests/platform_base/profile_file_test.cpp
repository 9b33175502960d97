#include "platform/base/ProfileFile.h"
#include "platform/base/SafeFile.h"
#include "platform/base/WinError.h"

#include "tests/platform_base/ChildWait.h"
#include "tests/platform_base/ExFatMount.h"
#include "tests/platform_base/FreeNameShim.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/platform_base/Unprivileged.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string Read(const char* section, const char* key, const char* def, const std::string& file,
                 DWORD size = 256)
{
    std::string buf(size, '\x7F');
    DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
    return buf.substr(0, n);
}

const char kFixture[] =
    "; a comment=not a key\r\n"
    "[Global]\r\n"
    "Plain=value\r\n"
    "  Spaced  =   a b   \r\n"
    "Quoted=\"  inner  \"\r\n"
    "Single='x'\r\n"
    "HalfQuoted=\"open\r\n"
    "Empty=\r\n"
    "Twice=first\r\n"
    "twice=second\r\n"
    "Equals=a=b\r\n"
    "\xC4nderung=umlaut\r\n"
    "[ Other ]\n"
    "Plain=other\n";

TEST(ProfileFile, ReadsKeysAndSectionsWithWindowsRules)
{
    TempFolder tmp;
    tmp.WriteFile("a.ini", kFixture);
    const std::string f = tmp.Path("a.ini");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Global", "Plain", "value"},        {"GLOBAL", "PLAIN", "value"},
        {"global", "spaced", "a b"},         {"Global", " Spaced ", "a b"},
        {"Global", "Quoted", "  inner  "},   {"Global", "Single", "x"},
        {"Global", "HalfQuoted", "\"open"},  {"Global", "Empty", ""},
        {"Global", "Twice", "first"},        {"Global", "Equals", "a=b"},
        {"Global", "\xE4nderung", "umlaut"}, {"other", "plain", "other"},
        {"Global", "; a comment", "dflt"},   {"Global", "Missing", "dflt"},
        {"Missing", "Plain", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Read(c.section, c.key, "dflt", f)) << c.section << "/" << c.key;

    EXPECT_EQ("dflt", Read("Global", "Missing", "dflt  ", f)) << "trailing blanks of the default go";
    EXPECT_EQ("", Read("Global", "Missing", nullptr, f));
    EXPECT_EQ("dflt", Read("Global", "Plain", "dflt", tmp.Path("none.ini")));
    EXPECT_EQ("val", Read("Global", "Plain", "", f, 4)) << "cut to the buffer";
}

// UTF-16 as it stands: every character of text as one unit (enough for the texts below), with
// the mark first.
std::string Utf16(const std::string& text, bool bigEndian, const std::string& units = std::string())
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](unsigned v) {
        out += bigEndian ? char(v >> 8) : char(v & 0xFF);
        out += bigEndian ? char(v & 0xFF) : char(v >> 8);
    };
    for (unsigned char c : text) unit(c);
    for (size_t i = 0; i + 1 < units.size(); i += 2)
        unit(static_cast<unsigned char>(units[i]) << 8 | static_cast<unsigned char>(units[i + 1]));
    return out;
}

// What an editor saves the settings as is read as the profile functions read it: CR alone as
// the line end, a UTF-8 or UTF-16 mark; and what cannot be read is told apart from a new file.
TEST(ProfileFile, ReadsEveryLineEndAndByteOrderMarkAndTellsAnUnreadableSection)
{
    TempFolder tmp;
    const std::string body = "[GLOBAL]\rOption=geheim\rMode_KASSE=1\r\n\xE4" "Feld=1\nLast=x";
    const std::pair<const char*, std::string> readable[] = {
        {"CR alone", body},
        {"UTF-8 mark", "\xEF\xBB\xBF[GLOBAL]\rOption=geheim\rMode_KASSE=1\r\n\xC3\xA4" "Feld=1\nLast=x"},
        {"UTF-16 LE", Utf16(body, false)},
        {"UTF-16 BE", Utf16(body, true)},
    };
    for (const auto& [name, bytes] : readable) {
        SCOPED_TRACE(name);
        tmp.WriteFile("data.ini", bytes);
        const std::string f = tmp.Path("data.ini");
        EXPECT_EQ("geheim", Read("GLOBAL", "Option", "", f));
        EXPECT_EQ("1", Read("GLOBAL", "Mode_KASSE", "", f));
        EXPECT_EQ("1", Read("GLOBAL", "\xC4" "feld", "", f));
        EXPECT_EQ("x", Read("GLOBAL", "Last", "", f));
        // The readers take a last line without its line end; the check calls it cut, as the
        // writer ends every line.
        const ProfileCheck unended = CheckProfileSection(f, "GLOBAL");
        EXPECT_EQ(ProfileProblem::BrokenLine, unended.problem);
        EXPECT_EQ(5, unended.line);
        EXPECT_TRUE(unended.unended);
        // A write keeps every key and leaves one line per key.
        ASSERT_TRUE(WritePrivateProfileString("GLOBAL", "Neu", "2", f.c_str()));
        EXPECT_EQ("[GLOBAL]\r\nOption=geheim\r\nMode_KASSE=1\r\n\xE4" "Feld=1\r\nLast=x\r\nNeu=2\r\n",
                  tmp.ReadFile("data.ini"));
        EXPECT_EQ(ProfileProblem::None, CheckProfileSection(f, "GLOBAL").problem);
    }
    // A lone surrogate is one unknown character; the line end after it still ends the line.
    tmp.WriteFile("data.ini", Utf16("[GLOBAL]\r\nA=x", false, std::string("\xD8\x3D\x00\x0D\x00\x0A", 6)) +
                                  std::string("B\0=\0y\0", 6));
    EXPECT_EQ("x?", Read("GLOBAL", "A", "", tmp.Path("data.ini")));
    EXPECT_EQ("y", Read("GLOBAL", "B", "", tmp.Path("data.ini")));

    struct Case
    {
        const char* name;
        std::string bytes;
        ProfileProblem problem;
        int line;
    } cases[] = {
        {"no section line", "Option=geheim\r\nMode_KASSE=1\r\n", ProfileProblem::NoSection, 0},
        {"misspelt", "[GLOBL]\r\nOption=geheim\r\n", ProfileProblem::NoSection, 0},
        {"zero byte before the keys", std::string("[GLOBAL]\r\n\0Option=geheim\r\n", 26), ProfileProblem::ZeroByte, 2},
        {"zero byte in the section line", std::string("[GLO\0BAL]\rOption=x\r", 19), ProfileProblem::ZeroByte, 1},
        {"UTF-16 without its mark", std::string("[\0G\0L\0O\0B\0A\0L\0]\0", 16), ProfileProblem::ZeroByte, 1},
        {"only blanks", " \r\n\r\n", ProfileProblem::Blank, 0},
        {"empty", "", ProfileProblem::Blank, 0},
        {"the section without a key (cut after its line)", "[global]\r\n; note\r\n", ProfileProblem::NoKeys, 0},
        {"the section", "[global]\r\nOption=\r\n", ProfileProblem::None, 0},
        {"a second section of the name holding the password",
         "[GLOBAL]\r\nLastChild=1\r\n[global]\r\nOption=$argon2id$x\r\n", ProfileProblem::SecondSection, 3},
        {"a stray section line before the password", "[GLOBAL]\r\nLastChild=1\r\n[Notiz]\r\nOption=$argon2id$x\r\n",
         ProfileProblem::OtherSection, 3},
        {"a stray section line before the section", "[Notiz]\r\n[GLOBAL]\r\nOption=\r\n", ProfileProblem::OtherSection, 1},
        // A key's line cut before its "=" would read as a missing key, its default in its place.
        {"a line cut before its =", "[GLOBAL]\r\nOption=\r\nMagCOM_KASSE\r\nLastChild=0\r\n", ProfileProblem::BrokenLine, 3},
        {"the last line cut", "[GLOBAL]\r\nOption=\r\nAnmeldenRundenMin", ProfileProblem::BrokenLine, 3},
        // The writer ends every line: a last line without its end lost what followed.
        {"cut right after a key's =", "[GLOBAL]\r\nOption=\r\nMode_KASSE2=1\r\nMagCOM_KASSE2=", ProfileProblem::BrokenLine, 4},
        {"cut inside a value", "[GLOBAL]\r\nOption=\r\nJahresurlaub=2", ProfileProblem::BrokenLine, 3},
        {"cut between CR and LF", "[GLOBAL]\r\nOption=\r\nJahresurlaub=25\r", ProfileProblem::None, 0},
        {"blanks after the last line end", "[GLOBAL]\r\nOption=\r\n  ", ProfileProblem::None, 0},
        {"the section line alone, without its end", "[GLOBAL]", ProfileProblem::NoKeys, 0},
        {"comments and blank lines", "[GLOBAL]\r\n; Kasse\r\n  \t\r\nOption=\r\n\r\n ;x\r\n", ProfileProblem::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.WriteFile("data.ini", c.bytes);
        const ProfileCheck check = CheckProfileSection(tmp.Path("data.ini"), "GLOBAL");
        EXPECT_EQ(c.problem, check.problem);
        EXPECT_EQ(c.line, check.line);
    }
    tmp.WriteFile("data.ini", "[GLOBAL]\r\nOption=\r\n[Notiz]\r\n");
    EXPECT_EQ("Notiz", CheckProfileSection(tmp.Path("data.ini"), "GLOBAL").name);
}

// The shared settings are checked at every read of a setting: the check, like a read, steps over
// each line of the file a bounded number of times, never once per line for every line.
TEST(ProfileFile, TheCheckStepsOverEachLineAsOftenAsAReadDoes)
{
    TempFolder tmp;
    constexpr int kKeys = 20000;
    std::string text = "[GLOBAL]\r\n";
    for (int i = 0; i < kKeys; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    tmp.WriteFile("data.ini", text);
    unsigned long long before = CProfileFile::LinesStepped();
    EXPECT_EQ(ProfileProblem::None, CheckProfileSection(tmp.Path("data.ini"), "GLOBAL").problem);
    const unsigned long long check = CProfileFile::LinesStepped() - before;
    before = CProfileFile::LinesStepped();
    EXPECT_EQ("19999", Read("GLOBAL", "Key19999", "", tmp.Path("data.ini")));
    const unsigned long long read = CProfileFile::LinesStepped() - before;
    EXPECT_LE(read, 3u * (kKeys + 1));
    EXPECT_LE(check, read) << "lines stepped over by the check, against a read of the last key";
}

namespace {

std::string g_newFile;
std::vector<std::string> g_seenAtCreation;

void NoteWhatReadersSee(SafeFileMoment moment, const char*)
{
    if (moment != SafeFileMoment::Created) return;
    struct stat st;
    g_seenAtCreation.push_back(::stat(g_newFile.c_str(), &st) == 0 ? "a file of " + std::to_string(st.st_size) + " bytes"
                                                                  : "no file");
    // Another station's start makes the file first.
    if (g_seenAtCreation.size() == 1) {
        std::FILE* other = std::fopen((g_newFile + ".other").c_str(), "wb");
        std::fputs("[GLOBAL]\r\nLastChild=5\r\n", other);
        std::fclose(other);
        std::rename((g_newFile + ".other").c_str(), g_newFile.c_str());
    }
}

}  // namespace

// A file that is not there yet comes into being whole: while its first writer makes it, a
// reader (another station starting) finds no file, never an empty one; a writer that finds it
// made by another meanwhile writes into that one, and neither key is lost.
// Also on a file system without a rename that keeps a taken name and without hard links.
TEST(ProfileFile, AMissingFileIsNeverSeenHalfMade)
{
    for (const bool freeNameCalls : {true, false}) {
        SCOPED_TRACE(freeNameCalls ? "the folder's own calls" : "no rename without replace, no link");
        std::optional<WithoutFreeNameCalls> shim;
        if (!freeNameCalls) shim.emplace();
        TempFolder tmp;
        g_newFile = tmp.Path("data.ini");
        g_seenAtCreation.clear();
        const SafeFileMomentHook old = SetSafeFileMomentHook(&NoteWhatReadersSee);
        const BOOL written = WritePrivateProfileString("GLOBAL", "Option", "", g_newFile.c_str());
        SetSafeFileMomentHook(old);
        ASSERT_TRUE(written);
        ASSERT_FALSE(g_seenAtCreation.empty());
        EXPECT_EQ("no file", g_seenAtCreation[0]);
        EXPECT_EQ("[GLOBAL]\r\nLastChild=5\r\nOption=\r\n", tmp.ReadFile("data.ini"));
        EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(tmp.Path()), {}));
    }
}

// A name that exists is no missing file, whatever keeps it from being opened: it is told with
// what is wrong. Only a name that does not exist is a new folder's file.
TEST(ProfileFile, AFileThatCannotBeOpenedIsNoMissingFile)
{
    TempFolder tmp;
    EXPECT_EQ(ProfileProblem::None, CheckProfileSection(tmp.Path("missing.ini"), "GLOBAL").problem);
    EXPECT_EQ(ProfileProblem::None, CheckProfileSection(tmp.Path("no/data.ini"), "GLOBAL").problem);

    std::filesystem::create_directory(tmp.Path("folder.ini"));
    EXPECT_EQ(ProfileProblem::Folder, CheckProfileSection(tmp.Path("folder.ini"), "GLOBAL").problem);
    std::filesystem::create_symlink(tmp.Path("nowhere.ini"), tmp.Path("dangling.ini"));
    const ProfileCheck dangling = CheckProfileSection(tmp.Path("dangling.ini"), "GLOBAL");
    EXPECT_EQ(ProfileProblem::DanglingLink, dangling.problem);
    EXPECT_EQ(tmp.Path("nowhere.ini"), dangling.name);
    std::filesystem::create_symlink(tmp.Path("loop.ini"), tmp.Path("loop.ini"));
    EXPECT_EQ(ProfileProblem::LinkLoop, CheckProfileSection(tmp.Path("loop.ini"), "GLOBAL").problem);

    // A file this user may not read.
    tmp.WriteFile("secret.ini", "[GLOBAL]\r\nOption=\r\n");
    ::chmod(tmp.Path().c_str(), 0755);
    ::chmod(tmp.Path("secret.ini").c_str(), 0600);
    const int code = RunUnprivileged([&] {
        const ProfileCheck check = CheckProfileSection(tmp.Path("secret.ini"), "GLOBAL");
        return check.problem == ProfileProblem::Unreadable && check.error == ERROR_ACCESS_DENIED ? 0 : 1;
    });
    EXPECT_EQ(0, code) << "100: the rights could not be dropped";
}

TEST(ProfileFile, ListsSectionsAndKeys)
{
    TempFolder tmp;
    tmp.WriteFile("a.ini", "[One]\r\na=1\r\nB=2\r\n[Two]\r\n");
    const std::string f = tmp.Path("a.ini");
    EXPECT_EQ(std::string("One\0Two\0", 8), Read(nullptr, nullptr, "", f));
    EXPECT_EQ(std::string("a\0B\0", 4), Read("one", nullptr, "", f));
    char buf[16];
    DWORD n = GetPrivateProfileSection("One", buf, sizeof buf, f.c_str());
    EXPECT_EQ(std::string("a=1\0B=2\0", 8), std::string(buf, n));
}

TEST(ProfileFile, ReadsIntegers)
{
    TempFolder tmp;
    tmp.WriteFile("a.ini", "[S]\r\nA=12\r\nB= 7x\r\nC=abc\r\nD=0x1F\r\nE=-3\r\nF=\r\n");
    const std::string f = tmp.Path("a.ini");
    EXPECT_EQ(12u, GetPrivateProfileInt("S", "A", 5, f.c_str()));
    EXPECT_EQ(7u, GetPrivateProfileInt("S", "B", 5, f.c_str()));
    EXPECT_EQ(0u, GetPrivateProfileInt("S", "C", 5, f.c_str()));
    EXPECT_EQ(31u, GetPrivateProfileInt("S", "D", 5, f.c_str()));
    EXPECT_EQ(static_cast<UINT>(-3), GetPrivateProfileInt("S", "E", 5, f.c_str()));
    EXPECT_EQ(0u, GetPrivateProfileInt("S", "F", 5, f.c_str()));
    EXPECT_EQ(5u, GetPrivateProfileInt("S", "G", 5, f.c_str()));
}

TEST(ProfileFile, WritesThroughAndKeepsTheRestOfTheFile)
{
    TempFolder tmp;
    tmp.WriteFile("a.ini", "; settings\r\n[GLOBAL]\r\nKomma=,\r\n\r\n[Other]\r\nx=1\r\n");
    const std::string f = tmp.Path("a.ini");

    ASSERT_TRUE(WritePrivateProfileString("global", "KOMMA", ".", f.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Global", "Waehrung", "CHF", f.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("New", "k", "v", f.c_str()));
    // A second reader sees every write at once.
    EXPECT_EQ(".", Read("GLOBAL", "Komma", "", f));
    EXPECT_EQ("CHF", Read("GLOBAL", "waehrung", "", f));
    EXPECT_EQ("; settings\r\n[GLOBAL]\r\nKomma=.\r\nWaehrung=CHF\r\n\r\n[Other]\r\nx=1\r\n[New]\r\nk=v\r\n",
              tmp.ReadFile("a.ini"));

    ASSERT_TRUE(WritePrivateProfileString("GLOBAL", "Komma", nullptr, f.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Other", nullptr, nullptr, f.c_str()));
    EXPECT_EQ("; settings\r\n[GLOBAL]\r\nWaehrung=CHF\r\n\r\n[New]\r\nk=v\r\n", tmp.ReadFile("a.ini"));
}

TEST(ProfileFile, LineBreaksInAWriteCannotMakeASecondKey)
{
    TempFolder tmp;
    const std::string f = tmp.Path("a.ini");
    ASSERT_TRUE(WritePrivateProfileString("S", "Name", "evil\r\nOption=secret\n[X]", f.c_str()));
    EXPECT_EQ("dflt", Read("S", "Option", "dflt", f));
    EXPECT_EQ("evilOption=secret[X]", Read("S", "Name", "", f));
    ASSERT_TRUE(WritePrivateProfileString("S\nT", "K\r\ney", "v", f.c_str()));
    EXPECT_EQ("v", Read("ST", "Key", "", f));
    EXPECT_EQ("[S]\r\nName=evilOption=secret[X]\r\n[ST]\r\nKey=v\r\n", tmp.ReadFile("a.ini"));
}

TEST(ProfileFile, RewriteKeepsTheModeAndLeavesNoTemporaryFile)
{
    TempFolder tmp;
    tmp.WriteFile("a.ini", "[S]\r\nk=1\r\n");
    const std::string f = tmp.Path("a.ini");
    ASSERT_EQ(0, ::chmod(f.c_str(), 0640));
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", f.c_str()));
    struct stat st;
    ASSERT_EQ(0, ::stat(f.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_EQ("2", Read("S", "k", "", f));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path())) entries += e.exists() ? 1 : 0;
    EXPECT_EQ(1, entries);
}

int FailingRename(const char*, const char*)
{
    errno = EIO;
    return -1;
}

TEST(ProfileFile, FailedRenameKeepsTheOldFileAndIsReported)
{
    TempFolder tmp;
    tmp.WriteFile("a.ini", "[S]\r\nk=old\r\n");
    const std::string f = tmp.Path("a.ini");
    SafeRenameFunction old = SetSafeRenameFunction(&FailingRename);
    SetLastError(0);
    BOOL ok = WritePrivateProfileString("S", "k", "new", f.c_str());
    DWORD error = GetLastError();
    SetSafeRenameFunction(old);
    EXPECT_FALSE(ok);
    EXPECT_NE(0u, error);
    EXPECT_EQ("[S]\r\nk=old\r\n", tmp.ReadFile("a.ini"));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path())) entries += e.exists() ? 1 : 0;
    EXPECT_EQ(1, entries) << "the temporary file is removed";
}

TEST(ProfileFile, MissingFolderFailsAndDeletingFromAMissingFileCreatesNothing)
{
    TempFolder tmp;
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", tmp.Path("no/a.ini").c_str()));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, tmp.Path("a.ini").c_str()));
    EXPECT_FALSE(std::filesystem::exists(tmp.Path("a.ini")));
}

TEST(ProfileFile, FindsAFileWhoseNameDiffersInCase)
{
    TempFolder tmp;
    std::filesystem::create_directory(tmp.Path("Daten"));
    tmp.WriteFile("Daten/DATA.INI", "[GLOBAL]\r\nk=copied\r\n");
    const std::string f = tmp.Path("daten/data.ini");
    EXPECT_EQ("copied", Read("GLOBAL", "k", "", f));
    ASSERT_TRUE(WritePrivateProfileString("GLOBAL", "k", "changed", f.c_str()));
    EXPECT_EQ("[GLOBAL]\r\nk=changed\r\n", tmp.ReadFile("Daten/DATA.INI"));
    EXPECT_FALSE(std::filesystem::exists(tmp.Path("daten")));
    // A new file goes into the folder found.
    ASSERT_TRUE(WritePrivateProfileString("GLOBAL", "k", "new", tmp.Path("daten/neu.ini").c_str()));
    EXPECT_EQ("[GLOBAL]\r\nk=new\r\n", tmp.ReadFile("Daten/neu.ini"));
}

// Two processes write 40 keys each into one file at the same time.
void TwoWritersLoseNoKey(const std::string& f)
{
    constexpr int kKeys = 40;
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        pids[p] = ::fork();
        ASSERT_GE(pids[p], 0);
        if (pids[p] == 0) {
            bool ok = true;
            for (int i = 0; i < kKeys; ++i) {
                std::string key = "P" + std::to_string(p) + "K" + std::to_string(i);
                ok = WritePrivateProfileString("GLOBAL", key.c_str(), "1", f.c_str()) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_TRUE(WaitOrKill(pid, status, 60000)) << "a writer did not end within 60 s";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kKeys; ++i) {
            std::string key = "P" + std::to_string(p) + "K" + std::to_string(i);
            EXPECT_EQ("1", Read("GLOBAL", key.c_str(), "", f)) << key;
        }
}

// Stations that write different keys at the same time lose none of them.
TEST(ProfileFile, ConcurrentWritersFromTwoProcessesLoseNoKey)
{
    TempFolder tmp;
    TwoWritersLoseNoKey(tmp.Path("data.ini"));
}

// Six writers that all find the file missing race to create it, round after round, each round
// on a new file r<n>.ini in folder: whoever loses the creation must neither remove nor replace
// the file another has put in its place, and a reader meanwhile finds no file or a whole one,
// never a part of one.
void WritersRaceToCreate(const std::string& folder, int rounds)
{
    constexpr int kWriters = 6;
    // Without flushes to the disk: quicker rounds, and a narrower window for the others.
    struct NoSync
    {
        SafeSyncFunction old = SetSafeSyncFunction([](int) { return 0; });
        ~NoSync() { SetSafeSyncFunction(old); }
    } noSync;
    auto round = [&](int n) { return folder + "/r" + std::to_string(n) + ".ini"; };
    int stop[2];
    ASSERT_EQ(0, ::pipe(stop));
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        ::close(stop[1]);
        int parts = 0;
        for (pollfd p{stop[0], POLLIN, 0}; ::poll(&p, 1, 0) == 0;)
            for (int n = 0; n < rounds; ++n)
                if (CheckProfileSection(round(n), "GLOBAL").problem != ProfileProblem::None) ++parts;
        ::_exit(parts > 100 ? 100 : parts);
    }
    ::close(stop[0]);
    for (int n = 0; n < rounds; ++n) {
        const std::string f = round(n);
        int start[2];
        ASSERT_EQ(0, ::pipe(start));
        pid_t pids[kWriters];
        for (int p = 0; p < kWriters; ++p) {
            pids[p] = ::fork();
            ASSERT_GE(pids[p], 0);
            if (pids[p] == 0) {
                ::close(start[1]);
                char c;
                while (::read(start[0], &c, 1) < 0 && errno == EINTR) {
                }
                const std::string key = "P" + std::to_string(p);
                ::_exit(WritePrivateProfileString("GLOBAL", key.c_str(), "1", f.c_str()) ? 0 : 1);
            }
        }
        ::close(start[0]);
        ::close(start[1]);  // all start at once
        for (pid_t pid : pids) {
            int status = 0;
            ASSERT_TRUE(WaitOrKill(pid, status, 60000)) << "a writer did not end within 60 s";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (int p = 0; p < kWriters; ++p) {
            const std::string key = "P" + std::to_string(p);
            ASSERT_EQ("1", Read("GLOBAL", key.c_str(), "", f)) << key << " in round " << n;
        }
    }
    ::close(stop[1]);
    int status = 0;
    ASSERT_TRUE(WaitOrKill(reader, status, 10000)) << "the reader did not end within 10 s";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "times the reader found a part of a file";
    // Nothing but the files is left in the folder: no temporary file, no writers' lock.
    EXPECT_EQ(rounds, std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Also where the folder's file system has neither a rename that keeps a taken name nor hard
// links (exFAT, FAT, many network shares), as link answers there.
TEST(ProfileFile, WritersRacingToCreateTheFileLoseNoKey)
{
    const struct
    {
        const char* what;
        int linkError;  // 0: the folder's own calls
    } systems[] = {
        {"this folder's file system", 0},
        {"no rename without replace, link refused (EPERM)", EPERM},
        {"no rename without replace, link not supported (EOPNOTSUPP)", EOPNOTSUPP},
    };
    for (const auto& system : systems) {
        SCOPED_TRACE(system.what);
        TempFolder tmp;
        std::optional<WithoutFreeNameCalls> shim;
        if (system.linkError) shim.emplace(system.linkError);
        WritersRaceToCreate(tmp.Path(), 60);
    }
}

// The same on a real exFAT file system, and stations rewriting the file there lose no key.
TEST(ProfileFile, OnExFatTheFileIsMadeWholeAndRewritesLoseNoKey)
{
    ExFatMount exfat;
    if (!exfat.Skipped().empty()) GTEST_SKIP() << exfat.Skipped();
    WritersRaceToCreate(exfat.Path(), 20);
    TwoWritersLoseNoKey(exfat.Path("r0.ini"));
    EXPECT_EQ(20, std::distance(std::filesystem::directory_iterator(exfat.Path()), {}));
}

}  // namespace
