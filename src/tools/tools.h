#pragma once
// Shared tools: the ranked search tree, application pause/focus/quit relays, small components,
// random choice and small text and screen functions.

#include "tools/application_events.h"
#include "tools/ranked_bst.h"
#include "tools/small_tools.h"
