#pragma once
// Saved components: services that turn their state into a save record and back.
//
// The injector matches a record class to the components that use it; the saver builds a whole save
// from every registered component and loads a save into them.

#include <chrono>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include <fmt/core.h>

#include "platform/log.h"
#include "saves/model.h"
#include "saves/save_data.h"

namespace Corvid::Saves {

template <class T = void>
class ISaveable;

// Every saved component, whatever its record.
template <>
class ISaveable<void> {
public:
    virtual ~ISaveable() = default;
    // The state of a first launch.
    virtual void PrepareInitial() = 0;
    // After every component was loaded; `timeSinceSave` = now - the save's header time.
    virtual void OnPostLoad(std::chrono::milliseconds timeSinceSave, SaveTime utcNow) = 0;
};

// A component whose state is the record `T`.
template <class T>
class ISaveable : public virtual ISaveable<> {
public:
    // Returns a record the component does not change afterwards: it is packed on a worker thread.
    virtual T Serialize() = 0;
    virtual void Deserialize(const T& save, SaveTime lastSaveTime) = 0;
};

class ISaveablesRegistry {
public:
    virtual ~ISaveablesRegistry() = default;
    virtual const std::vector<ISaveable<>*>& Saveables() const = 0;
    virtual void Register(ISaveable<>& saveable) = 0;
};

class SaveablesRegistry final : public ISaveablesRegistry {
public:
    const std::vector<ISaveable<>*>& Saveables() const override { return saveables; }
    void Register(ISaveable<>& saveable) override { saveables.push_back(&saveable); }

private:
    std::vector<ISaveable<>*> saveables;  // registration order; nothing is removed
};

// One record class and the components that use it.
struct SaveComponentInjector {
    std::type_index type;
    std::string className;
    std::function<bool(ISaveable<>&)> CanWorkWith;
    std::function<bool(const ISaveComponent&, ISaveable<>&, SaveTime)> TryInject;
    std::function<RecordPtr(ISaveable<>&)> ExtractSave;
};

class SaveInjector {
public:
    explicit SaveInjector(SaveRecordRegistry& records) : records(records) {}

    // Registers the record class for the file and its injector; a second registration logs
    // "trying to add duplicate injector: {0}, ignoring".
    template <SaveRecord T>
    void RegisterSave();
    // Registers the record class unless it already is (saved components call this as they start).
    template <SaveRecord T>
    void EnsureRegistered() {
        if (!IsRegistered(typeid(T))) RegisterSave<T>();
    }
    bool IsRegistered(std::type_index type) const;
    // Logs "Register saves:\n" with one line per registered record class.
    void LogRegisteredSaves() const;

    // No record of the component's class in `saves` -> PrepareInitial() and true.
    bool TryInjectSaves(const std::vector<RecordPtr>& saves, ISaveable<>& persistent, SaveTime lastSaveTime);
    RecordPtr GetSave(ISaveable<>& persistent);
    // The record class the component uses; throws the "No save injector found" error like the above.
    std::type_index RecordClassFor(ISaveable<>& persistent) const { return InjectorFor(persistent).type; }
    // The JSON form of a record of a registered class (or a StoredRecord's own), as the file would hold it.
    SaveJson JsonOf(const ISaveComponent& record) const;

private:
    const SaveComponentInjector& InjectorFor(ISaveable<>& persistent) const;

    SaveRecordRegistry& records;
    std::vector<SaveComponentInjector> injectors;  // at most one per record class
    std::string report;
};

template <SaveRecord T>
void SaveInjector::RegisterSave() {
    auto name = Platform::TypeName<T>();
    if (IsRegistered(typeid(T))) {
        Platform::Log::Error(fmt::format("trying to add duplicate injector: {0}, ignoring", name));
        return;
    }
    records.Register<T>();
    injectors.push_back(SaveComponentInjector{
        typeid(T), name, [](ISaveable<>& p) { return dynamic_cast<ISaveable<T>*>(&p) != nullptr; },
        [](const ISaveComponent& save, ISaveable<>& p, SaveTime lastSaveTime) {
            auto* record = dynamic_cast<const T*>(&save);
            auto* target = dynamic_cast<ISaveable<T>*>(&p);
            if (!record || !target) return false;
            try {
                target->Deserialize(*record, lastSaveTime);
                return true;
            } catch (const std::exception& e) {
                Platform::Log::Error(std::string("Error during deserializing: ") + e.what());
                return false;
            }
        },
        [name](ISaveable<>& p) -> RecordPtr {
            auto* source = dynamic_cast<ISaveable<T>*>(&p);
            if (!source)
                throw std::runtime_error(fmt::format("{0} is not IPersistent<{1}>", Platform::ShortName(typeid(p)), name));
            return std::make_shared<const T>(source->Serialize());
        }});
    report += fmt::format("{0} save are successfully registed\n", name);
}

class ISaver {
public:
    virtual ~ISaver() = default;
    virtual void LoadFromSave(const SaveData& saveData) = 0;
    virtual SaveData CreateSave() = 0;
};

class Saver final : public ISaver {
public:
    Saver(ISaveablesRegistry& registry, SaveInjector& injector, const Serialization& serialization)
        : registry(registry), injector(injector), serialization(serialization) {}

    // A component whose record fails to load is logged ("Could not insert into {0}") and starts from
    // its initial state; the others still load, and every component gets OnPostLoad. The record that
    // failed is the player's data all the same: saves write it back unchanged for as long as the
    // component's own state is the one it had after the load, and the component's state from the
    // first save in which it differs. An initial save (or one without a model) prepares every
    // component's initial state and runs no OnPostLoad. Records no component reads (a newer build's)
    // are written back unchanged, and a save of a newer version keeps that version.
    void LoadFromSave(const SaveData& saveData) override;
    SaveData CreateSave() override;

private:
    // A stored record kept in place of a component's state.
    struct Held {
        ISaveable<>* component;
        RecordPtr stored;
        SaveJson loadedState;  // the component's state after the load; a different one is a real change
    };

    ISaveablesRegistry& registry;
    SaveInjector& injector;
    const Serialization& serialization;
    std::vector<Held> held;        // main thread
    std::vector<RecordPtr> foreign; // main thread: records of a newer build, written back unchanged
    int loadedVersion = 0;          // main thread: the version of the save loaded; saves never go below it
};

}  // namespace Corvid::Saves
