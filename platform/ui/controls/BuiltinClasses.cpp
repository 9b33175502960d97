#include "platform/ui/controls/internal/BuiltinClasses.h"

namespace platform::ui {

void RegisterBuiltinControlClasses()
{
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterComboBoxClass();
    RegisterListBoxClass();
    RegisterScrollBarClass();
    RegisterProgressClass();
    RegisterTabClass();
    RegisterMonthCalClass();
}

}  // namespace platform::ui
