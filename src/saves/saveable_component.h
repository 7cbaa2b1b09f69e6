#pragma once
// SaveableComponent<T>: the base most saved components derive from.

#include "saves/save_requests.h"
#include "saves/saveables.h"

namespace Corvid::Saves::General::Components {}

namespace Corvid::Saves {

// What every saved component needs from the saves module, bound by it; take it as the first
// constructor parameter and hand it to the base.
struct SaveableDependencies {
    // Spelled out: the container finds a constructor, where only GCC sees one for an aggregate of references.
    SaveableDependencies(ISaveScheduler& scheduler, ISaveablesRegistry& registry, SaveInjector& injector)
        : SaveScheduler(scheduler), SaveablesRegistry(registry), Injector(injector) {}
    ISaveScheduler& SaveScheduler;
    ISaveablesRegistry& SaveablesRegistry;
    SaveInjector& Injector;
};

template <SaveRecord T>
class SaveableComponent : public ISaveable<T>, public Platform::IInitializable {
public:
    explicit SaveableComponent(SaveableDependencies& saves) : saves(saves) {}

    // Run by the container when it starts, before the start-up sequence: registers the component
    // and its record class.
    void Initialize() final {
        saves.Injector.template EnsureRegistered<T>();
        saves.SaveablesRegistry.Register(*this);
        OnInitialize();
    }
    void PrepareInitial() override { this->Deserialize(PrepareInitialSave(), UtcNow()); }
    void OnPostLoad(std::chrono::milliseconds, SaveTime) override {}
    virtual int LoadPriority() const { return 100; }  // not used by the framework
    // The first-launch record; a new T with its defaults unless overridden.
    virtual T PrepareInitialSave() { return T{}; }
    // Call after every change; the save happens at the end of the frame.
    void ScheduleSave() { saves.SaveScheduler.ScheduleSave(); }

protected:
    virtual void OnInitialize() {}

private:
    SaveableDependencies& saves;
};

}  // namespace Corvid::Saves

namespace Corvid::Saves::General::Components {
using Corvid::Saves::SaveableComponent;
}
