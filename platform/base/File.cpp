/*
 * Carries out CFile calls on a POSIX descriptor and reports failures as Win32 codes. Open sets
 * m_hFile and m_strFileName together; the reading, writing, seeking and locking calls check the
 * handle first and put the stored path in their exceptions. Errors end in ThrowCode, which sets
 * the last error and throws, while Open, the GetStatus pair and LengthOf answer through their
 * return values. Paths from callers pass through OsPath on their way to the system, and FullPath
 * makes the form that is stored. Close and Abort both return the object to its unopened state,
 * ready for another Open.
 */
#include "platform/base/File.h"

#include "platform/base/System.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string OsPath(LPCTSTR path)
{
    return codepage::Cp1252ToUtf8(path ? path : "");
}

// The path made absolute against the current folder (not normalised further).
CString FullPath(LPCTSTR path)
{
    if (!path || !*path || path[0] == '/') return CString(path);
    std::vector<char> cwd(PATH_MAX + 1);
    DWORD n = GetCurrentDirectory(static_cast<DWORD>(cwd.size()), cwd.data());
    // A result as large as the buffer means it was too small. The folder can change between the
    // two calls, so the second result is checked again, and a failure leaves the path as given.
    if (n >= cwd.size()) {
        cwd.resize(n);
        n = GetCurrentDirectory(static_cast<DWORD>(cwd.size()), cwd.data());
    }
    if (n == 0 || n >= cwd.size()) return CString(path);
    // With the current folder /home/u, "././a.txt" becomes /home/u/a.txt, while "../a.txt" keeps
    // its dots as /home/u/../a.txt.
    while (path[0] == '.' && path[1] == '/') {
        path += 2;
        while (*path == '/') path++;
    }
    CString full(cwd.data());
    if (full.GetLength() == 0 || full[full.GetLength() - 1] != '/') full += '/';
    full += path;
    return full;
}

// The last name of a path.
CString LastName(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

// readOnly follows the owner's write bit, not what this process may do. A folder .cache with mode
// 0755 gives directory | hidden, 0x10 + 0x02 = 0x12.
BYTE Attributes(const struct stat& st, const CString& fullName)
{
    BYTE attr = CFile::normal;
    if (S_ISDIR(st.st_mode)) attr |= CFile::directory;
    if (!(st.st_mode & S_IWUSR)) attr |= CFile::readOnly;
    const CString name = LastName(fullName);
    if (name.GetLength() > 0 && name[0] == '.' && name != "." && name != "..") attr |= CFile::hidden;
    return attr;
}

void FillStatus(const struct stat& st, const CString& fullName, CFileStatus& status)
{
    status.m_ctime = CTime(st.st_ctime);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    status.m_attribute = Attributes(st, fullName);
    status.m_szFullName = fullName;
}

// An open-file-description lock or unlock of [pos, pos + count); FALSE with errno on failure.
bool OfdLock(int fd, short type, ULONGLONG pos, ULONGLONG count)
{
    // Subtracting from the limit keeps the test from overflowing, as pos + count could. The caller
    // must handle a count of 0, because count - 1 would wrap and the range be refused.
    constexpr ULONGLONG kMaxOffset = static_cast<ULONGLONG>(INT64_MAX);
    if (pos > kMaxOffset || count - 1 > kMaxOffset - pos) {
        errno = EINVAL;
        return false;
    }
    struct flock fl
    {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(pos);
    fl.l_len = static_cast<off_t>(count);
    fl.l_pid = 0;
    int r;
    do r = ::fcntl(fd, F_OFD_SETLK, &fl);
    while (r < 0 && errno == EINTR);
    return r == 0;
}

[[noreturn]] void ThrowCode(DWORD code, const CString& fileName)
{
    SetLastError(code);
    CFileException::ThrowOsError(static_cast<LONG>(code), fileName);
}

// Reads until nCount bytes or the end of the file; read(p, n, done) reads the next bytes, fail(e)
// throws for an errno value.
template <class ReadFn, class FailFn>
UINT ReadFully(void* lpBuf, UINT nCount, ReadFn read, FailFn fail)
{
    auto* p = static_cast<char*>(lpBuf);
    UINT done = 0;
    // One read may give fewer bytes than asked for, so the loop goes on until a read returns 0.
    // With 10 bytes wanted and reads of 6 and 0, the result is 6.
    while (done < nCount) {
        const ssize_t r = read(p + done, nCount - done, done);
        if (r < 0) {
            if (errno == EINTR) continue;
            // fail must not return, or the negative r would be added to done.
            fail(errno);
        }
        if (r == 0) break;
        done += static_cast<UINT>(r);
    }
    return done;
}

}  // namespace

CFile::CFile(int hFile) : m_hFile(hFile) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // The exception exists before the attempt so that Open can fill it in. On success it is freed;
    // on failure it goes to the catcher, who calls Delete.
    CFileException* e = new CFileException;
    if (!CFile::Open(lpszFileName, nOpenFlags, e)) throw e;
    e->Delete();
}

