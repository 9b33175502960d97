/*
 * Draws and runs the two-arrow spin control without a child widget. SpinProc fetches the SpinState
 * kept in the window record; a mouse press or an arrow key leads to Step, which asks the parent
 * through UDN_DELTAPOS and then moves the position. ArrowAt and ArrowRect split the client area at
 * the same middle, so the arrow that is hit is the one painted as pressed. Step can end with the
 * window destroyed, so callers touch neither state nor record after it.
 */
#include "platform/ui/controls/SpinButtonCtrl.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <algorithm>

using namespace platform::ui;

namespace {

struct SpinState : ControlState
{
    int lower = 100;  // the default range runs backwards
    int upper = 0;
    int pos = 0;
    int pressed = 0;  // 1 the up (right/top) arrow, -1 the down (left/bottom) arrow, 0 none
};

// Creates the state on first use. The cast is unchecked and relies on this window's control slot
// holding nothing but a SpinState.
SpinState& State(WindowRecord& rec)
{
    if (!rec.control) rec.control = std::make_unique<SpinState>();
    return static_cast<SpinState&>(*rec.control);
}

bool Horizontal(const WindowRecord& rec)
{
    return (rec.style & UDS_HORZ) != 0;
}

// The half of the client area a point lies in: 1 the up arrow, -1 the down arrow.
int ArrowAt(HWND h, const WindowRecord& rec, int x, int y)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    // The middle pixel belongs to the right half: in a control 30 wide, x = 14 is the down arrow
    // and x = 15 the up arrow.
    if (Horizontal(rec)) return x >= (rc.left + rc.right) / 2 ? 1 : -1;
    return y < (rc.top + rc.bottom) / 2 ? 1 : -1;
}

RECT ArrowRect(HWND h, const WindowRecord& rec, int arrow)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    if (Horizontal(rec)) {
        const int mid = (rc.left + rc.right) / 2;
        if (arrow > 0) rc.left = mid; else rc.right = mid;
    } else {
        const int mid = (rc.top + rc.bottom) / 2;
        if (arrow > 0) rc.bottom = mid; else rc.top = mid;
    }
    return rc;
}

void Step(HWND h, SpinState& st, int arrow)
{
    // The up arrow moves towards upper, whichever end is larger: with lower 100 and upper 0 it
    // steps from 5 to 4.
    const int delta = st.upper >= st.lower ? arrow : -arrow;
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = h;
    nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(h));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = st.pos;
    nm.iDelta = delta;
    HWND parent = ::GetParent(h);
    if (parent && ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0) return;
    // The parent's handler may have destroyed the control, and st with it.
    if (!::IsWindow(h)) return;
    // Sorted because clamp needs its bounds in order and the range may run backwards.
    const int lo = std::min(st.lower, st.upper), hi = std::max(st.lower, st.upper);
    // The step is read back from nm, so the parent can change it. In a range of 0 to 10, position
    // 9 with a step altered to 5 stops at 10.
    st.pos = std::clamp(st.pos + nm.iDelta, lo, hi);
}

void PaintArrow(HDC hdc, const RECT& r, int arrow, bool horizontal, bool pressed, bool enabled)
{
    ::FillRect(hdc, &r, ::GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    ::FrameRect(hdc, &r, ::GetSysColorBrush(COLOR_BTNSHADOW));
    // The arrow as a triangle of 1-pixel strips, pointing away from the control's middle.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // A quarter of the shorter side, at least 2. A 16 by 16 half gives 4 strips, 7, 5, 3 and 1
    // pixels long.
    const int s = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    HBRUSH brush = ::GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < s; ++i) {
        const int half = s - 1 - i;  // the strip nearest the tip is the shortest
        RECT strip;
        if (horizontal) {
            const int x = arrow > 0 ? cx - s / 2 + i : cx + s / 2 - i;
            strip = RECT{x, cy - half, x + 1, cy + half + 1};
        } else {
            const int y = arrow > 0 ? cy + s / 2 - i : cy - s / 2 + i;
            strip = RECT{cx - half, y, cx + half + 1, y + 1};
        }
        ::FillRect(hdc, &strip, brush);
    }
}

void Paint(HWND h, WindowRecord& rec, SpinState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    const bool enabled = ::IsWindowEnabled(h) != FALSE;
    // The two halves cover the whole client area, which is why WM_ERASEBKGND has nothing to erase.
    for (int arrow : {-1, 1})
        PaintArrow(hdc, ArrowRect(h, rec, arrow), arrow, Horizontal(rec), st.pressed == arrow, enabled);
    ::EndPaint(h, &ps);
}

LRESULT CALLBACK SpinProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    SpinState& st = State(*rec);
    switch (msg) {
        case UDM_SETRANGE:
            // Upper is in the low word and lower in the high word; the SHORT casts keep negative
            // limits. The position is not touched here and comes into the new range at the next
            // step that goes through.
            st.upper = static_cast<SHORT>(LOWORD(lParam));
            st.lower = static_cast<SHORT>(HIWORD(lParam));
            return 0;
        case UDM_GETRANGE:
            return MAKELRESULT(static_cast<WORD>(st.upper), static_cast<WORD>(st.lower));
        case UDM_SETPOS: {
            const int old = st.pos;
            // Stored without a clamp; only Step applies the range.
            st.pos = static_cast<SHORT>(LOWORD(lParam));
            return old;
        }
        case UDM_GETPOS:
            return MAKELRESULT(static_cast<WORD>(st.pos), 0);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (!::IsWindowEnabled(h)) return 0;
            st.pressed = ArrowAt(h, *rec, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            ::InvalidateRect(h, nullptr, TRUE);
            ::SetCapture(h);
            // Comes last, with the pressed look and the capture already in place, because the
            // parent may destroy the control during the step.
            Step(h, st, st.pressed);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (st.pressed) {
                st.pressed = 0;
                ::InvalidateRect(h, nullptr, TRUE);
            }
            // pressed is already 0 here, so the WM_CAPTURECHANGED that ReleaseCapture sends finds
            // nothing left to do.
            if (msg == WM_LBUTTONUP && ::GetCapture() == h) ::ReleaseCapture();
            return 0;
        case WM_KEYDOWN:
            if (rec->style & UDS_ARROWKEYS) {
                // Read before any step, since rec may be gone afterwards. At most one of the two
                // tests below can hold for a key, so st is not used again after a step.
                const bool horizontal = Horizontal(*rec);
                if ((horizontal && wParam == VK_RIGHT) || (!horizontal && wParam == VK_UP)) Step(h, st, 1);
                if ((horizontal && wParam == VK_LEFT) || (!horizontal && wParam == VK_DOWN)) Step(h, st, -1);
            }
            return 0;
        case WM_GETDLGCODE:
            return (rec->style & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(h, *rec, st);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

void RegisterSpinClass()
{
    RegisterControlClass<CSpinButtonCtrl>(UPDOWN_CLASS, CS_PARENTDC | CS_DBLCLKS, &SpinProc);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
