/*
 * Turns a level number into a playable level, and checks a filled config set as a whole. The
 * builder asks the order provider for the number's entry, then the config provider for the record
 * with that id. Both providers read the same LevelBasedConfigs by reference, so it must be filled
 * before the first number is asked for: entries are cached from then on. Config faults leave as
 * std::invalid_argument, which LevelProvider answers with a fallback, while a number below 1 is
 * std::out_of_range and passes through it.
 */
#include "level/configs/level_builder.h"

#include <stdexcept>
#include <unordered_set>

#include "configs/configs.h"
#include "level/loading/area.h"
#include "level/loading/shipped_levels.h"
#include "platform/util.h"

namespace Orvane::Levels {

void LevelBasedConfigs::Validate() const {
    auto errors = FindOrderErrors(LevelsOrder, LevelConfigs);
    std::unordered_set<std::string> areas;
    // Without an injected validator there is no list of areas to compare with, so the area check
    // below is skipped.
    if (levelsValidator)
        for (auto& id : levelsValidator->KnownAreaIds()) areas.insert(id);
    for (auto& config : LevelConfigs) {
        if (!config) {
            errors.push_back("A level config is empty");
            continue;
        }
        if (config->LevelId.empty()) errors.push_back("A level config has an empty LevelId");
        if (levelsValidator && IsAcceptableAreaId(config->AreaId) && !areas.contains(config->AreaId))
            errors.push_back("Area with id " + config->AreaId + " wasn't found");
        bool knownMode = false;
        for (auto& [mode, name] : Corvid::Configs::EnumTable<LevelCompletionMode>()) knownMode |= mode == config->LevelCompletionMode;
        if (!knownMode) errors.push_back("Level config " + config->LevelId + " has an unknown LevelCompletionMode");
    }
    if (errors.empty()) return;
    // A hostile set may fault in every entry: name a few, each cut short.
    std::string text = "The level set cannot be played: ";
    // With seven faults the text names the first five and ends in "; and 2 more".
    const size_t shown = std::min<size_t>(errors.size(), 5);
    for (size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + Platform::Excerpt(errors[i], 160);
    if (errors.size() > shown) text += "; and " + std::to_string(errors.size() - shown) + " more";
    throw std::invalid_argument(text);
}

LevelOrder LevelOrderProvider::GetLevelOrderByNumber(int levelNumber) {
    if (auto it = cache.find(levelNumber); it != cache.end()) return it->second;
    auto order = Compute(levelNumber);
    // Reached only when Compute succeeds; a number that throws is not cached and is worked out
    // afresh next time.
    cache.emplace(levelNumber, order);
    return order;
}

LevelOrder LevelOrderProvider::Compute(int levelNumber) {
    if (levelNumber < 1)
        throw std::out_of_range("Level number " + std::to_string(levelNumber) + " is outside the levels order");
    const auto& order = configs.LevelsOrder;
    const auto& tutorial = order.TutorialLevelsOrder;
    const auto& main = order.MainLevelsOrder;
    const long i = levelNumber - 1;
    const long tutorialCount = static_cast<long>(tutorial.size());
    // With two tutorial and three main levels, numbers 1 and 2 are tutorial and 3 to 5 are main;
    // the rules below serve 6 and up.
    if (i < tutorialCount) return {tutorial[i], LevelOrderType::Tutorial};

    // The numbers below come from remote config: refuse what would divide by zero or read past the list.
    const long j = i - tutorialCount;
    const long mainCount = static_cast<long>(main.size());
    if (mainCount == 0) throw std::invalid_argument("LevelsOrder.MainLevelsOrder is empty");
    if (j < mainCount) return {main[j], LevelOrderType::Main};
    if (!order.CyclingEnabled) return {main.back(), LevelOrderType::Main};
    if (order.RandomEnabled) {
        if (order.RandomStartNumber < 1 || order.RandomStartNumber > mainCount)
            throw std::invalid_argument("LevelsOrder.RandomStartNumber " + std::to_string(order.RandomStartNumber) +
                                        " is outside 1.." + std::to_string(mainCount));
        // Range leaves out its upper bound: a start of 2 over three main levels draws index 1 or
        // 2.
        int k = random.Range(order.RandomStartNumber - 1, static_cast<int>(mainCount));
        return {main[k], LevelOrderType::Randomized};
    }
    if (order.CyclingStartNumber < 1 || order.CyclingStartNumber > mainCount)
        throw std::invalid_argument("LevelsOrder.CyclingStartNumber " + std::to_string(order.CyclingStartNumber) +
                                    " is outside 1.." + std::to_string(mainCount));
    const long s = order.CyclingStartNumber - 1;
    // The start check above keeps the divisor at 1 or more. With two tutorial levels, three main
    // ones and a start of 2, s is 1: number 6 gives index 1, number 7 index 2, number 8 index 1
    // again.
    const long k = ((j - mainCount) % (mainCount - s)) + s;
    return {main[k], LevelOrderType::Looped};
}

std::shared_ptr<LevelConfig> LevelConfigProvider::GetConfigFor(const std::string& levelId) {
    for (auto& config : configs.LevelConfigs)
        if (config && config->LevelId == levelId) return config;
    throw std::invalid_argument("Cannot find config for " + levelId);
}

Level LevelBuilder::BuildLevel(int levelNumber) {
    auto order = orders.GetLevelOrderByNumber(levelNumber);
    auto config = configs.GetConfigFor(order.LevelId);
    // The record is shared, so this also shows in levels built earlier from the same config: in
    // the looping example above, building 4 and then 6 turns the Order seen through level 4 from
    // Main to Looped.
    config->Order = order;
    return Level{levelNumber, config};
}

}  // namespace Orvane::Levels
