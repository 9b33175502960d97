/*
 * Look settings live here as process-wide globals that start from constant defaults and are read
 * and changed through small functions. Colours can also be loaded from and saved to a text file,
 * one number per line. The shared image list is built on first request from the bitmap id in the
 * id table, so a changed id takes effect only after the list has been freed. ResetLookTables
 * restores the defaults and frees that list.
 */
#include "controls/look/LookTables.h"

#include "platform/base/AnsiNumber.h"
#include "platform/base/System.h"
#include "platform/ui/afxwin.h"

namespace {

constexpr std::array<COLORREF, kThemeColorCount> kDefaultColors = {
    0xE6D9D3, 0x000000, 0x808080, 0xD1C5BE, 0xE6E6E6,
    0x000000, 0x808080, 0xD1C5BE, 0x000000, 0x808080,  // 0-9
    0xD1C5BE, 0xE6E6E6, 0xFAFAFA, 0xD2D2D2, 0x000000,
    0xFF0000, 0xF5F5F5, 0x000000, 0xE1D7C8, 0x000000,  // 10-19
    0xFAFAFA, 0x000000, 0xC8C8C8, 0xF0F0F0, 0xA0A0A0,
    0x502814, 0x8CAAFF, 0xDC2814, 0xF0F0F0, 0xC8C8C8,  // 20-29
    0x000000, 0xC8C8C8, 0x6B2408, 0xD6BEB5, 0x808080,
    0xE6E6E6, 0xF0F0F0, 0x000000, 0x000000, 0x824D28,  // 30-39
    0xFFFFFF, 0x808080, 0x824D28, 0xFFFFFF, 0xFF3C14,
    0x0000FF, 0x000000, 0xFFFFFF, 0x8CAAFF, 0x000000,  // 40-49
    0xD1B499, 0xFAE7B7, 0xD1C5BE, 0x000000, 0x782800,
    0x808080, 0xE6E6E6, 0x000000, 0x782800, 0x000000,  // 50-59
};
constexpr std::array<UINT, kThemeBitmapIdCount> kDefaultBitmapIds = {101, 104, 107, 102, 108, 103,
                                                                     102, 0,   0,   0,   0};
constexpr int kMainViewBackground = 53;
constexpr int kMainViewBackgroundFallback = 3;
constexpr int kSharedIconStrip = 6;
constexpr DWORD kPlatformWindows95 = 1;

// A separate flag records that entry 53 was set, since every COLORREF, including the default 0,
// could be a deliberate choice.
BOOL g_bMainViewBackgroundSet = FALSE;
CString g_backgroundPicture;
CImageList g_sharedImageList;

bool ColorIndexValid(int index)
{
    return index >= 0 && index < kThemeColorCount;
}

UINT CommandOf(DWORD entry)
{
    return entry >> 16;
}

}  // namespace

std::array<COLORREF, kThemeColorCount> g_themeColors = kDefaultColors;
std::array<UINT, kThemeBitmapIdCount> g_themeBitmapIds = kDefaultBitmapIds;
std::array<DWORD, kMenuIconMapSize> g_menuIconMap = {};

COLORREF GetThemeColor(int index)
{
    if (!ColorIndexValid(index)) return 0xFFFFFF;
    // With the default table, role 53 therefore yields 0xD1C5BE, the value of entry 3, until
    // SetThemeColor stores a colour for it.
    if (index == kMainViewBackground && !g_bMainViewBackgroundSet)
        return g_themeColors[kMainViewBackgroundFallback];
    return g_themeColors[index];
}

int SetThemeColor(int index, COLORREF color)
{
    if (ColorIndexValid(index)) {
        g_themeColors[index] = color;
        if (index == kMainViewBackground) g_bMainViewBackgroundSet = TRUE;
    }
    return index;
}

BOOL LoadThemeColors(LPCTSTR fileName)
{
    CStdioFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::typeText)) return FALSE;
    try {
        CString line;
        for (int i = 0; i < kThemeColorCount && file.ReadString(line); ++i)
            g_themeColors[i] = static_cast<COLORREF>(AnsiToInt(line));
    } catch (CException* e) {
        e->Delete();  // the entries read so far stay
    }
    // Abort closes the file without throwing, which suits both the normal path and the one after a
    // read error.
    file.Abort();
    return TRUE;
}

