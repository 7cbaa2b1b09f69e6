#include "app/level_bench.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/modules.h"
#include "app/scenes.h"
#include "game/splotter.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Splotter {
namespace {

using Orvane::Splotter::Lab::LabRun;

// The whole program as a headless run with `--level N` would build it, with the lab's probe.
class ProgramBench final : public Orvane::Splotter::Lab::ILevelBench {
public:
    ProgramBench(const AppOptions& options, int level, const std::filesystem::path& dataDir)
        : lab(std::make_shared<LabRun>(LabRun{.probe = true})),
          engine(Platform::EngineOptions{.dataPath = dataDir}),
          program(engine, {ProgramModules(), options.environment, options.remoteConfig, level, {}, nullptr, nullptr, {}, nullptr, options.seed, lab}) {
        program.Start();
    }

    void Step() override {
        engine.Step(1.0f / 60.0f);
        // The solver forks between steps, and a fork copies only this thread: a worker caught holding a
        // lock (the config cache's write at start-up, a log line) would leave the copy waiting for ever.
        engine.Workers().WaitIdle();
        ++frames;
    }
    long Frame() const override { return frames; }
    Orvane::Splotter::Lab::ILabProbe* Probe() override { return lab->published; }

private:
    std::shared_ptr<LabRun> lab;
    Platform::Engine engine;
    ProgramAssembly program;
    long frames = 0;
};

unsigned Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return unsigned(std::max(1, CPU_COUNT(&set)));
}

}  // namespace

int SolveLevels(const AppOptions& options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "splotter-solve-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "splotter: no throw-away data folder for the solver could be made\n");
        return 1;
    }
    const std::filesystem::path root = pattern;
    // Errors while a level boots are shown once; the solver silences the log after that.
    Platform::TerminalLogSink errors(isatty(STDERR_FILENO) != 0, Platform::LogLevel::Error);
    Platform::Log::AddSink(&errors);

    Orvane::Splotter::Lab::SolverLimits limits;
    limits.sideBySide = Cores();
    auto boot = [&options, &root](int level) -> std::unique_ptr<Orvane::Splotter::Lab::ILevelBench> {
        auto folder = root / ("level-" + std::to_string(level) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        return std::make_unique<ProgramBench>(options, level, folder);
    };
    const int exitCode = Orvane::Splotter::Lab::SolveLevels(options.solveLevel, boot, limits, stdout);

    Platform::Log::RemoveSink(&errors);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return exitCode;
}

}  // namespace Splotter
