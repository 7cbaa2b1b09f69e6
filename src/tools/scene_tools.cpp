#include "tools/scene_tools.h"

#include <cmath>

#include "platform/engine.h"

namespace Orvane::Tools {

void StartSceneLoader::Start() {
    // A scene context builds its container when it wakes, so by now it has run.
    scenes.LoadSceneAsync(sceneName);
}

float WanderingNoiseMover::Noise(float t) {
    // Rates with no common period; the weights add up to 1, so the sum stays within [-1, 1].
    return 0.5f * std::sin(t) + 0.3f * std::sin(2.31f * t + 1.7f) + 0.2f * std::sin(4.79f * t + 4.1f);
}

void WanderingNoiseMover::Awake() { origin = Owner().GetTransform().localPosition; }

void WanderingNoiseMover::Update() {
    elapsed += time.deltaTime;
    float t = elapsed * frequency * 6.2831853f + seed;
    glm::vec3 offset{Noise(t), Noise(t + 37.3f), Noise(t + 71.9f)};
    Owner().GetTransform().localPosition = origin + amplitude * offset;
}

}  // namespace Orvane::Tools
