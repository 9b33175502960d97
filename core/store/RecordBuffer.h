// Serialised form of one record and its split into the record file's blocks.
#pragma once

#include "platform/base/afx.h"

#include <memory>

class CDate;
class CTimeOfDay;

constexpr UINT VAR_BLOCK_SIZE = 256;     // bytes of one block in the record file
constexpr UINT VAR_PAYLOAD_SIZE = 248;   // payload bytes of one block
constexpr UINT VAR_BUFFER_SIZE = 60000;  // largest serialised record
constexpr UINT VAR_MAX_JOINED = 59752;   // joining stops once this many bytes are in the buffer
constexpr UINT VAR_MAX_RECORD = 241 * VAR_PAYLOAD_SIZE;  // longest record that loading joins whole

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

    void TransferBytes(void* p, UINT n);
    void TransferInt(int* p) { TransferBytes32(p); }
    void TransferInt(DWORD* p) { TransferBytes32(p); }
    void TransferWord(WORD* p);
    void TransferString(CString& str);
    void TransferStringArray(CStringArray& arr);
    void TransferBits(BOOL* values, UINT count);
    void TransferFlags(BOOL* p0, BOOL* p1 = nullptr, BOOL* p2 = nullptr, BOOL* p3 = nullptr,
                       BOOL* p4 = nullptr, BOOL* p5 = nullptr, BOOL* p6 = nullptr, BOOL* p7 = nullptr);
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
    void TransferBytes32(void* p);
    UINT Offset() const { return static_cast<UINT>(m_pCursor - m_pBuffer.get()); }

    BYTE* m_pCursor = nullptr;
    std::unique_ptr<BYTE[]> m_pBuffer;
    UINT m_nLength = 0;
    BOOL m_bStoring = FALSE;
    BOOL m_bOverflow = FALSE;
    // Loading reads the bytes below this offset; everything beyond reads as zero.
    UINT m_nDataEnd = 0;
};
