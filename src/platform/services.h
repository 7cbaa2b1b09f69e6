#pragma once
// Stand-ins for the outside services: the remote-config client, the analytics recorder and the
// device's local notifications with the wall clock they fire by.

#include "platform/services/analytics_stub.h"
#include "platform/services/local_notifications.h"
#include "platform/services/remote_config.h"
