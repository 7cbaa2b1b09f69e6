/*
 * Opens the debug panel from a button. A click goes through the factory interface; the proxy
 * builds the real factory on first use, and that one places a new panel under the root found in
 * the loaded scenes. The button holds a pointer to the open panel until the panel reports its
 * destruction.
 */
#include "debug/button.h"

#include <stdexcept>

namespace Corvid::DebugPanel {

DebugPanelFactory::DebugPanelFactory(Platform::DiContainer& container, Platform::TemplateBuilder& templates,
                                     Platform::SceneManager& scenes)
    : container(container), templates(templates), scenes(scenes), panelTemplate(templates.Load(TemplatePath)) {}

DebugPanel& DebugPanelFactory::Create() {
    // Looked up each time rather than kept: a root kept from an unloaded scene would dangle.
    DebugPanelRoot* root = nullptr;
    scenes.ForEachScene([&root](Platform::Scene& scene) {
        // Later scenes are passed over once a root is found, so the first one wins.
        if (root) return;
        if (auto found = scene.FindComponents<DebugPanelRoot>(); !found.empty()) root = found.front();
    });
    if (!root) throw std::runtime_error("No DebugPanelRoot in the loaded scenes");
    auto& object = InstantiateInjected(container, templates, panelTemplate, root->Owner());
    object.SetSiblingIndex(root->Owner().Children().size());  // the last child: drawn over everything
    auto* panel = object.GetComponent<DebugPanel>();
    if (!panel) {
        // The object is already in the scene, so it is removed before the error is reported.
        object.Destroy();
        throw std::runtime_error(std::string(TemplatePath) + " has no DebugPanel");
    }
    return *panel;
}

DebugPanel& DebugPanelFactoryProxy::Create() {
    // If construction throws, factory stays empty and the next call tries again.
    if (!factory) factory = std::make_unique<DebugPanelFactory>(container, templates, scenes);
    return factory->Create();
}

void DebugButton::Awake() {
    if (!isDevelopment) Owner().Destroy();
}

void DebugButton::Start() {
    if (button) click = button->OnClick().Subscribe([this] { ShowDebugPanel(); });
    visibilityController->SetInstance(this);
}

void DebugButton::ShowDebugPanel() {
    if (panel) return;
    panel = &panelFactory->Create();
    // Without this reset, the check above would refuse every panel after the first.
    panelGone = panel->Destroyed().Subscribe([this] { panel = nullptr; });
}

void DebugButton::ApplyValue(bool visible) {
    if (canvasGroup) canvasGroup->alpha = visible ? 1.0f : 0.0f;
}

void DebugButton::OnDestroy() {
    if (visibilityController) visibilityController->Forget(this);
    click.Disconnect();
    panelGone.Disconnect();
}

}  // namespace Corvid::DebugPanel
