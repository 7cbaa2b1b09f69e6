#pragma once
// Waiting: Task<T> and its awaitables, AsyncTools (next frame, delays, downloads, outside programs),
// the main-thread dispatcher and the worker pool.
//
// Rules: a wait is a Task<>, resumed from the next-frame runner on the main thread (the engine keeps
// no timer list). Delays and limits run on engine time, so tests decide them by frame count. A deferred callback that captures its owner is guarded by the owner's
// Platform::Lifetime. Frames still suspended at shutdown are destroyed (CoroutineRegistry).

#include "platform/async/async_tools.h"
#include "platform/async/dispatcher.h"
#include "platform/async/downloads.h"
#include "platform/async/external_process.h"
#include "platform/async/next_raise.h"
#include "platform/async/task.h"
#include "platform/async/thread_pool.h"
