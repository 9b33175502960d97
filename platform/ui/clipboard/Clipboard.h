// The clipboard in text form (CF_TEXT: cp1252 bytes, lines ended by CR LF, ended by a zero),
// over Qt's clipboard. One window at a time has it open; everything belongs to the
// user-interface thread.
#pragma once

#include "platform/base/GlobalMem.h"
#include "platform/ui/defs/WinDef.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_UNICODETEXT = 13;

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// FALSE (ERROR_ACCESS_DENIED) while another window holds it open; hWndNewOwner may be null.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Clears the clipboard; the window that opened it becomes its owner.
BOOL EmptyClipboard();
// Puts a movable block holding text up to its first zero on the clipboard as CF_TEXT; the
// clipboard then owns the block (it is freed here). Only CF_TEXT is supported, and no delayed
// rendering (hMem null). Returns hMem, null on failure (the block stays the caller's).
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's text as a movable block of cp1252 text that the clipboard owns (valid until
// the clipboard is closed or emptied); null when it holds no text or is not open.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
