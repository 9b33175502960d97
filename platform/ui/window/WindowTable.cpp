/*
 * Turns window handles into window records and delivers messages to them. A handle packs a slot
 * number and a generation, so a handle kept after its window is removed no longer matches.
 * DispatchToWindow counts the running handler on the window and its ancestors through a
 * HandlerScope, makes its own stack frame the current one, then calls the attached CWnd or the
 * class procedure. A PostNcDestroy that comes while other handlers of the window or its
 * descendants are running waits in a per-thread list until the last of those scopes ends.
 */
#include "platform/ui/window/internal/WindowRecord.h"

#include "platform/ui/window/internal/InputState.h"
#include "platform/ui/window/internal/WndAccess.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace platform::ui {

QSize WindowRecord::ClientSize() const
{
    if (!widget) return QSize(0, 0);
    const QSize s = widget->size();
    // A widget smaller than its insets gives 0: width 10 with insets of 8 and 8 is 0, not -6.
    return QSize(std::max(0, s.width() - insets.left() - insets.right()),
                 std::max(0, s.height() - insets.top() - insets.bottom()));
}

bool IsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    // This answer is not cached, so the thread asks again once the application object exists.
    if (!app) return false;
    // Asked at every window look-up: each thread keeps its answer for the application object.
    thread_local const QCoreApplication* askedFor = nullptr;
    thread_local bool answer = false;
    if (askedFor != app) {
        askedFor = app;
        answer = QThread::currentThread() == app->thread();
    }
    return answer;
}

WindowTable& WindowTable::Instance()
{
    static WindowTable* table = new WindowTable;  // lives until the process ends
    return *table;
}

// slot + 1 in the low 32 bits, the generation in the high 32 bits: never 0, 1, -1 or -2.
static HWND Encode(std::size_t slot, std::uint32_t gen)
{
    // Slot 2 with generation 5 becomes 0x0000000500000003.
    return reinterpret_cast<HWND>((static_cast<std::uintptr_t>(gen) << 32) | (slot + 1));
}

// Splits the handle and checks only the range of the slot; callers must compare the generation
// before they use the slot.
bool WindowTable::Decode(HWND h, std::size_t* slot, std::uint32_t* gen) const
{
    const auto v = reinterpret_cast<std::uintptr_t>(h);
    const std::uintptr_t low = v & 0xFFFFFFFFu;
    if (low == 0) return false;
    *slot = static_cast<std::size_t>(low - 1);
    *gen = static_cast<std::uint32_t>(v >> 32);
    return *slot < m_slots.size();
}

HWND WindowTable::Add(std::shared_ptr<WindowRecord> rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t slot;
    if (!m_free.empty()) {
        // Remove has already raised the generation of this slot, so its earlier handle does not
        // match the new window.
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = m_slots.size();
        m_slots.emplace_back();
    }
    HWND h = Encode(slot, m_slots[slot].generation);
    rec->hwnd = h;
    m_slots[slot].rec = std::move(rec);
    return h;
}

void WindowTable::Remove(HWND h)
{
    // The record is taken out under the lock but released after it, so that its destructor does
    // not run with the non-recursive mutex held.
    std::shared_ptr<WindowRecord> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t slot;
        std::uint32_t gen;
        if (!Decode(h, &slot, &gen) || m_slots[slot].generation != gen) return;
        gone = std::move(m_slots[slot].rec);
        Slot& s = m_slots[slot];
        // Wraps from 0x7FFFFFFF to 1, which keeps the high half of a handle off 0 and off the bits
        // of -1 and -2.
        s.generation = (s.generation >= 0x7FFFFFFFu) ? 1 : s.generation + 1;
        m_free.push_back(slot);
    }
    gone->destroyed = true;
    m_topLevels.erase(std::remove(m_topLevels.begin(), m_topLevels.end(), h), m_topLevels.end());
    // gone is released here unless a handler of the window still holds it
}

// The pointer is borrowed from the table: code that runs handlers while it uses the record needs
// FindShared or a HandlerScope to keep it alive.
WindowRecord* WindowTable::Find(HWND h) const
{
    if (!IsUiThread()) return FindShared(h).get();
    // The most frequent look-up: no count of the record taken and given back.
    std::size_t slot;
    std::uint32_t gen;
    if (!Decode(h, &slot, &gen) || m_slots[slot].generation != gen) return nullptr;
    return m_slots[slot].rec.get();
}

std::shared_ptr<WindowRecord> WindowTable::FindShared(HWND h) const
{
    std::size_t slot;
    std::uint32_t gen;
    if (IsUiThread()) {
        // Only this thread changes the slots, so it reads them without the lock.
        if (!Decode(h, &slot, &gen) || m_slots[slot].generation != gen) return nullptr;
        return m_slots[slot].rec;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Decode(h, &slot, &gen) || m_slots[slot].generation != gen) return nullptr;
    return m_slots[slot].rec;
}

bool WindowTable::IsValid(HWND h) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t slot;
    std::uint32_t gen;
    return Decode(h, &slot, &gen) && m_slots[slot].generation == gen && m_slots[slot].rec;
}

std::vector<HWND> WindowTable::All() const
{
    std::vector<HWND> out;
    for (const Slot& s : m_slots)
        if (s.rec) out.push_back(s.rec->hwnd);
    return out;
}

