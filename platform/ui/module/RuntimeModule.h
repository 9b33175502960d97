// Optional helper modules loaded by name at run time. On this platform a module is a shared
// object of that very name ("newprn.dll") standing in the program's own folder; no other folder
// is searched (not the current one, not the data folder), so a module can only come with the
// program.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/defs/WinDef.h"

using FARPROC = void (*)();

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

// The module of that file name in the program's folder, loaded once and counted per call; null
// (ERROR_MOD_NOT_FOUND) when it is not there, cannot be loaded, or the name holds a folder.
HMODULE LoadLibrary(LPCTSTR lpLibFileName);
// An exported function; null (ERROR_PROC_NOT_FOUND) when the module has no such export.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Counts one load off; the last unloads the module. FALSE for an unknown handle.
BOOL FreeLibrary(HMODULE hLibModule);

namespace platform::ui {

// The folder searched for modules: the program's folder unless a test points it elsewhere
// (empty: the program's folder again). Returns the folder set before.
CString SetModuleFolderForTests(const CString& folder);

}  // namespace platform::ui
