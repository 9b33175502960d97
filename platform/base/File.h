// Files over POSIX descriptors, with the class library's interface: CFile, CStdioFile, CMemFile,
// CFileException and CFileStatus.
//
// Paths are cp1252 and are given to the OS as UTF-8, exactly as written (no case matching).
// Errors set GetLastError and throw CFileException* as the class library does; see
// docs/platform-base.md for the codes and causes.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Exception.h"
#include "platform/base/Time.h"
#include "platform/base/types.h"

#include <vector>

class CFileException : public CException
{
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    // The cause of a Win32 error code (genericException for codes without their own cause).
    static int OsErrorToException(LONG lOsError);
    // The cause of an errno value.
    static int ErrnoToException(int nErrno);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;  // Win32 code, -1 when none
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

struct CFileStatus
{
    CTime m_ctime;  // status change
    CTime m_mtime;  // last write
    CTime m_atime;  // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // CFile::Attribute bits
    CString m_szFullName;  // absolute path (cp1252)
};

class CFile
{
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT {
        begin = 0,
        current = 1,
        end = 2,
    };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Wraps an open descriptor, which the object does not close when it is destroyed.
    explicit CFile(int hFile);
    // Opens or throws CFileException*.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes an open file, ignoring errors.
    virtual ~CFile();

    // FALSE on failure, with *pError (when given) filled with the cause, error and path.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Throws when the OS reports an error on closing; the object is closed in any case.
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    // Returns the bytes read, fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Reads at an offset in one call where it can, leaving the position where it was; returns
    // the bytes read, fewer only at the end of the file.
    UINT ReadAt(ULONGLONG offset, void* lpBuf, UINT nCount);
    // Writes all bytes or throws (a full disk is diskFull).
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    // Cuts or extends the file; the position moves to the new end.
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    // Writes the file through to the disk.
    virtual void Flush();

    // Exclusive byte-range lock of this open file (an open-file-description lock), not waiting:
    // a range that another open file holds throws CFileException* (lockViolation,
    // ERROR_LOCK_VIOLATION). Ranges may reach up to 2^63 - 1; a count of 0 locks nothing.
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

    // The absolute path of the open file, its last name, and that name without its extension.
    virtual CString GetFilePath() const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCTSTR lpszNewName);

    BOOL GetStatus(CFileStatus& rStatus) const;
    // FALSE when nothing exists at the path.
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    // The length of the open file when one is given, else of the file at the path; 0 when it cannot
    // be read.
    static ULONGLONG LengthOf(const CFile* pOpenFile, LPCTSTR lpszFileName);
    // Both throw CFileException*. Rename does not replace an existing file (ERROR_ALREADY_EXISTS).
    static void Remove(LPCTSTR lpszFileName);
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);

    int m_hFile = hFileNull;

protected:
    // Throws the exception of an errno value for this file.
    [[noreturn]] void ThrowErrno(int err) const;
    void CheckOpen() const;

    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;
};

// A file of text lines. In text mode (typeText, or neither type flag) "\n" is written as CR LF
// and CR LF reads as "\n"; in binary mode bytes pass unchanged. ReadString accepts lines ended by
// LF or CR LF in both modes.
class CStdioFile : public CFile
{
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;

    // Writes the text; in text mode each "\n" becomes CR LF.
    virtual void WriteString(LPCTSTR lpsz);
    // The next line without its end; FALSE at the end of the file when nothing was read.
    virtual BOOL ReadString(CString& rString);
    // Up to nMax - 1 bytes of the next line with its "\n" (CR LF gives "\n"); null at the end.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);

private:
    // Next byte of the file through the read buffer; -1 at the end.
    int GetByte();
    int PeekByte();
    void DropReadBuffer();

    BOOL m_bText = TRUE;
    std::vector<char> m_readBuf;
    size_t m_readPos = 0;
};

// A file in memory that grows in steps of nGrowBytes.
class CMemFile : public CFile
{
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Works on a given buffer, which stays the caller's (see Attach).
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // A memory file cannot be opened by name.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    // Grows as needed; throws CMemoryException* when it cannot.
    void Write(const void* lpBuf, UINT nCount) override;
    // A position before the start throws CFileException* (badSeek); one past the end is allowed.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    // New bytes read as zero; the position stays, or moves back to the new end.
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    // Locks mean nothing in memory: both do nothing.
    void LockRange(ULONGLONG, ULONGLONG) override {}
    void UnlockRange(ULONGLONG, ULONGLONG) override {}

    // Hands over the memory and leaves the file empty. The memory is the caller's: free() it,
    // unless it is still the buffer that the caller attached.
    BYTE* Detach();
    // Works on the caller's buffer: with nGrowBytes 0 the file has nBufferSize bytes and cannot
    // grow; otherwise it starts empty and moves to memory of its own when it must grow.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);

private:
    void Free();
    void GrowFile(ULONGLONG dwNewLen);

    UINT m_nGrowBytes;
    BYTE* m_lpBuffer = nullptr;
    ULONGLONG m_nBufferSize = 0;
    ULONGLONG m_nFileSize = 0;
    ULONGLONG m_nPosition = 0;
    bool m_bOwnsBuffer = true;
};

namespace platform {

// A shared (read) byte-range lock of the open file, not waiting: it keeps out every exclusive
// LockRange of another open file and is kept out by one, while other shared locks may overlap
// it. The file must be open for reading. Released by UnlockRange. Failures throw as LockRange.
void LockRangeShared(CFile& file, ULONGLONG dwPos, ULONGLONG dwCount);

}  // namespace platform
