/*
 * Keeps the Win32 clipboard calls working over Qt's clipboard, with one static record of who has
 * it open, who owns it and which block was last handed out. OpenClipboard must succeed first:
 * emptying, setting, getting and closing all go through RequireOpen and fail otherwise. Text going
 * in loses its CR LF pairs and text coming out gets them back. The format and window queries work
 * without opening.
 */
#include "platform/ui/clipboard/Clipboard.h"

#include "platform/base/WinError.h"
#include "platform/ui/defs/WinUiErrors.h"
#include "platform/ui/text/internal/QtText.h"
#include "platform/ui/window/WinApi.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <string>

namespace {

struct ClipboardState
{
    bool open = false;
    HWND openedBy = nullptr;
    HWND owner = nullptr;
    HGLOBAL handedOut = nullptr;  // the block GetClipboardData gave, freed at close
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

// Null when there is no application object or it is not a graphical one, so callers test the
// result.
QClipboard* Board()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

// Clearing the pointer after the free lets emptying and then closing run this twice without a
// double free.
void ForgetHandedOut()
{
    ClipboardState& s = State();
    if (s.handedOut) GlobalFree(s.handedOut);
    s.handedOut = nullptr;
}

bool RequireOpen()
{
    if (State().open) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

// Qt's text has bare line feeds; the program's has CR LF.
std::string ToCrLf(const CString& text)
{
    std::string out;
    out.reserve(text.GetLength() + 16);
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // The look back keeps an existing pair whole: "a\nb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is.
        if (c == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& s = State();
    // The same window may open it again; a null opener counts as one more distinct opener, so a
    // real window is refused after it.
    if (s.open && s.openedBy != hWndNewOwner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (hWndNewOwner && !::IsWindow(hWndNewOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    s.open = true;
    s.openedBy = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!RequireOpen()) return FALSE;
    ClipboardState& s = State();
    ForgetHandedOut();
    s.open = false;
    s.openedBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!RequireOpen()) return FALSE;
    ClipboardState& s = State();
    ForgetHandedOut();
    if (QClipboard* board = Board()) board->clear();
    // Ownership outlasts CloseClipboard; opening with null and emptying leaves no owner.
    s.owner = s.openedBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (!RequireOpen()) return nullptr;
    if (uFormat != CF_TEXT || !hMem) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    QClipboard* board = Board();
    const SIZE_T size = GlobalSize(hMem);
    const char* bytes = static_cast<const char*>(GlobalLock(hMem));
    if (!board || !bytes) {
        if (bytes) GlobalUnlock(hMem);
        SetLastError(board ? ERROR_INVALID_HANDLE : ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Without a zero the text ends at the block's size, so nothing past the block is read.
    const void* zero = std::memchr(bytes, 0, size);
    const std::size_t length = zero ? static_cast<const char*>(zero) - bytes : size;
    QString text = platform::ui::ToQString(std::string_view(bytes, length));
    GlobalUnlock(hMem);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    board->setText(text);
    GlobalFree(hMem);  // the clipboard's now
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!RequireOpen()) return nullptr;
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (uFormat != CF_TEXT || !data || !data->hasText()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const std::string text = ToCrLf(platform::ui::FromQString(data->text()));
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* p = h ? static_cast<char*>(GlobalLock(h)) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    // The earlier block goes only once the new one is filled, so a failed call leaves the earlier
    // handle valid and a successful one ends it.
    ForgetHandedOut();
    State().handedOut = h;
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return (format == CF_TEXT && data && data->hasText()) ? TRUE : FALSE;
}

HWND GetClipboardOwner()
{
    ClipboardState& s = State();
    // A destroyed owner is noticed here, on the next query.
    if (s.owner && !::IsWindow(s.owner)) s.owner = nullptr;
    return s.owner;
}

HWND GetOpenClipboardWindow()
{
    return State().open ? State().openedBy : nullptr;
}
