/*
 * Turns hold and pointer-move input into drag events, and measures a drag's rotation about a
 * pivot. A press only records its position; the drag starts once a move gets far enough from it,
 * and later moves, the release or Cancel each replace the snapshot and raise their event.
 */
#include "input/drag.h"

#include <cmath>
#include <fmt/format.h>

#include "input/gameplay_actions.h"

namespace Orvane::Input::Drags {
namespace {

// Uses atan2 of cross and dot, so the vectors need no normalizing: (1, 0) to (0, 1) gives cross 1,
// dot 0 and 90 degrees. A zero vector gives 0.
float SignedAngle(glm::vec2 from, glm::vec2 to) {
    float cross = from.x * to.y - from.y * to.x;
    float dot = glm::dot(from, to);
    return glm::degrees(std::atan2(cross, dot));
}

}  // namespace

std::string VectorText(glm::vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }

// Sees only the two end points, so a turn of 270 degrees reads as -90.
float Drag::GetOverallRotation(glm::vec2 pivot) const { return SignedAngle(StartPosition - pivot, CurrentPosition - pivot); }

float Drag::GetDeltaRotation(glm::vec2 pivot) const { return SignedAngle(PreviousPosition - pivot, CurrentPosition - pivot); }

std::string Drag::ToString() const {
    return fmt::format("(DragInfo) start position: {0}, ", VectorText(StartPosition)) +
           fmt::format("previous position: {0}, ", VectorText(PreviousPosition)) +
           fmt::format("current position: {0}, ", VectorText(CurrentPosition)) +
           fmt::format("delta: {0}, ", VectorText(Delta)) + fmt::format("overall delta: {0}", VectorText(OverallDelta()));
}

DragProcessor::DragProcessor(const Settings::CustomInputSettings& settings, InputActions& actions) : settings(settings) {
    // Attached before the provider's own handlers, so a press is recorded before OnPointerDown.
    connections.push_back(actions.Hold().Performed().Subscribe(
        [this, &actions](const Platform::InputActionContext&) { ProcessPointDown(actions.PointerPosition()); }));
    connections.push_back(actions.Hold().Canceled().Subscribe(
        [this, &actions](const Platform::InputActionContext&) { ProcessEndDrag(actions.PointerPosition()); }));
    connections.push_back(actions.PointerMove().Performed().Subscribe(
        [this](const Platform::InputActionContext& c) { ProcessMove(c.ReadValue<glm::vec2>()); }));
}

void DragProcessor::ProcessPointDown(glm::vec2 position) {
    isHolding = true;
    startPosition = position;
}

void DragProcessor::ProcessMove(glm::vec2 position) {
    if (!isHolding) return;
    if (!isDragStarted) {
        auto offset = position - startPosition;
        // Compares squares to avoid a root: with a threshold of 10, an offset of (6, 8) gives 100
        // and starts the drag. A threshold of 0 starts it on the first move.
        if (glm::dot(offset, offset) >= settings.dragThreshold * settings.dragThreshold) {
            isDragStarted = true;
            // Drag has const members and can't be assigned, so each new snapshot is built in
            // place.
            drag.emplace(Drag::CreateInitialDrag(startPosition, position));
            onDragStart.Invoke(*drag);
        }
        return;
    }
    drag.emplace(Drag::UpdateDrag(*drag, position));
    onDrag.Invoke(*drag);
}

void DragProcessor::ProcessEndDrag(glm::vec2 position) {
    // A release before the threshold was reached raises no event and only resets the state.
    if (isDragStarted) {
        drag.emplace(Drag::UpdateDrag(*drag, position));
        onDragEnd.Invoke(*drag);
        drag.reset();
    }
    isHolding = false;
    isDragStarted = false;
}

void DragProcessor::Cancel() {
    if (isDragStarted) {
        // Updating to the same position makes Delta zero while keeping the overall movement.
        drag.emplace(Drag::UpdateDrag(*drag, drag->CurrentPosition));
        onDragCancel.Invoke(*drag);
        drag.reset();
    }
    isHolding = false;
    isDragStarted = false;
}

}  // namespace Orvane::Input::Drags
