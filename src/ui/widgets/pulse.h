#pragma once
// A gentle breathing scale for what invites a tap ("Tap to play"): the object grows to `size` times
// the scale it had when enabled and back, once every `period` seconds, for as long as it is enabled.
// Disabling it puts the rest scale back, so a screen shown again starts from rest.

#include <glm/glm.hpp>

#include "platform/di.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace Corvid::Ui {

class Pulse final : public Platform::Component, public Platform::InjectedByMethod<Pulse> {
public:
    void Inject(Platform::TweenFactory& tweenFactory) { tweens = &tweenFactory; }

    float size = 1.08f;   // peak scale, relative to the rest scale
    float period = 1.4f;  // seconds for one grow and shrink

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Stop();

    glm::vec3 rest{1.0f};
    Platform::TweenPtr breathing;
    Platform::TweenFactory* tweens = nullptr;
};

}  // namespace Corvid::Ui
