/*
 * Sorts a target string into a kind first and opens it second, so nothing reaches the desktop
 * unless the check gave it an encoded URL. CheckShellTarget picks the route by scheme: paths and
 * "file:" URLs go to CheckFile, the rest to CheckAddress. Both start from a result of Refused and
 * set another kind only when a test allows it. ShellExecute turns the kind into a Windows style
 * code, and an installed hook takes the desktop's place.
 */
#include "platform/ui/shell/ShellOpen.h"

#include "platform/base/codepage.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/text/internal/QtText.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace platform::ui {

namespace {

ShellOpenHook& Hook()
{
    static ShellOpenHook hook;
    return hook;
}

// Needs two or more scheme characters before the colon, so "C:/a.txt" stops at i = 1 and stays a
// path, while "mailto:x" stops at 6. The scheme is given back in lower case, which the later
// comparisons rely on.
bool HasScheme(const CString& t, CString* scheme)
{
    int i = 0;
    const int n = t.GetLength();
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (n == 0 || !alpha(t[0])) return false;
    while (i < n &&
           (alpha(t[i]) || (t[i] >= '0' && t[i] <= '9') || t[i] == '+' || t[i] == '-' || t[i] == '.'))
        ++i;
    if (i < 2 || i >= n || t[i] != ':') return false;  // one letter: no scheme
    *scheme = t.Left(i);
    scheme->MakeLower();
    return true;
}

ShellTarget CheckFile(const QString& path)
{
    ShellTarget result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.kind = ShellTarget::Missing;
        return result;
    }
    const bool desktopEntry = info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0;
    // Folders carry an execute bit too, so isFile() keeps them from being taken for programs.
    const bool runnable = info.isFile() && info.isExecutable() && info.suffix().isEmpty();
    if (desktopEntry || runnable) return result;
    result.kind = ShellTarget::LocalFile;
    result.url =
        CString(std::string_view(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded().constData()));
    return result;
}

ShellTarget CheckAddress(const CString& text, const CString& scheme)
{
    ShellTarget result;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The bytes are cp1252, where 0xA0 is the no-break space.
        if (c <= 0x20 || c == 0x7F || c == 0xA0) return result;
    }
    const QUrl url(ToQString(text), QUrl::StrictMode);
    if (!url.isValid()) return result;
    if (scheme == "http" || scheme == "https") {
        if (url.host().isEmpty()) return result;
        result.kind = ShellTarget::Web;
    } else if (scheme == "mailto") {
        if (!url.path().contains(QLatin1Char('@'))) return result;
        result.kind = ShellTarget::Mail;
    } else {
        return result;
    }
    result.url = CString(std::string_view(url.toEncoded().constData()));
    return result;
}

}  // namespace

ShellTarget CheckShellTarget(LPCTSTR target, LPCTSTR directory)
{
    const CString text(target);
    if (text.IsEmpty()) return {};
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F) return {};
    CString scheme;
    if (HasScheme(text, &scheme)) {
        if (scheme == "file") {
            const QUrl url(ToQString(text), QUrl::StrictMode);
            // toLocalFile() would drop a query or fragment, and a file other than the one written
            // could open.
            if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment()) return {};
            return CheckFile(url.toLocalFile());
        }
        return CheckAddress(text, scheme);
    }
    QString path = ToQString(text);
    if (QDir::isRelativePath(path)) {
        const QString base = directory && *directory ? ToQString(directory) : QDir::currentPath();
        path = QDir(base).filePath(path);
    }
    ShellTarget file = CheckFile(path);
    // A local file of that name wins. Only Missing falls through to the web; a file that CheckFile
    // refused stays refused.
    if (file.kind == ShellTarget::Missing && text.Left(4).CompareNoCase("www.") == 0)
        return CheckAddress("http://" + text, "http");
    return file;
}

// Gives back the hook that was set before, so a caller can restore it; an empty hook brings the
// desktop back.
ShellOpenHook SetShellOpenHook(ShellOpenHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace platform::ui

HINSTANCE ShellExecute(HWND /*hwnd*/, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters,
                       LPCTSTR lpDirectory, INT /*nShowCmd*/)
{
    using namespace platform::ui;
    auto code = [](std::intptr_t v) { return reinterpret_cast<HINSTANCE>(v); };
    // The verb is tested before the parameters, so "print" with parameters gives SE_ERR_NOASSOC.
    if (lpOperation && *lpOperation && CString(lpOperation).CompareNoCase("open") != 0)
        return code(SE_ERR_NOASSOC);
    if (lpParameters && *lpParameters) return code(SE_ERR_ACCESSDENIED);
    const ShellTarget target = CheckShellTarget(lpFile, lpDirectory);
    if (target.kind == ShellTarget::Missing) return code(SE_ERR_FNF);
    if (target.kind == ShellTarget::Refused) return code(SE_ERR_ACCESSDENIED);
    const bool taken = Hook()
                           ? Hook()(target.url) != FALSE
                           : QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray(target.url.GetString())));
    // 42 has no meaning beyond being above 32, the limit for success.
    return code(taken ? 42 : SE_ERR_NOASSOC);
}
