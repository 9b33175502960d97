// The window classes the layer knows without registration ("Button", "Static", "Edit",
// "ComboBox", "ListBox", "ScrollBar", "msctls_progress32",
// "msctls_updown32",
// "SysTabControl32", "SysMonthCal32").
#pragma once

#include "platform/ui/window/internal/WindowRecord.h"

namespace platform::ui {
void RegisterBuiltinControlClasses();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterComboBoxClass();
void RegisterListBoxClass();
void RegisterScrollBarClass();
void RegisterProgressClass();
void RegisterSpinClass();
void RegisterTabClass();
void RegisterMonthCalClass();
}  // namespace platform::ui

namespace platform::ui {

// Registers a built-in class whose temporary object (CWnd::FromHandle) is a Wnd.
template <class Wnd>
void RegisterControlClass(const char* name, UINT style, WNDPROC proc,
                          QWidget* (*createWidget)(WindowRecord&, QWidget*) = nullptr,
                          bool scrollStylesForList = false)
{
    WindowClassInfo info;
    info.name = name;
    info.style = style;
    info.proc = proc;
    info.createWidget = createWidget;
    info.wrapsQtWidget = createWidget != nullptr;
    info.scrollStylesForList = scrollStylesForList;
    info.createTempWnd = []() -> CWnd* { return new Wnd; };
    RegisterWindowClass(info);
}

}  // namespace platform::ui
