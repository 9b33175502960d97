// The menu records, the menu functions and CMenu.
#include "platform/ui/menu/internal/MenuTable.h"

#include "platform/base/AnsiCase.h"
#include "platform/base/WinError.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/internal/HandleTable.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace platform::ui {

namespace {

HandleTable<MenuRecord>& Table()
{
    // The tag forms the top byte of each handle: the first menu gets generation 1 and slot value
    // 1, so 0x4D00000100000001. Handles with another tag find nothing here.
    static auto* table = new HandleTable<MenuRecord>(0x4D);  // lives to the end of the program
    return *table;
}

// Temporary CMenu objects of destroyed menus stay (inert) for a while, as a caller may still
// hold the pointer FromHandle gave.
void Retire(std::unique_ptr<CMenu> temporary)
{
    static std::deque<std::unique_ptr<CMenu>> retired;
    // With no handle left, calls through an old pointer find no menu, and the destructor run by
    // pop_front has nothing to destroy.
    temporary->m_hMenu = nullptr;
    retired.push_back(std::move(temporary));
    if (retired.size() > 256) retired.pop_front();
}

HMENU NewMenu(bool popup)
{
    auto rec = std::make_shared<MenuRecord>();
    rec->popup = popup;
    return static_cast<HMENU>(Table().Add(std::move(rec)));
}

// Depth starts at 0 for the menu asked about and the tests are "depth > 64", so 65 levels are
// looked at before a search gives up.
constexpr int kMaxDepth = 64;  // sub-menus nest no deeper (guards against a menu inside itself)

// Searches depth first in item order, testing an item before its sub-menu, so the first of several
// equal ids wins. With items 10, a popup holding 20 and 30, then another 20, a search for 20 gives
// the one inside the popup. The result holds a raw record pointer and an index, so it is good only
// until that menu's items change or the menu is destroyed.
MenuItemRef FindByCommand(HMENU h, UINT id, int depth)
{
    MenuRecord* rec = Table().Get(h);
    if (!rec || depth > kMaxDepth) return {};
    for (size_t i = 0; i < rec->items.size(); ++i) {
        const MenuItem& it = rec->items[i];
        // The menu returned is the one that directly holds the item, which may be a sub-menu of
        // the one the search began with.
        if (it.id == id) return {h, rec, static_cast<int>(i)};
        if (it.subMenu)
            if (MenuItemRef r = FindByCommand(it.subMenu, id, depth + 1)) return r;
    }
    return {};
}

// Whether menu h is inner or holds inner among its sub-menus.
bool Contains(HMENU h, HMENU inner, int depth = 0)
{
    if (h == inner) return true;
    MenuRecord* rec = Table().Get(h);
    if (!rec || depth > kMaxDepth) return false;
    for (const MenuItem& it : rec->items)
        if (it.subMenu && Contains(it.subMenu, inner, depth + 1)) return true;
    return false;
}

// A sub-menu that may go into menu h: a valid menu that does not hold h.
bool AcceptableSubMenu(HMENU h, HMENU sub)
{
    if (!Table().Get(sub)) {
        ::SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    // Refuses loops, including a menu put into itself, since Contains is true for equal handles.
    // If A already holds B, adding A to B fails here, because Contains(A, B) is true.
    if (Contains(sub, h)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// The item as the classic calls describe it. With MF_OWNERDRAW the last argument is the item
// data; the text stays as it was.
bool FromFlags(HMENU h, MenuItem& it, UINT flags, UINT_PTR idOrMenu, LPCTSTR newItem)
{
    // The one argument is a menu handle with MF_POPUP and a command id without it. This is the
    // only step that can fail, and it comes before any change to the item.
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idOrMenu);
        if (!AcceptableSubMenu(h, sub)) return false;
        it.subMenu = sub;
        // Popup items carry no command of their own; GetMenuItemID reports the same value for
        // them.
        it.id = static_cast<UINT>(-1);
    } else {
        it.subMenu = nullptr;
        it.id = static_cast<UINT>(idOrMenu);
    }
    // Only the bits that describe the item are stored. MF_BYPOSITION belongs to the call, and
    // MF_POPUP is worked out from subMenu in GetMenuState.
    it.type =
        flags & (MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_RIGHTJUSTIFY);
    // Replaces the whole state: modifying a checked item without passing MF_CHECKED takes its
    // check mark away.
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    if (flags & MF_OWNERDRAW)
        it.data = reinterpret_cast<ULONG_PTR>(newItem);
    else if (flags & MF_BITMAP)
        it.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    else if (flags & MF_SEPARATOR)
        it.text.clear();
    else
        it.text = newItem ? newItem : "";
    return true;
}

// Copies a text into a caller's buffer of cch characters (cut, always terminated); the length.
int CopyText(const std::string& text, LPTSTR buffer, int cch)
{
    // Without a buffer the full length is returned, so a caller can measure first and then come
    // back with room for length + 1. With a buffer the result is what was copied: "Open" with cch
    // 3 gives "Op" and 2.
    if (!buffer || cch <= 0) return static_cast<int>(text.size());
    const int n = std::min(static_cast<int>(text.size()), cch - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

// MFT_STRING is zero and cannot be tested as a bit, so text is the absence of the other kinds.
bool TextType(UINT type)
{
    return !(type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW));
}

// Changes only the fields named in fMask. The sub-menu is checked first, so a refusal leaves the
// item as it was. A null hSubMenu is accepted and turns the item back into a plain one; the
// sub-menu it opened before is not destroyed here.
bool ApplyInfo(HMENU h, MenuItem& it, const MENUITEMINFO& mii)
{
    if (mii.fMask & MIIM_SUBMENU) {
        if (mii.hSubMenu && !AcceptableSubMenu(h, mii.hSubMenu)) return false;
        it.subMenu = mii.hSubMenu;
    }
    if (mii.fMask & (MIIM_TYPE | MIIM_FTYPE)) it.type = mii.fType;
    // MIIM_TYPE sets the type and its content together, with dwTypeData read as text or as a
    // bitmap handle according to fType. MIIM_FTYPE sets the type alone, and MIIM_STRING below sets
    // the text whatever the type is.
    if (mii.fMask & MIIM_TYPE) {
        if (mii.fType & MFT_SEPARATOR)
            it.text.clear();
        else if (mii.fType & MFT_BITMAP)
            it.bitmap = reinterpret_cast<HBITMAP>(mii.dwTypeData);
        else if (TextType(mii.fType))
            it.text = mii.dwTypeData ? mii.dwTypeData : "";
    }
    if (mii.fMask & MIIM_STRING) it.text = mii.dwTypeData ? mii.dwTypeData : "";
    if (mii.fMask & MIIM_STATE) it.state = mii.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (mii.fMask & MIIM_ID) it.id = mii.wID;
    if (mii.fMask & MIIM_DATA) it.data = mii.dwItemData;
    if (mii.fMask & MIIM_CHECKMARKS) {
        it.checked = mii.hbmpChecked;
        it.unchecked = mii.hbmpUnchecked;
    }
    if (mii.fMask & MIIM_BITMAP) it.bitmap = mii.hbmpItem;
    return true;
}

// Where a new item goes: before the item at a position (the end for -1 or past it) or before
// the item with a command, in the menu that holds that item.
bool InsertAt(HMENU h, UINT position, bool byPosition, MenuItem item)
{
    MenuRecord* rec = FindMenuRecord(h);
    if (!rec) return false;
    if (byPosition) {
        // Positions are unsigned, so -1 arrives as the largest value and is cut to the end: in a
        // menu of 3 items it becomes 3.
        const size_t at = std::min<size_t>(position, rec->items.size());
        rec->items.insert(rec->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return true;
    }
    MenuItemRef ref = FindByCommand(h, position, 0);
    if (!ref) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    ref.record->items.insert(ref.record->items.begin() + ref.index, std::move(item));
    return true;
}

// A lookup that also sets the last error. For a bad menu handle FindMenuRecord has set it already,
// so the parameter error is used only when the menu exists and the item does not. MF_BYCOMMAND is
// zero, so a call without MF_BYPOSITION searches by command.
MenuItemRef FindOrFail(HMENU h, UINT item, UINT flags)
{
    MenuItemRef ref = FindMenuItem(h, item, (flags & MF_BYPOSITION) != 0);
    if (!ref && FindMenuRecord(h)) ::SetLastError(ERROR_INVALID_PARAMETER);
    return ref;
}

}  // namespace

// For callers that report failure: unlike a plain table lookup it sets the last error. The pointer
// is valid only while the menu exists.
MenuRecord* FindMenuRecord(HMENU h)
{
    MenuRecord* rec = Table().Get(h);
    if (!rec) ::SetLastError(ERROR_INVALID_MENU_HANDLE);
    return rec;
}

// A position counts within this menu alone, while a command is also searched for in its sub-menus.
// Sets no error; FindOrFail adds that.
MenuItemRef FindMenuItem(HMENU h, UINT item, bool byPosition)
{
    if (!byPosition) return FindByCommand(h, item, 0);
    MenuRecord* rec = Table().Get(h);
    if (!rec || item >= rec->items.size()) return {};
    return {h, rec, static_cast<int>(item)};
}

// The upper-case letter after the first single ampersand, or 0 when there is none. A doubled
// ampersand stands for a literal one and is skipped as a pair: "Save && E&xit" gives X. The loop
// stops one short of the end, so a trailing ampersand is ignored and an empty text is never
// indexed.
unsigned char MenuMnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiToUpper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

// Gives the menu that directly holds the command, or nullptr when no item has it.
HMENU FindMenuOfCommand(HMENU hMenu, UINT id)
{
    return FindByCommand(hMenu, id, 0).menu;
}

}  // namespace platform::ui

using namespace platform::ui;

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU hMenu)
{
    // The handle leaves the table before the sub-menus are visited, so meeting this menu again
    // further down ends at once. The local pointer keeps the record and its items alive through
    // the loop.
    std::shared_ptr<MenuRecord> rec = Table().Remove(hMenu);
    if (!rec) {
        ::SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The temporary object may be the very one whose DestroyMenu is running, so it must outlive
    // this call. A permanent CMenu is not told; its handle simply finds nothing from now on.
    if (rec->temporary) Retire(std::move(rec->temporary));
    for (const MenuItem& it : rec->items)
        if (it.subMenu) ::DestroyMenu(it.subMenu);  // a sub-menu already gone fails harmlessly
    return TRUE;
}

BOOL IsMenu(HMENU hMenu)
{
    return Table().Get(hMenu) != nullptr;
}

int GetMenuItemCount(HMENU hMenu)
{
    MenuRecord* rec = FindMenuRecord(hMenu);
    return rec ? static_cast<int>(rec->items.size()) : -1;
}

// Gives -1 for a bad position and also for an item that opens a sub-menu, even if that item was
// given an id through MIIM_ID.
UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    MenuItemRef ref = nPos < 0 ? MenuItemRef{} : FindMenuItem(hMenu, static_cast<UINT>(nPos), true);
    if (!ref || ref.item()->subMenu) return static_cast<UINT>(-1);
    return ref.item()->id;
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    MenuItemRef ref = nPos < 0 ? MenuItemRef{} : FindMenuItem(hMenu, static_cast<UINT>(nPos), true);
    return ref ? ref.item()->subMenu : nullptr;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    MenuItemRef ref = FindOrFail(hMenu, uId, uFlags);
    if (!ref) return static_cast<UINT>(-1);
    const MenuItem& it = *ref.item();
    UINT state = it.type | it.state;
    if (!it.subMenu) return state;
    MenuRecord* sub = Table().Get(it.subMenu);
    const UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // For a popup the item count sits above the low byte and the flags are cut to that byte: a
    // plain popup with 5 items gives 0x510. A sub-menu that has been destroyed counts as 0 items.
    return (count << 8) | ((state | MF_POPUP) & 0xFF);
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPTSTR lpString, int cchMax, UINT flags)
{
    MenuItemRef ref = FindOrFail(hMenu, uIDItem, flags);
    if (!ref) {
        // A caller that ignores the result still finds a terminated, empty string.
        if (lpString && cchMax > 0) lpString[0] = '\0';
        return 0;
    }
    return CopyText(ref.item()->text, lpString, cchMax);
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    // Position -1 with MF_BYPOSITION forced on means the end of the menu, see InsertAt.
    return InsertMenu(hMenu, static_cast<UINT>(-1), uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    // Tested before the item is built, so a bad menu is reported as such rather than as a problem
    // with the sub-menu.
    if (!FindMenuRecord(hMenu)) return FALSE;
    MenuItem item;
    if (!FromFlags(hMenu, item, uFlags, uIDNewItem, lpNewItem)) return FALSE;
    return InsertAt(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, std::move(item));
}

BOOL ModifyMenu(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    MenuItemRef ref = FindOrFail(hMnu, uPosition, uFlags);
    if (!ref) return FALSE;
    // Works on a copy, so a refused sub-menu leaves the item untouched. What FromFlags does not
    // set, such as the check mark bitmaps, carries over.
    MenuItem item = *ref.item();
    const HMENU oldSub = item.subMenu;
    if (!FromFlags(ref.menu, item, uFlags, uIDNewItem, lpNewItem)) return FALSE;
    *ref.item() = std::move(item);
    // The sub-menu the item opened before goes with it.
    if (oldSub && oldSub != ref.item()->subMenu) ::DestroyMenu(oldSub);
    return TRUE;
}

// Takes only the item out. Its sub-menu stays valid, and destroying it is then up to the caller;
// DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    MenuItemRef ref = FindOrFail(hMenu, uPosition, uFlags);
    if (!ref) return FALSE;
    ref.record->items.erase(ref.record->items.begin() + ref.index);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    MenuItemRef ref = FindOrFail(hMenu, uPosition, uFlags);
    if (!ref) return FALSE;
    // Read before the erase, which ends the life of the item the reference points to.
    const HMENU sub = ref.item()->subMenu;
    ref.record->items.erase(ref.record->items.begin() + ref.index);
    if (sub) ::DestroyMenu(sub);
    return TRUE;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    // uCheck serves twice: it says how to find the item and which state to set. MF_UNCHECKED is
    // zero, so leaving out MF_CHECKED clears the mark.
    MenuItemRef ref = FindOrFail(hMenu, uIDCheckItem, uCheck);
    if (!ref) return static_cast<DWORD>(-1);
    MenuItem& it = *ref.item();
    const DWORD previous = it.state & MF_CHECKED;
    it.state = (it.state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    // MF_CHECKED or 0 as it was before the call; -1 is kept for an item not found.
    return previous;
}

BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags)
{
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    MenuItemRef target = FindOrFail(hmenu, check, flags);
    if (!target) return FALSE;
    // The range lies in the menu that holds the checked item.
    for (size_t i = 0; i < target.record->items.size(); ++i) {
        MenuItem& it = target.record->items[i];
        const UINT key = byPosition ? static_cast<UINT>(i) : it.id;
        // Items that open sub-menus are never marked or cleared. With 100 to 102 and check 101,
        // item 101 gets the mark and 100 and 102 lose theirs. If the checked item lies outside the
        // range, the range is only cleared.
        if (key < first || key > last || it.subMenu) continue;
        // Compared by index and not by id, so among items with the same id only the one found is
        // marked.
        if (static_cast<int>(i) == target.index) {
            it.type |= MFT_RADIOCHECK;
            it.state |= MFS_CHECKED;
        } else {
            // Only the check goes; the radio type an item got earlier stays.
            it.state &= ~MFS_CHECKED;
        }
    }
    return TRUE;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    MenuItemRef ref = FindOrFail(hMenu, uIDEnableItem, uEnable);
    // Not a plain truth value: the result is the earlier grayed and disabled bits, 0 for an
    // enabled item, or -1 when there is no such item.
    if (!ref) return -1;
    MenuItem& it = *ref.item();
    const UINT previous = it.state & (MF_GRAYED | MF_DISABLED);
    it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

BOOL GetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFO lpmii)
{
    if (!lpmii) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItemRef ref = FindOrFail(hmenu, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!ref) return FALSE;
    const MenuItem& it = *ref.item();
    MENUITEMINFO& mii = *lpmii;
    if (mii.fMask & (MIIM_TYPE | MIIM_FTYPE)) mii.fType = it.type;
    const bool wantsText = (mii.fMask & MIIM_STRING) || ((mii.fMask & MIIM_TYPE) && TextType(it.type));
    if (wantsText) {
        // cch is the buffer size on the way in and the text length on the way out. With a null
        // dwTypeData a text of "Open" gives 4, and the caller then asks again with a buffer and
        // cch 5.
        const int n = CopyText(it.text, mii.dwTypeData, static_cast<int>(mii.cch));
        mii.cch = static_cast<UINT>(n);
    }
    if (mii.fMask & MIIM_STATE) mii.fState = it.state;
    if (mii.fMask & MIIM_ID) mii.wID = it.id;
    if (mii.fMask & MIIM_SUBMENU) mii.hSubMenu = it.subMenu;
    if (mii.fMask & MIIM_DATA) mii.dwItemData = it.data;
    if (mii.fMask & MIIM_CHECKMARKS) {
        mii.hbmpChecked = it.checked;
        mii.hbmpUnchecked = it.unchecked;
    }
    if (mii.fMask & MIIM_BITMAP) mii.hbmpItem = it.bitmap;
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFO lpmii)
{
    if (!lpmii) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItemRef ref = FindOrFail(hmenu, item, fByPositon ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!ref) return FALSE;
    // Changed as a copy, so a refused sub-menu leaves the item as it was.
    MenuItem changed = *ref.item();
    if (!ApplyInfo(ref.menu, changed, *lpmii)) return FALSE;
    *ref.item() = std::move(changed);
    return TRUE;
}

BOOL InsertMenuItem(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO lpmi)
{
    if (!FindMenuRecord(hmenu)) return FALSE;
    if (!lpmi) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItem it;
    if (!ApplyInfo(hmenu, it, *lpmi)) return FALSE;
    // As in FromFlags, a popup item without an id of its own gets -1, so it does not answer to a
    // command id.
    if (it.subMenu && !(lpmi->fMask & MIIM_ID)) it.id = static_cast<UINT>(-1);
    return InsertAt(hmenu, item, fByPosition != FALSE, std::move(it));
}

// ---- CMenu

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu()
{
    // A CMenu destroys the menu it holds, sub-menus included. Call Detach first when the menu must
    // live on.
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    MenuRecord* rec = Table().Get(hMenu);
    if (!rec) return nullptr;
    // An attached object comes first. Otherwise the record makes one temporary object and keeps
    // it, so repeated calls give the same pointer, which the caller must not delete.
    if (rec->permanent) return rec->permanent;
    if (!rec->temporary) {
        rec->temporary = std::make_unique<CMenu>();
        // Set directly and not through Attach, so the record does not take the temporary object
        // for its permanent one.
        rec->temporary->m_hMenu = hMenu;
    }
    return rec->temporary.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    MenuRecord* rec = Table().Get(hMenu);
    return rec ? rec->permanent : nullptr;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    MenuRecord* rec = FindMenuRecord(hMenu);
    // One menu per object and one permanent object per menu; the call fails without changing
    // either side when this would be broken.
    if (m_hMenu || !rec || rec->permanent) return FALSE;
    rec->permanent = this;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    // A temporary object is not the record's permanent one, so detaching it must not cut the link
    // to the object that is.
    if (MenuRecord* rec = Table().Get(h); rec && rec->permanent == this) rec->permanent = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    // Detach runs first, so the object is already empty when the record goes and its destructor
    // will not try again.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // The -1 for a missing item comes out as 0xFFFFFFFF.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::GetMenuItemCount() const
{
    // An invalid menu gives 0xFFFFFFFF, not 0, so test for it before using the count as a loop
    // limit.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}
UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Reads the item's text directly, so no buffer size cuts it. A missing item gives an empty
    // string and, unlike the buffer version, sets no last error.
    MenuItemRef ref = FindMenuItem(m_hMenu, nIDItem, (nFlags & MF_BYPOSITION) != 0);
    rString = ref ? CString(ref.item()->text.c_str()) : CString();
    return rString.GetLength();
}
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
CMenu* CMenu::GetSubMenu(int nPos) const
{
    // An item without a sub-menu gives a null handle, for which FromHandle returns nullptr.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
// Does nothing by default, like MeasureItem; a derived class with owner-drawn items supplies both.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
