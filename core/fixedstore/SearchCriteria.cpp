/*
 * Holds a filter as a list of conditions and tests single field values against it. The Add methods
 * claim the next slot through one shared template and let the condition's setter fill it. The
 * Match methods go the other way: MatchKey picks the conditions with the wanted key and passes
 * each to the comparison for the value's type. A record class calls these once per field and joins
 * the answers, as the Matches methods of the fixed records do.
 */
#include "core/fixedstore/SearchCriteria.h"

#include "core/fixedstore/DataBuffer.h"

void CSearchCondition::Clear()
{
    m_nKind = SEARCH_NONE;
    m_nKey = -1;
    m_nRange = 0;
    m_nFlag = 0;
    m_dateFrom = CDate();
    m_dateTo = CDate();
    m_timeFrom.Clear();
    m_timeTo.Clear();
    // -2 marks an open side of a range, for the doubles as well; an empty date or time does the
    // same for theirs.
    m_nFrom = -2;
    m_nTo = -2;
    m_dFrom = -2.0;
    m_dTo = -2.0;
}

// Every field is transferred whatever the kind, which keeps the size fixed: 7 bytes for kind, key
// and the two flags, 8 for the ints, 16 for the doubles and 12 for dates and times. The order is
// the stored layout.
void CSearchCondition::Transfer(CDataBuffer& buffer)
{
    buffer.TransferTiny(m_nKind);
    buffer.Transfer(m_nKey);
    buffer.TransferTiny(m_nRange);
    buffer.TransferTiny(m_nFlag);
    buffer.TransferDate(m_dateFrom);
    buffer.TransferDate(m_dateTo);
    buffer.TransferTime(m_timeFrom);
    buffer.TransferTime(m_timeTo);
    buffer.Transfer(m_nFrom);
    buffer.Transfer(m_nTo);
    buffer.Transfer(m_dFrom);
    buffer.Transfer(m_dTo);
}

// Like the other setters, fills only the fields of its own kind; what the slot held for other
// kinds stays and is not looked at as long as the key is tested with the right kind.
void CSearchCondition::SetFlag(int key, int value)
{
    m_nKind = SEARCH_FLAG;
    m_nKey = key;
    m_nRange = 0;
    m_nFlag = value;
}

void CSearchCondition::SetDate(int key, const CDate& date)
{
    m_nKind = SEARCH_DATE;
    m_nKey = key;
    m_nRange = 0;
    m_dateFrom = date;
    m_dateTo = CDate();
}

void CSearchCondition::SetDateRange(int key, const CDate& from, const CDate& to)
{
    m_nKind = SEARCH_DATE;
    m_nKey = key;
    m_nRange = 1;
    m_dateFrom = from;
    m_dateTo = to;
}

void CSearchCondition::SetTime(int key, const CTimeOfDay& time)
{
    m_nKind = SEARCH_TIME;
    m_nKey = key;
    m_nRange = 0;
    m_timeFrom = time;
    m_timeTo.Clear();
}

void CSearchCondition::SetTimeRange(int key, const CTimeOfDay& from, const CTimeOfDay& to)
{
    m_nKind = SEARCH_TIME;
    m_nKey = key;
    m_nRange = 1;
    m_timeFrom = from;
    m_timeTo = to;
}

void CSearchCondition::SetInt(int key, int value)
{
    m_nKind = SEARCH_INT;
    m_nKey = key;
    m_nRange = 0;
    m_nFrom = value;
    m_nTo = -2;
}

void CSearchCondition::SetIntRange(int key, int from, int to)
{
    m_nKind = SEARCH_INT;
    m_nKey = key;
    m_nRange = 1;
    m_nFrom = from;
    m_nTo = to;
}

void CSearchCondition::SetDouble(int key, double value)
{
    m_nKind = SEARCH_DOUBLE;
    m_nKey = key;
    m_nRange = 0;
    m_dFrom = value;
    m_dTo = -2.0;
}

void CSearchCondition::SetDoubleRange(int key, double from, double to)
{
    m_nKind = SEARCH_DOUBLE;
    m_nKey = key;
    m_nRange = 1;
    m_dFrom = from;
    m_dTo = to;
}

BOOL CSearchCondition::MatchFlag(int value) const
{
    return value == m_nFlag;
}

// Both bounds are exclusive: a range from 3 to 7 matches 4, 5 and 6, and to take in 3 and 7 the
// caller passes 2 and 8. From 3 to -2 matches everything above 3. So -2 cannot be a real bound,
// though as an exact value it is ordinary.
BOOL CSearchCondition::MatchInt(int value) const
{
    if (!m_nRange) return value == m_nFrom;
    return (m_nFrom == -2 || value > m_nFrom) && (m_nTo == -2 || value < m_nTo);
}

