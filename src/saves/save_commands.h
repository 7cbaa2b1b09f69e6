#pragma once
// The saves module's steps of the start-up sequence.

#include "core/core.h"
#include "saves/save_context.h"
#include "saves/save_holder.h"
#include "saves/save_pipeline.h"
#include "saves/saveables.h"

namespace Corvid::Saves {

// Step 3: reads the remote and the local save, settles them, keeps the outcome in the holder. Without
// usable key material it reads nothing, says once that saving is off, and hands on a first launch.
class StartProcessingSavesCommand final : public Command {
public:
    StartProcessingSavesCommand(SaveChannels& channels, IAutoConflictSolver& solver, SavePipeline& pipeline,
                                SaveHolder& holder, SaveInjector& injector, const SaveKeys& keys)
        : channels(channels), solver(solver), pipeline(pipeline), holder(holder), injector(injector), keys(keys) {}

protected:
    Task<> Execute() override;

private:
    SaveChannels& channels;
    IAutoConflictSolver& solver;
    SavePipeline& pipeline;
    SaveHolder& holder;
    SaveInjector& injector;
    const SaveKeys& keys;
};

// Step 6: waits for the save and loads every saved component from it.
class WaitAndApplySaveCommand final : public Command {
public:
    WaitAndApplySaveCommand(ISaver& saver, SaveHolder& holder) : saver(saver), holder(holder) {}

protected:
    Task<> Execute() override;

private:
    ISaver& saver;
    SaveHolder& holder;
};

// Step 7: lifts the Initial block, so saving starts only after the load.
class TryUnblockSavesCommand final : public Command {
public:
    explicit TryUnblockSavesCommand(ISaveContext& context) : context(context) {}

protected:
    Task<> Execute() override {
        context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
        return Task<>::Completed();
    }

private:
    ISaveContext& context;
};

}  // namespace Corvid::Saves
