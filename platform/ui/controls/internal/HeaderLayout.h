// What the list view needs of its header control (internal).
#pragma once

#include "platform/ui/defs/WinDef.h"

namespace platform::ui {
void RegisterHeaderClass();
void RegisterListViewClass();
// The height a header shows its titles in: its font's height and room for the edges.
int HeaderHeight(HWND header);
}  // namespace platform::ui
