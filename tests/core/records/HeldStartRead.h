// The start-up read held on its thread before it reads, until the test lets it go: what the
// user-interface thread does meanwhile meets a read that has not ended.
#pragma once

#include "core/records/StartRecords.h"

#include <atomic>
#include <future>
#include <thread>

class HeldStartRead
{
public:
    explicit HeldStartRead(BOOL bKeepViewRecords)
    {
        std::shared_future<void> released = m_release.get_future().share();
        SetStartReadHook([released] { released.wait(); });
        BeginStartRecords(bKeepViewRecords, [this] { m_ended = true; });
        SetStartReadHook(nullptr);
    }
    ~HeldStartRead()
    {
        Release();
        if (m_releaser.joinable()) m_releaser.join();
        EndStartRead();
    }
    HeldStartRead(const HeldStartRead&) = delete;
    HeldStartRead& operator=(const HeldStartRead&) = delete;

    void Release()
    {
        if (!m_bReleased.exchange(true)) m_release.set_value();
    }
    // Lets the read go from another thread, while this one goes on to what must wait for it.
    void ReleaseElsewhere()
    {
        m_releaser = std::thread([this] { Release(); });
    }
    // The read has ended on its thread (its end notice was given).
    bool Ended() const { return m_ended; }

private:
    std::promise<void> m_release;
    std::atomic<bool> m_bReleased{false};
    std::atomic<bool> m_ended{false};
    std::thread m_releaser;
};
