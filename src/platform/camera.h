#pragma once
// Virtual cameras with priorities, blends and noise, driving the one rendering camera.

#include "platform/camera/camera.h"
