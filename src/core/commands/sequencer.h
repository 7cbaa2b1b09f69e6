#pragma once
// One run of a command list for one signal firing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/command.h"
#include "platform/di.h"

namespace Corvid {

// One entry of a command list: the class name for logs and how the container makes it.
struct CommandClass {
    std::string name;
    std::function<std::unique_ptr<ICommand>(Platform::DiContainer&, const Platform::ExtraArgs&)> create;
};

using CommandList = std::vector<CommandClass>;

// The firing signal, kept alive for the sequence and offered to every command's constructor.
struct FiredSignal {
    std::string name;                // class name, for logs
    std::shared_ptr<const void> object;
    Platform::ExtraArgs asArgument;  // points into `object`
};

class Sequencer {
public:
    Sequencer(Platform::DiContainer& container, std::shared_ptr<const CommandList> commands, FiredSignal signal);

    // Runs the list; the returned task completes when the sequence ends (normally, cancelled, or failed).
    static Task<> Execute(std::shared_ptr<Sequencer> sequencer);

    size_t CurrentCommandIndex() const { return currentCommandIndex; }

private:
    Platform::DiContainer& container;
    std::shared_ptr<const CommandList> commands;
    FiredSignal signal;
    size_t currentCommandIndex = 0;
};

}  // namespace Corvid
