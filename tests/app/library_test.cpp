#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

// The program links the application library and runs under the test application object.
TEST(AppLibrary, RunsUnderTheTestApplication)
{
    EXPECT_EQ(AfxGetApp(), &theTestApp());
}
