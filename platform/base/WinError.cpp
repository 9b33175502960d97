/*
 * Keeps a last error for each thread and translates errno values into Win32 codes.
 * SetLastErrorFromErrno converts, stores and returns the code in one step. The forms that take a
 * path also look at the file system, because ENOENT alone does not tell a missing file from a
 * missing folder.
 */
#include "platform/base/WinError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {
// Each thread has its own copy, so no lock is needed and a failure in one thread does not disturb
// another.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// TRUE when the folder part of path exists and is a folder (or the path has no folder part).
bool ParentFolderExists(const char* osPath)
{
    // Trailing slashes are dropped first so that the last name is found: "/a/b/" becomes "/a/b"
    // and the folder checked is "/a". A null path counts as having no folder part.
    std::string path(osPath ? osPath : "");
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return true;  // relative to the current folder
    // For "/x" the slash is at 0 and substr would give an empty string, so the root is named
    // outright.
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat st
    {
    };
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

namespace platform {

DWORD Win32ErrorFromErrno(int err)
{
    // Several errno values can share one code, so the mapping cannot be reversed. A value not
    // listed becomes ERROR_GEN_FAILURE, so an unknown failure is not mistaken for success.
    switch (err) {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case EBUSY:
        case ETXTBSY:
            return ERROR_SHARING_VIOLATION;
        case EAGAIN:
        case EDEADLK:
        case ENOLCK:
            return ERROR_LOCK_VIOLATION;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EPIPE:
            return ERROR_BROKEN_PIPE;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ERROR_DISK_FULL;
        case ENOSYS:
            return ERROR_CALL_NOT_IMPLEMENTED;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ELOOP:
            return ERROR_CANT_RESOLVE_FILENAME;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case ESPIPE:
            return ERROR_SEEK;
        case EIO:
            return ERROR_IO_DEVICE;
        case ENXIO:
        case ENODEV:
            return ERROR_NOT_READY;
        case ETIMEDOUT:
            return ERROR_TIMEOUT;
        case EOPNOTSUPP:
            return ERROR_NOT_SUPPORTED;
        default:
            return ERROR_GEN_FAILURE;
    }
}

DWORD Win32ErrorFromErrno(int err, const char* osPath)
{
    // The folder is checked after the failure, so the answer reflects the file system at this
    // moment. stat may change errno, but err is already a copy.
    if (err == ENOENT && !ParentFolderExists(osPath)) return ERROR_PATH_NOT_FOUND;
    return Win32ErrorFromErrno(err);
}

DWORD SetLastErrorFromErrno(int err)
{
    const DWORD code = Win32ErrorFromErrno(err);
    // Success does not pass through here by itself: err 0 would store ERROR_SUCCESS over an
    // earlier code.
    SetLastError(code);
    return code;
}

DWORD SetLastErrorFromErrno(int err, const char* osPath)
{
    const DWORD code = Win32ErrorFromErrno(err, osPath);
    SetLastError(code);
    return code;
}

}  // namespace platform
