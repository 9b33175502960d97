// The pop-up menu being tracked, as tests and the layer see it (internal).
#pragma once

#include "platform/ui/defs/WinDef.h"

#include <QPoint>
#include <QRect>

#include <functional>

class QKeyEvent;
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

// A pop-up opened from a menu bar item: the keys and the mouse may move on to another item of
// the bar, which the bar opens once this pop-up has closed.
struct MenuBarLink
{
    HMENU bar = nullptr;
    int item = -1;                          // the bar item whose pop-up this is
    std::function<int(QPoint)> itemAt;      // the bar item under a screen point, -1 for none
    bool selectFirst = false;               // opened by the keyboard: its first item is highlighted
    // Set by the pop-up when it ends:
    int next = -1;                // the bar item to go on to
    bool nextByKeyboard = false;  // reached by a key (so its first item is highlighted)
    bool backToBar = false;       // Esc: the bar keeps the item highlighted for the keyboard
};
// TrackPopupMenu for the pop-up of a bar item; its command is posted to the owner.
void TrackMenuBarPopup(HMENU menu, int x, int y, HWND owner, MenuBarLink& link);

// The next item after `after` (cyclically, -1 for from the start) whose mnemonic is c (upper
// case), skipping separators; -1 when none has it. *count receives how many have it.
int NextMnemonicItem(HMENU menu, unsigned char c, int after, int* count = nullptr);

// Hides a shown tip at once (Qt's own hiding waits a moment).
void HideToolTipNow();

// The upper-cased character a key press types for a mnemonic, also with Alt held; 0 for none.
unsigned char MnemonicOfKey(const QKeyEvent* ke);

}  // namespace platform::ui
