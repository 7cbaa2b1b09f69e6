#pragma once
// Stand-ins for the outside services: the remote-config client, the analytics services with the
// journal they record into, and the bridge to Android system classes.

#include "platform/services/analytics_services.h"
#include "platform/services/android_system.h"
#include "platform/services/event_journal.h"
#include "platform/services/remote_config.h"
