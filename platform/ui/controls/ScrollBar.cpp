/*
 * Runs scroll bar windows on top of a QScrollBar. CreateBarWidget builds the widget and its
 * BarState, BarProc answers the SBM_ messages from that state, and Apply copies the state into the
 * widget. Mouse input goes to the widget through DeliverQtEvent, comes back as a slider action and
 * leaves as a scroll message to the parent; keys go straight to the parent. Parent handlers may
 * destroy the bar, so the state is looked up again by handle after such calls.
 */
#include "platform/ui/controls/ScrollBar.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/window/internal/ScrollActions.h"
#include "platform/ui/window/internal/WindowRecord.h"
#include "platform/ui/queue/EventBoundary.h"

#include <QScrollBar>

using namespace platform::ui;

namespace {

struct BarState : ControlState
{
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    // Where the thumb was last dragged to. It stays apart from nPos, which a drag does not change
    // until the parent sets it.
    int nTrackPos = 0;
    bool stepping = false;  // the left button went down on an arrow or the page area
    QPointer<QScrollBar> bar;
};

// Null when the window is gone or its control state is of another kind; callers have to check.
BarState* State(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    return rec ? dynamic_cast<BarState*>(rec->control.get()) : nullptr;
}

// The highest position at which a full page still fits: range 0 to 100 with page 10 gives 100 - 9
// = 91. Pages 0 and 1 both leave 100, and a page larger than the range gives nMin.
int MaxPos(const BarState& s)
{
    return std::max(s.nMin, s.nMax - std::max(0, static_cast<int>(s.nPage) - 1));
}

void Apply(BarState& s)
{
    // MaxPos is at least nMin, so the bounds given to clamp are in order even for a reversed
    // range.
    s.nPos = std::clamp(s.nPos, s.nMin, MaxPos(s));
    if (!s.bar) return;
    const QSignalBlocker block(s.bar.data());
    // The range goes in before the value, because QAbstractSlider bounds a new value by the range
    // it has at that moment.
    s.bar->setRange(s.nMin, MaxPos(s));
    s.bar->setPageStep(std::max(1, static_cast<int>(s.nPage)));
    s.bar->setValue(s.nPos);
}

// An action of the bar goes to the parent; the position stays until the parent sets it.
void SendToParent(HWND h, UINT code, int pos)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return;
    const UINT msg = (rec->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // Both values travel as 16-bit words, so position 70000 arrives as 4464. A handler that needs
    // the full number can ask for SIF_TRACKPOS.
    RunAtEventBoundary([&] {
        ::SendMessage(::GetParent(h), msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                      reinterpret_cast<LPARAM>(h));
    });
}

QWidget* CreateBarWidget(WindowRecord& rec, QWidget* parent)
{
    auto st = std::make_unique<BarState>();
    auto* bar = new QScrollBar((rec.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setFocusPolicy(Qt::NoFocus);
    st->bar = bar;
    Apply(*st);
    // The handlers keep the handle, not the record or the state, and look the state up at each
    // signal.
    const HWND h = rec.hwnd;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [h, bar](int action) {
        BarState* s = State(h);
        if (!s) return;
        UINT code;
        // A drag lets the thumb follow the mouse and only reports it; nPos is left alone.
        if (action == QAbstractSlider::SliderMove) {
            s->nTrackPos = bar->sliderPosition();
            SendToParent(h, SB_THUMBTRACK, s->nTrackPos);
            return;
        }
        if (!ScrollCodeOfAction(action, &code)) return;
        // Qt takes the slider position as its value once this handler returns. Putting it back
        // first cancels Qt's own step, and doing so before the message keeps a position the parent
        // sets while handling it.
        bar->setSliderPosition(s->nPos);
        SendToParent(h, code, 0);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [h]() {
        BarState* s = State(h);
        if (!s) return;
        SendToParent(h, SB_THUMBPOSITION, s->nTrackPos);
        SendToParent(h, SB_ENDSCROLL, 0);
        // Puts the thumb back at nPos, which undoes the drag if the parent did not take over the
        // new position.
        if ((s = State(h)) != nullptr) Apply(*s);
    });
    rec.control = std::move(st);
    return bar;
}

LRESULT CALLBACK BarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    BarState* st = State(h);
    if (!st) return ::DefWindowProc(h, msg, wParam, lParam);
    switch (msg) {
        case SBM_SETPOS: {
            const int old = st->nPos;
            st->nPos = static_cast<int>(static_cast<INT_PTR>(wParam));
            // Apply may cut the new position to the range; the answer is still the position before
            // the call.
            Apply(*st);
            return old;
        }
        case SBM_GETPOS:
            return st->nPos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            const int old = st->nPos;
            st->nMin = static_cast<int>(static_cast<INT_PTR>(wParam));
            st->nMax = static_cast<int>(lParam);
            // A narrower range can move the position: at 80, a new range of 0 to 50 without a page
            // leaves 50.
            Apply(*st);
            return old;
        }
        case SBM_GETRANGE:
            if (wParam) *reinterpret_cast<int*>(wParam) = st->nMin;
            if (lParam) *reinterpret_cast<int*>(lParam) = st->nMax;
            return 0;
        case SBM_SETSCROLLINFO: {
            const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
            if (!si) return 0;
            if (si->fMask & SIF_RANGE) {
                st->nMin = si->nMin;
                st->nMax = si->nMax;
            }
            if (si->fMask & SIF_PAGE) st->nPage = si->nPage;
            if (si->fMask & SIF_POS) st->nPos = si->nPos;
            // One clamp after all the fields are in, so their order does not matter. Range 0 to
            // 200, page 20 and position 190 end at 181, which is also the answer.
            Apply(*st);
            return st->nPos;
        }
        case SBM_GETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!si) return FALSE;
            if (si->fMask & SIF_RANGE) {
                si->nMin = st->nMin;
                si->nMax = st->nMax;
            }
            if (si->fMask & SIF_PAGE) si->nPage = st->nPage;
            if (si->fMask & SIF_POS) si->nPos = st->nPos;
            if (si->fMask & SIF_TRACKPOS) si->nTrackPos = st->nTrackPos;
            return TRUE;
        }
        case WM_KEYDOWN: {
            const UINT code = ScrollCodeOfKey(static_cast<UINT>(wParam));
            // SB_ENDSCROLL stands here for a key that does not scroll.
            if (code == SB_ENDSCROLL) return 0;
            SendToParent(h, code, 0);
            if (::IsWindow(h)) SendToParent(h, SB_ENDSCROLL, 0);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            DeliverQtEvent(h, msg, wParam);
            // Qt has handled the press by now, so isSliderDown tells a grab of the thumb from a
            // press elsewhere on the bar.
            if ((st = State(h)) != nullptr) st->stepping = st->bar && !st->bar->isSliderDown();
            return 0;
        case WM_LBUTTONUP:
            // A press on the arrows or the page area ends with SB_ENDSCROLL (the thumb's at its
            // release, above).
            DeliverQtEvent(h, msg, wParam);
            if ((st = State(h)) != nullptr && st->stepping) {
                st->stepping = false;
                SendToParent(h, SB_ENDSCROLL, 0);
            }
            return 0;
        case WM_MOUSEMOVE:
            DeliverQtEvent(h, msg, wParam);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            DeliverQtEvent(h, msg, wParam);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

UINT ScrollCodeOfKey(UINT vk)
{
    switch (vk) {
        case VK_UP:
        case VK_LEFT:
            return SB_LINEUP;
        case VK_DOWN:
        case VK_RIGHT:
            return SB_LINEDOWN;
        case VK_PRIOR:
            return SB_PAGEUP;
        case VK_NEXT:
            return SB_PAGEDOWN;
        case VK_HOME:
            return SB_TOP;
        case VK_END:
            return SB_BOTTOM;
        default:
            return SB_ENDSCROLL;
    }
}

namespace platform::ui {

void RegisterScrollBarClass()
{
    RegisterControlClass<CScrollBar>("ScrollBar", CS_DBLCLKS | CS_PARENTDC, &BarProc, &CreateBarWidget);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!lpScrollInfo) return FALSE;
    // The nMask argument replaces whatever mask the caller had put in the structure; fields
    // outside it are not filled in.
    lpScrollInfo->fMask = nMask;
    return static_cast<BOOL>(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpScrollInfo)));
}

int CScrollBar::GetScrollLimit()
{
    // Starts from zeros, so the limit is 0 if nothing fills the structure in. The formula has to
    // stay the same as in MaxPos.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(&si, SIF_RANGE | SIF_PAGE);
    return std::max(si.nMin, si.nMax - std::max(0, static_cast<int>(si.nPage) - 1));
}
