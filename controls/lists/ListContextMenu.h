// The context menu of the report lists: the first submenu of the list's menu resource opens at the
// mouse on a right click, its commands going to the list's target window.
#pragma once

class CWnd;
class CMenu;

// Prepares a list's menu to look like the program's menus (the enclosing child frame's work):
// pMenu is the loaded menu resource, pList the list; the menu stays the frame's tracked menu
// until g_pfnReleaseListMenu is called with it after tracking. Null until the frame installs them;
// without them the plain translated menu is shown.
using ListMenuPreparer = void (*)(CWnd* pList, CMenu* pMenu);
extern ListMenuPreparer g_pfnPrepareListMenu;
extern ListMenuPreparer g_pfnReleaseListMenu;
