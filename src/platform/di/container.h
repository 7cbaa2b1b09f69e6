#pragma once
// The dependency-injection container.
//
//   container.Bind<ILevelProvider, LevelProvider>().AsSingle();        // contract(s) first, implementation last
//   container.Bind<IFoo, IBar, FooBar>().AsSingle().NonLazy();          // one instance behind two contracts
//   container.Bind<Settings>().FromInstance(settings);                  // a ready instance
//   auto command = container.Instantiate<LoadLevelCommand>(signal);     // extra constructor arguments
//
// Constructors are injected without annotations: the container finds the constructor with the most
// parameters it can fill, each parameter a reference (`IFoo&`, `const Signal&`) resolved from the
// extra arguments first, then from the bindings. An existing object gets its `Inject(...)` member
// function called the same way. Single instances are shared per implementation class, so binding one
// class to several contracts yields one object. Implementations of IInitializable, ITickable and
// IDisposable are driven in registration order by Start(), Tick() and Dispose().

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/util/type_name.h"

namespace Platform {

class DiContainer;
class GameObject;
class Scene;

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// For objects injected through a base reference: the concrete class says how to inject itself.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void InjectFrom(DiContainer& container) = 0;
};

// Implements IInjectable by calling Self::Inject(...) with resolved arguments.
template <class Self>
class InjectedByMethod : public virtual IInjectable {
public:
    void InjectFrom(DiContainer& container) override;
};

class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Extra constructor arguments, matched by exact type.
class ExtraArgs {
public:
    template <class T>
    void Add(T& value) {
        entries.push_back({std::type_index(typeid(std::remove_cv_t<T>)), const_cast<void*>(static_cast<const void*>(&value))});
    }
    template <class T>
    T* Find() const {
        for (auto& e : entries)
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.value);
        return nullptr;
    }
    bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        std::type_index type;
        void* value;
    };
    std::vector<Entry> entries;
};

namespace Detail {

template <class Owner, size_t>
struct AutoArg {
    DiContainer* container;
    const ExtraArgs* extras;
    template <class U, std::enable_if_t<!std::is_same_v<std::remove_cv_t<U>, Owner>, int> = 0>
    operator U&() const;
};

template <class T, size_t... I>
constexpr bool ConstructibleWith(std::index_sequence<I...>) {
    return std::is_constructible_v<T, AutoArg<T, I>...>;
}

inline constexpr size_t MaxInjectedParameters = 12;

inline constexpr size_t NotInjectable = static_cast<size_t>(-1);

// The parameter count of the widest constructor the container can fill, or NotInjectable.
template <class T, size_t N = MaxInjectedParameters>
constexpr size_t InjectableArity() {
    if constexpr (ConstructibleWith<T>(std::make_index_sequence<N>{})) {
        return N;
    } else if constexpr (N == 0) {
        return NotInjectable;
    } else {
        return InjectableArity<T, N - 1>();
    }
}

template <class T>
concept HasInjectMethod = requires { &T::Inject; };

template <class... T>
struct TypeList {};

template <class... T>
struct Last;
template <class T>
struct Last<T> {
    using Type = T;
};
template <class T, class... Rest>
struct Last<T, Rest...> {
    using Type = typename Last<Rest...>::Type;
};

// Out of line so that binding a component needs only the component's class, not the object model.
void* FindComponentInChildren(GameObject& object, void* (*match)(Component&));
void AttachComponent(GameObject& object, std::unique_ptr<Component> component);

}  // namespace Detail

enum class BindingScope { Transient, Cached, Single };

class DiContainer {
    struct Binding;

public:
    class Builder {
    public:
        Builder(DiContainer& container, Binding& binding) : container(container), binding(binding) {}
        Builder& AsSingle() { return Scope(BindingScope::Single); }
        Builder& AsCached() { return Scope(BindingScope::Cached); }
        Builder& AsTransient() { return Scope(BindingScope::Transient); }
        Builder& WithId(std::string id);
        Builder& NonLazy() {
            binding.nonLazy = true;
            return *this;
        }
        Builder& Lazy() {
            binding.nonLazy = false;
            return *this;
        }
        // The object is built by `factory` instead of by constructor injection.
        template <class Impl>
        Builder& FromMethod(std::function<std::unique_ptr<Impl>(DiContainer&)> factory);
        // The object already exists; the container neither creates nor deletes it.
        template <class Impl>
        Builder& FromInstance(Impl& instance);
        // The container shares ownership of a ready object.
        template <class Impl>
        Builder& FromInstance(std::shared_ptr<Impl> instance);
        // The object is a new component on a new game object of the container's scene.
        Builder& FromNewComponentOnNewGameObject(std::string objectName = "");
        // The object is the first component of the implementation's type in a new object made from
        // the template at `path` (in the container's scene), injected before it is handed out.
        Builder& FromComponentInNewTemplate(std::string path);

