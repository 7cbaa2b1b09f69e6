#include "level/revive/try_revive_command.h"

#include <exception>

#include <fmt/format.h>

#include "level/revive/revive_window.h"
#include "platform/log.h"

namespace Orvane::Levels {

Platform::Task<> TryReviveCommand::Execute() {
    if (!revives.CanRevive()) co_return;
    // The window's answers hold the source, not the command: one that comes after the first finds
    // it done, and one that comes after the sequence has dropped the command touches nothing.
    Platform::CompletionSource<Answer> answered;
    auto options = std::make_shared<ReviveWindowOptions>();
    options->OnReject = [answered]() mutable { answered.TrySetResult(Answer::Refused); };
    options->OnSuccess = [answered]() mutable { answered.TrySetResult(Answer::Revived); };
    options->OnDismissed = [answered]() mutable { answered.TrySetResult(Answer::Dismissed); };
    try {
        windows.CreateWindowWithOptions<ReviveWindow>(options, Corvid::Ui::UiRootType::Local, false);
    } catch (const std::exception& e) {
        // An offer that cannot be shown is no offer: the loss goes ahead rather than hanging the level.
        Platform::Log::Error(fmt::format("Revive window could not be opened: {0}", e.what()));
        co_return;
    }
    const Answer answer = co_await answered.Task();
    if (answer == Answer::Revived) {
        timers.GamePlayTimeCounter().Resume();
        revives.ApplyReviving();
    }
    if (answer != Answer::Refused) Cancel();
}

}  // namespace Orvane::Levels
