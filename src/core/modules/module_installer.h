#pragma once
// The module contract. Every module contributes one installer: its name, priority, the builds and
// platforms it supports, the bindings it installs, an optional start-up hook, a self-check and the
// component types its scenes and templates name.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/app_container.h"

namespace Platform {
class Application;
class ComponentRegistry;
class PreferenceStore;
class SceneManager;
struct FrameTime;
}  // namespace Platform

namespace Corvid {

enum class BuildType : int { Debug = 1, Release = 2, Any = 3 };
enum class PlatformType : int { Editor = 1, IOS = 2, Android = 4, Mobile = 6, Any = 7 };
enum class Priority : int { Highest = 5, High = 10, Simple = 100, Low = 1000 };
enum class LogFormat : int { EngineLog = 0, TeamCity = 1 };

constexpr bool HasFlag(BuildType set, BuildType bit) { return (static_cast<int>(set) & static_cast<int>(bit)) != 0; }
constexpr bool HasFlag(PlatformType set, PlatformType bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

// The build this process is: chosen on the command line, the shipped Release/Android by default.
struct AppEnvironment {
    BuildType build = BuildType::Release;
    PlatformType platform = PlatformType::Android;
};

struct ModuleVerificationResult {
    bool Verified = true;
    std::optional<std::vector<std::string>> Errors;  // absent when verified

    static ModuleVerificationResult NoErrors() { return {true, std::nullopt}; }
    static ModuleVerificationResult HasErrors(std::vector<std::string> errors) { return {false, std::move(errors)}; }
    static ModuleVerificationResult HasError(std::string error) { return {false, std::vector<std::string>{std::move(error)}}; }
};

class IModuleVerifier {
public:
    virtual ~IModuleVerifier() = default;
    virtual ModuleVerificationResult Verify() = 0;
};

// A start-up hook; the container injects it (IInjectable) before Prepare().
class IModuleInitializer {
public:
    virtual ~IModuleInitializer() = default;
    virtual void Prepare() = 0;
};

// A container installer that registers one module's bindings into the shared container.
class ContextInstaller {
public:
    virtual ~ContextInstaller() = default;
    virtual void InstallBindings() = 0;
    void SetContainer(AppContainer& value) { container = &value; }

protected:
    AppContainer& Container() const { return *container; }

private:
    AppContainer* container = nullptr;
};

// The engine's parts for components made before any container exists (the first scene's).
struct ComponentParts {
    Platform::PreferenceStore& prefs;
    Platform::Application& app;
    Platform::SceneManager& scenes;
    Platform::FrameTime& time;
    Platform::AsyncClock clock;  // the splash's waits
};

class IModuleInstaller {
public:
    virtual ~IModuleInstaller() = default;
    virtual Corvid::ContextInstaller* GetContextInstaller() = 0;                   // may be absent
    virtual std::shared_ptr<IModuleInitializer> ModuleInitializer() = 0;  // a new one each read, or none
    virtual IModuleVerifier& Verifier() = 0;
    virtual Corvid::Priority GetPriority() const = 0;
    virtual BuildType SupportedBuildType() const = 0;
    virtual PlatformType SupportedPlatformType() const = 0;
    virtual std::string Name() const = 0;
    // Every module's types are registered whatever the build, as templates may name any of them.
    virtual void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const = 0;
};

// Base of every module installer: it is its own context installer and its own verifier.
class ModuleInstaller : public IModuleInstaller, public ContextInstaller, public IModuleVerifier {
public:
    Corvid::ContextInstaller* GetContextInstaller() override { return this; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override { return nullptr; }
    IModuleVerifier& Verifier() override { return *this; }
    Corvid::Priority GetPriority() const override { return Priority::Simple; }
    BuildType SupportedBuildType() const override { return BuildType::Any; }
    PlatformType SupportedPlatformType() const override { return PlatformType::Any; }
    void RegisterComponents(Platform::ComponentRegistry&, const ComponentParts&) const override {}

    // Failed results are joined; a failed result with an empty list counts as verified.
    ModuleVerificationResult Verify() override;

protected:
    virtual std::vector<ModuleVerificationResult> FindModuleErrors() { return {ModuleVerificationResult::NoErrors()}; }
};

}  // namespace Corvid
