// The shell's "open" of a file or an address, handed to the desktop (QDesktopServices). Only a
// local file that exists, or an http, https or mailto address that passes its check, is handed
// on, never a command line.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/defs/WinDef.h"

inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;

// Opens lpFile with the verb "open" (lpOperation null or "open"; other verbs give
// SE_ERR_NOASSOC). A relative path is taken from lpDirectory, else from the current directory.
// Parameters are refused (SE_ERR_ACCESSDENIED), as is every target the check refuses; a file
// that does not exist gives SE_ERR_FNF. A value above 32 tells that the desktop took it.
// nShowCmd is left to the desktop.
HINSTANCE ShellExecute(HWND hwnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters,
                       LPCTSTR lpDirectory, INT nShowCmd);

namespace platform::ui {

struct ShellTarget
{
    enum Kind { Refused, Missing, LocalFile, Web, Mail };
    Kind kind = Refused;
    CString url;  // for LocalFile, Web and Mail: the encoded URL handed to the desktop
};

// The check of the shell's "open": a local path (relative ones from directory, else the current
// directory) or a "file:" URL of a file or folder that exists; an http or https URL with a host,
// or a mailto URL with an address; a name beginning with "www." that is no local file is taken
// as an http address. Refused: any other scheme, blanks or control characters in an address,
// "desktop" entries, and files that may be run (an execute bit and no extension).
ShellTarget CheckShellTarget(LPCTSTR target, LPCTSTR directory = nullptr);

}  // namespace platform::ui
