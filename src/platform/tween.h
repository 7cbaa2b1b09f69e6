#pragma once
// Tweens and the standard easing curves.

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
