/*
 * Checks the translation of errno values into Win32 codes and CFileException causes, the last
 * error of each thread, and the life of a thrown file exception. Each table row goes from errno to
 * code, from code to cause and from errno straight to cause, so the two routes to a cause must
 * agree. Codes that the table does not produce are checked after it.
 */
#include "platform/base/File.h"
#include "platform/base/WinError.h"

#include "TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

TEST(WinError, ErrnoMapsToWin32CodesAndCauses)
{
    struct Case
    {
        int err;
        DWORD code;
        int cause;
    };
    // Codes are finer than causes in places: EEXIST and EACCES have different codes but share
    // accessDenied. Several errno values can also share one code, as EMFILE and ENFILE do.
    const Case cases[] = {
        {0, ERROR_SUCCESS, CFileException::none},
        {ENOENT, ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ENOTDIR, ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ENFILE, ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {EACCES, ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {EPERM, ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {EROFS, ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {EBADF, ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ESPIPE, ERROR_SEEK, CFileException::badSeek},
        {EIO, ERROR_IO_DEVICE, CFileException::hardIO},
        {EBUSY, ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {EAGAIN, ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ENOSPC, ERROR_DISK_FULL, CFileException::diskFull},
        {EDQUOT, ERROR_DISK_FULL, CFileException::diskFull},
        {EEXIST, ERROR_FILE_EXISTS, CFileException::accessDenied},
        {EINVAL, ERROR_INVALID_PARAMETER, CFileException::genericException},
    };
    for (const auto& c : cases) {
        // Names the errno of the failing row in the message.
        SCOPED_TRACE(c.err);
        EXPECT_EQ(c.code, platform::Win32ErrorFromErrno(c.err));
        EXPECT_EQ(c.cause, CFileException::OsErrorToException(static_cast<LONG>(c.code)));
        EXPECT_EQ(c.cause, CFileException::ErrnoToException(c.err));
    }
    EXPECT_EQ(CFileException::diskFull, CFileException::OsErrorToException(ERROR_HANDLE_DISK_FULL));
    EXPECT_EQ(CFileException::endOfFile, CFileException::OsErrorToException(ERROR_HANDLE_EOF));
    // An unknown code falls back to the generic cause.
    EXPECT_EQ(CFileException::genericException, CFileException::OsErrorToException(-1));
}

TEST(WinError, MissingFolderIsPathNotFound)
{
    TempFolder tmp;
    // ENOENT does not say which part of the path is missing, so the folder decides: tmp exists and
    // "x" is a missing file, while in "no/x" the folder itself is missing.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, platform::Win32ErrorFromErrno(ENOENT, tmp.Path("x").c_str()));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, platform::Win32ErrorFromErrno(ENOENT, tmp.Path("no/x").c_str()));
    // Without a slash the folder is the current one, which exists.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, platform::Win32ErrorFromErrno(ENOENT, "relative-name"));
    // The path refines ENOENT; EACCES keeps its code although "no" is missing.
    EXPECT_EQ(ERROR_ACCESS_DENIED, platform::Win32ErrorFromErrno(EACCES, tmp.Path("no/x").c_str()));
}

TEST(WinError, LastErrorBelongsToTheThread)
{
    SetLastError(ERROR_LOCK_VIOLATION);
    // Starts at a value other than ERROR_SUCCESS, so the check below proves that the thread read
    // its own fresh error and not the one set above.
    DWORD seen = 1;
    std::thread([&] {
        seen = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    }).join();
    EXPECT_EQ(ERROR_SUCCESS, seen);
    EXPECT_EQ(ERROR_LOCK_VIOLATION, GetLastError());
}

TEST(FileException, ThrownFromTheHeapAndDeleted)
{
    try {
        CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, "x.vdt");
    } catch (CException* e) {
        // Caught through the base class pointer, so the cast is what proves the real type.
        auto* fe = dynamic_cast<CFileException*>(e);
        ASSERT_NE(nullptr, fe);
        EXPECT_EQ(CFileException::sharingViolation, fe->m_cause);
        EXPECT_EQ(LONG(ERROR_SHARING_VIOLATION), fe->m_lOsError);
        EXPECT_EQ("x.vdt", fe->m_strFileName);
        // The handler owns the thrown object and has to free it; fe points to the same object and
        // is dead afterwards.
        e->Delete();
    }
    CFileException onStack(CFileException::endOfFile);  // not from the heap: Delete leaves it
    onStack.Delete();
    // Reading the member after Delete shows that the object is still alive.
    EXPECT_EQ(CFileException::endOfFile, onStack.m_cause);
}
