#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

// The program links the control library and runs under the test application object.
TEST(ControlLibrary, RunsUnderTheTestApplication)
{
    EXPECT_EQ(AfxGetApp(), &theTestApp());
}
