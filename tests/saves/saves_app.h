/*
 * Builds an app around the real saves module and drives it frame by frame. The two keepers hold
 * plain state that the module serializes and loads back; a change to the progress level also asks
 * for a save. Firing StartApp runs the commands that load the save and lift the initial block, so
 * a test calls Start() before it expects a write. Frame() then carries a requested save through to
 * the count in `writes`, and the file helpers use the container's own parser, packer and pipeline.
 */
#pragma once
// The saves module in a real container, with two saved components and the saves' start-up steps.

#include <chrono>
#include <fstream>

#include "support/harness.h"
#include "test_records.h"

namespace SaveTests {

class ProgressKeeper final : public SaveableComponent<ProgressSave> {
public:
    explicit ProgressKeeper(SaveableDependencies& saves) : SaveableComponent(saves) {}

    ProgressSave Serialize() override { return state; }
    void Deserialize(const ProgressSave& save, SaveTime) override {
        // Clearing the flag before throwing makes the failure happen once, so a second Deserialize
        // in the same load succeeds.
        if (throwOnLoad) {
            throwOnLoad = false;  // the saved record is broken, the initial one is not
            throw std::runtime_error("broken progress");
        }
        state = save;
    }
    ProgressSave PrepareInitialSave() override {
        ProgressSave fresh;
        fresh.name = "fresh";
        return fresh;
    }
    void OnPostLoad(std::chrono::milliseconds since, SaveTime) override {
        ++postLoads;
        timeSinceSave = since;
    }
    void SetLevel(int level) {
        // The state changes before the request, and Serialize reads it when the save is made, so
        // several calls in one frame leave the last level to be saved.
        state.level = level;
        ScheduleSave();
    }

    ProgressSave state;
    bool throwOnLoad = false;
    int postLoads = 0;
    // Stays at -1 until OnPostLoad has run.
    std::chrono::milliseconds timeSinceSave{-1};
};

class WalletKeeper final : public SaveableComponent<WalletSave> {
public:
    explicit WalletKeeper(SaveableDependencies& saves) : SaveableComponent(saves) {}

    WalletSave Serialize() override { return state; }
    void Deserialize(const WalletSave& save, SaveTime) override { state = save; }
    void OnPostLoad(std::chrono::milliseconds, SaveTime) override { ++postLoads; }

    // Coins of -1 mark a wallet into which nothing has been loaded.
    WalletSave state = [] {
        WalletSave unloaded;
        unloaded.coins = -1;
        return unloaded;
    }();
    int postLoads = 0;
};

inline Corvid::AutoInstalledModules SavesModules(std::function<void(Corvid::AppContainer&)> extra = {}) {
    return Corvid::AutoInstalledModules()
        .Add<Corvid::CoreInstaller>()
        .Add<SavesInstaller>()
        .Add([extra] {
            auto module = std::make_unique<Testing::FakeModule>();
            module->name = "Test.Saved";
            module->install = [extra](Corvid::AppContainer& c) {
                c.Bind<ProgressKeeper>().AsSingle();
                c.Bind<WalletKeeper>().AsSingle();
                // The order matters: saves are processed, then applied to the keepers, then
                // unblocked.
                c.BindSignalToCommand<Corvid::StartApp>()
                    .To<StartProcessingSavesCommand>()
                    .To<WaitAndApplySaveCommand>()
                    .To<TryUnblockSavesCommand>();
                if (extra) extra(c);
            };
            return module;
        });
}

struct SavesApp {
    explicit SavesApp(Corvid::AppEnvironment environment = {}) : app(SavesModules(), environment) {
        // Failed writes add nothing. The handler holds `this`, so the object must stay where it
        // was built.
        worker().Written().Subscribe([this](std::uint64_t, bool ok) { writes += ok ? 1 : 0; }).Release();
    }

    Testing::TestApp app;
    int writes = 0;

    ProgressKeeper& progress() { return app.Container().Resolve<ProgressKeeper>(); }
    WalletKeeper& wallet() { return app.Container().Resolve<WalletKeeper>(); }
    SaveWorker& worker() { return app.Container().Resolve<SaveWorker>(); }
    SaveContext& context() { return app.Container().Resolve<SaveContext>(); }
    std::filesystem::path SaveFile() { return app.Test().DataPath() / "save.dat"; }

    void Start() { app.Bus().Fire(Corvid::StartApp{}); }
    // Ends the frame, waits for the pool, and runs what it posted back.
    void Frame() {
        app.Step();
        worker().WaitIdle();
        // Without this second step a finished write would not yet show in `writes`.
        app.Step();
    }
    // The file as the module itself reads it.
    SaveParsingResult ReadFile() {
        auto& c = app.Container();
        return c.Resolve<SavePipeline>().GetSaveModelAsync(c.Resolve<ISaveIoWorker>("Local"), std::nullopt).Get();
    }
    void PutFile(const SaveBytes& bytes) {
        std::ofstream(SaveFile(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    SaveBytes Pack(const SaveModel& model) {
        // PutFile(Pack(model)) therefore leaves a file that ReadFile can parse.
        return app.Container().Resolve<ISavePacker>().Pack(app.Container().Resolve<ISaveParser>().ToJson(model));
    }
};

}  // namespace SaveTests
