// Stands for a folder whose file system has neither a rename that keeps a taken name nor hard
// links (exFAT, FAT, many network shares): while it lives, the safe writer's two calls for a
// new file fail as such a file system answers them. Processes forked meanwhile keep it.
#pragma once

#include "platform/base/SafeFile.h"

#include <cerrno>

namespace freename_shim {

inline int g_linkError = EPERM;

inline int RenameNoReplaceRefused(const char*, const char*)
{
    errno = EINVAL;
    return -1;
}

inline int LinkRefused(const char*, const char*)
{
    errno = g_linkError;
    return -1;
}

}  // namespace freename_shim

class WithoutFreeNameCalls
{
public:
    // linkError: what link answers (EPERM as exFAT and FAT do, EOPNOTSUPP as some shares do).
    explicit WithoutFreeNameCalls(int linkError = EPERM)
    {
        freename_shim::g_linkError = linkError;
        m_rename = SetSafeRenameNoReplaceFunction(&freename_shim::RenameNoReplaceRefused);
        m_link = SetSafeLinkFunction(&freename_shim::LinkRefused);
    }
    ~WithoutFreeNameCalls()
    {
        SetSafeRenameNoReplaceFunction(m_rename);
        SetSafeLinkFunction(m_link);
    }
    WithoutFreeNameCalls(const WithoutFreeNameCalls&) = delete;
    WithoutFreeNameCalls& operator=(const WithoutFreeNameCalls&) = delete;

private:
    SafeFreeNameFunction m_rename = nullptr;
    SafeFreeNameFunction m_link = nullptr;
};