CFile::~CFile()
{
    // A descriptor wrapped by CFile(int) has m_bCloseOnDelete FALSE and stays open here. Close and
    // Abort do not look at that flag and close it too.
    if (m_hFile != hFileNull && m_bCloseOnDelete) CFile::Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // A file still open is closed first, so a failed Open leaves the object closed rather than on
    // its old file.
    if (m_hFile != hFileNull) CFile::Abort();
    m_strFileName.Empty();

    const std::string osPath = OsPath(lpszFileName);
    int oflags = O_CLOEXEC;  // a started program never inherits the program's files
    DWORD code = ERROR_SUCCESS;
    switch (nOpenFlags & 3) {
        case modeRead:
            oflags |= O_RDONLY;
            break;
        case modeWrite:
            oflags |= O_WRONLY;
            break;
        case modeReadWrite:
            oflags |= O_RDWR;
            break;
        default:
            code = ERROR_INVALID_PARAMETER;
    }
    if (nOpenFlags & modeCreate) {
        oflags |= O_CREAT;
        // Truncation needs modeCreate: modeNoTruncate alone changes nothing, and without
        // modeCreate the file must exist already.
        if (!(nOpenFlags & modeNoTruncate)) oflags |= O_TRUNC;
    }
    if (osPath.empty()) code = ERROR_PATH_NOT_FOUND;

    int fd = -1;
    if (code == ERROR_SUCCESS) {
        do fd = ::open(osPath.c_str(), oflags, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            code = platform::Win32ErrorFromErrno(errno, osPath.c_str());
        } else {
            // A folder opens without error for reading, so it can be caught only after the open.
            struct stat st
            {
            };
            if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // a folder is no file
                ::close(fd);
                fd = -1;
                code = ERROR_ACCESS_DENIED;
            }
        }
    }
    if (fd < 0) {
        SetLastError(code);
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(code));
            pError->m_lOsError = static_cast<LONG>(code);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = FullPath(lpszFileName);
    return TRUE;
}

void CFile::Close()
{
    int err = 0;
    // On Linux the descriptor is gone even when close reports EINTR, so that counts as closed;
    // trying again could close a descriptor that another thread has just been given.
    if (m_hFile != hFileNull && ::close(m_hFile) != 0 && errno != EINTR) err = errno;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    const CString name = m_strFileName;
    m_strFileName.Empty();
    if (err) ThrowCode(platform::Win32ErrorFromErrno(err), name);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull) ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::CheckOpen() const
{
    if (m_hFile == hFileNull) ThrowCode(ERROR_INVALID_HANDLE, m_strFileName);
}

void CFile::ThrowErrno(int err) const
{
    // A descriptor that is open but not for this kind of access: Windows says access denied.
    const DWORD code =
        err == EBADF && m_hFile != hFileNull ? ERROR_ACCESS_DENIED : platform::Win32ErrorFromErrno(err);
    ThrowCode(code, m_strFileName);
}

