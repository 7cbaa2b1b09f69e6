/*
 * Turns the disc each frame by an eased speed and counts the degrees to decide when the next
 * pattern step is due. Update first rotates, then moves the running speed change on.
 * ChangeRotationSpeedTo starts a change, and its callback, run when the ease ends, can chain the
 * next one. StartRotation has to come before the pattern can run, since Setup loads the settings
 * and steps the other methods work from.
 */
#include "game/target/hit_target_rotation.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/config/splotter_config.h"
#include "platform/log.h"

namespace Orvane::Splotter {

namespace {
// Turns are counted only once a speed change is this old, whatever its easing time.
constexpr float CountingDelay = 1.0f;
}  // namespace

void HitTargetRotation::Inject(Levels::ILevelProvider& levels, const ChartRotationSettings& settings, Platform::FrameTime& frameTime) {
    levelProvider = &levels;
    chartRotationSettings = &settings;
    time = &frameTime;
}

void HitTargetRotation::StartRotation() {
    Setup();
    rotationAllowed = true;
    ChangeRotationSpeedTo(targetRotationSpeed);
}

void HitTargetRotation::StopRotation() {
    stopped = true;
    // The disc must go on turning while it slows, so the permission is dropped only in the
    // callback. Replacing the running change also discards a pending reversal or skip.
    ChangeRotationSpeedTo(0.0f, [this] { rotationAllowed = false; });
}

void HitTargetRotation::Setup() {
    speedEasingParam = prevRotationSpeed = targetRotationSpeed = totalRotation = currentEasingTime = 0.0f;
    patternStep = 0;
    rotationSpeedChangeSettings = chartRotationSettings->RotationSpeedChangeSettings;
    std::string patternId;
    if (const auto& level = levelProvider->CurrentLevel(); level && level->Config) patternId = level->Config->MovementPattern;
    movementPattern = chartRotationSettings->GetMovementPattern(patternId);
    if (!movementPattern || movementPattern->PatternSteps.empty()) {
        // The content check refuses such assets; a disc that stands still keeps the level playable.
        Platform::Log::Error(fmt::format("No movement pattern with steps for \"{0}\" nor \"{1}\": the target does not turn", patternId,
                                         SplotterConstants::DefaultMovementPattern));
        movementPattern = nullptr;
        return;
    }
    // The steps form a cycle, so the last one's speed comes before step 0. With steps A, B, C the
    // disc starts at C's speed and takes A's once A's turns are done.
    targetRotationSpeed = SignedSpeed(movementPattern->PatternSteps.back());
}

void HitTargetRotation::ChangeRotationSpeedTo(float speed, std::function<void()> callback) {
    speedEasingParam = 0.0f;
    targetRotationSpeed = speed;
    speedChange.running = true;
    speedChange.startFrame = time ? time->frameCount : 0;
    speedChange.duration = rotationSpeedChangeSettings.SpeedChangingTime;
    speedChange.callback = std::move(callback);  // the replaced change's callback goes with it
    currentEasingTime = 0.0f;
}

float HitTargetRotation::CurrentSpeed() const {
    float blend = rotationSpeedChangeSettings.RotationEasing.Evaluate(speedEasingParam);
    // From 20 to 60, a blend of 0.5 gives 40. Once a change has ended both speeds are equal and
    // the blend no longer matters.
    return prevRotationSpeed + (targetRotationSpeed - prevRotationSpeed) * blend;
}

float HitTargetRotation::SignedSpeed(const PatternStepData& step) const {
    float value = chartRotationSettings->GetSpeedData(step.SpeedMode).Value;
    return step.RotationDirection == RotationDirection::Counterclockwise ? -value : value;
}

void HitTargetRotation::Update() {
    if (!time) return;
    float deltaTime = time->deltaTime;
    if (rotationAllowed) Rotate(deltaTime);
    StepSpeedChange(deltaTime);
}

void HitTargetRotation::Rotate(float deltaTime) {
    float speed = CurrentSpeed();
    // Degrees per second, whatever the frame rate: the turn of a frame is what the step counter adds.
    float degrees = speed * deltaTime * rotationSpeedChangeSettings.Smoothing;
    auto& transform = GetTransform();
    // About the parent's up axis: the local yaw grows with a positive speed.
    transform.localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * transform.localRotation;

    if (currentEasingTime >= CountingDelay && !stopped) {
        // Either direction counts as progress: a turn of -1.8 degrees adds 1.8.
        totalRotation += std::abs(degrees);
        TryApplyNextPatternStep();
    }
}

void HitTargetRotation::StepSpeedChange(float deltaTime) {
    if (!speedChange.running || speedChange.startFrame == (time ? time->frameCount : 0)) return;
    currentEasingTime += deltaTime;
    float duration = speedChange.duration;
    // A duration of zero must not be divided by; it counts as full progress at once.
    speedEasingParam = duration > 0.0f ? std::clamp(currentEasingTime / duration, 0.0f, 1.0f) : 1.0f;
    if (currentEasingTime <= duration) return;
    speedChange.running = false;
    // Settled before the callback runs, so a change started there eases from the speed just
    // reached.
    prevRotationSpeed = targetRotationSpeed;
    // Taken out first: the callback may start the next change.
    auto callback = std::move(speedChange.callback);
    speedChange.callback = nullptr;
    if (callback) callback();
}

void HitTargetRotation::TryApplyNextPatternStep() {
    if (!movementPattern) return;
    const auto& steps = movementPattern->PatternSteps;
    const auto& step = steps[size_t(patternStep)];
    // A TurnsCount of 2 holds the step back until 720 degrees are counted.
    if (step.TurnsCount > totalRotation / 360.0f) return;
    totalRotation = 0.0f;
    patternStep = (patternStep + 1) % int(steps.size());
    float next = SignedSpeed(step), current = targetRotationSpeed;
    if (next * current < 0.0f) {
        ChangeRotationSpeedTo(0.0f, [this, next] {
            // Degrees counted while slowing down would otherwise shorten the wait for the
            // following step.
            totalRotation = 0.0f;
            ChangeRotationSpeedTo(next);
        });
    } else if (std::abs(next - current) > std::numeric_limits<float>::denorm_min()) {
        ChangeRotationSpeedTo(next, [this] { TrySkipPatternStep(); });
    }
}

// Applies steps of zero turns one after another, each when the previous ease ends, and stops at a
// step that has turns. With turns 2, 0, 3 and no reversal at step 0, step 1 follows straight after
// step 0's ease, and step 2 then waits for 3 turns at step 1's speed.
void HitTargetRotation::TrySkipPatternStep() {
    const auto& steps = movementPattern->PatternSteps;
    const auto& step = steps[size_t(patternStep)];
    if (step.TurnsCount != 0.0f) return;
    totalRotation = 0.0f;
    ChangeRotationSpeedTo(SignedSpeed(step), [this] { TrySkipPatternStep(); });
    patternStep = (patternStep + 1) % int(steps.size());
}

}  // namespace Orvane::Splotter
