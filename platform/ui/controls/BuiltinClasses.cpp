/*
 * Runs the registration function of one built-in control class after another, so a single call
 * makes names such as "Button" available for creating windows.
 */
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/HeaderLayout.h"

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
    RegisterSpinClass();
    RegisterTabClass();
    RegisterMonthCalClass();
    RegisterHeaderClass();
    RegisterListViewClass();
}

}  // namespace platform::ui
