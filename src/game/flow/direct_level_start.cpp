#include "game/flow/direct_level_start.h"

#include <fmt/format.h>

#include "platform/async.h"

namespace Orvane::Splotter {

void MoveToDirectLevelCommand::Execute() {
    if (!start.levelNumber) return;
    Platform::Log::Info(fmt::format("Starting at level {0}", *start.levelNumber));
    levels.MoveTo(*start.levelNumber);
}

Platform::Task<> StartDirectLevelCommand::Execute() {
    if (!start.levelNumber) co_return;
    co_await Platform::AsyncTools::NextFrame();
    if (states.CurrentState() != Levels::LevelState::Prepared) co_return;
    bus.FireWithInterfaces(Levels::LevelStarted{});
    input.Enable();
}

}  // namespace Orvane::Splotter
