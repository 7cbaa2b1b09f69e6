#pragma once
// The engine log: information, warning and error lines, and the sinks that show them.

#include "platform/log/log.h"
