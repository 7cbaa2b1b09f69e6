#include "allocation_sites.h"

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// A fixed table, so counting a site allocates nothing itself.
constexpr int Depth = 12;
constexpr int MaxSites = 512;
struct Site {
    std::array<void*, Depth> frames{};
    int depth = 0;
    long count = 0;
};
std::array<Site, MaxSites> sites;
int used = 0;
// Only the thread that turns tracing on is traced, as the benchmarks count that thread's allocations.
thread_local bool tracing = false;
// The sites counted since BeginFrame(), so ForgetFrame() can take them back.
constexpr int MaxFrameAllocations = 4096;
std::array<int, MaxFrameAllocations> frameSites{};
int frameUsed = 0;
bool frameOverflowed = false;
thread_local bool inside = false;

}  // namespace

void Bench::TraceAllocationSites(bool on) {
    if (on) {
        void* warm[2];
        backtrace(warm, 2);  // its first call loads the unwinder, which allocates
    }
    tracing = on;
}

void Bench::CountAllocationSite() {
    if (!tracing || inside) return;
    inside = true;
    Site probe;
    probe.depth = backtrace(probe.frames.data(), Depth);
    auto same = [&](const Site& s) { return s.depth == probe.depth && s.frames == probe.frames; };
    auto* end = sites.begin() + used;
    int index = -1;
    if (auto* found = std::find_if(sites.begin(), end, same); found != end) {
        ++found->count;
        index = int(found - sites.begin());
    } else if (used < MaxSites) {
        sites[size_t(used)] = Site{probe.frames, probe.depth, 1};
        index = used++;
    }
    if (index >= 0 && frameUsed < MaxFrameAllocations) frameSites[size_t(frameUsed++)] = index;
    else if (index >= 0) frameOverflowed = true;
    inside = false;
}

void Bench::BeginFrame() { frameUsed = 0; }

void Bench::ForgetFrame() {
    for (int i = 0; i < frameUsed; ++i) --sites[size_t(frameSites[size_t(i)])].count;
    frameUsed = 0;
    // Sites no kept frame counted give their places back, or forgotten frames would fill the table.
    used = int(std::remove_if(sites.begin(), sites.begin() + used, [](const Site& s) { return s.count == 0; }) - sites.begin());
}

void Bench::PrintAllocationSites(int top) {
    if (frameOverflowed) std::fprintf(stderr, "(a frame made more than %d allocations: some were not taken back)\n", MaxFrameAllocations);
    const bool was = tracing;
    tracing = false;
    std::sort(sites.begin(), sites.begin() + used, [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < std::min(top, used) && sites[size_t(i)].count > 0; ++i) {
        std::fprintf(stderr, "== %ld allocations from\n", sites[size_t(i)].count);
        std::fflush(stderr);
        // Frame 0 and 1 are the counter and operator new.
        backtrace_symbols_fd(sites[size_t(i)].frames.data() + 2, sites[size_t(i)].depth - 2, 2);
    }
    tracing = was;
}
