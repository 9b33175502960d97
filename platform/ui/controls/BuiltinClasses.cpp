#include "platform/ui/controls/BuiltinClasses.h"

namespace platform::ui {

void RegisterBuiltinControlClasses()
{
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
}

}  // namespace platform::ui
