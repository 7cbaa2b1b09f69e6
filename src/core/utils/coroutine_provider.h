#pragma once
// Frame-stepped routines for services that are not components (the runner: coroutine_runner.h).

#include "platform/async.h"

namespace Corvid {

class ICoroutineProvider {
public:
    virtual ~ICoroutineProvider() = default;
    // The first step runs at once, inside this call.
    virtual Platform::RoutineHandle StartCoroutine(Platform::Routine routine) = 0;
    virtual void StopCoroutine(const Platform::RoutineHandle& handle) = 0;
};

}  // namespace Corvid
