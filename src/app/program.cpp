#include "app/program.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <fmt/format.h>
#include <thread>

#include "app/level_bench.h"
#include "app/modules.h"
#include "app/playtest.h"
#include "app/presentation.h"
#include "app/run_summary.h"
#include "app/scenes.h"
#include "configs/configs.h"
#include "core/flow/flow.h"
#include "core/core.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl.h"
#include "tools/tools.h"

namespace Splotter {
namespace {

volatile std::sig_atomic_t interrupted = 0;

// The main thread's CPU time in milliseconds: a headless step costs what it computes, not what the
// machine's other work makes it wait.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The built-in level configs against the shipped area templates.
int ValidateLevels(const AppOptions& options) {
    Platform::TerminalLogSink terminal(isatty(STDOUT_FILENO) != 0);
    Platform::Log::AddSink(&terminal);
    int exitCode = 0;
    {
        Platform::EngineOptions engineOptions;
        engineOptions.dataPath = options.dataDir;
        Platform::Engine engine(engineOptions);
        auto components = ProgramComponents(engine);
        Platform::TemplateBuilder templates(components, engine.GetResources());

        using namespace Corvid::Configs;
        ConfigFetcher builtIn(std::make_unique<Resources::ResourcesConfigWrapper>(engine.GetResources()));
        builtIn.StartFetching();
        for (int i = 0; i < 10 && !builtIn.IsLoaded(); ++i) engine.Step(1.0f / 60.0f);
        std::string order = "{}", levels = "[]";
        try {
            order = builtIn.GetConfigOf("levels_order");
            levels = builtIn.GetMultiConfigOf("level_");
        } catch (const std::exception& e) {
            Platform::Log::Error(std::string("Built-in level configs unreadable: ") + e.what());
            exitCode = 1;
        }
        auto& resources = engine.GetResources();
        auto gameChecks = [&resources](const Orvane::Levels::LevelConfigList& configs, const std::vector<nlohmann::json>& areas) {
            using namespace Orvane::Splotter;
            auto palette = Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings");
            auto mixing = Platform::LoadSettingsAsset<MixingSettings>(resources, "Settings/MixingSettings");
            auto rotation = Platform::LoadSettingsAsset<ChartRotationSettings>(resources, "Settings/ChartRotationSettings");
            auto environments = Platform::LoadSettingsAsset<LevelsEnvironmentSettings>(resources, "Settings/LevelsEnvironmentSettings");
            auto divisions = Platform::LoadSettingsAsset<DivisionSettings>(resources, "Settings/DivisionSettings");
            return FindGameContentErrors(configs, areas, {*palette, *mixing, *rotation, *environments, divisions.get()});
        };
        auto report = Orvane::Levels::CheckShippedLevels(order, levels, templates, resources, gameChecks);
        Platform::Log::Info(report);
        if (Orvane::Levels::PrefabLevelsValidator::HasErrors(report)) exitCode = 1;
    }
    Platform::Log::RemoveSink(&terminal);
    return exitCode;
}

// The recorded run's input: every press and release fed to the game, with the step it came before.
class InputRecorder {
public:
    explicit InputRecorder(const AppOptions& options) : record{options.seed, BuildName(options), PlatformName(options), options.startLevel} {
        Platform::ObservePointerFeed([this](Platform::PointerDevice device, Platform::PointerPhase phase, glm::vec2 point) {
            if (phase == Platform::PointerPhase::Move) return;
            if (record.events.size() >= Orvane::Splotter::Lab::MaxRunRecordEvents) {
                if (!full) Platform::Log::Warning("The record is full: later pointer events are not kept, and a replay ends differently");
                full = true;
                return;
            }
            record.events.push_back({frame, phase == Platform::PointerPhase::Down, point.x, point.y,
                                     device == Platform::PointerDevice::Touchscreen});
        });
    }
    ~InputRecorder() { Platform::ObservePointerFeed({}); }
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void BeforeStep(long step) { frame = step; }  // what is fed from now on comes before this step
    Orvane::Splotter::Lab::RunRecord& Record() { return record; }

private:
    static std::string BuildName(const AppOptions& options) {
        return options.environment.build == Corvid::BuildType::Debug ? "debug" : "release";
    }
    static std::string PlatformName(const AppOptions& options) {
        switch (options.environment.platform) {
            case Corvid::PlatformType::Editor: return "editor";
            case Corvid::PlatformType::IOS: return "ios";
            default: return "android";
        }
    }

