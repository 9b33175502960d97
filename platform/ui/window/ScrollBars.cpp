// The standard scroll bars of a window: real QScrollBars in its non-client area whose actions
// become WM_VSCROLL and WM_HSCROLL. As on Windows the bar does not move by itself: the window
// sets the new position with SetScrollPos or SetScrollInfo.
#include "platform/ui/window/internal/WindowState.h"
#include "platform/ui/window/internal/ScrollActions.h"

#include "platform/ui/afxwin.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QScrollBar>

namespace platform::ui {

namespace {

// Keeps a ScrollBarState per direction in the window record and treats the Qt bars as a view of
// it. The setters change that state or the style bits, then either lay out the non-client area
// again, when a bar comes or goes, or just refresh the bars. User actions run the other way: a Qt
// signal becomes a scroll message, and outside a thumb drag the bar moves only once the window has
// written a new position into the state. Handlers of those messages may destroy the window, so
// code that goes on afterwards looks the record up again by handle.
constexpr int kBar = 17;

// The last reachable position, where the final page just fills the view: nMin 0, nMax 99 and nPage
// 10 give 99 - 9 = 90. A page of 0 or 1 gives nMax itself. An inverted range gives a value below
// nMin, so both callers wrap the result in std::max.
int MaxPos(const ScrollBarState& s)
{
    return s.nMax - std::max(static_cast<int>(s.nPage) - 1, 0);
}

bool RangeEmpty(const ScrollBarState& s)
{
    // With 0..9 a page of 10 covers everything and counts as empty, while a page of 9 still leaves
    // one step. The first test also keeps the difference from being negative when it is cast to
    // UINT.
    return s.nMax <= s.nMin || (s.nPage > 0 && s.nPage > static_cast<UINT>(s.nMax - s.nMin));
}

// From the bar's Qt signals and events: an event boundary.
void SendScroll(HWND h, int nBar, UINT code, int pos)
{
    // The message carries only 16 bits of the position: 70000 arrives as 4464. The full value of a
    // drag is in nTrackPos, which GetScrollInfo returns for SIF_TRACKPOS.
    RunAtEventBoundary([&] {
        ::SendMessage(h, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
    });
}

// Ends a press on the arrows or the page area with SB_ENDSCROLL.
class ScrollBarWatcher : public QObject
{
public:
    ScrollBarWatcher(HWND h, int nBar, QObject* parent) : QObject(parent), m_hwnd(h), m_bar(nBar) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* bar = static_cast<QScrollBar*>(o);
            // The filter runs before the bar handles the release, so a dragged thumb still counts
            // as down here. Its SB_ENDSCROLL comes from the sliderReleased handler, after
            // SB_THUMBPOSITION.
            if (!bar->isSliderDown() && ::IsWindow(m_hwnd)) SendScroll(m_hwnd, m_bar, SB_ENDSCROLL, 0);
        }
        // The bar must still get the release, or its own press would not end.
        return false;
    }

private:
    HWND m_hwnd;
    int m_bar;
};

}  // namespace

// One table serves both directions, since the SB_ codes for left and right have the same values as
// those for up and down. An unmapped action returns false and leaves *code unset.
bool ScrollCodeOfAction(int action, UINT* code)
{
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            *code = SB_LINEDOWN;
            return true;
        case QAbstractSlider::SliderSingleStepSub:
            *code = SB_LINEUP;
            return true;
        case QAbstractSlider::SliderPageStepAdd:
            *code = SB_PAGEDOWN;
            return true;
        case QAbstractSlider::SliderPageStepSub:
            *code = SB_PAGEUP;
            return true;
        case QAbstractSlider::SliderToMinimum:
            *code = SB_TOP;
            return true;
        case QAbstractSlider::SliderToMaximum:
            *code = SB_BOTTOM;
            return true;
        default:
            return false;
    }
}

