// The program's resources: tables generated at build time from the resource script by the
// resource compiler (tools/rc) register themselves here, and code looks a resource up by type and
// id together (ids repeat across types). Strings are registered one by one with their id; the
// other types are blobs whose layout the generating table and its reader agree on.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

#include <cstddef>
#include <vector>

// Resource types, numbered as on Windows (RT_TOOLBAR is the class library's).
inline constexpr WORD RT_CURSOR = 1;
inline constexpr WORD RT_BITMAP = 2;
inline constexpr WORD RT_ICON = 3;
inline constexpr WORD RT_MENU = 4;
inline constexpr WORD RT_DIALOG = 5;
inline constexpr WORD RT_STRING = 6;
inline constexpr WORD RT_ACCELERATOR = 9;
inline constexpr WORD RT_GROUP_CURSOR = 12;
inline constexpr WORD RT_GROUP_ICON = 14;
inline constexpr WORD RT_TOOLBAR = 241;

// Errors of the loading functions (GetLastError).
inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

struct RESOURCE_ENTRY
{
    WORD type;
    UINT id;
    const void* data;  // RT_STRING: the text's cp1252 bytes followed by a zero
    std::size_t size;  // bytes, without the zero of a string
};

// Registers a table (static storage: it is kept, not copied). A later entry with the same type and
// id replaces an earlier one. Safe to call from static initialisers.
void RegisterResources(const RESOURCE_ENTRY* entries, std::size_t count);
// Removes the entries of a table registered before (tests that register tables of their own);
// an entry it had replaced is found again.
void UnregisterResources(const RESOURCE_ENTRY* entries, std::size_t count);

// The entry of a type and id, or null.
const RESOURCE_ENTRY* FindResourceEntry(WORD type, UINT id);
// The ids of a type that have an entry now, in ascending order (tools that walk every text).
std::vector<UINT> ListResourceIds(WORD type);
// The text of a string id (cp1252, zero-terminated), or null when the id has none.
LPCTSTR FindResourceString(UINT id);

// As the Windows call (the instance is ignored): copies at most size - 1 bytes of the string and
// a zero; returns the bytes copied, 0 when the id has no text.
int LoadString(void* instance, UINT id, LPTSTR buffer, int size);

// Part iSubString of a text whose parts are separated by chSep: a command's string is
// "prompt\ntip", the status bar's prompt and the tooltip. FALSE (and rString empty) when the text
// has fewer parts.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, char chSep = '\n');

// Registers a generated table during static initialisation.
struct CResourceTableRegistrar
{
    CResourceTableRegistrar(const RESOURCE_ENTRY* entries, std::size_t count)
    {
        RegisterResources(entries, count);
    }
};
