// The desktop's autostart entries, in place of the shell links of the user's Startup folder: a
// desktop entry "<name>.desktop" in $XDG_CONFIG_HOME/autostart (else ~/.config/autostart) that
// starts a program.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

#include <string>
#include <utility>
#include <vector>

// The autostart folder with a trailing "/"; empty when neither XDG_CONFIG_HOME nor HOME is set.
CString GetAutostartFolder();
// Variables the started program is given, name and value (Windows-1252).
using AutostartEnvironment = std::vector<std::pair<CString, CString>>;

// The entry's text (UTF-8): the program quoted as the desktop entry format asks, started through
// "env" with the variables when there are any, the name as its title (control characters
// dropped), the working folder (the program's folder when none is given) as Path.
std::string FormatAutostartEntry(LPCTSTR programPath, LPCTSTR name, LPCTSTR workingFolder = nullptr,
                                 const AutostartEnvironment& environment = {});
// The entry's path: the folder, a "/" unless it ends with one, the name and ".desktop".
CString AutostartEntryPath(LPCTSTR folder, LPCTSTR name);
BOOL AutostartEntryExists(LPCTSTR folder, LPCTSTR name);
// Writes the entry through the safe rewrite, making the folder when it is missing.
BOOL WriteAutostartEntry(LPCTSTR folder, LPCTSTR name, LPCTSTR programPath, LPCTSTR workingFolder = nullptr,
                         const AutostartEnvironment& environment = {});
// Removes the entry when there is one; FALSE only when one exists and cannot be removed.
BOOL RemoveAutostartEntry(LPCTSTR folder, LPCTSTR name);