namespace {

QScrollBar* CreateBar(WindowRecord& rec, int nBar)
{
    const HWND h = rec.hwnd;
    auto* bar = new QScrollBar(nBar == SB_VERT ? Qt::Vertical : Qt::Horizontal, rec.widget);
    bar->setFocusPolicy(Qt::NoFocus);
    // Parented to the bar, so the filter is deleted with it.
    bar->installEventFilter(new ScrollBarWatcher(h, nBar, bar));
    // The lambda holds the handle, not the record, because the bar can outlive the record: the
    // widget is deleted later than the window.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [h, nBar, bar](int action) {
        WindowRecord* r = FindWindowRecord(h);
        if (!r) return;
        ScrollBarState& s = r->scroll[nBar];
        UINT code;
        if (action == QAbstractSlider::SliderMove) {
            s.nTrackPos = bar->sliderPosition();
            SendScroll(h, nBar, SB_THUMBTRACK, s.nTrackPos);
            return;
        }
        if (!ScrollCodeOfAction(action, &code)) return;
        // Qt has already moved the slider but not yet taken over the value. From 10 with a page of
        // 5 it stands at 15; setting it back to 10 keeps the value at 10 unless the handler sets
        // another position.
        bar->setSliderPosition(s.nPos);  // the window moves the bar, not Qt
        SendScroll(h, nBar, code, 0);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [h, nBar]() {
        WindowRecord* r = FindWindowRecord(h);
        if (!r) return;
        // Copied before the first message, whose handler may destroy the window and its record.
        const int track = r->scroll[nBar].nTrackPos;
        SendScroll(h, nBar, SB_THUMBPOSITION, track);
        SendScroll(h, nBar, SB_ENDSCROLL, 0);
        // While the thumb was held, ApplyBarState left the value alone. This puts the thumb at
        // nPos, so it jumps back if the window ignored the drag.
        if ((r = FindWindowRecord(h)) != nullptr) UpdateScrollBarWidgets(*r);
    });
    return bar;
}

void ApplyBarState(WindowRecord& rec, int nBar)
{
    ScrollBarState& s = rec.scroll[nBar];
    if (!s.bar) return;
    QScrollBar* bar = s.bar;
    // Refreshing from the state must not look like a user action. The earlier blocking state is
    // restored at the end, so a nested block stays in force.
    const bool blocked = bar->blockSignals(true);
    bar->setRange(s.nMin, std::max(s.nMin, MaxPos(s)));
    bar->setPageStep(std::max(1, static_cast<int>(s.nPage)));
    bar->setSingleStep(1);
    // A thumb under the mouse is not pulled away.
    if (!bar->isSliderDown()) bar->setValue(s.nPos);
    bar->setEnabled(!s.disabled && !RangeEmpty(s));
    bar->blockSignals(blocked);
}

