#pragma once
// Every allocation of a benchmark program is counted (the program's operator new is replaced), so a
// benchmark can tell how many a frame made.

namespace Bench {

long AllocationCount();
// Allocations not yet freed: what a program holds on to.
long LiveAllocations();

}  // namespace Bench
