#pragma once
// The work behind the saves' first two start-up steps (save_commands.h names them for the StartApp
// table): reading and settling the two saves, then loading the outcome into every saved component.

#include "core/core.h"
#include "saves/save_commands.h"
#include "saves/save_context.h"
#include "saves/save_holder.h"
#include "saves/save_pipeline.h"
#include "saves/saveables.h"

namespace Corvid::Saves {

// Step 3.
class SaveRead final : public ISaveRead {
public:
    SaveRead(SaveChannels& channels, IAutoConflictSolver& solver, SavePipeline& pipeline, SaveHolder& holder,
             SaveInjector& injector, const SaveKeys& keys)
        : channels(channels), solver(solver), pipeline(pipeline), holder(holder), injector(injector), keys(keys) {}
    Task<> Read() override;

private:
    SaveChannels& channels;
    IAutoConflictSolver& solver;
    SavePipeline& pipeline;
    SaveHolder& holder;
    SaveInjector& injector;
    const SaveKeys& keys;
};

// Step 6.
class SaveApply final : public ISaveApply {
public:
    SaveApply(ISaver& saver, SaveHolder& holder) : saver(saver), holder(holder) {}
    Task<> Apply() override;

private:
    ISaver& saver;
    SaveHolder& holder;
};

}  // namespace Corvid::Saves
