#include "saves/save_holder.h"

#include <stdexcept>

namespace Corvid::Saves {

void SaveHolder::SetSave(SaveData save) {
    if (tcs.IsDone()) Renew();
    // A waiting retrieval resumes later, where continuations run, and renews `tcs` unless a newer
    // SetSave already has; the copy keeps the state alive.
    auto source = tcs;
    source.TrySetResult(std::move(save));
}

void SaveHolder::Renew() {
    tcs = {};
    ++generation;
}

Platform::Task<SaveData> SaveHolder::RetreiveAsync() {
    auto source = tcs;
    auto waitedOn = generation;
    auto waiting = source.Task();
    auto save = co_await waiting;
    if (generation == waitedOn) Renew();  // a SetSave in between has already made a fresh source
    co_return save;
}

void SaveHolder::RestoreSnapshot() {
    if (!snapshot) throw std::runtime_error("Trying to restore null snapshot!");
    auto save = std::move(*snapshot);
    snapshot.reset();
    SetSave(std::move(save));
}

}  // namespace Corvid::Saves
