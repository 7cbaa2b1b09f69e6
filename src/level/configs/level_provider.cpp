/*
 * Keeps the current level number and its built level together, and moves both to and from the
 * save. Moving to a level is strict and lets a build error out, while loading a save searches for
 * a substitute.
 */
#include "level/configs/level_provider.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/log.h"
#include "platform/util.h"

namespace Orvane::Levels {
namespace {

// A level that may fail to build for a config fault (std::invalid_argument); other errors pass.
template <class Build>
std::optional<Level> TryBuild(Build&& build) {
    // std::out_of_range is not caught, so a number below 1 ends the search instead of counting as
    // one more failed try.
    try {
        return build();
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<int> SavedLevelNumber(const Corvid::Saves::SaveModel& save) {
    if (auto* level = save.Get<LevelSave>()) return level->Level;
    return std::nullopt;
}

void LevelProvider::MoveTo(int levelNumber) {
    currentLevel = levelBuilder.BuildLevel(levelNumber);
    currentLevelNumber = levelNumber;
    ScheduleSave();
}

LevelSave LevelProvider::Serialize() {
    LevelSave save;
    save.Level = currentLevelNumber;
    return save;
}

void LevelProvider::Deserialize(const LevelSave& save, Corvid::Saves::SaveTime) {
    // Stored before building: if nothing can be built, the exception leaves the saved number in
    // place and no level from before the load.
    currentLevelNumber = save.Level;
    currentLevel.reset();
    currentLevel = BuildSavedLevel(save.Level);
}

Level LevelProvider::BuildSavedLevel(int levelNumber) {
    std::string fault;
    try {
        return levelBuilder.BuildLevel(levelNumber);
    } catch (const std::invalid_argument& e) {
        fault = e.what();
    }

    std::optional<Level> fallback = TryBuild([&] { return builtInLevels.BuildLevel(levelNumber); });
    std::string source = "the built-in levels";
    // For a saved 7 the tries run configured 7, built-in 7, configured 8, built-in 8 and so on up
    // to 263.
    const int last = Platform::SaturatingAdd(levelNumber, FallbackSearchLength);
    for (int next = levelNumber + 1; !fallback && next <= last && next > levelNumber; ++next) {
        fallback = TryBuild([&] { return levelBuilder.BuildLevel(next); });
        source = fmt::format("the configured level {0}", next);
        // Without this break the built-in try would replace the level just found, and source would
        // name the wrong one.
        if (fallback) break;
        fallback = TryBuild([&] { return builtInLevels.BuildLevel(next); });
        source = fmt::format("the built-in level {0}", next);
    }
    if (!fallback) {
        Platform::Log::Error(fmt::format("Level {0} cannot be built ({1}) and no level after it can; the saved level stays {0}",
                                         levelNumber, fault));
        throw std::invalid_argument(fault);
    }
    Platform::Log::Error(fmt::format("Level {0} cannot be built ({1}); playing {2} of {3} instead, the saved level stays {0}",
                                     levelNumber, fault, fallback->Config->LevelId, source));
    // Pairs the saved number with the substitute's config, so progress continues from the saved
    // number.
    return Level{levelNumber, fallback->Config};
}

}  // namespace Orvane::Levels
