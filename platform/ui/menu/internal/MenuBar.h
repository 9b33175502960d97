// The menu bar of a top-level window, as the layer and tests see it (internal).
#pragma once

#include "platform/ui/defs/WinDef.h"

#include <QRect>

class QWidget;

namespace platform::ui {

// The bar's widget, nullptr when the window has no menu.
QWidget* MenuBarWidget(HWND hWnd);
// A top-level item's rectangle in the bar widget's coordinates.
QRect MenuBarItemRect(HWND hWnd, int index);
// Alt+character (WM_SYSCHAR's default): opens the top-level item whose mnemonic it is; FALSE
// when the window's top-level window has no menu or no item has it.
bool MenuBarSysChar(HWND hWnd, unsigned char c);
// F10 or Alt alone: the bar of the window's top-level window takes the keys with its first
// item highlighted; false when there is no bar or its window is disabled.
bool MenuBarEnterByKey(HWND hWnd);
// The item the bar shows highlighted (its open pop-up's or the keyboard's), -1 for none.
int MenuBarHotItem(HWND hWnd);

}  // namespace platform::ui
