#include "game/completion/completion_checker.h"

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

using Levels::LevelCompletionMode;

void LevelCompletionChecker::Initialize() {
    colorsQueueEnded = bulletsColorProvider.ColorsQueueEnded().Subscribe([this] { CheckLevelCompletion(true); });
    // The weapon's reload uses up the fired colour here, whether it hears of the change before or
    // after this checker does: the balls still to come are only known from then on.
    activeColorsChanged = bulletsColorProvider.ActiveColorsChanged().Subscribe([this] {
        if (elementsChanged.IsConnected()) ProbeDeadEnd();
    });
    levelStarted = signalBus.Subscribe<Levels::LevelStarted>([this] { OnLevelStarted(); });
    levelEnding = signalBus.Subscribe<Levels::ILevelEnding>([this] { OnLevelEnding(); });
}

HitTarget* LevelCompletionChecker::CurrentTarget() const {
    auto* view = levelViewProvider.Level();
    return view ? view->HitTarget : nullptr;
}

void LevelCompletionChecker::OnLevelStarted() {
    updatedView.Disconnect();  // a destruction still pending belongs to the last level's disc
    elementsChanged.Disconnect();
    if (auto* target = CurrentTarget()) elementsChanged = target->ElementsChanged().Subscribe([this] { OnElementsChanged(); });
}

void LevelCompletionChecker::OnElementsChanged() {
    CheckLevelCompletion(false);
    ProbeDeadEnd();
}

// Before the reload the fired ball still counts as one to come: more balls, never a false dead end.
void LevelCompletionChecker::ProbeDeadEnd() {
    if (!IsPlaying()) return;
    if (auto deadEnd = deadEnds.Probe()) FailLevel({LossCause::DeadEnd, "", deadEnd->SectorColor});
}

// Leaves updatedView connected: a discoloured disc is still due to blow up after its level has
// been decided.
void LevelCompletionChecker::OnLevelEnding() { elementsChanged.Disconnect(); }

void LevelCompletionChecker::CheckLevelCompletion(bool colorsQueueEmpty) {
    const auto& level = levelProvider.CurrentLevel();
    if (!level || !level->Config) return;
    const auto mode = level->Config->LevelCompletionMode;

    if (mode == LevelCompletionMode::UseAllBullets) {
        if (colorsQueueEmpty) CompleteLevel();
        return;
    }
    if (mode != LevelCompletionMode::DiscolorAllSectors && mode != LevelCompletionMode::DestroyAllSectors &&
        mode != LevelCompletionMode::EraseAllSectors)
        return;  // a mode this game does not know
    auto* target = CurrentTarget();
    if (!target) return;

    if (mode == LevelCompletionMode::DiscolorAllSectors) {
        if (target->IsAllElementsSameColor(SplotterConstants::EmptyColor)) {
            if (!IsPlaying()) return;  // nothing to complete, so nothing to blow up either
            DestroyTargetAtNextViewUpdate(*target);
            CompleteLevel();
        } else if (colorsQueueEmpty) {
            FailLevel({LossCause::OutOfBalls, "", ""});
        }
        return;
    }

    if (!target->AnyActiveElementExist()) CompleteLevel();
    else if (colorsQueueEmpty) FailLevel({LossCause::OutOfBalls, "", ""});
}

void LevelCompletionChecker::DestroyTargetAtNextViewUpdate(HitTarget& target) {
    if (updatedView.IsConnected()) return;
    updatedView = target.UpdatedView().Subscribe([this, &target] {
        // Off first: blowing the disc apart raises UpdatedView again for every sector it erases.
        updatedView.Disconnect();
        target.DestroyTarget();
    });
}

void LevelCompletionChecker::CompleteLevel() {
    if (IsPlaying()) signalBus.FireWithInterfaces(Levels::LevelCompleting{});
}

void LevelCompletionChecker::FailLevel(LevelLoss reason) {
    if (!IsPlaying()) return;
    lossReason.Record(std::move(reason));  // before the signal: its handlers may explain it
    signalBus.FireWithInterfaces(Levels::LevelFailing{});
}

}  // namespace Orvane::Splotter
