#pragma once
// The level's goal, on the game window from its first frame: "Clear every sector", "Erase every
// sector", "Turn every sector white" or "Use every ball", by the level's completion mode. After
// `compactAfter` seconds the goal shrinks to `compactScale` so it stays out of the way; on a level
// won by using every ball a counter beside it ("Balls left: 7") counts down with every shot and
// never shrinks.

#include "game/hits/bullets_colors.h"
#include "level/levels.h"
#include "localization/localization.h"
#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/tween.h"

namespace Orvane::Splotter {

class GoalLine final : public Platform::Component, public Platform::InjectedByMethod<GoalLine> {
public:
    Platform::Text* goal = nullptr;     // authored: the goal's text
    Platform::Text* counter = nullptr;  // authored: the balls left
    Platform::GameObject* counterBadge = nullptr;  // authored: switched off with the counter on other modes; none: the counter
    float compactAfter = 3.0f;          // seconds at full size
    float compactScale = 0.75f;         // the goal's scale afterwards

    void Inject(Corvid::Localization::L10n& l10n, Levels::ILevelProvider& levels, IBulletsColorProvider& colors,
                Platform::SignalBus& bus, Platform::TweenFactory& tweens);

    // Balls not yet fired: loaded in the weapon and waiting behind them.
    int BallsLeft() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();

    Corvid::Localization::L10n* localization = nullptr;
    Levels::ILevelProvider* levelProvider = nullptr;
    IBulletsColorProvider* bulletsColors = nullptr;
    Platform::SignalBus* signalBus = nullptr;
    Platform::TweenFactory* tweens = nullptr;
    bool counts = false;  // the level is won by using every ball
    Platform::SequencePtr compacting;
    Platform::Connection setup, changed, switched;
};

}  // namespace Orvane::Splotter
