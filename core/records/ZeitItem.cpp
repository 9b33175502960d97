#include "core/records/ZeitItem.h"

#include "core/records/TimeClash.h"
#include "core/records/WorkingDays.h"
#include "core/values/Period.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

DWORD Le32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

WORD Le16(const BYTE* p)
{
    return WORD(p[0] | p[1] << 8);
}

// Offsets of the leading fields in the serialised form (see Serialize).
constexpr UINT kDateFrom = 0;
constexpr UINT kDateTo = 4;
constexpr UINT kTimeFrom = 8;
constexpr UINT kTimeTo = 10;
constexpr UINT kEmployee = 12;
constexpr UINT kHeadBytes = 16;
// The flags, wage and break after the note.
constexpr UINT kTailBytes = 9;

// The dates and times of the stored form at p, as their transfers load them.
[[gnu::always_inline]] inline void UnpackSpan(CZeitItem& entry, const BYTE* p)
{
    CRecordBuffer::LoadPackedDate(entry.m_dateFrom, Le32(p + kDateFrom));
    CRecordBuffer::LoadPackedDate(entry.m_dateTo, Le32(p + kDateTo));
    CRecordBuffer::LoadPackedTime(entry.m_timeFrom, Le16(p + kTimeFrom));
    CRecordBuffer::LoadPackedTime(entry.m_timeTo, Le16(p + kTimeTo));
}

// TRUE when both dates and both times of the head (at least 16 readable bytes) are in the plain
// form that their Unpack takes as it stands (CDate::IsPlainPacked, CTimeOfDay::IsPlainPacked), as
// a walk finds nearly every entry; tested at once.
[[gnu::always_inline]] inline bool IsPlainSpan(const BYTE* head)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(head));
    // Days 1-31, months 1-12, hours 0-23 and minutes 0-59 as unsigned bytes, shifted to start at 0;
    // the bytes of the years and of the employee pass.
    const __m128i low = _mm_setr_epi8(1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i high = _mm_setr_epi8(30, 11, -1, -1, 30, 11, -1, -1, 23, 59, 23, 59, -1, -1, -1, -1);
    const __m128i shifted = _mm_sub_epi8(bytes, low);
    const __m128i smallOk = _mm_cmpeq_epi8(_mm_max_epu8(shifted, high), high);
    // Years 100-2100 in the 16-bit lanes 1 and 3, compared as signed: one above 32767 fails too.
    const __m128i otherLanes = _mm_setr_epi16(-1, 0, -1, 0, -1, -1, -1, -1);
    const __m128i yearsOk =
        _mm_or_si128(otherLanes, _mm_and_si128(_mm_cmpgt_epi16(bytes, _mm_set1_epi16(99)),
                                               _mm_cmplt_epi16(bytes, _mm_set1_epi16(2101))));
    return _mm_movemask_epi8(_mm_and_si128(smallOk, yearsOk)) == 0xFFFF;
#else
    return CDate::IsPlainPacked(Le32(head + kDateFrom)) && CDate::IsPlainPacked(Le32(head + kDateTo)) &&
           CTimeOfDay::IsPlainPacked(Le16(head + kTimeFrom)) &&
           CTimeOfDay::IsPlainPacked(Le16(head + kTimeTo));
#endif
}

// The n bytes at a and at b are equal, for sizeof(Word) <= n <= 2 * sizeof(Word): the first and
// the last word of each compared.
template <class Word>
bool SameEnds(const char* a, const char* b, size_t n)
{
    Word a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof(Word));
    std::memcpy(&b0, b, sizeof(Word));
    std::memcpy(&a1, a + n - sizeof(Word), sizeof(Word));
    std::memcpy(&b1, b + n - sizeof(Word), sizeof(Word));
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// The n bytes at a and at b are equal, for n below 16, without a call.
[[gnu::always_inline]] inline bool SameShortBytes(const char* a, const char* b, size_t n)
{
    if (n >= 8) return SameEnds<std::uint64_t>(a, b, n);
    if (n >= 4) return SameEnds<std::uint32_t>(a, b, n);
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The n bytes at a and at b are equal; short runs, the usual notes, are compared inline.
bool SameBytes(const char* a, const char* b, size_t n)
{
    if (n > 16) return std::memcmp(a, b, n) == 0;
    if (n == 16) return SameEnds<std::uint64_t>(a, b, n);
    return SameShortBytes(a, b, n);
}

}  // namespace