        DiContainer& Container() { return container; }
        const std::vector<std::type_index>& ContractTypes() const { return binding.contractOrder; }
        std::type_index ImplementationType() const { return binding.implType; }

    private:
        Builder& Scope(BindingScope scope) {
            binding.scope = scope;
            return *this;
        }
        DiContainer& container;
        Binding& binding;
    };

    // A builder that still knows the implementation class, for bindings that need it.
    template <class Impl>
    class TypedBuilder : public Builder {
    public:
        using Builder::Builder;
        // Loads the settings asset at `folder` + "/" + class name (JSON in the resources), binds it as a
        // single instance. Loading happens here, so a missing or broken asset fails this installation.
        Builder& FromResourceSettings(const std::string& folder = "");
    };

    DiContainer();
    virtual ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // Bind<Contracts..., Implementation>(); a single type binds to itself.
    template <class... Types>
    TypedBuilder<typename Detail::Last<Types...>::Type> Bind();

    template <class T>
    T& Resolve(const std::string& id = "");
    template <class T>
    T* TryResolve(const std::string& id = "");
    template <class T>
    std::vector<T*> ResolveAll();
    template <class T>
    bool HasBinding(const std::string& id = "") const {
        return FindBindings(std::type_index(typeid(T)), id) != nullptr;
    }

    // A new object with its constructor injected; extra arguments are matched by type first.
    template <class T, class... Extra>
    std::unique_ptr<T> Instantiate(Extra&... extra) {
        ExtraArgs args;
        (args.Add(extra), ...);
        return Construct<T>(args);
    }
    template <class T>
    std::unique_ptr<T> Construct(const ExtraArgs& extras);

    // Calls obj.Inject(...) with resolved arguments, if the class has such a member function.
    template <class T>
    void Inject(T& obj, const ExtraArgs& extras = {});

    // Scene whose objects FromNewComponentOnNewGameObject creates; the persistent scene when unset.
    void SetScene(Scene* scene) { ownScene = scene; }
    Scene* OwnScene() const { return ownScene; }

    // Lifecycle, driven by the scene context.
    void Start();    // eager objects in order, then Initialize() of every initializable
    void Tick();     // once a frame
    void Dispose();  // Dispose() of every disposable, then releases what the container owns
    bool IsStarted() const { return started; }

    // Internals used by the helpers above.
    template <class T>
    T& ResolveForInjection(const ExtraArgs& extras);

private:
    using Factory = std::function<std::shared_ptr<void>(DiContainer&, const ExtraArgs&)>;
    using Caster = void* (*)(void*);

    struct Binding {
        std::vector<std::type_index> contractOrder;
        std::unordered_map<std::type_index, Caster> contracts;
        std::type_index implType = typeid(void);
        std::string implName;
        std::string id;
        BindingScope scope = BindingScope::Transient;
        bool nonLazy = false;
        bool ready = false;  // FromInstance
        Factory factory;
        std::shared_ptr<void> cached;
        Caster toInitializable = nullptr;
        Caster toTickable = nullptr;
        Caster toDisposable = nullptr;
        std::function<void*(DiContainer&, const ExtraArgs&, GameObject&)> attach;  // components only
        std::function<void*(GameObject&)> findIn;  // components only: the first of the type under an object
    };

    template <class Impl, class... Contracts>
    TypedBuilder<Impl> BindImpl(Detail::TypeList<Contracts...>);
    void Register(Binding& binding);
    const std::vector<Binding*>* FindBindings(std::type_index type, const std::string& id) const;
    void* Instance(Binding& binding, std::type_index contract, const ExtraArgs& extras);
    std::shared_ptr<void> Produce(Binding& binding, const ExtraArgs& extras);
    void Track(Binding& binding, void* impl);
    [[noreturn]] void ThrowMissing(const std::string& type, const std::string& id) const;

