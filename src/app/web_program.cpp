// The program in the browser page: the same engine, scenes and modules as the desktop program, but the
// browser drives the frame loop (one step per animation frame, nothing blocks), the thread pool's work
// runs between frames, and the data folder is copied to the browser's storage after it changes.

#include <chrono>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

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
        // Real time, but a tab in the background (no animation frames) does not leap the game ahead.
        // A run of a set number of frames steps on the fixed step, so frame N is the same moment of the
        // game as the desktop's frame N (the browser test compares the two).
        auto now = std::chrono::steady_clock::now();
        float delta = frames == 0 || options.frames ? FixedStep : std::min(0.1f, std::chrono::duration<float>(now - lastTurn).count());
        if (frames > 0)
            frameTimes.Add(std::chrono::duration<double, std::milli>(now - lastTurn).count());
        lastTurn = now;
        engine->Step(delta);
        presentation->Draw(*engine);
        if (frames == 0)
            std::printf("%s\n", fmt::format("First frame drawn {0:.0f} ms after the page began loading", Platform::Web::SincePageLoadMs()).c_str());
        ++frames;
        // Save packing and cache writes, queued during the step, run now that the frame is drawn.
        bool wrote = engine->Workers().RunPending() > 0;
        // A folder changed by the pool's work, or in any case now and then (preferences and journals
        // are written on the main thread), is copied to the browser's storage.
        if (wrote || frames % SyncEveryFrames == 0) Platform::Web::SyncPersistentFolder();
        if (engine->App().quitRequested) Finish();
        else if (options.frames && frames >= *options.frames) Hold();
    }

private:
    // The set number of frames has run: the last one stays on the canvas for a screenshot, and the
    // page says so. Nothing is torn down, so the picture is not cleared under it.
    void Hold() {
        finished = true;
        Platform::Web::StopFrameLoop();
        std::printf("%s\n", fmt::format("Held at frame {0}", frames).c_str());
        Platform::Web::AnnounceHeld(frames);
    }

    // The game asked to quit (the bot's levels are over): the same ending as the desktop's, with the
    // last copy to storage confirmed before the run is declared over.
    void Finish() {
        finished = true;
        Platform::Web::StopFrameLoop();
        program.reset();
        engine.reset();  // disposing writes the last save (the pool runs inline)
        presentation.reset();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fputs(RunSummary(options.autoplay ? autoplayRecord.get() : nullptr, *savedOnDisk, frameTimes.Summary(), false)
                       .c_str(),
                   stdout);
        int exitCode = savedOnDisk->lastWriteFailed ? ExitCodeSaveFailed : 0;
        Platform::Web::SyncPersistentFolder([exitCode, frames = frames, seconds](bool stored) {
            std::printf("%s\n", fmt::format("Run over: {0} frames in {1:.3f} s", frames, seconds).c_str());
            Platform::Web::AnnounceExit(stored ? exitCode : ExitCodeSaveFailed);
        });
    }

    static constexpr float FixedStep = 1.0f / 60.0f;
    static constexpr long SyncEveryFrames = 120;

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
    long frames = 0;
    bool finished = false;
};

}  // namespace

int RunProgram(const AppOptions& options) {
    auto* run = new WebRun(options);  // lives as long as the page
    run->Start();
    Platform::Web::RunFrameLoop([run] { run->Frame(); });
}

}  // namespace Splotter
