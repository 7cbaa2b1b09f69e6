/*
 * Tells the component registry which names templates may use for the explain components and their
 * fields, tying each name to a member pointer.
 */
#include "game/explain/explain.h"

#include "platform/engine.h"

namespace Orvane::Splotter {

// The quoted names are what templates refer to, so changing one means changing the templates too.
// A C++ member can be renamed freely as long as its string stays.
void RegisterExplainComponents(Platform::ComponentRegistry& registry) {
    registry.Register<MissExplanation>("MissExplanation")
        .Ref("canvasGroup", &MissExplanation::canvasGroup)
        .Ref("label", &MissExplanation::label);
    registry.Register<LossReasonLabel>("LossReasonLabel").Ref("label", &LossReasonLabel::label);
    registry.Register<GoalLine>("GoalLine")
        .Ref("goal", &GoalLine::goal)
        .Ref("counter", &GoalLine::counter)
        .ObjectRef("counterBadge", &GoalLine::counterBadge)
        .Field("compactAfter", &GoalLine::compactAfter)
        .Field("compactScale", &GoalLine::compactScale);
    registry.Register<FirstTipsView>("FirstTipsView")
        .Ref("canvasGroup", &FirstTipsView::canvasGroup)
        .Ref("label", &FirstTipsView::label)
        .Field("fadeTime", &FirstTipsView::fadeTime)
        .Field("timeOnScreen", &FirstTipsView::timeOnScreen);
}

}  // namespace Orvane::Splotter
