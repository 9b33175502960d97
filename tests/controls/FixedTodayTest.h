// A fixture base for dialogs that show dates: today is 15 March 2012 (a leap year), 10:00, and
// dates are in format 0; both are put back after each test.
#pragma once

#include "core/lang/Language.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

class FixedTodayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTestClock(2012, 3, 15, 10, 0, 0);
        m_oldFormat = GetDateFormatIndex();
        SetDateFormatIndex(0);
    }
    void TearDown() override
    {
        SetDateFormatIndex(m_oldFormat);
        ClearTestClock();
    }
    int m_oldFormat = 0;
};
