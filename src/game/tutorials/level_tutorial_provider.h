#pragma once
// Which help the current level gets, read from the "tutorials_levels" config at every question, so
// a config applied after start-up is seen at the next level start.

#include <optional>
#include <string>

#include "game/config/splotter_config.h"
#include "level/levels.h"

namespace Orvane::Splotter {

class ILevelTutorialProvider {
public:
    virtual ~ILevelTutorialProvider() = default;
    // The first listed tip of the current level number; false and `tipKey` untouched when it has none.
    virtual bool HasTutorialOnCurrentLevel(std::string& tipKey) const = 0;
    // The first listed colour-mix tutorial of the current level number, as its main colour id.
    virtual bool HasMixTutorialOnCurrentLevel(std::string& mainColor) const = 0;
};

class LevelTutorialProvider final : public ILevelTutorialProvider {
public:
    LevelTutorialProvider(SplotterConfig& config, Levels::ILevelProvider& levels) : config(config), levels(levels) {}

    bool HasTutorialOnCurrentLevel(std::string& tipKey) const override;
    bool HasMixTutorialOnCurrentLevel(std::string& mainColor) const override;

private:
    const SplotterConfig& config;
    const Levels::ILevelProvider& levels;
};

}  // namespace Orvane::Splotter