    std::deque<Binding> bindings;
    std::map<std::pair<std::type_index, std::string>, std::vector<Binding*>> byContract;
    std::unordered_map<std::type_index, std::shared_ptr<void>> singles;
    std::vector<std::shared_ptr<void>> owned;  // creation order; released in reverse
    std::vector<std::pair<Binding*, void*>> lifecycle;  // impl instances that have lifecycle hooks
    std::vector<std::type_index> resolving;             // for cycle detection
    std::vector<ITickable*> tickables;
    Scene* ownScene = nullptr;
    bool started = false;
    bool disposed = false;
};

// ---- implementation ----------------------------------------------------------------------------

namespace Detail {
template <class Owner, size_t I>
template <class U, std::enable_if_t<!std::is_same_v<std::remove_cv_t<U>, Owner>, int>>
AutoArg<Owner, I>::operator U&() const {
    return container->template ResolveForInjection<std::remove_cv_t<U>>(*extras);
}

template <class T, class Container, size_t... I>
std::unique_ptr<T> ConstructWith(Container& c, const ExtraArgs& extras, std::index_sequence<I...>) {
    return std::unique_ptr<T>(new T(AutoArg<T, I>{&c, &extras}...));
}

template <class T, class R, class... A>
void CallInject(DiContainer& c, T& obj, R (T::*method)(A...), const ExtraArgs& extras) {
    (obj.*method)(c.template ResolveForInjection<std::remove_cvref_t<A>>(extras)...);
}
}  // namespace Detail

template <class T>
std::unique_ptr<T> DiContainer::Construct(const ExtraArgs& extras) {
    constexpr size_t arity = Detail::InjectableArity<T>();
    static_assert(arity != Detail::NotInjectable,
                  "No constructor of this class can be injected: every parameter must be a reference");
    auto object = Detail::ConstructWith<T>(*this, extras, std::make_index_sequence<arity>{});
    Inject(*object, extras);
    return object;
}

template <class T>
void DiContainer::Inject(T& obj, const ExtraArgs& extras) {
    if constexpr (Detail::HasInjectMethod<T>) Detail::CallInject(*this, obj, &T::Inject, extras);
}

template <class Self>
void InjectedByMethod<Self>::InjectFrom(DiContainer& container) {
    container.Inject(static_cast<Self&>(*this));
}

template <class... Types>
DiContainer::TypedBuilder<typename Detail::Last<Types...>::Type> DiContainer::Bind() {
    using Impl = typename Detail::Last<Types...>::Type;
    if constexpr (sizeof...(Types) == 1) {
        return BindImpl<Impl>(Detail::TypeList<Impl>{});
    } else {
        return [this]<size_t... I>(std::index_sequence<I...>) {
            return this->template BindImpl<Impl>(Detail::TypeList<std::tuple_element_t<I, std::tuple<Types...>>...>{});
        }(std::make_index_sequence<sizeof...(Types) - 1>{});
    }
}

