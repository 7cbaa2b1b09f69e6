#pragma once
// The program put together, in the order it runs: the engine (given), the registry of every component
// type the scenes may name, the template builder over it, the scenes ("Splash", "Loader", "Game"
// from resources/Scenes/). The start-up scene's container and its installers (the platform's parts
// first, the command line's choices, then the modules) are made when "Loader" is built, so nothing
// is captured before it exists.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_summary.h"
#include "core/core.h"
#include "game/splotter.h"
#include "level/levels.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Splotter {

// Every component type of the program's scenes and templates: the engine's presentation types and
// each listed module's, registered beside its installer. Components of "Splash", which is built
// before any container exists, are made with the engine's parts given here.
Platform::ComponentRegistry ProgramComponents(Platform::Engine& engine);

// What the start-up scene's container installs beyond the platform's parts.
struct LoaderSetup {
    const Corvid::AutoInstalledModules& modules;
    Corvid::AppEnvironment environment;
    std::string remoteConfig;  // `--remote-config`; empty: none
    std::optional<int> startLevel;  // `--level`
    Orvane::Splotter::AutoPlay autoplay{};  // `--autoplay`, `--levels`
    std::shared_ptr<Orvane::Splotter::AutoPlayRecord> autoplayRecord{};  // what the bot did; kept by the caller
    std::shared_ptr<SavedOnDisk> savedOnDisk{};  // what the save worker confirmed; kept by the caller
    Orvane::Splotter::HumanPlay humanPlay{};  // `--playtest`: the model of a person plays
    std::shared_ptr<Orvane::Splotter::HumanPlayRecord> humanRecord{};  // what the model saw; kept by the caller
    unsigned seed = Orvane::Levels::RandomSeed::Default;  // `--seed`; the playtest gives each run its own
    std::shared_ptr<Orvane::Splotter::Lab::LabRun> lab{};  // a replay's ledger, the solver's probe; none: neither
};

class ProgramAssembly {
public:
    // Registers the scenes with `engine`; nothing is loaded yet.
    ProgramAssembly(Platform::Engine& engine, LoaderSetup setup);
    ProgramAssembly(const ProgramAssembly&) = delete;
    ProgramAssembly& operator=(const ProgramAssembly&) = delete;

    // Loads "Splash", which hands over to "Loader".
    void Start();
    Platform::TemplateBuilder& Templates() { return templates; }

private:
    std::vector<std::unique_ptr<Platform::IInstaller>> LoaderInstallers();

    Platform::Engine& engine;
    LoaderSetup setup;
    Platform::ComponentRegistry components;
    Platform::TemplateBuilder templates;
};

}  // namespace Splotter
