#pragma once
// The UI canvas: rect transforms, canvas groups, images, rich text, buttons, toggles, sliders, the
// safe area, pointer dispatch and hit testing.

#include "platform/canvas/canvas.h"