template <class Impl, class... Contracts>
DiContainer::TypedBuilder<Impl> DiContainer::BindImpl(Detail::TypeList<Contracts...>) {
    static_assert((std::is_base_of_v<Contracts, Impl> && ...), "The implementation must derive from every contract");
    auto& b = bindings.emplace_back();
    b.implType = typeid(Impl);
    b.implName = DemangledName(typeid(Impl));
    (
        [&] {
            b.contractOrder.push_back(typeid(Contracts));
            b.contracts[typeid(Contracts)] = [](void* p) -> void* { return static_cast<Contracts*>(static_cast<Impl*>(p)); };
        }(),
        ...);
    if constexpr (std::is_base_of_v<IInitializable, Impl>)
        b.toInitializable = [](void* p) -> void* { return static_cast<IInitializable*>(static_cast<Impl*>(p)); };
    if constexpr (std::is_base_of_v<ITickable, Impl>)
        b.toTickable = [](void* p) -> void* { return static_cast<ITickable*>(static_cast<Impl*>(p)); };
    if constexpr (std::is_base_of_v<IDisposable, Impl>)
        b.toDisposable = [](void* p) -> void* { return static_cast<IDisposable*>(static_cast<Impl*>(p)); };
    if constexpr (!std::is_abstract_v<Impl> && Detail::InjectableArity<Impl>() != Detail::NotInjectable) {
        b.factory = [](DiContainer& c, const ExtraArgs& extras) -> std::shared_ptr<void> {
            return std::shared_ptr<Impl>(c.Construct<Impl>(extras));
        };
    } else {
        b.factory = [name = b.implName](DiContainer&, const ExtraArgs&) -> std::shared_ptr<void> {
            throw ResolveError("Cannot construct " + name + " by injection; bind it FromInstance or FromMethod");
        };
    }
    if constexpr (std::is_base_of_v<Component, Impl>)
        b.findIn = [](GameObject& object) -> void* {
            return Detail::FindComponentInChildren(
                object, [](Component& c) -> void* { return dynamic_cast<Impl*>(&c); });
        };
    if constexpr (std::is_base_of_v<Component, Impl> && !std::is_abstract_v<Impl> &&
                  Detail::InjectableArity<Impl>() != Detail::NotInjectable) {
        b.attach = [](DiContainer& c, const ExtraArgs& extras, GameObject& object) -> void* {
            auto component = c.Construct<Impl>(extras);
            Impl* raw = component.get();
            Detail::AttachComponent(object, std::move(component));
            return raw;
        };
    }
    Register(b);
    return TypedBuilder<Impl>(*this, b);
}

template <class Impl>
DiContainer::Builder& DiContainer::Builder::FromMethod(std::function<std::unique_ptr<Impl>(DiContainer&)> factory) {
    binding.factory = [factory](DiContainer& c, const ExtraArgs&) -> std::shared_ptr<void> {
        return std::shared_ptr<Impl>(factory(c));
    };
    return *this;
}

template <class Impl>
DiContainer::Builder& DiContainer::Builder::FromInstance(Impl& instance) {
    binding.ready = true;
    binding.scope = BindingScope::Cached;
    binding.cached = std::shared_ptr<void>(static_cast<void*>(&instance), [](void*) {});
    return *this;
}

template <class Impl>
DiContainer::Builder& DiContainer::Builder::FromInstance(std::shared_ptr<Impl> instance) {
    binding.ready = true;
    binding.scope = BindingScope::Cached;
    binding.cached = std::static_pointer_cast<void>(instance);
    return *this;
}

template <class T>
T& DiContainer::Resolve(const std::string& id) {
    if (auto* found = TryResolve<T>(id)) return *found;
    ThrowMissing(DemangledName(typeid(T)), id);
}

template <class T>
T* DiContainer::TryResolve(const std::string& id) {
    if constexpr (std::is_same_v<T, DiContainer>) {
        return this;
    } else {
        if constexpr (std::is_base_of_v<DiContainer, T>) {
            if (auto* self = dynamic_cast<T*>(this)) return self;
        }
        auto* list = FindBindings(typeid(T), id);
        if (!list) return nullptr;
        if (list->size() > 1)
            throw ResolveError("Found multiple matches when only one was expected for type " + DemangledName(typeid(T)));
        return static_cast<T*>(Instance(*list->front(), typeid(T), {}));
    }
}

template <class T>
std::vector<T*> DiContainer::ResolveAll() {
    std::vector<T*> out;
    for (auto& [key, list] : byContract) {
        if (key.first != std::type_index(typeid(T))) continue;
        for (auto* b : list) out.push_back(static_cast<T*>(Instance(*b, typeid(T), {})));
    }
    return out;
}

template <class T>
T& DiContainer::ResolveForInjection(const ExtraArgs& extras) {
    if (auto* extra = extras.Find<T>()) return *extra;
    if constexpr (std::is_same_v<T, DiContainer>) {
        return *this;
    } else {
        if constexpr (std::is_base_of_v<DiContainer, T>) {
            if (auto* self = dynamic_cast<T*>(this)) return *self;
        }
        auto* list = FindBindings(typeid(T), "");
        if (!list) ThrowMissing(DemangledName(typeid(T)), "");
        if (list->size() > 1)
            throw ResolveError("Found multiple matches when only one was expected for type " + DemangledName(typeid(T)));
        return *static_cast<T*>(Instance(*list->front(), typeid(T), {}));
    }
}

}  // namespace Platform
