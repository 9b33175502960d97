/*
 * Adds a read-ahead buffer and the translation of Windows line ends to CFile. Reading goes through
 * PeekByte, which fills the buffer in blocks, so the descriptor usually stands further on than the
 * position the caller sees. The unread rest of the buffer is that difference, and writing, seeking
 * and changing the length must settle it before they touch the file.
 */
#include "platform/base/File.h"

#include <cstring>
#include <string>

namespace {
constexpr size_t kReadBufferSize = 4096;
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // Made up front so that Open can fill it in. It is freed on success; on failure the pointer
    // itself is thrown and passes to whoever catches it.
    CFileException* e = new CFileException;
    if (!CStdioFile::Open(lpszFileName, nOpenFlags, e)) throw e;
    e->Delete();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_readBuf.clear();
    m_readPos = 0;
    // Text mode is the default; only typeBinary turns the translation off.
    m_bText = (nOpenFlags & typeBinary) ? FALSE : TRUE;
    return CFile::Open(lpszFileName, nOpenFlags, pError);
}

void CStdioFile::Close()
{
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Abort();
}

// Gives back to the file what was read ahead, so that the descriptor stands at the position
// the caller sees.
void CStdioFile::DropReadBuffer()
{
    // With 4096 bytes read and 100 of them consumed, 3996 are ahead and the file is moved back by
    // that many.
    const size_t ahead = m_readBuf.size() - m_readPos;
    m_readBuf.clear();
    m_readPos = 0;
    if (ahead > 0) CFile::Seek(-static_cast<LONGLONG>(ahead), current);
}

int CStdioFile::PeekByte()
{
    if (m_readPos >= m_readBuf.size()) {
        m_readBuf.resize(kReadBufferSize);
        m_readPos = 0;
        UINT n = 0;
        try {
            n = CFile::Read(m_readBuf.data(), static_cast<UINT>(m_readBuf.size()));
        } catch (...) {
            // Without this the 4096 zero bytes from resize would be handed out as file data.
            m_readBuf.clear();
            throw;
        }
        m_readBuf.resize(n);
        if (n == 0) return -1;
    }
    // The cast keeps byte 0xFF (255) apart from -1, the end of the file.
    return static_cast<unsigned char>(m_readBuf[m_readPos]);
}

int CStdioFile::GetByte()
{
    const int c = PeekByte();
    if (c >= 0) m_readPos++;
    return c;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    CheckOpen();
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    if (!m_bText) {
        // With 10 bytes buffered and 100 asked for, 10 are copied and 90 come straight from the
        // file.
        const size_t fromBuffer = std::min<size_t>(nCount, m_readBuf.size() - m_readPos);
        if (fromBuffer > 0) std::memcpy(out, m_readBuf.data() + m_readPos, fromBuffer);
        m_readPos += fromBuffer;
        done = static_cast<UINT>(fromBuffer);
        if (done < nCount) done += CFile::Read(out + done, nCount - done);
        return done;
    }
    while (done < nCount) {
        int c = GetByte();
        if (c < 0) break;
        // The peek may refill the buffer, so a pair split between two blocks is still joined. A CR
        // without LF is kept.
        if (c == '\r' && PeekByte() == '\n') c = GetByte();
        out[done++] = static_cast<char>(c);
    }
    return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    DropReadBuffer();
    if (!m_bText) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    const auto* in = static_cast<const char*>(lpBuf);
    std::string text;
    text.reserve(nCount + nCount / 16 + 2);
    for (UINT i = 0; i < nCount; i++) {
        // Each LF gets a CR, even after an existing one, so callers pass bare LF in text mode.
        if (in[i] == '\n') text += '\r';
        text += in[i];
    }
    CFile::Write(text.data(), static_cast<UINT>(text.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckOpen();
    if (nFrom == current) {
        // With the descriptor at 4096 and the caller at 100, a move by 10 becomes -3986 and lands
        // at 110.
        lOff -= static_cast<LONGLONG>(m_readBuf.size() - m_readPos);
    }
    m_readBuf.clear();
    m_readPos = 0;
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - (m_readBuf.size() - m_readPos);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    CheckOpen();
    // Bytes read ahead from beyond the new end must not be served later.
    DropReadBuffer();
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush()
{
    // Nothing of the buffer needs saving: it holds read bytes only, and Write passes its data on
    // at once.
    CFile::Flush();
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz) Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

BOOL CStdioFile::ReadString(CString& rString)
{
    CheckOpen();
    rString.Empty();
    int c = GetByte();
    // Only an end before any byte gives FALSE; an empty line, or a last line without LF, gives
    // TRUE.
    if (c < 0) return FALSE;
    std::string line;
    while (c >= 0 && c != '\n') {
        line += static_cast<char>(c);
        c = GetByte();
    }
    if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    rString = std::string_view(line);
    return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    CheckOpen();
    if (!lpsz || nMax == 0) return nullptr;
    UINT n = 0;
    bool any = false;
    // Keeps room for the closing zero: with nMax 5, "abcdef" gives "abcd" and the next call goes
    // on at "e". Unlike the CString form, the LF is stored.
    while (n + 1 < nMax) {
        int c = GetByte();
        if (c < 0) break;
        any = true;
        if (c == '\r' && m_bText && PeekByte() == '\n') c = GetByte();
        lpsz[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    lpsz[n] = '\0';
    // With nMax 1 no byte is tried, so the empty string does not signal the end.
    return any || nMax == 1 ? lpsz : nullptr;
}
