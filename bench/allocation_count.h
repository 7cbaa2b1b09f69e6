#pragma once
// Every allocation of a benchmark program is counted (the program's operator new is replaced), so a
// benchmark can tell how many a frame made.

namespace Bench {

long AllocationCount();
// This thread's allocations only: a frame's own, whatever the worker threads do meanwhile.
long ThreadAllocationCount();
// Allocations not yet freed: what a program holds on to.
long LiveAllocations();

}  // namespace Bench
