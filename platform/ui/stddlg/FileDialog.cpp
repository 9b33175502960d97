/*
 * Runs the file and folder choosers behind the Windows style interface, with Qt dialogs or with
 * hooks that answer in their place. CFileDialog keeps its settings in m_ofn, whose pointers lead
 * into its own buffers and strings. DoModal copies these into a request, has it answered, and
 * writes the path back through m_ofn, where the Get methods read it. Filters change form on the
 * way: bars become zeros in the constructor, and DoModal builds the bar form again for the
 * request. Paths use '/' as separator throughout.
 */
#include "platform/ui/stddlg/FileDialog.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/stddlg/UiLanguage.h"
#include "platform/ui/stddlg/internal/StdModal.h"
#include "platform/ui/text/internal/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <cstring>
#include <utility>

namespace platform::ui {

namespace {

FileDialogHook& FileHook()
{
    static FileDialogHook hook;
    return hook;
}

FolderDialogHook& FolderHook()
{
    static FolderDialogHook hook;
    return hook;
}

// Splits "*.txt; *.md" into two trimmed patterns. An entry left without patterns is dropped, so
// the result holds no filter that matches nothing.
void AddEntry(std::vector<FileFilterEntry>& out, const CString& description, const CString& patterns)
{
    FileFilterEntry entry;
    entry.description = description;
    int pos = 0;
    for (CString p = patterns.Tokenize(";", pos); pos >= 0; p = patterns.Tokenize(";", pos)) {
        p.Trim();
        if (!p.IsEmpty()) entry.patterns.push_back(p);
    }
    if (!entry.patterns.empty()) out.push_back(std::move(entry));
}

CString CurrentFolder()
{
    char buffer[4096];
    const DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
    // When the buffer is too small the call returns the size it needs, so a count at or above the
    // buffer's size means no usable text.
    return n > 0 && n < sizeof buffer ? CString(buffer) : CString();
}

// The layer's file dialogs refuse a name that the program's cp1252 text cannot hold, with a
// message, and stay open.
class StdFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // Checks the names before the base class accepts them, so its question about overwriting comes
    // only for a name the program can hold.
    void accept() override
    {
        for (const QString& f : selectedFiles()) {
            bool ok = true;
            FromQString(f, &ok);
            if (!ok) {
                const bool german = std::strcmp(AfxGetUiLanguage(), "de") == 0;
                QMessageBox::warning(
                    this, windowTitle(),
                    german
                        ? QStringLiteral("Der Name \u201E%1\u201C enth\u00E4lt Zeichen, die das Programm "
                                         "nicht verarbeiten kann. Bitte w\u00E4hlen Sie einen anderen "
                                         "Namen.")
                              .arg(f)
                        : QStringLiteral("The name \u201C%1\u201D holds characters that the program cannot "
                                         "handle. Please choose another name.")
                              .arg(f));
                return;
            }
        }
        QFileDialog::accept();
    }
};

// Builds Qt's form of a filter, with the patterns in brackets and parted by blanks: "Text" with
// *.txt and *.md becomes "Text (*.txt *.md)".
QString QtFilterOf(const FileFilterEntry& e)
{
    QStringList patterns;
    // "*.*" is every file on Windows, also one without a dot.
    for (const CString& p : e.patterns) patterns << (p == "*.*" ? QStringLiteral("*") : ToQString(p));
    return ToQString(e.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

// The Qt dialog for a request; TRUE with the cp1252 path in chosen.
BOOL RunQtFileDialog(const FileDialogRequest& r, CString& chosen)
{
    StdFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(r.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Without OFN_FILEMUSTEXIST an open dialog also takes a typed name that does not exist yet.
    dialog.setFileMode(r.bOpen && (r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, Windows asks only when the flag is set, hence
    // the inverted test.
    if (!(r.flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.title.IsEmpty()) dialog.setWindowTitle(ToQString(r.title));
    QStringList filters;
    for (const FileFilterEntry& e : ParseFileDialogFilter(r.filter)) filters << QtFilterOf(e);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1, so 2 selects filters.at(1). Zero or a number past the end
        // selects the first filter.
        const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex : 1;
        dialog.selectNameFilter(filters.at(index - 1));
    }
    CString folder = r.initialFolder.IsEmpty() ? CurrentFolder() : r.initialFolder;
    if (!folder.IsEmpty()) dialog.setDirectory(ToQString(folder));
    CString ext = r.defaultExt;
    ext.TrimLeft('.');
    if (!ext.IsEmpty()) dialog.setDefaultSuffix(ToQString(ext));
    // A name with wildcards ("*.txt") filters on Windows; the filter shows those files here, and
    // Qt would take it as a name.
    if (!r.fileName.IsEmpty() && r.fileName.FindOneOf("*?") < 0) dialog.selectFile(ToQString(r.fileName));
    if (!RunStandardDialog(dialog, r.owner) || dialog.result() != QDialog::Accepted) return FALSE;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return FALSE;
    // accept() has already turned away names that cp1252 cannot hold, so the conversion needs no
    // check here. cleanPath also resolves parts such as "..": "/a//b/../c" becomes "/a/c".
    chosen = FromQString(QDir::cleanPath(files.first()));
    return TRUE;
}

}  // namespace

// Reads pairs of description and patterns. In "Text|*.txt|All|*.*||" the first pair ends at the
// bar at 10, the second at 18, and the bar found at pos 19 itself ends the list. An empty
// description therefore ends it too.
std::vector<FileFilterEntry> ParseFileDialogFilter(LPCTSTR filter)
{
    std::vector<FileFilterEntry> out;
    const CString text(filter);
    int pos = 0;
    for (;;) {
        const int bar = text.Find('|', pos);
        if (bar < 0 || bar == pos) break;  // no pair left, or the "||" end
        const CString description = text.Mid(pos, bar - pos);
        const int end = text.Find('|', bar + 1);
        // The last pair may lack its closing bar; the rest of the text is then its patterns.
        if (end < 0) {
            AddEntry(out, description, text.Mid(bar + 1));
            break;
        }
        AddEntry(out, description, text.Mid(bar + 1, end - bar - 1));
        pos = end + 1;
    }
    return out;
}

// The text must end with two zeros, since an empty string is what stops the walk. For "Text",
// "*.txt" the patterns start at 5 and the next description at 11. A description with no patterns
// after it is dropped.
std::vector<FileFilterEntry> ParseZeroSeparatedFilter(LPCTSTR filter)
{
    std::vector<FileFilterEntry> out;
    if (!filter) return out;
    for (const char* p = filter; *p;) {
        const CString description(p);
        p += description.GetLength() + 1;
        if (!*p) break;
        const CString patterns(p);
        p += patterns.GetLength() + 1;
        AddEntry(out, description, patterns);
    }
    return out;
}

// Adds the extension only to a name without a dot. Dots in folders do not count: "/a.b/notes" with
// "txt" becomes "/a.b/notes.txt", while "notes.md" and "notes." stay as they are.
CString AppendDefaultExtension(const CString& path, LPCTSTR ext)
{
    CString e(ext);
    e.TrimLeft('.');
    if (e.IsEmpty() || path.IsEmpty()) return path;
    const int slash = path.ReverseFind('/');
    const CString name = path.Mid(slash + 1);
    if (name.IsEmpty() || name.Find('.') >= 0) return path;
    return path + "." + e;
}

// Returns the hook it replaces, for the caller to put back later; an empty one makes DoModal use
// the Qt dialog again.
FileDialogHook SetFileDialogHook(FileDialogHook hook)
{
    return std::exchange(FileHook(), std::move(hook));
}

FolderDialogHook SetFolderDialogHook(FolderDialogHook hook)
{
    return std::exchange(FolderHook(), std::move(hook));
}

}  // namespace platform::ui

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD /*dwSize*/, BOOL /*bVistaStyle*/)
    : m_bOpenFileDialog(bOpenFileDialog), m_pParentWnd(pParentWnd)
{
    // m_ofn points into this object's members from here on, so a plain copy of the structure still
    // refers to this dialog's buffers and must not outlive it.
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    if (lpszFileName) std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    if (lpszDefExt) {
        m_defExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_defExt.c_str();
    }
    if (lpszFilter) {
        m_filter = lpszFilter;
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        // Two zeros are added whether or not the text ended with "||", so the list is terminated
        // either way. The pointer is taken after this because append may move the string's
        // storage.
        m_filter.append(2, '\0');
        m_ofn.lpstrFilter = m_filter.c_str();
    }
}

// Everything is read from m_ofn at this moment, so changes a caller makes to it after construction
// take effect. IDCANCEL also stands for an empty path and for one that does not fit the buffer;
// the file buffer is left as it was in these cases.
INT_PTR CFileDialog::DoModal()
{
    using namespace platform::ui;
    FileDialogRequest request;
    // An owner set in m_ofn comes before the parent window given to the constructor; without
    // either, the application's owner is used.
    HWND owner = m_ofn.hwndOwner ? m_ofn.hwndOwner : m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    request.owner = owner ? DialogOwner(owner) : ApplicationDialogOwner();
    request.bOpen = m_bOpenFileDialog;
    request.flags = m_ofn.Flags;
    // Rebuilds the bar form, such as "Text|*.txt;*.md||", so a hook and the Qt dialog get the same
    // text. The final bar is added only when there is at least one entry.
    for (const FileFilterEntry& e : ParseZeroSeparatedFilter(m_ofn.lpstrFilter)) {
        request.filter += e.description + "|";
        for (size_t i = 0; i < e.patterns.size(); ++i) request.filter += (i ? ";" : "") + e.patterns[i];
        request.filter += "|";
    }
    if (!request.filter.IsEmpty()) request.filter += "|";
    request.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
    request.initialFolder = CString(m_ofn.lpstrInitialDir);
    if (m_ofn.lpstrFile) request.fileName = CString(m_ofn.lpstrFile);
    request.defaultExt = CString(m_ofn.lpstrDefExt);
    request.title = CString(m_ofn.lpstrTitle);

    CString chosen;
    BOOL ok;
    {
        // The scope closes with the dialog, before the result is checked and written.
        ModalScope modal(request.owner, false);
        ok = FileHook() ? FileHook()(request, chosen) : RunQtFileDialog(request, chosen);
    }
    if (!ok || chosen.IsEmpty()) return IDCANCEL;
    // Done after both routes, so a hook's answer gets the extension as well. A name that Qt has
    // already completed has a dot and is left alone.
    chosen = AppendDefaultExtension(chosen, m_ofn.lpstrDefExt);
    // The terminating zero needs a place too: a buffer of 260 holds a path of at most 259 bytes.
    if (!m_ofn.lpstrFile || static_cast<DWORD>(chosen.GetLength()) >= m_ofn.nMaxFile) return IDCANCEL;
    std::memcpy(m_ofn.lpstrFile, chosen.GetString(), chosen.GetLength() + 1);
    const int slash = chosen.ReverseFind('/');
    const CString name = chosen.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    // Both offsets count from the start of the path. For "/home/a.txt" the slash is at 5, so the
    // name starts at 6 and the extension at 8. An extension offset of 0 means the name has no dot.
    m_ofn.nFileOffset = static_cast<WORD>(slash + 1);
    m_ofn.nFileExtension = dot >= 0 ? static_cast<WORD>(slash + 1 + dot + 1) : 0;
    if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0) {
        // This title is the name with its extension, unlike GetFileTitle(), and is cut to fit the
        // buffer.
        const size_t n = std::min<size_t>(name.GetLength(), m_ofn.nMaxFileTitle - 1);
        std::memcpy(m_ofn.lpstrFileTitle, name.GetString(), n);
        m_ofn.lpstrFileTitle[n] = '\0';
    }
    // With the slash at 0 or absent, Left(slash) would name no folder, so the current directory
    // stays.
    if (!(m_ofn.Flags & OFN_NOCHANGEDIR) && slash > 0) SetCurrentDirectory(chosen.Left(slash));
    return IDOK;
}

// Reads the buffer itself, so before DoModal or after a cancel it gives the name that was set
// beforehand.
CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind('/') + 1);
}

