// Replacing a file without ever leaving it half written: the new bytes go to a temporary file
// in the same folder (with the old file's mode), are flushed to the disk, and only then renamed
// over the old file. A failure at any step keeps the old file and sets the last error. Also
// reading a small file whole, telling a missing file from one that cannot be read. Names are
// matched without regard to case when the exact name is missing.
#pragma once

#include "platform/base/afx.h"

#include <string>

class CSafeFileWriter
{
public:
    CSafeFileWriter() = default;
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // Creates the temporary file beside path (cp1252). FALSE with the last error set.
    BOOL Begin(LPCTSTR path);
    BOOL Write(const void* data, size_t size);
    // Flushes and closes the temporary file; FALSE when any write or the flush failed.
    BOOL Finish();
    // Renames the finished file over the target; FALSE (the old file kept, the temporary file
    // removed) when that fails.
    BOOL Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    CString GetTargetPath() const { return m_strTarget; }

private:
    CString m_strTarget;
    std::string m_temp;  // UTF-8
    int m_fd = -1;
    int m_error = 0;  // first errno of a failed write
    bool m_finished = false;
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

// The rename step; tests replace it to see a failed rename keep the old file. Null restores
// the default.
using SafeRenameFunction = int (*)(const char* from, const char* to);
SafeRenameFunction SetSafeRenameFunction(SafeRenameFunction function);
