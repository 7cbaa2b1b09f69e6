#pragma once
// The debug button that opens the panel, the scene marker the panel is placed under, and the
// factory that makes the panel.

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/core.h"
#include "debug/panel.h"
#include "debug/view_parameters.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::DebugPanel {

// Marks where the panel goes: it is made the root's last child, so it is drawn over everything.
class DebugPanelRoot final : public Platform::Component {};

class IDebugPanelFactory {
public:
    virtual ~IDebugPanelFactory() = default;
    virtual DebugPanel& Create() = 0;
};

// Loads "Debug Panel" when it is made; each panel goes under the loaded scenes' DebugPanelRoot.
class DebugPanelFactory final : public IDebugPanelFactory {
public:
    static constexpr const char* TemplatePath = "Debug Panel";

    DebugPanelFactory(Platform::DiContainer& container, Platform::TemplateBuilder& templates, Platform::SceneManager& scenes);
    DebugPanel& Create() override;

private:
    Platform::DiContainer& container;
    Platform::TemplateBuilder& templates;
    Platform::SceneManager& scenes;
    nlohmann::json panelTemplate;
};

// Makes the real factory only when a panel is first asked for: the root is in the game scene,
// which is not loaded yet when the container starts.
class DebugPanelFactoryProxy final : public IDebugPanelFactory {
public:
    DebugPanelFactoryProxy(Platform::DiContainer& container, Platform::TemplateBuilder& templates, Platform::SceneManager& scenes)
        : container(container), templates(templates), scenes(scenes) {}
    DebugPanel& Create() override;

private:
    Platform::DiContainer& container;
    Platform::TemplateBuilder& templates;
    Platform::SceneManager& scenes;
    std::unique_ptr<DebugPanelFactory> factory;
};

// Opens the panel when clicked (one at a time). In the release build it removes its object on wake.
class DebugButton final : public Platform::Component, public Platform::InjectedByMethod<DebugButton>, public DebugViewParameter<bool> {
public:
    Platform::CanvasGroup* canvasGroup = nullptr;
    Platform::Button* button = nullptr;
    DebugPanel* panel = nullptr;  // the open panel, if any

    void Inject(IDebugPanelFactory& factory, DebugButtonVisibilityController& visibility, const AppEnvironment& environment) {
        panelFactory = &factory;
        visibilityController = &visibility;
        isDevelopment = environment.build == BuildType::Debug;
    }

    void ShowDebugPanel();
    // Alpha 1 when visible, 0 when not; the button still takes clicks.
    void ApplyValue(bool visible) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    IDebugPanelFactory* panelFactory = nullptr;
    DebugButtonVisibilityController* visibilityController = nullptr;
    bool isDevelopment = false;
    Platform::Connection click;
    Platform::Connection panelGone;
};

}  // namespace Corvid::DebugPanel
