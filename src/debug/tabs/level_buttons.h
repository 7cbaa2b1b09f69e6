/*
 * Holds a tool that gets its bus through Inject, subscribes its buttons in Start and lets the
 * subscriptions go in OnDestroy.
 */
#pragma once
// The level tab: complete, restart or fail the level in play.

#include <vector>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Corvid::DebugPanel {

class LevelDebug final : public Platform::Component, public Platform::InjectedByMethod<LevelDebug> {
public:
    Platform::Button* completeButton = nullptr;
    Platform::Button* restartButton = nullptr;
    Platform::Button* failButton = nullptr;

    void Inject(Platform::SignalBus& bus) { this->bus = &bus; }

protected:
    void Start() override;
    // The click handlers hold this, so their connections go before the component does.
    void OnDestroy() override { clicks.clear(); }

private:
    Platform::SignalBus* bus = nullptr;
    std::vector<Platform::Connection> clicks;
};

}  // namespace Corvid::DebugPanel
