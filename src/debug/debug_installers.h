#pragma once
// The debug modules:
//   "Corvid.DebugPanel" (every build) — the option lists and their router, the panel's controllers,
//     factory, tab settings and last-tab store; adds "Time Scale", "Panel alpha", "Visible debug button".
//   "Orvane.Debug" (development builds) — the overlays' controllers; adds "Visible FPS panel" and
//     "Visible device info panel".
//   "Game.LevelBased.Debug" (every build) — the level hot keys Alt+Ctrl+F, C and R.

#include "core/core.h"
#include "debug_options/debug_options.h"
#include "debug/view_parameters.h"
#include "input/input.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Platform {
class ComponentRegistry;
}

namespace Corvid::DebugPanel {

class DebugPanelInstaller final : public ModuleInstaller {
public:
    static constexpr float MinTimeScale = 0.1f;  // the slowest clock the "Time Scale" slider allows
    std::string Name() const override { return "Corvid.DebugPanel"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;
    // The panel's, its tabs' and the overlays' components (RegisterDebugComponents).
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const override;

    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(DebugOptions::DebugOptionsRouter& router, Platform::FrameTime& time,
                    DebugPanelAlphaController& alpha, DebugButtonVisibilityController& button) {
            this->router = &router;
            this->time = &time;
            this->alpha = &alpha;
            this->button = &button;
        }
        void Prepare() override;

    private:
        DebugOptions::DebugOptionsRouter* router = nullptr;
        Platform::FrameTime* time = nullptr;
        DebugPanelAlphaController* alpha = nullptr;
        DebugButtonVisibilityController* button = nullptr;
    };
};

class DebugInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Orvane.Debug"; }
    BuildType SupportedBuildType() const override { return BuildType::Debug; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(DebugOptions::DebugOptionsRouter& router, FpsPanelVisibilityController& fps,
                    DeviceInfoPanelVisibilityController& deviceInfo) {
            this->router = &router;
            this->fps = &fps;
            this->deviceInfo = &deviceInfo;
        }
        void Prepare() override;

    private:
        DebugOptions::DebugOptionsRouter* router = nullptr;
        FpsPanelVisibilityController* fps = nullptr;
        DeviceInfoPanelVisibilityController* deviceInfo = nullptr;
    };
};

// A level hot key: Alt+Ctrl+Key logs its name and fires S with its interfaces.
template <class S>
class LevelHotKeyAction final : public Orvane::Input::HotKey::KeyboardAction,
                                public Platform::InjectedByMethod<LevelHotKeyAction<S>> {
public:
    LevelHotKeyAction(Platform::Key key, const char* keyName, const char* actionName)
        : key(key), keyName(keyName), actionName(actionName) {}
    void Inject(Platform::SignalBus& bus) { this->bus = &bus; }
    Platform::Key Key() const override { return key; }
    void Action() override;

private:
    Platform::Key key;
    const char* keyName;
    const char* actionName;
    Platform::SignalBus* bus = nullptr;
};

class LevelBasedDebugInstaller final : public ModuleInstaller {
public:
    std::string Name() const override { return "Game.LevelBased.Debug"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override {}

    class Initializer final : public IModuleInitializer, public Platform::InjectedByMethod<Initializer> {
    public:
        void Inject(Orvane::Input::HotKey::IHotKeyDebug& hotKeys) { this->hotKeys = &hotKeys; }
        void Prepare() override;

    private:
        Orvane::Input::HotKey::IHotKeyDebug* hotKeys = nullptr;
    };
};

// Every component the panel's templates and the game scene name.
void RegisterDebugComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::DebugPanel