UINT CFile::ReadAt(ULONGLONG offset, void* lpBuf, UINT nCount)
{
    CheckOpen();
    if (offset > static_cast<ULONGLONG>(INT64_MAX)) ThrowCode(ERROR_INVALID_PARAMETER, m_strFileName);
    // pread takes the offset with each call, so a continued read must add done, and the
    // descriptor's own position stays put.
    return ReadFully(lpBuf, nCount, [&](char* p, UINT n, UINT done) {
        return ::pread(m_hFile, p, n, static_cast<off_t>(offset + done));
    }, [this](int e) { ThrowErrno(e); });
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    CheckOpen();
    return ReadFully(lpBuf, nCount, [&](char* p, UINT n, UINT) { return ::read(m_hFile, p, n); },
                     [this](int e) { ThrowErrno(e); });
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    const auto* p = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        const ssize_t r = ::write(m_hFile, p + done, nCount - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        // With bytes still to write, a result of 0 would repeat the loop forever, so it is treated
        // as a full disk.
        if (r == 0) ThrowCode(ERROR_DISK_FULL, m_strFileName);
        done += static_cast<UINT>(r);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckOpen();
    int whence;
    switch (nFrom) {
        case begin:
            whence = SEEK_SET;
            break;
        case current:
            whence = SEEK_CUR;
            break;
        case end:
            whence = SEEK_END;
            break;
        default:
            ThrowCode(ERROR_INVALID_PARAMETER, m_strFileName);
    }
    const off_t r = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (r < 0) {
        if (errno == EINVAL) ThrowCode(ERROR_NEGATIVE_SEEK, m_strFileName);
        if (errno == EOVERFLOW) ThrowCode(ERROR_SEEK, m_strFileName);
        ThrowErrno(errno);
    }
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    struct stat st
    {
    };
    if (::fstat(m_hFile, &st) != 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    CheckOpen();
    if (dwNewLen > static_cast<ULONGLONG>(INT64_MAX)) ThrowCode(ERROR_INVALID_PARAMETER, m_strFileName);
    int r;
    do r = ::ftruncate(m_hFile, static_cast<off_t>(dwNewLen));
    while (r < 0 && errno == EINTR);
    if (r < 0) {
        // Not open for writing
        if (errno == EINVAL || errno == EBADF) ThrowCode(ERROR_ACCESS_DENIED, m_strFileName);
        ThrowErrno(errno);
    }
    // ftruncate does not move the position: after a cut from 500 to 100 bytes while at 500, the
    // next write would land at 500 and leave a gap.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
    const off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(r);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull) return;
    // EINVAL and EROFS come from descriptors that cannot be synced, such as pipes, and do not
    // count as failures.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

// Every failure of OfdLock comes out as ERROR_LOCK_VIOLATION, a range beyond the limit as well as
// one held elsewhere.
void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    CheckOpen();
    if (dwCount == 0) return;
    if (!OfdLock(m_hFile, F_WRLCK, dwPos, dwCount)) ThrowCode(ERROR_LOCK_VIOLATION, m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    CheckOpen();
    if (dwCount == 0) return;
    if (!OfdLock(m_hFile, F_UNLCK, dwPos, dwCount)) ThrowCode(ERROR_LOCK_VIOLATION, m_strFileName);
}

void platform::LockRangeShared(CFile& file, ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (file.m_hFile == CFile::hFileNull) ThrowCode(ERROR_INVALID_HANDLE, CString());
    if (dwCount == 0) return;
    // A shared lock over a range that this same open file holds exclusively replaces that lock, as
    // both belong to one open file description.
    if (!OfdLock(file.m_hFile, F_RDLCK, dwPos, dwCount)) ThrowCode(ERROR_LOCK_VIOLATION, file.GetFilePath());
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

CString CFile::GetFileName() const
{
    return LastName(m_strFileName);
}

CString CFile::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot in first place is part of the name: .profile stays whole, while a.tar.gz gives a.tar.
    return dot > 0 ? name.Left(dot) : name;
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    m_strFileName = lpszNewName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    struct stat st
    {
    };
    if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0) {
        SetLastError(m_hFile == hFileNull ? ERROR_INVALID_HANDLE : platform::Win32ErrorFromErrno(errno));
        return FALSE;
    }
    FillStatus(st, m_strFileName, rStatus);
    return TRUE;
}

ULONGLONG CFile::LengthOf(const CFile* pOpenFile, LPCTSTR lpszFileName)
{
    // A given file that turns out to be closed or unreadable counts as 0; the path is not tried in
    // its place.
    if (pOpenFile) {
        try {
            return pOpenFile->GetLength();
        } catch (CFileException* e) {
            e->Delete();
            return 0;
        }
    }
    CFileStatus status;
    if (!GetStatus(lpszFileName, status)) return 0;
    return static_cast<ULONGLONG>(status.m_size);
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    const std::string osPath = OsPath(lpszFileName);
    struct stat st
    {
    };
    if (osPath.empty() || ::stat(osPath.c_str(), &st) != 0) {
        SetLastError(osPath.empty() ? ERROR_PATH_NOT_FOUND
                                    : platform::Win32ErrorFromErrno(errno, osPath.c_str()));
        return FALSE;
    }
    FillStatus(st, FullPath(lpszFileName), rStatus);
    return TRUE;
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    const std::string osPath = OsPath(lpszFileName);
    if (::unlink(osPath.c_str()) != 0)
        ThrowCode(platform::Win32ErrorFromErrno(errno, osPath.c_str()), lpszFileName);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    const std::string from = OsPath(lpszOldName);
    const std::string to = OsPath(lpszNewName);
    // RENAME_NOREPLACE makes the check for an existing target and the rename one step in the file
    // system.
    int r = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        // The file system cannot refuse to replace by itself.
        struct stat st
        {
        };
        if (::lstat(to.c_str(), &st) == 0) {
            errno = EEXIST;
        } else {
            r = ::rename(from.c_str(), to.c_str());
        }
    }
    if (r == 0) return;
    // Saved before the lstat below can overwrite it.
    const int err = errno;
    if (err == EEXIST) ThrowCode(ERROR_ALREADY_EXISTS, lpszOldName);
    struct stat st
    {
    };
    // The code is worked out for the name at fault: the old one if it is missing, else the new
    // one, whose folder may be what is missing.
    const bool sourceMissing = ::lstat(from.c_str(), &st) != 0;
    ThrowCode(platform::Win32ErrorFromErrno(err, sourceMissing ? from.c_str() : to.c_str()), lpszOldName);
}
