#pragma once
// The application's container: the platform container plus signal-to-command bindings.
//
//   Container().BindSignalToCommand<PrepareLevel>().To<LoadLevelCommand>().To<PrepareLevelViewCommand>();
//
// One firing runs the whole list in order through a new Sequencer; two firings run two independent
// sequences. Each command is created through the container when its turn comes, with the firing
// signal offered as an extra constructor argument (declare a `const PrepareLevel&` parameter to get it).

#include <functional>
#include <memory>
#include <type_traits>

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

// A step that a lower module's flow table names and a module above it supplies: the level loop
// names "switch to the home camera" where it happens, the game says what that is. The step is a
// plain tag (so the face that declares it needs nothing of core); the table names it as
// `.To<Supplied<Step>>()` and `SupplyCommand<Step, Impl>()` binds the command that runs in its
// place. A sequence reaching a step nobody supplied fails there, naming the step.
template <class TStep>
struct Supplied {};

template <class T>
struct IsSupplied : std::false_type {};
template <class TStep>
struct IsSupplied<Supplied<TStep>> : std::true_type {
    using Step = TStep;
};

template <class TStep>
struct CommandSupply {
    std::function<std::unique_ptr<ICommand>(Platform::DiContainer&, const Platform::ExtraArgs&)> create;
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

    template <class TStep, class TCommand>
    void SupplyCommand() {
        static_assert(!std::is_base_of_v<ICommand, TStep>, "A step is a tag, not a command");
        static_assert(std::is_base_of_v<ICommand, TCommand>, "A step is supplied by a command");
        Bind<CommandSupply<TStep>>().FromInstance(std::make_shared<CommandSupply<TStep>>(CommandSupply<TStep>{
            [](Platform::DiContainer& c, const Platform::ExtraArgs& extras) -> std::unique_ptr<ICommand> {
                return c.Construct<TCommand>(extras);
            }}));
    }

    // A single Impl behind Contract, unless a module that installed earlier bound Contract: the
    // fallback for a slot another module may fill (the fake or the empty ad provider).
    template <class Contract, class Impl>
    void BindSingleUnlessBound() {
        if (!HasBinding<Contract>()) Bind<Contract, Impl>().AsSingle();
    }
};

template <class TSignal>
template <class TCommand>
BindSignalCommandToBinder<TSignal>& BindSignalCommandToBinder<TSignal>::To() {
    static_assert(std::is_base_of_v<ICommand, TCommand> || IsSupplied<TCommand>::value,
                  "Only commands and supplied steps can be bound to signals");
    commands->push_back({Platform::TypeName<TCommand>(),
                         [](Platform::DiContainer& c, const Platform::ExtraArgs& extras) -> std::unique_ptr<ICommand> {
                             if constexpr (IsSupplied<TCommand>::value)
                                 return c.Resolve<CommandSupply<typename IsSupplied<TCommand>::Step>>().create(c, extras);
                             else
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
