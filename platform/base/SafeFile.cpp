#include "platform/base/SafeFile.h"

#include "platform/base/ProfileFile.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int RenameNoReplace(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::atomic<SafeRenameFunction> g_rename{&std::rename};
std::atomic<SafeSyncFunction> g_sync{&::fsync};
std::atomic<SafeFreeNameFunction> g_renameNoReplace{&RenameNoReplace};
std::atomic<SafeFreeNameFunction> g_link{&::link};
std::atomic<SafeFileMomentHook> g_momentHook{nullptr};

void AtMoment(SafeFileMoment moment, const std::string& osPath)
{
    if (const SafeFileMomentHook hook = g_momentHook.load()) hook(moment, osPath.c_str());
}

void SetError(int err, const std::string& osPath = std::string())
{
    if (osPath.empty())
        platform::SetLastErrorFromErrno(err ? err : EIO);
    else
        platform::SetLastErrorFromErrno(err ? err : EIO, osPath.c_str());
}

// The folder part of a path, with its "/"; empty for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Six letters and digits that differ between calls, processes and stations.
std::string UniqueSuffix()
{
    static std::atomic<unsigned long long> counter{0};
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    unsigned long long x =
        (static_cast<unsigned long long>(::getpid()) << 40) ^ static_cast<unsigned long long>(ts.tv_nsec) ^
        (static_cast<unsigned long long>(ts.tv_sec) << 20) ^ (counter++ * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < 6; ++i, x /= 62) s += kChars[x % 62];
    return s;
}

