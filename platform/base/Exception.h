// The class library's exceptions: thrown as heap pointers and released with Delete():
//     try { ... } catch (CFileException* e) { ...; e->Delete(); }
#pragma once

#include "platform/base/types.h"

#include <cstddef>

class CException
{
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;
    virtual ~CException() = default;

    // Frees an exception that was made with new; one on the stack or inside another object stays.
    void Delete();

    // Marks the objects made with new, so that Delete knows them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

protected:
    BOOL m_bAutoDelete;

private:
    bool m_bOnHeap;
};

class CMemoryException : public CException
{
};

// Thrown after the user has been told what went wrong (a failed dialog data exchange): whoever
// catches it shows nothing more.
class CUserException : public CException
{
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
