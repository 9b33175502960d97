/*
 * Tests the search conditions that decide which records a scan accepts: the stored form of one
 * CSearchCondition, its exact and range matching, and how CSearchCriteria combines several of
 * them. Conditions on the same key are alternatives, while different keys must all hold, and a key
 * without conditions accepts any value. A record's Matches puts its own fields to the criteria
 * under their KEY_ numbers.
 */
#include "core/fixedstore/DataBuffer.h"
#include "core/fixedstore/FixedData.h"
#include "core/fixedstore/SearchCriteria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(SearchCondition, ClearedConditionIs43BytesAndSetOnesRoundTrip)
{
    CSearchCondition cleared;
    CDataBuffer out(64, DATABUFFER_STORE);
    cleared.Transfer(out);
    ASSERT_EQ(43u, out.GetLength());
    const double minusTwo = -2.0;
    BYTE want[43] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};  // kind -1, key -1, exact, flag 0
    // dates 7-14 empty (0); times 15-18 empty (0x00FF each)
    want[15] = 0xFF;
    want[17] = 0xFF;
    // -2 marks an open side in number ranges, and a cleared condition carries it in all four
    // bounds. The two ints start at offset 19 and the two doubles at 27, so the record ends at 27
    // + 16 = 43.
    const std::int32_t minusTwoInt = -2;
    std::memcpy(want + 19, &minusTwoInt, 4);
    std::memcpy(want + 23, &minusTwoInt, 4);
    std::memcpy(want + 27, &minusTwo, 8);
    std::memcpy(want + 35, &minusTwo, 8);
    EXPECT_EQ(0, std::memcmp(want, out.GetData(), 43));

    CSearchCondition set;
    set.SetDateRange(12, CDate(1, 2, 2012), CDate(3, 4, 2013));
    set.SetTimeRange(12, CTimeOfDay(8, 0), CTimeOfDay(17, 30));
    set.SetIntRange(7, -5, 70000);
    // Each setter fills its own value fields but shares kind, key and range with the others. The
    // dates set under key 12 therefore survive, while the key ends up as 7 and SetFlag, called
    // last, decides the kind.
    set.SetDoubleRange(7, 0.25, 9.75);  // kind, key and range from the last setter
    set.SetFlag(7, 1);
    CDataBuffer again(64, DATABUFFER_STORE);
    set.Transfer(again);
    CDataBuffer in(64, DATABUFFER_LOAD);
    std::memcpy(in.GetData(), again.GetData(), 43);
    CSearchCondition loaded;
    loaded.Transfer(in);
    EXPECT_EQ(SEARCH_FLAG, loaded.m_nKind);
    EXPECT_EQ(7, loaded.m_nKey);
    EXPECT_EQ(0, loaded.m_nRange);
    EXPECT_EQ(1, loaded.m_nFlag);
    EXPECT_TRUE(loaded.m_dateFrom == CDate(1, 2, 2012) && loaded.m_dateTo == CDate(3, 4, 2013));
    EXPECT_TRUE(loaded.m_timeFrom == CTimeOfDay(8, 0) && loaded.m_timeTo == CTimeOfDay(17, 30));
    EXPECT_EQ(-5, loaded.m_nFrom);
    EXPECT_EQ(70000, loaded.m_nTo);
    EXPECT_EQ(0.25, loaded.m_dFrom);
    EXPECT_EQ(9.75, loaded.m_dTo);
}

