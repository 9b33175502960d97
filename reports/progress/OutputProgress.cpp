/*
 * Counts the steps of a long output and, once the delay has passed, shows them and lets windows
 * paint. The outermost run registers itself in g_pCurrent, and Advance counts for that run
 * wherever it is called from. The destructor brings the pane to the last count and closes it.
 */
#include "reports/progress/OutputProgress.h"

#include "core/ui/UiServices.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/window/PaintPump.h"

#include <algorithm>

namespace {

COutputProgress* g_pCurrent = nullptr;
std::chrono::milliseconds g_delay{1000};
std::chrono::milliseconds g_every{100};
constexpr int kStepsPerPoll = 32;  // the clock is read every so many steps

}  // namespace

COutputProgress::COutputProgress(int total)
    : m_nTotal(std::max(total, 1)), m_start(Clock::now()), m_nextPaint(m_start + g_delay), m_pOuter(g_pCurrent)
{
    // A nested run never becomes current, so its end leaves the outer progress alone.
    if (!m_pOuter) g_pCurrent = this;
}

COutputProgress::~COutputProgress()
{
    if (g_pCurrent != this) return;
    g_pCurrent = nullptr;
    if (!m_bShown) return;
    GetUiServices().StepProgress(m_nDone);
    GetUiServices().EndProgress();
}

void COutputProgress::SetTimes(std::chrono::milliseconds delay, std::chrono::milliseconds every)
{
    g_delay = delay;
    g_every = every;
}

bool COutputProgress::Advance(int done)
{
    COutputProgress* run = g_pCurrent;
    if (!run) return false;
    run->m_nDone = std::min(run->m_nDone + done, run->m_nTotal);
    // The countdown starts at 0, so the first call polls at once and later ones after 32 calls
    // each.
    if (--run->m_nUntilPoll > 0) return false;
    run->m_nUntilPoll = kStepsPerPoll;
    return run->Poll();
}

bool COutputProgress::Poll()
{
    const Clock::time_point now = Clock::now();
    if (now < m_nextPaint) return false;
    m_nextPaint = now + g_every;
    if (!m_bTried) {
        // Asked once per run: when the pane is refused, windows still paint but no progress is
        // shown.
        m_bTried = true;
        m_bShown = GetUiServices().BeginProgress(m_nTotal, TRUE) != FALSE;
    }
    if (m_bShown) GetUiServices().StepProgress(m_nDone);
    ::PumpPaintMessages();
    return true;
}
