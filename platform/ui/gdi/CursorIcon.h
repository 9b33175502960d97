// Cursors and icons behind checked handles. HCURSOR and HICON share one table, as on Windows
// (an icon handle may be drawn where a cursor is asked and the other way round): a handle
// holds a picture, a hot spot and the QCursor made from them. The standard cursors and icons
// (LoadCursor/LoadIcon without an instance) are shared: the same handle each time, never
// destroyed.
#pragma once

#include "platform/ui/gdi/GdiDefs.h"

class QCursor;
class QImage;

namespace platform::ui {

// A cursor from a picture and its hot spot (the resource layer loads cursors through this).
HCURSOR CreateCursorHandle(const QImage& image, int hotX, int hotY);
// An icon from a picture.
HICON CreateIconHandle(const QImage& image);
// The Qt cursor of a handle (an icon's hot spot is its centre); false for a stale handle.
bool CursorOf(HCURSOR h, QCursor* cursor);
// The picture of a handle; false for a stale handle or a standard cursor shown by its shape.
bool IconImageOf(HICON h, QImage* image);
// The picture of a .cur file (cursor) or .ico file, the entry of 32 pixels or else the largest,
// with a cursor's hot spot (an icon's is its centre); false when the bytes are cut or malformed.
bool DecodeCursorIconFile(const void* data, std::size_t size, bool cursor, QImage* image, int* hotX,
                          int* hotY);

}  // namespace platform::ui

// Standard icons (LoadIcon without an instance).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// Without an instance the standard icons (IDI_); with one the ICON resource of the id (the same
// shared handle each time). nullptr with ERROR_RESOURCE_NAME_NOT_FOUND when there is none, or
// ERROR_INVALID_DATA when its file does not read.
HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName);
BOOL DestroyIcon(HICON hIcon);
BOOL DestroyCursor(HCURSOR hCursor);
// Draws the icon (or cursor) at its own size with its transparency; FALSE for a stale handle.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
// cx, cy 0: the icon's own size (with DI_DEFAULTSIZE: the system metrics' icon size).
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);
