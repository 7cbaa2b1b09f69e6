#include "app/program.h"

#include <chrono>
#include <cstdio>
#include <csignal>
#include <fmt/format.h>
#include <thread>

#include "app/frame_loop.h"
#include "app/level_bench.h"
#include "app/modules.h"
#include "app/playtest.h"
#include "app/presentation.h"
#include "app/run_summary.h"
#include "app/scenes.h"
#include "configs/configs.h"
#include "flow/flow.h"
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

// The built-in level configs against the shipped area templates.
int ValidateLevels(const AppOptions& options) {
    TerminalLog log;
    int exitCode = 0;
    {
        Platform::EngineOptions engineOptions;
        engineOptions.dataPath = options.dataDir;
        Platform::Engine engine(engineOptions);
        auto components = ProgramComponents(engine);
        Platform::TemplateBuilder templates(components, engine.GetResources());

        using namespace Corvid::Configs;
        ConfigFetcher builtIn(BuiltInConfigTexts(engine.GetResources()));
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
            return Orvane::Splotter::FindShippedGameContentErrors(configs, areas, resources);
        };
        auto report = Orvane::Levels::CheckShippedLevels(order, levels, templates, resources, gameChecks);
        Platform::Log::Info(report);
        if (Orvane::Levels::LevelReportHasErrors(report)) exitCode = 1;
    }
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

// Steps and draws until the run is over: interrupted, quit, at the frame count asked for, or at the
// end of the replay. Returns the frames stepped.
long RunFrames(Platform::Engine& engine, Presentation& presentation, const AppOptions& options, InputRecorder* recorder,
               InputReplay* replay, Orvane::Tools::FrameTimeStats& frameTimes) {
    const auto start = LoopClock::now();
    const bool windowed = presentation.Windowed();
    // Recorded and replayed runs step on the fixed step in a window too, so frame N is the same
    // moment of the game in both.
    StepClock steps(windowed && !recorder && !replay, start);
    FramePacer pacer(start);
    TurnTimer timer(frameTimes, windowed, start);
    const long lastFrame = options.replay ? options.replay->frames : 0;
    long frames = 0;
    while (!interrupted && !engine.App().quitRequested && (!options.frames || frames < *options.frames) &&
           (!replay || frames < lastFrame)) {
        if (recorder) recorder->BeforeStep(frames);
        if (!presentation.PumpEvents()) engine.App().Quit();
        const float delta = steps.Next(frames);
        if (replay) replay->BeforeStep(frames);
        if (recorder) recorder->BeforeStep(frames + 1);  // what the step feeds, the next step sees
        engine.Step(delta);
        timer.AfterStep();
        presentation.Draw(engine);
        ++frames;
        timer.Worked();
        const bool gameIn = engine.Scenes().GetSceneByName(Corvid::Flow::Scenes::Game) != nullptr;
        // Until the game scene is in (for a second at most in a window), start-up frames are not
        // paced: they draw nothing new (the still splash), and a paced one would only add its wait
        // to the start.
        const bool startingUp = !gameIn && (options.headless || LoopClock::now() - start < std::chrono::seconds(1));
        if (!options.headless && startingUp) pacer.Restart();
        if (!options.headless && !startingUp) pacer.Wait(engine.App().targetFrameRate);
        if (auto turn = timer.AfterTurn()) presentation.FrameTimed(turn->workMs, turn->turnMs);
    }
    return frames;
}

// The run's record with its length; false (logged) when it could not be written.
bool KeepRecord(InputRecorder& recorder, long frames, const std::filesystem::path& file) {
    recorder.Record().frames = frames;
    if (Orvane::Splotter::Lab::WriteRunRecord(file, recorder.Record())) return true;
    Platform::Log::Error("The run's record could not be written to " + file.string());
    return false;
}

// What a run prints when it is over, and its exit code: a run that could not keep its progress is
// not a success, whatever it printed.
int Summarize(const AppOptions& options, const Orvane::Splotter::AutoPlayRecord& autoplay, const SavedOnDisk& saved,
              const Orvane::Tools::FrameTimeStats& frameTimes, bool windowed, long frames, LoopClock::time_point started,
              int exitCode) {
    double seconds = std::chrono::duration<double>(LoopClock::now() - started).count();
    std::fputs(RunSummary(options.autoplay || options.replay ? &autoplay : nullptr, saved, frameTimes.Summary(), !windowed)
                   .c_str(),
               stdout);
    if (saved.lastWriteFailed && exitCode == 0) exitCode = ExitCodeSaveFailed;
    std::printf("%s\n", fmt::format("Run over: {0} frames in {1:.3f} s", frames, seconds).c_str());
    return exitCode;
}

}  // namespace

int RunProgram(const AppOptions& options) {
    if (options.validateLevels) return ValidateLevels(options);  // reads only the shipped resources
    if (options.playtest) return RunPlaytest(options);  // every run over a throw-away folder of its own
    if (options.solveLevels) return SolveLevels(options);        // its own throw-away data folders
    TerminalLog log;  // attached first, so that taking the lock can say what it moved aside
    // Before anything reads or writes the folder.
    Platform::DataFolderLock folderLock(options.dataDir);
    if (auto refused = RefusedFolder(folderLock, options.dataDir)) return *refused;
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });

    auto started = LoopClock::now();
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
        windowed = presentation->Windowed();
        frames = RunFrames(engine, *presentation, options, recorder ? &*recorder : nullptr, replay ? &*replay : nullptr,
                           frameTimes);
        if (options.screenshot && !presentation->SaveScreenshot(*options.screenshot)) exitCode = 1;
        if (options.frameDump && !presentation->DumpFrame(*options.frameDump)) exitCode = 1;
        std::fputs(presentation->PlayedWork().c_str(), stdout);
        if (recorder && !KeepRecord(*recorder, frames, *options.record)) exitCode = 1;
    }
    return Summarize(options, *autoplayRecord, *savedOnDisk, frameTimes, windowed, frames, started, exitCode);
}

}  // namespace Splotter
