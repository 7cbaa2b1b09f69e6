/*
 * Keeps the first loss recorded while the level state is still Started; later ones are dropped,
 * and each LevelStarted empties the slot for the next play.
 */
#include "game/hits/level_loss_reason.h"

namespace Orvane::Splotter {

void LevelLossReason::Initialize() {
    started = signalBus.Subscribe<Levels::LevelStarted>([this] { loss.reset(); });
    struck = signalBus.Subscribe<SectorStruck>([this](const SectorStruck& hit) {
        if (hit.result == HitResult::Fail) Record({LossCause::WrongColour, hit.BulletColor, hit.SectorColor});
    });
}

void LevelLossReason::Record(LevelLoss reason) {
    if (loss || levelStateProvider.CurrentState() != Levels::LevelState::Started) return;
    loss = std::move(reason);
}

}  // namespace Orvane::Splotter
