#pragma once
// Stand-ins for the outside services: the remote-config client, the analytics services with the
// journal they record into, the bridge to Android system classes, the ad-mediation service, and
// the device's local notifications with the wall clock they fire by; and when the data folder's
// writes are durable.

#include "platform/services/ad_mediation.h"
#include "platform/services/analytics_services.h"
#include "platform/services/android_system.h"
#include "platform/services/event_journal.h"
#include "platform/services/local_notifications.h"
#include "platform/services/remote_config.h"
#include "platform/services/storage_sync.h"
