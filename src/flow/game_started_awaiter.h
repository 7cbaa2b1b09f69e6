#pragma once
// Lets other modules defer work until the game scene is loaded.

#include <functional>
#include <vector>

#include "platform/di.h"

namespace Corvid::Flow {

class IGameStartedAwaiter {
public:
    virtual ~IGameStartedAwaiter() = default;
    // Runs `action` now when the game scene is loaded, else queues it for GameSceneLoaded.
    virtual void ExecuteAfterGameStarted(std::function<void()> action) = 0;
};

class GameStartedAwaiter final : public IGameStartedAwaiter, public Platform::IInitializable {
public:
    explicit GameStartedAwaiter(Platform::SignalBus& signalBus) : signalBus(signalBus) {}

    void Initialize() override;
    void ExecuteAfterGameStarted(std::function<void()> action) override;
    bool GameStarted() const { return gameStarted; }

private:
    void OnGameSceneLoaded();

    Platform::SignalBus& signalBus;
    std::vector<std::function<void()>> actions;
    bool gameStarted = false;
    Platform::Connection subscription;
};

}  // namespace Corvid::Flow
