#pragma once
// Stand-ins for the outside services: the remote-config client, the analytics recorder and the
// ad-mediation service.

#include "platform/services/ad_mediation.h"
#include "platform/services/analytics_stub.h"
#include "platform/services/remote_config.h"
