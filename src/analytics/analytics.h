#pragma once
// Analytics: game events fanned out by tag to the analytics platforms, one module per platform.
//
//   analytics.TrackGameEventWithTag("firebase", "LevelStarted", {{"level", 3}});
//
// An untagged event reaches every platform; a tagged one the platforms with that tag and the
// development log. On a pre-launch test device nothing is sent at all.
//
// Journals are appended a whole line at a time; a torn last line is cut at the next open; keys and
// tokens given to the services are never logged or recorded.

#include "analytics/analytics_installer.h"
#include "analytics/analytics_service.h"
#include "analytics/appmetrica_platform.h"
#include "analytics/appsflyer_platform.h"
#include "analytics/debug_log_platform.h"
#include "analytics/event.h"
#include "analytics/facebook_platform.h"
#include "analytics/firebase_platform.h"
