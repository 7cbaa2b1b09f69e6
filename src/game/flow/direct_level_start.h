#pragma once
// `--level N`: play level N without waiting for a tap on the home screen. Level N is made the
// current level before the first level is prepared (numbers past the authored levels loop as the
// level order says, as the game would reach them); the home window opens as usual, and as soon as
// it is on screen it is closed the way its own control closes it, so the level starts from the
// window as a player's would.

#include <optional>

#include "core/core.h"
#include "game/flow/level_start_choice.h"
#include "level/levels.h"
#include "platform/async.h"
#include "ui/ui.h"

namespace Orvane::Splotter {

class MoveToDirectLevelCommand final : public Corvid::Command {
public:
    MoveToDirectLevelCommand(const DirectLevelStart& start, Levels::ILevelProvider& levels) : start(start), levels(levels) {}

protected:
    Platform::Task<> Execute() override;

private:
    const DirectLevelStart& start;
    Levels::ILevelProvider& levels;
};

class StartDirectLevelCommand final : public Corvid::Command {
public:
    StartDirectLevelCommand(const DirectLevelStart& start, Corvid::Ui::UiBuilder& windows, Levels::ILevelStateProvider& states,
                            const Platform::AsyncClock& frames)
        : start(start), windows(windows), states(states), frames(frames) {}

protected:
    // Checks once a frame, so the preparation's work in the frame the window opened is done; gives
    // up once the level has started some other way.
    Platform::Task<> Execute() override;

private:
    Corvid::Ui::Window<>* OpenHomeWindow() const;

    const DirectLevelStart& start;
    Corvid::Ui::UiBuilder& windows;
    Levels::ILevelStateProvider& states;
    const Platform::AsyncClock& frames;
};

}  // namespace Orvane::Splotter
