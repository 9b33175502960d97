// Serialised form of one record and its split into the record file's blocks.
#pragma once

#include "platform/base/afx.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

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

    // The transfers of fields that lie whole inside the data (loading) or the buffer (storing)
    // are inline; the rest, and every field that would pass an end, goes the checked way.
    void TransferBytes(void* p, UINT n)
    {
        if (n == 0 || !Fits(n)) return TransferBytesChecked(p, n);
        if (m_bStoring)
            std::memcpy(m_pBuffer.get() + m_nPos, p, n);
        else
            std::memcpy(p, m_pData + m_nPos, n);
        Advance(n);
    }
    void TransferInt(int* p)
    {
        DWORD v = static_cast<DWORD>(*p);
        if (TransferInt32(v)) *p = static_cast<int>(v);
    }
    void TransferInt(DWORD* p) { TransferInt32(*p); }
    void TransferWord(WORD* p)
    {
        if (!Fits(2)) return TransferWordChecked(p);
        if (m_bStoring) {
            BYTE* at = m_pBuffer.get() + m_nPos;
            at[0] = BYTE(*p);
            at[1] = BYTE(*p >> 8);
        } else {
            const BYTE* at = m_pData + m_nPos;
            *p = WORD(at[0] | at[1] << 8);
        }
        Advance(2);
    }
    void TransferString(CString& str)
    {
        if (!m_bStoring && Fits(1)) {
            // A text that ends inside the data; one that runs to its end goes the checked way.
            const BYTE* at = m_pData + m_nPos;
            const BYTE* end = FindZero(at, m_nFastEnd - m_nPos);
            if (end) {
                const UINT len = static_cast<UINT>(end - at);
                str = std::string_view(reinterpret_cast<const char*>(at), len);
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
        if (m_bStoring) {
            m_pBuffer[m_nPos] = BYTE(FlagBit(p0, 0) | FlagBit(p1, 1) | FlagBit(p2, 2) | FlagBit(p3, 3) |
                                     FlagBit(p4, 4) | FlagBit(p5, 5) | FlagBit(p6, 6) | FlagBit(p7, 7));
        } else {
            const BYTE b = m_pData[m_nPos];
            SetFlag(p0, b, 0);
            SetFlag(p1, b, 1);
            SetFlag(p2, b, 2);
            SetFlag(p3, b, 3);
            SetFlag(p4, b, 4);
            SetFlag(p5, b, 5);
            SetFlag(p6, b, 6);
            SetFlag(p7, b, 7);
        }
        Advance(1);
    }
    void TransferDate(CDate& date)
    {
        if (m_bStoring || !Fits(4)) return TransferDateChecked(date);
        DWORD packed = 0;
        TransferInt32(packed);
        LoadPackedDate(date, packed);
    }
    void TransferTime(CTimeOfDay& time)
    {
        if (m_bStoring || !Fits(2)) return TransferTimeChecked(time);
        WORD packed;
        TransferWord(&packed);
        LoadPackedTime(time, packed);
    }
    // A loaded date or time whose stored form is not valid (a damaged record) is empty: the
    // field never keeps what an object walked over before held.
    static void LoadPackedDate(CDate& date, DWORD packed)
    {
        if (!date.Unpack(packed)) date = CDate();
    }
    static void LoadPackedTime(CTimeOfDay& time, WORD packed)
    {
        if (!time.Unpack(packed)) time.Clear();
    }

    // Loading: the n bytes at the cursor when they lie whole inside the data, the cursor then
    // moved past them; otherwise null and nothing moved.
    const BYTE* LoadSpan(size_t n)
    {
        if (m_bStoring || !Fits(n)) return nullptr;
        const BYTE* at = m_pData + m_nPos;
        Advance(n);
        return at;
    }

    // The first 0 byte of the 16 bytes at p, or null.
    static const BYTE* FindZeroIn16(const BYTE* p)
    {
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto zeros =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        return zeros ? p + std::countr_zero(zeros) : nullptr;
#else
        return static_cast<const BYTE*>(std::memchr(p, 0, 16));
#endif
    }
    // The first 0 byte of the n bytes at p, or null; short texts are the usual ones, so the
    // first 16 bytes are tested at once and the next ones eight bytes at a time.
    static const BYTE* FindZero(const BYTE* p, size_t n)
    {
        size_t i = 0;
        if (n >= 16) {
            if (const BYTE* zero = FindZeroIn16(p)) return zero;
            i = 16;
        }
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + 8 <= n && i < 32; i += 8) {
                std::uint64_t w;
                std::memcpy(&w, p + i, 8);
                const std::uint64_t zero = (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull;
                if (zero) return p + i + (std::countr_zero(zero) >> 3);
            }
        }
        return n > i ? static_cast<const BYTE*>(std::memchr(p + i, 0, n - i)) : nullptr;
    }

    UINT GetLength() const { return static_cast<UINT>(m_nLength); }
    // The bytes stored, or when loading the data read.
    const BYTE* GetData() const { return m_bStoring ? m_pBuffer.get() : m_pData; }
    UINT GetBlockCount() const { return static_cast<UINT>((m_nLength + VAR_PAYLOAD_SIZE - 1) / VAR_PAYLOAD_SIZE); }

    // images: GetBlockCount() * 256 bytes; fills index, count and payload of every block.
    void SplitIntoBlocks(BYTE* images) const;
    // Joins the payloads of count block images (at most 241 of them) into the zeroed buffer.
    // Loading reads one block's payload where it lies, which must stay until the last transfer.
    void JoinBlocks(const BYTE* images, UINT count);

private:
    // A transfer of n bytes at the cursor stays inside the data (loading) or the buffer (storing).
    bool Fits(size_t n) const { return m_nPos <= m_nFastEnd && n <= m_nFastEnd - m_nPos; }
    void Advance(size_t n)
    {
        m_nPos += n;
        m_nLength += n;
    }
    static BYTE FlagBit(const BOOL* p, int bit) { return p && *p ? BYTE(1u << bit) : BYTE(0); }
    static void SetFlag(BOOL* p, BYTE b, int bit)
    {
        if (p) *p = (b >> bit) & 1;
    }
    void SetFastEnd();
    // TRUE when v was loaded.
    bool TransferInt32(DWORD& v)
    {
        if (!Fits(4)) return TransferInt32Checked(&v) && !m_bStoring;
        if (m_bStoring) {
            BYTE* at = m_pBuffer.get() + m_nPos;
            at[0] = BYTE(v);
            at[1] = BYTE(v >> 8);
            at[2] = BYTE(v >> 16);
            at[3] = BYTE(v >> 24);
        } else {
            const BYTE* at = m_pData + m_nPos;
            v = DWORD(at[0]) | DWORD(at[1]) << 8 | DWORD(at[2]) << 16 | DWORD(at[3]) << 24;
        }
        Advance(4);
        return !m_bStoring;
    }
    void TransferBytesChecked(void* p, UINT n);
    bool TransferInt32Checked(DWORD* p);
    void TransferWordChecked(WORD* p);
    void TransferStringChecked(CString& str);
    void TransferFlagsChecked(BOOL* p0, BOOL* p1, BOOL* p2, BOOL* p3, BOOL* p4, BOOL* p5, BOOL* p6, BOOL* p7);
    void TransferDateChecked(CDate& date);
    void TransferTimeChecked(CTimeOfDay& time);

    // Offsets as size_t, a type that no transferred field has, so that the compiler may keep
    // them in registers across the stores into the fields.
    size_t m_nPos = 0;  // the cursor: where the next transfer reads or writes
    std::unique_ptr<BYTE[]> m_pBuffer;
    // What loading reads: the buffer, or the payload of a single joined block where it lies.
    const BYTE* m_pData = nullptr;
    size_t m_nLength = 0;
    BOOL m_bStoring = FALSE;
    BOOL m_bOverflow = FALSE;
    // Loading reads the bytes below this offset; everything beyond reads as zero.
    size_t m_nDataEnd = 0;
    // Transfers up to here need no further test: the end of the data when loading, of the
    // buffer when storing.
    size_t m_nFastEnd = 0;
};
