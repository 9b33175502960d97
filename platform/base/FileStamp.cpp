/*
 * Takes stamps of files with stat and compares a noted one with the present state to detect
 * changes.
 */
#include "platform/base/FileStamp.h"

#include "platform/base/codepage.h"

#include <sys/stat.h>

namespace platform {

FileStamp GetFileStamp(LPCTSTR path)
{
    FileStamp stamp;
    const std::string osPath = codepage::Cp1252ToUtf8(path ? path : "");
    struct stat st
    {
    };
    if (osPath.empty() || ::stat(osPath.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    // 2 s and 5 ns give 2000000005.
    stamp.writeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.fileNumber = static_cast<unsigned long long>(st.st_ino);
    return stamp;
}

void FileWatch::Note(LPCTSTR path)
{
    m_bNoted = true;
    m_path = path ? path : "";
    m_stamp = GetFileStamp(path);
}

// A file missing both at Note and now gives equal empty stamps, so it counts as unchanged.
bool FileWatch::Changed(LPCTSTR path) const
{
    return !m_bNoted || m_path != (path ? path : "") || !(GetFileStamp(path) == m_stamp);
}

}  // namespace platform
