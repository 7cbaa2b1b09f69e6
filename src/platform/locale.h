#pragma once
// The device's language: the language enumeration and how the desktop reads it from the environment.

#include "platform/locale/device_language.h"
#include "platform/locale/system_language.h"
