#include "app/shell/ShellDialogs.h"
#include "tests/platform_ui/TestApp.h"

int main(int argc, char** argv)
{
    InstallShellDialogs();  // as the program's application object does
    return RunUiTests(argc, argv);
}
