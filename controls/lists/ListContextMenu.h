// The context menu of the report lists: the first submenu of the list's menu resource opens at the
// mouse on a right click, its commands going to the list's target window.
#pragma once

class CWnd;
class CMenu;

// Prepares a list's menu to look like the program's menus (the enclosing child frame's work):
// pPopup is the loaded menu resource, pList the list. Null until the frame installs it; without
// it the plain translated menu is shown.
using ListMenuPreparer = void (*)(CWnd* pList, CMenu* pMenu);
extern ListMenuPreparer g_pfnPrepareListMenu;
