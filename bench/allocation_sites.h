#pragma once
// Where a benchmark's allocations come from: with tracing on, every allocation's call stack is
// counted in a fixed table; the most frequent stacks print to stderr as raw frames (resolve them
// with `gdb -batch -ex "info symbol ADDRESS" PROGRAM`, or link with -rdynamic for names).

namespace Bench {

void TraceAllocationSites(bool on);
void CountAllocationSite();  // called by the counting operator new
void PrintAllocationSites(int top);
// Marks where a frame's allocations start; ForgetFrame() takes back what was counted since, so a
// benchmark can keep the sites of only the frames it measures (those between hits, say).
void BeginFrame();
void ForgetFrame();

}  // namespace Bench
