// The window classes the layer knows without registration ("Button", "Static", "Edit").
#pragma once

namespace platform::ui {
void RegisterBuiltinControlClasses();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
}  // namespace platform::ui
