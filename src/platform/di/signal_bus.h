#pragma once
// The signal bus: signals are plain classes, declared once, fired synchronously to their subscribers
// in subscription order. A signal may state the interface signals it implements:
//
//   struct ILevelEnding {};
//   struct LevelCompleting : ILevelEnding { using Interfaces = SignalInterfaces<ILevelEnding>; };
//
// and FireWithInterfaces then also reaches the subscribers of each interface.
// Subscribe returns a scoped Connection; keep it as long as the handler should run. A subscriber
// whose state the others read subscribes before them: the order is the order of the bindings.
// Next<S>() waits for S's next firing as a task.
// Fired() hears every signal as it is fired, before its subscribers: a journal of the firing order
// (tests, traces) that no subscription order can move, and that no handler can get ahead of.

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "platform/async/next_raise.h"
#include "platform/util/event.h"
#include "platform/util/type_name.h"

namespace Platform {

template <class... I>
struct SignalInterfaces {};

class SignalBus {
public:
    template <class S>
    void DeclareSignal() {
        auto& slot = channels[typeid(S)];
        if (!slot) slot = std::make_unique<Channel>();
    }

    // Declares the signal and every interface it states.
    template <class S>
    void DeclareSignalWithInterfaces() {
        DeclareSignal<S>();
        if constexpr (requires { typename S::Interfaces; }) DeclareInterfaces(typename S::Interfaces{});
    }

    template <class S>
    bool IsDeclared() const {
        return channels.contains(typeid(S));
    }

    template <class S>
    [[nodiscard]] Connection Subscribe(std::function<void(const S&)> handler) {
        return SinkOf<S>().Subscribe([h = std::move(handler)](const void* s) { h(*static_cast<const S*>(s)); });
    }
    template <class S>
    [[nodiscard]] Connection Subscribe(std::function<void()> handler) {
        return SinkOf<S>().Subscribe([h = std::move(handler)](const void*) { h(); });
    }
    template <class S>
    void Fire(const S& signal = S{}) {
        auto& channel = ChannelOf<S>();
        if (fired.HasHandlers()) fired.Invoke(typeid(S));
        channel.Invoke(&signal);
    }

    // The next firing of S as a task: a row that asks another row for a result makes it before it
    // fires the question, and co_awaits it.
    template <class S>
    Task<> Next() {
        return NextRaise(SinkOf<S>());
    }

    // Each signal fired (an interface signal too), named by its type, ahead of its subscribers.
    Sink<std::type_index> Fired() { return fired; }

    template <class S>
    void FireWithInterfaces(const S& signal = S{}) {
        Fire<S>(signal);
        if constexpr (requires { typename S::Interfaces; }) FireInterfaces(signal, typename S::Interfaces{});
    }

    template <class S>
    size_t SubscriberCount() const {
        auto it = channels.find(typeid(S));
        return it == channels.end() ? 0 : it->second->Count();
    }

private:
    using Channel = Event<const void*>;

    template <class S>
    Channel& ChannelOf() {
        auto it = channels.find(typeid(S));
        if (it == channels.end())
            throw std::logic_error("Signal " + TypeName<S>() + " is fired or subscribed but was never declared");
        return *it->second;
    }

    template <class S>
    Sink<const void*> SinkOf() {
        return ChannelOf<S>();
    }

    template <class... I>
    void DeclareInterfaces(SignalInterfaces<I...>) {
        (DeclareSignal<I>(), ...);
    }

    template <class S, class... I>
    void FireInterfaces(const S& signal, SignalInterfaces<I...>) {
        (Fire<I>(static_cast<const I&>(signal)), ...);
    }

    std::unordered_map<std::type_index, std::unique_ptr<Channel>> channels;
    Event<std::type_index> fired;
};

}  // namespace Platform
