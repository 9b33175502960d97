/*
 * Keeps the bytes of a file in memory, either in a heap block of its own or in a buffer lent by
 * the caller. Write and SetLength let GrowFile make room before they touch any byte, and Free
 * brings the object back to an empty, reusable state. The length never exceeds the buffer size,
 * but the position may lie beyond the length after a Seek.
 */
#include "platform/base/File.h"

#include "platform/base/WinError.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

// Attach frees the current buffer first, so the members' initial values must already describe an
// empty file.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Free();
}

BOOL CMemFile::Open(LPCTSTR lpszFileName, UINT, CFileException* pError)
{
    SetLastError(ERROR_NOT_SUPPORTED);
    if (pError) {
        pError->m_cause = CFileException::genericException;
        pError->m_lOsError = static_cast<LONG>(ERROR_NOT_SUPPORTED);
        pError->m_strFileName = lpszFileName;
    }
    return FALSE;
}

// Only an owned block is released; a lent one is just forgotten. A second call finds a null
// pointer, so Close followed by the destructor does no harm.
void CMemFile::Free()
{
    if (m_bOwnsBuffer) std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bOwnsBuffer = true;
}

void CMemFile::Close()
{
    Free();
}

void CMemFile::Abort()
{
    Free();
}

void CMemFile::GrowFile(ULONGLONG dwNewLen)
{
    if (dwNewLen <= m_nBufferSize) return;
    if (m_nGrowBytes == 0) AfxThrowMemoryException();  // a fixed buffer
    ULONGLONG size = m_nBufferSize;
    // Rounds up to whole steps: from 0 bytes with a step of 1024, a length of 1025 takes 2 steps
    // and gives 2048.
    const ULONGLONG steps = (dwNewLen - size + m_nGrowBytes - 1) / m_nGrowBytes;
    size += steps * m_nGrowBytes;
    if (size > SIZE_MAX) AfxThrowMemoryException();
    BYTE* grown;
    if (m_bOwnsBuffer) {
        grown = static_cast<BYTE*>(std::realloc(m_lpBuffer, static_cast<size_t>(size)));
        if (!grown) AfxThrowMemoryException();
    } else {
        // A lent buffer must not go to realloc: its content moves to a new owned block and the
        // caller's memory stays the caller's.
        grown = static_cast<BYTE*>(std::malloc(static_cast<size_t>(size)));
        if (!grown) AfxThrowMemoryException();
        if (m_nFileSize > 0) std::memcpy(grown, m_lpBuffer, static_cast<size_t>(m_nFileSize));
        m_bOwnsBuffer = true;
    }
    m_lpBuffer = grown;
    m_nBufferSize = size;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPosition >= m_nFileSize || nCount == 0) return 0;
    const ULONGLONG n = std::min<ULONGLONG>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, static_cast<size_t>(n));
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) return;
    const ULONGLONG endPos = m_nPosition + nCount;
    GrowFile(endPos);
    if (m_nPosition > m_nFileSize)  // a gap after a seek past the end reads as zeros
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(m_nPosition - m_nFileSize));
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = endPos;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base;
    switch (nFrom) {
        case begin:
            base = 0;
            break;
        case current:
            base = static_cast<LONGLONG>(m_nPosition);
            break;
        case end:
            base = static_cast<LONGLONG>(m_nFileSize);
            break;
        default:
            AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(ERROR_INVALID_PARAMETER));
    }
    // Tested before adding, so the sum cannot overflow. A position past the end is allowed; the
    // buffer grows only at the next Write.
    if ((lOff < 0 && base + lOff < 0) || (lOff > 0 && base > INT64_MAX - lOff))
        AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(ERROR_NEGATIVE_SEEK));
    m_nPosition = static_cast<ULONGLONG>(base + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    GrowFile(dwNewLen);
    // Bytes left from an earlier, longer length are cleared here, so they do not reappear.
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(dwNewLen - m_nFileSize));
    m_nFileSize = dwNewLen;
    if (m_nPosition > dwNewLen) m_nPosition = dwNewLen;
}

// The length is reset too, so a caller who needs it must ask before detaching.
BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_bOwnsBuffer = true;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    return buffer;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Free();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    // With a step of 0 the whole buffer is content at once; otherwise it is empty space to write
    // into.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_bOwnsBuffer = false;
}
