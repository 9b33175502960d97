// Accelerator tables. LoadAccelerators looks a table up by id among those registered with
// RegisterAcceleratorTable, then among the ACCELERATORS resources of platform/base/Resources.h
// (layout in docs/platform-ui.md); CreateAcceleratorTable makes one at run time.
#pragma once

#include "platform/ui/defs/WinMessages.h"

struct ACCEL
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

namespace platform::ui {
// The accelerator table of a resource id (again for the same id: its entries are replaced and
// handles already loaded see the new entries).
void RegisterAcceleratorTable(UINT id, const ACCEL* entries, int count);
}  // namespace platform::ui

// The table of MAKEINTRESOURCE(id) (the same handle each time); nullptr when there is none.
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCTSTR lpTableName);
HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel);
// Only tables made by CreateAcceleratorTable are destroyed.
BOOL DestroyAcceleratorTable(HACCEL hAccel);
int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
// For WM_KEYDOWN / WM_SYSKEYDOWN (virtual-key entries, with the Shift, Ctrl and Alt states of
// GetKeyState) and WM_CHAR / WM_SYSCHAR (character entries): sends WM_COMMAND with the
// entry's command and notification code 1 to hWnd and returns non-zero.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
