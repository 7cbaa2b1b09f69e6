#pragma once
// The page runs one thread and may not block it: the browser calls us once per animation frame, and
// the data folder lives in memory, copied to and from the browser's IndexedDB (Emscripten's IDBFS).
// storage.js mounts the folder and loads it from IndexedDB before main() runs, once the page holds
// the folder's lock.

#include <functional>
#include <string>

#include "platform/engine.h"

namespace Platform::Web {

// Hands the thread to the browser: `frame` runs once per animation frame from then on. Never returns
// (the call stack is unwound and main()'s locals must not be relied on: keep what `frame` uses on the heap).
[[noreturn]] void RunFrameLoop(std::function<void()> frame);

// Ends the frame loop after the current frame.
void StopFrameLoop();

// Tells the page the program is over: Module.splotterExitCode is set (the browser test reads it).
void AnnounceExit(int exitCode);

// Tells the page the frame loop stopped after `frames` frames with the last one still drawn
// (Module.splotterHeldFrames is set).
void AnnounceHeld(long frames);

// The data folder's lock as storage.js found it before main(): a Web Lock of the origin, held by the
// first page for as long as it lives; a second page of the same origin finds it Busy and has read
// nothing from storage. `problem` says why when it is Unavailable.
struct FolderLock {
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Unavailable;
    std::string problem;
};
FolderLock TakenFolderLock();

// Tells the page the program refused to start: `message` goes to Module.splotterRefused (the page
// shows it) and Module.splotterExitCode is set.
void AnnounceRefusal(const std::string& message, int exitCode);

// Milliseconds since the page began loading (the browser's navigation start).
double SincePageLoadMs();

// The folder storage.js mounted over IndexedDB ("/data").
std::string PersistentFolder();

// Starts copying the folder to IndexedDB. A sync asked for while one is in flight runs once that one
// ends, so the last state always reaches storage. `done(ok)` runs on the main thread when the copy
// holding everything written before this call has completed.
void SyncPersistentFolder(std::function<void(bool ok)> done = {});

}  // namespace Platform::Web
