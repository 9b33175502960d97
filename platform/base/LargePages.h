// Large memory blocks on huge pages. A page fault costs microseconds on the virtual machines the
// program runs on, so memory that is filled whole (the record store's owner map and id table,
// the window's drawing surface) is mapped 2 MiB at a time where the system allows it.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// The huge-page size the blocks are aligned to.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// A block of at least bytes, aligned to kLargePageBytes and advised for huge pages; nullptr when
// memory runs out. Freed only by FreeLarge.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block);

// The deleter of a block of AllocateLarge, for std::unique_ptr.
struct FreeLargeBlock
{
    void operator()(void* block) const noexcept { FreeLarge(block); }
};

// An allocator that places large arrays (half a huge page and more: smaller ones would waste more
// than they save) in blocks of AllocateLarge, for containers that are filled whole.
template <class T>
struct CLargeAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = CLargeAllocator<U>;
    };
    CLargeAllocator() = default;
    template <class U>
    CLargeAllocator(const CLargeAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (!IsLarge(n)) return std::allocator<T>::allocate(n);
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* block = AllocateLarge(n * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (IsLarge(n))
            FreeLarge(p);
        else
            std::allocator<T>::deallocate(p, n);
    }

private:
    static bool IsLarge(std::size_t n) { return n >= kLargePageBytes / 2 / sizeof(T); }
};

// At the very start of the program, before the toolkit: the heap is grown once by a stretch
// advised for huge pages, and large allocations (up to 32 MiB, as the allocator's own threshold
// rises to) are taken from the heap rather than from fresh mappings, so that the start's
// allocations, its window surface among them, fault in 2 MiB at a time. Nothing when the
// allocator is not the C library's.
void PrepareHeapForStart();
// The same stretch for the calling thread's own heap, for a thread that fills much memory at
// the start (the start-up read of the record file); nothing before PrepareHeapForStart.
void PrepareThreadHeap();

}  // namespace platform
