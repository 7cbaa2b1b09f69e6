/*
 * Runs one command list for one signal: each command is created when its turn comes, awaited, and
 * asked whether it was cancelled before the next starts. The coroutine's own shared pointer keeps
 * the sequencer, its list and the signal alive across the waits. A failure is logged and rethrown
 * into the returned task, which ends the sequence.
 */
#include "core/commands/sequencer.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid {

using Platform::Log;

namespace {

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

Sequencer::Sequencer(Platform::DiContainer& container, std::shared_ptr<const CommandList> commands, FiredSignal signal)
    : container(container), commands(std::move(commands)), signal(std::move(signal)) {}

Task<> Sequencer::Execute(std::shared_ptr<Sequencer> self) {
    auto& list = *self->commands;
    while (self->currentCommandIndex < list.size()) {
        auto& commandClass = list[self->currentCommandIndex];
        // Declared outside the try because the cancel flag is read after it. The command is
        // destroyed at the end of its pass, before the next is created.
        std::unique_ptr<ICommand> command;
        std::exception_ptr error;
        try {
            // Creation sits inside the try, so a constructor that throws is reported like a failed
            // run.
            command = commandClass.create(self->container, self->signal.asArgument);
            co_await command->Run();
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            Log::Error(fmt::format("Error occurred while processing command for signal: {0}. See next log for more details",
                                   self->signal.name));
            Log::Error(Describe(error));
            std::rethrow_exception(error);
        }
        if (command->IsCanceled()) {
            std::string skipped;
            // Cancelling at index 1 of four commands lists those at 2 and 3.
            for (size_t i = self->currentCommandIndex + 1; i < list.size(); ++i) {
                if (!skipped.empty()) skipped += "\n";
                skipped += list[i].name;
            }
            Log::Warning(fmt::format("Command: {0} was canceled. Commands:\n{1}\nwere skipped", commandClass.name, skipped));
            co_return;
        }
        ++self->currentCommandIndex;
    }
}

}  // namespace Corvid