    Orvane::Splotter::Lab::RunRecord record;
    long frame = 0;
    bool full = false;  // the record holds as many events as a record file may
};

// A replay's events, each fed just before the step it was recorded for.
class InputReplay {
public:
    explicit InputReplay(const Orvane::Splotter::Lab::RunRecord& record) : record(record) {}
    void BeforeStep(long step) {
        for (; next < record.events.size() && record.events[next].frame <= step; ++next) {
            const auto& e = record.events[next];
            Platform::FeedPointer(e.touch ? Platform::PointerDevice::Touchscreen : Platform::PointerDevice::Mouse,
                                  e.down ? Platform::PointerPhase::Down : Platform::PointerPhase::Up, {e.x, e.y});
        }
    }

private:
    const Orvane::Splotter::Lab::RunRecord& record;
    size_t next = 0;
};

}  // namespace

int RunProgram(const AppOptions& options) {
    if (options.validateLevels) return ValidateLevels(options);  // reads only the shipped resources
    if (options.playtest) return RunPlaytest(options);  // every run over a throw-away folder of its own
    if (options.solveLevels) return SolveLevels(options);        // its own throw-away data folders
    // Attached first, so that taking the lock can say what it moved aside.
    Platform::TerminalLogSink terminal(isatty(STDOUT_FILENO) != 0);
    Platform::Log::AddSink(&terminal);
    struct Detach {
        Platform::TerminalLogSink* sink;
        ~Detach() { Platform::Log::RemoveSink(sink); }
    } detach{&terminal};
    // Before anything reads or writes the folder: two programs on one save would overwrite each other.
    Platform::DataFolderLock folderLock(options.dataDir);
    if (folderLock.State() == Platform::DataFolderLock::Outcome::Busy) {
        std::fprintf(stderr, "splotter: the data folder %s is in use by another splotter; exiting\n", options.dataDir.c_str());
        return ExitCodeFolderInUse;
    }
    // Without the lock nothing guards the save against a second program: refuse as for one.
    if (folderLock.State() == Platform::DataFolderLock::Outcome::Unavailable) {
        std::fprintf(stderr, "splotter: the data folder %s cannot be locked (%s); exiting\n", options.dataDir.c_str(),
                     folderLock.Problem().c_str());
        return ExitCodeFolderInUse;
    }
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });

    auto started = std::chrono::steady_clock::now();
    long frames = 0;
    int exitCode = 0;
    auto autoplayRecord = std::make_shared<Orvane::Splotter::AutoPlayRecord>();
    auto savedOnDisk = std::make_shared<SavedOnDisk>();
    // A window's frames over 1.5 frames at 60 fps are counted; a fixed histogram whatever the run's length.
    Orvane::Tools::FrameTimeStats frameTimes(SlowFrameMs);
    bool windowed = false;
    {
        // Made before the engine and gone after it, so sounds stopping at shutdown still find their device.
        auto presentation = Presentation::Create(options, started);
        Platform::EngineOptions engineOptions;
        engineOptions.dataPath = options.dataDir;
        Platform::Engine engine(engineOptions);
        // "Splash" comes first and hands over to "Loader", which holds the container.
        // A replay lists the levels it plays as the bot would, from the same record.
        auto lab = options.replay ? std::make_shared<Orvane::Splotter::Lab::LabRun>(Orvane::Splotter::Lab::LabRun{.ledger = true}) : nullptr;
        ProgramAssembly program(engine, {ProgramModules(), options.environment, options.remoteConfig, options.startLevel,
                                         {options.autoplay, options.levels, options.seed}, autoplayRecord, savedOnDisk, {}, nullptr,
                                         options.seed, lab});
        std::optional<InputRecorder> recorder;
        if (options.record) recorder.emplace(options);
        std::optional<InputReplay> replay;
        if (options.replay) replay.emplace(*options.replay);
        if (!options.quality.empty()) engine.Quality().UseForRun(Platform::QualityIndexOf(options.quality));
        presentation->UseQuality(engine.Quality(), options.quality.empty());
        program.Start();
        // A replay ignores live input: the window still closes, but no press reaches the game.
        if (!replay) presentation->onEvent = Platform::FeedSdlInputEvent;

        constexpr float fixedStep = 1.0f / 60.0f;
        windowed = presentation->Windowed();
        // Recorded and replayed runs step on the fixed step in a window too, so frame N is the same
        // moment of the game in both.
        const bool fixedInWindow = recorder || replay;
        const long lastFrame = options.replay ? options.replay->frames : 0;
        auto frameStart = std::chrono::steady_clock::now();
        auto lastStep = frameStart;
        auto lastTurn = frameStart;
        double lastCpu = windowed ? 0.0 : ThreadCpuMs();
        while (!interrupted && !engine.App().quitRequested && (!options.frames || frames < *options.frames) &&
               (!replay || frames < lastFrame)) {
            if (recorder) recorder->BeforeStep(frames);
            if (!presentation->PumpEvents()) engine.App().Quit();
            float delta = fixedStep;
            if (presentation->Windowed() && !fixedInWindow) {
                // Real time, but a stall (a dragged window, a debugger) does not leap the game ahead.
                auto now = std::chrono::steady_clock::now();
                delta = std::min(0.1f, std::chrono::duration<float>(now - lastStep).count());
                if (frames == 0) delta = fixedStep;
                lastStep = now;
            }
            if (replay) replay->BeforeStep(frames);
            if (recorder) recorder->BeforeStep(frames + 1);  // what the step feeds, the next step sees
            engine.Step(delta);
            if (!windowed) {
                // One clock read a frame: the CPU time since the last read is this turn of the loop,
                // whose only work headless is the step.
                const double cpuNow = ThreadCpuMs();
                frameTimes.Add(cpuNow - lastCpu);
                lastCpu = cpuNow;
            }
            presentation->Draw(engine);
            ++frames;
            const auto worked = std::chrono::steady_clock::now();
            // Start-up waits for the config fetch (a worker thread) on the wall clock; quick headless
            // frames would race past it, so until the game scene is in, each leaves it a moment.
            if (options.headless && !engine.Scenes().GetSceneByName(Corvid::Flow::Scenes::Game))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Until the game scene is in (for a second at most), start-up frames are not paced: they
            // draw nothing new (the still splash) and a paced one would only add its wait to the start.
            const bool startingUp = !engine.Scenes().GetSceneByName(Corvid::Flow::Scenes::Game) &&
                                    std::chrono::steady_clock::now() - started < std::chrono::seconds(1);
            if (!options.headless && startingUp) {
                // As headless: the config fetch's wait is on the wall clock, so each leaves it a moment.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                frameStart = std::chrono::steady_clock::now();
            }
            if (!options.headless && !startingUp) {
                // Pace to the target frame rate ourselves (vsync cannot be relied on), on a fixed
                // schedule so oversleeping does not add up; a frame more than one budget late
                // starts a new schedule instead of rushing to catch up.
                auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(1.0 / std::max(1, engine.App().targetFrameRate)));
                frameStart += budget;
                auto now = std::chrono::steady_clock::now();
                if (frameStart + budget < now)
                    frameStart = now;
                else
                    std::this_thread::sleep_until(frameStart);
            }
            if (windowed) {
                // The real length of this turn of the loop: events, step, drawing and the pacing wait.
                auto now = std::chrono::steady_clock::now();
                const double turnMs = std::chrono::duration<double, std::milli>(now - lastTurn).count();
                frameTimes.Add(turnMs);
                presentation->FrameTimed(std::chrono::duration<double, std::milli>(worked - lastTurn).count(), turnMs);
                lastTurn = now;
            }
        }
        if (options.screenshot && !presentation->SaveScreenshot(*options.screenshot)) exitCode = 1;
        if (recorder) {
            recorder->Record().frames = frames;
            if (!Orvane::Splotter::Lab::WriteRunRecord(*options.record, recorder->Record())) {
                Platform::Log::Error("The run's record could not be written to " + options.record->string());
                exitCode = 1;
            }
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fputs(RunSummary(options.autoplay || options.replay ? autoplayRecord.get() : nullptr, *savedOnDisk,
                          frameTimes.Summary(), !windowed)
                   .c_str(),
               stdout);
    // A run that could not keep its progress is not a success, whatever it printed.
    if (savedOnDisk->lastWriteFailed && exitCode == 0) exitCode = ExitCodeSaveFailed;
    std::printf("%s\n", fmt::format("Run over: {0} frames in {1:.3f} s", frames, seconds).c_str());
    return exitCode;
}

}  // namespace Splotter
