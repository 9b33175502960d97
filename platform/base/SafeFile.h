// Replacing a file without ever leaving it half written, the one way every rewrite of the
// program goes (profile files, group and break-rule files, restored files, backup archives):
// the new bytes go to a temporary file ".<name>.quendal-tmp.XXXXXX" in the same folder (with the
// old file's mode), are flushed to the disk, renamed over the old file, and the folder is flushed
// so that the rename itself lasts. A failure before the rename keeps the old file, removes the
// temporary file and sets the last error. Also reading a small file whole, telling a missing
// file from one that cannot be read. Names are matched without regard to case when the exact
// name is missing; a symbolic link is written through (its target is replaced) unless the
// writer is told otherwise (SafeTarget).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

#include <string>

// What the name of the file written may stand for.
enum class SafeTarget {
    FollowLink,   // a link is written through: its target is replaced
    ReplaceName,  // the entry of that name is replaced, a link itself and never its target
    NewName,      // only a name that is free at the commit (else ERROR_FILE_EXISTS)
};

class CSafeFileWriter
{
public:
    CSafeFileWriter() = default;
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // Creates the temporary file beside path (cp1252). FALSE with the last error set.
    BOOL Begin(LPCTSTR path);
    // The same for a path as the OS takes it (UTF-8, no case matching).
    BOOL BeginOsPath(const std::string& osPath, SafeTarget target = SafeTarget::FollowLink);
    BOOL Write(const void* data, size_t size);
    // Flushes and closes the temporary file; FALSE when any write or the flush failed. Its lock
    // ends here: a caller that keeps finished files waiting guards them itself.
    BOOL Finish();
    // Renames the finished file over the target and flushes the folder. FALSE when the rename
    // fails (the old file kept, the temporary file removed), or when the folder cannot be
    // flushed (the new file is then in place, but may not survive a crash).
    BOOL Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    CString GetTargetPath() const { return m_strTarget; }
    // The temporary file and the file it replaces, as the OS takes them (empty once committed).
    const std::string& GetTempOsPath() const { return m_temp; }
    const std::string& GetTargetOsPath() const { return m_target; }

private:
    CString m_strTarget;
    std::string m_target;  // UTF-8, links resolved
    std::string m_temp;    // UTF-8
    int m_fd = -1;
    int m_error = 0;  // first errno of a failed write
    bool m_finished = false;
    SafeTarget m_mode = SafeTarget::FollowLink;
};

// The whole file in one step through CSafeFileWriter.
BOOL WriteFileSafely(LPCTSTR path, const CString& bytes);

enum ReadFileResult {
    READ_FILE_OK,
    READ_FILE_MISSING,     // no entry of that name
    READ_FILE_UNREADABLE,  // the name exists but the file cannot be opened or read
};
// Reads a file whole (for the program's small text files).
ReadFileResult ReadWholeFile(LPCTSTR path, CString& bytes);

// Takes an open-file-description write lock over the whole file without waiting (it ends with
// the descriptor or the process); false with errno set (EAGAIN: another holds it).
bool TryLockWholeFile(int fd);
// The temporary files' names: ".", the target's name, this marker, six letters or digits.
inline constexpr const char* kSafeFileTemporaryMarker = ".quendal-tmp.";
// The six letters of the one name of that form that is no temporary file: the lock that the
// writers of a new file under one name hold while they place it (".<name>.quendal-tmp.create").
inline constexpr const char* kSafeFileCreatorsLockSuffix = "create";
// A name beside osPath in the temporary files' form that is not taken yet.
std::string NewTemporaryPath(const std::string& osPath);
// Whether a file name has the form of this writer's temporary files (".<name>.quendal-tmp.XXXXXX").
bool IsSafeFileTemporaryName(const std::string& name);
// Removes the temporary files in a folder (a path as the OS takes it) that no writer holds: a
// writer locks its file from Begin to Commit or Discard, so those left are what a killed
// process or a lost station left behind. Each is held against writers until it is gone, so a
// writer that created its file a moment before makes another. With forName only those of that
// file. The count removed.
int RemoveStaleTemporaryFiles(const std::string& osFolder, const std::string& forName = std::string());

// The rename and flush steps (std::rename, fsync of the file and of its folder); tests replace
// them to see a failed rename keep the old file and the order of the steps. Null restores the
// default; each returns the function it replaces.
using SafeRenameFunction = int (*)(const char* from, const char* to);
SafeRenameFunction SetSafeRenameFunction(SafeRenameFunction function);
using SafeSyncFunction = int (*)(int fd);
SafeSyncFunction SetSafeSyncFunction(SafeSyncFunction function);
// The two calls that put a new file under a name only while it is free (renameat2 with
// RENAME_NOREPLACE, link); tests replace them to stand for a file system that has neither (exFAT,
// FAT, many network shares). Null restores the default; each returns the function it replaces.
using SafeFreeNameFunction = int (*)(const char* from, const char* to);
SafeFreeNameFunction SetSafeRenameNoReplaceFunction(SafeFreeNameFunction function);
SafeFreeNameFunction SetSafeLinkFunction(SafeFreeNameFunction function);
// The two moments at which a writer and a sweep meet, for tests that widen them: a writer has
// created its temporary file and not locked it yet; a sweep holds a leftover and is about to
// remove it. Null removes the hook; the answer is the one it replaces.
enum class SafeFileMoment { Created, Sweeping };
using SafeFileMomentHook = void (*)(SafeFileMoment moment, const char* osPath);
SafeFileMomentHook SetSafeFileMomentHook(SafeFileMomentHook hook);
