// Helpers of the platform_base tests.
#pragma once

#include "platform/base/BaseAssert.h"
#include "platform/base/CString.h"
#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <ostream>

// Failure messages show CString values readably.
inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << codepage::Cp1252ToUtf8(s.View()) << '"';
}

#ifdef NDEBUG
constexpr bool kDebugChecks = false;
#else
constexpr bool kDebugChecks = true;
#endif

// Counts failed debug checks instead of aborting, for tests of out-of-range use.
class CountingChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_count = 0;
        m_previous = platform::SetAssertHandler([](const char*, const char*, int) { ++s_count; });
    }
    void TearDown() override { platform::SetAssertHandler(m_previous); }
    // Every call of the test's out-of-range use reports in a debug build.
    void ExpectReported(int calls) const { EXPECT_EQ(kDebugChecks ? calls : 0, s_count); }

    static inline int s_count = 0;

private:
    platform::AssertHandler m_previous = nullptr;
};
