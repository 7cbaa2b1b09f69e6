#pragma once
// Keeps why the level being played was lost, for whoever explains it. A miss is told by the
// SectorStruck that comes before its LevelFailing; the completion checker tells the rest.

#include "game/hits/hit_report.h"
#include "level/levels.h"
#include "platform/di.h"

namespace Orvane::Splotter {

class LevelLossReason final : public ILevelLossReason, public Platform::IInitializable {
public:
    LevelLossReason(Platform::SignalBus& signalBus, Levels::ILevelStateProvider& levelStateProvider)
        : signalBus(signalBus), levelStateProvider(levelStateProvider) {}

    // Cleared on LevelStarted; a missed ball is a WrongColour loss.
    void Initialize() override;
    const std::optional<LevelLoss>& Loss() const override { return loss; }
    // Only while the level is played, and only the first: what ended the level is what counts.
    void Record(LevelLoss reason);
    // Puts a reason in place whatever the state: for a screen drawn with a chosen reason.
    void Replace(std::optional<LevelLoss> reason) { loss = std::move(reason); }

private:
    Platform::SignalBus& signalBus;
    Levels::ILevelStateProvider& levelStateProvider;
    std::optional<LevelLoss> loss;
    Platform::Connection started;
    Platform::Connection struck;
};

}  // namespace Orvane::Splotter
