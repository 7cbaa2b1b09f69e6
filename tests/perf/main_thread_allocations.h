#pragma once
// The perf tests replace every form of the global new and delete, so each allocation of the
// program counts. Only the calling thread's are read, so the worker threads' timing cannot change a
// figure.

namespace Testing {

long MainThreadAllocations();  // allocations the calling thread has made so far

}  // namespace Testing
