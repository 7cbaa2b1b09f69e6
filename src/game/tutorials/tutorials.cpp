/*
 * Binds the tutorial components and their authored members to the names that templates use, so
 * changing a string here breaks the match with templates that carry the old one.
 */
#include "game/tutorials/tutorials.h"

#include "platform/engine.h"

namespace Orvane::Splotter {

void RegisterTutorialComponents(Platform::ComponentRegistry& registry) {
    // A missing label is allowed, since TapHint::Start then looks for a text among the children.
    registry.Register<TapHint>("TapHint").Field("hintKey", &TapHint::hintKey).Ref("label", &TapHint::label);
    registry.Register<TutorialView>("TutorialView")
        .Ref("canvasGroup", &TutorialView::canvasGroup)
        .Ref("label", &TutorialView::label);
    registry.Register<MixView>("MixView")
        .Ref("firstColor", &MixView::firstColor)
        .Ref("secondColor", &MixView::secondColor)
        .Ref("resultColor", &MixView::resultColor);
    Corvid::Ui::RegisterWindow<MixTutorialWindow>(registry, "MixTutorialWindow")
        .RefList("mixViews", &MixTutorialWindow::mixViews)
        .Ref("tutorialText", &MixTutorialWindow::tutorialText)
        .Ref("closeButton", &MixTutorialWindow::closeButton);
}

}  // namespace Orvane::Splotter
