/*
 * Implements Win32-style waits on the standard library. Events and critical sections both answer
 * to Lock through CSyncObject, so CSingleLock and WaitForSingleObject need not know which they
 * hold. CSingleLock remembers whether it got the object and releases it only then.
 */
#include "platform/base/Sync.h"

#include <chrono>

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset) : m_set(bInitiallyOwn), m_manualReset(bManualReset) {}

BOOL CEvent::SetEvent()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    if (m_manualReset)
        m_cv.notify_all();
    else
        m_cv.notify_one();
    return TRUE;
}

BOOL CEvent::ResetEvent()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
    return TRUE;
}

BOOL CEvent::Lock(DWORD dwTimeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    // INFINITE needs its own wait: taken as milliseconds it would run out after about 49.7 days.
    if (dwTimeout == INFINITE)
        m_cv.wait(lock, isSet);
    else if (!m_cv.wait_for(lock, std::chrono::milliseconds(dwTimeout), isSet))
        return FALSE;
    // Still under the mutex, so a single waiter consumes an auto-reset event.
    if (!m_manualReset) m_set = false;
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    if (dwTimeout == INFINITE) return Lock();
    return m_mutex.try_lock_for(std::chrono::milliseconds(dwTimeout)) ? TRUE : FALSE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_object(pObject)
{
    if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeout)
{
    // A second Lock while held returns TRUE without locking again, so one Unlock balances it.
    if (!m_locked && m_object) m_locked = m_object->Lock(dwTimeout);
    return m_locked;
}

BOOL CSingleLock::Unlock()
{
    if (m_locked && m_object) {
        m_object->Unlock();
        m_locked = FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(CSyncObject& object, DWORD dwMilliseconds)
{
    // Success leaves the object taken: a critical section must still be unlocked by the caller.
    return object.Lock(dwMilliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
