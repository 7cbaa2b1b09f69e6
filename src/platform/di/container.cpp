/*
 * Keeps the binding table, makes objects from it on demand and runs their lifecycle. A lookup
 * finds a binding by contract and id, then Instance returns the shared object or has Produce run
 * the binding's factory, which may resolve further dependencies through the same path. Track notes
 * objects with lifecycle hooks as they appear, and Start, Tick and Dispose work from that record.
 * The builder methods only edit a binding, so they take effect when its object is first made.
 */
#include "platform/di/container.h"

#include <algorithm>

#include "platform/di/scene_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates.h"

namespace Platform {

void* Detail::FindComponentInChildren(GameObject& object, void* (*match)(Component&)) {
    return object.FindInChildren(match);
}

void Detail::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
    object.AddComponent(std::move(component));
}

DiContainer::DiContainer() = default;

DiContainer::~DiContainer() { Dispose(); }

DiContainer::Builder& DiContainer::Builder::WithId(std::string id) {
    // The lookup key includes the id, so the binding leaves its old slots before the id changes;
    // otherwise it would resolve under both ids.
    for (auto& contract : binding.contractOrder) std::erase(container.byContract[{contract, binding.id}], &binding);
    binding.id = std::move(id);
    container.Register(binding);
    return *this;
}

DiContainer::Builder& DiContainer::Builder::FromNewComponentOnNewGameObject(std::string objectName) {
    if (!binding.attach) throw ResolveError(binding.implName + " is not a component");
    // An object living in a scene is shared by default; a scope of Cached set earlier is kept.
    if (binding.scope == BindingScope::Transient) binding.scope = BindingScope::Single;
    if (objectName.empty()) {
        // Drops the namespace: in "Platform::Foo" the last "::" is at 8, so the name starts at 10
        // and gives "Foo".
        auto pos = binding.implName.rfind("::");
        objectName = pos == std::string::npos ? binding.implName : binding.implName.substr(pos + 2);
    }
    binding.factory = [attach = binding.attach, objectName](DiContainer& c, const ExtraArgs& extras) {
        // The scene is read when the factory runs, so SetScene may follow the binding.
        auto* scene = c.OwnScene() ? c.OwnScene() : &Engine::Current().Scenes().Persistent();
        auto& object = scene->CreateObject(objectName);
        // The object owns its component; the container only points at it.
        return std::shared_ptr<void>(attach(c, extras, object), [](void*) {});
    };
    return *this;
}

DiContainer::Builder& DiContainer::Builder::FromComponentInNewTemplate(std::string path) {
    if (!binding.findIn) throw ResolveError(binding.implName + " is not a component");
    if (binding.scope == BindingScope::Transient) binding.scope = BindingScope::Single;
    binding.factory = [findIn = binding.findIn, path, name = binding.implName](DiContainer& c, const ExtraArgs&) {
        auto* scene = c.OwnScene() ? c.OwnScene() : &Engine::Current().Scenes().Persistent();
        auto& object = c.Resolve<TemplateBuilder>().Instantiate(std::string_view(path), *scene);
        void* found = findIn(object);
        if (!found) {
            // Removes the new object so that a failed lookup leaves nothing behind in the scene.
            object.Destroy();
            throw ResolveError("Template " + path + " has no " + name);
        }
        InjectGameObject(c, object);
        // The object owns its component; the container only points at it.
        return std::shared_ptr<void>(found, [](void*) {});
    };
    return *this;
}

void DiContainer::Register(Binding& binding) {
    for (auto& contract : binding.contractOrder) byContract[{contract, binding.id}].push_back(&binding);
}

const std::vector<DiContainer::Binding*>* DiContainer::FindBindings(std::type_index type, const std::string& id) const {
    // WithId can leave an empty list behind, which counts as no binding.
    auto it = byContract.find({type, id});
    return it == byContract.end() || it->second.empty() ? nullptr : &it->second;
}

void DiContainer::ThrowMissing(const std::string& type, const std::string& id) const {
    throw ResolveError("Unable to resolve '" + type + "'" + (id.empty() ? "" : " with id '" + id + "'") +
                       ": no binding found");
}

