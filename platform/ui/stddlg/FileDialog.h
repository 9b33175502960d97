// The standard open and save dialogs (CFileDialog over Qt's file dialog) and a folder choice.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/defs/WinDef.h"

#include <string>
#include <vector>

class CWnd;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// The dialog's data as the Windows call has it. lpstrFilter holds pairs of zero-terminated
// description and pattern texts, ended by an empty text; nFilterIndex counts from 1.
struct OPENFILENAME
{
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    LPCTSTR lpstrFilter = nullptr;
    LPTSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 1;
    LPTSTR lpstrFile = nullptr;  // in: the initial name; out: the chosen full path
    DWORD nMaxFile = 0;
    LPTSTR lpstrFileTitle = nullptr;  // out: the chosen name without its folder
    DWORD nMaxFileTitle = 0;
    LPCTSTR lpstrInitialDir = nullptr;
    LPCTSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;     // out: where the name starts in lpstrFile
    WORD nFileExtension = 0;  // out: where its extension starts (after the dot), 0 for none
    LPCTSTR lpstrDefExt = nullptr;
};
using LPOPENFILENAME = OPENFILENAME*;

namespace platform::ui {

// One choice of a file dialog's filter: its description and its patterns ("*.txt;*.csv").
struct FileFilterEntry
{
    CString description;
    std::vector<CString> patterns;
};

// The class library's filter text: description|pattern pairs ended by "||" (an empty
// description ends it too). Patterns are separated by ';'; blanks around them do not count. A
// pair without patterns and a description without its pattern are left out.
std::vector<FileFilterEntry> ParseFileDialogFilter(LPCTSTR filter);
// The same from the zero-separated form of OPENFILENAME::lpstrFilter.
std::vector<FileFilterEntry> ParseZeroSeparatedFilter(LPCTSTR filter);
// A path whose last name has no extension gets ".ext"; other paths and an empty extension
// leave it as it is. A leading dot in ext does not count.
CString AppendDefaultExtension(const CString& path, LPCTSTR ext);

}  // namespace platform::ui

class CFileDialog
{
public:
    // lpszFilter in the class library's form ("Text (*.txt)|*.txt||"); lpszFileName the initial
    // name (may hold a folder); without a parent the dialog is owned by the active window's
    // top-level window, else the main window.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // Runs the dialog: IDOK with the choice in m_ofn, IDCANCEL when cancelled, when the path
    // does not fit m_ofn.lpstrFile, or when WM_QUIT arrived. Without OFN_NOCHANGEDIR the chosen
    // file's folder becomes the current directory, as on Windows.
    virtual INT_PTR DoModal();

    // The full path, its last name, the name's extension (without the dot) and the name
    // without its extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

private:
    CWnd* m_pParentWnd;
    std::string m_filter;  // the zero-separated filter m_ofn points at
    std::string m_defExt;
    char m_szFileName[4096] = {};
    char m_szFileTitle[256] = {};
};

// A folder chosen by the user: folder holds the initial folder (empty: the current directory)
// and receives the choice. FALSE when cancelled (folder unchanged). hWndOwner null: the active
// window's top-level window, else the main window.
BOOL AfxChooseFolder(HWND hWndOwner, LPCTSTR lpszTitle, CString& folder);
