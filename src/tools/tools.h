#pragma once
// Shared tools: how services reach one scene object (IProvider<T>, a component that registers
// itself), the ranked search tree, application pause/focus/quit relays, small components,
// random choice, small text and screen functions, and frame-time statistics.
//
// Frame-time statistics use a fixed histogram (1/128-octave buckets): a run of any length holds the
// same memory; median and 99th percentile within half a bucket, worst exact.

#include "tools/application_events.h"
#include "tools/frame_time_stats.h"
#include "tools/provider.h"
#include "tools/tool_components.h"
