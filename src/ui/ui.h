#pragma once
// The window layer: screens and pop-ups opened by type on the scene's UI roots, each with its
// entrance and exit fader, and the small widgets screens carry.

#include "ui/faders/ui_fader.h"
#include "ui/ui_installer.h"
#include "ui/windows/following_pop_up.h"
#include "ui/windows/info_pop_up.h"
#include "ui/windows/ui_builder.h"
#include "ui/windows/ui_element.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/window.h"
#include "ui/windows/window_opener.h"
