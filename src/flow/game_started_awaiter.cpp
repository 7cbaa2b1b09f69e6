#include "flow/game_started_awaiter.h"

#include "flow/scenes.h"

namespace Corvid::Flow {

void GameStartedAwaiter::Initialize() {
    subscription = signalBus.Subscribe<GameSceneLoaded>([this] { OnGameSceneLoaded(); });
}

void GameStartedAwaiter::OnGameSceneLoaded() {
    gameStarted = true;
    // Taken out first: an action that queues another now runs it at once (the game has started).
    auto queued = std::move(actions);
    actions.clear();
    for (auto& action : queued) action();
}

void GameStartedAwaiter::ExecuteAfterGameStarted(std::function<void()> action) {
    if (gameStarted) action();
    else actions.push_back(std::move(action));
}

}  // namespace Corvid::Flow
