#include "saves/saves_installer.h"

#include "platform/di/resource_settings.h"
#include "platform/engine/engine.h"
#include "saves/local_save_worker.h"
#include "saves/saveable_component.h"
#include "saves/save_commands.h"
#include "saves/save_scheduler.h"

namespace Corvid::Saves {

using Platform::DiContainer;

void EnableSavesSwitch::Init() {
    UpdateWith(store.HasKey(Name) ? store.GetInt(Name) == 1 : true);
}

void EnableSavesSwitch::UpdateWith(bool on) {
    value = on;
    if (!on) context.ApplyBehaviour(SaveBehaviour::SaveDisabled, SaveBlockingContext::Debug);
    else if (context.IsBlockedBy(SaveBlockingContext::Debug))
        context.ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Debug);
    store.SetInt(Name, on ? 1 : 0);
}

std::shared_ptr<IModuleInitializer> SavesInstaller::ModuleInitializer() { return std::make_shared<Initializer>(); }

void SavesInstaller::Initializer::Prepare() {
    if (environment->build == BuildType::Debug) toggle->Init();
}

namespace {

std::shared_ptr<SaveEncryption> TryLoadEncryption() {
    auto& resources = Platform::Engine::Current().GetResources();
    if (!resources.Find("Settings/SaveEncryption")) return nullptr;
    try {
        return Platform::LoadSettingsAsset<SaveEncryption>(resources, "Settings/SaveEncryption");
    } catch (const std::exception&) {
        // The parser's message may quote the asset's text, which holds the key material.
        throw std::invalid_argument("SaveEncryption asset is malformed");
    }
}

}  // namespace

std::vector<ModuleVerificationResult> SavesInstaller::FindModuleErrors() {
    std::shared_ptr<SerializationVersion> version;
    try {
        version = Platform::LoadSettingsAsset<SerializationVersion>(Platform::Engine::Current().GetResources(),
                                                                    "Settings/SerializationVersion");
    } catch (const std::exception&) {
        return {ModuleVerificationResult::HasError(
            "Please, add SerializationVersion asset to Resources/Settings via Create menu (Corvid/Saves/Serialization Version)")};
    }
    std::vector<ModuleVerificationResult> results;
    if (version->currentVersion < version->minimumVersion)
        results.push_back(ModuleVerificationResult::HasError("Current serialization version is less than minimum"));
    if (version->currentVersion <= 0 || version->minimumVersion <= 0)
        results.push_back(ModuleVerificationResult::HasError(
            "Serialization version is less than or equal to 0. Please make sure version is positive number"));
    try {
        SaveKeyMaterial::Resolve(TryLoadEncryption().get());
    } catch (const std::invalid_argument& e) {
        results.push_back(ModuleVerificationResult::HasError(e.what()));
    }
    if (results.empty()) results.push_back(ModuleVerificationResult::NoErrors());
    return results;
}

void SavesInstaller::InstallBindings() {
    auto& c = Container();
    auto& engine = Platform::Engine::Current();
    if (!c.HasBinding<Platform::PreferenceStore>()) c.Bind<Platform::PreferenceStore>().FromInstance(engine.Prefs());

    c.Bind<SerializationVersion>().FromResourceSettings();
    c.Bind<Serialization>().FromMethod<Serialization>([](DiContainer& c) {
        auto& v = c.Resolve<SerializationVersion>();
        return std::make_unique<Serialization>(Serialization{v.currentVersion, v.minimumVersion});
    }).AsSingle();
    c.Bind<SaveRecordRegistry>().AsSingle();
    c.Bind<ISaveablesRegistry, SaveablesRegistry>().AsSingle();
    c.Bind<SaveHolder>().AsSingle();
    c.Bind<IAutoConflictSolver, AutoConflictSolver>().AsSingle();
    c.Bind<SavePipeline>().AsSingle();
    c.Bind<ISaver, Saver>().AsSingle();
    c.Bind<ISaveContext, SaveContext, SaveContext>().AsSingle();
    c.Bind<ISaveScheduler, SaveScheduler>().FromMethod<SaveScheduler>([&engine](DiContainer& c) {
        return std::make_unique<SaveScheduler>(c.Resolve<ISaveContext>(), c.Resolve<ISaveWorker>(), c.Resolve<ISaver>(),
                                               c.Resolve<SaveKeys>(), engine);
    }).AsSingle();
    c.Bind<ISaveWorker, SaveWorker, SaveWorker>().FromMethod<SaveWorker>([&engine](DiContainer& c) {
        auto& channels = c.Resolve<SaveChannels>();
        return std::make_unique<SaveWorker>(channels.Local, channels.Remote, c.Resolve<ISavePacker>(), c.Resolve<ISaveParser>(), engine);
    }).AsSingle();
    // A missing or malformed key (the self-check has named it) switches saving off, never the game.
    c.Bind<SaveKeys>().FromMethod<SaveKeys>([](DiContainer&) {
        auto keys = std::make_unique<SaveKeys>();
        try {
            keys->Material = SaveKeyMaterial::Resolve(TryLoadEncryption().get());
        } catch (const std::exception& e) {
            keys->Problem = e.what();
        }
        return keys;
    }).AsSingle();
    c.Bind<ISavePacker>().FromMethod<ISavePacker>([](DiContainer& c) -> std::unique_ptr<ISavePacker> {
        auto& keys = c.Resolve<SaveKeys>();
        if (!keys.Usable()) return std::make_unique<UnkeyedSavePacker>(keys.Problem);
        return std::make_unique<SavePacker>(*keys.Material);
    }).AsSingle();
    c.Bind<ISaveParser, SaveParser>().AsSingle();
    for (auto origin : {SaveOrigin::Remote, SaveOrigin::Local})
        c.Bind<ISaveIoWorker, LocalSaveWorker>().WithId(SaveOriginId(origin)).FromMethod<LocalSaveWorker>([&engine](DiContainer&) {
            return std::make_unique<LocalSaveWorker>(engine.App().persistentDataPath);
        }).AsCached();
    c.Bind<SaveChannels>().FromMethod<SaveChannels>([](DiContainer& c) {
        return std::make_unique<SaveChannels>(SaveChannels{c.Resolve<ISaveIoWorker>(SaveOriginId(SaveOrigin::Local)),
                                                           c.Resolve<ISaveIoWorker>(SaveOriginId(SaveOrigin::Remote))});
    }).AsSingle();
    c.Bind<SaveInjector>().AsSingle();
    c.Bind<ISaveConverter, SaveConverter>().FromMethod<SaveConverter>([](DiContainer& c) {
        auto converter = std::make_unique<SaveConverter>();
        converter->AddConverter(std::make_unique<DropOlderSavesConverter>(c.Resolve<Serialization>().MinimumVersion));
        return converter;
    }).AsSingle();
    c.Bind<SaveableDependencies>().FromMethod<SaveableDependencies>([](DiContainer& c) {
        return std::make_unique<SaveableDependencies>(
            SaveableDependencies{c.Resolve<ISaveScheduler>(), c.Resolve<ISaveablesRegistry>(), c.Resolve<SaveInjector>()});
    }).AsSingle();
    c.Bind<EnableSavesSwitch>().FromMethod<EnableSavesSwitch>([](DiContainer& c) {
        return std::make_unique<EnableSavesSwitch>(c.Resolve<SaveContext>(), c.Resolve<Platform::PreferenceStore>());
    }).AsSingle();
}

}  // namespace Corvid::Saves
