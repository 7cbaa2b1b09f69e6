#pragma once
// The game's cameras: one virtual camera per screen situation (home, in level, level end), switched
// as the flow moves, and a noise-based shake. They drive the platform's virtual cameras, whose
// brain on the rendering camera blends between them.

#include <functional>
#include <memory>
#include <vector>

#include "configs/configs.h"
#include "core/core.h"
#include "level/levels.h"
#include "platform/async.h"
#include "platform/camera.h"
#include "platform/di.h"
#include "tools/tools.h"

namespace Orvane::Splotter {

enum class CameraType : int { None = 0, Home = 1, Game = 2, End = 3 };
CORVID_CONFIG_ENUM(CameraType, {CameraType::None, "None"}, {CameraType::Home, "Home"}, {CameraType::Game, "Game"},
                 {CameraType::End, "End"})
enum class CameraShakeType : int { Light = 0, Heavy = 1 };
CORVID_CONFIG_ENUM(CameraShakeType, {CameraShakeType::Light, "Light"}, {CameraShakeType::Heavy, "Heavy"})

struct CameraNoise : Platform::SettingsAsset {
    float amplitudeGain = 0.0f;
    float frequencyGain = 0.0f;
    std::shared_ptr<Platform::NoiseProfile> shakeNoise;  // "Handheld", "Shake" or {"position": [[hz, amp]...], "rotation": ...}
};

struct CameraShake : Platform::SettingsAsset {
    CameraShakeType type = CameraShakeType::Light;
    std::shared_ptr<CameraNoise> noise;
    float transitionTime = 0.3f;  // seconds: half raising the gains, half lowering them
    float duration = 0.5f;        // seconds it still counts as shaking afterwards
};

class VirtualCamera : public Platform::Component, public Platform::InjectedByMethod<VirtualCamera> {
public:
    CameraType type = CameraType::None;  // authored

    void Inject(const Platform::FrameTime& frameTime) { time = &frameTime; }

    bool IsActive() const { return Owner().ActiveSelf(); }
    bool IsShaking() const { return isShaking; }
    // Acts only on a change of state.
    virtual void SetActive(bool isActive);
    // Starts a shake, replacing a running one; none sets both gains to 0 at once.
    virtual void SetShake(const CameraShake* shake);
    void LookAt(Platform::Transform* target);
    void ResetLook() { LookAt(nullptr); }
    Platform::VirtualCamera& Cm();
    Platform::CameraNoise* Noise() { return Owner().GetComponent<Platform::CameraNoise>(); }

protected:
    virtual void SetActiveInternal(bool isActive);
    void Update() override;

private:
    // The running noise routine: raise over h, lower over h, then hold `duration`.
    struct ShakeRoutine {
        float half = 0.0f;
        float hold = 0.0f;
        float elapsed = 0.0f;
        float targetAmplitude = 0.0f, targetFrequency = 0.0f;
        float fromAmplitude = 0.0f, fromFrequency = 0.0f;
        int phase = 0;  // 0 raising, 1 lowering, 2 holding
    };
    void StopRoutine() { routine.reset(); }

    const Platform::FrameTime* time = nullptr;
    std::optional<ShakeRoutine> routine;
    bool isShaking = false;
};

class GameCamerasController final : public ComponentProvided<GameCamerasController> {
public:
    std::vector<CameraShake> shakes;
    std::vector<VirtualCamera*> cameras;  // authored, or the VirtualCameras below this object when empty

    void SwitchCameraTo(CameraType type);
    VirtualCamera& GetCamera(CameraType type) const;  // the first of that type; none is an error
    // Completes after two frames, then on the first frame the brain is not blending (or the rig is gone).
    Platform::Task<> BlendEnded();
    void ShakeCamera(CameraShakeType shakeType);

    CameraType CurrentCameraType() const { return currentCameraType; }
    VirtualCamera* CurrentCamera() const { return currentCamera; }

    void Inject(const Platform::MainCamera& camera, const Platform::AsyncClock& clock) {
        mainCamera = &camera;
        frames = &clock;
    }

protected:
    void Awake() override;

private:
    const Platform::MainCamera* mainCamera = nullptr;
    const Platform::AsyncClock* frames = nullptr;
    CameraType currentCameraType = CameraType::None;
    VirtualCamera* currentCamera = nullptr;
    Platform::Lifetime lifetime;  // last member: it ends before the others
};

// Clears the current camera's targets, switches, gives the new one the command's target (none
// here) and, when it blocks, holds until the blend is over. The game scene's rig registers when it
// starts, which a slow frame can put after the first switch is asked for: that switch holds until
// the rig is there.
template <CameraType Type, bool Blocks = false>
class SwitchCameraCommand final : public Corvid::Command {
public:
    explicit SwitchCameraCommand(IProvider<GameCamerasController>& cameras) : cameras(cameras) {}

protected:
    Platform::Task<> Execute() override {
        co_await cameras.WhenRegistered();
        auto& controller = cameras.Instance();
        if (auto* current = controller.CurrentCamera()) current->ResetLook();
        controller.SwitchCameraTo(Type);
        if (auto* current = controller.CurrentCamera()) current->LookAt(target);
        if constexpr (Blocks) co_await controller.BlendEnded();
    }

private:
    IProvider<GameCamerasController>& cameras;
    Platform::Transform* target = nullptr;  // what the new camera looks at and follows: nothing, for these three
};

using SwitchToHomeCamera = SwitchCameraCommand<CameraType::Home>;
using SwitchToGameCamera = SwitchCameraCommand<CameraType::Game>;
using SwitchToEndCamera = SwitchCameraCommand<CameraType::End>;

CORVID_CONFIG_JSON_WITH(CameraNoise, ReadNoiseProfile, amplitudeGain, frequencyGain)
CORVID_CONFIG_JSON_WITH(CameraShake, ReadShakeNoise, type, transitionTime, duration)

}  // namespace Orvane::Splotter
