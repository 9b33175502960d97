// The one safe rewrite of the program's files: what it leaves on the disk, in which order it
// reaches the disk, and what a failure keeps.
#include "platform/base/SafeFile.h"
#include "platform/base/WinError.h"

#include "ChildWait.h"
#include "FreeNameShim.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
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

// A name given to be replaced as it stands, or only while it is free: also on a file system
// without a rename that keeps a taken name and without hard links.
TEST(SafeFile, ANameReplacedAsItStandsOrOnlyWhileItIsFree)
{
    for (const bool freeNameCalls : {true, false}) {
        SCOPED_TRACE(freeNameCalls ? "the folder's own calls" : "no rename without replace, no link");
        std::optional<WithoutFreeNameCalls> shim;
        if (!freeNameCalls) shim.emplace();
        TempFolder tmp;
        tmp.WriteFile("firm.xlsx", "firm");
        std::filesystem::create_symlink("firm.xlsx", tmp.Path("link.txt"));
        auto write = [&](const std::string& name, SafeTarget target) {
            CSafeFileWriter writer;
            return writer.BeginOsPath(tmp.Path(name), target) && writer.Write("list", 4) && writer.Commit();
        };
        EXPECT_FALSE(write("link.txt", SafeTarget::NewName));
        EXPECT_EQ(ERROR_FILE_EXISTS, GetLastError());
        EXPECT_TRUE(std::filesystem::is_symlink(tmp.Path("link.txt")));
        EXPECT_TRUE(write("new.txt", SafeTarget::NewName));
        EXPECT_EQ("list", tmp.ReadFile("new.txt"));
        EXPECT_TRUE(write("link.txt", SafeTarget::ReplaceName));
        EXPECT_FALSE(std::filesystem::is_symlink(tmp.Path("link.txt")));
        EXPECT_EQ("list", tmp.ReadFile("link.txt"));
        EXPECT_EQ("firm", tmp.ReadFile("firm.xlsx"));
        EXPECT_EQ((std::vector<std::string>{"firm.xlsx", "link.txt", "new.txt"}), Entries(tmp.Path()));
    }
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

// Another station's start sweeps the data folder in the moment between a writer's creation of
// its temporary file and its lock: the sweep, a second process, finds the file unlocked and
// takes it, and the writer makes another, so the save arrives all the same.
std::string g_sweptFolder;
int g_sweeps = 0;
int g_sweptInGap = -1;

void SweepFromAnotherProcess(SafeFileMoment moment, const char*)
{
    if (moment != SafeFileMoment::Created || g_sweeps++ > 0) return;
    const pid_t child = ::fork();
    if (child == 0) {
        SetSafeFileMomentHook(nullptr);
        ::_exit(RemoveStaleTemporaryFiles(g_sweptFolder));
    }
    int status = 0;
    if (child > 0 && WaitOrKill(child, status, 10000) && WIFEXITED(status)) g_sweptInGap = WEXITSTATUS(status);
}

TEST(SafeFile, ASweepBetweenTheCreationAndTheLockLosesNoSave)
{
    TempFolder tmp;
    tmp.WriteFile("data.ini", "[GLOBAL]\r\nArbeitstage=0\r\n");
    g_sweptFolder = tmp.Path();
    g_sweeps = 0;
    g_sweptInGap = -1;
    const SafeFileMomentHook old = SetSafeFileMomentHook(&SweepFromAnotherProcess);
    const BOOL ok = WriteFileSafely(tmp.Path("data.ini").c_str(), CString("[GLOBAL]\r\nArbeitstage=31\r\n"));
    SetSafeFileMomentHook(old);
    EXPECT_EQ(1, g_sweptInGap) << "the sweep found the new file unlocked";
    EXPECT_TRUE(ok);
    EXPECT_EQ("[GLOBAL]\r\nArbeitstage=31\r\n", tmp.ReadFile("data.ini"));
    EXPECT_EQ(std::vector<std::string>{"data.ini"}, Entries(tmp.Path()));
}

// A sweep that holds the writer's new file when the writer comes to lock it (it has taken the
// file and not yet removed it): the writer leaves that file to the sweep and makes another, so
// the removal, which comes before the writer's rename, costs no save.
int g_sweepHolds[2] = {-1, -1};   // the sweep tells that it holds the file
int g_sweepGoesOn[2] = {-1, -1};  // the writer lets it go on to remove it
pid_t g_holdingSweep = -1;
int g_holdingSweepRemoved = -1;

bool ReadByte(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return ::poll(&p, 1, ms) == 1 && ::read(fd, &c, 1) == 1;
}

void SweepWaitsWhileHolding(SafeFileMoment moment, const char*)
{
    if (moment != SafeFileMoment::Sweeping) return;
    if (::write(g_sweepHolds[1], "h", 1) == 1) ReadByte(g_sweepGoesOn[0], 10000);
}

void HoldingSweepAtTheCreation(SafeFileMoment moment, const char*)
{
    if (moment != SafeFileMoment::Created || g_holdingSweep >= 0) return;
    g_holdingSweep = ::fork();
    if (g_holdingSweep == 0) {
        SetSafeFileMomentHook(&SweepWaitsWhileHolding);
        ::_exit(RemoveStaleTemporaryFiles(g_sweptFolder));
    }
    EXPECT_TRUE(ReadByte(g_sweepHolds[0], 10000)) << "the sweep did not take the new file within 10 s";
}

void LetTheSweepEnd()
{
    if (g_holdingSweep <= 0) return;
    int status = 0;
    if (::write(g_sweepGoesOn[1], "g", 1) == 1 && WaitOrKill(g_holdingSweep, status, 10000) && WIFEXITED(status))
        g_holdingSweepRemoved = WEXITSTATUS(status);
    g_holdingSweep = 0;
}

int RenameOnceTheSweepIsDone(const char* from, const char* to)
{
    LetTheSweepEnd();
    return std::rename(from, to);
}

TEST(SafeFile, ANewFileASweepHoldsIsLeftToTheSweep)
{
    TempFolder tmp;
    tmp.WriteFile("data.ini", "[GLOBAL]\r\nArbeitstage=0\r\n");
    g_sweptFolder = tmp.Path();
    g_holdingSweep = -1;
    g_holdingSweepRemoved = -1;
    ASSERT_EQ(0, ::pipe(g_sweepHolds));
    ASSERT_EQ(0, ::pipe(g_sweepGoesOn));
    const SafeFileMomentHook oldHook = SetSafeFileMomentHook(&HoldingSweepAtTheCreation);
    const SafeRenameFunction oldRename = SetSafeRenameFunction(&RenameOnceTheSweepIsDone);
    const BOOL ok = WriteFileSafely(tmp.Path("data.ini").c_str(), CString("[GLOBAL]\r\nArbeitstage=31\r\n"));
    SetSafeRenameFunction(oldRename);
    SetSafeFileMomentHook(oldHook);
    LetTheSweepEnd();  // a writer that never came to its rename
    for (int fd : {g_sweepHolds[0], g_sweepHolds[1], g_sweepGoesOn[0], g_sweepGoesOn[1]}) ::close(fd);
    EXPECT_EQ(1, g_holdingSweepRemoved) << "the sweep removed the file it held";
    EXPECT_TRUE(ok);
    EXPECT_EQ("[GLOBAL]\r\nArbeitstage=31\r\n", tmp.ReadFile("data.ini"));
    EXPECT_EQ(std::vector<std::string>{"data.ini"}, Entries(tmp.Path()));
}

// While a sweep removes a leftover, no writer can take the file as its own.
bool g_writerLockedSweptFile = true;

void TryToLockWhatTheSweepRemoves(SafeFileMoment moment, const char* path)
{
    if (moment != SafeFileMoment::Sweeping) return;
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    g_writerLockedSweptFile = fd < 0 || TryLockWholeFile(fd);
    if (fd >= 0) ::close(fd);
}

TEST(SafeFile, ASweepHoldsTheLeftoverItRemoves)
{
    TempFolder tmp;
    tmp.WriteFile(".data.ini.quendal-tmp.aB3xYz", "left by a killed writer");
    const SafeFileMomentHook old = SetSafeFileMomentHook(&TryToLockWhatTheSweepRemoves);
    EXPECT_EQ(1, RemoveStaleTemporaryFiles(tmp.Path()));
    SetSafeFileMomentHook(old);
    EXPECT_FALSE(g_writerLockedSweptFile);
    EXPECT_TRUE(Entries(tmp.Path()).empty());
}

}  // namespace
