#pragma once
// The level framework's config record and the services that turn a level number into a level.

#include <map>
#include <vector>
#include <string>

#include "configs/configs.h"
#include "level/configs/level_config.h"
#include "level/level.h"
#include "level/tools/random.h"

namespace Orvane::Levels {

// Checks the level configs against the shipped areas; the report is for people, not for the flow.
class ILevelsValidator {
public:
    virtual ~ILevelsValidator() = default;
    virtual std::string Validate(const LevelConfigList& configs) = 0;
    virtual std::vector<std::string> KnownAreaIds() = 0;  // the areas a level config may name
};

// Filled from the config keys "levels_order", "levels_settings", "level_" (every key starting with
// it adds its array) and "revive_config". The set is checked as a whole once filled: a set that
// cannot be played is replaced by the built-in one (see Validate).
class LevelBasedConfigs final : public Corvid::Configs::IPostProcessable {
public:
    Levels::LevelsOrder LevelsOrder;
    Levels::LevelSettings LevelSettings;
    LevelConfigList LevelConfigs;
    Levels::ReviveConfig ReviveConfig;

    void Inject(ILevelsValidator& validator) { levelsValidator = &validator; }
    ILevelsValidator* LevelsValidator() const { return levelsValidator; }
    void PostProcess() override {}
    // Throws, naming the first faults, when the set cannot be played: an empty main order, an order
    // id without a config, a start number outside the main order, a config with an empty id, an area
    // that is not a shipped one, an unknown completion mode.
    void Validate() const;

private:
    ILevelsValidator* levelsValidator = nullptr;
};

class ILevelOrderProvider {
public:
    virtual ~ILevelOrderProvider() = default;
    virtual LevelOrder GetLevelOrderByNumber(int levelNumber) = 0;
};

class ILevelConfigProvider {
public:
    virtual ~ILevelConfigProvider() = default;
    virtual std::shared_ptr<LevelConfig> GetConfigFor(const std::string& levelId) = 0;
};

class ILevelBuilder {
public:
    virtual ~ILevelBuilder() = default;
    virtual Level BuildLevel(int levelNumber) = 0;
};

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
