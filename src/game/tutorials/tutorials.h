#pragma once
// The three helps: the first-level tap hint, the level tip and the colour-mix tutorial window with
// the level start's step that waits for it; which level gets which comes from "tutorials_levels".

#include "game/tutorials/level_tutorial_provider.h"
#include "game/tutorials/mix_lessons.h"
#include "game/tutorials/mix_tutorial_command.h"
#include "game/tutorials/mix_tutorial_window.h"
#include "game/tutorials/tap_hint.h"
#include "game/tutorials/tutorial_view.h"

namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Splotter {

// "TapHint", "TutorialView", "MixView" and the window "MixTutorialWindow", for templates to name.
void RegisterTutorialComponents(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Splotter
