/*
 * Starts routines with the current frame times, then advances them from Update until they finish
 * or are stopped.
 */
#include "core/utils/coroutine_runner.h"

#include "platform/engine.h"

namespace Corvid {

Platform::RoutineHandle CoroutineProvider::StartCoroutine(Platform::Routine routine) {
    return runner.Start(std::move(routine), time.time, time.unscaledTime);
}

void CoroutineProvider::StopCoroutine(const Platform::RoutineHandle& handle) { runner.Stop(handle); }

// The object must outlive scene changes, because its destruction stops every running routine.
void CoroutineProvider::Awake() { scenes.DontDestroyOnLoad(Owner()); }

void CoroutineProvider::Update() { runner.Tick(time.time, time.unscaledTime); }

void CoroutineProvider::OnDestroy() { runner.StopAll(); }

}  // namespace Corvid
