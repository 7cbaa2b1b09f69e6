#pragma once
// The window layer: screens and pop-ups opened by type on the scene's UI roots, each with its
// entrance and exit fader, and the small widgets screens carry.
//
// Rules: a window is opened by type from "UI/<Class>", injected before it wakes, and is current from
// its creation to the start of its close. Fader callbacks are guarded by the window's Lifetime.

#include "ui/ui_installer.h"
#include "ui/windows/ui_builder.h"
#include "ui/windows/ui_element.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window.h"

// Faders beyond the default: slides, the pop-up bump and the clouds cover.

// Widgets and the icon registry.
#include "ui/widgets/icons.h"