CZeitPeriodFilter::CZeitPeriodFilter(const CPeriod& period) : m_period(period), m_bAnyEmployee(true)
{
    SetBounds();
}

CZeitPeriodFilter::CZeitPeriodFilter(DWORD employeeId, const CPeriod& period)
    : m_nEmployeeId(employeeId), m_period(period)
{
    SetKey(kEmployee, employeeId);
    SetBounds();
}

void CZeitPeriodFilter::SetBounds()
{
    const CDate& start = m_period.m_start;
    const CDate& end = m_period.m_end;
    m_bBounded = !start.IsEmpty() && !end.IsEmpty() && start.Month() >= 1 && start.Month() <= 12 &&
                 end.Month() >= 1 && end.Month() <= 12 && start.GetYear() >= 0 && end.GetYear() >= 0;
    m_nFirstMonth = static_cast<DWORD>(start.GetYear()) << 8 | static_cast<DWORD>(start.Month());
    m_nLastMonth = static_cast<DWORD>(end.GetYear()) << 8 | static_cast<DWORD>(end.Month());
    // The walk refuses the dates of other months itself, as Accept would.
    if (m_bBounded) SetMonths(kDateFrom, m_nFirstMonth, m_nLastMonth);
}

BOOL CZeitPeriodFilter::Accept(CVarData&, const BYTE* payload)
{
    if (!m_bAnyEmployee && Le32(payload + kEmployee) != m_nEmployeeId) return FALSE;
    const DWORD packed = Le32(payload + kDateFrom);
    // A date in the usual stored form (day 1-31, month 1-12, four-digit year) orders by its
    // year and month as the date itself does; the days matter only in the period's end months.
    if (m_bBounded && CDate::IsPlainPacked(packed)) {
        const DWORD yearMonth = packed >> 8;
        if (yearMonth < m_nFirstMonth || yearMonth > m_nLastMonth) return FALSE;
        if (yearMonth > m_nFirstMonth && yearMonth < m_nLastMonth) return TRUE;
    }
    // The date as loading unpacks it.
    CDate from;
    CRecordBuffer::LoadPackedDate(from, packed);
    return m_period.Contains(from);
}

int g_nCopiedZeitItem = 0;

CZeitItem::CZeitItem() : CVarData(VAR_TYPE_ZEIT)
{
    CZeitItem::Clear();
}

CZeitItem::~CZeitItem() = default;

void CZeitItem::Clear()
{
    CVarData::Clear();
    m_dateFrom = CDate();
    m_dateTo = CDate();
    m_timeFrom.Clear();
    m_timeTo.Clear();
    m_nEmployeeId = 0;
    m_strNote.Empty();
    m_bReserved = FALSE;
    m_bWage = FALSE;
    m_nWage = 0;
    m_nBreak = 0;
}

[[gnu::always_inline]] inline void CZeitItem::LoadHead(const BYTE* head)
{
    UnpackSpan(*this, head);
    m_nEmployeeId = Le32(head + kEmployee);
}

[[gnu::always_inline]] inline void CZeitItem::LoadTail(const BYTE* tail)
{
    m_bReserved = tail[0] & 1;
    m_bWage = (tail[0] >> 1) & 1;
    m_nWage = static_cast<int>(Le32(tail + 1));
    m_nBreak = static_cast<int>(Le32(tail + 5));
}

BOOL CZeitItem::LoadOneBlock(const BYTE* payload)
{
    // The usual entry, loaded without a call: plain dates and times, and a note of at most 15
    // bytes equal to the one held (a walk meets the same note again and again).
    const BYTE* note = payload + kHeadBytes;
    const BYTE* end = CRecordBuffer::FindZeroIn16(note);
    if (end && IsPlainSpan(payload)) {
        const size_t length = static_cast<size_t>(end - note);
        const std::string_view now = m_strNote.View();
        if (now.size() == length && SameShortBytes(now.data(), reinterpret_cast<const char*>(note), length)) {
            m_dateFrom.SetPlainPacked(Le32(payload + kDateFrom));
            m_dateTo.SetPlainPacked(Le32(payload + kDateTo));
            m_timeFrom.SetPlainPacked(Le16(payload + kTimeFrom));
            m_timeTo.SetPlainPacked(Le16(payload + kTimeTo));
            m_nEmployeeId = Le32(payload + kEmployee);
            LoadTail(end + 1);
            return TRUE;
        }
    }
    return LoadOneBlockFully(payload);
}

