#pragma once
// Overlays in the game scene: the frame rate and the device information. In the release build they
// remove their objects on wake; otherwise the "Visible FPS panel" / "Visible device info panel"
// switches turn their `target` on and off.

#include "core/core.h"
#include "debug/view_parameters.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::DebugPanel {

// What both overlays share: the release-build removal and the switch that shows `target`.
template <class Self, class Controller>
class DebugOverlay : public Platform::Component, public Platform::IInjectable, public DebugViewParameter<bool> {
public:
    Platform::GameObject* target = nullptr;
    Platform::Text* label = nullptr;

    void InjectFrom(Platform::DiContainer& container) override {
        controller = container.TryResolve<Controller>();
        environment = container.TryResolve<AppEnvironment>();
        InjectMore(container);
    }
    void ApplyValue(bool on) override {
        if (target) target->SetActive(on);
    }

protected:
    virtual void InjectMore(Platform::DiContainer& container) = 0;

    void Awake() override {
        if (!environment || environment->build != BuildType::Debug || !controller) Owner().Destroy();
    }
    void Start() override {
        if (controller) controller->SetInstance(static_cast<Self*>(this));
    }
    void OnDestroy() override {
        if (controller) controller->Forget(static_cast<Self*>(this));
    }

    const AppEnvironment* environment = nullptr;

private:
    Controller* controller = nullptr;
};

// Frames per second over the last half second, counted on the unscaled clock.
class FpsPanel final : public DebugOverlay<FpsPanel, FpsPanelVisibilityController> {
protected:
    void InjectMore(Platform::DiContainer& container) override;
    void Update() override;

private:
    const Platform::FrameTime* time = nullptr;
    float elapsed = 0.0f;
    int frames = 0;
};

// The platform, the version, the API level and the system language.
class DeviceInfoPanel final : public DebugOverlay<DeviceInfoPanel, DeviceInfoPanelVisibilityController> {
protected:
    void InjectMore(Platform::DiContainer& container) override;
    void Start() override;

private:
    const Platform::Application* application = nullptr;
};

}  // namespace Corvid::DebugPanel