TEST(SearchCondition, RangesAreExclusiveAndTheirOpenMarksLeaveASideOpen)
{
    CSearchCondition c;
    const struct
    {
        int from, to, value;
        BOOL match;
    } ints[] = {
        {-2, 10, -50, TRUE}, {-2, 10, 9, TRUE}, {-2, 10, 10, FALSE}, {10, -2, 11, TRUE},
        {10, -2, 10, FALSE}, {5, 10, 6, TRUE},  {5, 10, 5, FALSE},   {-2, -2, -2, TRUE},
    };
    // Both bounds are excluded: 5 to 10 accepts 6 but not 5. With -2 on both sides any value
    // passes, even -2 itself.
    for (const auto& t : ints) {
        c.SetIntRange(1, t.from, t.to);
        EXPECT_EQ(t.match, c.MatchInt(t.value)) << t.from << ".." << t.to << " " << t.value;
    }
    c.SetInt(1, -2);
    EXPECT_TRUE(c.MatchInt(-2));  // exact: -2 is a value like any other
    EXPECT_FALSE(c.MatchInt(3));

    c.SetDoubleRange(1, 0.5, 1.5);
    EXPECT_FALSE(c.MatchDouble(0.5));
    EXPECT_FALSE(c.MatchDouble(1.5));
    EXPECT_TRUE(c.MatchDouble(1.0));

    // An empty date leaves the lower side open. 2012 is a leap year, so 29 February is the last
    // day before the excluded bound.
    c.SetDateRange(1, CDate(), CDate(1, 3, 2012));
    EXPECT_TRUE(c.MatchDate(CDate(29, 2, 2012)));
    EXPECT_FALSE(c.MatchDate(CDate(1, 3, 2012)));
    // Setting an exact date on the same object ends the range, so the day just refused now
    // matches.
    c.SetDate(1, CDate(1, 3, 2012));
    EXPECT_TRUE(c.MatchDate(CDate(1, 3, 2012)));

    // Here the empty time opens the upper side, and 8:01 is the first minute that passes.
    c.SetTimeRange(1, CTimeOfDay(8, 0), CTimeOfDay());
    EXPECT_TRUE(c.MatchTime(CTimeOfDay(8, 1)));
    EXPECT_FALSE(c.MatchTime(CTimeOfDay(8, 0)));
}

TEST(SearchCriteria, ConditionsOnOneKeyAreAlternativesAndKeysMustAllHold)
{
    CDataSet record;
    record.Belegt = 1;
    record.Typ = 3;
    CSearchCriteria criteria;
    record.Nummer = 5;
    EXPECT_TRUE(record.Matches(criteria));  // no conditions: everything

    criteria.AddInt(KEY_TYP, 3);  // only key 5: Typ alone decides
    EXPECT_TRUE(record.Matches(criteria));
    record.Typ = 4;
    EXPECT_FALSE(record.Matches(criteria));
    record.Typ = 3;

    // Nummer may now be 4 or 9, while Typ 3 and Belegt 1 must hold as well. The case 9, 2, 1 fails
    // on Typ alone.
    criteria.AddInt(KEY_NUMMER, 4);
    criteria.AddInt(KEY_NUMMER, 9);
    criteria.AddFlag(KEY_BELEGT, 1);
    const struct
    {
        int nummer, typ, belegt;
        BOOL match;
    } cases[] = {{4, 3, 1, TRUE}, {9, 3, 1, TRUE}, {5, 3, 1, FALSE}, {9, 2, 1, FALSE}, {4, 3, 0, FALSE}};
    for (const auto& c : cases) {
        record.Nummer = c.nummer;
        record.Typ = c.typ;
        record.Belegt = c.belegt;
        EXPECT_EQ(c.match, record.Matches(criteria)) << c.nummer << " " << c.typ << " " << c.belegt;
    }
    // Returns the index of the first condition on the key: Typ is at 0 and the two for Nummer at 1
    // and 2. A key without a condition gives -1.
    EXPECT_EQ(1, criteria.FindKey(KEY_NUMMER));
    EXPECT_EQ(-1, criteria.FindKey(KEY_SYMBOL));
}

TEST(SearchCriteria, HoldsAtMostAHundredConditions)
{
    CSearchCriteria criteria;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(criteria.AddInt(2, i));
    // A refused add leaves the list as it was, so the count stays 100 and the value 100 finds no
    // alternative among 0 to 99.
    EXPECT_FALSE(criteria.AddInt(2, 100));
    EXPECT_FALSE(criteria.AddDateRange(2, CDate(), CDate()));
    EXPECT_EQ(100, criteria.GetCount());
    EXPECT_TRUE(criteria.MatchInt(2, 99));
    EXPECT_FALSE(criteria.MatchInt(2, 100));
    criteria.Clear();
    EXPECT_EQ(0, criteria.GetCount());
    // After Clear, slot 0 reads as a cleared condition with key -1.
    EXPECT_EQ(-1, criteria.GetCondition(0).m_nKey);
    // The same call was FALSE before Clear; with no condition left on key 2, any value matches.
    EXPECT_TRUE(criteria.MatchInt(2, 100));
}
