// The program: its one application object and the class library's main.
#include "app/shell/QuendalApp.h"

namespace {

CQuendalApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