BOOL CSearchCondition::MatchDouble(double value) const
{
    // The exact test is a plain floating-point comparison, so a computed 0.1 + 0.2 does not match
    // a stored 0.3.
    if (!m_nRange) return value == m_dFrom;
    return (m_dFrom == -2.0 || value > m_dFrom) && (m_dTo == -2.0 || value < m_dTo);
}

BOOL CSearchCondition::MatchDate(const CDate& value) const
{
    if (!m_nRange) return value == m_dateFrom;
    // The given days themselves are outside: 1 to 31 March matches the 2nd to the 30th.
    return (m_dateFrom.IsEmpty() || value > m_dateFrom) && (m_dateTo.IsEmpty() || value < m_dateTo);
}

BOOL CSearchCondition::MatchTime(const CTimeOfDay& value) const
{
    if (!m_nRange) return value == m_timeFrom;
    return (m_timeFrom.IsEmpty() || value > m_timeFrom) && (m_timeTo.IsEmpty() || value < m_timeTo);
}

void CSearchCriteria::Clear()
{
    m_nCount = 0;
    // The count alone would empty the filter; resetting the slots also keeps old values out of
    // conditions added later.
    for (CSearchCondition& condition : m_conditions) condition.Clear();
}

// The limit is tested before the slot is claimed, so a full filter stays as it was. Adding a key
// twice makes two alternatives and replaces nothing.
template <typename Set>
BOOL CSearchCriteria::Add(Set set)
{
    if (m_nCount >= kMaxConditions) return FALSE;
    set(m_conditions[m_nCount++]);
    return TRUE;
}

BOOL CSearchCriteria::AddFlag(int key, int value)
{
    return Add([&](CSearchCondition& c) { c.SetFlag(key, value); });
}

BOOL CSearchCriteria::AddInt(int key, int value)
{
    return Add([&](CSearchCondition& c) { c.SetInt(key, value); });
}

BOOL CSearchCriteria::AddIntRange(int key, int from, int to)
{
    return Add([&](CSearchCondition& c) { c.SetIntRange(key, from, to); });
}

BOOL CSearchCriteria::AddDouble(int key, double value)
{
    return Add([&](CSearchCondition& c) { c.SetDouble(key, value); });
}

BOOL CSearchCriteria::AddDoubleRange(int key, double from, double to)
{
    return Add([&](CSearchCondition& c) { c.SetDoubleRange(key, from, to); });
}

BOOL CSearchCriteria::AddDate(int key, const CDate& date)
{
    return Add([&](CSearchCondition& c) { c.SetDate(key, date); });
}

BOOL CSearchCriteria::AddDateRange(int key, const CDate& from, const CDate& to)
{
    return Add([&](CSearchCondition& c) { c.SetDateRange(key, from, to); });
}

BOOL CSearchCriteria::AddTime(int key, const CTimeOfDay& time)
{
    return Add([&](CSearchCondition& c) { c.SetTime(key, time); });
}

BOOL CSearchCriteria::AddTimeRange(int key, const CTimeOfDay& from, const CTimeOfDay& to)
{
    return Add([&](CSearchCondition& c) { c.SetTimeRange(key, from, to); });
}

// Gives the condition added first when several share the key; the search stops at the count, so
// unused slots are not seen.
int CSearchCriteria::FindKey(int key) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_conditions[i].m_nKey == key) return i;
    return -1;
}

// One matching condition is enough. With KEY_TYP set to 2 and to 5, the value 5 fails the first
// and passes the second, while 7 fails both and gives FALSE. If the loop meets no condition with
// the key, bAny stays FALSE and the field is accepted, so unfiltered fields do not exclude a
// record.
template <typename Test>
BOOL CSearchCriteria::MatchKey(int key, Test test) const
{
    BOOL bAny = FALSE;
    for (int i = 0; i < m_nCount; ++i) {
        if (m_conditions[i].m_nKey != key) continue;
        if (test(m_conditions[i])) return TRUE;
        bAny = TRUE;
    }
    return !bAny;
}

BOOL CSearchCriteria::MatchFlag(int key, int value) const
{
    return MatchKey(key, [&](const CSearchCondition& c) { return c.MatchFlag(value); });
}

BOOL CSearchCriteria::MatchInt(int key, int value) const
{
    return MatchKey(key, [&](const CSearchCondition& c) { return c.MatchInt(value); });
}

BOOL CSearchCriteria::MatchDouble(int key, double value) const
{
    return MatchKey(key, [&](const CSearchCondition& c) { return c.MatchDouble(value); });
}

BOOL CSearchCriteria::MatchDate(int key, const CDate& value) const
{
    return MatchKey(key, [&](const CSearchCondition& c) { return c.MatchDate(value); });
}

BOOL CSearchCriteria::MatchTime(int key, const CTimeOfDay& value) const
{
    return MatchKey(key, [&](const CSearchCondition& c) { return c.MatchTime(value); });
}
