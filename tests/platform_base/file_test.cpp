/*
 * Runs CFile against real files in a temporary folder: opening, reading and writing, names,
 * status, removal and renaming. Much of it pins down how errors of the system come out as a
 * CFileException cause, a Windows error number and the value of GetLastError. ThrownFileError runs
 * a callback and returns cause and error number as a pair, with cause -1 when nothing was thrown.
 * Open and the static GetStatus report failure by their return value instead, so those tests check
 * it directly.
 */
#include "platform/base/File.h"
#include "platform/base/WinError.h"

#include "FileTestUtil.h"
#include "TempFolder.h"
#include "Unprivileged.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One open and its expected outcome; osError is compared with both the exception and GetLastError.
struct OpenCase
{
    const char* what;
    const char* path;  // relative to the temporary folder; "" is the empty path itself
    UINT flags;
    int cause;  // CFileException cause of the failure, 0 when the open succeeds
    LONG osError;
};

}  // namespace

TEST(FileOpen, FailuresGiveCauseAndLastError)
{
    TempFolder tmp;
    // The rows below rely on these two: a plain file that is also tried as a folder, and a folder
    // that is also tried as a file.
    tmp.WriteFile("plain.txt", "x");
    std::filesystem::create_directory(tmp.Path("folder"));
    // A missing file in an existing folder gives 2, a missing or unusable folder on the way gives
    // 3. Opening a folder to read succeeds in POSIX open, so the refusal with 5 needs a check of
    // its own.
    const OpenCase cases[] = {
        {"missing file", "missing.txt", CFile::modeRead, CFileException::fileNotFound, 2},
        {"missing file, write", "missing.txt", CFile::modeReadWrite, CFileException::fileNotFound, 2},
        {"file in a missing folder", "nofolder/data.vdt", CFile::modeRead, CFileException::badPath, 3},
        {"create in a missing folder", "nofolder/data.vdt", CFile::modeCreate | CFile::modeReadWrite,
         CFileException::badPath, 3},
        {"a file used as folder", "plain.txt/x", CFile::modeRead, CFileException::badPath, 3},
        {"a folder opened as file", "folder", CFile::modeRead, CFileException::accessDenied, 5},
        {"a folder opened to write", "folder", CFile::modeReadWrite, CFileException::accessDenied, 5},
        {"the empty path", "", CFile::modeRead, CFileException::badPath, 3},
        {"existing file", "plain.txt", CFile::modeRead, 0, 0},
        {"created file", "new.txt", CFile::modeCreate | CFile::modeWrite, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty path goes in as it is and is not joined to the temporary folder.
        const std::string path = *c.path ? tmp.Path(c.path) : std::string();
        CFile f;
        CFileException e;
        // A value that no row expects, so an error number left over from before cannot pass for
        // the right one.
        SetLastError(12345);
        const BOOL ok = f.Open(path.c_str(), c.flags, &e);
        if (c.cause == 0) {
            EXPECT_TRUE(ok);
            EXPECT_NE(CFile::hFileNull, f.m_hFile);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(CFile::hFileNull, f.m_hFile);
        EXPECT_EQ(c.cause, e.m_cause);
        EXPECT_EQ(c.osError, e.m_lOsError);
        EXPECT_EQ(static_cast<DWORD>(c.osError), GetLastError());
        // The exception carries the path as the caller gave it.
        EXPECT_EQ(CString(path.c_str()), e.m_strFileName);
    }
}

TEST(FileOpen, ReadOnlyFolderAndFileAreAccessDenied)
{
    TempFolder tmp;
    ::chmod(tmp.Path().c_str(), 0777);
    // The surrounding folder is open to everyone, so a refusal can only come from the modes set on
    // the file and on "ro". Permission bits do not hold back root, hence the callback of
    // RunUnprivileged below.
    tmp.WriteFile("ro.txt", "x");
    ::chmod(tmp.Path("ro.txt").c_str(), 0444);
    std::filesystem::create_directory(tmp.Path("ro"));
    ::chmod(tmp.Path("ro").c_str(), 0555);
    // Each step that goes wrong gives its own exit code.
    const int failed = RunUnprivileged([&] {
        CFileException e;
        CFile f;
        if (f.Open(tmp.Path("ro/data.vdt").c_str(), CFile::modeCreate | CFile::modeReadWrite, &e)) return 1;
        if (e.m_cause != CFileException::accessDenied || e.m_lOsError != 5) return 2;
        if (f.Open(tmp.Path("ro.txt").c_str(), CFile::modeReadWrite, &e)) return 3;
        if (e.m_cause != CFileException::accessDenied) return 4;
        // The same file opens for reading, which shows that the refusal before belonged to the
        // write access.
        if (!f.Open(tmp.Path("ro.txt").c_str(), CFile::modeRead, &e)) return 5;
        return 0;
    });
    EXPECT_EQ(0, failed);
}

TEST(FileOpen, CreateTruncatesUnlessNoTruncate)
{
    TempFolder tmp;
    const std::string path = tmp.Path("f.bin");
    tmp.WriteFile("f.bin", "hello");
    {
        // With modeNoTruncate the five bytes of "hello" stay and the position is at the start, not
        // at the end.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                                  CFile::shareDenyNone | CFile::typeBinary);
        EXPECT_EQ(5u, f.GetLength());
        EXPECT_EQ(0u, f.GetPosition());
    }
    {
        // Without modeNoTruncate, modeCreate empties the existing file during the open itself,
        // before any write.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, f.GetLength());
    }
    EXPECT_EQ("", tmp.ReadFile("f.bin"));
}

TEST(FileOpen, ThrowingConstructorAndUnopenedFile)
{
    TempFolder tmp;
    const std::string path = tmp.Path("missing/x");
    // The constructor has no return value for failure, so it throws what Open would have put into
    // the exception.
    EXPECT_EQ(std::make_pair(int(CFileException::badPath), LONG(3)),
              ThrownFileError([&] { CFile f(path.c_str(), CFile::modeRead); }));
    // Reading and locking need an open file; without one they throw invalidFile.
    CFile closed;
    char buf[4];
    EXPECT_EQ(std::make_pair(int(CFileException::invalidFile), LONG(6)),
              ThrownFileError([&] { closed.Read(buf, 4); }));
    EXPECT_EQ(CFileException::invalidFile, ThrownFileError([&] { closed.LockRange(0, 1); }).first);
}

TEST(FileOpen, Cp1252PathIsUtf8OnDisk)
{
    TempFolder tmp;
    // The literal is split because "c" is a hex digit: written in one piece, the escape would read
    // on past "fc".
    const CString path = CString(tmp.Path().c_str()) +
                         "/Zur\xfc"
                         "ck.txt";  // cp1252 u-umlaut
    CFile f(path, CFile::modeCreate | CFile::modeWrite);
    f.Close();
    // The single byte 0xFC of the CString must become the two bytes 0xC3 0xBC in the name on disk.
    EXPECT_TRUE(
        std::filesystem::exists(tmp.Path("Zur\xc3\xbc"
                                         "ck.txt")));
    CFileStatus st;
    // GetStatus has to convert the path in the same way, or it would not find the file just made.
    EXPECT_TRUE(CFile::GetStatus(path, st));
}

TEST(FileIo, ReadWriteSeekAndShortLastBlock)
{
    TempFolder tmp;
    const std::string path = tmp.Path("blocks.vdt");
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    std::string data(300, '\0');
    // Each byte holds the low eight bits of its offset, so the bytes read back tell where they
    // came from.
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<char>(i);
    f.Write(data.data(), static_cast<UINT>(data.size()));
    EXPECT_EQ(300u, f.GetLength());
    EXPECT_EQ(300u, f.GetPosition());

    char block[256];
    EXPECT_EQ(256u, f.Seek(256, CFile::begin));
    // 300 - 256 = 44 bytes are left. Reading less than asked for is no error, and at the end the
    // count is 0.
    EXPECT_EQ(44u, f.Read(block, sizeof block));  // the short last block
    EXPECT_EQ(static_cast<char>(256 & 0xFF), block[0]);
    EXPECT_EQ(0u, f.Read(block, sizeof block));  // at the end

    // The position is 300 after the reads, so going back 290 lands on 10, where the byte is 10
    // too.
    EXPECT_EQ(10u, f.Seek(-290, CFile::current));
    EXPECT_EQ(4u, f.Read(block, 4));
    EXPECT_EQ(10, block[0]);
    EXPECT_EQ(299u, f.Seek(-1, CFile::end));

    // Writing past the end extends the file; the gap reads as zeros.
    f.Seek(512, CFile::begin);
    // One byte at offset 512 makes the length 513.
    f.Write("Z", 1);
    EXPECT_EQ(513u, f.GetLength());
    f.Seek(400, CFile::begin);
    // 513 - 400 = 113 bytes, so the "Z" from offset 512 is at index 112.
    EXPECT_EQ(113u, f.Read(block, sizeof block));
    EXPECT_EQ(0, block[0]);
    EXPECT_EQ('Z', block[112]);

    // A seek before the start throws and leaves the position.
    EXPECT_EQ(std::make_pair(int(CFileException::badSeek), LONG(ERROR_NEGATIVE_SEEK)),
              ThrownFileError([&] { f.Seek(-1, CFile::begin); }));
    // Still at the end, where the last read left it.
    EXPECT_EQ(513u, f.GetPosition());

    f.SeekToBegin();
    EXPECT_EQ(0u, f.GetPosition());
    EXPECT_EQ(513u, f.SeekToEnd());
}

TEST(FileIo, SetLengthCutsAndExtends)
{
    TempFolder tmp;
    CFile f(tmp.Path("len").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    f.Write("abcdef", 6);
    // The position was 6 after the write and must follow the new end, 3.
    f.SetLength(3);
    EXPECT_EQ(3u, f.GetLength());
    EXPECT_EQ(3u, f.GetPosition());
    // Growing adds zero bytes; the old "def" must not come back.
    f.SetLength(8);
    EXPECT_EQ(8u, f.GetLength());
    // Back to the start, as the position after SetLength is not where the text begins.
    f.SeekToBegin();
    char buf[8];
    ASSERT_EQ(8u, f.Read(buf, 8));
    EXPECT_EQ(std::string("abc\0\0\0\0\0", 8), std::string(buf, 8));
    f.Flush();
}

TEST(FileIo, AccessNotGrantedByTheModeIsDenied)
{
    TempFolder tmp;
    tmp.WriteFile("f", "abc");
    // Both objects stay open on the same file while each tries what its mode does not grant.
    CFile reader(tmp.Path("f").c_str(), CFile::modeRead);
    EXPECT_EQ(std::make_pair(int(CFileException::accessDenied), LONG(5)),
              ThrownFileError([&] { reader.Write("x", 1); }));
    EXPECT_EQ(CFileException::accessDenied, ThrownFileError([&] { reader.SetLength(0); }).first);
    CFile writer(tmp.Path("f").c_str(), CFile::modeWrite);
    char c;
    EXPECT_EQ(CFileException::accessDenied, ThrownFileError([&] { writer.Read(&c, 1); }).first);
    // The refused calls changed nothing, and modeWrite without modeCreate did not empty the file
    // either.
    EXPECT_EQ("abc", tmp.ReadFile("f"));
}

TEST(FileIo, FullDiskThrowsDiskFull)
{
    // Linux offers this device, which refuses every write as if the disk were full.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CFile f("/dev/full", CFile::modeWrite);
    char buf[100] = {};
    // The error has to come out of Write itself, not only later when the file is flushed or
    // closed.
    const auto [cause, osError] = ThrownFileError([&] { f.Write(buf, sizeof buf); });
    EXPECT_EQ(CFileException::diskFull, cause);
    EXPECT_EQ(LONG(ERROR_DISK_FULL), osError);
    EXPECT_EQ(ERROR_DISK_FULL, GetLastError());
}

TEST(FileNames, PathNameAndTitle)
{
    TempFolder tmp;
    tmp.WriteFile("quendal.vdt", "");
    // The working folder belongs to the whole process, so it is remembered here for the way back.
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    ASSERT_EQ(0, ::chdir(tmp.Path().c_str()));
    CFile f;
    const BOOL ok = f.Open("./quendal.vdt", CFile::modeRead);
    const CString path = f.GetFilePath();
    // Asked for after the change of folder, as the system may report another spelling than
    // tmp.Path(), for instance with links resolved.
    const CString folder = std::filesystem::current_path().string().c_str();
    // Going back comes before the check of ok: a failing ASSERT leaves the test at once and would
    // strand later tests in the temporary folder.
    ASSERT_EQ(0, ::chdir(cwd));
    ASSERT_TRUE(ok);
    EXPECT_EQ(folder + "/quendal.vdt", path);
    EXPECT_EQ("quendal.vdt", f.GetFileName());
    EXPECT_EQ("quendal", f.GetFileTitle());
    f.Close();
    // Close forgets the path along with the file.
    EXPECT_EQ("", f.GetFilePath());
    // The dot in the folder name must not be taken for an extension, and a leading dot does not
    // start one, so the title is the whole name.
    f.SetFilePath("/a/b.c/.profile");
    EXPECT_EQ(".profile", f.GetFileTitle());
}

TEST(FileStatus, SizeTimeAttributesAndMissing)
{
    TempFolder tmp;
    tmp.WriteFile("data.ini", "12345");
    ::chmod(tmp.Path("data.ini").c_str(), 0444);
    std::filesystem::create_directory(tmp.Path("folder"));
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(tmp.Path("data.ini").c_str(), st));
    EXPECT_EQ(5u, st.m_size);
    // The file was just written, so a minute of tolerance covers a slow run and coarse time
    // stamps.
    EXPECT_NEAR(static_cast<double>(std::time(nullptr)), static_cast<double>(st.m_mtime.GetTime()), 60.0);
    // Mode 0444 has no write bit, which shows as readOnly. The comparison is exact, so no other
    // attribute may be set.
    EXPECT_EQ(CFile::readOnly, st.m_attribute);
    EXPECT_EQ(CString(tmp.Path("data.ini").c_str()), st.m_szFullName);

    ASSERT_TRUE(CFile::GetStatus(tmp.Path("folder").c_str(), st));
    EXPECT_TRUE(st.m_attribute & CFile::directory);

    // A missing entry gives FALSE and no exception; the error number again tells a missing file
    // from a missing folder.
    EXPECT_FALSE(CFile::GetStatus(tmp.Path("none").c_str(), st));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_FALSE(CFile::GetStatus(tmp.Path("none/x").c_str(), st));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());

    CFile f(tmp.Path("data.ini").c_str(), CFile::modeRead);
    CFileStatus own;
    // The member form takes path and size from the open file.
    ASSERT_TRUE(f.GetStatus(own));
    EXPECT_EQ(5u, own.m_size);
    EXPECT_EQ(CString(tmp.Path("data.ini").c_str()), own.m_szFullName);
}

TEST(FileRemoveRename, ThrowOnFailureAndNeverReplace)
{
    TempFolder tmp;
    tmp.WriteFile("a", "A");
    tmp.WriteFile("b", "B");
    const std::string a = tmp.Path("a"), b = tmp.Path("b"), c = tmp.Path("c");

    // POSIX rename would silently replace the target, so the refusal has to be made on purpose.
    // The cause is accessDenied, while the error number names the real reason.
    EXPECT_EQ(std::make_pair(int(CFileException::accessDenied), LONG(ERROR_ALREADY_EXISTS)),
              ThrownFileError([&] { CFile::Rename(a.c_str(), b.c_str()); }));
    EXPECT_EQ("B", tmp.ReadFile("b"));
    EXPECT_EQ(-1, ThrownFileError([&] { CFile::Rename(a.c_str(), c.c_str()); }).first);
    EXPECT_EQ("A", tmp.ReadFile("c"));
    EXPECT_FALSE(std::filesystem::exists(a));
    // The source moved to c just before, so the same call now fails for want of a source.
    EXPECT_EQ(CFileException::fileNotFound,
              ThrownFileError([&] { CFile::Rename(a.c_str(), c.c_str()); }).first);
    // Here the source exists and the folder of the target does not, which gives badPath.
    EXPECT_EQ(CFileException::badPath,
              ThrownFileError([&] { CFile::Rename(c.c_str(), tmp.Path("no/c").c_str()); }).first);

    EXPECT_EQ(-1, ThrownFileError([&] { CFile::Remove(c.c_str()); }).first);
    EXPECT_FALSE(std::filesystem::exists(c));
    EXPECT_EQ(std::make_pair(int(CFileException::fileNotFound), LONG(2)),
              ThrownFileError([&] { CFile::Remove(c.c_str()); }));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    // Remove is for files only; even an empty folder is refused.
    std::filesystem::create_directory(tmp.Path("dir"));
    EXPECT_EQ(CFileException::accessDenied,
              ThrownFileError([&] { CFile::Remove(tmp.Path("dir").c_str()); }).first);
}