BOOL CZeitItem::LoadOneBlockFully(const BYTE* payload)
{
    // Only a note that ends where the trailing fields still lie whole inside the block.
    const BYTE* note = payload + kHeadBytes;
    const BYTE* end = CRecordBuffer::FindZero(note, VAR_PAYLOAD_SIZE - kHeadBytes - kTailBytes);
    if (!end) return FALSE;
    LoadHead(payload);
    const std::string_view text(reinterpret_cast<const char*>(note), static_cast<size_t>(end - note));
    // An equal note stays as it is.
    const std::string_view now = m_strNote.View();
    if (now.size() != text.size() || !SameBytes(now.data(), text.data(), text.size())) m_strNote = text;
    LoadTail(end + 1);
    return TRUE;
}

void CZeitItem::Serialize(CRecordBuffer& buffer)
{
    CVarData::Serialize(buffer);
    // Loading takes the fixed leading fields in one piece when they lie inside the data.
    if (const BYTE* head = buffer.LoadSpan(kHeadBytes)) {
        LoadHead(head);
    } else {
        buffer.TransferDate(m_dateFrom);
        buffer.TransferDate(m_dateTo);
        buffer.TransferTime(m_timeFrom);
        buffer.TransferTime(m_timeTo);
        buffer.TransferInt(&m_nEmployeeId);
    }
    buffer.TransferString(m_strNote);
    if (const BYTE* tail = buffer.LoadSpan(kTailBytes)) {
        LoadTail(tail);
        return;
    }
    buffer.TransferFlags(&m_bReserved, &m_bWage);
    buffer.TransferInt(&m_nWage);
    buffer.TransferInt(&m_nBreak);
}

BOOL CZeitItem::GetNextOf(DWORD employeeId, const CPeriod& period)
{
    CZeitPeriodFilter filter(employeeId, period);
    return GetNext(filter);
}

BOOL CZeitItem::GetNextIn(const CPeriod& period)
{
    CZeitPeriodFilter filter(period);
    return GetNext(filter);
}

void CZeitItem::SetNote(LPCTSTR note)
{
    m_strNote = note ? note : "";
}

int CZeitItem::GetNetMinutes() const
{
    const long long net =
        static_cast<long long>(MinutesBetween(m_dateFrom, m_timeFrom, m_dateTo, m_timeTo)) - m_nBreak;
    return net > 0 ? static_cast<int>(net) : 0;
}

BOOL CZeitItem::IsEqual(const CZeitItem& other) const
{
    return m_dateFrom == other.m_dateFrom && m_dateTo == other.m_dateTo && m_timeFrom == other.m_timeFrom &&
           m_timeTo == other.m_timeTo && m_strNote.CompareNoCase(other.m_strNote) == 0 &&
           m_nEmployeeId == other.m_nEmployeeId && m_bWage == other.m_bWage && m_nWage == other.m_nWage &&
           m_nBreak == other.m_nBreak;
}

BOOL FindOverlappingZeitItem(DWORD employeeId, DWORD ownId, const CDate& dateFrom, const CTimeOfDay& timeFrom,
                             const CDate& dateTo, const CTimeOfDay& timeTo, CZeitItem& other)
{
    const TimeSpan span{dateFrom, timeFrom, dateTo, timeTo};
    if (employeeId == 0 || !span.CountsTime()) return FALSE;
    // An entry that starts after the end date starts after the end.
    CPeriod upToEnd;
    upToEnd.m_start = CDate();
    upToEnd.m_end = dateTo;
    while (other.GetNextOf(employeeId, upToEnd)) {
        if (other.GetRecordId() != ownId && span.SharesTimeWith(TimeSpan::Of(other))) {
            other.SkipToEnd();
            return TRUE;
        }
    }
    return FALSE;
}
