/*
 * Builds CFileException objects and maps error numbers to their causes. An errno value is first
 * turned into a Win32 code and then, through OsErrorToException, into a cause, so the switch there
 * is the one table to change. Everything thrown is made with new, and the catcher releases it with
 * Delete.
 */
#include "platform/base/File.h"
#include "platform/base/WinError.h"

#include <new>

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

int CFileException::OsErrorToException(LONG lOsError)
{
    switch (static_cast<DWORD>(lOsError)) {
        case ERROR_SUCCESS:
            return none;
        case ERROR_FILE_NOT_FOUND:
            return fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_CANT_RESOLVE_FILENAME:
            return badPath;
        case ERROR_TOO_MANY_OPEN_FILES:
            return tooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        // A name that is taken counts as accessDenied: CFile::Rename onto an existing file gives
        // this cause, and only m_lOsError, ERROR_ALREADY_EXISTS, tells it from a refused access.
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return accessDenied;
        case ERROR_INVALID_HANDLE:
            return invalidFile;
        case ERROR_CURRENT_DIRECTORY:
            return removeCurrentDir;
        case ERROR_SEEK:
        case ERROR_NEGATIVE_SEEK:
            return badSeek;
        case ERROR_CRC:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_NOT_READY:
        case ERROR_IO_DEVICE:
            return hardIO;
        case ERROR_SHARING_VIOLATION:
            return sharingViolation;
        case ERROR_LOCK_VIOLATION:
        case ERROR_NOT_LOCKED:
        case ERROR_LOCK_FAILED:
            return lockViolation;
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL:
            return diskFull;
        case ERROR_HANDLE_EOF:
            return endOfFile;
        default:
            return genericException;
    }
}

int CFileException::ErrnoToException(int nErrno)
{
    return OsErrorToException(platform::Win32ErrorFromErrno(nErrno));
}

// Does not set the last error; a caller that needs it sets it before, as nothing after this call
// runs.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    ThrowOsError(static_cast<LONG>(platform::Win32ErrorFromErrno(nErrno)), lpszFileName);
}

// The cause is taken as given and is not checked against lOsError.
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
