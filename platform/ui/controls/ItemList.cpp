/*
 * Holds the text items of list-type controls and the helpers such controls share. The item list
 * adds, inserts, deletes and searches by index, with -1 for a failed insert or search; indexes
 * that a control has stored are for that control to adjust. Beside it stand the test that ties a
 * character to its key press, the painting of one row, which the parent does instead for
 * owner-drawn lists, and the message wrappers behind the control classes.
 */
#include "platform/ui/controls/internal/ItemList.h"

#include "platform/base/AnsiCase.h"
#include "platform/base/AnsiCollate.h"
#include "platform/base/CString.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/window/internal/InputState.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <QKeyEvent>

#include <cstring>
#include <string>

namespace platform::ui {

namespace {

bool StartsNoCase(const char* text, const char* prefix)
{
    // If the text ends first, its terminating zero differs from the prefix character and the loop
    // stops before reading past it; an empty prefix matches any text.
    for (; *prefix; ++text, ++prefix)
        if (AnsiToLower(static_cast<unsigned char>(*text)) !=
            AnsiToLower(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

}  // namespace

int ItemList::Add(const char* text, bool sorted)
{
    ListItem item;
    item.text = text ? text : "";
    size_t at = m_items.size();
    if (sorted) {
        at = 0;
        // Stops at the first item that sorts after the new one, so equal texts keep their order of
        // arrival: adding B to a, b, d gives index 2.
        while (at < m_items.size() && AnsiCollateNoCase(m_items[at].text.GetString(), item.text.GetString()) <= 0)
            ++at;
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return static_cast<int>(at);
}

int ItemList::Insert(int index, const char* text)
{
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return -1;
    ListItem item;
    item.text = text ? text : "";
    m_items.insert(m_items.begin() + index, std::move(item));
    return index;
}

bool ItemList::Delete(int index)
{
    if (!Valid(index)) return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

int ItemList::Find(int start, const char* prefix, bool exact) const
{
    const int n = Count();
    if (n == 0) return -1;
    if (!prefix) prefix = "";
    // The search begins after start, wraps round and tries start itself last: with 5 items and
    // start 3 the order is 4, 0, 1, 2, 3. A start outside the list begins at 0.
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const char* t = m_items[static_cast<size_t>(i)].text.GetString();
        if (exact ? AnsiCompareNoCase(t, prefix) == 0 : StartsNoCase(t, prefix)) return i;
    }
    return -1;
}

int ItemList::FindByChar(int start, unsigned char ch) const
{
    const char prefix[2] = {static_cast<char>(ch), 0};
    return Find(start, prefix, false);
}

// Tells whether a WM_CHAR should act on the list. A character from a real key press needs that
// key's WM_KEYDOWN to have reached the control before, so a handler that eats the key-down also
// stops the character; a key without a virtual-key code passes. The flag is cleared on each call,
// so one key-down admits one character.
bool KeyPassTracker::CharCounts()
{
    const bool down = m_down;
    m_down = false;
    DispatchFrame* f = CurrentDispatchFrame();
    if (!f || !f->qt || !f->qt->event) return true;  // sent by code
    const QEvent* e = f->qt->event;
    if (e->type() != QEvent::KeyPress) return true;  // committed by an input method
    const auto* ke = static_cast<const QKeyEvent*>(e);
    const UINT vk = VkFromQtKey(ke->key(), ke->modifiers());
    return vk == 0 || (down && vk == m_vk);
}

int ControlTextHeight(HWND h, const WindowRecord& rec)
{
    HDC dc = ::GetDC(h);
    HGDIOBJ old = ::SelectObject(dc, ControlFontHandle(rec));
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(h, dc);
    return tm.tmHeight > 0 ? static_cast<int>(tm.tmHeight) : 13;
}

void PaintListItem(HDC hdc, HWND control, UINT ctlType, bool ownerDrawn, const ItemList& items, int index,
                   const RECT& rc, UINT state, HBRUSH background)
{
    WindowRecord* rec = FindWindowRecord(control);
    if (!rec) return;
    const bool valid = items.Valid(index);
    // The parent paints the whole row, background and focus rectangle included. The index may be
    // invalid here; the item data is then sent as 0.
    if (ownerDrawn) {
        ::SelectObject(hdc, ControlFontHandle(*rec));
        DRAWITEMSTRUCT dis{ctlType, rec->id, static_cast<UINT>(index),        ODA_DRAWENTIRE, state, control,
                           hdc,     rc,      valid ? items.At(index).data : 0};
        ::SendMessage(::GetParent(control), WM_DRAWITEM, rec->id, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    const bool selected = (state & ODS_SELECTED) != 0;
    ::FillRect(hdc, &rc, selected ? ::GetSysColorBrush(COLOR_HIGHLIGHT) : background);
    if (valid) {
        const COLORREF color = (state & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT)
                               : selected             ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                      : ::GetSysColor(COLOR_WINDOWTEXT);
        RECT text{rc.left + 2, rc.top, rc.right - 2, rc.bottom};
        DrawControlText(hdc, *rec, items.At(index).text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                        ToQColor(color));
    }
    if (state & ODS_FOCUS) ::DrawFocusRect(hdc, &rc);
}

int SendIndexText(const CWnd& control, UINT message, int index, const char* text)
{
    return static_cast<int>(
        control.SendMessage(message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

void ReadItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index, CString& out)
{
    // Asks for the length first, then lends the string's own buffer with one more place for the
    // terminating zero, which ReleaseBuffer needs to find the new length. A negative length, as
    // for a bad index, empties the string.
    const auto n = static_cast<int>(control.SendMessage(lengthMessage, static_cast<WPARAM>(index)));
    if (n < 0) {
        out.Empty();
        return;
    }
    control.SendMessage(textMessage, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(out.GetBuffer(n + 1)));
    out.ReleaseBuffer();
}

}  // namespace platform::ui
