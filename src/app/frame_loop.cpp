/*
 * Keeps time for a program's loop: clock readings go in, and step lengths, step counts, sleeps and
 * cost samples come out. The timing classes carry their last reading or remainder from call to
 * call, so each expects to be called once a turn, in order. The count from FrameSteps is what
 * RunSteps takes as `due`.
 */
#include "app/frame_loop.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/program.h"

namespace Splotter {

namespace {

// The main thread's CPU time in milliseconds.
double ThreadCpuMs() {
    // The clock is that of the calling thread, so readings can be compared only when taken on the
    // same thread.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace

TerminalLog::TerminalLog() : sink(isatty(STDOUT_FILENO) != 0) { Platform::Log::AddSink(&sink); }

// The log holds a pointer to the member, so it must be detached before the member is destroyed.
TerminalLog::~TerminalLog() { Platform::Log::RemoveSink(&sink); }

std::optional<int> RefusedFolder(const Platform::DataFolderLock& lock, const std::filesystem::path& folder) {
    auto refusal = FolderRefusal(lock.State(), lock.Problem(), folder);
    if (!refusal) return std::nullopt;
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return ExitCodeFolderInUse;
}

std::optional<std::string> FolderRefusal(Platform::DataFolderLock::Outcome outcome, const std::string& problem,
                                         const std::filesystem::path& folder) {
    using Outcome = Platform::DataFolderLock::Outcome;
    if (outcome == Outcome::Busy)
        return "splotter: the data folder " + folder.string() + " is in use by another splotter; exiting";
    if (outcome == Outcome::Unavailable)
        return "splotter: the data folder " + folder.string() + " cannot be locked (" + problem + "); exiting";
    return std::nullopt;
}

float StepClock::Next(long frame) {
    if (!realTime) return FixedStep;
    auto now = LoopClock::now();
    // A stall of 2 s gives a step of 0.1 s; the rest is dropped, as `lastStep` moves to now.
    float delta = std::min(0.1f, std::chrono::duration<float>(now - lastStep).count());
    if (frame == 0) delta = FixedStep;
    lastStep = now;
    return delta;
}

int FrameSteps::For(double seconds) {
    owed += std::max(0.0, seconds);
    // A frame of exactly one step is one step, whatever the rounding of the step's length.
    const int steps = int(std::min<double>(MaxSteps, std::floor(owed / FixedStep + 1e-6)));
    // At 60 steps a second, 0.04 s gives 2 steps and carries about 0.0067 s; 1 s gives 15 and
    // carries nothing. The lower bound absorbs the small negative rest that the rounding allowance
    // can leave.
    owed = steps == MaxSteps ? 0.0 : std::max(0.0, owed - steps * double(FixedStep));
    return steps;
}

StepsRun RunSteps(Platform::Engine& engine, int due) {
    StepsRun run;
    for (; run.steps < due && !engine.App().quitRequested; ++run.steps) {
        engine.Step(FrameSteps::FixedStep);
        // RunPending stands first so that it runs after every step, even once `worked` is true.
        run.worked = engine.Workers().RunPending() > 0 || run.worked;
    }
    return run;
}

void FramePacer::Wait(int targetFrameRate) {
    auto budget = std::chrono::duration_cast<LoopClock::duration>(std::chrono::duration<double>(1.0 / std::max(1, targetFrameRate)));
    frameStart += budget;
    auto now = LoopClock::now();
    // `frameStart` is now this frame's deadline. At 60 frames a second, 10 ms late keeps the
    // schedule and returns without sleeping, so the next wait is shorter; 20 ms late exceeds the
    // 16.7 ms budget and restarts from now.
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
    // One reading ends this step and begins the next, so the loop's own work between steps is
    // counted as well.
    lastCpu = cpuNow;
}

void TurnTimer::Worked() { worked = LoopClock::now(); }

std::optional<TurnTimer::Turn> TurnTimer::AfterTurn() {
    if (!windowed) return std::nullopt;
    auto now = LoopClock::now();
    // Worked() must have been called in this turn, or `worked` holds an older time and workMs is
    // meaningless.
    const Turn turn{std::chrono::duration<double, std::milli>(worked - lastTurn).count(),
                    std::chrono::duration<double, std::milli>(now - lastTurn).count()};
    stats.Add(turn.turnMs);
    lastTurn = now;
    return turn;
}

}  // namespace Splotter
