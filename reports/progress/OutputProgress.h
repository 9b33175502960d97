// Long output on the user-interface thread (a list laid out into the page documents, a PDF, a
// printout): once it has run for a while the status bar's progress pane shows how far it is, and
// the windows go on painting what became invalid (the paint messages only: no input, posted
// message or timer is handled meanwhile).
#pragma once

#include <chrono>

class COutputProgress
{
public:
    // total: the steps of the whole work. Only the outermost run of several nested ones shows.
    explicit COutputProgress(int total);
    ~COutputProgress();
    COutputProgress(const COutputProgress&) = delete;
    COutputProgress& operator=(const COutputProgress&) = delete;

    // done steps of the outermost run; cheap enough for every row. true when windows painted
    // meanwhile (a preview of the document being output may have fitted it to the screen).
    static bool Advance(int done = 1);

    // The time before the progress shows and paints begin (1,000 ms), and between two paints
    // (100 ms).
    static void SetTimes(std::chrono::milliseconds delay, std::chrono::milliseconds every);

private:
    bool Poll();

    using Clock = std::chrono::steady_clock;
    int m_nTotal;
    int m_nDone = 0;
    int m_nUntilPoll = 0;
    Clock::time_point m_start;
    Clock::time_point m_nextPaint;
    bool m_bTried = false;
    bool m_bShown = false;
    COutputProgress* m_pOuter;
};
