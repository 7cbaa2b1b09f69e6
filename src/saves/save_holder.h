#pragma once
// Hands the start-up save from the read step to the load step; each stored save is delivered once.

#include <optional>

#include "platform/async.h"
#include "saves/save_data.h"

namespace Corvid::Saves {

class SaveHolder {
public:
    // A save stored while an earlier one is still waiting replaces it.
    void SetSave(SaveData save);
    // Waits for the current save, then starts a fresh wait for the next SetSave.
    Platform::Task<SaveData> RetreiveAsync();
    void MakeSnapshot(SaveData save) { snapshot = std::move(save); }
    // Raises "Trying to restore null snapshot!" when there is none.
    void RestoreSnapshot();

private:
    void Renew();

    Platform::CompletionSource<SaveData> tcs;
    unsigned generation = 0;
    std::optional<SaveData> snapshot;
};

}  // namespace Corvid::Saves
