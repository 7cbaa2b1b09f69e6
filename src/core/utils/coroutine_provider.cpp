/*
 * Steps routines once a frame from a component whose object outlives scene changes. Starting and
 * ticking read the same two clocks, scaled and unscaled, so waits are measured consistently.
 * Destroying the component stops whatever still runs.
 */
#include "core/utils/coroutine_provider.h"

#include "platform/engine.h"

namespace Corvid {

Platform::RoutineHandle CoroutineProvider::StartCoroutine(Platform::Routine routine) {
    return runner.Start(std::move(routine), Platform::Time::Now(), Platform::Time::UnscaledNow());
}

void CoroutineProvider::StopCoroutine(const Platform::RoutineHandle& handle) { runner.Stop(handle); }

void CoroutineProvider::Awake() { scenes.DontDestroyOnLoad(Owner()); }

void CoroutineProvider::Update() { runner.Tick(Platform::Time::Now(), Platform::Time::UnscaledNow()); }

void CoroutineProvider::OnDestroy() { runner.StopAll(); }

}  // namespace Corvid
