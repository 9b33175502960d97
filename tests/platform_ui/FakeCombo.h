// A stand-in combo box for exchange tests: a registered class that answers the combo messages
// the exchange functions send (items with texts and item data, one selection).
#pragma once

#include "platform/ui/afxwin.h"

#include <map>
#include <string>
#include <vector>

namespace fakecombo {

constexpr LPCTSTR kClass = "TestComboStandIn";

// Each item is its text and its data. sel is -1 or a valid index, and it stays valid because items
// are only added while the window lives.
struct State
{
    std::vector<std::pair<std::string, LPARAM>> items;
    int sel = -1;
};

// One map for the whole program, keyed by window. Adding a window leaves references to the other
// entries valid, which Proc relies on.
inline std::map<HWND, State>& States()
{
    static std::map<HWND, State> states;
    return states;
}

// As a drop-down combo's edit part does: the text of the selection.
inline void ShowSelection(HWND h, const State& s)
{
    // Goes straight to DefWindowProc, so the window's text changes without entering Proc again.
    const char* text = s.sel >= 0 ? s.items[static_cast<size_t>(s.sel)].first.c_str() : "";
    ::DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

inline LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The first message of a window creates its empty state, so no creation message needs
    // handling.
    State& s = States()[h];
    // Taken before the message acts, so CB_ADDSTRING returns the new item's index: with two items
    // there, the third gets 2.
    const int n = static_cast<int>(s.items.size());
    const int i = static_cast<int>(wParam);
    switch (msg) {
        case CB_ADDSTRING:
            s.items.emplace_back(reinterpret_cast<LPCTSTR>(lParam), 0);
            return n;
        case CB_GETCOUNT:
            return n;
        case CB_GETCURSEL:
        case LB_GETCURSEL:
            return s.sel;
        case CB_SETCURSEL:
        case LB_SETCURSEL:
            // An index out of range, -1 included, clears the selection.
            s.sel = (i >= 0 && i < n) ? i : -1;
            ShowSelection(h, s);
            return s.sel;
        case CB_GETLBTEXTLEN:
            return i >= 0 && i < n ? static_cast<LRESULT>(s.items[i].first.size()) : -1;
        case CB_GETLBTEXT:
            if (i < 0 || i >= n) return -1;
            // The bound is the text's own length, so the caller must bring room for
            // CB_GETLBTEXTLEN plus one: 4 bytes for "abc".
            std::snprintf(reinterpret_cast<char*>(lParam), s.items[i].first.size() + 1, "%s",
                          s.items[i].first.c_str());
            return static_cast<LRESULT>(s.items[i].first.size());
        case CB_SELECTSTRING:
            // Picks the first item that begins with the given text, case included. Without a match
            // the selection stays as it was.
            for (int k = 0; k < n; ++k)
                if (s.items[k].first.rfind(reinterpret_cast<LPCTSTR>(lParam), 0) == 0) {
                    s.sel = k;
                    ShowSelection(h, s);
                    return k;
                }
            return -1;
        case CB_GETITEMDATA:
            return i >= 0 && i < n ? s.items[i].second : -1;
        case CB_SETITEMDATA:
            if (i >= 0 && i < n) s.items[i].second = lParam;
            return 0;
        case WM_NCDESTROY:
            // The window's last message. s refers to the erased entry from here on, so nothing may
            // use it before the return.
            States().erase(h);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

inline void Register()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = kClass;
    ::RegisterClass(&wc);  // once: a second call finds the class there
}

inline void Add(HWND h, const char* text, LPARAM data)
{
    // The index that the add returns tells the second message which item gets the data.
    const int i = static_cast<int>(::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    ::SendMessage(h, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
}

}  // namespace fakecombo
