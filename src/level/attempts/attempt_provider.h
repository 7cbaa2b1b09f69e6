#pragma once
// Counts level starts: every start ever counted, and the starts of the level now being played.
//
// A start counts when it goes through SwitchingToGame (after a win, a loss or a restart); the start
// from the home window does not. The current count is cleared by the win itself (LevelCompleting,
// where the level number moves on and is saved), not by the continue button's LevelCompleted: that
// signal's sequence prepares and switches to the next level synchronously, so a reset heard after it
// would wipe the next level's first start. Clearing at the win also saves the cleared count together
// with the advanced level number, so a launch that ends between a win and its button keeps both.

#include <limits>
#include <vector>

#include "level/attempts/counters.h"
#include "platform/di.h"
#include "saves/saves.h"

namespace Orvane::Levels {

struct LastAttemptSave final : Corvid::Saves::ISaveComponent {
    static constexpr const char* SaveName = "LastAttemptSave";
    int OverallStartedLevels = 0;
    int Attempt = 0;
};
CORVID_SAVE_FIELDS(LastAttemptSave, OverallStartedLevels, Attempt)
// Counts: from 0, one below the largest integer so that one more start still fits.
inline void CheckSave(LastAttemptSave& save) {
    constexpr int most = std::numeric_limits<int>::max() - 1;
    Corvid::Saves::ClampSaved("LastAttemptSave.OverallStartedLevels", save.OverallStartedLevels, 0, most);
    Corvid::Saves::ClampSaved("LastAttemptSave.Attempt", save.Attempt, 0, most);
}

class AttemptProvider final : public IAttemptProvider, public Corvid::Saves::SaveableComponent<LastAttemptSave> {
public:
    AttemptProvider(Corvid::Saves::SaveableDependencies& saves, Platform::SignalBus& bus) : SaveableComponent(saves), bus(bus) {}

    int OverallStartedLevels() const override { return overallStartedLevels; }
    int CurrentAttempt() const override { return currentAttempt; }

    LastAttemptSave Serialize() override;
    void Deserialize(const LastAttemptSave& save, Corvid::Saves::SaveTime lastSaveTime) override;
    LastAttemptSave PrepareInitialSave() override { return Serialize(); }

protected:
    void OnInitialize() override;

private:
    void CountStart();
    void ResetAttempts();

    Platform::SignalBus& bus;
    int currentAttempt = 0;
    int overallStartedLevels = 0;
    std::vector<Platform::Connection> subscriptions;
};

}  // namespace Orvane::Levels
