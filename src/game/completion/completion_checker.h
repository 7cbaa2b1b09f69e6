#pragma once
// The completion checker: watches the current level's target and the ball-colour queue and ends the
// level, won or lost, by the level's completion mode. It ends a level only while it is being played
// (state Started); the first check that decides wins, later ones in the same dispatch are ignored.
// After every settled change of the disc (the weapon has reloaded by then) it also asks whether the
// level can still be won, and fails it at once when it cannot. Each loss it causes gets its reason.

#include "game/completion/dead_end.h"
#include "game/hits/bullets_colors.h"
#include "game/hits/level_loss_reason.h"
#include "game/level_view/level_view.h"
#include "level/levels.h"
#include "platform/di.h"

namespace Orvane::Splotter {

class LevelCompletionChecker final : public Platform::IInitializable {
public:
    LevelCompletionChecker(Platform::SignalBus& signalBus, ILevelViewProvider& levelViewProvider,
                           Levels::ILevelProvider& levelProvider, IBulletsColorProvider& bulletsColorProvider,
                           Levels::ILevelStateProvider& levelStateProvider, IDeadEndProbe& deadEnds, LevelLossReason& lossReason)
        : signalBus(signalBus), levelViewProvider(levelViewProvider), levelProvider(levelProvider),
          bulletsColorProvider(bulletsColorProvider), levelStateProvider(levelStateProvider), deadEnds(deadEnds),
          lossReason(lossReason) {}

    // Subscribes to the queue's end for good, and to the start and end of every level.
    void Initialize() override;

    // Run with false on every change of the target's sectors, with true when the queue ended.
    void CheckLevelCompletion(bool colorsQueueEmpty);

private:
    void OnLevelStarted();
    void OnLevelEnding();
    void CompleteLevel();
    void FailLevel(LevelLoss reason);
    void OnElementsChanged();
    void ProbeDeadEnd();
    bool IsPlaying() const { return levelStateProvider.CurrentState() == Levels::LevelState::Started; }
    HitTarget* CurrentTarget() const;
    // Once per completion: the disc is blown apart when its last visual update (a fill sweep) ends.
    void DestroyTargetAtNextViewUpdate(HitTarget& target);

    Platform::SignalBus& signalBus;
    ILevelViewProvider& levelViewProvider;
    Levels::ILevelProvider& levelProvider;
    IBulletsColorProvider& bulletsColorProvider;
    Levels::ILevelStateProvider& levelStateProvider;
    IDeadEndProbe& deadEnds;
    LevelLossReason& lossReason;

    Platform::Connection colorsQueueEnded;  // for good
    Platform::Connection activeColorsChanged;  // for good
    Platform::Connection levelStarted;
    Platform::Connection levelEnding;
    Platform::Connection elementsChanged;   // the current level's target, from start to end
    Platform::Connection updatedView;       // the one-shot destruction of a discoloured disc
};

}  // namespace Orvane::Splotter
