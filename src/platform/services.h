#pragma once
// Stand-ins for the outside services: the remote-config client, the analytics recorder and the
// bridge to Android system classes.

#include "platform/services/analytics_stub.h"
#include "platform/services/android_system.h"
#include "platform/services/remote_config.h"
