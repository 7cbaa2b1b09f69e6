/*
 * Turns provider events into log lines. Start subscribes a handler to each event and keeps the
 * connections in the component, so logging lasts until OnDestroy clears them. The handlers read
 * the flags when an event arrives, not when they subscribe, so a flag changed at run time applies
 * from the next event.
 */
#include "input/input_logger.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Input {

using Drags::VectorText;
using Platform::Log;

void InputLogger::Start() {
    // With no provider injected, nothing is subscribed and the component stays silent.
    if (!provider) return;
    auto& p = *provider;
    connections.push_back(p.OnTap().Subscribe([this](glm::vec2 v) {
        if (logTap) Log::Info(fmt::format("<color=green>Input:</color> Tap at position: {0}", VectorText(v)));
    }));
    connections.push_back(p.OnPointerDown().Subscribe([this](glm::vec2 v) {
        if (logPointer) Log::Info(fmt::format("<color=green>Input:</color> Pointer down at position: {0}", VectorText(v)));
    }));
    connections.push_back(p.OnPointerMove().Subscribe([this](glm::vec2 v) {
        // Needs both flags: with the defaults, down and up are logged but the far more frequent
        // moves are not.
        if (logPointer && logPointerMove)
            Log::Info(fmt::format("<color=green>Input:</color> Pointer move at position: {0}", VectorText(v)));
    }));
    connections.push_back(p.OnPointerUp().Subscribe([this](glm::vec2 v) {
        if (logPointer) Log::Info(fmt::format("<color=green>Input:</color> Pointer up at position: {0}", VectorText(v)));
    }));
    connections.push_back(p.OnDragStart().Subscribe([this](const Drags::Drag& d) {
        if (logDrag) Log::Info(fmt::format("<color=green>Input:</color> Drag start event, info: {0}", d.ToString()));
    }));
    connections.push_back(p.OnDrag().Subscribe([this](const Drags::Drag& d) {
        if (logDrag && logDragMove) Log::Info(fmt::format("<color=green>Input:</color> Drag event, info: {0}", d.ToString()));
    }));
    // The provider raises this event for cancelled drags too, so a drag cut short by Disable() is
    // logged here as well.
    connections.push_back(p.OnDragEnd().Subscribe([this](const Drags::Drag& d) {
        if (logDrag) Log::Info(fmt::format("<color=green>Input:</color> Drag end event, info: {0}", d.ToString()));
    }));
    connections.push_back(p.OnSwipe().Subscribe([this](const Swipes::Swipe& s) {
        if (logSwipe) Log::Info(fmt::format("<color=green>Input:</color> Swipe event, direction: {0}", s.ToString()));
    }));
}

}  // namespace Orvane::Input
