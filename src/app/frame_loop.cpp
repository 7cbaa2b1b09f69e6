#include "app/frame_loop.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/program.h"

namespace Splotter {

namespace {

// The main thread's CPU time in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace

TerminalLog::TerminalLog() : sink(isatty(STDOUT_FILENO) != 0) { Platform::Log::AddSink(&sink); }

TerminalLog::~TerminalLog() { Platform::Log::RemoveSink(&sink); }

std::optional<int> RefusedFolder(const Platform::DataFolderLock& lock, const std::filesystem::path& folder) {
    using Outcome = Platform::DataFolderLock::Outcome;
    if (lock.State() == Outcome::Busy) {
        std::fprintf(stderr, "splotter: the data folder %s is in use by another splotter; exiting\n", folder.c_str());
        return ExitCodeFolderInUse;
    }
    if (lock.State() == Outcome::Unavailable) {
        std::fprintf(stderr, "splotter: the data folder %s cannot be locked (%s); exiting\n", folder.c_str(),
                     lock.Problem().c_str());
        return ExitCodeFolderInUse;
    }
    return std::nullopt;
}

float StepClock::Next(long frame) {
    if (!realTime) return FixedStep;
    auto now = LoopClock::now();
    float delta = std::min(0.1f, std::chrono::duration<float>(now - lastStep).count());
    if (frame == 0) delta = FixedStep;
    lastStep = now;
    return delta;
}

void FramePacer::Wait(int targetFrameRate) {
    auto budget = std::chrono::duration_cast<LoopClock::duration>(std::chrono::duration<double>(1.0 / std::max(1, targetFrameRate)));
    frameStart += budget;
    auto now = LoopClock::now();
    if (frameStart + budget < now)
        frameStart = now;
    else
        std::this_thread::sleep_until(frameStart);
}

TurnTimer::TurnTimer(Orvane::Tools::FrameTimeStats& stats, bool windowed, LoopClock::time_point start)
    : stats(stats), windowed(windowed), lastTurn(start), lastCpu(windowed ? 0.0 : ThreadCpuMs()) {}

void TurnTimer::AfterStep() {
    if (windowed) return;
    const double cpuNow = ThreadCpuMs();
    stats.Add(cpuNow - lastCpu);
    lastCpu = cpuNow;
}

void TurnTimer::Worked() { worked = LoopClock::now(); }

std::optional<TurnTimer::Turn> TurnTimer::AfterTurn() {
    if (!windowed) return std::nullopt;
    auto now = LoopClock::now();
    const Turn turn{std::chrono::duration<double, std::milli>(worked - lastTurn).count(),
                    std::chrono::duration<double, std::milli>(now - lastTurn).count()};
    stats.Add(turn.turnMs);
    lastTurn = now;
    return turn;
}

}  // namespace Splotter
