#pragma once
// The application's container: the platform container plus signal-to-command bindings.
//
//   Container().BindSignalToCommand<PrepareLevel>().To<LoadLevelCommand>().To<PrepareLevelViewCommand>();
//
// One firing runs the whole list in order through a new Sequencer; two firings run two independent
// sequences. Each command is created through the container when its turn comes, with the firing
// signal offered as an extra constructor argument (declare a `const PrepareLevel&` parameter to get it).

#include <memory>

#include "core/commands/sequencer.h"
#include "platform/di.h"

namespace Corvid {

// One binding chain: subscribes to its signal while alive and runs the list on every firing.
template <class TSignal>
class SignalCommandWrapper final {
public:
    SignalCommandWrapper(Platform::DiContainer& container, Platform::SignalBus& bus,
                         std::shared_ptr<const CommandList> commands)
        : container(container), commands(std::move(commands)) {
        subscription = bus.Subscribe<TSignal>([this](const TSignal& signal) { OnFired(signal); });
    }

private:
    void OnFired(const TSignal& signal) {
        auto copy = std::make_shared<const TSignal>(signal);
        FiredSignal fired{Platform::TypeName<TSignal>(), copy, {}};
        fired.asArgument.Add(*copy);
        auto sequencer = std::make_shared<Sequencer>(container, commands, std::move(fired));
        Sequencer::Execute(std::move(sequencer));
    }

    Platform::DiContainer& container;
    std::shared_ptr<const CommandList> commands;
    Platform::Connection subscription;
};

class AppContainer;

template <class TSignal>
class BindSignalCommandToBinder {
public:
    explicit BindSignalCommandToBinder(AppContainer& container) : container(container) {}

    // Appends a command to the list; the first call makes the chain's one wrapper, created eagerly.
    template <class TCommand>
    BindSignalCommandToBinder& To();

private:
    AppContainer& container;
    std::shared_ptr<CommandList> commands = std::make_shared<CommandList>();
    bool bound = false;
};

class AppContainer : public Platform::DiContainer {
public:
    template <class TSignal>
    BindSignalCommandToBinder<TSignal> BindSignalToCommand() {
        return BindSignalCommandToBinder<TSignal>(*this);
    }
};

template <class TSignal>
template <class TCommand>
BindSignalCommandToBinder<TSignal>& BindSignalCommandToBinder<TSignal>::To() {
    static_assert(std::is_base_of_v<ICommand, TCommand>, "Only commands can be bound to signals");
    commands->push_back({Platform::TypeName<TCommand>(),
                         [](Platform::DiContainer& c, const Platform::ExtraArgs& extras) -> std::unique_ptr<ICommand> {
                             return c.Construct<TCommand>(extras);
                         }});
    if (!bound) {
        bound = true;
        std::shared_ptr<const CommandList> list = commands;
        container.Bind<SignalCommandWrapper<TSignal>>()
            .template FromMethod<SignalCommandWrapper<TSignal>>([list](Platform::DiContainer& c) {
                return std::make_unique<SignalCommandWrapper<TSignal>>(c, c.Resolve<Platform::SignalBus>(), list);
            })
            .AsCached()
            .NonLazy();
    }
    return *this;
}

}  // namespace Corvid
