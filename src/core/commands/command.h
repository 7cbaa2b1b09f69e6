#pragma once
// Commands: the steps of every flow. A sequence runs its commands strictly one after another.
//
// A command returns a task from Execute(); the sequence goes on when it completes. One that finishes
// without waiting lets the next start in the same call; one that holds its sequence co_awaits what
// it waits for (a completion source, an event's NextRaise, a signal's bus.Next<S>()), and goes on
// where continuations run (platform/async/task.h). A command may Cancel() to skip the rest of its
// sequence; the flag is read once the command has completed.

#include "platform/async.h"

namespace Corvid {

using Platform::Task;

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual bool IsCanceled() const = 0;
    virtual Task<> Run() = 0;  // what the sequencer awaits
};

class Command : public ICommand {
public:
    bool IsCanceled() const override { return isCanceled; }
    void Cancel() { isCanceled = true; }
    Task<> Run() final { return Execute(); }

protected:
    virtual Task<> Execute() = 0;
    bool isCanceled = false;
};

}  // namespace Corvid
