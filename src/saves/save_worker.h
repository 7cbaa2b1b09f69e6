#pragma once
// Writes saves off the main thread.
//
// Design note. Only the newest state matters: at most one save is being written and one waits. Write()
// takes a sequence number on the main thread and puts the model in the waiting slot, replacing any
// model already waiting there (that request is never written, and no Written event names it). One
// drain task on the engine's thread pool packs (ToJson, BSON, AES) and writes the waiting model, the
// local channel then the remote one inside the writer's lock, then takes the next one, until the slot
// is empty. However slow the disk, a save requested now is on it within two write times, and the file
// always ends with the newest requested state. The outcome is handed back to the main thread through
// the dispatcher. Disposing waits for the save in flight and the one waiting, so the last requested
// state reaches the disk at exit.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/async.h"
#include "platform/di.h"
#include "platform/util.h"
#include "saves/disk_report.h"
#include "saves/save_data.h"

namespace Platform {
class IStorageSync;
}

namespace Corvid::Saves {

class ISaveIoWorker;
class ISavePacker;
class ISaveParser;
struct SaveChannels;

class ISaveWorker {
public:
    virtual ~ISaveWorker() = default;
    // Returns at once; the work continues in the background.
    virtual void Write(const SaveData& saveData) = 0;
};

class SaveWorker final : public ISaveWorker, public ISaveDiskReport, public Platform::IDisposable {
public:
    SaveWorker(const SaveChannels& channels, const ISavePacker& packer, const ISaveParser& parser,
               Platform::ThreadPool& pool, Platform::MainThreadDispatcher& mainThread, Platform::IStorageSync& storage);
    ~SaveWorker() override;

    void Write(const SaveData& saveData) override;
    void Dispose() override { WaitIdle(); }

    // Blocks until the save in flight and the one waiting are written (tests, shutdown).
    void WaitIdle() override;
    // Made durable means by the storage sync; fully succeeded, that both channels took it and the sync did.
    Platform::Sink<std::uint64_t, bool> Written() override { return written; }
    DiskState OnDisk() const override {
        std::lock_guard lock(slotMutex);
        return onDisk;
    }

private:
    struct Pending {
        std::uint64_t sequence = 0;
        ModelPtr model;
    };
    // Pool thread: writes what waits until nothing does.
    void Drain(Platform::Lifetime::Token self);
    bool WriteNow(const Pending& save);
    void Report(Platform::Lifetime::Token self, std::uint64_t sequence, bool success);

    // Main thread: the storage syncs started for written saves. It outlives us while one is in flight
    // (it holds itself), so a sync ending late finds it and drops the outcome.
    struct Syncs : std::enable_shared_from_this<Syncs> {
        explicit Syncs(Platform::Lifetime::Token worker) : worker(std::move(worker)) {}
        Platform::Lifetime::Token worker;
        Platform::Event<std::uint64_t, bool>* written = nullptr;
        int inFlight = 0;
        std::shared_ptr<Syncs> held;
    };
    // What one sync reports when it ends: plain and two words long, so the callback made for it fits
    // in the function's own buffer and a save's report allocates nothing.
    struct SyncWait {
        Syncs* syncs;
        std::uint64_t sequence : 63;
        std::uint64_t success : 1;
    };
    static void Synced(SyncWait wait, bool synced);

    ISaveIoWorker& localWorker;
    ISaveIoWorker& remoteWorker;
    const ISavePacker& packer;
    const ISaveParser& parser;
    Platform::ThreadPool& pool;
    Platform::MainThreadDispatcher& mainThread;
    Platform::IStorageSync& storage;
    std::mutex lockingObject;        // held while a save touches the channels
    std::uint64_t lastRequested = 0; // main thread
    mutable std::mutex slotMutex;
    std::condition_variable idle;
    std::optional<Pending> waiting;  // under slotMutex: the newest request not yet taken
    bool draining = false;           // under slotMutex: a drain task is queued or running
    DiskState onDisk;                // under slotMutex
    // Taken on the main thread with each write and carried through the pool back to the main thread,
    // where the outcome is dropped if we are gone.
    Platform::Event<std::uint64_t, bool> written;
    Platform::Lifetime lifetime;
    std::shared_ptr<Syncs> syncs;
};

}  // namespace Corvid::Saves