std::shared_ptr<void> DiContainer::Produce(Binding& binding, const ExtraArgs& extras) {
    // With A needing B and B needing A, the stack holds A, B when A is asked for again, and this
    // throws instead of recursing forever.
    if (std::find(resolving.begin(), resolving.end(), binding.implType) != resolving.end())
        throw ResolveError("Circular dependency while creating " + binding.implName);
    resolving.push_back(binding.implType);
    // Popping in a destructor also covers a throwing factory; a leftover entry would make the next
    // attempt look like a cycle.
    struct Pop {
        std::vector<std::type_index>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{resolving};
    return binding.factory(*this, extras);
}

void* DiContainer::Instance(Binding& binding, std::type_index contract, const ExtraArgs& extras) {
    void* impl = nullptr;
    switch (binding.scope) {
        case BindingScope::Single: {
            auto it = singles.find(binding.implType);
            if (it == singles.end()) {
                auto made = Produce(binding, extras);
                // Producing may add other singles and invalidate the iterator, so it is taken
                // afresh from emplace.
                it = singles.emplace(binding.implType, made).first;
                // Dependencies made during Produce are already in the list, so releasing from the
                // back destroys an object before them.
                owned.push_back(made);
                Track(binding, made.get());
            }
            impl = it->second.get();
            break;
        }
        case BindingScope::Cached:
            // A FromInstance object skips the creation below, so it is tracked here; Track ignores
            // repeats.
            if (binding.ready) Track(binding, binding.cached.get());
            if (!binding.cached) {
                binding.cached = Produce(binding, extras);
                owned.push_back(binding.cached);
                Track(binding, binding.cached.get());
            }
            impl = binding.cached.get();
            break;
        case BindingScope::Transient: {
            auto made = Produce(binding, extras);
            // Callers get a bare pointer, so the container keeps each transient alive until
            // Dispose.
            owned.push_back(made);
            Track(binding, made.get());
            impl = made.get();
            break;
        }
    }
    // A base class may sit at a different address inside the object, so the pointer is converted
    // for the requested contract.
    return binding.contracts.at(contract)(impl);
}

void DiContainer::Track(Binding& binding, void* impl) {
    if (!binding.toInitializable && !binding.toTickable && !binding.toDisposable) return;
    // One object can be reached through several bindings; recording it once keeps its hooks from
    // running twice.
    for (auto& [b, p] : lifecycle)
        if (p == impl) return;
    lifecycle.emplace_back(&binding, impl);
    if (started && binding.toTickable) tickables.push_back(static_cast<ITickable*>(binding.toTickable(impl)));
}

void DiContainer::Start() {
    if (started) return;
    // Creation order sets hook order: if a lazy tickable A is bound before a NonLazy B that does
    // not need it, B still comes first.
    for (auto& b : bindings)
        if (b.nonLazy || b.ready) Instance(b, b.contractOrder.front(), {});
    // Services with an initialise step are created at start-up, in registration order.
    for (auto& b : bindings)
        if (b.toInitializable || b.toTickable) Instance(b, b.contractOrder.front(), {});
    for (size_t i = 0; i < lifecycle.size(); ++i) {
        auto [binding, impl] = lifecycle[i];
        if (binding->toTickable) tickables.push_back(static_cast<ITickable*>(binding->toTickable(impl)));
    }
    // Set before the Initialize calls so that Track adds tickables created during them, which the
    // loop above has missed.
    started = true;
    // Initialize may create objects and grow the list, so this goes by index with copied entries
    // and reaches the newcomers too.
    for (size_t i = 0; i < lifecycle.size(); ++i) {
        auto [binding, impl] = lifecycle[i];
        if (binding->toInitializable) static_cast<IInitializable*>(binding->toInitializable(impl))->Initialize();
    }
}

void DiContainer::Tick() {
    // An index survives a Tick that adds tickables; those run in the same pass.
    for (size_t i = 0; i < tickables.size(); ++i) tickables[i]->Tick();
}

void DiContainer::Dispose() {
    if (disposed) return;
    // Set first, so a nested call or the destructor after an explicit Dispose does nothing.
    disposed = true;
    for (auto& [binding, impl] : lifecycle)
        if (binding->toDisposable) static_cast<IDisposable*>(binding->toDisposable(impl))->Dispose();
    tickables.clear();
    lifecycle.clear();
    // These shares go first, leaving the owned list to decide the order of destruction.
    singles.clear();
    for (auto& b : bindings) b.cached.reset();
    while (!owned.empty()) owned.pop_back();
}

}  // namespace Platform
