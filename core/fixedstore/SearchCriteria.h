// Filters of up to 100 conditions on numbered record fields. Conditions on one key are
// alternatives (OR); a record asks for each of its keys in turn and requires all (AND).
#pragma once

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/base/types.h"

#include <array>

class CDataBuffer;

enum : int {
    SEARCH_NONE = -1,
    SEARCH_FLAG = 0,
    SEARCH_DATE = 1,
    SEARCH_TIME = 2,
    SEARCH_INT = 3,
    SEARCH_DOUBLE = 4,
};

// Field keys of the fixed record classes; derived classes number their own fields further.
enum : int {
    KEY_BELEGT = 0,
    KEY_DNR = 1,
    KEY_NUMMER = 2,
    KEY_EXTERN = 3,
    KEY_TYP = 5,
    KEY_SYMBOL = 6,
};

// One condition: an exact value, or a range with exclusive bounds where -2, -2.0, the empty date
// and the empty time leave a side open.
class CSearchCondition
{
public:
    CSearchCondition() { Clear(); }

    void Clear();
    // 43 bytes: kind, key, range flag, flag value, dates, times, ints, doubles.
    void Transfer(CDataBuffer& buffer);

    void SetFlag(int key, int value);
    void SetDate(int key, const CDate& date);
    void SetDateRange(int key, const CDate& from, const CDate& to);
    void SetTime(int key, const CTimeOfDay& time);
    void SetTimeRange(int key, const CTimeOfDay& from, const CTimeOfDay& to);
    void SetInt(int key, int value);
    void SetIntRange(int key, int from, int to);
    void SetDouble(int key, double value);
    void SetDoubleRange(int key, double from, double to);

    BOOL MatchFlag(int value) const;
    BOOL MatchInt(int value) const;
    BOOL MatchDouble(double value) const;
    BOOL MatchDate(const CDate& value) const;
    BOOL MatchTime(const CTimeOfDay& value) const;

    int m_nKind;
    int m_nKey;
    int m_nRange;
    int m_nFlag;
    CDate m_dateFrom;
    CDate m_dateTo;
    CTimeOfDay m_timeFrom;
    CTimeOfDay m_timeTo;
    int m_nFrom;
    int m_nTo;
    double m_dFrom;
    double m_dTo;
};

class CSearchCriteria
{
public:
    static constexpr int kMaxConditions = 100;

    CSearchCriteria() : m_nCount(0) {}

    void Clear();
    int GetCount() const { return m_nCount; }
    const CSearchCondition& GetCondition(int index) const { return m_conditions[index]; }

    // Each adds a condition when fewer than 100 are in use; FALSE and no change otherwise.
    BOOL AddFlag(int key, int value);
    BOOL AddInt(int key, int value);
    BOOL AddIntRange(int key, int from, int to);
    BOOL AddDouble(int key, double value);
    BOOL AddDoubleRange(int key, double from, double to);
    BOOL AddDate(int key, const CDate& date);
    BOOL AddDateRange(int key, const CDate& from, const CDate& to);
    BOOL AddTime(int key, const CTimeOfDay& time);
    BOOL AddTimeRange(int key, const CTimeOfDay& from, const CTimeOfDay& to);

    // First condition in use with the key; -1 when none.
    int FindKey(int key) const;

    // TRUE when no condition in use has the key, or one of them matches. The caller tests a key
    // with the kind it was set with.
    BOOL MatchFlag(int key, int value) const;
    BOOL MatchInt(int key, int value) const;
    BOOL MatchDouble(int key, double value) const;
    BOOL MatchDate(int key, const CDate& value) const;
    BOOL MatchTime(int key, const CTimeOfDay& value) const;

private:
    template <typename Set>
    BOOL Add(Set set);
    template <typename Test>
    BOOL MatchKey(int key, Test test) const;

    std::array<CSearchCondition, kMaxConditions> m_conditions;
    int m_nCount;
};
