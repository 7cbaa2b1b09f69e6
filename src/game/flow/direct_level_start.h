#pragma once
// `--level N`: play level N at once instead of waiting on the home screen. Level N is made the
// current level before the first level is prepared (numbers past the authored levels loop as the
// level order says, as the game would reach them), and once it is in place it is started and the
// player's input let in.

#include <optional>

#include "core/core.h"
#include "input/input.h"
#include "level/levels.h"

namespace Orvane::Splotter {

struct DirectLevelStart {
    std::optional<int> levelNumber;  // none: the game starts as usual
};

class MoveToDirectLevelCommand final : public Corvid::LockableCommand {
public:
    MoveToDirectLevelCommand(const DirectLevelStart& start, Levels::ILevelProvider& levels) : start(start), levels(levels) {}

protected:
    void Execute() override;

private:
    const DirectLevelStart& start;
    Levels::ILevelProvider& levels;
};

class StartDirectLevelCommand final : public Corvid::LockableCommand {
public:
    StartDirectLevelCommand(const DirectLevelStart& start, Levels::ILevelStateProvider& states, Platform::SignalBus& bus,
                            Input::IInputProvider& input)
        : start(start), states(states), bus(bus), input(input) {}

protected:
    // Only a level that is prepared and not yet started: a level the game itself starts later goes
    // through its own flow.
    void Execute() override;

private:
    const DirectLevelStart& start;
    Levels::ILevelStateProvider& states;
    Platform::SignalBus& bus;
    Input::IInputProvider& input;
};

}  // namespace Orvane::Splotter
