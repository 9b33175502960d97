// The per-user registry: the Reg... calls and the application's profile values
// (CWinApp::GetProfileString and friends) over one profile file per program.
//
// The store is the profile file $XDG_CONFIG_HOME/<maker>/<program>.ini (default ~/.config), where
// the maker is the registry key the application sets (SetRegistryKey) and the program its profile
// name. Every key below HKEY_CURRENT_USER is a section named by its path
// ("Software\Maker\Prog\Section"); HKEY_LOCAL_MACHINE reads as empty and refuses writes. Values: REG_SZ is
// the text (quoted when blanks at its ends or quotes would otherwise be lost), REG_DWORD "dword:" and eight
// hexadecimal digits, REG_BINARY "hex:" and bytes as two hexadecimal digits joined by ",". The
// default value of a key is stored under "@". Without a registry key the store is
// $XDG_CONFIG_HOME/<program>.ini and the application's sections are named as given, like the
// class library's own ini mode.
//
// CWinApp (platform_ui) forwards its GetProfileString, GetProfileInt, WriteProfileString,
// WriteProfileInt and SetRegistryKey to AfxGetProfileStore(), so code without windows reads the
// same values.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/types.h"

#include <string>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Results are Win32 codes: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a missing key or value,
// ERROR_ACCESS_DENIED for writes below HKEY_LOCAL_MACHINE, ERROR_MORE_DATA when the buffer is too
// small (with *cbData the size needed), ERROR_INVALID_HANDLE for a key that is not open.
LSTATUS RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LSTATUS RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass, DWORD options, REGSAM sam,
                       void* security, PHKEY result, DWORD* disposition);
inline LSTATUS RegOpenKey(HKEY key, LPCTSTR subKey, PHKEY result)
{
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}
inline LSTATUS RegCreateKey(HKEY key, LPCTSTR subKey, PHKEY result)
{
    return RegCreateKeyEx(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}
LSTATUS RegCloseKey(HKEY key);
// Strings come back with their terminating zero counted in *cbData, as on Windows.
LSTATUS RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* cbData);
LSTATUS RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD cbData);
// Refused (ERROR_ACCESS_DENIED) while the key has sub-keys.
LSTATUS RegDeleteKey(HKEY key, LPCTSTR subKey);
LSTATUS RegDeleteValue(HKEY key, LPCTSTR valueName);

// The application's per-user profile values and the file behind the registry.
class CRegistryStore
{
public:
    // The maker's key ("Software\<maker>\<program>\..."); empty: the ini form.
    void SetRegistryKey(LPCTSTR maker);
    // The program's profile name; also the default application name.
    void SetProfileName(LPCTSTR program);
    // The application's title, the section of its own settings.
    void SetAppName(LPCTSTR appName);
    std::string GetRegistryKey() const;
    std::string GetProfileName() const;
    std::string GetAppName() const;

    // The store's file (UTF-8 path): $XDG_CONFIG_HOME/<maker>/<program>.ini.
    std::string GetFileName() const;
    // The section that holds the application's profile section "section".
    std::string GetSectionKeyPath(LPCTSTR section) const;

    // As CWinApp: a missing value gives the default (null: empty); an int read of a value that is
    // not a DWORD gives the default. A null entry removes the whole section; a null value the entry.
    std::string GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);

private:
    std::string m_maker;
    std::string m_program;
    std::string m_appName;
};

// The process's store (created on first use).
CRegistryStore& AfxGetProfileStore();
// The application's title as the store knows it.
LPCTSTR AfxGetAppName();
