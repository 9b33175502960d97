#include "platform/base/Exception.h"

#include <new>

namespace {
// The block that operator new handed out last on this thread; the constructor that runs in it
// knows that its object lives on the heap.
thread_local void* t_lastHeapBlock = nullptr;
}  // namespace

void* CException::operator new(std::size_t size)
{
    void* p = ::operator new(size);
    t_lastHeapBlock = p;
    return p;
}

void CException::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete), m_bOnHeap(t_lastHeapBlock == this)
{
    if (m_bOnHeap) t_lastHeapBlock = nullptr;
}

void CException::Delete()
{
    if (m_bAutoDelete && m_bOnHeap) delete this;
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}
