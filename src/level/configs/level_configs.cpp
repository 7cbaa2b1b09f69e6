#include "level/configs/level_configs.h"

#include <stdexcept>

namespace Orvane::Levels {

LevelOrder LevelOrderProvider::GetLevelOrderByNumber(int levelNumber) {
    if (auto it = cache.find(levelNumber); it != cache.end()) return it->second;
    auto order = Compute(levelNumber);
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
        int k = random.Range(order.RandomStartNumber - 1, static_cast<int>(mainCount));
        return {main[k], LevelOrderType::Randomized};
    }
    if (order.CyclingStartNumber < 1 || order.CyclingStartNumber > mainCount)
        throw std::invalid_argument("LevelsOrder.CyclingStartNumber " + std::to_string(order.CyclingStartNumber) +
                                    " is outside 1.." + std::to_string(mainCount));
    const long s = order.CyclingStartNumber - 1;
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
    config->Order = order;
    return Level{levelNumber, config};
}

}  // namespace Orvane::Levels
