/*
 * Binds the parts of the save module and checks its settings before they are used. The check reads
 * the version asset and tries to resolve the key material, turning what it finds into results the
 * module verification can show. The bindings tie interfaces to single shared implementations, so
 * the components, the scheduler and the save worker all meet on the same registry and holder.
 */
#include "saves/saves_installer.h"

#include "platform/di.h"
#include "platform/services.h"
#include "saves/local_save_worker.h"
#include "saves/save_io.h"
#include "saves/save_parser.h"
#include "saves/save_scheduler.h"
#include "saves/save_startup.h"
#include "saves/save_worker.h"
#include "saves/saveable_component.h"

namespace Corvid::Saves {

std::shared_ptr<IModuleInitializer> SavesInstaller::ModuleInitializer() { return std::make_shared<EnableSavesOption>(); }

// A missing version asset ends the check at once, since the comparisons below need its values. The
// later problems are collected together, so one run reports them all.
std::vector<ModuleVerificationResult> SavesInstaller::FindModuleErrors() {
    auto& resources = Container().Resolve<Platform::Resources>();
    std::shared_ptr<SerializationVersion> version;
    try {
        version = Platform::LoadSettingsAsset<SerializationVersion>(resources, "Settings/SerializationVersion");
    } catch (const std::exception&) {
        return {ModuleVerificationResult::HasError(
            "SerializationVersion asset is missing: add resources/Settings/SerializationVersion.json, e.g. "
            "{\"currentVersion\": 1, \"minimumVersion\": 1} (resources are read at start-up; no rebuild needed)")};
    }
    std::vector<ModuleVerificationResult> results;
    // The two version checks are independent: current 0 with minimum 1 reports both errors, as 0 <
    // 1 and 0 <= 0, while current 2 with minimum 1 reports none.
    if (version->currentVersion < version->minimumVersion)
        results.push_back(ModuleVerificationResult::HasError("Current serialization version is less than minimum"));
    if (version->currentVersion <= 0 || version->minimumVersion <= 0)
        results.push_back(ModuleVerificationResult::HasError(
            "Serialization version is less than or equal to 0. Please make sure version is positive number"));
    // The resolved material is dropped; only whether resolving throws matters here. Just
    // std::invalid_argument becomes a result, and another exception type leaves this method.
    try {
        SaveKeyMaterial::Resolve(LoadSaveEncryption(resources).get());
    } catch (const std::invalid_argument& e) {
        results.push_back(ModuleVerificationResult::HasError(e.what()));
    }
    // NoErrors stands alone, never beside an error, and the returned list is never empty.
    if (results.empty()) results.push_back(ModuleVerificationResult::NoErrors());
    return results;
}

void SavesInstaller::InstallBindings() {
    auto& c = Container();
    c.Bind<SerializationVersion>().FromResourceSettings();
    c.Bind<Serialization>().FromMethod<Serialization>(MakeSerialization).AsSingle();
    c.Bind<SaveRecordRegistry>().AsSingle();
    c.Bind<ISaveablesRegistry, SaveablesRegistry>().AsSingle();
    c.Bind<SaveHolder>().AsSingle();
    c.Bind<IAutoConflictSolver, AutoConflictSolver>().AsSingle();
    c.Bind<SavePipeline>().AsSingle();
    c.Bind<ISaver, Saver>().AsSingle();
    c.Bind<ISaveContext, SaveContext, SaveContext>().AsSingle();
    c.Bind<ISaveScheduler, SaveScheduler>().AsSingle();
    // One worker behind three types: whoever asks for the disk report gets the object that does
    // the writing.
    c.Bind<ISaveWorker, ISaveDiskReport, SaveWorker, SaveWorker>().AsSingle();
    c.Bind<SaveKeys>().AsSingle();
    c.Bind<ISavePacker, SessionSavePacker>().AsSingle();
    c.Bind<ISaveParser, SaveParser>().AsSingle();
    // Both bindings share interface and class, so the id alone tells the remote worker from the
    // local one.
    c.Bind<ISaveIoWorker, LocalSaveWorker>().WithId(SaveOriginId(SaveOrigin::Remote)).AsCached();
    c.Bind<ISaveIoWorker, LocalSaveWorker>().WithId(SaveOriginId(SaveOrigin::Local)).AsCached();
    c.Bind<SaveChannels>().FromMethod<SaveChannels>(MakeSaveChannels).AsSingle();  // the two workers by their ids
    c.Bind<SaveInjector>().AsSingle();
    c.Bind<ISaveRead, SaveRead>().AsSingle();  // the work behind the start-up steps
    c.Bind<ISaveApply, SaveApply>().AsSingle();
    c.Bind<ISaveConverter, SaveConverter>().AsSingle();
    c.Bind<SaveableDependencies>().AsSingle();
    c.Bind<EnableSavesSwitch>().AsSingle();
}

}  // namespace Corvid::Saves
