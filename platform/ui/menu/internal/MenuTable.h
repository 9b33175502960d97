// The menu records behind HMENU handles (internal to the layer).
#pragma once

#include "platform/ui/menu/Menu.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

struct MenuItem
{
    UINT type = MFT_STRING;  // MFT_ bits
    UINT state = 0;          // MF_GRAYED, MF_DISABLED, MFS_CHECKED, MFS_HILITE, MFS_DEFAULT
    UINT id = 0;             // -1 for a sub-menu whose id was never set
    HMENU subMenu = nullptr;
    ULONG_PTR data = 0;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
    HBITMAP bitmap = nullptr;
    std::string text;  // cp1252

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsDisabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool IsChecked() const { return (state & MFS_CHECKED) != 0; }
    bool IsOwnerDraw() const { return (type & MFT_OWNERDRAW) != 0; }
};

struct MenuRecord
{
    bool popup = false;
    std::vector<MenuItem> items;
    CMenu* permanent = nullptr;        // attached by CMenu::Attach
    std::unique_ptr<CMenu> temporary;  // made by CMenu::FromHandle
};

// The record of a handle, or nullptr for a stale or unknown one (ERROR_INVALID_MENU_HANDLE set).
MenuRecord* FindMenuRecord(HMENU h);

// An item addressed by command (searching sub-menus, the item before its sub-menu) or by
// position; menu is the one that holds it.
struct MenuItemRef
{
    HMENU menu = nullptr;
    MenuRecord* record = nullptr;
    int index = -1;
    MenuItem* item() const { return record ? &record->items[static_cast<size_t>(index)] : nullptr; }
    explicit operator bool() const { return record != nullptr; }
};
MenuItemRef FindMenuItem(HMENU h, UINT item, bool byPosition);

// The mnemonic of an item text (the character after a single "&", upper-cased), or 0.
unsigned char MenuMnemonic(const std::string& text);

}  // namespace platform::ui
