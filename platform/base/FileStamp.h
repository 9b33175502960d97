// A cheap sign that a file changed: its size, last write to the nanosecond and file number, as
// one status call gives them. Two stamps of one path differ after any write or replacement.
#pragma once

#include "platform/base/types.h"

#include <string>

namespace platform {

struct FileStamp
{
    bool exists = false;
    unsigned long long size = 0;
    long long writeNs = 0;  // last write, nanoseconds since 1970
    unsigned long long fileNumber = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at the path; a missing or unreadable file gives the empty stamp.
FileStamp GetFileStamp(LPCTSTR path);

// What a reader of a shared file last saw of it, to read it again only after a change.
class FileWatch
{
public:
    // Notes the file as it is now (just read or written).
    void Note(LPCTSTR path);
    // TRUE when nothing was noted yet, or of another path, or the file changed since.
    bool Changed(LPCTSTR path) const;

private:
    bool m_bNoted = false;
    std::string m_path;
    FileStamp m_stamp;
};

}  // namespace platform
