/*
 * Plays the shipped levels many times with a modelled player and reports how often each is won.
 * RunPlaytest has a forked child list the levels, makes one job per level and run, and spreads the
 * jobs over worker processes. Each job boots its own program in a temporary folder, and its result
 * returns through a pipe as one line of text. The parent groups the lines by level, fills in runs
 * that did not report and compares the wins with the level's bound. The parent boots no program
 * itself, because a fork copies only the calling thread.
 */
#include "app/playtest.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <sstream>
#include <thread>

#include "app/modules.h"
#include "app/scenes.h"
#include "flow/flow.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Splotter {
namespace {

namespace fs = std::filesystem;
using Orvane::Splotter::HitResult;
using Orvane::Splotter::LossCause;

// Simulated time per frame, independent of the wall clock, so a run goes as fast as the machine
// can step it. The 1200 boot frames below are 20 simulated seconds.
constexpr float Step = 1.0f / 60.0f;
// Start-up (the config fetch's time limit included) is counted in frames of the fixed step; a run
// whose level has not started after BootFrames is given up.
constexpr long BootFrames = 20 * 60;

// Mixes the bits so that neighbouring inputs give unrelated seeds. Unsigned arithmetic wraps, so
// overflow is well defined, and equal input gives equal output.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// One program over its own data folder, as main() assembles it, with the human model when asked.
struct Booted {
    Booted(const AppOptions& options, const fs::path& dataDir, std::optional<int> level, Orvane::Splotter::HumanPlay human,
           unsigned seed)
        : engine(EngineOptions(dataDir)),
          program(engine, {ProgramModules(), options.environment, options.remoteConfig, level, {}, nullptr, nullptr, human, record, seed}) {
        program.Start();
    }
    static Platform::EngineOptions EngineOptions(const fs::path& dataDir) {
        Platform::EngineOptions engineOptions;
        engineOptions.dataPath = dataDir;
        return engineOptions;
    }
    // Null until the loader scene exists and holds a context, which callers must expect during the
    // first frames. The container belongs to that context and is not owned here.
    Platform::DiContainer* Container() {
        auto* loader = engine.Scenes().GetSceneByName(Corvid::Flow::Scenes::Loader);
        if (!loader) return nullptr;
        auto contexts = loader->FindComponents<Platform::SceneContext>();
        return contexts.empty() ? nullptr : &contexts.front()->Container();
    }

