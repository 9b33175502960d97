#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

// The program links the reports library and runs under the test application object.
TEST(ReportsLibrary, RunsUnderTheTestApplication)
{
    EXPECT_EQ(AfxGetApp(), &theTestApp());
}
