#pragma once
// How services reach one scene object: the object registers itself, when it starts, with a
// Provider<T> bound in the container; services read it through IProvider<T>.
//
//   class PrefabLevelParent final : public ComponentProvided<PrefabLevelParent, ILevelParent>, ... {};
//   parents.Instance().SetLevel(level);   // IProvider<ILevelParent>& parents

#include <memory>
#include <stdexcept>

#include "platform/async.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/util.h"

namespace Orvane {

template <class T>
class IProvider {
public:
    virtual ~IProvider() = default;
    virtual bool HasInstance() const = 0;
    virtual T& Instance() const = 0;  // std::logic_error while nothing is registered
    // Completes once something is registered (at once if it is). A scene object registers when it
    // starts, which can be frames after its scene finished loading: wait for it, not for time.
    virtual Platform::Task<> WhenRegistered() = 0;
};

template <class T>
class IRegistry {
public:
    virtual ~IRegistry() = default;
    // Registers: makes `instance` the one the provider hands out.
    virtual void Registry(T& instance) = 0;
    virtual void Unregister(T& instance) = 0;  // only if it is the registered one
    // Expires with the registry, so a registered object that outlives it knows not to call back.
    virtual Platform::Lifetime::Token Guard() const = 0;
};

template <class T>
class Provider final : public IProvider<T>, public IRegistry<T> {
public:
    bool HasInstance() const override { return instance != nullptr; }
    T& Instance() const override {
        if (!instance) throw std::logic_error("Nothing is registered as " + Platform::TypeName<T>());
        return *instance;
    }
    Platform::Task<> WhenRegistered() override {
        if (instance) return Platform::Task<>::Completed();
        return registration.Task();
    }
    // Whoever waits for the instance goes on inside this call.
    void Registry(T& value) override {
        instance = &value;
        registration.TrySetResult();
    }
    void Unregister(T& value) override {
        if (instance != &value) return;
        instance = nullptr;
        registration = {};  // the next wait is for the next registration
    }
    Platform::Lifetime::Token Guard() const override { return lifetime.Guard(); }

private:
    T* instance = nullptr;
    Platform::CompletionSource<> registration;
    Platform::Lifetime lifetime;
};

// A component that registers itself with the injected IRegistry<TInterface> when it starts and
// leaves it when destroyed (so no service keeps a pointer to a removed object), unless the
// registry is gone already (scenes and containers end in either order). A derived class that
// needs more services declares its own Inject(...); override Start/OnDestroy calling these first.
template <class TSelf, class TInterface = TSelf>
class ComponentProvided : public Platform::Component, public virtual Platform::IInjectable {
public:
    void InjectFrom(Platform::DiContainer& container) override {
        registry = &container.Resolve<IRegistry<TInterface>>();
        registryLifetime = registry->Guard();
        container.Inject(static_cast<TSelf&>(*this));
    }

protected:
    void Start() override {
        if (registry) registry->Registry(static_cast<TInterface&>(static_cast<TSelf&>(*this)));
    }
    void OnDestroy() override {
        if (registry && registryLifetime.Alive())
            registry->Unregister(static_cast<TInterface&>(static_cast<TSelf&>(*this)));
    }

private:
    IRegistry<TInterface>* registry = nullptr;
    Platform::Lifetime::Token registryLifetime;
};

}  // namespace Orvane
