// The one safe rewrite of the program's files: what it leaves on the disk, in which order it
// reaches the disk, and what a failure keeps.
#include "platform/base/SafeFile.h"
#include "platform/base/WinError.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every entry of a folder.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeFile, ReplacesTheFileKeepingItsModeAndLeavesNothingElse)
{
    TempFolder tmp;
    tmp.WriteFile("mode.txt", "old");
    ::chmod(tmp.Path("mode.txt").c_str(), 0640);
    tmp.WriteFile("real.txt", "old");
    std::filesystem::create_symlink(tmp.Path("real.txt"), tmp.Path("link.txt"));
    tmp.WriteFile("CASE.TXT", "old");
    struct Case
    {
        const char* what;
        std::string written;   // the name given
        std::string replaced;  // the file that holds the new bytes
        unsigned mode;         // 0: as the umask gives
    } cases[] = {
        {"a new file", "new.txt", "new.txt", 0},
        {"an existing file keeps its mode", "mode.txt", "mode.txt", 0640},
        {"a link is written through", "link.txt", "real.txt", 0},
        {"a name that differs in case", "case.txt", "CASE.TXT", 0},
    };
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileSafely(tmp.Path(c.written).c_str(), CString("new bytes")));
        EXPECT_EQ("new bytes", tmp.ReadFile(c.replaced));
        struct stat st;
        ASSERT_EQ(0, ::stat(tmp.Path(c.replaced).c_str(), &st));
        EXPECT_EQ(c.mode ? c.mode : 0666u & ~mask, st.st_mode & 07777u);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(tmp.Path("link.txt")));
    EXPECT_EQ((std::vector<std::string>{"CASE.TXT", "link.txt", "mode.txt", "new.txt", "real.txt"}),
              Entries(tmp.Path()));
}

std::vector<std::string> g_steps;

std::string PathOf(int fd)
{
    char path[PATH_MAX] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

int RecordingSync(int fd)
{
    g_steps.push_back("sync " + PathOf(fd));
    return ::fsync(fd);
}

int RecordingRename(const char* from, const char* to)
{
    g_steps.push_back(std::string("rename ") + from + " " + to);
    return std::rename(from, to);
}

// The bytes are on the disk before the rename, and the rename before the write returns.
TEST(SafeFile, FileFlushedThenRenamedThenFolderFlushed)
{
    TempFolder tmp;
    tmp.WriteFile("a.txt", "old");
    const std::string folder = std::filesystem::canonical(tmp.Path()).string();
    g_steps.clear();
    const SafeSyncFunction oldSync = SetSafeSyncFunction(&RecordingSync);
    const SafeRenameFunction oldRename = SetSafeRenameFunction(&RecordingRename);
    const BOOL ok = WriteFileSafely(tmp.Path("a.txt").c_str(), CString("new"));
    SetSafeSyncFunction(oldSync);
    SetSafeRenameFunction(oldRename);
    ASSERT_TRUE(ok);
    ASSERT_EQ(3u, g_steps.size());
    const std::string temp = g_steps[0].substr(5);
    EXPECT_EQ(0u, temp.find(folder + "/.a.txt.")) << temp;
    EXPECT_EQ("rename " + temp + " " + tmp.Path("a.txt"), g_steps[1]);
    EXPECT_EQ("sync " + folder, g_steps[2]);
}

int FailingRename(const char*, const char*)
{
    errno = EACCES;
    return -1;
}

TEST(SafeFile, FailuresKeepTheOldFileAndAreReported)
{
    TempFolder tmp;
    tmp.WriteFile("a.txt", "old");
    const SafeRenameFunction old = SetSafeRenameFunction(&FailingRename);
    SetLastError(0);
    const BOOL ok = WriteFileSafely(tmp.Path("a.txt").c_str(), CString("new"));
    const DWORD error = GetLastError();
    SetSafeRenameFunction(old);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ERROR_ACCESS_DENIED, error);
    EXPECT_EQ("old", tmp.ReadFile("a.txt"));

    // A writer given up before its commit leaves the old file too.
    {
        CSafeFileWriter writer;
        ASSERT_TRUE(writer.Begin(tmp.Path("a.txt").c_str()));
        ASSERT_TRUE(writer.Write("new", 3));
        ASSERT_TRUE(writer.Finish());
    }
    EXPECT_EQ("old", tmp.ReadFile("a.txt"));
    EXPECT_EQ(std::vector<std::string>{"a.txt"}, Entries(tmp.Path()));

    // A missing folder.
    EXPECT_FALSE(WriteFileSafely(tmp.Path("no/a.txt").c_str(), CString("new")));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
}

}  // namespace
