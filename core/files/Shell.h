// The bridges to the user's desktop: the open and save dialogs, opening a document with its
// program, a folder choice, and reading a string from the per-user registry by a path. All of
// them reach the user through the UI services.
#pragma once

#include "platform/base/afx.h"

// filter in the class library's form ("Sicherungen (*.bk3)|*.bk3||"); initialFolder may be null
// or empty; fileName in: the initial file name, out: the chosen name; path out: the full path.
// FALSE on cancel, both unchanged. The current folder is the same after the call as before.
// The dialog shows the filter's descriptions and a proposed name without folder in the current
// language (TranslateFileFilter, TranslateFileName).
BOOL ShowOpenFileDialog(LPCTSTR filter, LPCTSTR initialFolder, CString& fileName, CString& path);
// As the open dialog; asks before overwriting and appends the default extension.
BOOL ShowSaveFileDialog(LPCTSTR filter, LPCTSTR initialFolder, LPCTSTR defaultExt, CString& fileName,
                        CString& path);
// The filter with each description translated into the current language, the patterns as they
// are: "CSV-Datei|*.csv||" gives "CSV file|*.csv||" in English.
CString TranslateFileFilter(LPCTSTR filter);
// A proposed file name translated as a whole ("mitarbeiter.csv" gives "employees.csv" in
// English); a name with a folder stays as it is.
CString TranslateFileName(LPCTSTR fileName);

// Opens a file or address with the program the desktop gives it; TRUE without looking at the
// outcome.
BOOL OpenWithShell(LPCTSTR target);
// Opens a text file in the desktop's text editor.
BOOL OpenInNotepad(LPCTSTR fileName);
// A folder chosen by the user, or an empty text.
CString BrowseForFolder();

// The string value of a registry path ("HKEY_CURRENT_USER/Software/Maker/Program/Section"); the
// first part names the root (HKEY_CURRENT_USER without regard to case, any other text
// HKEY_LOCAL_MACHINE). An empty text for a missing key or value or one of 4096 bytes or more.
CString GetRegistryString(LPCTSTR registryPath, LPCTSTR valueName);

// Keys and values of the registry below "Software".
class CRegistry
{
public:
    // "Software" under HKEY_LOCAL_MACHINE (localMachine) or HKEY_CURRENT_USER; null on failure.
    static HKEY OpenSoftwareKey(BOOL localMachine);
    // Opens or creates a sub-key; null on failure.
    static HKEY CreateKey(HKEY parent, LPCTSTR subKey);
    static BOOL DeleteKey(HKEY parent, LPCTSTR subKey);
    static BOOL DeleteValue(HKEY key, LPCTSTR valueName);
    static void CloseKey(HKEY key);
    static BOOL WriteString(HKEY key, LPCTSTR valueName, LPCTSTR value);
    static BOOL WriteDword(HKEY key, LPCTSTR valueName, DWORD value);
    // The string value (at most 2047 bytes), or the default.
    static CString ReadString(HKEY key, LPCTSTR valueName, LPCTSTR defaultValue);
};
