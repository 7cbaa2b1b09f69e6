#pragma once
// Turns the target disc by its level's movement pattern: a cyclic list of steps, each a signed speed
// that lasts a number of turns. Every speed change eases from the speed the change started at to the
// new one over the settings' SpeedChangingTime along RotationEasing; a change of direction first eases
// to standstill. A step's turns are counted at the previous step's speed, and only from one second
// after the last change began.
//
// The speed change is stepped from Update, after the frame's rotation, starting on the frame after it
// was asked for; no allocation happens on a frame that asks for no change.

#include <functional>

#include "game/settings/gameplay_settings.h"
#include "level/levels.h"
#include "platform/di.h"
#include "platform/engine.h"

namespace Orvane::Splotter {

class HitTargetRotation final : public Platform::Component, public Platform::InjectedByMethod<HitTargetRotation> {
public:
    void Inject(Levels::ILevelProvider& levels, const ChartRotationSettings& settings, Platform::FrameTime& time);

    // Sets up from the current level and eases from standstill to the pattern's last step's speed.
    void StartRotation();
    // No more pattern steps; eases to standstill, and the disc stops turning when that ease ends.
    void StopRotation();

    // Resets the counters and takes the level's pattern (the default one when its id is unknown).
    void Setup();
    // Replaces any running change (its callback never runs) by one towards `speed` (signed).
    void ChangeRotationSpeedTo(float speed, std::function<void()> callback = {});

    float CurrentSpeed() const;  // the eased speed this frame would turn at
    float TargetRotationSpeed() const { return targetRotationSpeed; }
    bool SpeedChanging() const { return speedChange.running; }
    bool RotationAllowed() const { return rotationAllowed; }
    bool Stopped() const { return stopped; }
    int PatternStep() const { return patternStep; }
    float TotalRotation() const { return totalRotation; }  // degrees counted towards the current step

protected:
    void Update() override;

private:
    struct SpeedChange {
        bool running = false;
        long startFrame = 0;    // stepped only on later frames
        float duration = 0.0f;  // SpeedChangingTime, read when the change started
        std::function<void()> callback;
    };

    void Rotate(float deltaTime);
    void StepSpeedChange(float deltaTime);
    void TryApplyNextPatternStep();
    void TrySkipPatternStep();
    float SignedSpeed(const PatternStepData& step) const;

    Levels::ILevelProvider* levelProvider = nullptr;
    const ChartRotationSettings* chartRotationSettings = nullptr;
    Platform::FrameTime* time = nullptr;

    float speedEasingParam = 0.0f;     // 0..1 progress of the running change
    float prevRotationSpeed = 0.0f;    // the speed the running change started from
    float targetRotationSpeed = 0.0f;  // the speed it aims at (signed)
    const MovementPattern* movementPattern = nullptr;  // none: the disc keeps its speed
    float totalRotation = 0.0f;        // degrees counted towards the current step
    float currentEasingTime = 0.0f;    // seconds since the running or last change began
    int patternStep = 0;               // index of the next step to apply
    SpeedChange speedChange;
    bool rotationAllowed = false;      // the disc turns only while set
    bool stopped = false;              // no more pattern steps
    RotationSpeedChangeSettings rotationSpeedChangeSettings;
};

}  // namespace Orvane::Splotter
