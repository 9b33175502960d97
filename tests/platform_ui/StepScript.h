// Steps run one at a time from a timer, each once its condition holds, so that the nested loops
// of menus and dialogs can open and close between them.
#pragma once

#include "TestApp.h"
#include "platform/ui/afxwin.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

class StepScript
{
public:
    void Then(std::function<bool()> when, std::function<void()> act)
    {
        m_steps.push_back({std::move(when), std::move(act)});
    }
    // Runs start (which may open a menu and return only when it closed) and the steps; true when
    // every step ran.
    bool Run(const std::function<void()>& start)
    {
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
        m_clock.start();
        timer.start();
        start();
        const bool done =
            PumpUntil([this] { return (m_next == m_steps.size() && !m_acting) || m_gaveUp; }, 15000);
        return done && !m_gaveUp;
    }

private:
    void Tick()
    {
        if (m_gaveUp) return;
        if (m_clock.elapsed() > 10000) {  // a safety net against a hanging test
            m_gaveUp = true;
            ::EndMenu();
            return;
        }
        if (m_next >= m_steps.size() || m_acting || !m_steps[m_next].first()) return;
        // Acted on from a timer of its own: a timer does not fire again while its own handler
        // runs, and an act may open a nested loop in which the next step's turn comes.
        m_acting = true;
        QTimer::singleShot(0, &m_context, [this, act = m_steps[m_next++].second] {
            m_acting = false;
            act();
        });
    }
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> m_steps;
    size_t m_next = 0;
    bool m_acting = false;
    bool m_gaveUp = false;
    QObject m_context;
    QElapsedTimer m_clock;
};
