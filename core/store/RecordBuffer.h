// Serialised form of one record and its split into the record file's blocks.
#pragma once

#include "platform/base/afx.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class CDate;
class CTimeOfDay;

constexpr UINT VAR_BLOCK_SIZE = 256;     // bytes of one block in the record file
constexpr UINT VAR_PAYLOAD_SIZE = 248;   // payload bytes of one block
constexpr UINT VAR_BUFFER_SIZE = 60000;  // largest serialised record
constexpr UINT VAR_MAX_JOINED = 59752;   // joining stops once this many bytes are in the buffer

class CRecordBuffer
{
public:
    explicit CRecordBuffer(BOOL bStoring);
    ~CRecordBuffer();
    CRecordBuffer(const CRecordBuffer&) = delete;
    CRecordBuffer& operator=(const CRecordBuffer&) = delete;

    BOOL IsValid() const { return m_pBuffer != nullptr; }
    BOOL IsStoring() const { return m_bStoring; }
    // Switching to loading makes the bytes stored so far the data that loading reads.
    void SetStoring(BOOL bStoring);
    // TRUE once a transfer did not fit into the buffer; such a buffer is never stored.
    BOOL IsOverflowed() const { return m_bOverflow; }
    void Rewind();

    // The transfers of fields that lie whole inside the data (loading) or the buffer (storing)
    // are inline; the rest, and every field that would pass an end, goes the checked way.
    void TransferBytes(void* p, UINT n)
    {
        if (n == 0 || !Fits(n)) return TransferBytesChecked(p, n);
        if (m_bStoring)
            std::memcpy(m_pCursor, p, n);
        else
            std::memcpy(p, m_pCursor, n);
        Advance(n);
    }
    void TransferInt(int* p) { TransferInt32(p); }
    void TransferInt(DWORD* p) { TransferInt32(p); }
    void TransferWord(WORD* p)
    {
        if (!Fits(2)) return TransferWordChecked(p);
        if (m_bStoring) {
            m_pCursor[0] = BYTE(*p);
            m_pCursor[1] = BYTE(*p >> 8);
        } else {
            *p = WORD(m_pCursor[0] | m_pCursor[1] << 8);
        }
        Advance(2);
    }
    void TransferString(CString& str)
    {
        if (!m_bStoring && Fits(1)) {
            // A text that ends inside the data; one that runs to its end goes the checked way.
            const void* end = std::memchr(m_pCursor, 0, static_cast<size_t>(m_pFastEnd - m_pCursor));
            if (end) {
                const UINT len = static_cast<UINT>(static_cast<const BYTE*>(end) - m_pCursor);
                str = std::string_view(reinterpret_cast<const char*>(m_pCursor), len);
                Advance(len + 1);
                return;
            }
        }
        TransferStringChecked(str);
    }
    void TransferStringArray(CStringArray& arr);
    void TransferBits(BOOL* values, UINT count);
    void TransferFlags(BOOL* p0, BOOL* p1 = nullptr, BOOL* p2 = nullptr, BOOL* p3 = nullptr,
                       BOOL* p4 = nullptr, BOOL* p5 = nullptr, BOOL* p6 = nullptr, BOOL* p7 = nullptr)
    {
        if (!Fits(1)) return TransferFlagsChecked(p0, p1, p2, p3, p4, p5, p6, p7);
        BOOL* const ptrs[8] = {p0, p1, p2, p3, p4, p5, p6, p7};
        if (m_bStoring) {
            BYTE b = 0;
            for (int i = 0; i < 8; ++i)
                if (ptrs[i] && *ptrs[i]) b |= BYTE(1u << i);
            *m_pCursor = b;
        } else {
            const BYTE b = *m_pCursor;
            for (int i = 0; i < 8; ++i)
                if (ptrs[i]) *ptrs[i] = (b >> i) & 1;
        }
        Advance(1);
    }
    void TransferDate(CDate& date);
    void TransferTime(CTimeOfDay& time);

    UINT GetLength() const { return m_nLength; }
    const BYTE* GetData() const { return m_pBuffer.get(); }
    UINT GetBlockCount() const { return (m_nLength + VAR_PAYLOAD_SIZE - 1) / VAR_PAYLOAD_SIZE; }

    // images: GetBlockCount() * 256 bytes; fills index, count and payload of every block.
    void SplitIntoBlocks(BYTE* images) const;
    // Joins the payloads of count block images (at most 241 of them) into the zeroed buffer.
    void JoinBlocks(const BYTE* images, UINT count);

private:
    // A transfer of n bytes at the cursor stays inside the data (loading) or the buffer (storing).
    bool Fits(UINT n) const { return m_pFastEnd - m_pCursor >= static_cast<std::ptrdiff_t>(n); }
    void Advance(UINT n)
    {
        m_pCursor += n;
        m_nLength += n;
    }
    void SetFastEnd();
    void TransferInt32(void* p)
    {
        if (!Fits(4)) return TransferInt32Checked(p);
        if (m_bStoring) {
            DWORD v;
            std::memcpy(&v, p, 4);
            m_pCursor[0] = BYTE(v);
            m_pCursor[1] = BYTE(v >> 8);
            m_pCursor[2] = BYTE(v >> 16);
            m_pCursor[3] = BYTE(v >> 24);
        } else {
            const DWORD v = DWORD(m_pCursor[0]) | DWORD(m_pCursor[1]) << 8 | DWORD(m_pCursor[2]) << 16 |
                            DWORD(m_pCursor[3]) << 24;
            std::memcpy(p, &v, 4);
        }
        Advance(4);
    }
    void TransferBytesChecked(void* p, UINT n);
    void TransferInt32Checked(void* p);
    void TransferWordChecked(WORD* p);
    void TransferStringChecked(CString& str);
    void TransferFlagsChecked(BOOL* p0, BOOL* p1, BOOL* p2, BOOL* p3, BOOL* p4, BOOL* p5, BOOL* p6, BOOL* p7);
    UINT Offset() const { return static_cast<UINT>(m_pCursor - m_pBuffer.get()); }

    BYTE* m_pCursor = nullptr;
    std::unique_ptr<BYTE[]> m_pBuffer;
    UINT m_nLength = 0;
    BOOL m_bStoring = FALSE;
    BOOL m_bOverflow = FALSE;
    // Loading reads the bytes below this offset; everything beyond reads as zero.
    UINT m_nDataEnd = 0;
    // Transfers up to here need no further test: the end of the data when loading, of the
    // buffer when storing (never beyond either).
    const BYTE* m_pFastEnd = nullptr;
};
