#pragma once
// The game explaining itself: what a strike looked like (effects, and the sound beside it), the
// sentence that names a miss, the failed window's reason, the level's goal and the first-time tips
// for the mechanics a level's content introduces.

#include "game/explain/explain_texts.h"
#include "game/explain/first_tips_view.h"
#include "game/explain/goal_line.h"
#include "game/explain/hit_feedback.h"
#include "game/explain/level_content.h"
#include "game/explain/loss_reason_label.h"
#include "game/explain/miss_explanation.h"
#include "game/explain/strike_kind.h"

namespace Platform {
class ComponentRegistry;
}

namespace Orvane::Splotter {

// "MissExplanation", "LossReasonLabel", "GoalLine" and "FirstTipsView", for templates to name.
void RegisterExplainComponents(Platform::ComponentRegistry& registry);

}  // namespace Orvane::Splotter
