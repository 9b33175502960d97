// Byte-range locks: they belong to the open file, as on Windows, so that two opens of one file in
// one process stand for two stations.
#include "platform/base/File.h"
#include "platform/base/WinError.h"

#include "FileTestUtil.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr ULONGLONG kHigh = 1ull << 62;  // where the store keeps its private ranges
constexpr ULONGLONG kMaxOffset = (1ull << 63) - 1;

class FileLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_tmp.Path("quendal.vdt");
        ASSERT_TRUE(m_a.Open(m_path.c_str(), OpenFlags()));
        ASSERT_TRUE(m_b.Open(m_path.c_str(), OpenFlags()));
    }
    static UINT OpenFlags()
    {
        return CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone |
               CFile::typeBinary;
    }
    // TRUE when b can lock the range (and then releases it again).
    bool BCanLock(ULONGLONG pos, ULONGLONG count)
    {
        const auto [cause, osError] = ThrownFileError([&] { m_b.LockRange(pos, count); });
        if (cause == -1) {
            m_b.UnlockRange(pos, count);
            return true;
        }
        EXPECT_EQ(CFileException::lockViolation, cause);
        EXPECT_EQ(LONG(ERROR_LOCK_VIOLATION), osError);
        EXPECT_EQ(ERROR_LOCK_VIOLATION, GetLastError());
        return false;
    }

    TempFolder m_tmp;
    std::string m_path;
    CFile m_a, m_b;
};

}  // namespace

TEST_F(FileLock, TwoOpenFilesOfOneProcessConflict)
{
    m_a.LockRange(0, 256);
    EXPECT_FALSE(BCanLock(0, 256));
    EXPECT_FALSE(BCanLock(255, 1));
    EXPECT_TRUE(BCanLock(256, 256));  // the neighbouring block is free
    m_a.UnlockRange(0, 256);
    EXPECT_TRUE(BCanLock(0, 256));
}

TEST_F(FileLock, RangesBeyondTheFileUpToTheLastOffset)
{
    m_a.LockRange(kHigh, 1);
    EXPECT_FALSE(BCanLock(kHigh, 1));
    EXPECT_TRUE(BCanLock(kHigh + 1, kMaxOffset - kHigh));  // up to offset 2^63 - 1
    EXPECT_TRUE(BCanLock(0, kHigh));                       // everything below
    m_a.UnlockRange(kHigh, 1);
    m_a.LockRange(kMaxOffset, 1);
    EXPECT_FALSE(BCanLock(kHigh, kMaxOffset - kHigh + 1));
    m_a.UnlockRange(kMaxOffset, 1);
    // A range that passes the last offset cannot be locked.
    EXPECT_EQ(CFileException::lockViolation, ThrownFileError([&] { m_a.LockRange(kMaxOffset, 2); }).first);
    EXPECT_EQ(CFileException::lockViolation, ThrownFileError([&] { m_a.LockRange(1ull << 63, 1); }).first);
}

TEST_F(FileLock, ClosingAnotherOpenOfTheFileKeepsTheLock)
{
    m_a.LockRange(0, 256);
    {
        CFile other(m_path.c_str(), CFile::modeRead);
        char buf[1];
        other.Read(buf, 1);
        other.Close();
    }
    EXPECT_FALSE(BCanLock(0, 256));
    m_a.Close();  // closing the owner drops it
    EXPECT_TRUE(BCanLock(0, 256));
}

TEST_F(FileLock, LockOfAChildProcessBlocksTheParent)
{
    int toParent[2], toChild[2];
    ASSERT_EQ(0, ::pipe(toParent));
    ASSERT_EQ(0, ::pipe(toChild));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child opens the file itself, as another station would.
        int status = 1;
        CFile own;
        try {
            if (own.Open(m_path.c_str(), CFile::modeReadWrite)) {
                own.LockRange(256, 256);
                own.LockRange(kHigh, 1);
                status = 0;
            }
        } catch (CFileException* e) {
            e->Delete();
        }
        char c = static_cast<char>(status);
        (void)!::write(toParent[1], &c, 1);
        (void)!::read(toChild[0], &c, 1);  // hold the locks until the parent is done
        ::_exit(0);
    }
    char c = 1;
    ASSERT_EQ(1, ::read(toParent[0], &c, 1));
    EXPECT_EQ(0, c);
    EXPECT_FALSE(BCanLock(256, 256));
    EXPECT_FALSE(BCanLock(kHigh, 1));
    EXPECT_TRUE(BCanLock(0, 256));
    (void)!::write(toChild[1], &c, 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(BCanLock(256, 256));  // gone with the child
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}
