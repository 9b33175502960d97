// The class library's standard command and window ids.
#pragma once

#include "platform/ui/defs/WinDef.h"

// Fixes the numbers by which menus, toolbars and frames name standard commands and child windows;
// 0 marks a separator and so cannot serve as a command.
inline constexpr UINT ID_SEPARATOR = 0;
// Several controls of a dialog may share it, so it cannot single one out in a lookup by id.
inline constexpr int IDC_STATIC = -1;  // a dialog control without an id of its own
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_EDIT_CLEAR = 0xE120;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_CUT = 0xE123;
inline constexpr UINT ID_EDIT_PASTE = 0xE125;
inline constexpr UINT ID_EDIT_SELECT_ALL = 0xE12A;
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
// Equals AFX_IDW_TOOLBAR, as the next two ids equal each other, so a show/hide command's id also
// finds its bar.
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_REBAR = 0xE804;
inline constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
// Splitter panes count from here as row * 16 + column: row 1, column 2 is 0xE912.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
