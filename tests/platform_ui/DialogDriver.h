// Answers the layer's standard dialogs as a user would: waits (inside their nested loop) for a
// visible top-level widget of a type and acts on it once.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

template <typename W>
W* FindVisibleTopLevel(const std::function<bool(W*)>& match = {})
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (W* t = qobject_cast<W*>(w); t && t->isVisible() && (!match || match(t))) return t;
    return nullptr;
}

// From the next turn of whichever loop runs: act(widget) once a visible W appears (one that
// match accepts, when given). The driver stops when destroyed.
template <typename W>
class DialogDriver
{
public:
    explicit DialogDriver(std::function<void(W*)> act, std::function<bool(W*)> match = {})
    {
        m_timer = std::make_unique<QTimer>();
        QObject::connect(m_timer.get(), &QTimer::timeout,
                         [this, act = std::move(act), match = std::move(match)] {
                             if (W* w = FindVisibleTopLevel<W>(match)) {
                                 m_timer->stop();
                                 m_acted = true;
                                 act(w);
                             }
                         });
        m_timer->start(10);
    }
    bool Acted() const { return m_acted; }

private:
    std::unique_ptr<QTimer> m_timer;
    bool m_acted = false;
};
