// The program in the browser page: the same engine, scenes and modules as the desktop program, but the
// browser drives the frame loop (each animation frame runs the fixed steps its time holds; nothing
// blocks), the thread pool's work runs between steps, and the data folder is copied to the browser's
// storage after it changes.

#include <chrono>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "app/frame_loop.h"
#include "app/modules.h"
#include "app/presentation.h"
#include "app/program.h"
#include "app/run_summary.h"
#include "app/scenes.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl.h"
#include "platform/web.h"
#include "tools/tools.h"

namespace Splotter {
namespace {

// Everything the frames use, on the heap: the browser unwinds main()'s stack when it takes over.
class WebRun {
public:
    explicit WebRun(const AppOptions& options) : options(options) {
        Platform::Log::AddSink(&console);
        // Made before the engine and gone after it, as on the desktop.
        presentation = Presentation::Create(options, started);
        Platform::EngineOptions engineOptions;
        engineOptions.dataPath = options.dataDir;
        engine = std::make_unique<Platform::Engine>(engineOptions);
        program = std::make_unique<ProgramAssembly>(
            *engine, LoaderSetup{ProgramModules(), options.environment, options.remoteConfig, options.startLevel,
                                 {options.autoplay, options.levels, options.seed}, autoplayRecord, savedOnDisk, {}, nullptr,
                                 options.seed, nullptr});
    }

    void Start() {
        program->Start();
        presentation->onEvent = Platform::FeedSdlInputEvent;
        lastTurn = std::chrono::steady_clock::now();
    }

    void Frame() {
        if (finished) return;
        presentation->PumpEvents();
        // Fixed steps, as many as the frame's real time holds (the first frame one): the game plays
        // as on the desktop's fixed step however long the browser's frames are. A run of a set number
        // of frames stops at exactly that step, so step N is the same moment as the desktop's frame N
        // (the browser test compares the two).
        auto now = std::chrono::steady_clock::now();
        int due = steps == 0 ? 1 : stepsDue.For(std::chrono::duration<double>(now - lastTurn).count());
        if (steps > 0) frameTimes.Add(std::chrono::duration<double, std::milli>(now - lastTurn).count());
        lastTurn = now;
        if (options.frames) due = int(std::min<long>(due, *options.frames - steps));
        const StepsRun run = RunSteps(*engine, due);
        steps += run.steps;
        if (run.steps > 0) presentation->Draw(*engine);
        if (!firstDrawn) {
            firstDrawn = true;
            std::printf("%s\n", fmt::format("First frame drawn {0:.0f} ms after the page began loading", Platform::Web::SincePageLoadMs()).c_str());
        }
        ++frames;
        // A folder changed by the pool's work, or in any case now and then (preferences and journals
        // are written on the main thread), is copied to the browser's storage.
        if (run.worked || frames % SyncEveryFrames == 0) Platform::Web::SyncPersistentFolder();
        if (engine->App().quitRequested) Finish();
        else if (options.frames && steps >= *options.frames) Hold();
    }

private:
    // The set number of frames has run: the last one stays on the canvas for a screenshot, and the
    // page says so. Nothing is torn down, so the picture is not cleared under it.
    void Hold() {
        finished = true;
        Platform::Web::StopFrameLoop();
        std::printf("%s\n", fmt::format("Held at frame {0}", steps).c_str());
        Platform::Web::AnnounceHeld(steps);
    }

    // The game asked to quit (the bot's levels are over): the same ending as the desktop's, with the
    // last copy to storage confirmed before the run is declared over.
    void Finish() {
        finished = true;
        Platform::Web::StopFrameLoop();
        program.reset();
        engine.reset();  // disposing writes the last save (the pool runs inline)
        // The presentation stays with the page, so the last frame stays on the canvas (the browser
        // test's picture of the last result window).
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(RunSummary(options.autoplay ? autoplayRecord.get() : nullptr, *savedOnDisk, frameTimes.Summary(), false)
                       .c_str(),
                   stdout);
        int exitCode = savedOnDisk->lastWriteFailed ? ExitCodeSaveFailed : 0;
        Platform::Web::SyncPersistentFolder([exitCode, steps = steps, seconds](bool stored) {
            std::printf("%s\n", fmt::format("Run over: {0} frames in {1:.3f} s", steps, seconds).c_str());
            Platform::Web::AnnounceExit(stored ? exitCode : ExitCodeSaveFailed);
        });
    }

    static constexpr long SyncEveryFrames = 120;  // animation frames

    AppOptions options;
    Platform::TerminalLogSink console{false};  // the page's console
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::shared_ptr<Orvane::Splotter::AutoPlayRecord> autoplayRecord = std::make_shared<Orvane::Splotter::AutoPlayRecord>();
    std::shared_ptr<SavedOnDisk> savedOnDisk = std::make_shared<SavedOnDisk>();
    std::unique_ptr<Presentation> presentation;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<ProgramAssembly> program;
    Orvane::Tools::FrameTimeStats frameTimes{SlowFrameMs};
    std::chrono::steady_clock::time_point lastTurn;
    FrameSteps stepsDue;
    long steps = 0;   // fixed steps run: the desktop's frames
    long frames = 0;  // animation frames
    bool firstDrawn = false;
    bool finished = false;
};

}  // namespace

int RunProgram(const AppOptions& options) {
    // Before anything writes the folder: a second page of the origin has read nothing of it either.
    const auto lock = Platform::Web::TakenFolderLock();
    if (auto refusal = FolderRefusal(lock.outcome, lock.problem, options.dataDir)) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        Platform::Web::AnnounceRefusal(*refusal, ExitCodeFolderInUse);
        return ExitCodeFolderInUse;
    }
    auto* run = new WebRun(options);  // lives as long as the page
    run->Start();
    Platform::Web::RunFrameLoop([run] { run->Frame(); });
}

}  // namespace Splotter
