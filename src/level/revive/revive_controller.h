#pragma once
// Whether a lost level may be continued: never on a tutorial level, at most RevivesPerAttempt times
// within one play of a level, and only LevelsBetweenProposals levels after the last level won with
// a revive. None of it is saved: every launch starts with no revive used.

#include <vector>

#include "level/configs/level_configs.h"
#include "level/configs/level_provider.h"
#include "platform/di.h"

namespace Orvane::Levels {

class ReviveController final : public Platform::IInitializable {
public:
    ReviveController(ILevelProvider& levels, Platform::SignalBus& bus, LevelBasedConfigs& configs)
        : levels(levels), bus(bus), configs(configs) {}

    void Initialize() override;
    bool CanRevive() const;
    void ApplyReviving();

private:
    void OnLevelCompleting();

    ILevelProvider& levels;
    Platform::SignalBus& bus;
    LevelBasedConfigs& configs;
    int revivingUsed = 0;            // revives in the current play of a level
    int lastRevivingUsedLevel = 0;   // the last level won after a revive
    bool revivingWasUsed = false;    // a revive since the last win
    std::vector<Platform::Connection> subscriptions;
};

}  // namespace Orvane::Levels
