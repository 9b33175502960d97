// Handles, geometry and the message record of the window layer.
//
// A window handle is opaque: a slot and a generation in the table of window records (see
// docs/platform-ui.md). The other handles point at objects of the layer and are never read by
// the program.
#pragma once

#include "platform/base/types.h"

#define QUENDAL_DECLARE_HANDLE(name) \
    struct name##__;                 \
    using name = name##__*

QUENDAL_DECLARE_HANDLE(HWND);
QUENDAL_DECLARE_HANDLE(HMENU);
QUENDAL_DECLARE_HANDLE(HINSTANCE);
QUENDAL_DECLARE_HANDLE(HACCEL);
QUENDAL_DECLARE_HANDLE(HCURSOR);
QUENDAL_DECLARE_HANDLE(HICON);
QUENDAL_DECLARE_HANDLE(HDC);
QUENDAL_DECLARE_HANDLE(HBRUSH);
QUENDAL_DECLARE_HANDLE(HPEN);
QUENDAL_DECLARE_HANDLE(HFONT);
QUENDAL_DECLARE_HANDLE(HBITMAP);
QUENDAL_DECLARE_HANDLE(HRGN);
using HGDIOBJ = void*;
using HANDLE = void*;
using HMODULE = HINSTANCE;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using ATOM = WORD;

#define CALLBACK
#define WINAPI
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT
{
    LONG x;
    LONG y;
};
struct SIZE
{
    LONG cx;
    LONG cy;
};
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPINT = int*;

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi)
{
    return static_cast<WPARAM>(MAKELONG(lo, hi));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi)
{
    return static_cast<LPARAM>(MAKELONG(lo, hi));
}
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi)
{
    return static_cast<LRESULT>(MAKELONG(lo, hi));
}
constexpr int GET_X_LPARAM(LPARAM lp)
{
    return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
}
constexpr int GET_Y_LPARAM(LPARAM lp)
{
    return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp)));
}
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wp)
{
    return static_cast<SHORT>(HIWORD(wp));
}
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp)
{
    return LOWORD(wp);
}
// A point as the lParam of a mouse message: x and y as signed 16-bit values.
constexpr LPARAM PointToLParam(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}

// Resource ids given as names.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEA(i) MAKEINTRESOURCE(i)
constexpr bool IS_INTRESOURCE(const void* p)
{
    return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0;
}
