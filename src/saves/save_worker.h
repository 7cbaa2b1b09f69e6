#pragma once
// Writes saves off the main thread.
//
// Design note. Write() takes a sequence number on the main thread and queues the packing (ToJson, BSON,
// AES) on the engine's thread pool. The finished bytes are written by the same worker inside the
// writer's lock, the local channel then the remote one, so two writes never touch "save.dat" at once;
// the file work (with its fsync) stays off the frame. A save whose number is below the last one
// written is dropped there, so the file always ends with the newest requested state whatever order
// the pool finishes in. The outcome is handed back to the main thread through the dispatcher.
// Disposing waits for saves still in flight, so the last requested state reaches the disk at exit.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/di.h"
#include "platform/engine.h"
#include "platform/util.h"
#include "saves/save_data.h"
#include "saves/save_io.h"
#include "saves/save_parser.h"

namespace Corvid::Saves {

class ISaveWorker {
public:
    virtual ~ISaveWorker() = default;
    // Returns at once; the work continues in the background.
    virtual void Write(const SaveData& saveData) = 0;
};

class SaveWorker final : public ISaveWorker, public Platform::IDisposable {
public:
    SaveWorker(const SaveChannels& channels, const ISavePacker& packer, const ISaveParser& parser,
               Platform::ThreadPool& pool, Platform::MainThreadDispatcher& mainThread);
    ~SaveWorker() override;

    void Write(const SaveData& saveData) override;
    void Dispose() override { WaitIdle(); }

    // Blocks until every queued save is written or dropped (tests, shutdown).
    void WaitIdle();
    // Raised on the main thread after each save: its number and whether both channels took it.
    Platform::Event<std::uint64_t, bool> Written;

private:
    void Finish(Platform::Lifetime::Token self, std::uint64_t sequence, bool dropped, bool success);

    ISaveIoWorker& localWorker;
    ISaveIoWorker& remoteWorker;
    const ISavePacker& packer;
    const ISaveParser& parser;
    Platform::ThreadPool& pool;
    Platform::MainThreadDispatcher& mainThread;
    std::mutex lockingObject;        // held while a save touches the channels
    std::uint64_t lastRequested = 0; // main thread
    std::uint64_t lastWritten = 0;   // under lockingObject
    std::mutex flightMutex;
    std::condition_variable flightDone;
    int inFlight = 0;
    // Taken on the main thread with each write and carried through the pool back to the main thread,
    // where the outcome is dropped if we are gone.
    Platform::Lifetime lifetime;
};

}  // namespace Corvid::Saves
