#include "game/flow/direct_level_start.h"

#include <fmt/format.h>

namespace Orvane::Splotter {

void MoveToDirectLevelCommand::Execute() {
    if (!start.levelNumber) return;
    Platform::Log::Info(fmt::format("Starting at level {0}", *start.levelNumber));
    levels.MoveTo(*start.levelNumber);
}

void StartDirectLevelCommand::Execute() {
    if (!start.levelNumber || states.CurrentState() != Levels::LevelState::Prepared) return;
    bus.FireWithInterfaces(Levels::LevelStarted{});
    input.Enable();
}

}  // namespace Orvane::Splotter
