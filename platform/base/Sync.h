// Events and critical sections for the few threads of the program, over the standard library.
#pragma once

#include "platform/base/types.h"

#include <condition_variable>
#include <mutex>

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;

class CSyncObject
{
public:
    virtual ~CSyncObject() = default;
    // TRUE when had within the time-out (milliseconds, INFINITE waits for ever).
    virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

// A manual-reset event stays set until ResetEvent; an auto-reset event lets one waiter through
// and resets itself.
class CEvent : public CSyncObject
{
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    BOOL SetEvent();
    BOOL ResetEvent();
    // Waits until the event is set.
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override { return TRUE; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set;
    const bool m_manualReset;
};

// Recursive, as a Windows critical section.
class CCriticalSection : public CSyncObject
{
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock()
    {
        m_mutex.lock();
        return TRUE;
    }
    BOOL Lock(DWORD dwTimeout) override;
    BOOL Unlock() override
    {
        m_mutex.unlock();
        return TRUE;
    }

private:
    std::recursive_timed_mutex m_mutex;
};

// Holds a sync object for the life of a scope.
class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD dwTimeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object;
    BOOL m_locked = FALSE;
};

// WAIT_OBJECT_0 when the object was had within the time-out, WAIT_TIMEOUT otherwise.
DWORD WaitForSingleObject(CSyncObject& object, DWORD dwMilliseconds);
