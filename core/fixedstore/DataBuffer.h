// The byte buffer through which fixed records and search conditions turn their fields into bytes
// and back: a fixed capacity, a cursor and a direction. In store direction a transfer appends the
// variable's bytes at the cursor, in load direction it reads them back into the variable. A
// transfer that does not fit what is left of the capacity is skipped on its own.
//
// Scrambling is a fixed substitution per position (docs/fixed-record-file.md): there is no key,
// so it hides nothing from anyone who has the tables and is no protection of the data.
#pragma once

#include "platform/base/types.h"

#include <cstring>
#include <memory>
#include <type_traits>

class CDate;
class CTimeOfDay;

enum : int {
    DATABUFFER_LOAD = 0,  // buffer -> variables
    DATABUFFER_STORE = 1  // variables -> buffer (any value but 0)
};

class CDataBuffer
{
public:
    // capacity bytes, zero-filled; without memory the buffer is not valid and moves nothing.
    CDataBuffer(UINT nCapacity, int nDirection);
    ~CDataBuffer();
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    BOOL IsValid() const { return m_pData != nullptr; }
    // Cursor back to the start, used length 0; the direction stays.
    void Rewind();
    BYTE* GetData() { return m_pData; }
    const BYTE* GetData() const { return m_pData; }
    UINT GetLength() const { return m_nLength; }
    UINT GetCapacity() const { return m_nCapacity; }
    BOOL IsStoring() const { return m_nDirection != DATABUFFER_LOAD; }

    // Scrambles the first used-length bytes; unscrambles the first nCount bytes (at most the
    // capacity).
    void Scramble();
    void Unscramble(UINT nCount);

    // Plain 1-, 2-, 4- or 8-byte values as their bytes (little-endian as in memory).
    template <typename T>
    requires(std::is_arithmetic_v<T> &&
             (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8)) void Transfer(T& value)
    {
        if (BYTE* at = Take(sizeof(T))) {
            if (IsStoring())
                std::memcpy(at, &value, sizeof(T));
            else
                std::memcpy(&value, at, sizeof(T));
        }
    }
    // Signed 8- and 16-bit forms of an int; loading sign-extends.
    void TransferTiny(int& value);
    void TransferShort(int& value);
    void TransferBytes(void* bytes, UINT nCount);
    // A signed 32-bit count of cents, rounded half away from zero; the variable ends as the value
    // the buffer holds. FALSE when the transfer did not fit, or when the amount lay beyond what
    // the field holds (or was not a number): it is then clamped to the nearest value the field
    // holds (0 for not a number), and that value is stored.
    BOOL TransferMoney(double& amount);
    // 16-bit units and 8-bit cents (-32768.99 to 32767.99), with the same clamping and answer.
    BOOL TransferMoney3(double& amount);
    // The packed date (4 bytes) and time of day (2 bytes).
    void TransferDate(CDate& date);
    void TransferTime(CTimeOfDay& time);
    // Day and months since January 1900 in 16 bits; the date is first held within 1.1.1900 and
    // 1.1.2070 (also in store direction).
    void TransferShortDate(CDate& date);
    // n values as bits, value i being bit i % 8 of byte i / 8.
    void TransferBits(int* values, int n);
    // One to eight values as the bits of one byte, the first as bit 0.
    template <typename... Flags>
    requires(sizeof...(Flags) >= 1 && sizeof...(Flags) <= 8) void TransferFlags(Flags&... flags)
    {
        int values[] = {static_cast<int>(flags)...};
        TransferBits(values, static_cast<int>(sizeof...(Flags)));
        if (!IsStoring()) {
            int i = 0;
            ((flags = values[i++]), ...);
        }
    }

    // Direction: DATABUFFER_LOAD or any other value for store; the caller may switch it.
    int m_nDirection;

private:
    // The bytes for a transfer of n at the cursor, with cursor and used length advanced; null
    // (and nothing moved) when they do not fit.
    BYTE* Take(UINT n);

    BYTE* m_pCursor = nullptr;
    BYTE* m_pData = nullptr;
    UINT m_nCapacity = 0;
    UINT m_nLength = 0;
};

// The substitution tables (table 0-7, byte 0-255), each a permutation of the byte values.
int GetScrambleValue(int table, int value);
int GetUnscrambleValue(int table, int value);
