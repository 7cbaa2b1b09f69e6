#pragma once
// The parts of the desktop program's run, one job each: the terminal log for the run's length, the
// data folder's lock, the length of each step, pacing a window to its frame rate, and what each
// turn of the loop cost.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "tools/tools.h"

namespace Splotter {

using LoopClock = std::chrono::steady_clock;

// The terminal sink, attached for as long as this lives.
class TerminalLog {
public:
    TerminalLog();
    ~TerminalLog();
    TerminalLog(const TerminalLog&) = delete;
    TerminalLog& operator=(const TerminalLog&) = delete;

private:
    Platform::TerminalLogSink sink;
};

// Two programs on one save would overwrite each other, and without the lock nothing guards it: the
// exit code when `lock` is not held (said on stderr), none when it is.
std::optional<int> RefusedFolder(const Platform::DataFolderLock& lock, const std::filesystem::path& folder);
// What is said then, for a lock's outcome; none when it is held. The page takes its lock otherwise
// and says the same.
std::optional<std::string> FolderRefusal(Platform::DataFolderLock::Outcome outcome, const std::string& problem,
                                         const std::filesystem::path& folder);

// The length of each step: the fixed step, or in real time from the second step on, capped so that
// a stall (a dragged window, a debugger) does not leap the game ahead.
class StepClock {
public:
    static constexpr float FixedStep = 1.0f / 60.0f;

    StepClock(bool realTime, LoopClock::time_point start) : realTime(realTime), lastStep(start) {}
    float Next(long frame);

private:
    bool realTime;
    LoopClock::time_point lastStep;
};

// The browser's frames last as long as the browser makes them (a software-WebGL frame takes up to
// 150 ms), so each one runs as many fixed steps as the real time it covers: the game, and the bot
// that decides once a step, play as on the desktop's fixed step. A frame's time beyond MaxSteps is
// dropped, so a tab in the background or a stall does not leap the game ahead.
class FrameSteps {
public:
    static constexpr float FixedStep = StepClock::FixedStep;
    static constexpr int MaxSteps = 15;  // a quarter of a second

    // The whole steps in `seconds` of real time since the last frame, with the rest carried over.
    int For(double seconds);

private:
    double owed = 0.0;  // real time not yet stepped, under one step
};

// One frame's steps: `due` fixed steps, fewer once the game asks to quit. With no worker threads
// (the page) the pool's queued work runs after each step, as a worker would have done it by then.
struct StepsRun {
    int steps = 0;        // steps run
    bool worked = false;  // some of the pool's work ran
};
StepsRun RunSteps(Platform::Engine& engine, int due);

// Paces a window to the target frame rate (vsync cannot be relied on), on a fixed schedule so that
// oversleeping does not add up; a frame more than one budget late starts a new schedule instead of
// rushing to catch up.
class FramePacer {
public:
    explicit FramePacer(LoopClock::time_point start) : frameStart(start) {}
    void Wait(int targetFrameRate);
    void Restart() { frameStart = LoopClock::now(); }  // the schedule begins again from now

private:
    LoopClock::time_point frameStart;
};

// What each turn of the loop cost, into the run's histogram. Headless: the main thread's CPU time
// of the step, one clock read a frame (a step costs what it computes, not what the machine's other
// work makes it wait). In a window: the real length of the turn, events, step, drawing and pacing.
class TurnTimer {
public:
    struct Turn {
        double workMs;  // events, step and drawing
        double turnMs;  // and the pacing wait
    };
    TurnTimer(Orvane::Tools::FrameTimeStats& stats, bool windowed, LoopClock::time_point start);
    void AfterStep();              // headless only
    void Worked();                 // windowed: the frame's work is done, the pacing wait follows
    std::optional<Turn> AfterTurn();  // windowed only

private:
    Orvane::Tools::FrameTimeStats& stats;
    bool windowed;
    LoopClock::time_point lastTurn;
    LoopClock::time_point worked;
    double lastCpu;
};

}  // namespace Splotter