BOOL SaveThemeColors(LPCTSTR fileName)
{
    CStdioFile file;
    if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return FALSE;
    try {
        for (COLORREF color : g_themeColors) {
            CString line;
            line.Format("%lu\n", static_cast<unsigned long>(color));
            file.WriteString(line);
        }
        // Close stays inside the try because flushing the last buffered data can fail and throw;
        // the caller then gets FALSE.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

void ResetLookTables()
{
    g_themeColors = kDefaultColors;
    g_themeBitmapIds = kDefaultBitmapIds;
    g_menuIconMap.fill(0);
    g_bMainViewBackgroundSet = FALSE;
    g_backgroundPicture.Empty();
    // This drops the handle while the global object remains, so references returned by
    // GetSharedImageList stay valid, and the next call builds the images again.
    FreeSharedImageList();
}

UINT GetThemeBitmapId(int index)
{
    return index >= 0 && index < kThemeBitmapIdCount ? g_themeBitmapIds[index] : 0;
}

void SetThemeBitmapId(int index, UINT id)
{
    if (index >= 0 && index < kThemeBitmapIdCount) g_themeBitmapIds[index] = id;
}

CString GetBackgroundPicture()
{
    return g_backgroundPicture;
}

void SetBackgroundPicture(LPCTSTR fileName)
{
    g_backgroundPicture = fileName;
}

int GetMenuIcon(UINT commandId)
{
    // Free entries have 0 in their command half, so without this test command 0 would match one of
    // them and return its leftover icon bits.
    if (commandId == 0) return -1;
    for (DWORD entry : g_menuIconMap)
        if (CommandOf(entry) == (commandId & 0xFFFF)) return static_cast<int>(entry & 0xFFFF);
    return -1;
}

void SetMenuIcon(UINT commandId, int iconIndex)
{
    const UINT command = commandId & 0xFFFF;
    DWORD* firstFree = nullptr;
    // The scan looks for an existing entry through the whole map before a free one is used;
    // stopping at the first gap could store the same command twice. Command 0x8003 with icon 5 is
    // held as 0x80030005.
    for (DWORD& entry : g_menuIconMap) {
        if (CommandOf(entry) == command) {
            if (iconIndex < 0)
                entry &= 0xFFFF;
            else
                entry = (entry & 0xFFFF0000) | (static_cast<DWORD>(iconIndex) & 0xFFFF);
            return;
        }
        if (!firstFree && CommandOf(entry) == 0) firstFree = &entry;
    }
    if (iconIndex >= 0 && firstFree) *firstFree = (command << 16) | (static_cast<DWORD>(iconIndex) & 0xFFFF);
}

CImageList& GetSharedImageList()
{
    if (g_sharedImageList.GetSafeHandle()) return g_sharedImageList;
    CBitmap bitmap;
    // When loading fails, the caller receives the list without a handle.
    if (!bitmap.LoadBitmap(GetThemeBitmapId(kSharedIconStrip))) return g_sharedImageList;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    const UINT depth = info.bmBitsPixel >= 24 || info.bmPlanes == 3 ? ILC_COLOR24 : ILC_COLOR4;
    // The list starts with room for 100 images and grows by 100. Add copies the strip, so the
    // local bitmap may go afterwards, and pixels in the mask colour become transparent.
    if (g_sharedImageList.Create(16, 16, depth | ILC_MASK, 100, 100))
        g_sharedImageList.Add(&bitmap, kImageMaskColor);
    return g_sharedImageList;
}

void FreeSharedImageList()
{
    if (g_sharedImageList.GetSafeHandle()) g_sharedImageList.DeleteImageList();
}

int ClassifyWindowsVersion(const OSVERSIONINFO& info)
{
    // Version 5.1 becomes 501 and class 6, and 6.1 becomes 601 and class 8. The platform id
    // matters only below 500: 4.0 on the NT platform gives class 2, while 4.10 on the other gives
    // class 3.
    const DWORD v = info.dwMajorVersion * 100 + info.dwMinorVersion;
    if (v > 502) return 8;
    if (v == 502) return 7;
    if (v == 501) return 6;
    if (v == 500) return 5;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) return v >= 400 ? 2 : v >= 300 ? 1 : 0;
    if (info.dwPlatformId == kPlatformWindows95) return v >= 490 ? 4 : v >= 410 ? 3 : 0;
    return 0;
}

int GetWindowsVersionClass()
{
    OSVERSIONINFO info{};
    // GetVersionEx requires the structure size to be filled in before the call.
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionEx(&info);
    return ClassifyWindowsVersion(info);
}
