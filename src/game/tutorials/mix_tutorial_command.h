#pragma once
// The level start's colour-mix step: on a level with a mix tutorial it opens the tutorial window on
// the local root and holds the level's start sequence until the window has closed, so everything
// after it (the weapon, input) waits for the player; on any other level, or where no mix of the
// colour helps win the level, it passes at once.

#include "core/core.h"
#include "game/tutorials/level_tutorial_provider.h"
#include "game/tutorials/mix_lessons.h"
#include "platform/util.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

class TryShowMixingTutorial final : public Corvid::Command {
public:
    TryShowMixingTutorial(ILevelTutorialProvider& tutorials, IMixLessons& lessons, Corvid::Ui::UiBuilder& builder)
        : tutorials(tutorials), lessons(lessons), builder(builder) {}

protected:
    Platform::Task<> Execute() override;

private:
    ILevelTutorialProvider& tutorials;
    IMixLessons& lessons;
    Corvid::Ui::UiBuilder& builder;
};

}  // namespace Orvane::Splotter
