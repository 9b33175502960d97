// The pop-up menu being tracked, as tests and the layer see it (internal).
#pragma once

#include "platform/ui/defs/WinDef.h"

#include <QRect>

class QWidget;

namespace platform::ui {

// Open levels of the tracked menu: 0 is the menu given to TrackPopupMenu, deeper ones its
// open sub-menus; 0 when no menu is tracked.
int PopupMenuLevelCount();
// The widget showing a level, or nullptr.
QWidget* PopupMenuWidget(int level);
HMENU PopupMenuOfLevel(int level);
// An item's rectangle in the level widget's coordinates (empty for no such item).
QRect PopupMenuItemRect(int level, int index);
// The highlighted item of a level, -1 for none.
int PopupMenuHotItem(int level);

}  // namespace platform::ui
