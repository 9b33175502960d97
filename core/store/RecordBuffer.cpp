/*
 * Moves a record's fields to or from one byte buffer and converts that buffer to and from file
 * blocks. Each transfer runs in both directions, chosen by m_bStoring, so one sequence of calls
 * serves storing and loading and must keep the same order in both. The inline transfers handle
 * fields inside m_nFastEnd; the checked ones here handle the ends, where loading past the data
 * gives zeros and passing the buffer sets m_bOverflow without moving the cursor.
 */
#include "core/store/RecordBuffer.h"

#include <algorithm>
#include <new>

CRecordBuffer::CRecordBuffer(BOOL bStoring) : m_bStoring(bStoring)
{
    // Not zero-filled: storing writes every byte it keeps, and loading reads only joined bytes.
    m_pBuffer.reset(new (std::nothrow) BYTE[VAR_BUFFER_SIZE]);
    m_pData = m_pBuffer.get();
    // Without a buffer the fast end is 0, so every field takes the checked way, which sets
    // m_bOverflow before touching memory.
    SetFastEnd();
}

CRecordBuffer::~CRecordBuffer() = default;

void CRecordBuffer::SetFastEnd()
{
    m_nFastEnd = !m_pBuffer ? 0 : m_bStoring ? VAR_BUFFER_SIZE : m_nDataEnd;
}

void CRecordBuffer::SetStoring(BOOL bStoring)
{
    // The stored bytes are counted by m_nLength, so this switch has to come before Rewind, which
    // clears that count. m_pData is set back because an earlier JoinBlocks may have left it
    // pointing into a block image.
    if (m_bStoring && !bStoring) {
        m_nDataEnd = std::max(m_nDataEnd, m_nLength);
        m_pData = m_pBuffer.get();
    }
    m_bStoring = bStoring;
    // The fast end depends on the direction, so it is computed after m_bStoring changes.
    SetFastEnd();
}

void CRecordBuffer::Rewind()
{
    // The data end and m_bOverflow stay as they are: the same data can be read again, and an
    // overflow remains known until JoinBlocks.
    m_nPos = 0;
    m_nLength = 0;
}

void CRecordBuffer::TransferBytesChecked(void* p, UINT n)
{
    // The sum is made in 64 bits so that a large n cannot wrap round and pass the test.
    if (!m_pBuffer || m_nPos + static_cast<unsigned long long>(n) > VAR_BUFFER_SIZE) {
        m_bOverflow = TRUE;
        return;
    }
    if (m_bStoring) {
        std::memcpy(m_pBuffer.get() + m_nPos, p, n);
    } else {
        // A field that crosses the data's end is part data, part zeros: with 2 bytes left, a
        // 4-byte field gets those 2 and two zeros, and the cursor still moves by 4.
        const size_t have = m_nPos < m_nDataEnd ? std::min<size_t>(n, m_nDataEnd - m_nPos) : 0;
        if (have) std::memcpy(p, m_pData + m_nPos, have);
        std::memset(static_cast<BYTE*>(p) + have, 0, n - have);
    }
    Advance(n);
}

bool CRecordBuffer::TransferInt32Checked(DWORD* p)
{
    // 32-bit little-endian whatever the host order.
    DWORD v = 0;
    std::memcpy(&v, p, 4);
    BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    const size_t before = m_nLength;
    TransferBytesChecked(b, 4);
    // An unchanged length means the transfer overflowed, and *p keeps its value. The result is
    // true after storing too; TransferInt32 filters that case out.
    if (m_nLength == before) return false;
    if (!m_bStoring) *p = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
    return true;
}

void CRecordBuffer::TransferWordChecked(WORD* p)
{
    // Low byte first, as in the inline path: 0x1234 is stored as 34 12.
    BYTE b[2] = {BYTE(*p), BYTE(*p >> 8)};
    const size_t before = m_nLength;
    TransferBytesChecked(b, 2);
    if (!m_bStoring && m_nLength != before) *p = WORD(b[0] | (b[1] << 8));
}