void Relayout(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return;
    LayoutNonClient(*rec);
    if (rec->widget) rec->widget->update();
    SendPosChanged(h, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

void UpdateScrollBarWidgets(WindowRecord& rec)
{
    if (!rec.widget || (rec.cls && rec.cls->wrapsQtWidget)) return;
    const QRect r = rec.widget->rect();
    const DWORD bars = WindowScrollBarStyles(rec);
    const bool v = (bars & WS_VSCROLL) != 0, hz = (bars & WS_HSCROLL) != 0;
    const int edgeL = rec.insets.left(), edgeT = rec.insets.top();
    // The insets include the bars, so a right inset of 19 with a vertical bar means an edge of 2.
    // In a widget 200 wide that bar starts at 200 - 2 - 17 = 181.
    const int edgeR = rec.insets.right() - (v ? kBar : 0), edgeB = rec.insets.bottom() - (hz ? kBar : 0);
    for (int nBar : {SB_HORZ, SB_VERT}) {
        const bool want = nBar == SB_VERT ? v : hz;
        ScrollBarState& s = rec.scroll[nBar];
        // Created on first need; later only hidden, never deleted here.
        if (want && !s.bar) s.bar = CreateBar(rec, nBar);
        if (!s.bar) continue;
        if (!want) {
            s.bar->setVisible(false);
            continue;
        }
        if (nBar == SB_VERT)
            s.bar->setGeometry(r.width() - edgeR - kBar, edgeT, kBar,
                               std::max(0, r.height() - edgeT - edgeB - (hz ? kBar : 0)));
        else
            s.bar->setGeometry(edgeL, r.height() - edgeB - kBar,
                               std::max(0, r.width() - edgeL - edgeR - (v ? kBar : 0)), kBar);
        ApplyBarState(rec, nBar);
        s.bar->setVisible(true);
        s.bar->raise();
    }
}

}  // namespace platform::ui

using namespace platform::ui;

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO si, BOOL)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !si || (nBar != SB_HORZ && nBar != SB_VERT)) return 0;
    ScrollBarState& s = rec->scroll[nBar];
    if (si->fMask & SIF_RANGE) s.nMin = si->nMin, s.nMax = si->nMax;
    if (si->fMask & SIF_PAGE) s.nPage = si->nPage;
    // A page is at most the whole range: 0..9 with a page of 50 becomes 10.
    if (s.nMax >= s.nMin && s.nPage > static_cast<UINT>(s.nMax - s.nMin) + 1)
        s.nPage = static_cast<UINT>(s.nMax - s.nMin) + 1;
    if (si->fMask & SIF_POS) s.nPos = si->nPos;
    // Runs even without SIF_POS, so a smaller range or larger page pulls the position in. With
    // 0..99 and a page of 10, position 95 becomes 90.
    s.nPos = std::clamp(s.nPos, s.nMin, std::max(s.nMin, MaxPos(s)));
    const DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const DWORD oldStyle = rec->style;
    // A change of position alone never shows or hides a bar.
    if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
        if (RangeEmpty(s)) {
            if (si->fMask & SIF_DISABLENOSCROLL)
                rec->style |= bit;  // stays, disabled
            else
                rec->style &= ~bit;
        } else {
            rec->style |= bit;
        }
    }
    // Read before the layout, whose messages may destroy the window and leave s dangling.
    const int pos = s.nPos;
    if (rec->style != oldStyle)
        Relayout(hWnd);
    else
        UpdateScrollBarWidgets(*rec);
    return pos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO si)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !si || (nBar != SB_HORZ && nBar != SB_VERT)) return FALSE;
    const ScrollBarState& s = rec->scroll[nBar];
    // Fields not asked for in fMask keep the caller's values.
    if (si->fMask & SIF_RANGE) si->nMin = s.nMin, si->nMax = s.nMax;
    if (si->fMask & SIF_PAGE) si->nPage = s.nPage;
    if (si->fMask & SIF_POS) si->nPos = s.nPos;
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s.nTrackPos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    const int old = GetScrollPos(hWnd, nBar);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return old;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    if (!::IsWindow(hWnd)) return FALSE;
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hWnd, nBar, &si)) return FALSE;
    if (lpMinPos) *lpMinPos = si.nMin;
    if (lpMaxPos) *lpMaxPos = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    DWORD bits = 0;
    if (wBar == SB_VERT || wBar == SB_BOTH) bits |= WS_VSCROLL;
    if (wBar == SB_HORZ || wBar == SB_BOTH) bits |= WS_HSCROLL;
    // Only the style changes; range, page and position stay for the next time the bar is shown.
    const DWORD old = rec->style;
    if (bShow)
        rec->style |= bits;
    else
        rec->style &= ~bits;
    if (rec->style != old) Relayout(hWnd);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec) return FALSE;
    for (int nBar : {SB_HORZ, SB_VERT})
        if (wSBflags == static_cast<UINT>(nBar) || wSBflags == static_cast<UINT>(SB_BOTH))
            rec->scroll[nBar].disabled = wArrows == ESB_DISABLE_BOTH;
    UpdateScrollBarWidgets(*rec);
    return TRUE;
}
