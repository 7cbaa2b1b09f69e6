/*
 * Fetches the saves of both channels, has the solver settle them and leaves the outcome in the
 * holder, from which the later step loads it into the components. The holder is the only link
 * between the two steps, and applying waits on it.
 */
#include "saves/save_startup.h"

#include <fmt/format.h>

#include "platform/log.h"
#include "saves/save_holder.h"
#include "saves/save_pipeline.h"
#include "saves/saveables.h"

namespace Corvid::Saves {

Task<> SaveRead::Read() {
    injector.LogRegisteredSaves();
    if (!keys.Usable()) {
        Platform::Log::Error(fmt::format("Saving is switched off for this session ({0}); {1} is left untouched", keys.Problem,
                                         channels.Local.SourceName()));
        // Set even though no channel was read, because Apply takes its data from the holder.
        holder.SetSave(SaveData::Initial());
        co_return;
    }
    auto remoteRead = pipeline.GetSaveModelAsync(channels.Remote, std::nullopt);
    auto remote = SaveData::Remote(co_await remoteRead);
    auto localRead = pipeline.GetSaveModelAsync(channels.Local, std::nullopt);
    auto local = SaveData::Local(co_await localRead);
    auto result = solver.Solve(local, remote);
    // The last two tests also guard the dereference below: a solver answer without data, or with
    // data but no model, starts fresh.
    bool startFresh = result.Status == ConflictSolveStatus::BothCorrupted || result.Status == ConflictSolveStatus::BothEmpty ||
                      !result.Result || !result.Result->Result;
    holder.SetSave(startFresh ? SaveData::Initial() : *result.Result);
}

Task<> SaveApply::Apply() {
    auto retrieving = holder.RetreiveAsync();
    auto saveData = co_await retrieving;
    try {
        saver.LoadFromSave(saveData);
    } catch (const std::exception& e) {
        Platform::Log::Error("Critical error occured during save applying");
        Platform::Log::Error(e.what());
    }
}

}  // namespace Corvid::Saves
