/*
 * Keeps the goal text, and on levels won by using every ball the number left, in step with the
 * game. Changes to the loaded colours and a language switch all lead to Refresh, which rewrites
 * the texts from current state rather than adjusting them. Start needs the injected pointers to be
 * set already.
 */
#include "game/explain/goal_line.h"

#include "game/explain/explain_texts.h"

namespace Orvane::Splotter {

void GoalLine::Inject(Corvid::Localization::L10n& l10n, Levels::ILevelProvider& levels, IBulletsColorProvider& colors,
                      Platform::SignalBus& bus, Platform::TweenFactory& tweenFactory) {
    localization = &l10n;
    levelProvider = &levels;
    bulletsColors = &colors;
    signalBus = &bus;
    tweens = &tweenFactory;
}

// With 3 balls loaded and 4 waiting this gives 7.
int GoalLine::BallsLeft() const {
    return static_cast<int>(bulletsColors->ActiveCount()) + bulletsColors->WaitingCount();
}

void GoalLine::Start() {
    // Without a goal text the component stays idle: nothing is subscribed and the counter is left
    // as authored.
    if (!goal) return;
    const auto& level = levelProvider->CurrentLevel();
    // Decided once here; Refresh relies on it and does not look at the mode again for the counter.
    counts = level && level->Config && level->Config->LevelCompletionMode == Levels::LevelCompletionMode::UseAllBullets;
    if (counter) (counterBadge ? *counterBadge : counter->Owner()).SetActive(counts);
    Refresh();
    setup = bulletsColors->ActiveColorsSetup().Subscribe([this] { Refresh(); });
    changed = bulletsColors->ActiveColorsChanged().Subscribe([this] { Refresh(); });
    switched = signalBus->Subscribe<Corvid::Localization::LocalizationSwitched>([this] { Refresh(); });
    compacting = tweens->Sequence();
    // Only the goal's own transform is scaled; by default it starts at 3 seconds and reaches 0.75
    // at 3.3.
    compacting->AppendInterval(compactAfter)->Append(tweens->Scale(goal->GetTransform(), glm::vec3(compactScale), 0.3f));
    compacting->SetLink(Owner());
}

void GoalLine::Refresh() {
    const auto& level = levelProvider->CurrentLevel();
    goal->text = level && level->Config ? GoalText(*localization, level->Config->LevelCompletionMode) : std::string{};
    if (counts && counter) counter->text = BallsLeftText(*localization, BallsLeft());
}

void GoalLine::OnDestroy() {
    if (compacting) compacting->Kill();
    setup.Disconnect();
    changed.Disconnect();
    switched.Disconnect();
}

}  // namespace Orvane::Splotter
