#pragma once
// Waiting: Task<T> and its awaitables, AsyncTools (next frame, delays, downloads, outside programs),
// frame-stepped routines, the main-thread dispatcher and the worker pool.

#include "platform/async/async_tools.h"
#include "platform/async/dispatcher.h"
#include "platform/async/downloads.h"
#include "platform/async/external_process.h"
#include "platform/async/routine.h"
#include "platform/async/task.h"
#include "platform/async/thread_pool.h"
