/*
 * Two commands that meet through signals: the first fires PrepareLevel and sleeps until
 * LevelReadyToStart, which the second fires once the registered parent has placed the level.
 */
#include "level/loading/level_commands.h"

#include <fmt/format.h>

#include "level/configs/level_config.h"
#include "platform/log.h"

namespace Orvane::Levels {

Platform::Task<> PrepareCurrentLevelCommand::Execute() {
    const auto& current = levelProvider.CurrentLevel();
    if (!current) throw std::logic_error("The current level is not built yet");
    auto ready = signalBus.Next<LevelReadyToStart>();  // before the question: the answer may come inside it
    signalBus.Fire(PrepareLevel{*current});
    co_await ready;
}

Platform::Task<> LoadLevelCommand::Execute() {
    Platform::Log::Info(fmt::format("<color=green>Loading level {0} with id: {1}, area: {2} </color>", level.LevelNumber,
                                    level.Config ? level.Config->LevelId : "", level.Config ? level.Config->AreaId : ""));
    co_await parents.WhenRegistered();
    co_await parents.Instance().SetLevel(level);
    // An exception from SetLevel skips this line, so readiness is not announced for a level that
    // failed to be placed.
    signalBus.Fire(LevelReadyToStart{level});
}

}  // namespace Orvane::Levels
