#pragma once
// The window layer: screens and pop-ups opened by type on the scene's UI roots, each with its
// entrance and exit fader, and the small widgets screens carry.
//
// Rules: a window is opened by type from "UI/<Class>", injected before it wakes, and is current from
// its creation to the start of its close. Fader callbacks are guarded by the window's Lifetime.

#include "ui/faders/ui_fader.h"
#include "ui/ui_installer.h"
#include "ui/windows/following_pop_up.h"
#include "ui/windows/info_pop_up.h"
#include "ui/windows/ui_builder.h"
#include "ui/windows/ui_element.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window.h"
#include "ui/windows/window_opener.h"

// Faders beyond the default: slides, the pop-up bump and the clouds cover.
#include "ui/faders/bump_cross_fader.h"
#include "ui/faders/clouds/clouds_fader.h"
#include "ui/faders/clouds/clouds_transition.h"
#include "ui/faders/slide_faders.h"

// Widgets and the icon registry.
#include "ui/widgets/animated_value.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/notification_icon.h"
#include "ui/widgets/one_click_button.h"
#include "ui/widgets/pulse.h"
#include "ui/widgets/safe_area_scaler.h"
#include "ui/widgets/slide_out_rectangle.h"
#include "ui/widgets/smart_hint_button.h"
