/*
 * Answers Win32 questions about the computer, the current folder, the program's file and the
 * system version from POSIX calls and /proc. Text from the system is taken as UTF-8 and converted
 * to cp1252 before its length is measured, so sizes count cp1252 characters. Failures leave a code
 * in the thread's last error, except in the platform helpers, which return an empty string
 * instead.
 */
#include "platform/base/System.h"

#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Copies text with its zero into a buffer of size characters, the Windows way: the length
// without the zero on success, the size needed when it does not fit.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    // A null buffer is a size query. The result exceeds text.size() only when nothing was copied,
    // which is how callers tell the two cases apart: "ABC" gives 4 when it does not fit and 3 when
    // it does.
    if (!buffer || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

std::string ReadLink(const char* path)
{
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        const ssize_t n = ::readlink(path, buf.data(), buf.size());
        if (n < 0) return {};
        // readlink adds no zero and cuts a long target silently, so a result that fills the buffer
        // may be incomplete and is read again into one twice the size.
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

namespace platform {

std::string ComputerNameFromHostName(std::string_view hostName)
{
    const auto dot = hostName.find('.');
    // Without a dot, substr takes the whole name. Converting before the cut makes the limit count
    // characters and not UTF-8 bytes.
    std::string name = codepage::Utf8ToCp1252(hostName.substr(0, dot));
    // Raises ASCII letters only; accented cp1252 letters stay as they are.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
    return name;
}

std::string GetProgramFolder()
{
    const std::string exe = ReadLink("/proc/self/exe");
    const auto slash = exe.rfind('/');
    if (slash == std::string::npos) return {};
    bool ok = true;
    std::string folder = codepage::Utf8ToCp1252(exe.substr(0, slash), &ok);
    return ok ? folder : std::string();
}

}  // namespace platform

BOOL GetComputerName(LPSTR lpBuffer, DWORD* nSize)
{
    if (!nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char host[256] = {};
    // The last byte is kept out of the call and stays zero, so host is terminated even if the name
    // was cut.
    if (::gethostname(host, sizeof host - 1) != 0) {
        platform::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    const std::string name = platform::ComputerNameFromHostName(host);
    if (name.empty()) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    const DWORD n = CopyOut(name, lpBuffer, *nSize);
    if (n > name.size()) {
        *nSize = n;
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    *nSize = n;
    return TRUE;
}

CString GetComputerNameString()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    // The name has at most 15 characters, so with its zero it fits the 16-byte buffer.
    return GetComputerName(name, &size) ? CString(name) : CString();
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::vector<char> buf(PATH_MAX);
    while (!::getcwd(buf.data(), buf.size())) {
        // ERANGE means only that the buffer is too small; other errors end the call.
        if (errno != ERANGE) {
            platform::SetLastErrorFromErrno(errno);
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
    bool ok = true;
    const std::string path = codepage::Utf8ToCp1252(buf.data(), &ok);
    if (!ok) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    return CopyOut(path, lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectory(LPCSTR lpPathName)
{
    const std::string osPath = codepage::Cp1252ToUtf8(lpPathName ? lpPathName : "");
    if (::chdir(osPath.c_str()) != 0) {
        platform::SetLastErrorFromErrno(errno, osPath.c_str());
        return FALSE;
    }
    return TRUE;
}

DWORD GetModuleFileName(void* hModule, LPSTR lpFilename, DWORD nSize)
{
    if (hModule) {
        SetLastError(ERROR_INVALID_HANDLE);  // only the program itself is known
        return 0;
    }
    const std::string exe = ReadLink("/proc/self/exe");
    if (exe.empty()) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    bool ok = true;
    const std::string path = codepage::Utf8ToCp1252(exe, &ok);
    if (!ok) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    // Unlike GetCurrentDirectory, this call never reports the size needed, so a missing buffer is
    // an error.
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() + 1 > nSize) {
        // Keeps the first nSize - 1 characters and a zero: with nSize 10, nine characters are
        // copied and 10 is returned. A full copy returns less than nSize, so the caller can tell
        // them apart.
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The caller's size field is saved because the memset clears the whole structure.
    const DWORD size = info->dwOSVersionInfoSize;
    std::memset(info, 0, sizeof *info);
    info->dwOSVersionInfoSize = size;
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}
