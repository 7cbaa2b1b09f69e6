#pragma once
// The levels the game ships with: the order and configs of its own built-in config texts, whatever
// the remote config replaced. A saved level number that the configured levels cannot serve is
// played from here, so a config fault never costs the player their progress.

#include <memory>
#include <optional>
#include <string>

#include "configs/configs.h"
#include "level/configs/level_builder.h"

namespace Platform {
class DiContainer;
}

namespace Orvane::Levels {

class IBuiltInLevels {
public:
    virtual ~IBuiltInLevels() = default;
    // The built-in order's level at that number; raises like the level builder when the shipped
    // texts cannot give one.
    virtual Level BuildLevel(int levelNumber) = 0;
};

class BuiltInLevels final : public IBuiltInLevels {
public:
    // `builtInTexts`: the built-in config values ("levels_order" and the "level_" pieces), read on first use.
    BuiltInLevels(Corvid::Configs::IConfigProvider& builtInTexts, IRandom& random)
        : builtInTexts(builtInTexts), orders(configs, random), configProvider(configs), builder(orders, configProvider) {}

    Level BuildLevel(int levelNumber) override;

private:
    void Read();

    Corvid::Configs::IConfigProvider& builtInTexts;
    std::optional<std::string> readError;  // why the texts did not parse, once read
    bool read = false;
    LevelBasedConfigs configs;  // only the order and the configs are filled
    LevelOrderProvider orders;
    LevelConfigProvider configProvider;
    LevelBuilder builder;
};

// The built-in levels over the configs' local fetcher (the values shipped in the tree), for the
// container: the remote fetcher is an IConfigProvider too, so injection alone could not tell them apart.
std::unique_ptr<BuiltInLevels> MakeBuiltInLevels(Platform::DiContainer& container);

}  // namespace Orvane::Levels
