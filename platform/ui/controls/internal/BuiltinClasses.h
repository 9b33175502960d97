// The window classes the layer knows without registration ("Button", "Static", "Edit",
// "ComboBox", "ListBox", "ScrollBar", "msctls_progress32").
#pragma once

namespace platform::ui {
void RegisterBuiltinControlClasses();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterComboBoxClass();
void RegisterListBoxClass();
void RegisterScrollBarClass();
void RegisterProgressClass();
}  // namespace platform::ui