void WindowTable::MapObject(QObject* o, HWND h)
{
    m_objects[o] = h;
}

void WindowTable::UnmapObject(QObject* o)
{
    m_objects.erase(o);
}

HWND WindowTable::FromObject(const QObject* o) const
{
    auto it = m_objects.find(o);
    // A mapping can outlive its window; the Find makes such an entry answer null.
    return (it != m_objects.end() && Find(it->second)) ? it->second : nullptr;
}

HWND WindowTable::FromWidget(const QWidget* w) const
{
    for (; w; w = w->parentWidget())
        if (HWND h = FromObject(w)) return h;
    return nullptr;
}

// ---- handlers on the stack and PostNcDestroy

namespace {

struct PendingNcDestroy
{
    // Keeps the record alive, so the address comparison in RunPendingFor cannot hit a new record
    // at a reused address.
    std::shared_ptr<WindowRecord> rec;
    CWnd* wnd;
};
thread_local std::vector<PendingNcDestroy> t_pending;
thread_local DispatchFrame* t_frames = nullptr;

void RunPendingFor(WindowRecord* rec)
{
    if (t_pending.empty()) return;
    for (std::size_t i = 0; i < t_pending.size();) {
        if (t_pending[i].rec.get() == rec) {
            CWnd* wnd = t_pending[i].wnd;
            // Taken out first: PostNcDestroy may delete the object or change the list, which is
            // also why the scan restarts at 0.
            t_pending.erase(t_pending.begin() + static_cast<std::ptrdiff_t>(i));
            WndAccess::PostNcDestroy(wnd);
            i = 0;
        } else {
            ++i;
        }
    }
}

}  // namespace

HandlerScope::HandlerScope(HWND h) : m_rec(WindowTable::Instance().FindShared(h))
{
    if (!m_rec) return;
    m_rec->handlerDepth++;
    for (WindowRecord* r = m_rec.get(); r->IsChild();) {
        auto parent = WindowTable::Instance().FindShared(r->parent);
        if (!parent) break;
        parent->descendantHandlers++;
        r = parent.get();
        // Holding the ancestors lets the destructor lower the same records that were raised here,
        // even when a parent has changed meanwhile.
        Hold(std::move(parent));
    }
}

void HandlerScope::Hold(std::shared_ptr<WindowRecord> ancestor)
{
    if (m_nNear < kNear)
        m_near[m_nNear++] = std::move(ancestor);
    else
        m_far.push_back(std::move(ancestor));
}

HandlerScope::~HandlerScope()
{
    if (!m_rec) return;
    if (--m_rec->handlerDepth == 0 && m_rec->descendantHandlers == 0) RunPendingFor(m_rec.get());
    ForAncestors([](WindowRecord* a) {
        if (--a->descendantHandlers == 0 && a->handlerDepth == 0) RunPendingFor(a);
    });
}

// A window destroyed inside its own WM_COMMAND handler has depth 2 here, so the call is queued
// until the scope of that handler ends.
void DeferPostNcDestroy(HWND h, CWnd* wnd)
{
    auto rec = WindowTable::Instance().FindShared(h);
    if (!rec || (rec->handlerDepth <= 1 && rec->descendantHandlers == 0)) {
        // Only the WM_NCDESTROY being handled is on the stack.
        WndAccess::PostNcDestroy(wnd);
        return;
    }
    t_pending.push_back({std::move(rec), wnd});
}

void ForgetPostNcDestroy(CWnd* wnd)
{
    t_pending.erase(std::remove_if(t_pending.begin(), t_pending.end(),
                                   [wnd](const PendingNcDestroy& p) { return p.wnd == wnd; }),
                    t_pending.end());
}

// ---- dispatch

DispatchFrame* CurrentDispatchFrame()
{
    return t_frames;
}

LRESULT DispatchToWindow(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, QtEventContext* qt)
{
    // Declared before the frame, so it ends last: a PostNcDestroy run by its destructor finds the
    // outer frame current again.
    HandlerScope scope(h);
    WindowRecord* rec = scope.Record();
    if (!rec || rec->destroyed) return 0;  // the window is gone: dropped
    DispatchFrame frame{MSG{h, msg, wParam, lParam, Input().messageTime, Input().messagePos}, qt, t_frames};
    // The frame is the current one while the handler runs, and not a moment longer: also when the
    // handler throws.
    struct CurrentFrame
    {
        explicit CurrentFrame(DispatchFrame* f) : frame(f) { t_frames = f; }
        ~CurrentFrame() { t_frames = frame->outer; }
        DispatchFrame* frame;
    } current(&frame);
    if (rec->wnd && rec->routesToWnd) return WndAccess::WindowProc(rec->wnd, msg, wParam, lParam);
    return CallClassProc(h, msg, wParam, lParam);
}

LRESULT CallClassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Looked up again by handle, because CWnd::DefWindowProc also comes here, from handlers that
    // may have destroyed the window.
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    WNDPROC proc = rec->cls && rec->cls->proc ? rec->cls->proc : &::DefWindowProc;
    return proc(h, msg, wParam, lParam);
}

}  // namespace platform::ui