// Flushes the folder's entries (the rename) to the disk; file systems that cannot do that for
// a folder count as done.
int SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    if (g_sync.load()(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
    ::close(fd);
    return err;
}

// An open-file-description lock over the whole file: it lives as long as this descriptor, is
// seen by other processes and stations, and ends with the process however it ends.
bool LockWhole(int fd)
{
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A read lock over the whole file without waiting: no writer can take its lock while it is
// held. False when another holds the file, and when the folder cannot tell: what cannot be told
// apart from a live file stays.
bool HoldAgainstWriters(int fd)
{
    struct flock lock{};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether the path still names the file open as fd (no link followed).
bool PathNamesFile(const std::string& path, int fd)
{
    struct stat open, now;
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &now) == 0 && open.st_ino == now.st_ino &&
           open.st_dev == now.st_dev;
}

// The lock that every writer of a new file under one name holds while it places it, on
// ".<name>.quendal-tmp.create" beside it. Its holder removes it once the file is in place; a
// writer that waited for it finds it gone from its name and takes the one there now. One that a
// killed writer left is of the temporary form, so a sweep removes it with the others.
class CreatorsLock
{
public:
    explicit CreatorsLock(const std::string& target)
    {
        const std::string folder = FolderOf(target);
        m_path = folder + "." + target.substr(folder.size()) + kSafeFileTemporaryMarker + kSafeFileCreatorsLockSuffix;
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (m_fd < 0) return;
            struct flock lock{};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            int locked;
            while ((locked = ::fcntl(m_fd, F_OFD_SETLKW, &lock)) != 0 && errno == EINTR) {
            }
            // A folder without locks places without it, as its rewrites do.
            if (locked != 0 && errno != ENOLCK && errno != EINVAL && errno != EOPNOTSUPP) {
                const int err = errno;
                ::close(m_fd);
                m_fd = -1;
                errno = err;
                return;
            }
            if (PathNamesFile(m_path, m_fd)) return;
            ::close(m_fd);
            m_fd = -1;
        }
        errno = EAGAIN;
    }
    ~CreatorsLock()
    {
        if (m_fd < 0) return;
        ::unlink(m_path.c_str());
        ::close(m_fd);
    }
    CreatorsLock(const CreatorsLock&) = delete;
    CreatorsLock& operator=(const CreatorsLock&) = delete;
    // False with errno set when it could not be taken.
    bool Held() const { return m_fd >= 0; }

private:
    std::string m_path;
    int m_fd = -1;
};

// Puts from under the name to only while that is free; false with errno EEXIST when it is taken.
// Under the creators' lock: by a rename that keeps a taken name, else by a hard link (the
// temporary name then removed), else, on a file system that has neither, by a plain rename once
// the name is seen free. The lock keeps every other writer of a new file out in between, and a
// rewrite only ever replaces a file that is there, so that rename replaces nothing either.
bool PlaceUnderFreeName(const std::string& from, const std::string& to)
{
    const CreatorsLock lock(to);
    if (!lock.Held()) return false;
    if (g_renameNoReplace.load()(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (g_link.load()(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT) return false;
    return g_rename.load()(from.c_str(), to.c_str()) == 0;
}

bool IsSuffixChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool TryLockWholeFile(int fd)
{
    return LockWhole(fd);
}

std::string NewTemporaryPath(const std::string& osPath)
{
    const std::string folder = FolderOf(osPath);
    const std::string base = osPath.substr(folder.size());
    for (;;) {
        const std::string suffix = UniqueSuffix();
        if (suffix == kSafeFileCreatorsLockSuffix) continue;
        std::string path = folder + "." + base + kSafeFileTemporaryMarker + suffix;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return path;
    }
}

bool IsSafeFileTemporaryName(const std::string& name)
{
    constexpr size_t kSuffix = 6;
    const size_t marker = std::strlen(kSafeFileTemporaryMarker);
    if (name.size() < 2 + marker + kSuffix || name[0] != '.' ||
        name.compare(name.size() - kSuffix - marker, marker, kSafeFileTemporaryMarker) != 0)
        return false;
    for (size_t i = name.size() - kSuffix; i < name.size(); ++i)
        if (!IsSuffixChar(name[i])) return false;
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& osFolder, const std::string& forName)
{
    const std::string prefix = "." + forName + kSafeFileTemporaryMarker;
    DIR* dir = ::opendir(osFolder.empty() ? "." : osFolder.c_str());
    if (!dir) return 0;
    const std::string folder = osFolder.empty() || osFolder.back() == '/' ? osFolder : osFolder + "/";
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsSafeFileTemporaryName(name)) continue;
        if (!forName.empty() && (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0))
            continue;
        const std::string path = folder + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Held until it is gone: a writer that created the file but has not locked it yet finds
        // it taken (or, once locked, no longer at its name) and makes another.
        if (HoldAgainstWriters(fd) && PathNamesFile(path, fd)) {
            AtMoment(SafeFileMoment::Sweeping, path);
            if (::unlink(path.c_str()) == 0) ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

SafeRenameFunction SetSafeRenameFunction(SafeRenameFunction function)
{
    return g_rename.exchange(function ? function : &std::rename);
}

SafeSyncFunction SetSafeSyncFunction(SafeSyncFunction function)
{
    return g_sync.exchange(function ? function : &::fsync);
}

SafeFreeNameFunction SetSafeRenameNoReplaceFunction(SafeFreeNameFunction function)
{
    return g_renameNoReplace.exchange(function ? function : &RenameNoReplace);
}

SafeFreeNameFunction SetSafeLinkFunction(SafeFreeNameFunction function)
{
    return g_link.exchange(function ? function : &::link);
}

SafeFileMomentHook SetSafeFileMomentHook(SafeFileMomentHook hook)
{
    return g_momentHook.exchange(hook);
}

CSafeFileWriter::~CSafeFileWriter()
{
    Discard();
}

BOOL CSafeFileWriter::Begin(LPCTSTR path)
{
    const BOOL ok = BeginOsPath(ProfilePathFromName(path ? path : ""));
    m_strTarget = path ? path : "";
    return ok;
}

BOOL CSafeFileWriter::BeginOsPath(const std::string& osPath, SafeTarget target)
{
    Discard();
    m_strTarget = CString(codepage::Utf8ToCp1252(osPath));
    m_target = osPath;
    m_mode = target;
    // A link is written through: its target is the file replaced.
    struct stat link;
    char resolved[PATH_MAX];
    if (target == SafeTarget::FollowLink && ::lstat(m_target.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::realpath(m_target.c_str(), resolved))
        m_target = resolved;
    const std::string folder = FolderOf(m_target);
    const std::string base = m_target.substr(folder.size());
    if (base.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    struct stat old;
    const bool replacing = target == SafeTarget::ReplaceName
                               ? ::lstat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)
                               : target == SafeTarget::FollowLink && ::stat(m_target.c_str(), &old) == 0 &&
                                     S_ISREG(old.st_mode);
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temp = NewTemporaryPath(m_target);
        // Created with 0666 so that a new file gets the mode the user's umask gives.
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            err = errno;
            if (err == EEXIST) continue;
            break;
        }
        AtMoment(SafeFileMoment::Created, m_temp);
        // Held while the file is written, so that a start that sweeps leftovers passes it by. A
        // sweep may have come between the creation and the lock: then the file is held by it or
        // already gone from its name, and another is made. A folder without locks writes
        // unlocked.
        const bool locked = LockWhole(m_fd);
        const int lockError = errno;
        if ((locked || (lockError != EAGAIN && lockError != EACCES)) && PathNamesFile(m_temp, m_fd)) break;
        ::close(m_fd);
        m_fd = -1;
        err = EEXIST;
    }
    if (m_fd < 0) {
        SetError(err, m_temp);
        m_temp.clear();
        return FALSE;
    }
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
        p += n;
        size -= static_cast<size_t>(n);
    }
    return TRUE;
}

BOOL CSafeFileWriter::Finish()
{
    if (m_fd < 0) return m_finished ? TRUE : FALSE;
    int err = m_error;
    if (!err && g_sync.load()(m_fd) != 0) err = errno;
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
    // A file still open is flushed but closed only after the rename: its lock covers it to the end.
    if (!m_finished) {
        if (m_fd < 0) return FALSE;
        int err = m_error;
        if (!err && g_sync.load()(m_fd) != 0) err = errno;
        if (err) {
            SetError(err);
            Discard();
            return FALSE;
        }
    }
    errno = 0;
    if (m_mode == SafeTarget::NewName ? !PlaceUnderFreeName(m_temp, m_target)
                                      : g_rename.load()(m_temp.c_str(), m_target.c_str()) != 0) {
        SetError(errno, m_target);
        Discard();
        return FALSE;
    }
    m_temp.clear();
    m_finished = false;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (const int err = SyncFolder(FolderOf(m_target))) {
        SetError(err);
        return FALSE;
    }
    return TRUE;
}

void CSafeFileWriter::Discard()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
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
    const std::string osPath = ProfilePathFromName(path ? path : "");
    struct stat st;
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
    bytes = CString(std::move(data));
    return READ_FILE_OK;
}
