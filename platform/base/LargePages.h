// Large memory blocks on huge pages. A page fault costs microseconds on the virtual machines the
// program runs on, so memory that is filled whole (the record store's owner map and id table,
// the window's drawing surface) is mapped 2 MiB at a time where the system allows it.
#pragma once

#include <cstddef>

namespace platform {

// The huge-page size the blocks are aligned to.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

// A block of at least bytes, aligned to kLargePageBytes and advised for huge pages; nullptr when
// memory runs out. Freed only by FreeLarge.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block);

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
