#include "level/revive/try_revive_command.h"

#include <exception>

#include <fmt/format.h>

#include "level/revive/revive_window.h"
#include "platform/log.h"

namespace Orvane::Levels {

void TryReviveCommand::Execute() {
    if (!revives.CanRevive()) return;
    Lock();
    auto options = std::make_shared<ReviveWindowOptions>();
    options->OnReject = alive.Guarded([this] { Release(false); });
    options->OnSuccess = alive.Guarded([this] { OnSuccess(); });
    options->OnDismissed = alive.Guarded([this] { Release(true); });
    try {
        windows.CreateWindowWithOptions<ReviveWindow>(options, Corvid::Ui::UiRootType::Local, false);
    } catch (const std::exception& e) {
        // An offer that cannot be shown is no offer: the loss goes ahead rather than hanging the level.
        Platform::Log::Error(fmt::format("Revive window could not be opened: {0}", e.what()));
        Release(false);
    }
}

void TryReviveCommand::OnSuccess() {
    timers.GamePlayTimeCounter().Resume();
    revives.ApplyReviving();
    Release(true);
}

// Unlock() lets the sequence go on at once and drop this command, so it is the last thing done here.
void TryReviveCommand::Release(bool cancel) {
    if (cancel) Cancel();
    Unlock();
}

}  // namespace Orvane::Levels
