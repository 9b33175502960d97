// Stand-ins for the user in the standard dialogs and for the desktop in the shell's "open", for
// tests of code that shows them. A hook that is set answers instead of the dialog (the owner is
// disabled around it all the same); the shell's hook receives what would be opened after the
// checks. Each setter returns the hook set before; an empty function removes it.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/defs/WinDef.h"

#include <functional>

namespace platform::ui {

struct MessageBoxRequest
{
    HWND owner = nullptr;  // the window disabled for the box (null: none)
    CString text;
    CString caption;  // as shown
    UINT type = 0;
};
// Answers IDOK, IDCANCEL, ...
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

struct FileDialogRequest
{
    HWND owner = nullptr;
    BOOL bOpen = TRUE;
    DWORD flags = 0;  // OFN_
    CString filter;   // "desc|pattern|...||"
    int filterIndex = 1;
    CString initialFolder;
    CString fileName;  // the initial name
    CString defaultExt;
    CString title;
};
// TRUE with the path the user gave in chosen (the default extension is appended after, as the
// dialog does); FALSE for cancel.
using FileDialogHook = std::function<BOOL(const FileDialogRequest&, CString& chosen)>;
FileDialogHook SetFileDialogHook(FileDialogHook hook);

struct FolderDialogRequest
{
    HWND owner = nullptr;
    CString title;
    CString folder;  // the initial folder
};
using FolderDialogHook = std::function<BOOL(const FolderDialogRequest&, CString& chosen)>;
FolderDialogHook SetFolderDialogHook(FolderDialogHook hook);

// url: the checked address in its encoded form ("file:///...", "https://...", "mailto:...").
// Answers whether the desktop took it.
using ShellOpenHook = std::function<BOOL(const CString& url)>;
ShellOpenHook SetShellOpenHook(ShellOpenHook hook);

}  // namespace platform::ui
