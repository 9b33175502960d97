// The default window procedure: what a window does with a message nobody handled.
#include "platform/ui/window/internal/WindowState.h"

#include "platform/base/Time.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/menu/internal/MenuBar.h"
#include "platform/ui/window/internal/InputState.h"

#include <QPainter>
#include <cstring>

using namespace platform::ui;

namespace {

constexpr WPARAM SC_CLOSE = 0xF060;

// cchMax counts the terminating zero: "Hello" with a cchMax of 4 is copied as "Hel" and gives 3.
// Without a buffer or room for the zero nothing is written.
LRESULT CopyText(const CString& text, WPARAM cchMax, LPARAM buffer)
{
    auto* buf = reinterpret_cast<char*>(buffer);
    if (!buf || cchMax == 0) return 0;
    const int len = std::min(text.GetLength(), static_cast<int>(cchMax) - 1);
    std::memcpy(buf, text.GetString(), static_cast<size_t>(len));
    buf[len] = '\0';
    return len;
}

}  // namespace

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    switch (msg) {
        case WM_NCCREATE:
            // By the Windows contract, FALSE here would refuse the creation of the window.
            return TRUE;
        case WM_CLOSE:
            ::DestroyWindow(h);
            return 0;
        case WM_SYSCHAR:
            // Alt+letter opens the menu bar's pop-up of that mnemonic.
            MenuBarSysChar(h, static_cast<unsigned char>(wParam));
            return 0;
        case WM_SYSKEYUP: {
            // F10, or Alt pressed and released alone, gives the keys to the menu bar.
            const bool plain = ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0;
            // The flag is read before it is cleared. The release of another system key clears it
            // too, so such a key pressed along with Alt keeps the menu bar from being entered.
            const bool altAlone = wParam == VK_MENU && Input().altAlone;
            Input().altAlone = false;
            if (plain && (wParam == VK_F10 || altAlone)) MenuBarEnterByKey(h);
            return 0;
        }
        case WM_SETTEXT:
            SetRecordText(*rec, reinterpret_cast<LPCTSTR>(lParam));
            return TRUE;
        case WM_GETTEXT:
            return CopyText(rec->text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return rec->text.GetLength();
        case WM_ERASEBKGND: {
            QBrush brush;
            // 0 reports that the background was not erased, which HandlePaint hands on to the
            // paint that follows.
            if (!rec->cls || !BrushOf(rec->cls->background, &brush)) return 0;
            DeviceContext* dc = DcFromHandle(reinterpret_cast<HDC>(wParam));
            if (dc && dc->painter) {
                const QSize s = rec->ClientSize();
                dc->painter->fillRect(QRect(QPoint(0, 0), s), brush);
            }
            return 1;
        }
        // Nothing is drawn; the pair only answers the paint request as a handler would.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            ::BeginPaint(h, &ps);
            ::EndPaint(h, &ps);
            return 0;
        }
        // SendPosChanged is reached only from here in this procedure, so a window that handles the
        // message without passing it on must do without it.
        case WM_WINDOWPOSCHANGED: {
            const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
            SendPosChanged(h, wp ? wp->flags : 0);
            return 0;
        }
        // The parent's own default passes the message further, so it climbs until it is handled or
        // reaches a window that is no child.
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            // Passed up the parent chain until someone handles it.
            if (rec->IsChild() && ::IsWindow(rec->parent))
                return ::SendMessage(rec->parent, msg, wParam, lParam);
            return 0;
        // The button message has client coordinates while WM_CONTEXTMENU carries screen
        // coordinates, hence the conversion.
        case WM_RBUTTONUP: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::ClientToScreen(h, &pt);
            ::SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), PointToLParam(pt.x, pt.y));
            return 0;
        }
        // wParam is passed on unchanged, so a parent still learns in which child the menu was
        // asked for.
        case WM_CONTEXTMENU:
            if (rec->IsChild() && ::IsWindow(rec->parent)) ::SendMessage(rec->parent, msg, wParam, lParam);
            return 0;
        // The parent is asked first and can settle the cursor by answering nonzero.
        case WM_SETCURSOR:
            if (rec->IsChild() && ::IsWindow(rec->parent) && ::SendMessage(rec->parent, msg, wParam, lParam))
                return TRUE;
            // wParam names the window under the mouse. A parent asked on behalf of its child fails
            // this test and answers FALSE, which leaves the child to set its own cursor.
            if (static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && reinterpret_cast<HWND>(wParam) == h) {
                HCURSOR c =
                    rec->cls && rec->cls->cursor ? rec->cls->cursor : ::LoadCursor(nullptr, IDC_ARROW);
                ::SetCursor(c);
                return TRUE;
            }
            return FALSE;
        case WM_SETREDRAW:
            rec->redraw = wParam != 0;
            if (rec->widget) rec->widget->setUpdatesEnabled(rec->redraw);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !(rec->style & WS_MINIMIZE)) {
                HWND f = ::GetFocus();
                // A child that already has the focus keeps it when its window is activated.
                if (f != h && !::IsChild(h, f)) ::SetFocus(h);
            }
            return 0;
        case WM_TIMER:
            // lParam holds the callback of a timer set with one; a timer without a callback is for
            // the window's own procedure and does nothing here.
            if (lParam)
                reinterpret_cast<TIMERPROC>(lParam)(h, WM_TIMER, static_cast<UINT_PTR>(wParam),
                                                    ::GetTickCount());
            return 0;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of the command internally, so 0xF063 counts as
            // SC_CLOSE too. The close goes through WM_CLOSE, so the window can still refuse it.
            if ((wParam & 0xFFF0) == SC_CLOSE) ::SendMessage(h, WM_CLOSE, 0, 0);
            return 0;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        default:
            return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(h, msg, wParam, lParam) : 0;
}
