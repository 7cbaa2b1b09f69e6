#include "platform/web/browser.h"

#include <emscripten.h>

#include <vector>

#include "platform/log/log.h"

namespace Platform::Web {
namespace {

std::function<void()> frameFunction;  // the page has one frame loop; the browser holds only a C pointer

void RunFrame() { frameFunction(); }

// One sync in flight at a time; requests during it wait for the next one, which then covers them.
struct SyncQueue {
    bool running = false;
    std::vector<std::function<void(bool)>> inFlight;  // answered when the running sync ends
    std::vector<std::function<void(bool)>> waiting;   // need a sync that starts after they asked
    bool waitingRequested = false;

    void Start() {
        running = true;
        inFlight = std::move(waiting);
        waiting.clear();
        waitingRequested = false;
        EM_ASM({
            FS.syncfs(false, function(error) {
                if (error) console.error("Saving the data folder to the browser's storage failed: " + error);
                Module.ccall("splotter_persistent_folder_synced", null, ["number"], [error ? 0 : 1]);
            });
        });
    }
};
SyncQueue syncs;

}  // namespace

[[noreturn]] void RunFrameLoop(std::function<void()> frame) {
    frameFunction = std::move(frame);
    // 0 frames per second: the browser's animation frame paces the loop. The last argument unwinds
    // the stack now, so nothing after this call runs.
    emscripten_set_main_loop(RunFrame, 0, 1);
    __builtin_unreachable();
}

void StopFrameLoop() { emscripten_cancel_main_loop(); }

void AnnounceExit(int exitCode) {
    EM_ASM({ Module.splotterExitCode = $0; }, exitCode);
}

void AnnounceHeld(long frames) {
    EM_ASM({ Module.splotterHeldFrames = $0; }, frames);
}

FolderLock TakenFolderLock() {
    // storage.js's codes: 0 held, 1 held by another page, 2 no Web Locks here, 3 the request failed.
    const int code = EM_ASM_INT({ return Module.splotterFolderLock === undefined ? 3 : Module.splotterFolderLock; });
    switch (code) {
        case 0: return {DataFolderLock::Outcome::Held, ""};
        case 1: return {DataFolderLock::Outcome::Busy, ""};
        case 2: return {DataFolderLock::Outcome::Unavailable, "the browser offers this page no Web Locks; is it served over https?"};
        default: return {DataFolderLock::Outcome::Unavailable, "the browser refused the page a Web Lock"};
    }
}

void AnnounceRefusal(const std::string& message, int exitCode) {
    EM_ASM(
        {
            if (Module.splotterRefused) Module.splotterRefused(UTF8ToString($0));
            Module.splotterExitCode = $1;
        },
        message.c_str(), exitCode);
}

double SincePageLoadMs() { return emscripten_get_now(); }

std::string PersistentFolder() { return "/data"; }

void SyncPersistentFolder(std::function<void(bool)> done) {
    if (done) syncs.waiting.push_back(std::move(done));
    syncs.waitingRequested = true;
    if (!syncs.running) syncs.Start();
}

}  // namespace Platform::Web

extern "C" EMSCRIPTEN_KEEPALIVE void splotter_persistent_folder_synced(int ok) {
    using Platform::Web::syncs;
    auto answered = std::move(syncs.inFlight);
    syncs.inFlight.clear();
    syncs.running = false;
    if (!ok) Platform::Log::Error("The data folder could not be saved to the browser's storage");
    for (auto& done : answered) done(ok != 0);
    if (syncs.waitingRequested) syncs.Start();
}
