#include "level/revive/revive_controller.h"

#include "level/state/level_signals.h"

namespace Orvane::Levels {

void ReviveController::Initialize() {
    subscriptions.push_back(bus.Subscribe<LevelCompleting>([this] { OnLevelCompleting(); }));
    subscriptions.push_back(bus.Subscribe<ILevelEnding>([this] { revivingUsed = 0; }));
}

bool ReviveController::CanRevive() const {
    const auto& level = levels.CurrentLevel();
    if (!level) return false;  // nothing is being played
    if (level->Config && level->Config->Order && level->Config->Order->IsTutorial()) return false;
    const auto& revive = configs.ReviveConfig;
    return levels.CurrentLevelNumber() - lastRevivingUsedLevel >= revive.LevelsBetweenProposals &&
           revivingUsed < revive.RevivesPerAttempt;
}

void ReviveController::ApplyReviving() {
    revivingWasUsed = true;
    ++revivingUsed;
}

// The level number has already moved on when a win is heard: the level just won is the one before.
void ReviveController::OnLevelCompleting() {
    if (!revivingWasUsed) return;
    revivingWasUsed = false;
    lastRevivingUsedLevel = levels.CurrentLevelNumber() - 1;
}

}  // namespace Orvane::Levels
