// Menus from MENU resources: LoadMenu and CMenu::LoadMenu.
#include "platform/ui/menu/Menu.h"

#include "platform/base/Resources.h"
#include "platform/base/WinError.h"

#include <cstring>

namespace {

// Reads one level of items (up to the one marked MF_END) into a menu; false when the bytes are
// cut or malformed. A pop-up's items follow its own entry.
bool ReadLevel(const unsigned char* p, std::size_t size, std::size_t& at, HMENU menu, int depth)
{
    constexpr int kMaxDepth = 32;
    // The level limit bounds the recursion, so data that nests pop-ups endlessly is rejected
    // before it can exhaust the stack.
    if (depth > kMaxDepth) return false;
    for (;;) {
        // at never passes size, because each advance is checked first; the unsigned subtraction
        // therefore cannot wrap.
        if (size - at < 2) return false;
        const UINT flags = p[at] | (p[at + 1] << 8);
        at += 2;
        UINT id = 0;
        // A pop-up's entry has no id word: its text follows the flags directly.
        if (!(flags & MF_POPUP)) {
            if (size - at < 2) return false;
            id = p[at] | (p[at + 1] << 8);
            at += 2;
        }
        const void* zero = std::memchr(p + at, 0, size - at);
        if (!zero) return false;
        const char* text = reinterpret_cast<const char*>(p + at);
        // Step past the terminating zero: text "Open" at offset 10 has its zero at 14, so the next
        // entry starts at 15.
        at = static_cast<const unsigned char*>(zero) - p + 1;
        const UINT itemFlags = flags & ~(MF_END | MF_POPUP);
        if (flags & MF_POPUP) {
            // The sub-menu is attached before it is filled. Until AppendMenu succeeds it belongs
            // to nobody and must be destroyed here; afterwards destroying the top menu is enough.
            HMENU sub = ::CreatePopupMenu();
            if (!::AppendMenu(menu, itemFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text)) {
                ::DestroyMenu(sub);
                return false;
            }
            if (!ReadLevel(p, size, at, sub, depth + 1)) return false;  // sub goes with the menu
        } else if (flags & MF_SEPARATOR) {
            ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!::AppendMenu(menu, itemFlags, id, text)) {
            return false;
        }
        if (flags & MF_END) return true;
    }
}

}  // namespace

namespace platform::ui {

HMENU MenuFromResource(const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    if (!p || size < 4 || p[0] != 0 || p[1] != 0) return nullptr;  // version 0
    // Bytes 2 and 3 hold, low byte first, how much to skip after the four header bytes: 4 and 0
    // give offset 8.
    std::size_t at = 4 + (p[2] | (p[3] << 8));                     // after the header
    if (at > size) return nullptr;
    HMENU menu = ::CreateMenu();
    if (!ReadLevel(p, size, at, menu, 0)) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

}  // namespace platform::ui

HMENU LoadMenu(HINSTANCE, LPCTSTR lpMenuName)
{
    // Only numeric names are looked up; a string name ends as not found.
    const RESOURCE_ENTRY* e =
        IS_INTRESOURCE(lpMenuName)
            ? FindResourceEntry(RT_MENU, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpMenuName)))
            : nullptr;
    if (!e) {
        ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU menu = platform::ui::MenuFromResource(e->data, e->size);
    if (!menu) ::SetLastError(ERROR_INVALID_DATA);
    return menu;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenu(nullptr, lpszResourceName));
}
