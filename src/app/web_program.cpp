// The program in the browser page: the same engine, scenes and modules as the desktop program, but the
// browser drives the frame loop (one step per animation frame, nothing blocks), the thread pool's work
// runs between frames, and the data folder is copied to the browser's storage after it changes.

#include <chrono>
#include <memory>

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

namespace Splotter {
namespace {

// Everything the frames use, on the heap: the browser unwinds main()'s stack when it takes over.
struct WebRun {
    explicit WebRun(const AppOptions& options)
        : options(options),
          started(std::chrono::steady_clock::now()),
          presentation(Presentation::Create(options, started)),
          engine(EngineOptionsFor(options)),
          program(engine, {ProgramModules(), options.environment, options.remoteConfig, options.startLevel,
                           {options.autoplay, options.levels, options.seed}, autoplayRecord, savedOnDisk, {}, nullptr,
                           options.seed, nullptr}) {}

    static Platform::EngineOptions EngineOptionsFor(const AppOptions& options) {
        Platform::EngineOptions engineOptions;
        engineOptions.dataPath = options.dataDir;
        return engineOptions;
    }

    void Start() {
        program.Start();
        presentation->onEvent = Platform::FeedSdlInputEvent;
        lastStep = std::chrono::steady_clock::now();
    }

    void Frame() {
        presentation->PumpEvents();
        // Real time, but a tab in the background (no animation frames) does not leap the game ahead.
        auto now = std::chrono::steady_clock::now();
        float delta = frames == 0 ? FixedStep : std::min(0.1f, std::chrono::duration<float>(now - lastStep).count());
        lastStep = now;
        engine.Step(delta);
        presentation->Draw(engine);
        ++frames;
        // Save packing and cache writes, queued during the step, run now that the frame is drawn.
        bool wrote = engine.Workers().RunPending() > 0;
        // A folder changed by the pool's work, or in any case now and then (preferences and journals
        // are written on the main thread), is copied to the browser's storage.
        if (wrote || frames % SyncEveryFrames == 0) Platform::Web::SyncPersistentFolder();
    }

    static constexpr float FixedStep = 1.0f / 60.0f;
    static constexpr long SyncEveryFrames = 120;

    AppOptions options;
    struct ConsoleLog {
        ConsoleLog() { Platform::Log::AddSink(&sink); }
        Platform::TerminalLogSink sink{false};  // the page's console
    } console;  // first, so that everything after it logs
    std::chrono::steady_clock::time_point started;
    std::shared_ptr<Orvane::Splotter::AutoPlayRecord> autoplayRecord = std::make_shared<Orvane::Splotter::AutoPlayRecord>();
    std::shared_ptr<SavedOnDisk> savedOnDisk = std::make_shared<SavedOnDisk>();
    std::unique_ptr<Presentation> presentation;  // before the engine, as on the desktop
    Platform::Engine engine;
    ProgramAssembly program;
    std::chrono::steady_clock::time_point lastStep;
    long frames = 0;
};

}  // namespace

int RunProgram(const AppOptions& options) {
    auto* run = new WebRun(options);  // lives as long as the page
    run->Start();
    Platform::Web::RunFrameLoop([run] { run->Frame(); });
}

}  // namespace Splotter
