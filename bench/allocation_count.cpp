/*
 * Replaces the global operator new and delete with versions that count process-wide in two relaxed
 * atomics and per thread in a plain counter, then go to malloc and free. Each allocation is also
 * offered to the site tracer, and the Bench functions read the counters back, live allocations
 * being the difference of the two atomics.
 */
#include "allocation_count.h"

#include "allocation_sites.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
std::atomic<long> deallocations{0};
thread_local long threadAllocations = 0;

void Free(void* p) noexcept {
    // Deleting null is legal and pairs with no allocation, so it must not be counted.
    if (!p) return;
    deallocations.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

long Bench::AllocationCount() { return allocations.load(std::memory_order_relaxed); }
long Bench::ThreadAllocationCount() { return threadAllocations; }
long Bench::LiveAllocations() {
    return allocations.load(std::memory_order_relaxed) - deallocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    Bench::CountAllocationSite();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that these pair with the counting operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
#pragma GCC diagnostic pop
