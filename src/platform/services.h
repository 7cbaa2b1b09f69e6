#pragma once
// Stand-ins for the outside services: the remote-config client and the analytics recorder.

#include "platform/services/analytics_stub.h"
#include "platform/services/remote_config.h"