// Takes what follows the last dot of the name: "a.tar.gz" gives "gz", for which GetFileTitle()
// gives "a.tar".
CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// The root keeps its slash: "/a.txt" gives "/", "/home/a.txt" gives "/home", and a bare "a.txt"
// gives an empty string.
CString CFileDialog::GetFolderPath() const
{
    const CString path = GetPathName();
    const int slash = path.ReverseFind('/');
    return slash <= 0 ? CString(slash == 0 ? "/" : "") : path.Left(slash);
}

// folder is both the starting place and the result. The choice is collected in a separate string,
// so folder keeps its value when the user cancels or nothing is chosen.
BOOL AfxChooseFolder(HWND hWndOwner, LPCTSTR lpszTitle, CString& folder)
{
    using namespace platform::ui;
    FolderDialogRequest request;
    request.owner = hWndOwner ? DialogOwner(hWndOwner) : ApplicationDialogOwner();
    request.title = CString(lpszTitle);
    request.folder = folder;
    CString chosen;
    BOOL ok;
    {
        ModalScope modal(request.owner, false);
        if (FolderHook()) {
            ok = FolderHook()(request, chosen);
        } else {
            // The same dialog class as for files, so a folder whose name cp1252 cannot hold is
            // refused here too.
            StdFileDialog dialog;
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            if (!request.title.IsEmpty()) dialog.setWindowTitle(ToQString(request.title));
            const CString start = folder.IsEmpty() ? CurrentFolder() : folder;
            if (!start.IsEmpty()) dialog.setDirectory(ToQString(start));
            ok = RunStandardDialog(dialog, request.owner) && dialog.result() == QDialog::Accepted &&
                 !dialog.selectedFiles().isEmpty();
            if (ok) chosen = FromQString(QDir::cleanPath(dialog.selectedFiles().first()));
        }
    }
    if (!ok || chosen.IsEmpty()) return FALSE;
    folder = chosen;
    return TRUE;
}
