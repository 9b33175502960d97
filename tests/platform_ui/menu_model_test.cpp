// The menu data model: checked HMENU handles, items by position and by command, sub-menus,
// MENUITEMINFO, CMenu, and CCmdUI acting on menu items.
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

// "&Datei" { "&Neu\tStrg+N" 100, separator, "Ö&ffnen" 101 (grayed) }, "&Info" 200 (checked)
struct SampleMenu
{
    // Both handles are made by the member initialisers, which run before the constructor body, so
    // the body can already fill them.
    HMENU root = ::CreatePopupMenu();
    HMENU file = ::CreatePopupMenu();
    // The tests rely on these positions. In root, 0 is the sub-menu and 1 is command 200; in file,
    // 0 is command 100, 1 the separator and 2 command 101.
    SampleMenu()
    {
        ::AppendMenu(file, MF_STRING, 100, "&Neu\tStrg+N");
        ::AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(file, MF_STRING | MF_GRAYED, 101, "Ö&ffnen");
        ::AppendMenu(root, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
        ::AppendMenu(root, MF_STRING | MF_CHECKED, 200, "&Info");
    }
    // Destroying root takes file along while file is still one of its items. A test that removes
    // the sub-menu has to destroy it itself.
    ~SampleMenu() { ::DestroyMenu(root); }
};

// Zeroes the structure first, so a member the call does not fill reads as 0. The caller sets the
// members that belong to its mask before writing with it.
MENUITEMINFO Info(UINT mask)
{
    MENUITEMINFO mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = mask;
    return mii;
}

// The flags decide whether item is a position or a command. The result of the call is not looked
// at, so callers pass only items that exist; texts longer than 63 characters would be cut.
CString Text(HMENU h, UINT item, UINT flags)
{
    char buffer[64];
    ::GetMenuString(h, item, buffer, sizeof buffer, flags);
    return CString(buffer);
}

TEST(MenuModel, ADestroyedMenuAndItsSubMenusFindNothingAndTheirHandlesStayInvalid)
{
    // Copies of the handles outlive the menu, whose destructor runs at the end of the inner block.
    HMENU root, file;
    {
        SampleMenu m;
        root = m.root;
        file = m.file;
        EXPECT_TRUE(::IsMenu(root));
        EXPECT_TRUE(::IsMenu(file));
    }
    EXPECT_FALSE(::IsMenu(root));
    EXPECT_FALSE(::IsMenu(file));       // destroyed with the menu that held it
    HMENU fresh = ::CreatePopupMenu();  // may take a freed slot: the old handle still finds nothing
    ::SetLastError(0);
    EXPECT_EQ(::GetMenuItemCount(root), -1);
    // The error was cleared before the count was asked for, so this code must come from that call.
    EXPECT_EQ(::GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(::AppendMenu(file, MF_STRING, 1, "x"));
    EXPECT_FALSE(::DestroyMenu(root));
    EXPECT_EQ(CMenu::FromHandle(root), nullptr);
    // Still empty: the append through the old file handle did not land in the new menu.
    EXPECT_EQ(::GetMenuItemCount(fresh), 0);
    // A handle of another kind is no menu.
    CBitmap bmp;
    bmp.CreateBitmap(1, 1, 1, 32, nullptr);
    // The bitmap is alive here, so the refusal depends on the kind of the handle and not on a
    // missing object.
    EXPECT_FALSE(::IsMenu(reinterpret_cast<HMENU>(bmp.m_hObject)));
    EXPECT_FALSE(::IsMenu(nullptr));
    ::DestroyMenu(fresh);
}

TEST(MenuModel, ItemsAreFoundByPositionAndByCommandInsideSubMenus)
{
    SampleMenu m;
    EXPECT_EQ(::GetMenuItemCount(m.root), 2);
    EXPECT_EQ(::GetMenuItemID(m.root, 0), static_cast<UINT>(-1));  // a sub-menu
    EXPECT_EQ(::GetMenuItemID(m.root, 1), 200u);
    EXPECT_EQ(::GetMenuItemID(m.file, 1), 0u);  // the separator
    // Past the end gives the same answer as a sub-menu, so -1 alone does not tell the two apart.
    EXPECT_EQ(::GetMenuItemID(m.root, 5), static_cast<UINT>(-1));
    EXPECT_EQ(::GetSubMenu(m.root, 0), m.file);
    EXPECT_EQ(::GetSubMenu(m.root, 1), nullptr);

    // A search by command starts at the given menu and goes down into its sub-menus; a position
    // counts in the given menu alone.
    EXPECT_EQ(Text(m.root, 101, MF_BYCOMMAND), "Ö&ffnen");  // found in the sub-menu
    EXPECT_EQ(Text(m.root, 0, MF_BYPOSITION), "&Datei");
    EXPECT_EQ(Text(m.file, 0, MF_BYPOSITION), "&Neu\tStrg+N");
    // The ampersand and the tab count as characters, the terminator does not: 4 + 1 + 6 = 11.
    EXPECT_EQ(::GetMenuString(m.root, 100, nullptr, 0, MF_BYCOMMAND), 11);  // the length
    char small[4];
    // The size includes the terminator, so 4 bytes hold 3 characters, and the result is the number
    // copied.
    EXPECT_EQ(::GetMenuString(m.root, 100, small, sizeof small, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "&Ne");
    EXPECT_EQ(::GetMenuString(m.root, 999, small, sizeof small, MF_BYCOMMAND), 0);

    // The sub-menu has three items, the separator included, so the value is 0x300 with MF_POPUP in
    // the low byte.
    EXPECT_EQ(::GetMenuState(m.root, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);  // count in the high byte
    EXPECT_EQ(::GetMenuState(m.root, 200, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(::GetMenuState(m.root, 101, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(::GetMenuState(m.file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(::GetMenuState(m.root, 999, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Check and enable answer the previous state, or -1 for no item.
    EXPECT_EQ(::CheckMenuItem(m.root, 100, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // The answer shows the check set by the call before, and the item ends as it began.
    EXPECT_EQ(::CheckMenuItem(m.root, 100, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // MF_BYCOMMAND is zero, so leaving it out still means a search by command.
    EXPECT_EQ(::CheckMenuItem(m.root, 999, MF_CHECKED), static_cast<DWORD>(-1));
    // Command 101 starts grayed. This call enables it, which is why the next one, reaching the
    // same item as position 2 of file, answers MF_ENABLED.
    EXPECT_EQ(::EnableMenuItem(m.root, 101, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(::EnableMenuItem(m.file, 2, MF_BYPOSITION | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(::GetMenuState(m.file, 2, MF_BYPOSITION), MF_DISABLED);
    EXPECT_EQ(::EnableMenuItem(m.root, 999, MF_GRAYED), -1);
}

TEST(MenuModel, RemoveKeepsTheSubMenuDeleteDestroysIt)
{
    SampleMenu m;
    HMENU second = ::CreatePopupMenu();
    ::AppendMenu(m.root, MF_POPUP, reinterpret_cast<UINT_PTR>(second), "Zweites");
    // Root holds file, 200 and second at this point. Once position 0 is gone the others move up,
    // so 200 is at 0 and second at 1.
    EXPECT_TRUE(::RemoveMenu(m.root, 0, MF_BYPOSITION));
    EXPECT_TRUE(::IsMenu(m.file));
    EXPECT_EQ(::GetMenuItemID(m.root, 0), 200u);
    EXPECT_TRUE(::DeleteMenu(m.root, 1, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(second));
    EXPECT_TRUE(::DeleteMenu(m.root, 200, MF_BYCOMMAND));
    EXPECT_EQ(::GetMenuItemCount(m.root), 0);
    // The same call succeeded just before; now no item has the command.
    EXPECT_FALSE(::DeleteMenu(m.root, 200, MF_BYCOMMAND));
    ::DestroyMenu(m.file);  // removed, so the caller's
}

TEST(MenuModel, InsertAndModifyByPositionAndByCommand)
{
    SampleMenu m;
    // The search from root finds 101 inside file, and the new item goes into that menu. File then
    // reads 100, separator, 102, 101.
    EXPECT_TRUE(::InsertMenu(m.root, 101, MF_BYCOMMAND | MF_STRING, 102, "Speichern"));  // before 101
    EXPECT_EQ(::GetMenuItemID(m.file, 2), 102u);
    EXPECT_EQ(::GetMenuItemID(m.file, 3), 101u);
    EXPECT_TRUE(::InsertMenu(m.root, 0, MF_BYPOSITION, 50, "Erstes"));
    // Position -1 means the end. Root is now 50, the sub-menu, 200, 300.
    EXPECT_TRUE(::InsertMenu(m.root, static_cast<UINT>(-1), MF_BYPOSITION, 300, "Letztes"));
    EXPECT_EQ(::GetMenuItemID(m.root, 0), 50u);
    EXPECT_EQ(::GetMenuItemID(m.root, 3), 300u);
    EXPECT_FALSE(::InsertMenu(m.root, 999, MF_BYCOMMAND, 1, "x"));

    // Owner drawing: the last argument is the item data; the text stays.
    EXPECT_TRUE(
        ::ModifyMenu(m.root, 200, MF_BYCOMMAND | MF_OWNERDRAW, 200, reinterpret_cast<LPCTSTR>(0x1234)));
    MENUITEMINFO mii = Info(MIIM_FTYPE | MIIM_DATA | MIIM_STATE);
    ASSERT_TRUE(::GetMenuItemInfo(m.root, 200, FALSE, &mii));
    EXPECT_EQ(mii.fType, MFT_OWNERDRAW);
    EXPECT_EQ(mii.dwItemData, 0x1234u);
    // Command 200 was checked at first, but the flags given to ModifyMenu lack MF_CHECKED, so the
    // check is lost.
    EXPECT_EQ(mii.fState, 0u);  // the state comes from the new flags
    EXPECT_EQ(Text(m.root, 200, MF_BYCOMMAND), "&Info");

    // A sub-menu replaced by a command goes with its item.
    EXPECT_TRUE(::ModifyMenu(m.root, 1, MF_BYPOSITION | MF_STRING, 77, "Kein Menü"));
    // The sub-menu stood at position 1 because command 50 was inserted before it. Its handle is
    // dead from here on.
    EXPECT_FALSE(::IsMenu(m.file));
    EXPECT_EQ(::GetMenuItemID(m.root, 1), 77u);
}

TEST(MenuModel, AMenuCannotHoldItself)
{
    SampleMenu m;
    // Root already holds file, so this would close a loop over two levels, and a walk down the
    // sub-menus would never end. The next call tries the loop within one menu.
    EXPECT_FALSE(::AppendMenu(m.file, MF_POPUP, reinterpret_cast<UINT_PTR>(m.root), "Schleife"));
    EXPECT_FALSE(::AppendMenu(m.root, MF_POPUP, reinterpret_cast<UINT_PTR>(m.root), "Schleife"));
    MENUITEMINFO mii = Info(MIIM_SUBMENU);
    mii.hSubMenu = m.root;
    // The same rule holds when the sub-menu is set on an existing item instead of appended.
    EXPECT_FALSE(::SetMenuItemInfo(m.file, 0, TRUE, &mii));
    EXPECT_FALSE(::AppendMenu(m.root, MF_POPUP, 12345, "kein Menü"));  // not a menu handle
    EXPECT_EQ(::GetMenuItemCount(m.root), 2);
}

TEST(MenuModel, MenuItemInfoReadsAndWritesEachPartItsMaskNames)
{
    SampleMenu m;
    // As an owner-drawn menu is prepared: type added, text replaced, item data set.
    char text[] = "Neu (übersetzt)";
    // Separate mask bits for type and text let one call make the item owner-drawn and still give
    // it a string.
    MENUITEMINFO set = Info(MIIM_FTYPE | MIIM_STRING | MIIM_DATA);
    set.fType = MFT_OWNERDRAW;
    set.dwTypeData = text;
    set.dwItemData = 0x00050002;
    ASSERT_TRUE(::SetMenuItemInfo(m.root, 100, FALSE, &set));

    MENUITEMINFO get = Info(MIIM_STRING);
    ASSERT_TRUE(::GetMenuItemInfo(m.root, 100, FALSE, &get));  // no buffer: the length
    // The umlaut counts as one character here, which needs literals in a single-byte character
    // set; in UTF-8 the length would be 16.
    EXPECT_EQ(get.cch, 15u);
    char buffer[8];
    get.dwTypeData = buffer;
    // On the way in cch is the buffer size with the terminator, on the way out the characters
    // copied: 8 goes in, 7 comes back.
    get.cch = sizeof buffer;
    ASSERT_TRUE(::GetMenuItemInfo(m.root, 100, FALSE, &get));
    EXPECT_STREQ(buffer, "Neu (üb");
    EXPECT_EQ(get.cch, 7u);

    // Expected values count only where the mask names their part; the zeros in the other columns
    // are not compared.
    struct Case
    {
        UINT mask;
        UINT item;
        BOOL byPosition;
        UINT type, state, id;
        HMENU sub;
        ULONG_PTR data;
    };
    const Case cases[] = {
        {MIIM_FTYPE | MIIM_DATA, 100, FALSE, MFT_OWNERDRAW, 0, 0, nullptr, 0x00050002},
        {MIIM_STATE | MIIM_ID, 2, TRUE, 0, MF_GRAYED, 101, nullptr, 0},
        {MIIM_SUBMENU | MIIM_ID, 0, TRUE, 0, 0, static_cast<UINT>(-1), m.file, 0},
        {MIIM_TYPE | MIIM_STATE, 1, TRUE, MFT_SEPARATOR, 0, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // By position, item 0 is looked up in root and any other in file; by command the search
        // starts at root. A row for position 0 of file or position 1 of root would need another
        // column.
        const HMENU h = c.byPosition ? (c.item == 0 ? m.root : m.file) : m.root;
        MENUITEMINFO mii = Info(c.mask);
        ASSERT_TRUE(::GetMenuItemInfo(h, c.item, c.byPosition, &mii));
        // MIIM_TYPE is the older mask for type and content together, so it fills fType as well.
        if (c.mask & (MIIM_FTYPE | MIIM_TYPE)) {
            EXPECT_EQ(mii.fType, c.type);
        }
        if (c.mask & MIIM_STATE) {
            EXPECT_EQ(mii.fState, c.state);
        }
        if (c.mask & MIIM_ID) {
            EXPECT_EQ(mii.wID, c.id);
        }
        if (c.mask & MIIM_SUBMENU) {
            EXPECT_EQ(mii.hSubMenu, c.sub);
        }
        if (c.mask & MIIM_DATA) {
            EXPECT_EQ(mii.dwItemData, c.data);
        }
    }

    // A new item by MENUITEMINFO, and a state written back.
    char label[] = "Zuletzt";
    MENUITEMINFO add = Info(MIIM_ID | MIIM_STRING | MIIM_STATE);
    add.wID = 400;
    add.dwTypeData = label;
    add.fState = MFS_CHECKED | MFS_GRAYED;
    ASSERT_TRUE(::InsertMenuItem(m.root, 1, TRUE, &add));
    EXPECT_EQ(::GetMenuItemID(m.root, 1), 400u);
    // MFS_GRAYED covers both the grayed and the disabled bit, so three flags come back from the
    // two that were set.
    EXPECT_EQ(::GetMenuState(m.root, 400, MF_BYCOMMAND), MF_CHECKED | MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(Text(m.root, 400, MF_BYCOMMAND), "Zuletzt");
}

// A derived class that adds nothing, used to show that the lookup returns the attached object
// itself.
class OwnMenu : public CMenu
{
};

TEST(MenuModel, CMenuAttachesAndDetachesAndFromHandleGivesTheAttachedObject)
{
    // Declared outside the block so it can be checked after the menu's destructor has run.
    HMENU sub;
    {
        OwnMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
        EXPECT_EQ(CMenu::FromHandlePermanent(menu.m_hMenu), &menu);
        CMenu other;
        EXPECT_FALSE(other.Attach(menu.m_hMenu));  // a second object is refused
        sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, 1, "Eins");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Untermenü");
        CMenu* temp = menu.GetSubMenu(0);
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(temp->m_hMenu, sub);
        // The wrapper from GetSubMenu is a temporary one, so the permanent lookup does not find
        // it. Such a pointer is for use at once, not for keeping.
        EXPECT_EQ(CMenu::FromHandlePermanent(sub), nullptr);
        EXPECT_EQ(temp->GetMenuItemID(0), 1u);
        CString s;
        EXPECT_EQ(menu.GetMenuString(0, s, MF_BYPOSITION), 9);
        EXPECT_EQ(s, "Untermenü");

        HMENU h = menu.Detach();
        EXPECT_EQ(menu.m_hMenu, nullptr);
        EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
        // Attached again so that the destructor has a menu to destroy; otherwise the sub-menu
        // would still exist at the last check.
        EXPECT_TRUE(menu.Attach(h));
    }  // the destructor destroys the attached menu
    EXPECT_FALSE(::IsMenu(sub));
}

TEST(MenuModel, CCmdUIActsOnTheMenuItemAtItsIndex)
{
    SampleMenu m;
    CMenu* file = CMenu::FromHandle(m.file);
    ::ModifyMenu(m.file, 0, MF_BYPOSITION | MF_OWNERDRAW, 100, reinterpret_cast<LPCTSTR>(0x77));
    // The framework normally fills these members while it walks a menu; here the test sets them by
    // hand, with m_nIndex as the position to act on.
    CCmdUI ui;
    ui.m_pMenu = file;
    ui.m_nIndexMax = 3;
    ui.m_nIndex = 2;
    ui.m_nID = 101;
    ui.Enable(TRUE);
    EXPECT_EQ(::GetMenuState(m.file, 2, MF_BYPOSITION), MF_ENABLED);
    ui.Enable(FALSE);
    // Disabling sets both bits, while the item as first appended carried MF_GRAYED alone.
    EXPECT_EQ(::GetMenuState(m.file, 2, MF_BYPOSITION), MF_GRAYED | MF_DISABLED);
    ui.SetCheck(1);
    EXPECT_TRUE(::GetMenuState(m.file, 2, MF_BYPOSITION) & MF_CHECKED);
    ui.SetRadio(TRUE);
    // The radio mark comes on top of the check, and the disabled state is untouched by either.
    EXPECT_EQ(::GetMenuState(m.file, 2, MF_BYPOSITION),
              MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK);
    ui.SetRadio(FALSE);
    // Taking the radio mark away clears the check with it.
    EXPECT_EQ(::GetMenuState(m.file, 2, MF_BYPOSITION), MF_GRAYED | MF_DISABLED);

    // The text changes; owner drawing and item data stay.
    ui.m_nIndex = 0;
    // The same object now points at the item made owner-drawn above, with 0x77 as its data.
    ui.m_nID = 100;
    ui.SetText("&Neu anlegen");
    EXPECT_EQ(Text(m.file, 0, MF_BYPOSITION), "&Neu anlegen");
    MENUITEMINFO mii = Info(MIIM_FTYPE | MIIM_DATA | MIIM_ID);
    ASSERT_TRUE(::GetMenuItemInfo(m.file, 0, TRUE, &mii));
    EXPECT_EQ(mii.fType, MFT_OWNERDRAW);
    EXPECT_EQ(mii.dwItemData, 0x77u);
    EXPECT_EQ(mii.wID, 100u);

    // Through a sub-menu's first command the sub-menu item is left alone.
    CCmdUI viaSub;
    viaSub.m_pMenu = CMenu::FromHandle(m.root);
    // With m_pSubMenu set, the object stands for the sub-menu's item, and the calls below must
    // change neither state nor text.
    viaSub.m_pSubMenu = file;
    viaSub.m_nIndex = 0;
    viaSub.m_nIndexMax = 2;
    viaSub.Enable(FALSE);
    viaSub.SetText("x");
    // The mask drops the item count, 3 in the high byte. What remains is MF_POPUP with no grayed
    // or disabled bit.
    EXPECT_EQ(::GetMenuState(m.root, 0, MF_BYPOSITION) & 0xFF, MF_POPUP);
    EXPECT_EQ(Text(m.root, 0, MF_BYPOSITION), "&Datei");
}

}  // namespace
