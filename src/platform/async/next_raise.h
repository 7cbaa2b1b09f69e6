#pragma once
// NextRaise: an event's next raise as a task, so a command that waits for a window to close or a
// signal to come co_awaits it like every other wait:
//
//   co_await Platform::NextRaise(window.Closed());
//
// The task subscribes when it is made and completes on the first raise after that (the arguments
// are not kept); its subscription goes with it. An event that ends unraised leaves the task waiting,
// like any source never completed.

#include "platform/async/task.h"
#include "platform/util/event.h"

namespace Platform {

template <class... Args>
Task<> NextRaise(Sink<Args...> event) {
    CompletionSource<> raised;
    // The handler holds its own copy: completing may finish this frame while the handler still runs.
    auto connection = event.Subscribe([raised](const Args&...) mutable { raised.TrySetResult(); });
    co_await raised.Task();
}

}  // namespace Platform
