// Dates read back from list cells under each date format.
#include "core/records/ListDate.h"

#include "tests/core/records/DataFolderFixture.h"

namespace {

using ListDate = DataFolderTest;

TEST_F(ListDate, EachDateFormat)
{
    struct Case
    {
        int format;
        const char* cell;
        CDate expected;
    } cases[] = {
        {0, "24.12.2012", CDate(24, 12, 2012)},
        {0, "24.12.2012 - 31.12.2012", CDate(24, 12, 2012)},
        {0, "24.12 - 6.1.2013", CDate(24, 12, 2012)},
        // A start later in the year than the end lies in the year before, also across more
        // than the turn of December to January.
        {0, "24.11 - 6.1.2013", CDate(24, 11, 2012)},
        {0, "20.12 - 6.2.2013", CDate(20, 12, 2012)},
        {0, "7.1 - 6.1.2013", CDate(7, 1, 2012)},
        {0, "6.1 - 6.1.2013", CDate(6, 1, 2013)},
        {0, "24.11 - 6.12.2013", CDate(24, 11, 2013)},
        {3, "11/24 - 01/06/2013", CDate(24, 11, 2012)},
        {0, "1.2 - 3.4.13", CDate(1, 2, 2013)},
        {0, "24.12 - 6.1", CDate()},
        {0, "a - b - c", CDate()},
        {0, "32.12 - 6.1.2013", CDate()},
        {0, "1.1.1799 - 2.1.1799", CDate()},
        {0, "", CDate()},
        {0, "Urlaub", CDate()},
        {1, "24-12-2012", CDate(24, 12, 2012)},
        {1, "24-12 - 06-01-2013", CDate(24, 12, 2012)},
        {2, "24/12 - 06/01/2013", CDate(24, 12, 2012)},
        {3, "12/24/2012", CDate(24, 12, 2012)},
        {3, "12/24 - 01/06/2013", CDate(24, 12, 2012)},
        {3, "12/24/2012 - 12/31/2012", CDate(24, 12, 2012)},
        {4, "12-24 - 01-06-2013", CDate(24, 12, 2012)},
        {5, "2012-12-24", CDate(24, 12, 2012)},
        {5, "2012-12-24 - 2012-12-31", CDate(24, 12, 2012)},
        {5, "12-24 - 2013-01-06", CDate(24, 12, 2012)},
    };
    for (const Case& c : cases) {
        SetDateFormatIndex(c.format);
        CDate date(1, 1, 2000);
        ParseListDate(c.cell, date);
        EXPECT_EQ(c.expected.FormatGerman(), date.FormatGerman()) << c.format << " «" << c.cell << "»";
        EXPECT_EQ(c.expected.IsEmpty(), date.IsEmpty()) << c.format << " «" << c.cell << "»";
    }
}

// The cells the employee view writes: start by day and month, end in full.
TEST_F(ListDate, CellsAsTheListWritesThem)
{
    for (int format = 0; format <= 5; ++format) {
        SetDateFormatIndex(format);
        const CString cell = CDate(28, 12, 2012).FormatDayMonth() + " - " + CDate(4, 1, 2013).Format();
        CDate date;
        ParseListDate(cell, date);
        EXPECT_EQ(CDate(28, 12, 2012), date) << format << " " << cell.GetString();
    }
}

}  // namespace
