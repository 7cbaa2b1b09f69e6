#pragma once
// How a level number becomes a level: its order entry, then its config.

#include <map>
#include <memory>
#include <string>

#include "level/configs/level_configs.h"
#include "level/configs/random.h"

namespace Orvane::Levels {

// Tutorial levels first, then the main list, then the cycling rule. Each number's entry is decided
// once per process, so a random pick stays put until restart.
class LevelOrderProvider final : public ILevelOrderProvider {
public:
    LevelOrderProvider(LevelBasedConfigs& configs, IRandom& random) : configs(configs), random(random) {}

    // Raises std::out_of_range below 1 and std::invalid_argument, naming the field, when the order
    // cannot give an entry for the number (empty main list, start numbers outside it).
    LevelOrder GetLevelOrderByNumber(int levelNumber) override;

private:
    LevelOrder Compute(int levelNumber);

    LevelBasedConfigs& configs;
    IRandom& random;
    std::map<int, LevelOrder> cache;
};

class LevelConfigProvider final : public ILevelConfigProvider {
public:
    explicit LevelConfigProvider(LevelBasedConfigs& configs) : configs(configs) {}
    // The first config with that exact id; std::invalid_argument "Cannot find config for " + id.
    std::shared_ptr<LevelConfig> GetConfigFor(const std::string& levelId) override;

private:
    LevelBasedConfigs& configs;
};

class LevelBuilder final : public ILevelBuilder {
public:
    LevelBuilder(ILevelOrderProvider& orders, ILevelConfigProvider& configs) : orders(orders), configs(configs) {}
    Level BuildLevel(int levelNumber) override;

private:
    ILevelOrderProvider& orders;
    ILevelConfigProvider& configs;
};

}  // namespace Orvane::Levels
