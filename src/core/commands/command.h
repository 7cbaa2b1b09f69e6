#pragma once
// Commands: the steps of every flow. A sequence runs its commands strictly one after another.
//
// Asynchronous commands derive from Command and return a task from Execute(); the sequence goes on
// when it completes. Synchronous commands derive from LockableCommand and do their work in Execute();
// to hold the sequence they Lock() before returning, and the sequence awaits the command's release,
// a completion source that Unlock() completes (earlier or later; a second time does nothing). Like
// every task, a release resumes the sequence where continuations run (platform/async/task.h), not
// inside Unlock(). Either kind may Cancel() to skip the rest of its sequence; the flag is read once
// the command has completed.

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

class LockableCommand : public ICommand {
public:
    bool IsCanceled() const override { return isCanceled; }
    void Cancel() { isCanceled = true; }
    void Lock() { isLocked = true; }
    void Unlock() { released.TrySetResult(); }
    Task<> Run() final;

protected:
    virtual void Execute() = 0;
    bool isCanceled = false;

private:
    Platform::CompletionSource<> released;
    bool isLocked = false;
};

}  // namespace Corvid
