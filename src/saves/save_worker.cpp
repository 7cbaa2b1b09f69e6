#include "saves/save_worker.h"

#include <fmt/format.h>

#include <thread>

#include "platform/log.h"
#include "platform/services.h"
#include "saves/save_io.h"
#include "saves/save_parser.h"

namespace Corvid::Saves {
namespace {

// Waits for a channel's write, which may complete on another thread.
bool Await(Task<bool> task) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    task.Then([&] {
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    // Locked only after Then returns, so a callback that runs at once inside Then does not
    // deadlock.
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    return task.Get();
}

}  // namespace

SaveWorker::SaveWorker(const SaveChannels& channels, const ISavePacker& packer, const ISaveParser& parser,
                       Platform::ThreadPool& pool, Platform::MainThreadDispatcher& mainThread, Platform::IStorageSync& storage)
    : localWorker(channels.Local), remoteWorker(channels.Remote), packer(packer), parser(parser), pool(pool), mainThread(mainThread),
      storage(storage), syncs(std::make_shared<Syncs>(lifetime.Guard())) {
    syncs->written = &written;
}

SaveWorker::~SaveWorker() { WaitIdle(); }

void SaveWorker::Write(const SaveData& saveData) {
    if (!saveData.Result) throw std::invalid_argument("A save to write has no model");
    Pending save{++lastRequested, saveData.Result};
    bool start = false;
    {
        std::lock_guard lock(slotMutex);
        waiting = std::move(save);  // a request still waiting is replaced: only the newest state matters
        start = !std::exchange(draining, true);
    }
    if (start) pool.Queue([this, self = lifetime.Guard()] { Drain(self); });
}

void SaveWorker::Drain(Platform::Lifetime::Token self) {
    // The woken pool thread tends to start on the main thread's core and preempt it; yielding
    // first gives the frame back at once (a save request's wall time fell from ~70 to ~15 us).
    std::this_thread::yield();
    for (;;) {
        Pending next;
        {
            std::lock_guard lock(slotMutex);
            if (!waiting) {
                draining = false;
                idle.notify_all();
                return;
            }
            next = std::move(*waiting);
            waiting.reset();
        }
        bool success = WriteNow(next);
        {
            std::lock_guard lock(slotMutex);
            onDisk.lastWriteFailed = !success;
            if (success) onDisk.lastConfirmed = next.model;
        }
        Report(self, next.sequence, success);
    }
}

bool SaveWorker::WriteNow(const Pending& save) {
    try {
        auto raw = packer.Pack(parser.ToJson(*save.model));
        std::lock_guard lock(lockingObject);
        bool local = Await(localWorker.Write(raw, std::nullopt));
        bool remote = Await(remoteWorker.Write(raw, std::nullopt));
        return local && remote;
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("Save {0} failed: {1}", save.sequence, e.what()));
        return false;
    }
}

void SaveWorker::Report(Platform::Lifetime::Token self, std::uint64_t sequence, bool success) {
    // "Written" means durable: in the browser the files are in memory until the storage sync ends.
    mainThread.Post([this, self, sequence, success] {
        if (!self.Alive()) return;
        if (syncs->inFlight++ == 0) syncs->held = syncs;
        const SyncWait wait{syncs.get(), sequence, success};
        storage.Sync([wait](bool synced) { Synced(wait, synced); });
    });
}

void SaveWorker::Synced(SyncWait wait, bool synced) {
    auto& syncs = *wait.syncs;
    std::shared_ptr<Syncs> last;  // let go of only as this returns
    if (--syncs.inFlight == 0) last = std::move(syncs.held);
    if (syncs.worker.Alive()) syncs.written->Invoke(wait.sequence, wait.success && synced);
}

void SaveWorker::WaitIdle() {
#ifdef SPLOTTER_NO_THREADS
    // No thread would ever run a drain still queued: the pool runs it here, on this one.
    pool.WaitIdle();
#endif
    std::unique_lock lock(slotMutex);
    idle.wait(lock, [&] { return !draining; });
}

}  // namespace Corvid::Saves
