#include "saves/saveables.h"

namespace Corvid::Saves {

using Platform::Log;

bool SaveInjector::IsRegistered(std::type_index type) const {
    for (auto& i : injectors)
        if (i.type == type) return true;
    return false;
}

void SaveInjector::LogRegisteredSaves() const { Log::Info("Register saves:\n" + report); }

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
    if (saveData.IsInitial || !saveData.Result) {
        for (auto* c : saveables) PrepareInitialOf(*c);
        return;
    }
    auto& model = *saveData.Result;
    for (auto* c : saveables) {
        bool loaded = false;
        try {
            loaded = injector.TryInjectSaves(model.Components, *c, model.Header.SaveTimestamp);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
        if (!loaded) {
            Log::Error(fmt::format("Could not insert into {0}", NameOf(*c)));
            PrepareInitialOf(*c);
        }
    }
    auto now = UtcNow();
    auto since = now - model.Header.SaveTimestamp;
    for (auto* c : saveables) {
        try {
            c->OnPostLoad(since, now);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("OnPostLoad of {0} failed: {1}", NameOf(*c), e.what()));
        }
    }
}

SaveData Saver::CreateSave() {
    auto model = std::make_shared<SaveModel>();
    model->Header = SerializationHeader::New(UtcNow(), serialization);
    model->Components.reserve(registry.Saveables().size());
    for (auto* c : registry.Saveables()) model->Components.push_back(injector.GetSave(*c));
    return SaveData::Local(std::move(model));
}

}  // namespace Corvid::Saves
