// The process-wide look tables of the control library: colours by role, resource ids by role,
// the background picture, the map from menu commands to icons and the shared 16 x 16 image list.
// Objects copy what they need when they are constructed; the start-up writes some entries before
// the main window exists (docs/controls.md lists the roles).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

#include <array>

class CImageList;
struct OSVERSIONINFO;

inline constexpr int kThemeColorCount = 60;
inline constexpr int kThemeBitmapIdCount = 11;
inline constexpr int kMenuIconMapSize = 200;
// The mask colour of the program's image strips (red 128, green 0, blue 128).
inline constexpr COLORREF kImageMaskColor = 0x800080;

extern std::array<COLORREF, kThemeColorCount> g_themeColors;
extern std::array<UINT, kThemeBitmapIdCount> g_themeBitmapIds;
// High 16 bits the command id (0: a free entry), low 16 bits the icon index.
extern std::array<DWORD, kMenuIconMapSize> g_menuIconMap;

// Entry 53 reads entry 3 until it is set once; an index outside 0-59 gives 0xFFFFFF.
COLORREF GetThemeColor(int index);
// Stores the colour of an index 0-59 (others are ignored); returns the index.
int SetThemeColor(int index, COLORREF color);
// Reads up to 60 colours, one decimal number a line, into the entries from 0; later entries keep
// their values. FALSE when the file cannot be opened.
BOOL LoadThemeColors(LPCTSTR fileName);
// Writes the 60 colours, one unsigned decimal number a line. FALSE when the file cannot be made.
BOOL SaveThemeColors(LPCTSTR fileName);
// Puts every table back to its built-in defaults and frees the shared image list.
void ResetLookTables();

// Index 0-10, else 0.
UINT GetThemeBitmapId(int index);
void SetThemeBitmapId(int index, UINT id);

CString GetBackgroundPicture();
void SetBackgroundPicture(LPCTSTR fileName);

// The icon index of a command, -1 for command 0 or a command not in the map.
int GetMenuIcon(UINT commandId);
// Sets a command's icon; a negative index frees its entry. A full map ignores new commands.
void SetMenuIcon(UINT commandId, int iconIndex);

// The shared 16 x 16 image list made from bitmap id entry 6 on first use (again on the next call
// when the bitmap cannot be loaded).
CImageList& GetSharedImageList();
void FreeSharedImageList();

// The running Windows version as 0-8.
int GetWindowsVersionClass();
int ClassifyWindowsVersion(const OSVERSIONINFO& info);
