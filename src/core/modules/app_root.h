#pragma once
// The start-up component: at its first frame it keeps the app running in the background, targets
// 60 frames a second, survives scene changes and fires StartApp.

#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid {

class AppRoot final : public Platform::Component, public Platform::InjectedByMethod<AppRoot> {
public:
    void Inject(Platform::SignalBus& bus, Platform::Application& application, Platform::SceneManager& sceneManager) {
        signalBus = &bus;
        app = &application;
        scenes = &sceneManager;
    }

protected:
    void Start() override;

private:
    Platform::SignalBus* signalBus = nullptr;
    Platform::Application* app = nullptr;
    Platform::SceneManager* scenes = nullptr;
};

}  // namespace Corvid
