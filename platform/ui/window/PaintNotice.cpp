#include "platform/ui/window/PaintNotice.h"

#include "platform/ui/window/internal/WindowRecord.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform::ui {
namespace {

// Watches every paint event of the application: a window's widget may be covered by its
// children, whose paint events are then the only ones it gets.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget* window, std::function<void()> done) : m_window(window), m_done(std::move(done)) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || m_fired || !m_window) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || (w != m_window && !m_window->isAncestorOf(w))) return false;
        m_fired = true;
        qApp->removeEventFilter(this);
        // The repaint manager paints every dirty widget and flushes them before the loop runs
        // a posted call again.
        QTimer::singleShot(0, this, [this] {
            m_done();
            deleteLater();
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_done;
    bool m_fired = false;
};

}  // namespace
}  // namespace platform::ui

BOOL AfxCallAfterNextPaint(HWND hWnd, std::function<void()> done)
{
    using namespace platform::ui;
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !rec->widget || !qApp || !done) return FALSE;
    auto* watcher = new PaintWatcher(rec->widget, std::move(done));
    watcher->setParent(rec->widget);  // goes with the window
    qApp->installEventFilter(watcher);
    return TRUE;
}
