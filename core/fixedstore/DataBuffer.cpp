/*
 * Turns field values into bytes and back, with one call per field serving both directions, so the
 * same sequence of calls that wrote a record also reads it. Transfers get their place from Take,
 * which advances the cursor and used length together, and the direction decides which way the
 * bytes are copied. After storing, Scramble works on the used length; before loading, Unscramble
 * has to run on the raw bytes, because the transfers read whatever the buffer holds. Rewind is
 * needed between a pass that stores and one that loads.
 */
#include "core/fixedstore/DataBuffer.h"

#include "core/text/Money.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/base/AnsiNumber.h"
#include "platform/base/CString.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

using Table = std::array<std::array<int, 256>, 8>;

// Table t is the identity shuffled by Fisher-Yates, from the top down, with xorshift32 numbers
// seeded 0x2545F491 + t * 0x9E3779B9 (docs/fixed-record-file.md). Changing this changes what
// every scrambled file holds.
constexpr Table MakeScrambleTables()
{
    Table tables{};
    for (int t = 0; t < 8; ++t) {
        std::uint32_t state = 0x2545F491u + static_cast<std::uint32_t>(t) * 0x9E3779B9u;
        for (int i = 0; i < 256; ++i) tables[t][i] = i;
        // j may equal i, so an entry can stay in place. Entries are only swapped, which keeps each
        // table a permutation and therefore invertible.
        for (int i = 255; i > 0; --i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
            const int swap = tables[t][i];
            tables[t][i] = tables[t][j];
            tables[t][j] = swap;
        }
    }
    return tables;
}

// Relies on each table being a permutation: only then is every inverse entry written exactly once.
constexpr Table MakeInverse(const Table& tables)
{
    Table inverse{};
    for (int t = 0; t < 8; ++t)
        for (int b = 0; b < 256; ++b) inverse[t][tables[t][b]] = b;
    return inverse;
}

constexpr Table kScramble = MakeScrambleTables();
constexpr Table kUnscramble = MakeInverse(kScramble);

constexpr double kMaxCents = 2147483647.0;
constexpr double kMinCents = -2147483648.0;
// Units and cents are stored as separate signed numbers, so the range ends at 99 cents beyond the
// 16-bit limits.
constexpr double kMaxMoney3 = 32767.99;
constexpr double kMinMoney3 = -32768.99;

}  // namespace

// Both arguments are masked, so no value reads outside the tables: table 9 means table 1, and
// value -1 means 255.
int GetScrambleValue(int table, int value)
{
    return kScramble[static_cast<unsigned>(table) & 7][static_cast<unsigned>(value) & 0xFF];
}

int GetUnscrambleValue(int table, int value)
{
    return kUnscramble[static_cast<unsigned>(table) & 7][static_cast<unsigned>(value) & 0xFF];
}

CDataBuffer::CDataBuffer(UINT nCapacity, int nDirection) : m_nDirection(nDirection)
{
    // A capacity of 0 still allocates one byte, so the buffer counts as valid although nothing
    // fits. If the allocation fails, the capacity stays 0.
    m_pData = static_cast<BYTE*>(std::calloc(nCapacity ? nCapacity : 1, 1));
    if (m_pData) m_nCapacity = nCapacity;
    m_pCursor = m_pData;
}

CDataBuffer::~CDataBuffer()
{
    std::free(m_pData);
}

void CDataBuffer::Rewind()
{
    m_pCursor = m_pData;
    m_nLength = 0;
}

BYTE* CDataBuffer::Take(UINT n)
{
    // The used length never exceeds the capacity, so the subtraction cannot wrap, whereas adding n
    // to the length could. With capacity 10 and 8 bytes used, a 4-byte transfer is refused and a
    // later 2-byte one still fits.
    if (!m_pData || n > m_nCapacity - m_nLength) return nullptr;
    BYTE* at = m_pCursor;
    m_pCursor += n;
    m_nLength += n;
    return at;
}

void CDataBuffer::Scramble()
{
    for (UINT i = 0; i < m_nLength; ++i) m_pData[i] = static_cast<BYTE>(kScramble[i % 8][m_pData[i]]);
}

// Takes a count because bytes placed through GetData do not advance the used length. The table
// follows from the position, so the bytes must start at the same offset as when they were
// scrambled.
void CDataBuffer::Unscramble(UINT nCount)
{
    if (!m_pData) return;
    if (nCount > m_nCapacity) nCount = m_nCapacity;
    for (UINT i = 0; i < nCount; ++i) m_pData[i] = static_cast<BYTE>(kUnscramble[i % 8][m_pData[i]]);
}

// Only the low 8 bits are kept: 200 is stored as one byte and loads as -56.
void CDataBuffer::TransferTiny(int& value)
{
    if (BYTE* at = Take(1)) {
        if (IsStoring())
            *at = static_cast<BYTE>(value);
        else
            value = static_cast<signed char>(*at);
    }
}

void CDataBuffer::TransferShort(int& value)
{
    std::int16_t v = static_cast<std::int16_t>(value);
    if (BYTE* at = Take(2)) {
        if (IsStoring()) {
            std::memcpy(at, &v, 2);
        } else {
            std::memcpy(&v, at, 2);
            value = v;
        }
    }
}

void CDataBuffer::TransferBytes(void* bytes, UINT nCount)
{
    if (BYTE* at = Take(nCount)) {
        if (IsStoring())
            std::memcpy(at, bytes, nCount);
        else
            std::memcpy(bytes, at, nCount);
    }
}