    // Members are built in this order: the program's constructor takes both the record and the
    // engine, so it must come last. Destruction runs in reverse, so the program goes first.
    std::shared_ptr<Orvane::Splotter::HumanPlayRecord> record = std::make_shared<Orvane::Splotter::HumanPlayRecord>();
    Platform::Engine engine;
    ProgramAssembly program;
};

// A fresh folder under the system's temporary one, gone with the object.
struct ThrowAwayFolder {
    ThrowAwayFolder() {
        std::string pattern = (fs::temp_directory_path() / "splotter-playtest-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, which is why it gets the
        // string's own buffer.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder: " + pattern);
        path = pattern;
    }
    ~ThrowAwayFolder() {
        std::error_code ignored;
        // The overload with an error code is used because a destructor must not throw; a failed
        // removal is ignored.
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// The shipped levels: tutorials then main levels of the order, as the level provider builds them.
std::vector<PlaytestLevel> ShippedLevels(const AppOptions& options) {
    // Declared before the program so that it is destroyed after it, and the folder outlives
    // everything that may write there.
    ThrowAwayFolder folder;
    Booted boot(options, folder.path, std::nullopt, {}, 1u);
    std::vector<PlaytestLevel> levels;
    for (long frame = 0; frame < BootFrames; ++frame) {
        boot.engine.Step(Step);
        auto* container = boot.Container();
        if (!container) continue;
        auto& states = container->Resolve<Orvane::Levels::ILevelStateProvider>();
        // The level provider is asked only once a level has been prepared. If that does not happen
        // within BootFrames the list stays empty, which RunPlaytest reports as an error.
        if (states.CurrentState() != Orvane::Levels::LevelState::Prepared) continue;
        auto& configs = container->Resolve<Orvane::Levels::LevelBasedConfigs>();
        // Numbers run on from the tutorials into the main levels: with 3 tutorials and 20 main
        // levels they go from 1 to 23.
        const int count = int(configs.LevelsOrder.TutorialLevelsOrder.size() + configs.LevelsOrder.MainLevelsOrder.size());
        auto& provider = container->Resolve<Orvane::Levels::ILevelProvider>();
        for (int number = 1; number <= count; ++number) {
            auto level = provider.GetLevelByNumber(number);
            const auto& config = *level.Config;
            levels.push_back({number, config.LevelId, Corvid::Configs::EnumToName(config.LevelCompletionMode), config.MovementPattern});
        }
        break;
    }
    return levels;
}

PlaytestRun PlayOnce(const AppOptions& options, int level, int run) {
    // The level fills the upper 32 bits and the run the lower, so each pair has its own input. The
    // seed depends on nothing else, so a run gets the same one whichever worker plays it.
    const std::uint64_t seed = SplitMix((std::uint64_t(level) << 32) | std::uint64_t(run));
    ThrowAwayFolder folder;
    // The player model gets a second mix of the seed and the game the lower bits of the first, so
    // their random draws do not follow the same sequence.
    Booted boot(options, folder.path, level, {true, SplitMix(seed)}, unsigned(seed));
    auto& record = *boot.record;
    PlaytestRun result{level, run};
    int afterEnd = 0;
    // The loop ends in one of three ways: the level did not start in time, it started but passed
    // the time limit, or it ended. The frame that first shows a result counts as 1, so two more
    // steps follow it.
    for (long frame = 0;; ++frame) {
        boot.engine.Step(Step);
        if (!record.started && frame >= BootFrames) break;
        if (record.started && !record.won && record.seconds >= PlaytestLimitSeconds) break;
        // The hit that ended the level is processed after the ending signal: a few frames more.
        if (record.won && ++afterEnd >= 3) break;
    }
    // Copied before the check below, so an unfinished run still carries its taps and time.
    result.taps = record.taps;
    result.seconds = record.seconds;
    if (!record.won) return result;
    result.finished = true;
    result.won = *record.won;
    if (result.won) return result;
    auto* container = boot.Container();
    // The game's own loss reason is preferred. If it is not bound or holds nothing, the last hit
    // decides: a failed hit counts as wrong colour, anything else as out of balls.
    auto* reason = container ? container->TryResolve<Orvane::Splotter::ILevelLossReason>() : nullptr;
    if (reason && reason->Loss())
        result.cause = int(reason->Loss()->cause);
    else
        result.cause = int(record.lastHit == HitResult::Fail ? LossCause::WrongColour : LossCause::OutOfBalls);
    return result;
}

std::string RunText(const PlaytestRun& r) {
    // ParseRun reads these fields back in the same order, so change both together. For example, "3
    // 7 1 0 12 8.2500 2" is level 3, run 7, finished, lost, 12 taps, 8.25 seconds, cause 2.
    return fmt::format("{} {} {} {} {} {:.4f} {}\n", r.level, r.run, int(r.finished), int(r.won), r.taps, r.seconds, r.cause);
}

std::optional<PlaytestRun> ParseRun(const std::string& line) {
    std::istringstream in(line);
    PlaytestRun r;
    int finished = 0, won = 0;
    if (!(in >> r.level >> r.run >> finished >> won >> r.taps >> r.seconds >> r.cause)) return std::nullopt;
    r.finished = finished != 0;
    r.won = won != 0;
    return r;
}

struct Job {
    int level;
    int run;
};

// Forks `workers` processes (before any program exists in this one), each playing every
// workers-th job and writing one line per run; collects the lines.
std::vector<PlaytestRun> PlayInWorkers(const AppOptions& options, const std::vector<Job>& jobs, int workers) {
    // Text still in the buffers would otherwise be copied into each child.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> children;
    std::vector<pollfd> pipes;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
        const pid_t child = fork();
        if (child < 0) throw std::runtime_error("cannot fork a worker");
        if (child == 0) {
            close(fds[0]);
            // The child inherits the read ends of the earlier workers' pipes, which only the
            // parent should hold.
            for (auto& pipe : pipes) close(pipe.fd);
            int code = 0;
            try {
                // With 3 workers, worker 1 takes jobs 1, 4, 7 and so on. Runs of one level are
                // neighbours in the list, so a slow level is shared among the workers.
                for (size_t j = size_t(w); j < jobs.size(); j += size_t(workers)) {
                    const std::string text = RunText(PlayOnce(options, jobs[j].level, jobs[j].run));
                    if (write(fds[1], text.data(), text.size()) != ssize_t(text.size())) code = 1;
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "splotter: a playtest run failed: %s\n", e.what());
                // An exception ends this worker's remaining jobs, but the lines it has already
                // written still count.
                code = 1;
            }
            close(fds[1]);
            // Leaves without running the exit handlers and static destructors inherited from the
            // parent.
            _exit(code);
        }
        // The parent must drop its write end before the next fork. While any process holds it
        // open, the reader does not see the end of the pipe.
        close(fds[1]);
        children.push_back(child);
        pipes.push_back({fds[0], POLLIN, 0});
    }
    std::vector<PlaytestRun> runs;
    std::vector<std::string> pending(pipes.size());
    for (size_t open = pipes.size(); open > 0;) {
        // A poll interrupted by a signal is simply tried again.
        if (poll(pipes.data(), pipes.size(), -1) < 0) continue;
        for (size_t i = 0; i < pipes.size(); ++i) {
            if (pipes[i].fd < 0 || !(pipes[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = read(pipes[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(pipes[i].fd);
                // poll skips negative descriptors, so the entry can stay and the indexes of pipes
                // and pending keep matching.
                pipes[i].fd = -1;
                --open;
                continue;
            }
            pending[i].append(buffer, size_t(got));
            // One read may end in the middle of a line, so only text up to a newline is parsed and
            // the rest waits for the next read.
            for (size_t end; (end = pending[i].find('\n')) != std::string::npos; pending[i].erase(0, end + 1))
                if (auto run = ParseRun(pending[i].substr(0, end))) runs.push_back(*run);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // Collects the ended child. Lost work shows up as missing lines, not through this status.
        waitpid(child, &status, 0);
    }
    return runs;
}

// The list must not be empty. With an even count the higher of the two middle values is taken: 3,
// 5, 8, 9 gives index 2, which is 8.
size_t UpperMedian(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return size_t(std::lround(values[values.size() / 2]));
}

int Percent(size_t part, size_t whole) { return whole ? int(std::lround(100.0 * double(part) / double(whole))) : 0; }

// Compares whole numbers without rounding. With a bound of 35 and 200 runs, 70 wins pass, but 69
// fail (6900 < 7000) although Percent shows 34.5 as 35. No runs at all counts as under.
bool UnderBound(int level, size_t won, size_t total) { return total == 0 || won * 100 < size_t(PlaytestBound(level)) * total; }

}  // namespace

int PlaytestBound(int level) { return level <= 5 ? 90 : 35; }

std::string PlaytestLine(const PlaytestLevel& level, const std::vector<PlaytestRun>& runs) {
    std::vector<double> taps, seconds;
    size_t won = 0, unfinished = 0;
    // Indexed by the number of the loss cause, in the order the line prints them: wrong colour,
    // dead end, out of balls.
    size_t causes[3] = {0, 0, 0};
    for (const auto& run : runs) {
        if (!run.finished) {
            ++unfinished;
        } else if (run.won) {
            ++won;
            taps.push_back(run.taps);
            seconds.push_back(run.seconds);
        } else if (run.cause >= 0 && run.cause < 3) {
            ++causes[run.cause];
        }
    }
    std::string line = fmt::format("Level {} ({}: {}, {}): {} % won, ", level.number, level.id, level.mode, level.pattern,
                                   Percent(won, runs.size()));
    // Checking for wins first keeps UpperMedian from being called on an empty list. The
    // percentages are shares of all runs, not of the lost ones.
    line += won ? fmt::format("median {} taps, {} s of the won runs", UpperMedian(taps), UpperMedian(seconds))
                : std::string("no won run to take a median of");
    line += fmt::format("; losses: {} % wrong colour, {} % dead end, {} % out of balls", Percent(causes[0], runs.size()),
                        Percent(causes[1], runs.size()), Percent(causes[2], runs.size()));
    if (unfinished) line += fmt::format("; {} % unfinished after {} s", Percent(unfinished, runs.size()), int(PlaytestLimitSeconds));
    if (UnderBound(level.number, won, runs.size())) line += fmt::format("  [under its bound of {} %]", PlaytestBound(level.number));
    return line;
}

int RunPlaytest(const AppOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    // The level list comes from a program of its own, in a worker, so this process never holds a thread when it forks.
    std::vector<PlaytestLevel> shipped;
    {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            std::string text;
            // The parent splits this text at white space, so each field must be non-empty and free
            // of spaces.
            for (auto& level : ShippedLevels(options)) text += fmt::format("{} {} {} {}\n", level.number, level.id, level.mode, level.pattern);
            const bool ok = write(fds[1], text.data(), text.size()) == ssize_t(text.size());
            _exit(ok ? 0 : 1);
        }
        close(fds[1]);
        std::string text;
        char buffer[4096];
        // Reads to the end before waiting for the child. A child with more text than the pipe
        // holds would block in write, and waiting first would then never end.
        for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
        close(fds[0]);
        waitpid(child, nullptr, 0);
        std::istringstream in(text);
        for (PlaytestLevel level; in >> level.number >> level.id >> level.mode >> level.pattern;) shipped.push_back(level);
    }
    if (shipped.empty()) {
        std::fprintf(stderr, "splotter: no shipped level could be read for the playtest\n");
        return 1;
    }
    std::vector<PlaytestLevel> levels;
    for (auto& level : shipped)
        if (!options.playtestLevel || level.number == *options.playtestLevel) levels.push_back(level);
    if (levels.empty()) {
        // The list can only be empty here when a level was asked for, because the shipped list is
        // not, so reading the optional is valid.
        std::fprintf(stderr, "splotter: level %d is not a shipped level (1 to %zu)\n", *options.playtestLevel, shipped.size());
        return 2;
    }
    std::vector<Job> jobs;
    for (auto& level : levels)
        for (int run = 0; run < options.runs; ++run) jobs.push_back({level.number, run});
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1
    // worker and caps the count at 8.
    const int workers = int(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
    auto runs = PlayInWorkers(options, jobs, std::min<int>(workers, int(jobs.size())));

    int exitCode = 0;
    size_t won = 0;
    std::vector<std::string> under;
    for (auto& level : levels) {
        std::vector<PlaytestRun> mine;
        for (auto& run : runs)
            if (run.level == level.number) mine.push_back(run);
        // Lines arrive in whatever order the workers finish. The padding below only corrects the
        // count: if 198 of 200 runs reported, it adds numbers 198 and 199, whichever runs were
        // really missing.
        std::sort(mine.begin(), mine.end(), [](auto& a, auto& b) { return a.run < b.run; });
        // A run that never reported counts as unfinished, so a crashed worker cannot make a level look easier.
        for (int run = int(mine.size()); run < options.runs; ++run) mine.push_back({level.number, run});
        std::printf("%s\n", PlaytestLine(level, mine).c_str());
        size_t levelWon = size_t(std::count_if(mine.begin(), mine.end(), [](auto& r) { return r.finished && r.won; }));
        won += levelWon;
        if (UnderBound(level.number, levelWon, mine.size())) {
            under.push_back(fmt::format("level {} ({} % < {} %)", level.number, Percent(levelWon, mine.size()), PlaytestBound(level.number)));
            exitCode = 1;
        }
    }
    // The divisor is every planned run, so runs that did not report lower the total too.
    std::string total = fmt::format("Total: {} levels, {} runs, {} % won; ", levels.size(), jobs.size(), Percent(won, jobs.size()));
    if (under.empty()) {
        total += "every level at or above its bound";
    } else {
        total += "under the bound: ";
        for (size_t i = 0; i < under.size(); ++i) total += (i ? ", " : "") + under[i];
    }
    std::printf("%s\n", total.c_str());
    std::fflush(stdout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Timing goes to stderr, so stdout carries only the report.
    std::fprintf(stderr, "%s\n", fmt::format("Playtest: {} runs in {:.1f} s over {} processes", jobs.size(), seconds,
                                             std::min<int>(workers, int(jobs.size()))).c_str());
    return exitCode;
}

}  // namespace Splotter