void CRecordBuffer::TransferStringChecked(CString& str)
{
    if (!m_pBuffer) {
        m_bOverflow = TRUE;
        return;
    }
    if (m_bStoring) {
        // A text is stored up to its first 0 byte, where loading ends it: the bytes after one
        // would otherwise be read as the fields that follow.
        const UINT len = static_cast<UINT>(std::strlen(static_cast<LPCTSTR>(str)));
        // The terminating 0 counts as well, so a text of 10 characters needs 11 bytes.
        if (m_nPos + static_cast<unsigned long long>(len) + 1 > VAR_BUFFER_SIZE) {
            m_bOverflow = TRUE;
            return;
        }
        BYTE* at = m_pBuffer.get() + m_nPos;
        std::memcpy(at, static_cast<LPCTSTR>(str), len);
        at[len] = 0;
        Advance(len + 1);
        return;
    }
    // Loading stops at the first 0 byte; the bytes after the record's data read as zero, so a
    // text runs at most to the data's end.
    if (m_nPos >= VAR_BUFFER_SIZE) {
        m_bOverflow = TRUE;
        return;
    }
    const size_t avail = m_nPos < m_nDataEnd ? m_nDataEnd - m_nPos : 0;
    size_t len = 0;
    if (avail) {
        const BYTE* at = m_pData + m_nPos;
        const BYTE* end = static_cast<const BYTE*>(std::memchr(at, 0, avail));
        len = end ? static_cast<size_t>(end - at) : avail;
        str = std::string_view(reinterpret_cast<const char*>(at), len);
    } else {
        str.Empty();
    }
    // The terminator is passed even where the data ended without one, so the cursor may stand one
    // past m_nDataEnd; Fits allows for that by comparing the position first.
    Advance(len + 1);
}

void CRecordBuffer::TransferStringArray(CStringArray& arr)
{
    DWORD n = static_cast<DWORD>(arr.GetSize());
    const size_t before = m_nLength;
    TransferInt(&n);
    // If the count itself did not fit, the array is left as it was.
    if (m_nLength == before) return;
    if (m_bStoring) {
        for (INT_PTR i = 0; i < arr.GetSize(); ++i) TransferString(arr[i]);
        return;
    }
    arr.RemoveAll();
    // Each string takes at least one byte: a count beyond the bytes left is damage.
    for (DWORD i = 0; i < n && !m_bOverflow; ++i) {
        // Past the data each string reads as empty and takes one byte, so a damaged count ends
        // here at the latest; the strings read before stay in the array.
        if (m_nPos >= VAR_BUFFER_SIZE) {
            m_bOverflow = TRUE;
            break;
        }
        CString s;
        TransferString(s);
        if (!m_bOverflow) arr.Add(s);
    }
}

void CRecordBuffer::TransferBits(BOOL* values, UINT count)
{
    // Rounded up to whole bytes: 10 flags take 2 bytes, and flag 9 is bit 1 of the second.
    const UINT bytes = (count + 7) / 8;
    if (!m_pBuffer || m_nPos + static_cast<unsigned long long>(bytes) > VAR_BUFFER_SIZE) {
        m_bOverflow = TRUE;
        return;
    }
    if (m_bStoring) {
        BYTE* at = m_pBuffer.get() + m_nPos;
        std::memset(at, 0, bytes);
        for (UINT i = 0; i < count; ++i)
            if (values[i]) at[i / 8] |= BYTE(1u << (i % 8));
    } else {
        for (UINT i = 0; i < count; ++i) {
            // The test is made for each byte, so flags beyond the data load as FALSE while those
            // before it keep their stored bits.
            const size_t byte = m_nPos + i / 8;
            values[i] = byte < m_nDataEnd ? (m_pData[byte] >> (i % 8)) & 1 : 0;
        }
    }
    Advance(bytes);
}