BOOL CDataBuffer::TransferMoney(double& amount)
{
    BYTE* at = Take(4);
    if (!at) return FALSE;
    BOOL bHeld = TRUE;
    std::int32_t cents = 0;
    if (IsStoring()) {
        // Adding half a cent away from zero makes the truncating cast below round: -0.05 gives
        // -5.5 and then -5.
        const double scaled = amount * 100.0 + (amount >= 0 ? 0.5 : -0.5);
        if (std::isnan(scaled)) {
            // The limits lie one whole cent outside the range because the cast drops the fraction:
            // 2147483647.5 still becomes the largest count.
            bHeld = FALSE;
        } else if (scaled >= kMaxCents + 1.0) {
            cents = INT32_MAX;
            bHeld = FALSE;
        } else if (scaled <= kMinCents - 1.0) {
            cents = INT32_MIN;
            bHeld = FALSE;
        } else {
            cents = static_cast<std::int32_t>(scaled);  // truncates toward zero
        }
        std::memcpy(at, &cents, 4);
    } else {
        std::memcpy(&cents, at, 4);
    }
    amount = RoundTo2Decimals(cents / 100.0);
    return bHeld;
}

BOOL CDataBuffer::TransferMoney3(double& amount)
{
    BYTE* at = Take(3);
    if (!at) return FALSE;
    BOOL bHeld = TRUE;
    std::int16_t units = 0;
    signed char cents = 0;
    if (IsStoring()) {
        // Rounding comes before the range check, so an amount that rounds up to 32768.00 is
        // clamped too.
        double value = std::isnan(amount) ? 0.0 : RoundTo2Decimals(amount);
        if (std::isnan(amount) || value > kMaxMoney3 || value < kMinMoney3) {
            bHeld = FALSE;
            if (value > kMaxMoney3) value = kMaxMoney3;
            if (value < kMinMoney3) value = kMinMoney3;
        }
        CString text;
        text.Format("%.2lf", value);
        CString centsText = text.Right(2);
        // The cents carry the sign as well, because units of "-0" become 0 and lose it. -0.50 is
        // stored as units 0 and cents -50, -3.07 as -3 and -7.
        if (value < 0 && centsText != "00") centsText = "-" + centsText;
        cents = static_cast<signed char>(AnsiToInt(centsText));
        units = static_cast<std::int16_t>(AnsiToInt(text.Left(text.GetLength() - 3)));
        std::memcpy(at, &units, 2);
        at[2] = static_cast<BYTE>(cents);
    } else {
        std::memcpy(&units, at, 2);
        cents = static_cast<signed char>(at[2]);
    }
    int u = units, c = cents;
    char sign = ' ';
    // Puts the parts together again: for -3 and -7 the units already print the minus, so the cents
    // turn positive; for 0 and -50 the sign has to be written separately.
    if (u <= 0 && c < 0) {
        c = -c;
        if (u == 0) sign = '-';
    }
    CString text;
    text.Format("%c%d.%02d", sign, u, c);
    amount = RoundTo2Decimals(AnsiToDouble(text));
    return bHeld;
}

void CDataBuffer::TransferDate(CDate& date)
{
    DWORD value = date.Pack();
    // Checked here because a skipped Transfer gives no answer, and Unpack would then rewrite the
    // date from its own packed form. When storing, the date also ends as what the packed form
    // holds.
    if (!m_pData || m_nCapacity - m_nLength < 4) return;
    Transfer(value);
    date.Unpack(value);
}

void CDataBuffer::TransferTime(CTimeOfDay& time)
{
    WORD value = time.Pack();
    if (!m_pData || m_nCapacity - m_nLength < 2) return;
    Transfer(value);
    time.Unpack(value);
}

void CDataBuffer::TransferShortDate(CDate& date)
{
    if (!m_pData || m_nCapacity - m_nLength < 2) return;
    if (!date.IsEmpty()) {
        if (date < CDate(1, 1, 1900)) date = CDate(1, 1, 1900);
        if (date > CDate(1, 1, 2070)) date = CDate(1, 1, 2070);
    }
    // The day takes the low 5 bits and the month count the upper 11. 15 March 2024 gives 124 * 12
    // + 2 = 1490 months and the value 1490 * 32 + 15 = 47695. The upper date limit gives 2040
    // months, which still fits. An empty date is stored as 0, recognized by its day 0 when
    // loading.
    WORD value = 0;
    if (!date.IsEmpty())
        value =
            static_cast<WORD>((date.m_nDay & 31) | ((date.GetYear() - 1900) * 12 + date.Month() - 1) << 5);
    Transfer(value);
    if (IsStoring()) return;
    const int day = value & 31;
    if (day == 0) {
        date = CDate();
    } else {
        const int months = value >> 5;
        date.SetDateExact(day, months % 12 + 1, months / 12 + 1900);
    }
}

void CDataBuffer::TransferBits(int* values, int n)
{
    if (n <= 0) return;
    // Rounds up to whole bytes: 10 values take 2 bytes, and value 9 is bit 1 of the second.
    // Clearing them first leaves unused bits 0.
    const UINT bytes = static_cast<UINT>((n + 7) / 8);
    BYTE* at = Take(bytes);
    if (!at) return;
    if (IsStoring()) {
        std::memset(at, 0, bytes);
        for (int i = 0; i < n; ++i)
            if (values[i]) at[i / 8] |= static_cast<BYTE>(1u << (i % 8));
    } else {
        for (int i = 0; i < n; ++i) values[i] = (at[i / 8] >> (i % 8)) & 1;
    }
}
