#pragma once
// Scene components used by no code of the game: a start-scene loader and a wandering mover.

#include <string>

#include <glm/glm.hpp>

#include "platform/engine.h"

namespace Orvane::Tools {

// On the first object of a start scene: the scene context on its object (if any) has been built by the
// time it starts, and then it loads `sceneName` additively.
class StartSceneLoader final : public Platform::Component {
public:
    explicit StartSceneLoader(Platform::SceneManager& scenes) : scenes(scenes) {}

    std::string sceneName = "Splash";

protected:
    void Start() override;

private:
    Platform::SceneManager& scenes;
};

// Drifts its object around where it started, each axis on its own smooth noise (a sum of sines at
// unrelated rates), so the path never visibly repeats. Zero amplitude on an axis keeps it still.
class WanderingNoiseMover final : public Platform::Component {
public:
    explicit WanderingNoiseMover(const Platform::FrameTime& time) : time(time) {}

    glm::vec3 amplitude{1.0f};  // the farthest it goes from its start, per axis
    float frequency = 0.5f;     // how fast it wanders, roughly in turns a second
    float seed = 0.0f;          // shifts the path, so movers side by side wander apart

    static float Noise(float t);  // in [-1, 1]

protected:
    void Awake() override;
    void Update() override;

private:
    const Platform::FrameTime& time;
    glm::vec3 origin{0.0f};
    float elapsed = 0.0f;
};

}  // namespace Orvane::Tools