void CRecordBuffer::TransferFlagsChecked(BOOL* p0, BOOL* p1, BOOL* p2, BOOL* p3, BOOL* p4, BOOL* p5,
                                         BOOL* p6, BOOL* p7)
{
    BOOL* ptrs[8] = {p0, p1, p2, p3, p4, p5, p6, p7};
    BOOL values[8] = {};
    // A null pointer still holds its bit position: it is stored as 0 and skipped when loading, so
    // the other flags do not shift.
    for (int i = 0; i < 8; ++i) values[i] = ptrs[i] ? *ptrs[i] : FALSE;
    const size_t before = m_nLength;
    TransferBits(values, 8);
    if (m_bStoring || m_nLength == before) return;
    for (int i = 0; i < 8; ++i)
        if (ptrs[i]) *ptrs[i] = values[i];
}

void CRecordBuffer::TransferDateChecked(CDate& date)
{
    // Storing packs the date and sets it again from the packed form.
    DWORD packed = date.Pack();
    const size_t before = m_nLength;
    TransferInt(&packed);
    // After an overflow packed is still the old value, so the date is left alone.
    if (m_nLength == before) return;
    if (m_bStoring)
        date.Unpack(packed);
    else
        LoadPackedDate(date, packed);
}

void CRecordBuffer::TransferTimeChecked(CTimeOfDay& time)
{
    WORD packed = time.Pack();
    const size_t before = m_nLength;
    TransferWord(&packed);
    if (m_nLength == before) return;
    if (m_bStoring)
        time.Unpack(packed);
    else
        LoadPackedTime(time, packed);
}

void CRecordBuffer::SplitIntoBlocks(BYTE* images) const
{
    const UINT n = GetBlockCount();
    // Clears the header bytes not set below and the unused tail of the last block, so no stale
    // memory reaches the images.
    std::memset(images, 0, static_cast<size_t>(n) * VAR_BLOCK_SIZE);
    const BYTE* data = GetData();
    for (UINT i = 0; i < n; ++i) {
        BYTE* block = images + static_cast<size_t>(i) * VAR_BLOCK_SIZE;
        block[1] = static_cast<BYTE>(i);
        block[2] = static_cast<BYTE>(n);
        const UINT from = i * VAR_PAYLOAD_SIZE;
        // The last block takes only what remains: 300 bytes give 2 blocks, with 248 and 52 payload
        // bytes. Even a full buffer gives 242 blocks, so index and count fit in a byte.
        const size_t k = std::min<size_t>(VAR_PAYLOAD_SIZE, m_nLength - from);
        std::memcpy(block + 8, data + from, k);
    }
}

void CRecordBuffer::JoinBlocks(const BYTE* images, UINT count)
{
    m_nLength = 0;
    m_nDataEnd = 0;
    m_bOverflow = FALSE;
    m_nPos = 0;
    m_pData = m_pBuffer.get();
    if (m_pBuffer && count == 1) {
        // One block: its payload is read where it lies.
        m_pData = images + 8;
        m_nLength = VAR_PAYLOAD_SIZE;
    } else if (m_pBuffer) {
        // The limit is tested before each copy: after 240 blocks the length is 59520, so one more
        // is joined, giving 59768, still inside the 60000-byte buffer.
        for (UINT i = 0; i < count && m_nLength < VAR_MAX_JOINED; ++i) {
            std::memcpy(m_pBuffer.get() + m_nLength, images + static_cast<size_t>(i) * VAR_BLOCK_SIZE + 8,
                        VAR_PAYLOAD_SIZE);
            m_nLength += VAR_PAYLOAD_SIZE;
        }
    }
    // Kept apart from m_nLength, which later transfers raise and Rewind clears, so the data's end
    // survives both.
    m_nDataEnd = m_nLength;
    SetFastEnd();
}
