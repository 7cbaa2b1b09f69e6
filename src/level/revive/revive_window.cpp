/*
 * Runs the revive offer from countdown to answer: Start loads the duration, Update spends it, and
 * a revive, a refusal or destruction ends it. The first of these sets answered, which turns the
 * later ones away, so at most one callback is called. TryRevive stops the countdown before
 * awaiting the advertisement.
 */
#include "level/revive/revive_window.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine.h"

namespace Orvane::Levels {

using Corvid::Advertising::AdWatchResult;

void ReviveWindow::Awake() {
    Window::Awake();
    if (reviveButton) reviveClick = reviveButton->OnClick().Subscribe([this] { TryRevive(); });
    if (refuseButton) refuseClick = refuseButton->OnClick().Subscribe([this] { Refuse(); });
}

// The countdown's first step is this frame's Update, so every frame takes off one frame's time.
void ReviveWindow::Start() {
    startTime = time = configs->ReviveConfig.Duration;
    isCounting = true;
    UpdateView();
}

void ReviveWindow::Update() {
    if (isCounting) UpdateTimer();
}

void ReviveWindow::OnDestroy() {
    if (!answered && Options && Options->OnDismissed) {
        answered = true;
        Options->OnDismissed();
    }
    Window::OnDestroy();
}

void ReviveWindow::UpdateTimer() {
    time -= clock->deltaTime;
    UpdateView();
    if (IsTimeUp()) Refuse();
}

// Rounding up keeps the label at 1 until time runs out: 2.3 of 5 seconds shows "3" with a fill of
// 0.46. A zero duration gives an empty fill instead of a division by zero.
void ReviveWindow::UpdateView() {
    if (secondsLabel) secondsLabel->text = fmt::format("{0}", static_cast<int>(std::ceil(std::max(time, 0.0f))));
    if (fillImage) fillImage->fillAmount = startTime > 0.0f ? std::clamp(time / startTime, 0.0f, 1.0f) : 0.0f;
}

bool ReviveWindow::RewardedReady() const { return advertiser->HasRewardedVideoAndNotCapped(Placement); }

void ReviveWindow::SetReviveInteractable(bool interactable) {
    if (reviveButton) reviveButton->interactable = interactable;
}

Platform::Task<> ReviveWindow::TryRevive() {
    if (answered) co_return;
    SetReviveInteractable(false);
    isCounting = false;
    if (RewardedReady()) {
        auto window = lifetime.Guard();
        AdWatchResult result = co_await advertiser->ShowRewardedAd(Placement);
        // The guard is tested first because the window may have been destroyed during the await,
        // and reading answered would then touch a dead object.
        if (!window.Alive() || answered) co_return;
        if (result == AdWatchResult::Watched) {
            Revive();
            co_return;
        }
    }
    isCounting = true;
    // Without another advertisement ready the button stays disabled, leaving refusal or the
    // countdown to end the offer.
    SetReviveInteractable(RewardedReady());
}

void ReviveWindow::Refuse() {
    if (answered) return;
    answered = true;
    if (Options && Options->OnReject) Options->OnReject();
    Stop();
}

void ReviveWindow::Revive() {
    if (answered) return;
    // Set before Stop closes the window, so that OnDestroy does not also report a dismissal.
    answered = true;
    Stop();
    if (Options && Options->OnSuccess) Options->OnSuccess();
}

void ReviveWindow::Stop() {
    SetReviveInteractable(false);
    isCounting = false;
    Close();
}

void RegisterReviveWindow(Platform::ComponentRegistry& registry) {
    Corvid::Ui::RegisterWindow<ReviveWindow>(registry, "ReviveWindow")
        .Ref("secondsLabel", &ReviveWindow::secondsLabel)
        .Ref("fillImage", &ReviveWindow::fillImage)
        .Ref("reviveButton", &ReviveWindow::reviveButton)
        .Ref("refuseButton", &ReviveWindow::refuseButton);
}

}  // namespace Orvane::Levels
