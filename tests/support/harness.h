#pragma once
// Test harness: a headless engine on a fixed time step with a fresh data folder, and a way to boot
// the real container with chosen modules. Frame counts, not the wall clock, decide every wait.
//
// The rest of the harness, one of each:
//   program_boot.h   ProgramBoot: the whole program booted as main() does it (every launch holds one)
//   child_process.h  ChildProcess, RunChild, RunSplotter: a program run by fork and exec, time-bounded
//   fake_input.h     FakeInput: the game's input fired by the test
//   here             RegisterPresentationTypes: the platform's component types in a registry
// Tests that boot the whole program or run the binary live in tests/program (booted/, binary/).
//
// Fixtures are named for what they hold:
//   <Subject>App     a container over chosen modules in a TestEngine (TestApp, SoundApp, SavesApp ...)
//   <Subject>Launch  the whole program, through a ProgramBoot (Launch, BotLaunch, DebugLaunch ...)
//   <Subject>World   parts wired by hand without a container (ReviveWorld, RouterWorld ...)
// A TEST_F base is named as the suite its tests report under, and keeps that name.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/core.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace Testing {

// A folder under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

class TestEngine {
public:
    static constexpr float FixedStep = 1.0f / 60.0f;

    // `dataPath`: a data folder that outlives the engine (two launches over one folder); none: a fresh one.
    explicit TestEngine(std::filesystem::path resources = Platform::Resources::DefaultRoot(),
                        std::optional<std::filesystem::path> dataPath = std::nullopt);
    ~TestEngine();

    Platform::Engine& Engine() { return *engine; }
    const std::filesystem::path& DataPath() const { return dataPath; }
    void Step(int frames = 1) { engine->StepFrames(frames, FixedStep); }
    long Frame() const { return engine->GetTime().frameCount; }

private:
    TempDir data;
    std::filesystem::path dataPath;
    std::unique_ptr<Platform::Engine> engine;
};

// The start-up scene with the platform's parts and AppContext over `modules`, loaded and stepped until
// the container exists. Its template builder knows no component types.
class TestApp {
public:
    explicit TestApp(Corvid::AutoInstalledModules modules, Corvid::AppEnvironment environment = {});

    TestEngine& Test() { return test; }
    Platform::Engine& Engine() { return test.Engine(); }
    Corvid::AppContainer& Container();
    Platform::SignalBus& Bus() { return Container().Resolve<Platform::SignalBus>(); }
    void Step(int frames = 1) { test.Step(frames); }

private:
    Corvid::AutoInstalledModules modules;
    TestEngine test;
    Platform::ComponentRegistry components;
    Platform::TemplateBuilder templates;
    Platform::SceneContext* context = nullptr;
};

// The platform's presentation component types (transforms, renderers, text, physics ...) in
// `registry`: what a template built by hand needs before the test's own types.
void RegisterPresentationTypes(Platform::ComponentRegistry& registry);

// A module made of lambdas, for tests that need a module with a given shape.
struct FakeModule final : Corvid::ModuleInstaller {
    std::string name = "Test.Module";
    Corvid::Priority priority = Corvid::Priority::Simple;
    Corvid::BuildType build = Corvid::BuildType::Any;
    Corvid::PlatformType platform = Corvid::PlatformType::Any;
    bool hasContextInstaller = true;
    std::function<void(Corvid::AppContainer&)> install;
    std::function<std::vector<Corvid::ModuleVerificationResult>()> errors;
    std::function<std::shared_ptr<Corvid::IModuleInitializer>()> initializer;
    std::function<void(Platform::ComponentRegistry&)> components;

    std::string Name() const override { return name; }
    Corvid::Priority GetPriority() const override { return priority; }
    Corvid::BuildType SupportedBuildType() const override { return build; }
    Corvid::PlatformType SupportedPlatformType() const override { return platform; }
    Corvid::ContextInstaller* GetContextInstaller() override { return hasContextInstaller ? this : nullptr; }
    std::shared_ptr<Corvid::IModuleInitializer> ModuleInitializer() override {
        return initializer ? initializer() : nullptr;
    }
    void InstallBindings() override {
        if (install) install(Container());
    }
    std::vector<Corvid::ModuleVerificationResult> FindModuleErrors() override {
        return errors ? errors() : ModuleInstaller::FindModuleErrors();
    }
    void RegisterComponents(Platform::ComponentRegistry& registry, const Corvid::ComponentParts&) const override {
        if (components) components(registry);
    }
};

}  // namespace Testing
