/*
 * Registers component types and the three scenes with the engine, and supplies the installers that
 * fill the container of "Loader". Start only requests "Splash"; LoaderInstallers runs when the
 * loader's context is built and hands over the choices kept in the setup. While the game runs, a
 * reporter copies the save worker's results into an object shared with the caller, who can read it
 * after the engine is gone.
 */
#include "app/scenes.h"

#include "ads/ads.h"
#include "app/modules.h"
#include "configs/configs.h"
#include "core/core.h"
#include "flow/flow.h"
#include "debug/debug_panel.h"
#include "game/splotter.h"
#include "input/input.h"
#include "level/levels.h"
#include "localization/localization.h"
#include "saves/saves.h"
#include "platform/di.h"
#include "platform/render.h"
#include "sound/sound.h"
#include "tools/tools.h"
#include "ui/ui.h"
#include "wallet/wallet.h"

namespace Splotter {
namespace {

// Tells the closing summary what the save worker confirmed: at the end of the run, once the last
// requested save is written (or failed), and after every write on the way.
class SavedOnDiskReporter final : public Platform::IDisposable {
public:
    SavedOnDiskReporter(Corvid::Saves::ISaveDiskReport& worker, SavedOnDisk& saved)
        : worker(worker), saved(saved), written(worker.Written().Subscribe([this](std::uint64_t, bool) { Take(); })) {}
    void Dispose() override {
        // Without this wait, a save still being written would be missing from the summary.
        worker.WaitIdle();
        Take();
    }

private:
    // Reads the worker's whole state instead of the signal's arguments, so calling it twice does
    // no harm. With no confirmed save, or one without a level number, the level noted earlier
    // stays.
    void Take() {
        auto disk = worker.OnDisk();
        saved.lastWriteFailed = disk.lastWriteFailed;
        if (disk.lastConfirmed)
            if (auto level = Orvane::Levels::SavedLevelNumber(*disk.lastConfirmed)) saved.level = *level;
    }

    Corvid::Saves::ISaveDiskReport& worker;
    SavedOnDisk& saved;
    // Declared last, so it is destroyed first, while the references its callback uses are still in
    // place.
    Platform::Connection written;
};

// Command-line choices that modules read from the container.
class OptionsInstaller final : public Platform::IInstaller {
public:
    explicit OptionsInstaller(const LoaderSetup& setup) : setup(setup) {}
    void InstallBindings(Platform::DiContainer& container) override {
        using namespace Orvane::Splotter;
        container.Bind<Corvid::Configs::RemoteConfigSource>().FromInstance(
            std::make_shared<Corvid::Configs::RemoteConfigSource>(Corvid::Configs::RemoteConfigSource{setup.remoteConfig}));
        container.Bind<DirectLevelStart>().FromInstance(std::make_shared<DirectLevelStart>(DirectLevelStart{setup.startLevel}));
        container.Bind<AutoPlay>().FromInstance(std::make_shared<AutoPlay>(setup.autoplay));
        // The caller's record is bound when there is one, so its contents outlive the container.
        // Otherwise an empty one is bound, and classes that ask for it still get an object. The
        // two records below work the same way.
        container.Bind<AutoPlayRecord>().FromInstance(setup.autoplayRecord ? setup.autoplayRecord : std::make_shared<AutoPlayRecord>());
        container.Bind<HumanPlay>().FromInstance(std::make_shared<HumanPlay>(setup.humanPlay));
        container.Bind<HumanPlayRecord>().FromInstance(setup.humanRecord ? setup.humanRecord : std::make_shared<HumanPlayRecord>());
        container.Bind<SavedOnDisk>().FromInstance(setup.savedOnDisk ? setup.savedOnDisk : std::make_shared<SavedOnDisk>());
        // NonLazy creates the reporter with the container; made on demand, it would miss the
        // writes signalled before then.
        container.Bind<SavedOnDiskReporter>().AsSingle().NonLazy();
        container.Bind<Orvane::Levels::RandomSeed>().FromInstance(std::make_shared<Orvane::Levels::RandomSeed>(Orvane::Levels::RandomSeed{setup.seed}));
        // Bound only when given, so whatever asks for it must cope with its absence.
        if (setup.lab) container.Bind<Lab::LabRun>().FromInstance(setup.lab);
    }

private:
    const LoaderSetup& setup;  // the assembly's, which outlives its containers
};

}  // namespace

Platform::ComponentRegistry ProgramComponents(Platform::Engine& engine) {
    Platform::ComponentRegistry registry;
    for (auto& type : Platform::PresentationComponentTypes()) registry.RegisterAdder(std::string(type.name), type.add);

    ProgramModules().RegisterComponents(registry, {engine.Prefs(), engine.App(), engine.Scenes(), engine.GetTime(), Platform::AsyncClock(engine)});

    return registry;
}

// The template builder is made over the component registry, so the registry must be declared
// before it in the class.
ProgramAssembly::ProgramAssembly(Platform::Engine& engine, LoaderSetup setup)
    : engine(engine), setup(std::move(setup)), components(ProgramComponents(engine)), templates(components, engine.GetResources()) {
    using Corvid::Flow::Scenes;
    templates.RegisterScene(engine.Scenes(), Scenes::Splash);
    // The second lambda captures this and runs when "Loader" is built, so the assembly must live
    // as long as that scene can still be loaded.
    Platform::RegisterSceneWithContext(
        engine.Scenes(), templates, Scenes::Loader, [] { return std::make_unique<Corvid::AppContainer>(); },
        [this] { return LoaderInstallers(); });
    templates.RegisterScene(engine.Scenes(), Scenes::Game);
}

void ProgramAssembly::Start() { engine.Scenes().LoadSceneAsync(Corvid::Flow::Scenes::Splash); }

// Makes new installers on each call, all over the same setup, so the shared records stay the same
// objects.
std::vector<std::unique_ptr<Platform::IInstaller>> ProgramAssembly::LoaderInstallers() {
    std::vector<std::unique_ptr<Platform::IInstaller>> installers;
    installers.push_back(std::make_unique<Platform::PlatformInstaller>(engine, templates));
    installers.push_back(std::make_unique<OptionsInstaller>(setup));
    installers.push_back(std::make_unique<Corvid::AppContext>(setup.modules, setup.environment));
    return installers;
}

}  // namespace Splotter
