// The computer, the process and the system version, as the program asks for them.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

#include <string>
#include <string_view>

inline constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// The computer name: the host name up to its first dot, upper-cased, at most 15 characters.
// *nSize is the buffer size in characters; on success it becomes the name's length. When the
// buffer is too small: FALSE, ERROR_BUFFER_OVERFLOW and *nSize the size needed (with the zero).
BOOL GetComputerName(LPSTR lpBuffer, DWORD* nSize);
inline BOOL GetComputerNameA(LPSTR lpBuffer, DWORD* nSize)
{
    return GetComputerName(lpBuffer, nSize);
}
// The computer name, or an empty string when it cannot be read.
CString GetComputerNameString();

// The current folder (cp1252). Returns the length written without the zero; when the buffer is
// too small, the size needed with the zero; 0 on failure (a folder that cp1252 cannot hold fails
// with ERROR_INVALID_NAME).
DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectory(LPCSTR lpPathName);

// The program's own file (hModule must be null: the program itself). Returns the length copied;
// a path that cp1252 cannot hold fails with ERROR_INVALID_NAME;
// a path cut to fit gives nSize and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(void* hModule, LPSTR lpFilename, DWORD nSize);

// The system version: answered as a current Windows (10.0) would.
struct OSVERSIONINFO
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
BOOL GetVersionEx(OSVERSIONINFO* info);
inline BOOL IsWindowsXPOrGreater()
{
    return TRUE;
}
inline BOOL IsWindowsVistaOrGreater()
{
    return TRUE;
}
inline BOOL IsWindows7OrGreater()
{
    return TRUE;
}
inline BOOL IsWindows8OrGreater()
{
    return TRUE;
}
inline BOOL IsWindows10OrGreater()
{
    return TRUE;
}

namespace platform {

// The computer name that a host name gives ("my-host.example.org" -> "MY-HOST"), in cp1252.
std::string ComputerNameFromHostName(std::string_view hostName);
// The folder of the program's own file, without a trailing '/' (cp1252); empty when unknown or
// when cp1252 cannot hold it.
std::string GetProgramFolder();

}  // namespace platform
