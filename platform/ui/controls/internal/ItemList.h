// The items of a list box or combo box (internal): texts, item data, selection marks, sorted
// insertion and the searches of the LB_/CB_ messages.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/defs/WinDef.h"
#include "platform/ui/defs/WinMessages.h"

#include <vector>

class CWnd;

namespace platform::ui {

struct ListItem
{
    CString text;
    ULONG_PTR data = 0;
    bool selected = false;  // multiple-selection list boxes
};

class ItemList
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    ListItem& At(int i) { return m_items[static_cast<size_t>(i)]; }
    const ListItem& At(int i) const { return m_items[static_cast<size_t>(i)]; }

    // Appends, or with sorted places the text after every item that does not sort after it
    // (by its letters without accents or case: Ärger before Meier, then without case only);
    // the new index.
    int Add(const char* text, bool sorted);
    // Inserts at index (-1: at the end); -1 when the index is past the end.
    int Insert(int index, const char* text);
    bool Delete(int index);
    void Clear() { m_items.clear(); }

    // The first item from after start (-1: from the top), wrapping, whose text begins with
    // prefix (exact: equals it), without regard to case; -1 when none.
    int Find(int start, const char* prefix, bool exact) const;
    // The first item after start, wrapping, whose first character is ch without regard to
    // case (the keyboard search); -1 when none.
    int FindByChar(int start, unsigned char ch) const;

private:
    std::vector<ListItem> m_items;
};

// A typed character reaches a control's own keyboard search only when the WM_KEYDOWN of its key
// reached the control's class procedure too: a subclassing handler that took the key down stops
// it. Characters sent by code (not made from a key) always count.
class KeyPassTracker
{
public:
    void KeyDownReached(WPARAM vk)  // at the class procedure's WM_KEYDOWN
    {
        m_down = true;
        m_vk = static_cast<UINT>(vk);
    }
    void KeyUpReached() { m_down = false; }  // at its WM_KEYUP
    // Whether the WM_KEYDOWN of vk reached the class procedure and its character is still due.
    bool Pending(UINT vk) const { return m_down && m_vk == vk; }
    // At the class procedure's WM_CHAR: whether the control should act on it.
    bool CharCounts();

private:
    bool m_down = false;
    UINT m_vk = 0;
};

}  // namespace platform::ui

namespace platform::ui {

struct WindowRecord;

// The height of a line of the control's text (its font's tmHeight).
int ControlTextHeight(HWND h, const WindowRecord& rec);

// Paints one item of a list box or combo box at rc: owner-drawn controls send WM_DRAWITEM
// (ctlType, the item's index and data, ODA_DRAWENTIRE, state) to the parent of the control
// `control`; others fill the item (COLOR_HIGHLIGHT when ODS_SELECTED, else background) and draw
// its text on one line. index -1 paints an empty field.
void PaintListItem(HDC hdc, HWND control, UINT ctlType, bool ownerDrawn, const ItemList& items, int index,
                   const RECT& rc, UINT state, HBRUSH background);

// The text of an item of a list-like control, read with its length and text messages (empty
// for an item that does not exist).
void ReadItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index, CString& out);

// Sends a message that takes an index and a text (the LB_/CB_ add, insert and find messages).
int SendIndexText(const CWnd& control, UINT message, int index, const char* text);

// A reflected WM_DRAWITEM or WM_MEASUREITEM handed to the control's DrawItem or MeasureItem;
// false for other messages.
template <class Control>
bool ReflectOwnerDraw(Control& control, UINT message, LPARAM lParam)
{
    if (message == WM_DRAWITEM)
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return false;
    return true;
}

}  // namespace platform::ui
