#pragma once
// Tweens and the standard easing curves.
//
// One TweenRunner per engine steps every tween once a frame; a tween made in frame N first steps in
// N+1, so k frames of dt advance it by exactly k*dt. Tweens on a transform or alpha are linked to their
// object and stop when it is destroyed. "To" tweens read their start value after their delay.

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
