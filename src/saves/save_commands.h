#pragma once
// The saves module's steps of the start-up sequence, as the StartApp table names them. The work
// behind the first two is the module's own (save_startup.h), so the table needs none of the holder,
// the pipeline or the channels.

#include "core/core.h"
#include "saves/save_context.h"

namespace Corvid::Saves {

// Step 3: reads the remote and the local save, settles them, keeps the outcome for step 6. Without
// usable key material it reads nothing, says once that saving is off, and hands on a first launch.
class ISaveRead {
public:
    virtual ~ISaveRead() = default;
    virtual Task<> Read() = 0;
};

// Step 6: waits for the save step 3 settled and loads every saved component from it.
class ISaveApply {
public:
    virtual ~ISaveApply() = default;
    virtual Task<> Apply() = 0;
};

class StartProcessingSavesCommand final : public Command {
public:
    explicit StartProcessingSavesCommand(ISaveRead& step) : step(step) {}

protected:
    Task<> Execute() override { return step.Read(); }

private:
    ISaveRead& step;
};

class WaitAndApplySaveCommand final : public Command {
public:
    explicit WaitAndApplySaveCommand(ISaveApply& step) : step(step) {}

protected:
    Task<> Execute() override { return step.Apply(); }

private:
    ISaveApply& step;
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
