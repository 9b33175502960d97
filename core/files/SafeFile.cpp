/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so
 * readers find either the old or the new content. The order is Begin, Write as often as needed,
 * then Commit, which calls Finish itself if that has not been done. A failed write is remembered
 * until Finish, which then drops the temporary file. Reading a whole file keeps a missing file
 * apart from an unreadable one.
 */
#include "core/files/SafeFile.h"

#include "platform/base/ProfileFile.h"
#include "platform/base/WinError.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SafeRenameFunction g_rename = &std::rename;

// The path as the OS takes it; an existing name that differs only in case stands for a missing
// one (a data folder copied from Windows).
std::string OsPath(LPCTSTR path)
{
    return ProfilePathFromName(path ? path : "");
}

void SetError(int err, const std::string& osPath = std::string())
{
    if (osPath.empty())
        platform::SetLastErrorFromErrno(err ? err : EIO);
    else
        platform::SetLastErrorFromErrno(err ? err : EIO, osPath.c_str());
}

}  // namespace

SafeRenameFunction SetSafeRenameFunction(SafeRenameFunction function)
{
    SafeRenameFunction old = g_rename;
    g_rename = function ? function : &std::rename;
    return old;
}

CSafeFileWriter::~CSafeFileWriter()
{
    Discard();
}

// Drops an unfinished earlier file first, so one writer can serve several targets in turn.
BOOL CSafeFileWriter::Begin(LPCTSTR path)
{
    Discard();
    m_strTarget = path ? path : "";
    const std::string target = OsPath(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The same folder keeps the later rename within one file system. For "daten/a.txt",
        // process 4711 and counter 0 this gives "daten/.a.txt.4711-0.tmp".
        m_temp =
            folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        // O_EXCL refuses an existing name, so no other writer's file is overwritten; only that
        // refusal leads to the next number.
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST) break;
    }
    if (m_fd < 0) {
        SetError(errno, m_temp);
        m_temp.clear();
        return FALSE;
    }
    // The mode given to open is narrowed by the umask, so the old file's permissions are set
    // explicitly.
    if (replacing && ::fchmod(m_fd, old.st_mode & 07777) != 0) {
        SetError(errno);
        Discard();
        return FALSE;
    }
    m_error = 0;
    m_finished = false;
    return TRUE;
}

BOOL CSafeFileWriter::Write(const void* data, size_t size)
{
    if (m_fd < 0 || m_error) return FALSE;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            SetError(m_error);
            return FALSE;
        }
        // A write may take fewer bytes than asked: of 100 bytes with 60 taken, the loop goes on
        // with the last 40.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return TRUE;
}

BOOL CSafeFileWriter::Finish()
{
    // A repeated call after success gives TRUE again; without a begun file it gives FALSE.
    if (m_fd < 0) return m_finished ? TRUE : FALSE;
    int err = m_error;
    // Flushed before the rename, so that a crash cannot leave the new name on incomplete content.
    if (!err && ::fsync(m_fd) != 0) err = errno;
    if (::close(m_fd) != 0 && !err) err = errno;
    m_fd = -1;
    if (err) {
        SetError(err);
        Discard();
        return FALSE;
    }
    m_finished = true;
    return TRUE;
}

BOOL CSafeFileWriter::Commit()
{
    if (!m_finished && !Finish()) return FALSE;
    // A replaced rename function may fail without setting errno; the zero then becomes EIO instead
    // of a stale error.
    errno = 0;
    if (g_rename(m_temp.c_str(), OsPath(m_strTarget).c_str()) != 0) {
        SetError(errno, OsPath(m_strTarget));
        Discard();
        return FALSE;
    }
    m_temp.clear();
    m_finished = false;
    return TRUE;
}

void CSafeFileWriter::Discard()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    // With the name cleared, the destructor has nothing left to delete after a successful Commit.
    m_temp.clear();
    m_finished = false;
}

BOOL WriteFileSafely(LPCTSTR path, const CString& bytes)
{
    CSafeFileWriter writer;
    return writer.Begin(path) && writer.Write(bytes.GetString(), static_cast<size_t>(bytes.GetLength())) &&
           writer.Commit();
}

ReadFileResult ReadWholeFile(LPCTSTR path, CString& bytes)
{
    const std::string osPath = OsPath(path);
    struct stat st;
    // lstat does not follow links, so a link to a missing file counts as unreadable, not as
    // missing.
    if (::lstat(osPath.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return READ_FILE_MISSING;
        SetError(errno, osPath);
        return READ_FILE_UNREADABLE;
    }
    const int fd = ::open(osPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(errno, osPath);
        return READ_FILE_UNREADABLE;
    }
    std::string data;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(errno);
            ::close(fd);
            return READ_FILE_UNREADABLE;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Assigned only after the last read, so the caller's bytes stay unchanged on failure.
    bytes = CString(std::move(data));
    return READ_FILE_OK;
}
