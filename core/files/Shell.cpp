/*
 * Connects the program to the desktop through the UI services and to the registry through the Reg
 * functions. Both file dialogs run through RunFileDialog, which translates what the user sees,
 * switches to the wanted folder and afterwards puts the old one back. The registry helpers keep no
 * state: a key comes from OpenSoftwareKey or CreateKey, goes into the calls that read, write and
 * delete, and is the caller's to close with CloseKey. GetRegistryString opens and closes its own
 * keys.
 */
#include "core/files/Shell.h"

#include "core/lang/LanguageTable.h"
#include "core/text/Tokenizer.h"
#include "core/ui/UiServices.h"

#include <cstring>
#include <vector>

namespace {

// The same rights for each key opened here, so that one handle serves for reading, writing and
// adding sub-keys.
constexpr REGSAM kAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

CString CurrentFolder()
{
    char buffer[4096];
    DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
    // The call gives 0 on failure and the needed size when the buffer is too small, hence the two
    // tests. An empty text tells RunFileDialog that there is no folder to go back to.
    return n > 0 && n < sizeof buffer ? CString(buffer) : CString();
}

// The last name of a path.
CString NameOf(const CString& path)
{
    int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

BOOL RunFileDialog(BOOL open, LPCTSTR filter, LPCTSTR initialFolder, LPCTSTR defaultExt, CString& fileName,
                   CString& path)
{
    const CString saved = CurrentFolder();
    CString folder(initialFolder);
    if (!folder.IsEmpty()) SetCurrentDirectory(folder);
    // The dialog works on this copy, which is why a cancel leaves fileName and path untouched.
    CString chosen = TranslateFileName(fileName);
    BOOL ok = GetUiServices().FileDialog(open, TranslateFileFilter(filter), folder, CString(defaultExt), CString(),
                                         chosen);
    // Done before the result is looked at, so that a cancelled dialog restores the folder too.
    if (!saved.IsEmpty()) SetCurrentDirectory(saved);
    if (!ok) return FALSE;
    path = chosen;
    fileName = NameOf(chosen);
    return TRUE;
}

}  // namespace

CString TranslateFileFilter(LPCTSTR filter)
{
    const CString text(filter ? filter : "");
    CString out;
    int start = 0;
    // The <= also visits the empty field behind a closing bar: "CSV-Datei|*.csv||" has the fields
    // 0 to 3, the last two empty. An empty filter takes one pass and stays empty.
    for (int field = 0; start <= text.GetLength(); ++field) {
        int bar = text.Find('|', start);
        if (bar < 0) bar = text.GetLength();
        const CString part = text.Mid(start, bar - start);
        // Fields alternate: description, patterns.
        out += field % 2 == 0 && !part.IsEmpty() ? TranslateText(part) : part;
        // Written just where the text had a bar, so the number of fields stays the same.
        if (bar < text.GetLength()) out += '|';
        start = bar + 1;
    }
    return out;
}

CString TranslateFileName(LPCTSTR fileName)
{
    const CString name(fileName ? fileName : "");
    if (name.IsEmpty() || name.FindOneOf("/\\") >= 0) return name;
    return TranslateText(name);
}

BOOL ShowOpenFileDialog(LPCTSTR filter, LPCTSTR initialFolder, CString& fileName, CString& path)
{
    return RunFileDialog(TRUE, filter, initialFolder, nullptr, fileName, path);
}

BOOL ShowSaveFileDialog(LPCTSTR filter, LPCTSTR initialFolder, LPCTSTR defaultExt, CString& fileName,
                        CString& path)
{
    return RunFileDialog(FALSE, filter, initialFolder, defaultExt, fileName, path);
}

BOOL OpenWithShell(LPCTSTR target)
{
    GetUiServices().ShellOpen(CString(target));
    return TRUE;
}

BOOL OpenInNotepad(LPCTSTR fileName)
{
    GetUiServices().ShellOpen(CString(fileName));
    return TRUE;
}

CString BrowseForFolder()
{
    CString folder;
    if (!GetUiServices().ChooseFolder(CString(), folder)) return CString();
    return folder;
}

CString GetRegistryString(LPCTSTR registryPath, LPCTSTR valueName)
{
    CTokenizer parts(registryPath, "/");
    if (parts.m_nCount < 2) return CString();
    HKEY root =
        parts.GetAt(0).CompareNoCase("HKEY_CURRENT_USER") == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    // Each part is opened relative to the key before it. The handles are collected so that those
    // already open are closed below even when a later part fails.
    std::vector<HKEY> opened;
    HKEY key = nullptr;
    bool ok = RegOpenKeyEx(root, parts.GetAt(1), 0, kAccess, &key) == ERROR_SUCCESS;
    if (ok) opened.push_back(key);
    for (int i = 2; ok && i < parts.m_nCount; ++i) {
        // Passes over an empty part, as a doubled slash can give one.
        if (parts.GetAt(i).IsEmpty()) continue;
        HKEY next = nullptr;
        ok = RegOpenKeyEx(key, parts.GetAt(i), 0, kAccess, &next) == ERROR_SUCCESS;
        if (ok) {
            opened.push_back(next);
            key = next;
        }
    }
    CString result;
    if (ok) {
        char buffer[4096];
        std::memset(buffer, 0, sizeof buffer);
        // One byte less than the buffer: the last zero ends the text even when the stored value
        // has no terminator.
        DWORD size = sizeof buffer - 1;
        DWORD type = 0;
        if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS)
            result = buffer;
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) RegCloseKey(*it);
    return result;
}

HKEY CRegistry::OpenSoftwareKey(BOOL localMachine)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(localMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, "Software", 0, kAccess, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CRegistry::CreateKey(HKEY parent, LPCTSTR subKey)
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

BOOL CRegistry::DeleteKey(HKEY parent, LPCTSTR subKey)
{
    return RegDeleteKey(parent, subKey) == ERROR_SUCCESS;
}

BOOL CRegistry::DeleteValue(HKEY key, LPCTSTR valueName)
{
    return RegDeleteValue(key, valueName) == ERROR_SUCCESS;
}

void CRegistry::CloseKey(HKEY key)
{
    if (key) RegCloseKey(key);
}

BOOL CRegistry::WriteString(HKEY key, LPCTSTR valueName, LPCTSTR value)
{
    // A null value is stored as an empty text. The size counts the terminator, so "abc" takes 4
    // bytes.
    const char* text = value ? value : "";
    return RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

BOOL CRegistry::WriteDword(HKEY key, LPCTSTR valueName, DWORD value)
{
    return RegSetValueEx(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

CString CRegistry::ReadString(HKEY key, LPCTSTR valueName, LPCTSTR defaultValue)
{
    char buffer[2048];
    std::memset(buffer, 0, sizeof buffer);
    // As in GetRegistryString, the last byte stays zero to end the text.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return CString(defaultValue);
    return CString(buffer);
}
