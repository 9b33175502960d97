#include "tests/platform_ui/TestApp.h"

int main(int argc, char** argv)
{
    return RunUiTests(argc, argv);
}
