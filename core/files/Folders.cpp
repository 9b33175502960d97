/*
 * Builds data and picture paths from one base folder shared by the whole process, which is fixed
 * at the first request unless it was set earlier.
 */
#include "core/files/Folders.h"

namespace {

CString& BaseFolder()
{
    static CString folder;
    return folder;
}

bool EndsInSeparator(const CString& s)
{
    return !s.IsEmpty() && (s[s.GetLength() - 1] == '/' || s[s.GetLength() - 1] == '\\');
}

}  // namespace

CString GetBaseFolder()
{
    CString& folder = BaseFolder();
    if (folder.IsEmpty()) {
        char buffer[4096];
        DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
        // The call returns 0 on failure and the needed size when the buffer is too short; both
        // fall back to ".", giving "./".
        CString current = n > 0 && n < sizeof buffer ? CString(buffer) : CString(".");
        if (!EndsInSeparator(current)) current += '/';
        folder = current;
    }
    return folder;
}

void SetBaseFolder(LPCTSTR folder)
{
    CString f(folder);
    // An empty name leaves the earlier base folder in force.
    if (f.IsEmpty()) return;
    if (!EndsInSeparator(f)) f += '/';
    BaseFolder() = f;
}

CString GetDataFilePath(LPCTSTR fileName)
{
    CString path;
    path.Format("%sdaten/%s", GetBaseFolder().GetString(), fileName ? fileName : "");
    return path;
}

CString GetPictureFilePath(LPCTSTR fileName)
{
    CString path;
    path.Format("%sbilder/%s", GetBaseFolder().GetString(), fileName ? fileName : "");
    return path;
}
