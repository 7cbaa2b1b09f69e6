#pragma once
// Drags: immutable snapshots of a drag in progress, and the processor that turns presses, moves and
// releases into drag start, drag and drag end.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "input/custom_input_settings.h"
#include "platform/util.h"

namespace Orvane::Input {
class InputActions;
}

namespace Orvane::Input::Drags {

class Drag {
public:
    Drag(glm::vec2 currentPosition, glm::vec2 previousPosition, glm::vec2 startPosition)
        : StartPosition(startPosition),
          PreviousPosition(previousPosition),
          CurrentPosition(currentPosition),
          Delta(currentPosition - previousPosition) {}

    static Drag CreateInitialDrag(glm::vec2 startPosition, glm::vec2 currentPosition) {
        return Drag(currentPosition, startPosition, startPosition);
    }
    static Drag UpdateDrag(const Drag& drag, glm::vec2 currentPosition) {
        return Drag(currentPosition, drag.CurrentPosition, drag.StartPosition);
    }

    glm::vec2 OverallDelta() const { return CurrentPosition - StartPosition; }
    // Signed degrees, counter-clockwise positive, in -180..180, about `pivot`.
    float GetOverallRotation(glm::vec2 pivot) const;
    float GetDeltaRotation(glm::vec2 pivot) const;
    std::string ToString() const;

    const glm::vec2 StartPosition;
    const glm::vec2 PreviousPosition;
    const glm::vec2 CurrentPosition;
    const glm::vec2 Delta;
};

// The engine's default text of a 2D vector: "(1.00, 2.00)".
std::string VectorText(glm::vec2 v);

class DragProcessor {
public:
    DragProcessor(const Settings::CustomInputSettings& settings, InputActions& actions);

    Platform::Sink<const Drag&> OnDragStart() { return onDragStart; }
    Platform::Sink<const Drag&> OnDrag() { return onDrag; }
    Platform::Sink<const Drag&> OnDragEnd() { return onDragEnd; }
    Platform::Sink<const Drag&> OnDragCancel() { return onDragCancel; }  // a drag cut short by Cancel(); never a swipe

    void ProcessPointDown(glm::vec2 position);
    void ProcessMove(glm::vec2 position);
    void ProcessEndDrag(glm::vec2 position);
    // Drops what is held without a release: a started drag ends where it last was (OnDragCancel),
    // and the next move is a hover until the next press.
    void Cancel();

private:
    const Settings::CustomInputSettings& settings;
    bool isHolding = false;
    bool isDragStarted = false;
    glm::vec2 startPosition{0.0f};
    std::optional<Drag> drag;
    std::vector<Platform::Connection> connections;
    Platform::Event<const Drag&> onDragStart;
    Platform::Event<const Drag&> onDrag;
    Platform::Event<const Drag&> onDragEnd;
    Platform::Event<const Drag&> onDragCancel;
};

}  // namespace Orvane::Input::Drags
