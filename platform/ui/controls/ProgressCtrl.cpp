/*
 * Runs the progress bar windows as a window procedure over a small state block kept in the
 * window's record. Messages change the range, position, step or colours in that block and
 * invalidate the window when the picture may differ; WM_PAINT then redraws everything from the
 * block. Position changes go through one clamping helper, so the range must be set before a
 * position outside the old range can take hold. The class methods hold no state and just send
 * messages.
 */
#include "platform/ui/controls/ProgressCtrl.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/window/internal/WindowRecord.h"

using namespace platform::ui;

namespace {

struct ProgressState : ControlState
{
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF ground = CLR_DEFAULT;
};

// Creates the state with its defaults on the first message that finds a record. The unchecked cast
// relies on nothing else having put another kind of state in rec.control.
ProgressState& State(WindowRecord& rec)
{
    if (!rec.control) rec.control = std::make_unique<ProgressState>();
    return static_cast<ProgressState&>(*rec.control);
}

void SetPos(HWND h, ProgressState& st, int pos)
{
    // The limits may be reversed, and std::clamp needs its lower bound first, hence min and max.
    pos = std::clamp(pos, std::min(st.low, st.high), std::max(st.low, st.high));
    // An unchanged position, for instance a further step against a limit, causes no repaint.
    if (pos == st.pos) return;
    st.pos = pos;
    ::InvalidateRect(h, nullptr, TRUE);
}

void Paint(HWND h, WindowRecord& rec, ProgressState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    RECT rc;
    ::GetClientRect(h, &rc);
    HBRUSH ground =
        st.ground == CLR_DEFAULT ? ::GetSysColorBrush(COLOR_BTNFACE) : ::CreateSolidBrush(st.ground);
    HBRUSH bar = st.bar == CLR_DEFAULT ? ::GetSysColorBrush(COLOR_HIGHLIGHT) : ::CreateSolidBrush(st.bar);
    ::FillRect(hdc, &rc, ground);
    ::FrameRect(hdc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
    // One pixel on each side stays free for the frame, so the bar never covers it.
    const RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    const bool vertical = (rec.style & PBS_VERTICAL) != 0;
    const int extent = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    // Both the span and the product below are 64-bit, since a full int range would overflow an
    // int.
    const long long span = static_cast<long long>(st.high) - st.low;
    // Range 0 to 100, position 50 and an extent of 198 give 99 pixels; an empty or reversed range
    // gives 0.
    const int filled =
        span > 0 ? static_cast<int>((static_cast<long long>(st.pos) - st.low) * extent / span) : 0;
    if (rec.style & PBS_SMOOTH) {
        RECT part = inner;
        if (vertical)
            part.top = part.bottom - filled;
        else
            part.right = part.left + filled;
        if (filled > 0) ::FillRect(hdc, &part, bar);
    } else {
        // Blocks two thirds as wide as the bar is thick, 2 pixels apart.
        const int thick = vertical ? inner.right - inner.left : inner.bottom - inner.top;
        const int block = std::max(2, thick * 2 / 3);
        // Only the start of a block is tested against filled, so the last one may reach past it,
        // cut at the extent. With a thickness of 18, blocks are 12 wide and start every 14 pixels;
        // 99 filled pixels draw 8, the last from 98 to 110.
        for (int at = 0; at < filled; at += block + 2) {
            const int len = std::min(block, extent - at);
            RECT part = vertical ? RECT{inner.left, inner.bottom - at - len, inner.right, inner.bottom - at}
                                 : RECT{inner.left + at, inner.top, inner.left + at + len, inner.bottom};
            ::FillRect(hdc, &part, bar);
        }
    }
    // Only brushes created above are deleted; the system colour brushes belong to the system.
    if (st.ground != CLR_DEFAULT) ::DeleteObject(ground);
    if (st.bar != CLR_DEFAULT) ::DeleteObject(bar);
    ::EndPaint(h, &ps);
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    ProgressState& st = State(*rec);
    switch (msg) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            // Taken before the limits change; each old limit is reduced to its low 16 bits.
            const LRESULT old = MAKELRESULT(static_cast<WORD>(st.low), static_cast<WORD>(st.high));
            if (msg == PBM_SETRANGE) {
                // The SHORT cast restores the sign, so a word of 0xFFFB becomes -5.
                st.low = static_cast<SHORT>(LOWORD(lParam));
                st.high = static_cast<SHORT>(HIWORD(lParam));
            } else {
                st.low = static_cast<int>(static_cast<INT_PTR>(wParam));
                st.high = static_cast<int>(lParam);
            }
            // Keeps the position inside the new range: 80 becomes 50 when the range shrinks to 0
            // to 50.
            st.pos = std::clamp(st.pos, std::min(st.low, st.high), std::max(st.low, st.high));
            ::InvalidateRect(h, nullptr, TRUE);
            return old;
        }
        case PBM_GETRANGE:
            // The structure is optional and gets both limits; the result carries the one wParam
            // selects.
            if (auto* r = reinterpret_cast<PBRANGE*>(lParam)) *r = PBRANGE{st.low, st.high};
            return wParam ? st.low : st.high;
        case PBM_SETPOS: {
            const int old = st.pos;
            SetPos(h, st, static_cast<int>(static_cast<INT_PTR>(wParam)));
            return old;
        }
        case PBM_DELTAPOS: {
            const int old = st.pos;
            SetPos(h, st, old + static_cast<int>(static_cast<INT_PTR>(wParam)));
            return old;
        }
        case PBM_GETPOS:
            return st.pos;
        case PBM_SETSTEP: {
            const int old = st.step;
            st.step = static_cast<int>(static_cast<INT_PTR>(wParam));
            return old;
        }
        case PBM_STEPIT: {
            // Past the end the bar starts again from the low end.
            const int old = st.pos;
            int next = old + st.step;
            // In a range of 0 to 100, a step of 10 from 95 gives 105, which wraps to 5; reaching
            // exactly 100 does not wrap.
            if (next > st.high) next = st.low + (next - st.high);
            if (next < st.low) next = st.high - (st.low - next);
            SetPos(h, st, next);
            return old;
        }
        case PBM_SETBARCOLOR:
        case PBM_SETBKCOLOR: {
            COLORREF& c = msg == PBM_SETBARCOLOR ? st.bar : st.ground;
            const COLORREF old = c;
            c = static_cast<COLORREF>(lParam);
            ::InvalidateRect(h, nullptr, TRUE);
            return static_cast<LRESULT>(old);
        }
        case WM_GETDLGCODE:
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, because Paint fills the whole client area itself;
            // erasing first would only add flicker.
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

void RegisterProgressClass()
{
    RegisterControlClass<CProgressCtrl>(PROGRESS_CLASS, CS_PARENTDC, &ProgressProc);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    // Stays at zeros if the message is not handled, so both outputs are always set.
    PBRANGE r{0, 0};
    SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
    nLower = r.iLow;
    nUpper = r.iHigh;
}
