#include "platform/ui/controls/internal/BuiltinClasses.h"

namespace platform::ui {

void RegisterBuiltinControlClasses()
{
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
}

}  // namespace platform::ui
