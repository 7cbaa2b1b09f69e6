#pragma once
// Runs frame-stepped routines on a persistent object, for services that are not components.

#include "core/utils/coroutine_provider.h"
#include "platform/engine.h"

namespace Corvid {

class CoroutineProvider final : public Platform::Component, public ICoroutineProvider {
public:
    CoroutineProvider(Platform::SceneManager& scenes, const Platform::FrameTime& time) : scenes(scenes), time(time) {}
    Platform::RoutineHandle StartCoroutine(Platform::Routine routine) override;
    void StopCoroutine(const Platform::RoutineHandle& handle) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::SceneManager& scenes;
    const Platform::FrameTime& time;
    Platform::RoutineRunner runner;
};

}  // namespace Corvid
