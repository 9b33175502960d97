/*
 * Loads shared objects from a single folder and keeps a count per handle in g_loads, so that
 * GetProcAddress and FreeLibrary refuse a handle that LoadLibrary did not give out or that has
 * been freed as often as it was loaded. Failures are reported through SetLastError with a null or
 * FALSE result. g_mutex guards both the counts and the folder override.
 */
#include "platform/ui/module/RuntimeModule.h"

#include "platform/base/System.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

std::mutex g_mutex;
std::map<void*, int> g_loads;  // handles given out, with their counts
CString g_folderForTests;

std::string ModuleFolder()
{
    std::lock_guard lock(g_mutex);
    if (!g_folderForTests.IsEmpty()) return std::string(static_cast<LPCTSTR>(g_folderForTests));
    return platform::GetProgramFolder();
}

}  // namespace

namespace platform::ui {

CString SetModuleFolderForTests(const CString& folder)
{
    std::lock_guard lock(g_mutex);
    CString old = g_folderForTests;
    g_folderForTests = folder;
    return old;
}

}  // namespace platform::ui

HMODULE LoadLibrary(LPCTSTR lpLibFileName)
{
    const std::string name = lpLibFileName ? lpLibFileName : "";
    // ModuleFolder takes g_mutex itself, so it has to run before the lock further down; std::mutex
    // is not recursive.
    const std::string folder = ModuleFolder();
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == ".." ||
        folder.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const std::string path = codepage::Cp1252ToUtf8(folder + "/" + name);
    struct stat st{};
    void* h = nullptr;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard lock(g_mutex);
    // dlopen gives the same handle for an object already loaded and counts it too, so two loads of
    // one name leave 2 here and need two FreeLibrary calls.
    ++g_loads[h];
    return static_cast<HMODULE>(h);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    {
        std::lock_guard lock(g_mutex);
        if (!hModule || !g_loads.count(hModule)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
    }
    void* f = lpProcName ? ::dlsym(hModule, lpProcName) : nullptr;
    if (!f) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(f);
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    std::lock_guard lock(g_mutex);
    auto it = g_loads.find(hLibModule);
    if (it == g_loads.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--it->second == 0) g_loads.erase(it);
    ::dlclose(hLibModule);
    return TRUE;
}
