/*
 * Moves state between the saved components and a save model. The injector pairs a component with
 * its record class, and the saver walks the registered components with it, first to load a save
 * and later to gather a new one. Loading leaves behind what later saves need: the loaded version,
 * the records of unknown classes, and the stored records that could not be loaded into their
 * components. CreateSave merges these with the live state, so loading must come before the first
 * save.
 */
#include "saves/saveables.h"

#include <algorithm>

#include "saves/save_parser.h"

namespace Corvid::Saves {

using Platform::Log;

bool SaveInjector::IsRegistered(std::type_index type) const {
    for (auto& i : injectors)
        if (i.type == type) return true;
    return false;
}

void SaveInjector::LogRegisteredSaves() const { Log::Info("Register saves:\n" + report); }

// A component without a matching injector throws. LoadFromSave catches that for each component and
// goes on, but in GetSave it passes up through CreateSave, and no save is made at all.
const SaveComponentInjector& SaveInjector::InjectorFor(ISaveable<>& persistent) const {
    for (auto& i : injectors)
        if (i.CanWorkWith(persistent)) return i;
    throw std::runtime_error(fmt::format("No save injector found for type {0} - probably, you forget to register type",
                                         Platform::ShortName(typeid(persistent))));
}

bool SaveInjector::TryInjectSaves(const std::vector<RecordPtr>& saves, ISaveable<>& persistent, SaveTime lastSaveTime) {
    auto& injector = InjectorFor(persistent);
    for (auto& save : saves) {
        if (!save) continue;
        const ISaveComponent& record = *save;
        // A StoredRecord is seen here as its own class, not the one it stands for. LoadFromSave
        // therefore keeps such records away from this loop; otherwise the component would count as
        // new, report success, and its stored record would not be held.
        if (std::type_index(typeid(record)) == injector.type) return injector.TryInject(record, persistent, lastSaveTime);
    }
    persistent.PrepareInitial();  // a component that is new in this version
    return true;
}

RecordPtr SaveInjector::GetSave(ISaveable<>& persistent) {
    auto record = InjectorFor(persistent).ExtractSave(persistent);
    if (!record) throw std::runtime_error(fmt::format("Null came from {0}", Platform::ShortName(typeid(persistent))));
    return record;
}

SaveJson SaveInjector::JsonOf(const ISaveComponent& record) const {
    if (auto* stored = dynamic_cast<const StoredRecord*>(&record)) return stored->Json;
    auto type = records.FindByType(typeid(record));
    if (!type) throw std::runtime_error(fmt::format("{0} is not a registered save record", Platform::ShortName(typeid(record))));
    return type->toJson(record);
}

namespace {
std::string NameOf(const ISaveable<>& component) { return Platform::ShortName(typeid(component)); }

void PrepareInitialOf(ISaveable<>& component) {
    try {
        component.PrepareInitial();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Could not prepare the initial state of {0}: {1}", NameOf(component), e.what()));
    }
}
}  // namespace

void Saver::LoadFromSave(const SaveData& saveData) {
    auto& saveables = registry.Saveables();
    // Cleared before the early return below, so that starting fresh does not carry records or a
    // version from an earlier load into the next save.
    held.clear();
    foreign.clear();
    loadedVersion = 0;
    if (saveData.IsInitial || !saveData.Result) {
        for (auto* c : saveables) PrepareInitialOf(*c);
        return;
    }
    auto& model = *saveData.Result;
    loadedVersion = model.Header.Version;
    for (auto& r : model.Components)
        if (r && RecordClassOf(*r) == ForeignRecord) foreign.push_back(r);
    if (loadedVersion > serialization.CurrentVersion)
        Log::Warning(fmt::format("The save is of version {0}, newer than this build's {1}: it keeps its version and the "
                                 "records this build does not know", loadedVersion, serialization.CurrentVersion));
    for (auto* c : saveables) {
        bool loaded = false;
        // Stays null when the save has no record of this class. The cast below then gives null
        // too, and the injector prepares the component as a new one.
        RecordPtr stored;
        try {
            auto type = injector.RecordClassFor(*c);
            for (auto& r : model.Components)
                if (r && RecordClassOf(*r) == type) stored = r;
            // A record the parser could not read cannot be injected; the rest go through the injector.
            if (!dynamic_cast<const StoredRecord*>(stored.get()))
                loaded = injector.TryInjectSaves(model.Components, *c, model.Header.SaveTimestamp);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        // Reached when the record was unreadable, when the injector refused it and when something
        // threw. The component may be half loaded by then, so it is put back to its initial state.
        if (!loaded) {
            Log::Error(fmt::format("Could not insert into {0}", NameOf(*c)));
            PrepareInitialOf(*c);
            if (stored) {
                Log::Warning(fmt::format("{0} keeps its stored record in the save until its state changes", NameOf(*c)));
                held.push_back({c, stored, nullptr});
            }
        }
    }
    auto now = UtcNow();
    auto since = now - model.Header.SaveTimestamp;
    // A separate pass, so that each component has been loaded or prepared before the first
    // OnPostLoad runs and may look at the others.
    for (auto* c : saveables) {
        try {
            c->OnPostLoad(since, now);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("OnPostLoad of {0} failed: {1}", NameOf(*c), e.what()));
        }
    }
    // Taken after OnPostLoad, so that what a component does there belongs to its starting state
    // and does not count as a change that replaces the stored record.
    for (auto& h : held) {
        try {
            h.loadedState = injector.JsonOf(*injector.GetSave(*h.component));
        } catch (const std::exception& e) {
            // No state to compare with: the first save that can take the component's state writes it.
            Log::Error(fmt::format("The state of {0} cannot be saved: {1}", NameOf(*h.component), e.what()));
            h.loadedState = nullptr;
        }
    }
}

SaveData Saver::CreateSave() {
    auto model = std::make_shared<SaveModel>();
    model->Header = SerializationHeader::New(UtcNow(), serialization);
    // Never a downgrade: a newer build's save keeps its version.
    model->Header.Version = std::max(model->Header.Version, loadedVersion);
    model->Components.reserve(registry.Saveables().size() + foreign.size());
    for (auto* c : registry.Saveables()) {
        auto current = injector.GetSave(*c);
        auto kept = std::find_if(held.begin(), held.end(), [c](const Held& h) { return h.component == c; });
        if (kept != held.end()) {
            // If the component started as {"level":1}, the stored record is written for as long as
            // it still gives that JSON. Once it gives {"level":2}, the live record is written and
            // the held entry is dropped, so going back to level 1 does not revive the old record.
            if (injector.JsonOf(*current) == kept->loadedState) {
                model->Components.push_back(kept->stored);
                continue;
            }
            Log::Info(fmt::format("{0} changed; its stored record is replaced", NameOf(*c)));
            held.erase(kept);
        }
        model->Components.push_back(std::move(current));
    }
    // The list is copied, not moved: these records have to go into every later save as well, until
    // the next load clears them.
    model->Components.insert(model->Components.end(), foreign.begin(), foreign.end());
    return SaveData::Local(std::move(model));
}

}  // namespace Corvid::Saves
