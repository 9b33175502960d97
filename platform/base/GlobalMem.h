// Global memory blocks as the Windows calls give them: the clipboard takes and hands out text in
// movable blocks. A movable block is reached through its handle (GlobalLock gives the address);
// a fixed block's handle is its address. Handles are checked: a freed block's handle finds
// nothing (ERROR_INVALID_HANDLE). Any thread may call these.
#pragma once

#include "platform/base/types.h"

#include <cstddef>

using HGLOBAL = void*;
using SIZE_T = std::size_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of dwBytes (zeroed with GMEM_ZEROINIT); null when it cannot be had
// (ERROR_NOT_ENOUGH_MEMORY) or the flags hold anything else (ERROR_INVALID_PARAMETER).
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// The block's address, counting one lock for a movable block; null for an unknown handle.
LPVOID GlobalLock(HGLOBAL hMem);
// Releases one lock. TRUE while locks remain; FALSE when the block is unlocked now (last error
// NO_ERROR), was not locked (ERROR_NOT_LOCKED) or the handle is unknown (ERROR_INVALID_HANDLE).
BOOL GlobalUnlock(HGLOBAL hMem);
// Frees the block (locked or not): null; the handle when it is unknown.
HGLOBAL GlobalFree(HGLOBAL hMem);
// The size asked for at allocation; 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL hMem);
