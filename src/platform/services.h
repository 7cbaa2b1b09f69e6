#pragma once
// Stand-ins for the outside services: the remote-config client and the analytics services, with the
// journal the analytics ones record into.

#include "platform/services/analytics_services.h"
#include "platform/services/event_journal.h"
#include "platform/services/remote_config.h"
